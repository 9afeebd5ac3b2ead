// How long the preview takes to show a camera picture (load + fit + paint, as after a click in
// the picture list), against the floor: a bare full-size decode of the same file by
// libjpeg-turbo's djpeg, in the same run and interleaved file by file. Then paging through
// 100 pictures with naechstes_Bild, sampling the resident memory.
//
//   bench_bildvorschau ORDNER [Anzahl] [-v]  (ORDNER from make-corpus.sh; Anzahl = files per
//                                             kind; -v prints every file's figures)
//
// Each figure per file is the median of five runs on a warm cache; the tables give the
// median and the worst ratio over the files of each kind (12 and 24 megapixels). The preview
// area is that of a 1920 x 1080 screen beside the main window.

#include "core/einstellungen.h"
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/ordner.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2_zuaufwendig.h"
#include "pictures/forms/tform2kl.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{

class Benchplattform : public kelvo::QtPlattform
{
public:
    QList<QRect> bildschirme() const override { return {QRect(0, 0, 1920, 1080)}; }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall time and processor time of one call. The machine may be shared: processor time
// (the child's for djpeg, this thread's for the preview) is what waiting does not inflate.
struct Zeit {
    double wand = 0, cpu = 0;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double kinderCpuMs()
{
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

Zeit djpeg(const QString& datei)
{
    const double c0 = kinderCpuMs();
    QElapsedTimer uhr;
    uhr.start();
    QProcess::execute(QStringLiteral("djpeg"),
                      {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), datei});
    return {double(uhr.nsecsElapsed()) / 1e6, kinderCpuMs() - c0};
}

template <class F> Zeit messen(F f)
{
    const double c0 = threadCpuMs();
    QElapsedTimer uhr;
    uhr.start();
    f();
    return {double(uhr.nsecsElapsed()) / 1e6, threadCpuMs() - c0};
}

Zeit vorschau(const QString& datei)
{
    return messen([&] {
        neu_laden = true;
        Bildvorschau(datei);
        QApplication::processEvents();
    });
}

Zeit voll(const QString& datei)
{
    return messen([&] {
        neu_laden = true;
        Bild_laden(datei);
    });
}

long rssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> felder = statm.readAll().split(' ');
    return felder.size() > 1 ? felder[1].toLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024) : -1;
}

void warmLesen(const QString& datei)
{
    QFile f(datei);
    if (f.open(QIODevice::ReadOnly))
        while (!f.read(1 << 20).isEmpty()) {
        }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Benchplattform plattform;
    kelvo::setzePlattform(&plattform);
    if (argc < 2) {
        std::fprintf(stderr, "bench_bildvorschau ORDNER [Anzahl]\n");
        return 2;
    }
    const QString ordner = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const int anzahl = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000000;
    const bool einzeln = argc > 3 && QByteArray(argv[3]) == "-v";

    Fenster_erzeugen();
    Form1->resize(300, 980);
    Form1->show();
    // Measure the load, not the question before a large file.
    form2_zuaufwendig->SpinEdit1->setValue(1000);
    Ordner_zeigen(ordner);
    QApplication::processEvents();

    QStringList klein, gross;
    for (const QString& name : QDir(ordner).entryList(
             {QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg")},
             QDir::Files, QDir::Name)) {
        const QSize s = QImageReader(ordner + name).size();
        QStringList& liste = qint64(s.width()) * s.height() > 16000000 ? gross : klein;
        if (liste.size() < anzahl)
            liste << ordner + name;
    }

    // The program has long loaded its codecs and shown its window when the user clicks.
    if (!klein.isEmpty())
        vorschau(klein.last());
    std::printf("Vorschau-Fläche %dx%d\n", Form2kl->bildflaeche().width(),
                Form2kl->bildflaeche().height());
    std::printf("%-6s %6s | %-29s | %-29s | %s\n", "", "", "Wandzeit ms (Median)",
                "Prozessorzeit ms (Median)", "Faktor Vorschau/djpeg");
    std::printf("%-6s %6s | %9s %9s %9s | %9s %9s %9s | %6s %6s %6s %6s\n", "Art", "Bilder",
                "djpeg", "Vorschau", "voll", "djpeg", "Vorschau", "voll", "Wand", "max", "CPU",
                "max");
    for (const auto& [art, dateien] : {std::pair{"12 MP", klein}, std::pair{"24 MP", gross}}) {
        if (dateien.isEmpty())
            continue;
        std::vector<double> bw, bc, vw, vc, lw, lc, fw, fc;
        for (const QString& datei : dateien) {
            warmLesen(datei);
            std::vector<double> b1, b2, v1, v2;
            for (int lauf = 0; lauf < 5; ++lauf) {
                const Zeit b = djpeg(datei), v = vorschau(datei);
                b1.push_back(b.wand);
                b2.push_back(b.cpu);
                v1.push_back(v.wand);
                v2.push_back(v.cpu);
            }
            const Zeit l = voll(datei);
            bw.push_back(median(b1));
            bc.push_back(median(b2));
            vw.push_back(median(v1));
            vc.push_back(median(v2));
            lw.push_back(l.wand);
            lc.push_back(l.cpu);
            fw.push_back(vw.back() / bw.back());
            fc.push_back(vc.back() / bc.back());
            if (einzeln)
                std::printf("  %-40s %7.1f %7.1f %7.1f %7.1f %6.2f %6.2f\n",
                            qPrintable(datei.mid(ordner.size())), bw.back(), vw.back(), bc.back(),
                            vc.back(), fw.back(), fc.back());
        }
        std::printf("%-6s %6d | %9.1f %9.1f %9.1f | %9.1f %9.1f %9.1f | %6.2f %6.2f %6.2f %6.2f\n",
                    art, int(dateien.size()), median(bw), median(vw), median(lw), median(bc),
                    median(vc), median(lc), median(fw), *std::max_element(fw.begin(), fw.end()),
                    median(fc), *std::max_element(fc.begin(), fc.end()));
        std::fflush(stdout);
    }

    // Paging: the first 100 pictures of the folder, one after the other as the down key does.
    Form1->ListBox_Bild->setItemIndex(-1);
    Bildmodus = 0;
    std::printf("\nBlättern mit naechstes_Bild, residenter Speicher (MB):");
    const int seiten = std::min(100, Form1->ListBox_Bild->anzahl());
    long erster = 0, hoechster = 0;
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 1; i <= seiten; ++i) {
        naechstes_Bild();
        QApplication::processEvents();
        const long rss = rssMb();
        if (i == 10)
            erster = rss;
        hoechster = std::max(hoechster, rss);
        if (i == 1 || i % 20 == 0)
            std::printf(" %d:%ld", i, rss);
    }
    std::printf("\n%d Bilder in %.1f s; nach Bild 10: %ld MB, höchster Stand: %ld MB\n", seiten,
                double(uhr.elapsed()) / 1000.0, erster, hoechster);
    return 0;
}
