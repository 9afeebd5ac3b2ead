// A gallery of the photo corpus (thumbnails 200 pixels high, every page written) against
// vipsthumbnail making the same thumbnails in one process, in the same run:
//
//   bench_galerie DIR [Fotos] [Läufe] [PSNR-Fotos]       (default: all, 3, 40)
//
// Each figure is the median of interleaved runs on a warm cache. The thumbnails' quality is
// the PSNR against ImageMagick's Lanczos (three lobes) of the full photo, EXIF turn applied,
// measured on the first PSNR-Fotos photos; the peak memory is this process's, which makes
// the galleries itself.

#include "bench_bildstapel.h"

#include "core/ordner.h"
#include "pictures/galerie.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "bench_galerie DIR [Fotos] [Läufe] [PSNR-Fotos]\n");
        return 2;
    }
    const QString quelle = QString::fromLocal8Bit(argv[1]);
    const QStringList namen = bench::fotos(quelle, argc > 2 ? std::atoi(argv[2]) : 0);
    const int laeufe = argc > 3 ? std::atoi(argv[3]) : 3;
    const int psnrFotos = argc > 4 ? std::atoi(argv[4]) : 40;
    bench::StillePlattform plattform;
    kelvo::setzePlattform(&plattform);
    QTemporaryDir tmp(QDir::currentPath() + QStringLiteral("/bench_galerie_XXXXXX"));
    const QString galerie = tmp.path() + QStringLiteral("/galerie");
    const QString vips = tmp.path() + QStringLiteral("/vips");

    std::vector<double> kelvoMs;
    std::vector<double> vipsMs;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        bench::ordnerFuellen(quelle, namen, vips);
        QStringList argumente{QStringLiteral("--size"), QStringLiteral("x200"),
                              QStringLiteral("-o"), vips + QStringLiteral("/zz_%s.jpg")};
        for (const QString& n : namen)
            argumente << vips + QLatin1Char('/') + n;
        QElapsedTimer uhr;
        uhr.start();
        QProcess p;
        p.start(QStringLiteral("vipsthumbnail"), argumente);
        p.waitForFinished(-1);
        vipsMs.push_back(double(uhr.nsecsElapsed()) / 1e6);

        bench::ordnerFuellen(quelle, namen, galerie);
        // Ja to the gallery, Nein to the equal widths.
        plattform.antworten = {true, false};
        uhr.restart();
        kelvo::Stapellauf stapel;
        kelvo::Bildergalerie_erzeugen(kelvo::Galeriekopf::Allgemein, galerie, {}, stapel);
        bench::bisZumEnde(stapel);
        kelvoMs.push_back(double(uhr.nsecsElapsed()) / 1e6);
        if (!plattform.meldungen.isEmpty()) {
            std::fprintf(stderr, "Meldung: %s\n", qPrintable(plattform.meldungen.join('\n')));
            return 1;
        }
    }
    const double speicher = bench::spitzenspeicherMb();

    // The gallery's folder holds the simplified names; the photos keep their order.
    QStringList bilder;
    for (const QString& n : kelvo::ordnerAuflisten(galerie, 0).bildnamen) {
        if (!kelvo::istGaleriedatei(n))
            bilder << n;
    }
    double summe = 0;
    int gemessen = 0;
    for (int i = 0; i < std::min<int>(psnrFotos, bilder.size()); ++i) {
        const QImage vorschau(galerie + QStringLiteral("/zz_") +
                              bilder[i].left(bilder[i].lastIndexOf('.')) + QStringLiteral(".jpg"));
        const QString ref = tmp.path() + QStringLiteral("/ref.png");
        QProcess::execute(
            QStringLiteral("convert"),
            {galerie + QLatin1Char('/') + bilder[i], QStringLiteral("-auto-orient"),
             QStringLiteral("-filter"), QStringLiteral("Lanczos"), QStringLiteral("-resize"),
             QStringLiteral("%1x%2!").arg(vorschau.width()).arg(vorschau.height()), ref});
        const double db = bench::psnr(vorschau, QImage(ref));
        if (db < 0) {
            std::fprintf(stderr, "Größe weicht ab: %s\n", qPrintable(bilder[i]));
            continue;
        }
        summe += db;
        ++gemessen;
    }
    const double k = bench::median(kelvoMs);
    const double v = bench::median(vipsMs);
    std::printf("%lld Fotos, %d Läufe: kelvo %.0f ms, vipsthumbnail %.0f ms, Verhältnis %.2f "
                "(Ziel höchstens 0,4)\n",
                static_cast<long long>(namen.size()), laeufe, k, v, k / v);
    std::printf("PSNR gegen Lanczos-3 (%d Fotos): %.2f dB (Ziel mindestens 35,9); Spitzenspeicher "
                "%.0f MB (Ziel höchstens 100)\n",
                gemessen, gemessen ? summe / gemessen : 0.0, speicher);
    return 0;
}
