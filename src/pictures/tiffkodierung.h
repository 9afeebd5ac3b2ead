#pragma once
// TIFF copies of photos through libtiff, which (unlike the general codecs) carries the photo's
// capture date, camera and colour profile over into the TIFF's own tags.

#include <QByteArray>
#include <QImage>

namespace kelvo
{

// What a TIFF copy keeps of a photo's EXIF block: camera maker and model, the date of the last
// change and the capture date (texts as stored, "yyyy:mm:dd hh:mm:ss").
struct Exifangaben {
    QByteArray hersteller;
    QByteArray modell;
    QByteArray datum;
    QByteArray aufnahmedatum;
    // The picture's description (as stored) and its title (Windows' XPTitle).
    QByteArray beschreibung;
    QString titel;
};
// Read from the content of an EXIF segment ("Exif\0\0" + TIFF structure); empty entries where
// the block has none or is damaged.
Exifangaben exifAngaben(const QByteArray& exif);

// The picture as an RGB TIFF with LZW compression, upright (orientation 1), with the EXIF
// entries above and the ICC profile of the JPEG segments metadaten (as jpegMetadaten gives
// them); empty on failure.
QByteArray tiffKodieren(const QImage& bild, const QByteArray& metadaten);

} // namespace kelvo
