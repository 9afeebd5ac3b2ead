#pragma once
// Quarter turns of JPEG files without decoding them: the compressed blocks are moved (so the
// pixels stay exactly what they were), the EXIF block is kept and its orientation set to 1.

#include <QByteArray>
#include <QList>

namespace kelvo
{

// The EXIF orientation of a JPEG (1-8), 0 when it carries none.
int exifOrientierung(const QByteArray& jpeg);

// Sets the EXIF orientation of jpeg to 1 where it carries one; false when there is none.
bool exifOrientierungAufEins(QByteArray& jpeg);

// The whole EXIF segment (marker, length and content), empty when there is none.
QByteArray exifSegment(const QByteArray& jpeg);

// Calls segment(marke, anfang, laenge) with the position and length of each segment's content
// before the picture data, while it returns true. A length that reaches past the bytes ends
// the walk.
template <typename F> void jpegSegmenteDurchgehen(const QByteArray& jpeg, F segment)
{
    const auto* d = reinterpret_cast<const uchar*>(jpeg.constData());
    const size_t n = size_t(jpeg.size());
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return;
    size_t i = 2;
    while (n - i >= 4 && d[i] == 0xFF) {
        const uchar marke = d[i + 1];
        if (marke == 0xDA || marke == 0xD9)
            break; // the picture data begins: no more metadata
        const size_t laenge = size_t(d[i + 2] << 8 | d[i + 3]);
        if (laenge < 2 || laenge > n - i - 2)
            break;
        if (!segment(marke, qsizetype(i + 4), qsizetype(laenge - 2)))
            break;
        i += 2 + laenge;
    }
}

// The contents of the comment segments (COM) before the picture data, in their order.
QList<QByteArray> jpegKommentare(const QByteArray& jpeg);

// jpeg with segment inserted after its start marker and an APP0 block that follows it.
QByteArray segmentEinfuegen(const QByteArray& jpeg, const QByteArray& segment);

// jpeg stood upright (its EXIF orientation applied) and then turned by linksViertel quarter
// turns to the left, losslessly, with orientation 1. Empty when the file is no JPEG or a
// size that is not a multiple of the block size would cut an edge.
QByteArray jpegVerlustfreiDrehen(const QByteArray& jpeg, int linksViertel);

} // namespace kelvo
