// Any file under a picture name through the picture loader, the size reader, the reduced
// decode and the row-wise PNG reader. The first byte chooses the name's extension.
#include "fuzzhilfen.h"
#include "fuzzplattform.h"
#include "pictures/bilddatei.h"
#include "pictures/pngzeilen.h"

#include <QFile>
#include <QImage>

namespace
{
kelvo::SkriptPlattform* plattform = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    plattform = &kelvofuzz::plattformEinrichten(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    if (laenge < 1)
        return 0;
    static const char* const endungen[] = {".jpg", ".png", ".tif", ".gif", ".bmp", ".ico"};
    const QString pfad = kelvofuzz::programmordner().filePath(
        QStringLiteral("bild") + QLatin1String(endungen[daten[0] % std::size(endungen)]));
    {
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        datei.write(reinterpret_cast<const char*>(daten + 1), qint64(laenge - 1));
    }
    kelvo::aufrechteBildgroesse(pfad);
    kelvo::verkleinertLaden(pfad, QSize(120, 90));
    kelvo::pngZeilenweiseVerkleinern(pfad, QSize(64, 64));
    QImage bild;
    Bilddatei_laden(bild, pfad);
    kelvofuzz::aufzeichnungenLeeren(*plattform);
    return 0;
}
