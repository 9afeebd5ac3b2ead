// Opening and saving a 20 MB HTML page rich in umlauts, and the same page as plain UTF-8, in the
// editor window as the user does it, against cp of the same file (a process of its own) and
// against cp + sync. Targets: opening at most 4 x cp, saving at most 3 x cp + sync; a 100 MB
// page takes at most 5.5 times as long as the 20 MB one and needs at most three times its size
// in memory. Run offscreen: QT_QPA_PLATFORM=offscreen bench_editor_dokument
//
// Run: bench_editor_dokument [megabytes=20] [large=100] [runs=7] [folder=temp]

#include "editor/dokument.h"
#include "editor/forms/tform2html.h"
#include "platform/plattform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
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

// Recycle-bin names need a clock and a program folder; nothing else of the platform is used.
class BenchPlattform : public kelvo::Plattform
{
public:
    QString programm;
    bool frage(const QString&, const QString&) override { return false; }
    int frageAbbruch(const QString&, int, int) override { return 2; }
    bool eingabe(QString&, const QString&) override { return false; }
    void info(const QString&, const QString&, const QString&, int, int) override {}
    void hinweis(const QString&, int) override {}
    bool dokumentOeffnen(const QString&) override { return false; }
    bool programmStarten(const QString&, const QStringList&, bool) override { return false; }
    int programmAusfuehren(const QString&, const QStringList&) override { return -1; }
    bool neueInstanzStarten() override { return false; }
    QString programmdatei() const override { return programm; }
    void wavSpielen(const QByteArray&) override {}
    QDateTime jetzt() const override { return QDateTime(QDate(2016, 5, 20), QTime(10, 37)); }
    void warten(int) override {}
    QList<QRect> bildschirme() const override { return {QRect(0, 0, 1920, 1080)}; }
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

// Runs a program to its end, as a shell would.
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

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    const std::size_t n = werte.size();
    return n % 2 ? werte[n / 2] : (werte[n / 2 - 1] + werte[n / 2]) / 2;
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

void schreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

struct Ergebnis {
    double kopie, kopieSync, oeffnen, imControl, speichern;
    double spitzeOeffnen, spitzeSpeichern;
};

// The user's path: the file opened in the editor window until its text is in the control and
// the window has painted, then Ctrl+S until the file is on disk; interleaved with a copy of the
// same file by cp, and by cp and sync. The file is written anew before each run, because the
// save turns a plain UTF-8 page into the editor's form.
Ergebnis messen(TForm2HTML& ed, const QString& pfad, const QByteArray& bytes,
                const QString& kopiePfad, const QString& leer, int laeufe)
{
    std::vector<double> kopie, kopieSync, oeffnen, imControl, speichern;
    Ergebnis e{};
    for (int i = 0; i < laeufe; ++i) {
        schreiben(pfad, bytes);
        kopie.push_back(programm("cp", {pfad, kopiePfad}));

        ed.Datei_laden(leer);
        QApplication::processEvents();
        QElapsedTimer uhr;
        uhr.start();
        ed.Datei_laden(pfad);
        imControl.push_back(uhr.nsecsElapsed() / 1e9);
        QApplication::processEvents();
        oeffnen.push_back(uhr.nsecsElapsed() / 1e9);

        QElapsedTimer sync;
        sync.start();
        programm("cp", {pfad, kopiePfad});
        programm("sync", {kopiePfad});
        kopieSync.push_back(sync.nsecsElapsed() / 1e9);

        uhr.start();
        ed.Speichere_Html(ed.menuEintrag(QStringLiteral("MI_speichern")));
        speichern.push_back(uhr.nsecsElapsed() / 1e9);
    }
    e.kopie = median(kopie);
    e.kopieSync = median(kopieSync);
    e.oeffnen = median(oeffnen);
    e.imControl = median(imControl);
    e.speichern = median(speichern);
    return e;
}

// Memory in a process of its own, so that nothing freed by an earlier run is still resident
// and counted: the editor is shown once with a small page, then empty; from there the peak of
// opening the file and of saving it. Prints the two peaks in bytes.
int speicherProzess(const QString& pfad, const QString& klein, const QString& leer)
{
    TForm2HTML ed;
    ed.Datei_laden(klein);
    QApplication::processEvents();
    ed.Datei_laden(leer);
    QApplication::processEvents();
    const qint64 vorher = speicher("VmRSS:");
    spitzeZuruecksetzen();
    ed.Datei_laden(pfad);
    QApplication::processEvents();
    const qint64 oeffnen = speicher("VmHWM:") - vorher;
    spitzeZuruecksetzen();
    ed.Speichere_Html(ed.menuEintrag(QStringLiteral("MI_speichern")));
    const qint64 speichern = speicher("VmHWM:") - vorher;
    ed.Datei_laden(leer);
    std::printf("%lld %lld\n", static_cast<long long>(oeffnen), static_cast<long long>(speichern));
    return 0;
}

// Medians of the peaks from fresh processes, each on a fresh copy of the file.
void speicherMessen(Ergebnis& e, const QString& pfad, const QByteArray& bytes, const QString& klein,
                    const QString& leer, const QString& ordner, int laeufe)
{
    std::vector<double> oeffnen, speichern;
    for (int i = 0; i < laeufe; ++i) {
        schreiben(pfad, bytes);
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--speicher"), pfad, klein, leer, ordner});
        p.waitForFinished(-1);
        const QList<QByteArray> werte = p.readAllStandardOutput().trimmed().split(' ');
        if (werte.size() != 2)
            continue;
        oeffnen.push_back(werte[0].toDouble());
        speichern.push_back(werte[1].toDouble());
    }
    e.spitzeOeffnen = oeffnen.empty() ? -1 : median(oeffnen);
    e.spitzeSpeichern = speichern.empty() ? -1 : median(speichern);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchPlattform plattform;
    if (argc == 6 && std::strcmp(argv[1], "--speicher") == 0) {
        plattform.programm = QString::fromLocal8Bit(argv[5]) + QStringLiteral("/programm/kelvo");
        kelvo::setzePlattform(&plattform);
        const int ergebnis =
            speicherProzess(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
        kelvo::setzePlattform(nullptr);
        return ergebnis;
    }
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 20.0;
    const double gross = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 100.0;
    const int laeufe = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 7;
    QTemporaryDir tmp(argc > 4 ? QString::fromLocal8Bit(argv[4]) + QStringLiteral("/kelvo-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/kelvo-bench-XXXXXX"));
    QDir().mkpath(tmp.path() + QStringLiteral("/programm"));
    plattform.programm = tmp.path() + QStringLiteral("/programm/kelvo");
    kelvo::setzePlattform(&plattform);
    TForm2HTML ed;

    const QString kopiePfad = tmp.path() + QStringLiteral("/kopie.html");
    const QString leer = tmp.path() + QStringLiteral("/leer.html");
    schreiben(leer, "<body>\r\n");
    // The page is as long as it takes for the editor's file of it to have the size asked for.
    const QString probe = beispieltext(1 << 18);
    const double bytesProZeichen =
        double(kelvo::dokumentSpeichern(probe, 1, kelvo::Speicherbefehl::Speichern).size()) /
        double(probe.size());

    int verfehlt = 0;
    std::map<QByteArray, Ergebnis> klein;
    std::printf("Medianwerte aus %d abwechselnden Laeufen; Oeffnen = Datei_laden bis der Text im "
                "Editor steht und gezeichnet ist, Speichern = Speichere_Html bis die Datei auf "
                "der Platte steht\n\n",
                laeufe);
    for (const double mb : {megabytes, gross}) {
        const QString editortext = beispieltext(qsizetype(mb * 1e6 / bytesProZeichen));
        // Two files of the same page: as the editor writes it (references), and as plain
        // UTF-8 from elsewhere.
        const std::pair<QByteArray, QByteArray> dateien[] = {
            {"Referenzen (Datei des Editors)",
             kelvo::dokumentSpeichern(editortext, 1, kelvo::Speicherbefehl::Speichern)},
            {"UTF-8 (fremde Datei)", editortext.toUtf8() + QByteArray(10, ' ') + "\r\n"}};
        for (const auto& [name, bytes] : dateien) {
            const QString pfad = tmp.path() + QStringLiteral("/seite.html");
            const QString probeseite = tmp.path() + QStringLiteral("/probe.html");
            schreiben(probeseite, bytes.left(1 << 20));
            const double groesse = double(bytes.size());
            Ergebnis e = messen(ed, pfad, bytes, kopiePfad, leer, laeufe);
            speicherMessen(e, pfad, bytes, probeseite, leer, tmp.path(), std::min(laeufe, 5));
            std::printf("%s, %.1f MB:\n", name.constData(), groesse / 1e6);
            std::printf("  cp %.1f ms, cp + sync %.1f ms\n", e.kopie * 1e3, e.kopieSync * 1e3);
            std::printf("  Oeffnen   %8.1f ms = %5.2f x cp         (Ziel <= 4)\n", e.oeffnen * 1e3,
                        e.oeffnen / e.kopie);
            std::printf("    davon bis der Text im Editor steht %.1f ms\n", e.imControl * 1e3);
            std::printf("  Speichern %8.1f ms = %5.2f x cp + sync  (Ziel <= 3)\n",
                        e.speichern * 1e3, e.speichern / e.kopieSync);
            std::printf("  Spitze des Speichers ueber dem leeren Editor: Oeffnen %.0f MB = %.2f x "
                        "Datei, Speichern %.0f MB = %.2f x Datei  (Ziel <= 3)\n",
                        e.spitzeOeffnen / 1e6, e.spitzeOeffnen / groesse, e.spitzeSpeichern / 1e6,
                        e.spitzeSpeichern / groesse);
            bool ok = e.oeffnen <= 4 * e.kopie && e.speichern <= 3 * e.kopieSync;
            if (mb == gross && klein.count(name)) {
                const Ergebnis& k = klein[name];
                const double faktor = gross / megabytes * 5.5 / 5;
                std::printf(
                    "  gegenueber %.0f MB: Oeffnen %.2f x, Speichern %.2f x  (Ziel <= %.1f)\n",
                    megabytes, e.oeffnen / k.oeffnen, e.speichern / k.speichern, faktor);
                ok = e.oeffnen <= faktor * k.oeffnen && e.speichern <= faktor * k.speichern &&
                     e.spitzeOeffnen <= 3 * groesse && e.spitzeSpeichern <= 3 * groesse;
            } else {
                klein[name] = e;
            }
            std::printf("  Ziel: %s\n\n", ok ? "erreicht" : "VERFEHLT");
            verfehlt += ok ? 0 : 1;
        }
    }
    ed.Datei_laden(leer);
    kelvo::setzePlattform(nullptr);
    return verfehlt == 0 ? 0 : 1;
}
