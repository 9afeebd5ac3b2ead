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

// Sets up the application, creates the windows and runs until the main window is closed.
int kelvoAusfuehren(int argc, char** argv);

} // namespace kelvo
