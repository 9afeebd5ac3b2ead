#pragma once
// JPEG through libjpeg(-turbo) where the picture rules need more than the general codecs
// offer: decoding at a fraction of the size (thumbnails) and coding a photo again with its
// metadata blocks kept (recompression).

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace kelvo
{

// The EXIF orientation (1 … 8) in the APP1 blocks of a JPEG; 1 when there is none.
int exifAusrichtung(const QByteArray& jpeg);

// Decodes the JPEG bytes at the smallest of the sizes 1/8, 1/4, 1/2 and 1/1 that is at least
// mindestens (in the stored orientation, before any EXIF turn) in both directions, as
// Format_RGB888. ausrichtung receives the EXIF orientation. A null image when the bytes are no
// JPEG the library can turn into RGB (CMYK, damaged headers). voll receives the stored size
// at full scale.
QImage jpegVerkleinertLesen(const QByteArray& jpeg, QSize mindestens, int* ausrichtung = nullptr,
                            QSize* voll = nullptr);
// The same where the size needed depends on the picture: mindestens receives the stored size
// and the EXIF orientation from the header and gives the size needed (stored orientation).
// With achtel any of the scales 1/8, 2/8 … 8/8 may be taken, not only the halvings.
QImage jpegVerkleinertLesen(const QByteArray& jpeg,
                            const std::function<QSize(QSize voll, int ausrichtung)>& mindestens,
                            int* ausrichtung = nullptr, QSize* voll = nullptr, bool achtel = false);

// The picture turned and mirrored as EXIF orientation 1 … 8 says it must be shown.
QImage nachAusrichtung(const QImage& bild, int ausrichtung);

// The picture coded as JPEG of quality 1 … 100 with full colour resolution (no chroma
// subsampling), which keeps small pictures such as thumbnails crisp; empty on failure. With
// halbeFarbe the colour planes are stored at half the resolution both ways, as cameras do.
QByteArray jpegKodieren(const QImage& bild, int qualitaet, bool halbeFarbe = false);

// Codes the JPEG bytes quelle again with quality 1 … 100 into ziel, line by line (the whole
// picture is never held in memory). The EXIF and XMP blocks (APP1), the ICC profile (APP2)
// and comments are carried over unchanged, so capture date, camera, position, colours and
// orientation stay. False, with the reason in fehler, when quelle cannot be decoded cleanly
// (a damaged or cut file is never coded again).
bool jpegNeuKodieren(const QByteArray& quelle, int qualitaet, QByteArray& ziel, QString* fehler);

// True when the JPEG bytes decode without an error or a warning of the library. A file cut
// short or damaged still shows as a picture (grey or smeared where data is missing); such a
// picture is never written back over its file. fehler receives the library's reason.
bool jpegFehlerfrei(const QByteArray& jpeg, QString* fehler = nullptr);

} // namespace kelvo
