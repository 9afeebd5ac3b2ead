// How long "Speicherverbrauch der Unterordner" takes on a folder of many subfolders, against
// find listing the sizes of the same files in the same run:
//
//   bench_ordnergroesse [Unterordner] [Dateien je Ordner]     (default 5000 4)
//
// kelvo's figure is the whole command: the subfolders measured and the editor filled once.
// Each figure is the median of interleaved runs on a warm cache.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/ordner.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "platform/forms/qt_plattform.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

void baumAnlegen(const QString& wurzel, int ordner, int dateien)
{
    for (int i = 0; i < ordner; ++i) {
        const QByteArray o = QFile::encodeName(wurzel + QStringLiteral("/Ordner %1").arg(i));
        ::mkdir(o.constData(), 0755);
        for (int k = 0; k < dateien; ++k) {
            const QByteArray d = o + "/bild_" + QByteArray::number(k) + ".jpg";
            const int fd = ::open(d.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                continue;
            // Each file gets a size below 3 000 000 bytes from its folder and file index; for i =
            // 1, k = 2 that is (7919 + 209458) % 3000000 = 217377 bytes.
            [[maybe_unused]] int r = ::ftruncate(fd, off_t((i * 7919 + k * 104729) % 3000000));
            ::close(fd);
        }
    }
}

// Takes a copy so the caller's order stays; with the 7 runs below it returns element 3 of the
// sorted list, and it needs at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is built, so the windows can be made without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument gives 0 through atoi.
    const int ordner = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int dateien = argc > 2 ? std::atoi(argv[2]) : 4;

    QTemporaryDir baum;
    kelvo::QtPlattform plattform;
    // The platform is set before the windows are created and before the folders are listed.
    kelvo::setzePlattform(&plattform);
    baumAnlegen(baum.path(), ordner, dateien);
    Fenster_erzeugen();
    Form1->show();
    Ordner_zeigen(baum.path() + QLatin1Char('/'));
    QAction* eintrag = Form1->menuEintrag(QStringLiteral("MI_groesse"));

    std::vector<double> kelvoMs;
    std::vector<double> findMs;
    for (int lauf = 0; lauf < 7; ++lauf) {
        QElapsedTimer uhr;
        uhr.start();
        QProcess find;
        find.setStandardOutputFile(QProcess::nullDevice());
        // Only files exactly two levels deep are listed, which are the files inside the
        // subfolders.
        find.start(QStringLiteral("find"),
                   {baum.path(), QStringLiteral("-mindepth"), QStringLiteral("2"),
                    QStringLiteral("-maxdepth"), QStringLiteral("2"), QStringLiteral("-type"),
                    QStringLiteral("f"), QStringLiteral("-printf"), QStringLiteral("%s\\n")});
        find.waitForFinished(-1);
        findMs.push_back(double(uhr.nsecsElapsed()) / 1e6);

        uhr.restart();
        eintrag->trigger();
        // The trigger's work is counted only once pending events have run, so the editor's filling
        // falls inside the timing.
        QApplication::processEvents();
        kelvoMs.push_back(double(uhr.nsecsElapsed()) / 1e6);
        // The report holds one line per subfolder, so 5000 folders give 4999 newlines.
        if (Form2HTML->editortext().count(QLatin1Char('\n')) != ordner - 1) {
            std::fprintf(stderr, "Bericht unvollständig\n");
            return 1;
        }
        // Clears the editor's changed flag before the next trigger refills it.
        Form2HTML->SynEdit1->setModified(false);
    }
    const double k = median(kelvoMs);
    const double f = median(findMs);
    std::printf("%d Unterordner mit je %d Dateien: kelvo %.1f ms, find %.1f ms, Verhältnis %.2f "
                "(Ziel höchstens 3)\n",
                ordner, dateien, k, f, k / f);
    return 0;
}
