// JPEG bytes through every routine that walks their markers and EXIF blocks (also the one that
// takes the position out), decodes them at a fraction of their size, turns them without loss
// or codes them again.
#include "fuzzhilfen.h"
#include "pictures/jpegdrehung.h"
#include "pictures/jpegkodierung.h"
#include "pictures/kopien.h"
#include "pictures/ortsangaben.h"
#include "pictures/tiffkodierung.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QByteArray jpeg = kelvofuzz::bytes(daten, laenge);
    kelvo::exifAusrichtung(jpeg);
    kelvo::exifOrientierung(jpeg);
    const QByteArray exif = kelvo::exifSegment(jpeg);
    kelvo::exifAngaben(exif);
    QByteArray aufrecht = jpeg;
    kelvo::exifOrientierungAufEins(aufrecht);
    const QByteArray metadaten = kelvo::jpegMetadaten(jpeg);
    kelvo::metadatenEinfuegen(jpeg, metadaten);
    kelvo::segmentEinfuegen(jpeg, exif);
    kelvo::jpegHatOrtsangaben(jpeg);
    kelvo::jpegOhneOrtsangaben(jpeg);
    kelvo::segmenteOhneOrtsangaben(metadaten);
    // The same bytes as a TIFF file, whose directories are cleaned the same way.
    QByteArray tiff = jpeg;
    kelvo::tiffHatOrtsangaben(tiff);
    kelvo::tiffOrtsangabenEntfernen(tiff);

    QSize voll;
    const QImage klein = kelvo::jpegVerkleinertLesen(jpeg, QSize(64, 64), nullptr, &voll);
    // The full decodes below take as long as the declared picture is large; a few lines of data
    // can declare gigapixels, which only slows the search down.
    if (klein.isNull() || qint64(voll.width()) * voll.height() > 4'000'000)
        return 0;
    kelvo::jpegVerlustfreiDrehen(jpeg, 1);
    QByteArray neu;
    QString fehler;
    kelvo::jpegNeuKodieren(jpeg, 80, neu, &fehler);
    kelvo::tiffKodieren(klein, metadaten);
    return 0;
}
