/*
 * Encodes a QImage as an LZW-compressed RGB TIFF entirely in memory, with libtiff reading and
 * writing a Speicherdatei through the client procedures below. The camera maker, model, change
 * date, capture date and ICC profile come from the JPEG segments handed in. segmenteLesen picks
 * the first EXIF block and the ICC chunks out of those segments, and exifAngaben reads the EXIF
 * block through Tiffleser's bounds-checked reads. tiffKodieren then writes the tags, the rows and
 * the first directory, and after that an EXIF directory whose offset is written back into the
 * first directory.
 */
#include "pictures/tiffkodierung.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace
{

// libtiff writes into this through its client procedures: a file in memory.
struct Speicherdatei {
    QByteArray bytes;
    toff_t stelle = 0;
};

// Copies no more than what lies after stelle, so a position at or past the end yields 0 bytes;
// with 100 bytes, stelle 90 and n 20, k is 10 and stelle becomes 100.
tmsize_t lesen(thandle_t h, void* ziel, tmsize_t n)
{
    auto* d = static_cast<Speicherdatei*>(h);
    const tmsize_t da = std::max<tmsize_t>(0, tmsize_t(d->bytes.size()) - tmsize_t(d->stelle));
    const tmsize_t k = std::min(n, da);
    if (k > 0)
        std::memcpy(ziel, d->bytes.constData() + d->stelle, size_t(k));
    d->stelle += toff_t(k);
    return k;
}

// Grows the array up to the end of the write, so a write after a seek past the end lengthens the
// file; n is always returned, reporting every byte as written.
tmsize_t schreiben(thandle_t h, void* quelle, tmsize_t n)
{
    auto* d = static_cast<Speicherdatei*>(h);
    const qsizetype ende = qsizetype(d->stelle) + qsizetype(n);
    if (ende > d->bytes.size())
        d->bytes.resize(ende);
    std::memcpy(d->bytes.data() + d->stelle, quelle, size_t(n));
    d->stelle = toff_t(ende);
    return n;
}

// Any other origin is taken as an absolute position; no bound is applied, so the position may lie
// past the end, where lesen gives nothing and schreiben grows the array.
toff_t suchen(thandle_t h, toff_t ziel, int woher)
{
    auto* d = static_cast<Speicherdatei*>(h);
    switch (woher) {
    case SEEK_CUR:
        d->stelle += ziel;
        break;
    case SEEK_END:
        d->stelle = toff_t(d->bytes.size()) + ziel;
        break;
    default:
        d->stelle = ziel;
        break;
    }
    return d->stelle;
}

// Nothing to release: the bytes stay in the Speicherdatei that the caller owns and returns.
int schliessen(thandle_t)
{
    return 0;
}

toff_t groesse(thandle_t h)
{
    return toff_t(static_cast<Speicherdatei*>(h)->bytes.size());
}

// Returning 0 means no mapping is offered, so libtiff reads through lesen.
int abbilden(thandle_t, void**, toff_t*)
{
    return 0;
}

void freigeben(thandle_t, void*, toff_t) {}

void stillesMelden(const char*, const char*, va_list) {}

// Any read that does not lie whole in the n bytes gives 0, so a damaged offset reads as an empty
// directory or a zero value instead of reading past the buffer.
struct Tiffleser {
    const uchar* d;
    qsizetype n;
    bool intel;
    quint32 u16(qsizetype o) const
    {
        if (o < 0 || o + 2 > n)
            return 0;
        return intel ? quint32(d[o] | (d[o + 1] << 8)) : quint32((d[o] << 8) | d[o + 1]);
    }
    quint32 u32(qsizetype o) const
    {
        if (o < 0 || o + 4 > n)
            return 0;
        return intel ? (u16(o + 2) << 16) | u16(o) : (u16(o) << 16) | u16(o + 2);
    }
    // The bytes of the entry tag of type BYTE in the directory at ifd; empty where it has none.
    QByteArray bytes(qsizetype ifd, quint32 tag) const
    {
        const quint32 anzahl = u16(ifd);
        // At most 1000 entries are looked at, and the scan stops at the first entry that does not
        // lie whole in the bytes.
        for (quint32 i = 0; i < anzahl && i < 1000; ++i) {
            const qsizetype e = ifd + 2 + qsizetype(i) * 12;
            if (e + 12 > n)
                break;
            const quint32 zahl = u32(e + 4);
            // Only an entry of type 1 with at most 4096 values matches.
            if (u16(e) != tag || u16(e + 2) != 1 || zahl > 4096)
                continue;
            // A value of up to four bytes is stored in the entry itself, a longer one at the
            // offset it holds; a 3-byte value starts at e + 8.
            const qsizetype wert = zahl <= 4 ? e + 8 : qsizetype(u32(e + 8));
            // The first entry with the right tag decides: if its value lies outside the bytes, the
            // result is empty and no later entry is tried.
            if (wert < 0 || wert + qsizetype(zahl) > n)
                return QByteArray();
            return QByteArray(reinterpret_cast<const char*>(d + wert), qsizetype(zahl));
        }
        return QByteArray();
    }
    // The ASCII entries of the directory at ifd, by tag, and the pointer to the EXIF directory.
    std::map<quint32, QByteArray> texte(qsizetype ifd, quint32* exifZeiger) const
    {
        std::map<quint32, QByteArray> ergebnis;
        const quint32 anzahl = u16(ifd);
        for (quint32 i = 0; i < anzahl && i < 1000; ++i) {
            const qsizetype e = ifd + 2 + qsizetype(i) * 12;
            if (e + 12 > n)
                break;
            const quint32 tag = u16(e);
            const quint32 typ = u16(e + 2);
            const quint32 zahl = u32(e + 4);
            // The EXIF pointer is taken whatever the entry's type says.
            if (tag == 0x8769 && exifZeiger)
                *exifZeiger = u32(e + 8);
            // Only type 2 text of 1 to 1024 bytes is kept.
            if (typ != 2 || zahl == 0 || zahl > 1024)
                continue;
            const qsizetype wert = zahl <= 4 ? e + 8 : qsizetype(u32(e + 8));
            if (wert < 0 || wert + qsizetype(zahl) > n)
                continue;
            QByteArray text(reinterpret_cast<const char*>(d + wert), qsizetype(zahl));
            // The text ends at its first NUL and loses surrounding white space, so "Canon\0\0"
            // becomes "Canon"; a repeated tag keeps its last entry.
            const qsizetype null = text.indexOf('\0');
            if (null >= 0)
                text.truncate(null);
            ergebnis[tag] = text.trimmed();
        }
        return ergebnis;
    }
};

// The EXIF content and the ICC profile (its chunks joined in order) of JPEG segments.
void segmenteLesen(const QByteArray& segmente, QByteArray& exif, QByteArray& icc)
{
    std::map<int, QByteArray> teile;
    const auto* d = reinterpret_cast<const uchar*>(segmente.constData());
    qsizetype i = 0;
    // Each segment is FF, a marker byte and a big-endian length that counts its own two bytes; the
    // walk stops at the first byte that is not FF or at a length that runs past the end.
    while (i + 4 <= segmente.size() && d[i] == 0xFF) {
        const qsizetype laenge = (d[i + 2] << 8) | d[i + 3];
        if (laenge < 2 || i + 2 + laenge > segmente.size())
            break;
        const QByteArray inhalt = segmente.mid(i + 4, laenge - 2);
        if (d[i + 1] == 0xE1 && inhalt.startsWith(QByteArray("Exif\0\0", 6)) && exif.isEmpty())
            exif = inhalt;
        else if (d[i + 1] == 0xE2 && inhalt.startsWith(QByteArray("ICC_PROFILE\0", 12)) &&
                 inhalt.size() > 14)
            teile[uchar(inhalt[12])] = inhalt.mid(14);
        i += 2 + laenge;
    }
    for (const auto& [nummer, teil] : teile)
        icc += teil;
}

} // namespace

namespace kelvo
{

Exifangaben exifAngaben(const QByteArray& exif)
{
    Exifangaben a;
    // Six header bytes plus the 8-byte TIFF header are the least there is to read.
    if (exif.size() < 14 || !exif.startsWith(QByteArray("Exif\0\0", 6)))
        return a;
    const QByteArray tiff = exif.mid(6);
    Tiffleser l{reinterpret_cast<const uchar*>(tiff.constData()), tiff.size(),
                tiff.startsWith("II")};
    if (!l.intel && !tiff.startsWith("MM"))
        return a;
    quint32 exifIfd = 0;
    // The offset of the first directory is stored at byte 4 of the TIFF structure.
    const auto ifd0 = l.texte(qsizetype(l.u32(4)), &exifIfd);
    const auto wert = [](const std::map<quint32, QByteArray>& m, quint32 tag) {
        const auto it = m.find(tag);
        return it == m.end() ? QByteArray() : it->second;
    };
    a.hersteller = wert(ifd0, 0x010F);
    a.modell = wert(ifd0, 0x0110);
    a.datum = wert(ifd0, 0x0132);
    a.beschreibung = wert(ifd0, 0x010E);
    // UTF-16 in little-endian order whatever the block's byte order.
    const QByteArray titel = l.bytes(qsizetype(l.u32(4)), 0x9C9B);
    for (qsizetype i = 0; i + 1 < titel.size(); i += 2) {
        const char16_t c = char16_t(uchar(titel[i]) | uchar(titel[i + 1]) << 8);
        if (c == 0)
            break;
        a.titel += QChar(c);
    }
    a.titel = a.titel.trimmed();
    // Where it belongs, in the EXIF directory; some programs put it into the first one.
    if (exifIfd > 0)
        a.aufnahmedatum = wert(l.texte(qsizetype(exifIfd), nullptr), 0x9003);
    if (a.aufnahmedatum.isEmpty())
        a.aufnahmedatum = wert(ifd0, 0x9003);
    return a;
}

QByteArray tiffKodieren(const QImage& bildEin, const QByteArray& metadaten)
{
    // Three 8-bit samples per pixel, matching the tags set below, so each scanline can be passed
    // to libtiff as it is.
    const QImage bild = bildEin.convertToFormat(QImage::Format_RGB888);
    if (bild.isNull())
        return QByteArray();
    QByteArray exif;
    QByteArray icc;
    segmenteLesen(metadaten, exif, icc);
    const Exifangaben angaben = exifAngaben(exif);

    // The handler is global to libtiff: set once, not by every thread that codes a copy.
    static std::once_flag einmal;
    // Only warnings are silenced; errors still reach libtiff's own handler.
    std::call_once(einmal, [] { TIFFSetWarningHandler(stillesMelden); });
    Speicherdatei datei;
    TIFF* tif = TIFFClientOpen("kopie.tif", "w", &datei, lesen, schreiben, suchen, schliessen,
                               groesse, abbilden, freigeben);
    if (!tif)
        return QByteArray();
    bool ok = true;
    // Empty texts are skipped; after one failure ok stays false and later fields are not set.
    const auto setzen = [&](uint32_t tag, const QByteArray& text) {
        if (!text.isEmpty())
            ok = ok && TIFFSetField(tif, tag, text.constData()) == 1;
    };
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(bild.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(bild.height()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    // Given 0, libtiff chooses its default strip height.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    setzen(TIFFTAG_MAKE, angaben.hersteller);
    setzen(TIFFTAG_MODEL, angaben.modell);
    setzen(TIFFTAG_DATETIME, angaben.datum);
    if (!icc.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    const bool exifVerzeichnis = !angaben.aufnahmedatum.isEmpty();
    // Room for the pointer to the EXIF directory, which is written after the picture.
    if (exifVerzeichnis)
        TIFFSetField(tif, TIFFTAG_EXIFIFD, uint64_t(0));
    for (int y = 0; ok && y < bild.height(); ++y)
        ok = TIFFWriteScanline(tif, const_cast<uchar*>(bild.constScanLine(y)), uint32_t(y), 0) == 1;
    ok = ok && TIFFWriteDirectory(tif) == 1;
    if (ok && exifVerzeichnis) {
        uint64_t stelle = 0;
        // The EXIF directory's offset is known only once it has been written, so the order is
        // fixed: write it, return to directory 0, set the pointer and rewrite that directory.
        ok = TIFFCreateEXIFDirectory(tif) == 0 &&
             TIFFSetField(tif, EXIFTAG_DATETIMEORIGINAL, angaben.aufnahmedatum.constData()) == 1 &&
             TIFFWriteCustomDirectory(tif, &stelle) == 1 && TIFFSetDirectory(tif, 0) == 1 &&
             TIFFSetField(tif, TIFFTAG_EXIFIFD, stelle) == 1 && TIFFRewriteDirectory(tif) == 1;
    }
    TIFFClose(tif);
    // Any failure along the way gives an empty result, not part of a file.
    return ok ? datei.bytes : QByteArray();
}

} // namespace kelvo
