#pragma once
// Thumbnails of the galleries: decoded at a fraction of the photo's size where the codec can,
// then brought to their size by a Lanczos filter, which keeps them sharper than a smooth
// stretch.

#include <QImage>
#include <QSize>
#include <QString>

namespace kelvo
{

// Size of the thumbnail of a picture of groesse (upright): hoehe high and
// breite × hoehe div hoehe wide, at least 1 pixel wide.
QSize vorschauGroesse(QSize groesse, int hoehe);

// The picture resampled to ziel by a Lanczos filter of three lobes (widened by the reduction
// factor when the picture is made smaller), as Format_RGB888.
QImage lanczosSkalieren(const QImage& bild, QSize ziel);

// The thumbnail of the picture file pfad, hoehe pixels high and upright. Safe on any thread:
// it never asks the user. A null image where the file cannot be decoded that way; the caller
// then uses the tolerant loader.
QImage vorschaubildLaden(const QString& pfad, int hoehe);

// The thumbnail of a picture already loaded.
QImage vorschaubildAusBild(const QImage& bild, int hoehe);

// A thumbnail breite wide: the old one centred without scaling on white ground (stripes of
// (breite - w) div 2 pixels on the left, the rest on the right).
QImage vorschaubildVerbreitern(const QImage& bild, int breite);

// The picture coded as JPEG of quality; empty when coding fails.
QByteArray alsJpeg(const QImage& bild, int qualitaet);

} // namespace kelvo
