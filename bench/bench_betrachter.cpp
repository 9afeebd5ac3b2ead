// Paging through photos in the full viewer fitted to a 1920 x 1080 screen, against a bare
// full-size decode of the same files by libjpeg-turbo's djpeg, interleaved file by file in one
// run; the resident memory is sampled while paging. Then the overview sheet of the whole
// folder against vipsthumbnail --size x275 over the same files (medians of interleaved runs).
//
//   bench_betrachter ORDNER [Anzahl] [Laeufe]  (ORDNER from make-corpus.sh)

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/ordner.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform4uebersicht.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace
{

// Reports a single 1920 x 1080 screen, so the viewer fits every picture to that size whatever
// display the offscreen platform would report.
class Benchplattform : public kelvo::QtPlattform
{
public:
    QList<QRect> bildschirme() const override { return {QRect(0, 0, 1920, 1080)}; }
};

// Sorts its own copy and takes the upper middle: for four values it returns the third smallest;
// for none it returns 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F> double ms(F f)
{
    QElapsedTimer uhr;
    uhr.start();
    f();
    return double(uhr.nsecsElapsed()) / 1e6;
}

// The second field of statm is resident pages; times the page size, in MiB. For example 25600
// pages of 4096 bytes give 100. Returns -1 if the file can't be read or has fewer than two fields.
long rssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> felder = statm.readAll().split(' ');
    return felder.size() > 1 ? felder[1].toLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Benchplattform plattform;
    kelvo::setzePlattform(&plattform);
    if (argc < 2) {
        std::fprintf(stderr, "bench_betrachter ORDNER [Anzahl] [Laeufe]\n");
        return 2;
    }
    // The trailing slash lets file names be appended directly below.
    const QString ordner = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    // Never below 1: a non-numeric argument gives 0 from atoi and becomes 1.
    const int anzahl = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const int laeufe = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    Fenster_erzeugen();
    Form1->show();
    Ordner_zeigen(ordner);
    // Lets the folder view settle before anything is timed.
    QApplication::processEvents();
    QStringList dateien;
    for (const QString& n : QDir(ordner).entryList(
             {QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg")},
             QDir::Files, QDir::Name))
        dateien << ordner + n;
    if (dateien.isEmpty())
        return 2;

    // Paging: every file once in the viewer and once through djpeg, interleaved.
    std::vector<double> quotient;
    double summeBetrachter = 0, summeDjpeg = 0;
    long rssNach10 = 0, rssMax = 0;
    for (int i = 0; i < anzahl; ++i) {
        // Wraps around when Anzahl exceeds the files: 30 files and 100 pictures page through the
        // folder three and a third times.
        const QString datei = dateien[i % dateien.size()];
        // djpeg's figure includes starting its process.
        const double d = ms([&] {
            QProcess::execute(QStringLiteral("djpeg"),
                              {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), datei});
        });
        const double b = ms([&] {
            neu_laden = true;
            Datei_Bildschirmgroesse(datei);
            // Processing events inside the timed lambda counts the viewer's queued painting as
            // well.
            QApplication::processEvents();
        });
        summeBetrachter += b;
        summeDjpeg += d;
        // Per-file ratios feed the median and the worst case; the overall ratio comes from the two
        // sums instead.
        quotient.push_back(b / d);
        // After the tenth picture; stays 0 when fewer than ten are paged.
        if (i == 9)
            rssNach10 = rssMb();
        // Sampled only between pictures, so a peak during a single load is not seen.
        rssMax = std::max(rssMax, rssMb());
    }
    std::printf("Blaettern (%d Bilder, Bildschirm 1920x1080): Betrachter %.0f ms, djpeg %.0f ms, "
                "Verhaeltnis gesamt %.2f, Median %.2f, schlechtestes %.2f\n",
                anzahl, summeBetrachter, summeDjpeg, summeBetrachter / summeDjpeg, median(quotient),
                *std::max_element(quotient.begin(), quotient.end()));
    std::printf("Speicher: nach 10 Bildern %ld MB, hoechstens %ld MB\n", rssNach10, rssMax);
    Form2bild->schliessen();

    // The sheet of the whole folder against vipsthumbnail, interleaved.
    std::vector<double> bogen, vips;
    Form4uebersicht->MenuItem1Click();
    for (int l = 0; l < laeufe; ++l) {
        // A fresh directory each run, removed at the end of the iteration, so vipsthumbnail never
        // finds earlier output.
        QTemporaryDir ziel;
        QStringList argumente{QStringLiteral("--size"), QStringLiteral("x275"),
                              QStringLiteral("-o"), ziel.path() + QStringLiteral("/%s.jpg")};
        vips.push_back(
            ms([&] { QProcess::execute(QStringLiteral("vipsthumbnail"), argumente + dateien); }));
        bogen.push_back(ms([&] {
            Form4uebersicht->Button1->click();
            // Polls until the sheet reports it is no longer drawing, waiting up to 50 ms for
            // events each time.
            while (Form4uebersicht->zeichnet())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }));
    }
    std::printf("Uebersicht (%lld Bilder): Bogen %.0f ms, vipsthumbnail %.0f ms, Verhaeltnis %.2f "
                "(Mediane von %d Laeufen)\n",
                qlonglong(dateien.size()), median(bogen), median(vips),
                median(bogen) / median(vips), laeufe);
    // Resident memory once the sheet has been built, for comparison with the paging figures.
    std::printf("Speicher danach: %ld MB\n", rssMb());
    return 0;
}
