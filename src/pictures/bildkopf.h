#pragma once
// What a picture file tells in its first bytes, for checks over many files (the site check):
// its size and whether it carries the position where it was taken. Nothing is decoded.

#include <QByteArray>
#include <QSize>
#include <QString>

namespace kelvo
{

// Whether the content of an EXIF segment ("Exif\0\0" + TIFF structure) names a position: a
// GPS directory with a latitude or a longitude. A GPS directory holding only its version, as
// some cameras write with the position switched off, names none.
bool exifHatOrtsangaben(const QByteArray& exif);

struct Bildkopf {
    QSize groesse; // as shown (EXIF orientation applied); invalid when the header is unreadable
    bool ortsangaben = false;
};
// The size from the header, and for a JPEG whether its EXIF block carries a position.
Bildkopf bildkopfLesen(const QString& pfad);

} // namespace kelvo
