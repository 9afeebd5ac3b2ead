#pragma once
// The program's windows for the window tests that need them all.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "fensterhilfen.h"
#include "platform/plattform.h"
#include "testordner.h"

namespace kelvo::test
{

// Creates the program's windows once per test program, in a program folder of their own that
// outlives every test (the windows are freed at the end of the program). Each call installs
// that folder's platform for what follows until the test's own; with zeigen the main window
// is shown and laid out.
inline void programmfensterErzeugen(bool zeigen)
{
    static Testordner ordner;
    setzePlattform(&ordner.plattform);
    if (!Form1)
        Fenster_erzeugen();
    if (zeigen) {
        Form1->show();
        warteBis([] { return Form1->width() > 0; });
    }
}

} // namespace kelvo::test
