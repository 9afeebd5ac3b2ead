#pragma once

#include <QApplication>

namespace kelvo
{

// An exception that reaches the event loop is shown in a message box, and the program goes on.
class KelvoAnwendung : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* empfaenger, QEvent* ereignis) override;

private:
    static void melden(const QString& text);
};

// SIGTERM, SIGHUP and SIGINT (the desktop session ends, kill, Ctrl+C) end the program through
// nachSignalBeenden, handled in the event loop.
void signaleAbfangen();
// Keeps a modified editor text for the next start and closes the main window without asking.
void nachSignalBeenden();

// Sets up the application, creates the windows and runs until the main window is closed.
int kelvoAusfuehren(int argc, char** argv);

} // namespace kelvo
