#pragma once

namespace kelvo
{
// Sets up the application, creates the windows and runs until the main window is closed.
int kelvoAusfuehren(int argc, char** argv);
} // namespace kelvo
