#pragma once
// Where a photo was taken and whose camera took it: copies meant for the web leave out the GPS
// directory, the owner's name, the serial numbers and the maker's notes (which hold serial
// numbers and at times a position too), and the XMP and IPTC blocks, which can repeat the place.
// Capture date, camera, orientation and colour profile stay.

#include <QByteArray>
#include <QString>

namespace kelvo
{

// A TIFF structure (a TIFF file, or the TIFF part of an EXIF block) from byte anfang of tiff has
// a GPS directory with at least one entry.
bool tiffHatOrtsangaben(const QByteArray& tiff, qsizetype anfang = 0);

// Takes those entries out of the TIFF structure from byte anfang, in place: the entries leave
// their directories and their values are overwritten with zeros, so no coordinate is left in
// the bytes; the length stays. True when anything was taken out.
bool tiffOrtsangabenEntfernen(QByteArray& tiff, qsizetype anfang = 0);

// A JPEG (or the start of one) carries a position: in its EXIF block or in an XMP block.
bool jpegHatOrtsangaben(const QByteArray& jpeg);

// The picture file (JPEG or TIFF) carries a position; only its first bytes are read, where
// cameras put it.
bool dateiHatOrtsangaben(const QString& pfad);

// The JPEG file with its EXIF block cleaned as above and its XMP and IPTC blocks left out; the
// picture data stays byte for byte. The file itself when there was nothing to take out.
QByteArray jpegOhneOrtsangaben(const QByteArray& jpeg);

// The metadata segments of a JPEG as a copy carries them (see jpegMetadaten), cleaned as above.
QByteArray segmenteOhneOrtsangaben(const QByteArray& segmente);

} // namespace kelvo
