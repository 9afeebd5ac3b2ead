#pragma once
// Photos from phones and cameras that Qt's codecs do not read: HEIF/HEIC and AVIF through
// libheif, RAW files through LibRaw. Of a RAW file the camera's embedded JPEG preview is shown,
// which is what the camera itself shows and takes a fraction of the time of a demosaic.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kelvo
{

enum class Fotoart { keine, heif, raw };

// True for the extensions of the camera RAW files read here (any case).
bool istRawEndung(const QString& pfad);
// The same for those and HEIF/HEIC, AVIF and WebP.
bool istFotoEndung(const QString& pfad);

// The kind of photo from the file's first bytes (at least 12): HEIF and AVIF by their file
// type box, whatever the name says. RAW files mostly begin like any TIFF, so they are
// recognised by the extension of pfad together with their content.
Fotoart fotoart(const QByteArray& anfang, const QString& pfad);

// The same from the file itself; keine for a file that cannot be read.
Fotoart fotoartDerDatei(const QString& pfad);

struct Foto {
    QImage bild;     // upright, as the camera meant it to be shown
    QSize aufrecht;  // the full picture's size, upright (bild may be a reduced decode)
    QByteArray exif; // "Exif\0\0" and the TIFF data, as in a JPEG's APP1; empty if none
};

// The upright size from the file's header alone, without decoding; invalid when pfad is no
// such photo or cannot be read.
QSize fotoGroesse(const QString& pfad);

// Decodes the photo. With mindestens (upright) a RAW preview is decoded at the smallest
// fraction that still covers it; HEIF is always decoded whole. A null picture where the data
// cannot be decoded or would need more memory than a picture may take.
Foto fotoLesen(const QByteArray& bytes, Fotoart art, QSize mindestens = QSize());

// The EXIF block as a JPEG APP1 segment (marker and length included), for copies coded as
// JPEG; empty when there is none or it is too long for one segment.
QByteArray exifAlsSegment(const QByteArray& exif);

} // namespace kelvo
