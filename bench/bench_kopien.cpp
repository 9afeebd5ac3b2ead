// Reduced copies of the photo corpus (longer side 1024, JPEG quality 90), as the batch save
// dialog writes them, against vipsthumbnail making the same copies in one process, in the
// same run:
//
//   bench_kopien DIR [Fotos] [Läufe] [PSNR-Fotos]       (default: all, 3, all)
//
// Each figure is the median of interleaved runs on a warm cache. The copies' quality is the
// PSNR against a Lanczos-3 reference made once per photo by libvips from the full decode
// (turned upright, then resized to the copy's size); the peak memory is this process's.

#include "bench_bildstapel.h"

#include "pictures/kopien.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace
{

// True only when vips ends normally with exit code 0; it waits without a timeout.
bool vips(const QStringList& argumente)
{
    QProcess p;
    p.start(QStringLiteral("vips"), argumente);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "bench_kopien DIR [Fotos] [Läufe] [PSNR-Fotos]\n");
        return 2;
    }
    const QString quelle = QString::fromLocal8Bit(argv[1]);
    const QStringList namen = bench::fotos(quelle, argc > 2 ? std::atoi(argv[2]) : 0);
    const int laeufe = argc > 3 ? std::atoi(argv[3]) : 3;
    // Without a fourth argument every photo is measured for PSNR.
    const int psnrFotos = argc > 4 ? std::atoi(argv[4]) : int(namen.size());
    bench::StillePlattform plattform;
    kelvo::setzePlattform(&plattform);
    QTemporaryDir tmp(QDir::currentPath() + QStringLiteral("/bench_kopien_XXXXXX"));
    const QString kelvoOrdner = tmp.path() + QStringLiteral("/kelvo");
    const QString vipsOrdner = tmp.path() + QStringLiteral("/vips");
    QStringList quellen;
    for (const QString& n : namen)
        quellen << quelle + QLatin1Char('/') + n;

    kelvo::Kopieregel regel;
    regel.format = kelvo::Bildformat::Jpg;
    regel.max = 1024;
    regel.qualitaet = 90;
    std::vector<double> kelvoMs;
    std::vector<double> vipsMs;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        // The vips folder is emptied and recreated before every run, so each run writes all copies
        // anew into an existing folder.
        QDir(vipsOrdner).removeRecursively();
        QDir().mkpath(vipsOrdner);
        QStringList argumente{QStringLiteral("-s"), QStringLiteral("1024"), QStringLiteral("-o"),
                              vipsOrdner + QStringLiteral("/%s.jpg[Q=90]")};
        argumente << quellen;
        QElapsedTimer uhr;
        uhr.start();
        QProcess p;
        p.start(QStringLiteral("vipsthumbnail"), argumente);
        p.waitForFinished(-1);
        vipsMs.push_back(double(uhr.nsecsElapsed()) / 1e6);

        QDir(kelvoOrdner).removeRecursively();
        uhr.restart();
        kelvo::Kopienbericht b;
        kelvo::Kopienumgebung u;
        // The end callback copies the report into b; it is checked only after the batch has run to
        // its end.
        u.ende = [&b](const kelvo::Kopienbericht& bericht) { b = bericht; };
        kelvo::Stapellauf stapel;
        kelvo::kopienSchreiben(quellen, kelvoOrdner, regel, u, stapel);
        bench::bisZumEnde(stapel);
        kelvoMs.push_back(double(uhr.nsecsElapsed()) / 1e6);
        // An error, or fewer copies written than there are sources, ends the benchmark with status
        // 1.
        if (!b.fehler.isEmpty() || b.geschrieben != quellen.size()) {
            std::fprintf(stderr, "Fehler: %s\n", qPrintable(b.fehler.join('\n')));
            return 1;
        }
    }
    // Peak memory of this process only, so the vipsthumbnail child processes are not part of it.
    const double speicher = bench::spitzenspeicherMb();

    double summe = 0;
    int gemessen = 0;
    const QString aufrecht = tmp.path() + QStringLiteral("/aufrecht.v");
    const QString ref = tmp.path() + QStringLiteral("/ref.png");
    for (int i = 0; i < std::min<int>(psnrFotos, int(namen.size())); ++i) {
        // The path of kelvo's copy of this photo, from the same rule the batch used.
        const QString kopie = kelvo::kopieziel(quellen[i], kelvoOrdner, regel);
        const QImage bild(kopie);
        // The upright full decode is written as a .v file; a photo is skipped if that fails.
        if (!vips({QStringLiteral("autorot"), quellen[i], aufrecht}))
            continue;
        const QSize voll = QImageReader(aufrecht).size().isValid()
                               ? QImageReader(aufrecht).size()
                               : QImageReader(quellen[i]).size();
        QProcess kopf;
        kopf.start(QStringLiteral("vipsheader"),
                   {QStringLiteral("-f"), QStringLiteral("width"), aufrecht});
        kopf.waitForFinished(-1);
        // The width from vipsheader's output; unreadable output gives 0, which the check below
        // skips.
        const int w = kopf.readAllStandardOutput().trimmed().toInt();
        // The same QProcess is started again for the height once the first run has finished.
        kopf.start(QStringLiteral("vipsheader"),
                   {QStringLiteral("-f"), QStringLiteral("height"), aufrecht});
        kopf.waitForFinished(-1);
        const int h = kopf.readAllStandardOutput().trimmed().toInt();
        Q_UNUSED(voll);
        if (w <= 0 || h <= 0)
            continue;
        // Horizontal and vertical scales are set apart to hit the copy's size exactly: upright
        // 4000x3000 and a 1024x768 copy give 0.256 both ways. 'g' with 17 digits keeps the full
        // double.
        if (!vips({QStringLiteral("resize"), aufrecht, ref,
                   QString::number(double(bild.width()) / w, 'g', 17), QStringLiteral("--vscale"),
                   QString::number(double(bild.height()) / h, 'g', 17), QStringLiteral("--kernel"),
                   QStringLiteral("lanczos3")}))
            continue;
        const double db = bench::psnr(bild, QImage(ref));
        // A negative result is taken as a size mismatch; that photo is left out of the average.
        if (db < 0) {
            std::fprintf(stderr, "Größe weicht ab: %s\n", qPrintable(namen[i]));
            continue;
        }
        summe += db;
        ++gemessen;
    }
    const double k = bench::median(kelvoMs);
    const double v = bench::median(vipsMs);
    std::printf("%lld Fotos, %d Läufe: kelvo %.0f ms, vipsthumbnail %.0f ms, Verhältnis %.2f "
                "(Ziel höchstens 0,3)\n",
                static_cast<long long>(namen.size()), laeufe, k, v, k / v);
    // The mean PSNR over the measured photos, or 0 when none could be measured.
    std::printf("PSNR gegen Lanczos-3 (%d Fotos): %.2f dB (Ziel mindestens 38,8); Spitzenspeicher "
                "%.0f MB (Ziel höchstens 150)\n",
                gemessen, gemessen ? summe / gemessen : 0.0, speicher);
    return 0;
}
