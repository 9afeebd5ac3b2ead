/*
 * Reads what a picture file's first bytes tell without decoding it: its upright size, and for a
 * JPEG whether the EXIF block names a GPS latitude or longitude, found by walking the TIFF
 * directories in either byte order.
 */
#include "pictures/bildkopf.h"

#include "pictures/bilddatei.h"
#include "pictures/jpegdrehung.h"

#include <QFile>

namespace kelvo
{

bool exifHatOrtsangaben(const QByteArray& exif)
{
    // At least the 6-byte signature plus the 8-byte TIFF header, so the byte order and the first
    // directory's offset can be read.
    if (exif.size() < 14 || !exif.startsWith(QByteArray("Exif\0\0", 6)))
        return false;
    const auto* t = reinterpret_cast<const uchar*>(exif.constData()) + 6;
    const size_t n = size_t(exif.size()) - 6;
    const bool intel = t[0] == 'I' && t[1] == 'I';
    if (!intel && !(t[0] == 'M' && t[1] == 'M'))
        return false;
    const auto u16 = [&](size_t o) -> quint32 {
        return intel ? quint32(t[o] | t[o + 1] << 8) : quint32(t[o] << 8 | t[o + 1]);
    };
    const auto u32 = [&](size_t o) -> quint32 {
        return intel ? u16(o + 2) << 16 | u16(o) : u16(o) << 16 | u16(o + 2);
    };
    // The tags of the directory at ifd, for each entry with the offset of the entry.
    const auto eintraege = [&](size_t ifd, auto&& eintrag) {
        // Offsets below 8 would lie inside the TIFF header, and the entry count needs two bytes.
        // Only entries whose 12 bytes lie wholly inside the data are visited. A callback returning
        // true ends the walk.
        if (ifd < 8 || ifd > n - 2)
            return;
        const size_t anzahl = u16(ifd);
        for (size_t k = 0; k < anzahl && (n - ifd - 2) / 12 > k; ++k) {
            const size_t e = ifd + 2 + 12 * k;
            if (eintrag(u16(e), e))
                return;
        }
    };
    size_t gps = 0;
    // Tag 0x8825 in the first directory holds the GPS directory's offset. Without it gps stays 0,
    // which the walk rejects at once.
    eintraege(u32(4), [&](quint32 tag, size_t e) {
        if (tag == 0x8825)
            gps = u32(e + 8);
        return gps != 0;
    });
    bool position = false;
    eintraege(gps, [&](quint32 tag, size_t e) {
        position = (tag == 0x0002 || tag == 0x0004) && u32(e + 4) > 0;
        return position;
    });
    return position;
}

Bildkopf bildkopfLesen(const QString& pfad)
{
    Bildkopf kopf;
    // The size is taken even when the file cannot be opened below.
    kopf.groesse = aufrechteBildgroesse(pfad);
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return kopf;
    // The EXIF segment comes first, after at most a JFIF block, and holds at most 64 KB.
    const QByteArray anfang = datei.read(80 * 1024);
    if (anfang.startsWith("\xFF\xD8")) {
        const QByteArray segment = exifSegment(anfang);
        kopf.ortsangaben = exifHatOrtsangaben(segment.mid(4));
    }
    return kopf;
}

} // namespace kelvo
