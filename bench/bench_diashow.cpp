// The slideshow at a 0-s interval (each picture shown as soon as it is decoded) on a
// 1920 x 1080 screen, from the start until the last of n photos is painted, against
// djpeg -scale 1/2 of the same files, one process each (the decode at screen size a viewer
// needs at least), interleaved in one run; medians of the runs. The resident memory is sampled
// at every picture, and the load average is printed, since other work on the machine moves
// both figures.
//
//   bench_diashow ORDNER [Anzahl] [Laeufe]  (ORDNER from make-corpus.sh)

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "messung.h"
#include "pictures/forms/tform2diashow.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace
{

class Benchplattform : public kelvo::QtPlattform
{
public:
    QList<QRect> bildschirme() const override { return {QRect(0, 0, 1920, 1080)}; }
};

QString last()
{
    QFile datei(QStringLiteral("/proc/loadavg"));
    if (!datei.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(datei.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Processor time in ms, user and system, of this process (who = RUSAGE_SELF) or of its
// finished children (RUSAGE_CHILDREN).
double cpuMs(int who)
{
    rusage r{};
    getrusage(who, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

struct Lauf {
    double ms = 0;
    double cpu = 0;
    long rssNach10 = 0, rssMax = 0;
    int hoechstensGehalten = 0;
};

Lauf diashow(const QStringList& pfade)
{
    Lauf lauf;
    QEventLoop schleife;
    int gezeigt = 0;
    QElapsedTimer uhr;
    uhr.start();
    const double cpuVorher = cpuMs(RUSAGE_SELF);
    Diashow_starten({pfade, 0}, kelvo::Diashowherkunft::Liste, false);
    TForm2diashow* show = Form2diashow;
    show->diashow().setzeTakt(0);
    QObject::connect(&show->diashow(), &kelvo::Diashow::gewechselt, &schleife, [&] {
        ++gezeigt;
        const long rss = bench::rssMb();
        if (gezeigt == 10)
            lauf.rssNach10 = rss;
        lauf.rssMax = std::max(lauf.rssMax, rss);
        lauf.hoechstensGehalten = std::max(lauf.hoechstensGehalten, show->diashow().gehalten());
        if (gezeigt == pfade.size())
            schleife.quit();
    });
    schleife.exec();
    lauf.ms = double(uhr.nsecsElapsed()) / 1e6;
    lauf.cpu = cpuMs(RUSAGE_SELF) - cpuVorher;
    delete show;
    return lauf;
}

// Wall time in ms; cpu receives the processor time of the djpeg processes.
double djpeg(const QStringList& pfade, double& cpu)
{
    const double vorher = cpuMs(RUSAGE_CHILDREN);
    const double ms = bench::ms([&] {
        for (const QString& pfad : pfade)
            QProcess::execute(QStringLiteral("djpeg"),
                              {QStringLiteral("-scale"), QStringLiteral("1/2"),
                               QStringLiteral("-outfile"), QStringLiteral("/dev/null"), pfad});
    });
    cpu = cpuMs(RUSAGE_CHILDREN) - vorher;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "bench_diashow ORDNER [Anzahl] [Laeufe]\n");
        return 2;
    }
    // One screen of 1920 x 1080, whatever the machine has.
    QTemporaryFile schirme;
    schirme.open();
    schirme.write(R"({"screens":[{"name":"Bench","x":0,"y":0,"width":1920,"height":1080,)"
                  R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    schirme.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + schirme.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    Benchplattform plattform;
    kelvo::setzePlattform(&plattform);

    const QString ordner = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const int anzahl = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const int laeufe = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QStringList dateien;
    for (const QString& n : QDir(ordner).entryList(
             {QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg")},
             QDir::Files, QDir::Name))
        dateien << ordner + n;
    if (dateien.isEmpty())
        return 2;
    QStringList pfade;
    for (int i = 0; i < anzahl; ++i)
        pfade << dateien[i % dateien.size()];

    Fenster_erzeugen();
    std::printf("Last vorher: %s\n", qPrintable(last()));
    std::vector<double> show, dj, quotient, cpuShow, cpuDj;
    Lauf letzter;
    for (int l = 0; l < laeufe; ++l) {
        // Alternating which goes first, so neither always finds the files freshly read.
        double d = 0, dCpu = 0;
        if (l % 2 == 0)
            d = djpeg(pfade, dCpu);
        letzter = diashow(pfade);
        if (l % 2 == 1)
            d = djpeg(pfade, dCpu);
        show.push_back(letzter.ms);
        dj.push_back(d);
        quotient.push_back(letzter.ms / d);
        cpuShow.push_back(letzter.cpu);
        cpuDj.push_back(dCpu);
        std::printf("Lauf %d: Diashow %.0f ms (Prozessor %.0f ms), djpeg -scale 1/2 %.0f ms "
                    "(Prozessor %.0f ms), Verhaeltnis %.2f\n",
                    l + 1, letzter.ms, letzter.cpu, d, dCpu, letzter.ms / d);
    }
    std::printf("Diashow (%d Bilder, Takt 0 s, Bildschirm 1920x1080): Median %.0f ms, djpeg -scale "
                "1/2 Median %.0f ms, Verhaeltnis der Mediane %.2f, Median der Verhaeltnisse %.2f "
                "(Ziel: hoechstens 1.0)\n",
                anzahl, bench::median(show), bench::median(dj),
                bench::median(show) / bench::median(dj), bench::median(quotient));
    std::printf("Prozessorzeit: Diashow Median %.0f ms (alle Threads), djpeg Median %.0f ms\n",
                bench::median(cpuShow), bench::median(cpuDj));
    std::printf("Speicher (letzter Lauf): nach 10 Bildern %ld MB, hoechstens %ld MB; hoechstens %d "
                "Bilder gehalten\n",
                letzter.rssNach10, letzter.rssMax, letzter.hoechstensGehalten);
    std::printf("Last nachher: %s\n", qPrintable(last()));
    Fenster_freigeben();
    return 0;
}
