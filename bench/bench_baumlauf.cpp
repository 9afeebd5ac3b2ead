// The two tree walks against the tools a Linux user would otherwise reach for, in one run:
//
//   bench_baumlauf [DIR] [runs] [suche]   (default: a folder under /var/tmp, 5 runs;
//                                          "suche": the searches only)
//
// Trees generated under DIR: 20 000 files of 2 GB in all, and 100 000 text files of mixed
// sizes. Each figure is the window's path, from the click on "Start" until the run has
// ended and its list is painted. The copies go to a tmpfs mounted for the run (needs root):
//   first copy         "auf externe Festplatte"   vs  rsync -a + sync          (target <= 1.3)
//   up-to-date re-run  "auf externe Festplatte"   vs  rsync -a --dry-run       (target <= 1.5)
//   name search        "Dateien suchen", name     vs  find DIR -iname '*text*' (target <= 1.5)
//                      and, for reference, a walk that also learns each file's size as the
//                      search's "MB:" figure needs it: find DIR -type f -printf '%s\n'
//   content search     "Dateien suchen", text     vs  grep -rli text DIR       (target <= 0.6)
// The searches must find the same files as their peers. Each figure is the median of
// interleaved runs on a warm cache.

#include "core/explorer.h"
#include "files/forms/tform3auffestplatte.h"
#include "files/forms/tform9suchen.h"
#include "messung.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using bench::median;

void schreiben(const QByteArray& pfad, const char* daten, size_t laenge)
{
    const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    while (laenge > 0) {
        const ssize_t n = ::write(fd, daten, laenge);
        if (n <= 0)
            break;
        daten += n;
        laenge -= size_t(n);
    }
    ::close(fd);
}

// 20 000 files in 200 folders, 2 GB in all (sizes 20 KB .. 180 KB).
void grosserBaum(const QString& wurzel)
{
    std::mt19937 zufall(7);
    std::vector<char> daten(200000);
    for (char& c : daten)
        c = char(zufall());
    for (int o = 0; o < 200; ++o) {
        const QByteArray ordner = QFile::encodeName(wurzel + QStringLiteral("/Album %1").arg(o));
        ::mkdir(ordner.constData(), 0755);
        for (int d = 0; d < 100; ++d) {
            const size_t groesse = 20000 + (zufall() % 160000);
            schreiben(ordner + "/bild_" + QByteArray::number(d) + ".jpg",
                      daten.data() + (zufall() % 20000), groesse);
        }
    }
}

// 100 000 text files in 1 000 folders of two levels, 200 B .. 16 KB of words; about one in
// eight holds "text" in some case, one in twenty has it in its name.
void textbaum(const QString& wurzel)
{
    static const char* const woerter[] = {"Sonne ", "Mond ",  "Haus ",    "Garten ", "Foto ",
                                          "Brief ", "Seite ", "Tabelle ", "Bild ",   "Wort\n",
                                          "<p>",    "</p>\n", "Straße ",  "Übung ",  "Kontakt "};
    std::mt19937 zufall(11);
    QByteArray inhalt;
    for (int a = 0; a < 20; ++a) {
        const QByteArray oben = QFile::encodeName(wurzel + QStringLiteral("/bereich%1").arg(a));
        ::mkdir(oben.constData(), 0755);
        for (int b = 0; b < 50; ++b) {
            const QByteArray ordner = oben + "/ordner" + QByteArray::number(b);
            ::mkdir(ordner.constData(), 0755);
            for (int d = 0; d < 100; ++d) {
                const size_t ziel = 200 + zufall() % 16000;
                inhalt.clear();
                while (size_t(inhalt.size()) < ziel)
                    inhalt += woerter[zufall() % std::size(woerter)];
                const unsigned art = zufall() % 8;
                if (art == 0)
                    inhalt.insert(qsizetype(zufall() % inhalt.size()), " TeXt ");
                const char* endung = (d % 3 == 0) ? ".html" : (d % 3 == 1) ? ".txt" : ".css";
                const QByteArray name =
                    (zufall() % 20 == 0 ? "mein_Text_" : "seite_") + QByteArray::number(d) + endung;
                schreiben(ordner + "/" + name, inhalt.constData(), size_t(inhalt.size()));
            }
        }
    }
}

double prozessMs(const QString& programm, const QStringList& argumente, QStringList* zeilen)
{
    QElapsedTimer uhr;
    uhr.start();
    QProcess p;
    if (!zeilen)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programm, argumente);
    p.waitForFinished(-1);
    if (zeilen) {
        *zeilen = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    return double(uhr.nsecsElapsed()) / 1e6;
}

// The folder the search window searches: the tree's selected folder.
class Baum : public kelvo::Explorer
{
public:
    QString ordner;
    QString baumOrdner() const override { return ordner; }
    void ordnerZeigen(const QString&) override {}
    void ordnerEinlesen(const QString&) override {}
    QString aktuelleDatei(bool) const override { return {}; }
};

// Waits in an event loop, as the program does, until the window's run has ended (its signal
// ende); then paints the list.
template <typename Fenster, typename Signal>
double abwarten(Fenster* f, Signal ende, QWidget* liste, const std::function<void()>& start)
{
    QEventLoop schleife;
    QObject::connect(f, ende, &schleife, &QEventLoop::quit);
    QElapsedTimer uhr;
    uhr.start();
    start();
    schleife.exec();
    liste->repaint();
    return double(uhr.nsecsElapsed()) / 1e6;
}

// "Start" in the search window, until the hits are listed.
double kelvoSuche(TForm9suchen* f, Baum& baum, const QString& ordner, const QString& name,
                  const QString& text, QStringList* treffer)
{
    baum.ordner = ordner + QLatin1Char('/');
    f->E_datei->setText(name);
    f->E_suchtext->setText(text);
    f->CB_auch->setChecked(true);
    f->CB_datum->setChecked(false);
    const double ms =
        abwarten(f, &TForm9suchen::sucheBeendet, f->ListBox1, [f] { f->B_OK->click(); });
    treffer->clear();
    for (int i = 0; i < f->ListBox1->count(); ++i)
        treffer->append(f->ListBox1->item(i)->text());
    return ms;
}

// "Start" in the backup window with the tmpfs chosen, until the report is listed. The copy
// lands under the tmpfs at the source's path.
double kelvoSichern(TForm3auffestplatte* f, const QString& ordner, const QString& stick,
                    int* kopiert)
{
    f->Fuellen({QStorageInfo(stick)}, ordner + QLatin1Char('/'));
    f->RadioGroup1->findChild<QRadioButton*>()->setChecked(true);
    f->CheckBox1->setChecked(true);
    f->E_zusatzordner->clear();
    f->E_weglassen->clear();
    const double ms =
        abwarten(f, &TForm3auffestplatte::laufBeendet, f->ListBox1, [f] { f->Button2->click(); });
    *kopiert = f->E_nr_neu->text().toInt();
    return ms;
}

bool gleich(QStringList a, QStringList b)
{
    a.sort();
    b.sort();
    if (a == b)
        return true;
    const QSet<QString> nurA =
        QSet<QString>(a.begin(), a.end()) - QSet<QString>(b.begin(), b.end());
    const QSet<QString> nurB =
        QSet<QString>(b.begin(), b.end()) - QSet<QString>(a.begin(), a.end());
    std::fprintf(stderr, "%lld / %lld Treffer; nur beim Vergleich: %s; nur bei kelvo: %s\n",
                 qlonglong(a.size()), qlonglong(b.size()),
                 nurA.isEmpty() ? "-" : qPrintable(*nurA.begin()),
                 nurB.isEmpty() ? "-" : qPrintable(*nurB.begin()));
    return false;
}

void zeile(const char* was, double k, double peer, const char* peerName, double ziel)
{
    std::printf("%-26s kelvo %9.1f ms  %-28s %9.1f ms  Verhältnis %.2f (Ziel höchstens %.1f)\n",
                was, k, peerName, peer, k / peer, ziel);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kelvo::QtPlattform plattform;
    kelvo::setzePlattform(&plattform);
    Baum baum;
    kelvo::setzeExplorer(&baum);
    const QString basis = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/var/tmp");
    const int laeufe = argc > 2 ? std::atoi(argv[2]) : 5;
    const bool nurSuche = argc > 3 && QByteArray(argv[3]) == "suche";
    QTemporaryDir arbeit(basis + QStringLiteral("/kelvo_bench_XXXXXX"));
    const QString gross = arbeit.path() + QStringLiteral("/gross");
    // No folder name holds the searched text: find compares names, kelvo whole paths.
    const QString text = arbeit.path() + QStringLiteral("/schrift");
    QDir().mkpath(gross);
    QDir().mkpath(text);
    std::fprintf(stderr, "Bäume werden angelegt ...\n");
    if (!nurSuche)
        grosserBaum(gross);
    textbaum(text);
    ::sync();

    // The other file system of the copies.
    QTemporaryDir stick;
    if (!nurSuche &&
        ::mount("tmpfs", QFile::encodeName(stick.path()).constData(), "tmpfs", 0, "size=8g") != 0) {
        std::fprintf(stderr, "tmpfs kann nicht eingehängt werden (root nötig)\n");
        return 1;
    }
    // rsync copies into folders of its own; kelvo to the source's path under the tmpfs. The
    // first copies go to folders emptied before each run; the re-runs to folders that hold
    // the up-to-date copy of the text tree.
    const QString rsyncZiel = stick.path() + QStringLiteral("/rsync");
    const QString rsyncStand = stick.path() + QStringLiteral("/rsync_stand");
    const QString kelvoZiel = stick.path() + gross;

    auto* suchen = new TForm9suchen;
    auto* sichern = new TForm3auffestplatte;
    suchen->show();
    sichern->show();

    // Warm the caches.
    QStringList t;
    kelvoSuche(suchen, baum, nurSuche ? text : gross, QStringLiteral("x"), QString(), &t);
    kelvoSuche(suchen, baum, text, QString(), QStringLiteral("text"), &t);

    std::vector<double> kCopy, rCopy, kRe, rRe, kName, fName, fGroesse, kText, gText;
    bool trefferGleich = true;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        if (!nurSuche) {
            // First copy of the 2 GB tree.
            QDir(rsyncZiel).removeRecursively();
            QDir(kelvoZiel).removeRecursively();
            QDir().mkpath(rsyncZiel);
            {
                QElapsedTimer uhr;
                uhr.start();
                prozessMs(QStringLiteral("rsync"),
                          {QStringLiteral("-a"), gross + "/", rsyncZiel + "/"}, nullptr);
                prozessMs(QStringLiteral("sync"), {}, nullptr);
                rCopy.push_back(double(uhr.nsecsElapsed()) / 1e6);
            }
            int kopiert = 0;
            kCopy.push_back(kelvoSichern(sichern, gross, stick.path(), &kopiert));
            if (kopiert != 20000)
                std::fprintf(stderr, "erste Kopie: %d statt 20000 Dateien\n", kopiert);
            QDir(rsyncZiel).removeRecursively();
            QDir(kelvoZiel).removeRecursively();

            // Up-to-date re-run over the 100 000 files.
            if (lauf == 0) {
                QDir().mkpath(rsyncStand);
                prozessMs(QStringLiteral("rsync"),
                          {QStringLiteral("-a"), text + "/", rsyncStand + "/"}, nullptr);
                kelvoSichern(sichern, text, stick.path(), &kopiert);
            }
            rRe.push_back(prozessMs(
                QStringLiteral("rsync"),
                {QStringLiteral("-a"), QStringLiteral("--dry-run"), text + "/", rsyncStand + "/"},
                nullptr));
            kRe.push_back(kelvoSichern(sichern, text, stick.path(), &kopiert));
            if (kopiert != 0)
                std::fprintf(stderr, "Wiederholung kopierte %d Dateien\n", kopiert);
        }

        // Searches.
        QStringList peer, eigen;
        fName.push_back(prozessMs(QStringLiteral("find"),
                                  {text, QStringLiteral("-iname"), QStringLiteral("*text*")},
                                  &peer));
        fGroesse.push_back(prozessMs(QStringLiteral("find"),
                                     {text, QStringLiteral("-type"), QStringLiteral("f"),
                                      QStringLiteral("-printf"), QStringLiteral("%s\n")},
                                     nullptr));
        kName.push_back(kelvoSuche(suchen, baum, text, QStringLiteral("text"), QString(), &eigen));
        trefferGleich = trefferGleich && gleich(peer, eigen);
        gText.push_back(prozessMs(QStringLiteral("grep"),
                                  {QStringLiteral("-rli"), QStringLiteral("text"), text}, &peer));
        kText.push_back(kelvoSuche(suchen, baum, text, QString(), QStringLiteral("text"), &eigen));
        if (!gleich(peer, eigen)) {
            trefferGleich = false;
            std::fprintf(stderr, "Inhaltssuche: grep %lld, kelvo %lld Treffer\n",
                         qlonglong(peer.size()), qlonglong(eigen.size()));
        }
    }
    delete suchen;
    delete sichern;
    kelvo::setzeExplorer(nullptr);
    if (!nurSuche)
        ::umount2(QFile::encodeName(stick.path()).constData(), MNT_DETACH);

    if (!nurSuche) {
        zeile("erste Kopie 20000/2 GB", median(kCopy), median(rCopy), "rsync -a + sync", 1.3);
        zeile("Wiederholung 100000", median(kRe), median(rRe), "rsync -a --dry-run", 1.5);
    }
    zeile("Namenssuche 100000", median(kName), median(fName), "find -iname '*text*'", 1.5);
    std::printf("%-28s kelvo %9.1f ms  %-28s %9.1f ms  Verhältnis %.2f (Bezug)\n",
                "Namenssuche mit Größen", median(kName), "find -type f -printf '%s'",
                median(fGroesse), median(kName) / median(fGroesse));
    zeile("Inhaltssuche 100000", median(kText), median(gText), "grep -rli text", 0.6);
    std::printf("gleiche Treffer wie find und grep: %s\n", trefferGleich ? "ja" : "NEIN");
    return trefferGleich ? 0 : 1;
}
