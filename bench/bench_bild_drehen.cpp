// Turning a 50 megapixel JPEG a quarter in the preview window ("Links drehen um 90°"), as the
// user does it: the memory it needs above the program idle with the picture shown, against one
// decoded picture (4 bytes a pixel). Target: the peak stays within 1.3 decoded pictures above
// the idle figure before the picture was opened.
//
// Run: bench_bild_drehen [folder=temp]

#include "app/forms/formulare.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2kl.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace
{

class Benchplattform : public kelvo::QtPlattform
{
public:
    QList<QRect> bildschirme() const override { return {QRect(0, 0, 1920, 1080)}; }
    // "So abspeichern": no.
    bool frage(const QString&, const QString&) override { return false; }
};

// Resident memory now ("VmRSS:") or at its peak since the last reset ("VmHWM:"), in bytes.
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

void spitzeZuruecksetzen()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Benchplattform plattform;
    kelvo::setzePlattform(&plattform);
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/kelvo-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/kelvo-bench-XXXXXX"));
    const QString pfad = tmp.path() + QStringLiteral("/gross.jpg");
    {
        // 8660 x 5774 with detail everywhere, so the JPEG is of a photo's size.
        QImage bild(8660, 5774, QImage::Format_RGB32);
        for (int y = 0; y < bild.height(); ++y) {
            auto* z = reinterpret_cast<quint32*>(bild.scanLine(y));
            for (int x = 0; x < bild.width(); ++x)
                z[x] = 0xFF000000u | quint32((x * 7) & 0xFF) << 16 | quint32((y * 3) & 0xFF) << 8 |
                       quint32((x ^ y) & 0xFF);
        }
        QImageWriter schreiber(pfad, "jpeg");
        schreiber.setQuality(85);
        if (!schreiber.write(bild)) {
            std::fprintf(stderr, "Konnte %s nicht schreiben\n", qPrintable(pfad));
            return 2;
        }
    }

    Fenster_erzeugen();
    QApplication::processEvents();
    const qint64 leerlauf = speicher("VmRSS:");
    const double bildBytes = 8660.0 * 5774.0 * 4;

    neu_laden = true;
    Bild_laden(pfad);
    Vorschau_zeigen(Bildpuffer1, pfad);
    QApplication::processEvents();
    const qint64 gezeigt = speicher("VmRSS:");

    spitzeZuruecksetzen();
    QElapsedTimer uhr;
    uhr.start();
    Form2kl->SP_linksClick();
    QApplication::processEvents();
    const double ms = uhr.nsecsElapsed() / 1e6;
    const qint64 spitze = speicher("VmHWM:");
    const qint64 danach = speicher("VmRSS:");

    std::printf("Ein dekodiertes Bild: %.0f MB (8660 x 5774, 4 Byte je Pixel)\n", bildBytes / 1e6);
    std::printf("Leerlauf %.0f MB, Bild gezeigt %.0f MB (+%.2f Bilder)\n", leerlauf / 1e6,
                gezeigt / 1e6, (gezeigt - leerlauf) / bildBytes);
    std::printf("Drehen %.0f ms: Spitze %.0f MB = +%.2f Bilder ueber dem Leerlauf, danach %.0f MB "
                "(+%.2f Bilder)\n",
                ms, spitze / 1e6, (spitze - leerlauf) / bildBytes, danach / 1e6,
                (danach - leerlauf) / bildBytes);
    const bool ok = spitze - leerlauf <= 1.3 * bildBytes && Bildpuffer1.size() == QSize(5774, 8660);
    std::printf("Ziel (Spitze <= 1.3 Bilder ueber dem Leerlauf): %s\n",
                ok ? "erreicht" : "VERFEHLT");
    kelvo::setzePlattform(nullptr);
    return ok ? 0 : 1;
}
