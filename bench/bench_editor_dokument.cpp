// Opening a 20 MB HTML page rich in umlauts from the main window's file list until the editor
// window has painted it, and saving it (Ctrl+S) until it is on disk; the same page as plain
// UTF-8; and both at 100 MB. Every run is a fresh program process (the editor window's first
// showing is part of what the user waits for), interleaved with the peer: cp of the same
// settled file to a new name in a fresh folder, and cp + sync for the save.
// Goals: opening at most 4 x cp (moonshot 2 x), saving at most 3 x cp + sync, the 100 MB page
// at most 5.5 times the 20 MB one and at most three times its size in memory.
//
// Run: bench_editor_dokument [megabytes=20] [large=100] [runs=7] [folder=temp]

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/ordner.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "messung.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// The real platform with a program folder of the benchmark's own.
class BenchPlattform : public kelvo::QtPlattform
{
public:
    QString programm;
    QString programmdatei() const override { return programm; }
};

// German prose with markup; umlauts, ß, quotes, dashes and the euro sign on almost every line.
QString beispieltext(qsizetype zeichen)
{
    const QStringList woerter = {
        QString::fromUtf8("Grüße"),   QString::fromUtf8("aus"),     QString::fromUtf8("Köln"),
        QString::fromUtf8("schöne"),  QString::fromUtf8("Straße"),  QString::fromUtf8("über"),
        QString::fromUtf8("Mädchen"), QString::fromUtf8("Bäcker"),  QString::fromUtf8("für"),
        QString::fromUtf8("Übung"),   QString::fromUtf8("Größe"),   QString::fromUtf8("und"),
        QString::fromUtf8("die"),     QString::fromUtf8("Fotos"),   QString::fromUtf8("vom"),
        QString::fromUtf8("Ausflug"), QString::fromUtf8("„Zitat“"), QString::fromUtf8("–"),
        QString::fromUtf8("12 €"),    QString::fromUtf8("Öl"),      QString::fromUtf8("wäre"),
        QString::fromUtf8("Häuser"),  QString::fromUtf8("«b»"),     QString::fromUtf8("◊")};
    std::mt19937 zufall(2016);
    std::uniform_int_distribution<qsizetype> wort(0, woerter.size() - 1);
    std::uniform_int_distribution<int> zeilenlaenge(6, 16);
    QString text =
        QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head><title>Bench</title></head>\r\n"
                       "<body>\r\n<div id=\"seite\">\r\n");
    text.reserve(zeichen + 1024);
    while (text.size() < zeichen) {
        text += QStringLiteral("<p class=\"k\">");
        for (int i = zeilenlaenge(zufall); i > 0; --i) {
            text += woerter[wort(zufall)];
            text += QLatin1Char(' ');
        }
        text += QStringLiteral("</p>\r\n");
    }
    text += QStringLiteral("</div>\r\n</body>\r\n</html>");
    return text;
}

// Runs a program to its end, as a shell would; seconds.
double programm(const char* name, const QStringList& argumente)
{
    std::vector<QByteArray> teile{QByteArray(name)};
    for (const QString& a : argumente)
        teile.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : teile)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    QElapsedTimer uhr;
    uhr.start();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, name, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return uhr.nsecsElapsed() / 1e9;
}

// Resident memory now and at its peak since the last reset, in bytes.
qint64 speicher(const char* feld)
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        if (zeile.startsWith(feld))
            return zeile.mid(qsizetype(std::strlen(feld))).trimmed().split(' ')[0].toLongLong() *
                   1024;
    }
    return -1;
}
// The peak is set back to what is resident now (QFile would open the file with O_TRUNC, which
// the kernel refuses here).
void spitzeZuruecksetzen()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, "5", 1) == 1;
    if (fd >= 0)
        ::close(fd);
    if (!ok || speicher("VmHWM:") > speicher("VmRSS:") + (qint64(4) << 20))
        std::fprintf(stderr, "Die Spitze des Speichers laesst sich nicht zuruecksetzen\n");
}

// Written and on disk, so that neither cp nor the editor pays for the writing of the source.
void schreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.flush();
    ::fsync(f.handle());
}

// Notes the first paint of a widget.
class Malwaechter : public QObject
{
public:
    bool gemalt = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            gemalt = true;
        return false;
    }
};

// One run in this fresh process: the main window shows the page's folder, the page is the
// current entry of the text list, and from the double click until the editor's text area has
// painted; then Ctrl+S until the file is on disk. Prints seconds to open, seconds to save and
// the peak memory of opening above the program before it, in bytes.
int lauf(const QString& pfad, const QString& programmordner)
{
    BenchPlattform plattform;
    plattform.programm = programmordner + QStringLiteral("/kelvo");
    kelvo::setzePlattform(&plattform);
    Fenster_erzeugen();
    Form1->show();
    const QString ordner = pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    Ordner_zeigen(ordner);
    Form1->ListBox_Text->setItemIndex(Form1->ListBox_Text->zeileVonName(pfad.mid(ordner.size())));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    Form1->repaint();

    Malwaechter waechter;
    Form2HTML->SynEdit1->viewport()->installEventFilter(&waechter);
    const qint64 vorher = speicher("VmRSS:");
    spitzeZuruecksetzen();
    QElapsedTimer uhr;
    uhr.start();
    emit Form1->ListBox_Text->doppelgeklickt();
    // The paint is done when the call of the event loop that delivered it returns.
    while (!waechter.gemalt)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double oeffnen = uhr.nsecsElapsed() / 1e9;
    const qint64 spitze = speicher("VmHWM:") - vorher;
    if (Editordatei != pfad) {
        std::fprintf(stderr, "Die Seite wurde nicht geoeffnet\n");
        return 1;
    }

    uhr.start();
    Form2HTML->Speichere_Html(Form2HTML->menuEintrag(QStringLiteral("MI_speichern")));
    const double speichern = uhr.nsecsElapsed() / 1e9;
    std::printf("%.6f %.6f %lld\n", oeffnen, speichern, static_cast<long long>(spitze));
    std::fflush(stdout);
    // Nothing of the program's end is measured.
    ::_exit(0);
}

struct Ergebnis {
    double kopie = 0, kopieSync = 0, oeffnen = 0, speichern = 0, spitze = 0;
};

// Interleaved runs: cp to a new name in a fresh folder, the program in a fresh process, cp +
// sync likewise. The file is written anew before each run, because the save turns a plain
// UTF-8 page into the editor's form.
Ergebnis messen(const QString& pfad, const QByteArray& bytes, const QString& tmp, int laeufe)
{
    std::vector<double> kopie, kopieSync, oeffnen, speichern, spitze;
    static int ordnerNummer = 0;
    const auto frischerOrdner = [&tmp] {
        const QString o = tmp + QStringLiteral("/kopie-%1").arg(++ordnerNummer);
        QDir().mkpath(o);
        return o;
    };
    for (int i = 0; i < laeufe; ++i) {
        schreiben(pfad, bytes);
        kopie.push_back(programm("cp", {pfad, frischerOrdner() + QStringLiteral("/kopie.html")}));

        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--lauf"), pfad, tmp + QStringLiteral("/programm")});
        p.waitForFinished(-1);
        const QList<QByteArray> werte = p.readAllStandardOutput().trimmed().split(' ');
        if (werte.size() == 3) {
            oeffnen.push_back(werte[0].toDouble());
            speichern.push_back(werte[1].toDouble());
            spitze.push_back(werte[2].toDouble());
        }

        QElapsedTimer sync;
        sync.start();
        const QString ziel = frischerOrdner() + QStringLiteral("/kopie.html");
        programm("cp", {pfad, ziel});
        programm("sync", {ziel});
        kopieSync.push_back(sync.nsecsElapsed() / 1e9);
    }
    Ergebnis e;
    e.kopie = bench::median(kopie);
    e.kopieSync = bench::median(kopieSync);
    if (!oeffnen.empty()) {
        e.oeffnen = bench::median(oeffnen);
        e.speichern = bench::median(speichern);
        e.spitze = bench::median(spitze);
    }
    return e;
}

const char* urteil(bool ok)
{
    return ok ? "ok" : "zu langsam";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--lauf") == 0)
        return lauf(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 20.0;
    const double gross = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 100.0;
    const int laeufe = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 7;
    QTemporaryDir tmp(argc > 4 ? QString::fromLocal8Bit(argv[4]) + QStringLiteral("/kelvo-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/kelvo-bench-XXXXXX"));
    QDir().mkpath(tmp.path() + QStringLiteral("/programm"));
    QDir().mkpath(tmp.path() + QStringLiteral("/seiten"));

    // Each file is as long as it takes to have the size asked for, in either form.
    const QString probe = beispieltext(1 << 18);
    const double referenzenProZeichen =
        double(kelvo::dokumentSpeichern(probe, 1, kelvo::Speicherbefehl::Speichern).size()) /
        double(probe.size());
    const double utf8ProZeichen = double(probe.toUtf8().size()) / double(probe.size());

    int verfehlt = 0;
    std::map<QByteArray, Ergebnis> klein;
    std::printf("Lastmittel zu Beginn: %s\n", bench::lastmittel().constData());
    std::printf("Medianwerte aus %d abwechselnden Laeufen, jeder in einem neuen Prozess; "
                "Oeffnen = Doppelklick in der Dateiliste bis der Editor die Seite gezeichnet "
                "hat, Speichern = Strg+S bis die Datei auf der Platte steht; cp in einen neuen "
                "Ordner\n\n",
                laeufe);
    for (const double mb : {megabytes, gross}) {
        // The page as the editor writes it (references), and as plain UTF-8 from elsewhere.
        const std::pair<QByteArray, QByteArray> dateien[] = {
            {"Referenzen (Datei des Editors)",
             kelvo::dokumentSpeichern(beispieltext(qsizetype(mb * 1e6 / referenzenProZeichen)), 1,
                                      kelvo::Speicherbefehl::Speichern)},
            {"UTF-8 (fremde Datei)", beispieltext(qsizetype(mb * 1e6 / utf8ProZeichen)).toUtf8() +
                                         QByteArray(10, ' ') + "\r\n"}};
        for (const auto& [name, bytes] : dateien) {
            const QString pfad = tmp.path() + QStringLiteral("/seiten/seite.html");
            const double groesse = double(bytes.size());
            const Ergebnis e = messen(pfad, bytes, tmp.path(), laeufe);
            std::printf("%s, %.1f MB (Lastmittel %s):\n", name.constData(), groesse / 1e6,
                        bench::lastmittel().constData());
            if (e.oeffnen <= 0) {
                std::printf("  der Lauf im eigenen Prozess ist misslungen\n\n");
                ++verfehlt;
                continue;
            }
            std::printf("  cp %.1f ms, cp + sync %.1f ms\n", e.kopie * 1e3, e.kopieSync * 1e3);
            const bool oeffnenOk = e.oeffnen <= 4 * e.kopie;
            const bool speichernOk = e.speichern <= 3 * e.kopieSync;
            std::printf("  Oeffnen   %8.1f ms = %5.2f x cp         (Ziel <= 4: %s; Mondschuss "
                        "<= 2: %s)\n",
                        e.oeffnen * 1e3, e.oeffnen / e.kopie, urteil(oeffnenOk),
                        e.oeffnen <= 2 * e.kopie ? "erreicht" : "nicht erreicht");
            std::printf("  Speichern %8.1f ms = %5.2f x cp + sync  (Ziel <= 3: %s)\n",
                        e.speichern * 1e3, e.speichern / e.kopieSync, urteil(speichernOk));
            bool ok = oeffnenOk && speichernOk;
            if (mb == gross && klein.count(name)) {
                const Ergebnis& k = klein[name];
                const double faktor = gross / megabytes * 5.5 / 5;
                const bool linear =
                    e.oeffnen <= faktor * k.oeffnen && e.speichern <= faktor * k.speichern;
                const bool sparsam = e.spitze <= 3 * groesse;
                std::printf("  gegenueber %.0f MB: Oeffnen %.2f x, Speichern %.2f x  (Ziel <= "
                            "%.1f: %s)\n",
                            megabytes, e.oeffnen / k.oeffnen, e.speichern / k.speichern, faktor,
                            urteil(linear));
                std::printf("  Spitze des Speichers beim Oeffnen %.0f MB = %.2f x Datei  (Ziel "
                            "<= 3: %s)\n",
                            e.spitze / 1e6, e.spitze / groesse, sparsam ? "ok" : "zu viel");
                ok = ok && linear && sparsam;
            } else {
                std::printf("  Spitze des Speichers beim Oeffnen %.0f MB = %.2f x Datei\n",
                            e.spitze / 1e6, e.spitze / groesse);
                klein[name] = e;
            }
            std::printf("\n");
            verfehlt += ok ? 0 : 1;
        }
    }
    std::printf("Lastmittel am Ende: %s\n", bench::lastmittel().constData());
    return verfehlt == 0 ? 0 : 1;
}
