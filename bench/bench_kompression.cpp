// Recompression of the photo corpus at quality 80 against a djpeg | cjpeg -quality 80 loop
// over the same files, in the same run:
//
//   bench_kompression DIR [Fotos] [Läufe]       (default: all, 3)
//
// Each figure is the median of interleaved runs on a warm cache. Afterwards exiftool compares
// capture date, camera, position, orientation and ICC profile of every replaced photo with
// its original.

#include "bench_bildstapel.h"

#include "pictures/kompression.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace
{

// -s3 prints bare values and -f prints a placeholder for a missing tag, so the five lines line up
// and two photos compare equal as strings only when every tag matches, missing ones included.
QString merkmale(const QString& pfad)
{
    QProcess p;
    p.start(QStringLiteral("exiftool"),
            {QStringLiteral("-s3"), QStringLiteral("-f"), QStringLiteral("-DateTimeOriginal"),
             QStringLiteral("-Model"), QStringLiteral("-GPSLatitude"),
             QStringLiteral("-Orientation"), QStringLiteral("-ProfileDescription"), pfad});
    // Waits without a timeout; the output is read only after exiftool has ended.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "bench_kompression DIR [Fotos] [Läufe]\n");
        return 2;
    }
    const QString quelle = QString::fromLocal8Bit(argv[1]);
    const QStringList namen = bench::fotos(quelle, argc > 2 ? std::atoi(argv[2]) : 0);
    const int laeufe = argc > 3 ? std::atoi(argv[3]) : 3;
    bench::StillePlattform plattform;
    kelvo::setzePlattform(&plattform);
    // The temporary folder lies under the current directory, so the copies sit on that filesystem
    // rather than under the system temp path.
    QTemporaryDir tmp(QDir::currentPath() + QStringLiteral("/bench_kompression_XXXXXX"));
    const QString ordner = tmp.path() + QStringLiteral("/fotos");
    const QString aus = tmp.path() + QStringLiteral("/aus.jpg");

    std::vector<double> kelvoMs;
    std::vector<double> cjpegMs;
    // Each run times the djpeg | cjpeg loop first and kelvo second, so the two alternate over the
    // runs.
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        QElapsedTimer uhr;
        uhr.start();
        for (const QString& n : namen) {
            QProcess djpeg;
            QProcess cjpeg;
            // djpeg's output feeds cjpeg directly; each photo overwrites aus.jpg, so only the time
            // counts.
            djpeg.setStandardOutputProcess(&cjpeg);
            cjpeg.setStandardOutputFile(aus);
            djpeg.start(QStringLiteral("djpeg"), {quelle + QLatin1Char('/') + n});
            cjpeg.start(QStringLiteral("cjpeg"),
                        {QStringLiteral("-quality"), QStringLiteral("80")});
            djpeg.waitForFinished(-1);
            cjpeg.waitForFinished(-1);
        }
        cjpegMs.push_back(double(uhr.nsecsElapsed()) / 1e6);

        // The folder is refilled before the timer restarts, so that copying stays outside the
        // measured time.
        bench::ordnerFuellen(quelle, namen, ordner);
        // kelvo reads the quality from this global, so it must be set before the call.
        Kompressionsqualitaet = QStringLiteral("80");
        uhr.restart();
        kelvo::Stapellauf stapel;
        kelvo::JPG_Bilder_komprimieren(ordner, namen, {}, stapel);
        // The time is taken only once bench::bisZumEnde has returned for the batch.
        bench::bisZumEnde(stapel);
        kelvoMs.push_back(double(uhr.nsecsElapsed()) / 1e6);
        // Any message collected by the quiet platform ends the benchmark with status 1.
        if (!plattform.meldungen.isEmpty()) {
            std::fprintf(stderr, "Meldung: %s\n", qPrintable(plattform.meldungen.join('\n')));
            return 1;
        }
    }

    int ersetzt = 0;
    int gleich = 0;
    for (const QString& n : namen) {
        const QString neu = ordner + QLatin1Char('/') + n;
        const QString alt = quelle + QLatin1Char('/') + n;
        // A photo whose size did not change counts as not replaced and is not compared.
        if (QFileInfo(neu).size() == QFileInfo(alt).size())
            continue;
        ++ersetzt;
        if (merkmale(neu) == merkmale(alt))
            ++gleich;
        else
            std::fprintf(stderr, "Merkmale weichen ab: %s\n", qPrintable(n));
    }
    const double k = bench::median(kelvoMs);
    const double c = bench::median(cjpegMs);
    // The ratio is kelvo over the pipeline: 600 ms against 1000 ms gives 0.60, just at the goal.
    std::printf("%lld Fotos, %d Läufe: kelvo %.0f ms, djpeg | cjpeg %.0f ms, Verhältnis %.2f "
                "(Ziel höchstens 0,6)\n",
                static_cast<long long>(namen.size()), laeufe, k, c, k / c);
    std::printf("%d Fotos ersetzt, davon %d mit gleichem Aufnahmedatum, Kamera, GPS, Ausrichtung "
                "und ICC-Profil (exiftool)\n",
                ersetzt, gleich);
    return 0;
}
