#include "app/forms/anwendung.h"
#include "app/forms/formulare.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application class, so window tests run with its event handling.
    kelvo::KelvoAnwendung app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int ergebnis = RUN_ALL_TESTS();
    // The windows end their background work while the application object still exists.
    Fenster_freigeben();
    return ergebnis;
}
