#include "app/forms/anwendung.h"

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "app/programm.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <exception>
#include <sys/socket.h>
#include <unistd.h>

namespace kelvo
{

bool KelvoAnwendung::notify(QObject* empfaenger, QEvent* ereignis)
{
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (const std::exception& e) {
        melden(QString::fromUtf8(e.what()));
    } catch (...) {
        melden(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}

void KelvoAnwendung::melden(const QString& text)
{
    QMessageBox::critical(nullptr, QStringLiteral("Fehler!"), text);
}

namespace
{

int g_signalSockel[2] = {-1, -1};

void signalBehandeln(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalSockel[0], &c, 1);
}

// A desktop session that ends (or kill) closes the program the normal way, so settings are
// written and the instance marker is removed.
void beendenBeiSignal()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSockel) != 0)
        return;
    auto* melder = new QSocketNotifier(g_signalSockel[1], QSocketNotifier::Read, qApp);
    QObject::connect(melder, &QSocketNotifier::activated, qApp, [] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalSockel[1], &c, 1);
        gespeichert = true;
        if (Form1)
            Form1->close();
    });
    struct sigaction sa {
    };
    sa.sa_handler = signalBehandeln;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

} // namespace

int kelvoAusfuehren(int argc, char** argv)
{
    KelvoAnwendung app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QtPlattform plattform;
    setzePlattform(&plattform);
    beendenBeiSignal();

    Fenster_erzeugen();
    Form1->show();
    if (!QFileInfo(Programmordner()).isWritable()) {
        QTimer::singleShot(0, Form1, [] {
            QMessageBox::warning(
                Form1, QStringLiteral("Fehler!"),
                QStringLiteral("Der Programmordner \"") + Programmordner() +
                    QStringLiteral("\" ist nicht beschreibbar.\nEinstellungen, vorgemerkte "
                                   "Dateien und der Papierkorb können nicht gespeichert werden."));
        });
    }
    const int ergebnis = app.exec();
    setzePlattform(nullptr);
    return ergebnis;
}

} // namespace kelvo
