#include "app/forms/anwendung.h"

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "app/forms/uebersetzungen.h"
#include "core/dialoge.h"
#include "core/programm.h"
#include "editor/forms/tform2html.h"
#include "editor/vorschau.h"
#include "files/umbenennen.h"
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

} // namespace

void nachSignalBeenden()
{
    // Nobody is there to answer a question: a modified text goes into the recycle bin for the
    // next start, and the program ends the normal way without asking.
    if (Form2HTML) {
        Form2HTML->Text_fuer_Wiederherstellung_sichern();
        Form2HTML->Aenderungen_verwerfen();
    }
    gespeichert = true;
    if (Form1)
        Form1->close();
}

void signaleAbfangen()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSockel) != 0)
        return;
    auto* melder = new QSocketNotifier(g_signalSockel[1], QSocketNotifier::Read, qApp);
    QObject::connect(melder, &QSocketNotifier::activated, qApp, [] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalSockel[1], &c, 1);
        nachSignalBeenden();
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

int kelvoAusfuehren(int argc, char** argv)
{
    KelvoAnwendung app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    qtTexteAufDeutsch(app);
    QtPlattform plattform;
    setzePlattform(&plattform);
    signaleAbfangen();

    // Preview files of an instance that did not end cleanly would stay hidden beside the
    // documents.
    kelvo::liegengebliebeneVorschauenEntfernen(Programmordner());
    // Files of a batch of renames that was killed half-way wait under hidden names; they get
    // theirs back before any folder is listed.
    const QString umbenannt = kelvo::unterbrocheneUmbenennungenAbschliessen(Programmordner());
    Fenster_erzeugen();
    Form1->show();
    if (!umbenannt.isEmpty())
        QTimer::singleShot(0, Form1, [umbenannt] { Info(umbenannt); });
    // After the first paint has decided the role; a side instance leaves the kept texts to
    // the next full start.
    QTimer::singleShot(0, Form1, [] {
        if (Nebeninstanz_Oben == 0 && Form2HTML)
            Form2HTML->Wiederherstellung_anbieten();
    });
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
    Fenster_freigeben();
    setzePlattform(nullptr);
    return ergebnis;
}

} // namespace kelvo
