#include "pictures/ortsangaben.h"

#include "core/dateisystem.h"
#include "pictures/jpegdrehung.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{

constexpr quint16 gpsVerweis = 0x8825;
constexpr quint16 exifVerweis = 0x8769;

// Whose camera it was: the owner's name, the serial numbers of body and lens (EXIF, and DNG's
// in the first directory), and the maker's notes, which hold serial numbers and at times a
// position.
bool verraeterisch(quint16 tag)
{
    return tag == gpsVerweis || tag == 0xA430 || tag == 0xA431 || tag == 0xA435 || tag == 0xC62F ||
           tag == 0x927C;
}

// Bytes of one value of a TIFF field type; 0 for a type no reader knows.
size_t typgroesse(quint32 typ)
{
    static constexpr size_t groessen[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return typ < std::size(groessen) ? groessen[typ] : 0;
}

// A TIFF structure; every offset is checked in size_t against the bytes there are. Made on
// const bytes it only reads.
class Tiff
{
public:
    Tiff(const QByteArray& bytes, qsizetype anfang)
    {
        if (anfang < 0 || anfang > bytes.size() || bytes.size() - anfang < 8)
            return;
        const auto* kopf = reinterpret_cast<const uchar*>(bytes.constData()) + anfang;
        if (std::memcmp(kopf, "II\x2A\0", 4) == 0)
            m_intel = true;
        else if (std::memcmp(kopf, "MM\0\x2A", 4) != 0)
            return;
        m_d = kopf;
        m_n = size_t(bytes.size() - anfang);
    }
    Tiff(QByteArray& bytes, qsizetype anfang) : Tiff(std::as_const(bytes), anfang)
    {
        if (m_d) {
            m_schreiben = reinterpret_cast<uchar*>(bytes.data()) + anfang;
            m_d = m_schreiben;
        }
    }

    bool gueltig() const { return m_d != nullptr; }
    bool lesbar(size_t o, size_t laenge) const { return o <= m_n && laenge <= m_n - o; }
    quint32 u16(size_t o) const
    {
        const uchar* d = m_d + o;
        return m_intel ? quint32(d[0] | d[1] << 8) : quint32(d[0] << 8 | d[1]);
    }
    quint32 u32(size_t o) const
    {
        return m_intel ? u16(o) | u16(o + 2) << 16 : u16(o) << 16 | u16(o + 2);
    }
    size_t erstesVerzeichnis() const { return u32(4); }

    // The number of entries of the directory at o, or -1 when it does not lie whole in the
    // bytes (with its pointer to the next directory).
    qint64 eintraege(size_t o) const
    {
        if (!lesbar(o, 2))
            return -1;
        const size_t c = u16(o);
        return lesbar(o + 2, 12 * c + 4) ? qint64(c) : -1;
    }

    // Overwrites the value of the entry at e where it lies outside the entry.
    void wertLeeren(size_t e)
    {
        const size_t groesse = typgroesse(u16(e + 2)) * size_t(u32(e + 4));
        if (groesse <= 4)
            return;
        const size_t o = u32(e + 8);
        if (lesbar(o, groesse))
            leeren(o, groesse);
    }

    // Overwrites the directory at o with all values that lie outside its entries.
    void verzeichnisLeeren(size_t o)
    {
        const qint64 c = eintraege(o);
        if (c < 0)
            return;
        for (qint64 k = 0; k < c; ++k)
            wertLeeren(o + 2 + 12 * size_t(k));
        leeren(o, 2 + 12 * size_t(c) + 4);
    }

    // Takes entry k out of the directory at o with c entries: the later entries and the pointer
    // to the next directory move up, the freed bytes become zeros.
    void eintragEntfernen(size_t o, size_t c, size_t k)
    {
        uchar* d = m_schreiben;
        const size_t e = o + 2 + 12 * k;
        std::memmove(d + e, d + e + 12, 12 * (c - k - 1) + 4);
        leeren(o + 2 + 12 * (c - 1) + 4, 12);
        const quint32 neu = quint32(c - 1);
        d[o] = uchar(m_intel ? neu & 0xFF : neu >> 8);
        d[o + 1] = uchar(m_intel ? neu >> 8 : neu & 0xFF);
    }

private:
    void leeren(size_t o, size_t laenge) { std::memset(m_schreiben + o, 0, laenge); }

    const uchar* m_d = nullptr;
    uchar* m_schreiben = nullptr;
    size_t m_n = 0;
    bool m_intel = false;
};

// Takes the telling entries out of the directory at o; the EXIF directory's offset, if it
// names one, goes to exif.
bool verzeichnisBereinigen(Tiff& t, size_t o, size_t* exif)
{
    qint64 c = t.eintraege(o);
    bool entfernt = false;
    for (qint64 k = 0; k < c;) {
        const size_t e = o + 2 + 12 * size_t(k);
        const quint16 tag = quint16(t.u16(e));
        if (exif && tag == exifVerweis)
            *exif = t.u32(e + 8);
        if (!verraeterisch(tag)) {
            ++k;
            continue;
        }
        if (tag == gpsVerweis)
            t.verzeichnisLeeren(t.u32(e + 8));
        t.wertLeeren(e);
        t.eintragEntfernen(o, size_t(c), size_t(k));
        --c;
        entfernt = true;
    }
    return entfernt;
}

bool istExif(uchar marke, const char* inhalt, qsizetype laenge)
{
    return marke == 0xE1 && laenge >= 6 && std::memcmp(inhalt, "Exif\0\0", 6) == 0;
}

bool istXmp(uchar marke, const char* inhalt, qsizetype laenge)
{
    static constexpr char xmp[] = "http://ns.adobe.com/xap/1.0/";
    static constexpr char erweitert[] = "http://ns.adobe.com/xmp/extension/";
    const auto beginnt = [&](const char* text, size_t n) {
        return size_t(laenge) >= n && std::memcmp(inhalt, text, n) == 0;
    };
    return marke == 0xE1 &&
           (beginnt(xmp, sizeof xmp - 1) || beginnt(erweitert, sizeof erweitert - 1));
}

} // namespace

namespace kelvo
{

bool tiffHatOrtsangaben(const QByteArray& tiff, qsizetype anfang)
{
    const Tiff t(tiff, anfang);
    if (!t.gueltig())
        return false;
    const size_t o = t.erstesVerzeichnis();
    const qint64 c = t.eintraege(o);
    for (qint64 k = 0; k < c; ++k) {
        const size_t e = o + 2 + 12 * size_t(k);
        if (t.u16(e) == gpsVerweis)
            return t.eintraege(t.u32(e + 8)) > 0;
    }
    return false;
}

bool tiffOrtsangabenEntfernen(QByteArray& tiff, qsizetype anfang)
{
    Tiff t(tiff, anfang);
    if (!t.gueltig())
        return false;
    const size_t erstes = t.erstesVerzeichnis();
    size_t exif = 0;
    bool entfernt = verzeichnisBereinigen(t, erstes, &exif);
    if (exif != 0 && exif != erstes)
        entfernt = verzeichnisBereinigen(t, exif, nullptr) || entfernt;
    return entfernt;
}

bool jpegHatOrtsangaben(const QByteArray& jpeg)
{
    bool gefunden = false;
    jpegSegmenteDurchgehen(jpeg, [&](uchar marke, qsizetype anfang, qsizetype laenge) {
        const char* inhalt = jpeg.constData() + anfang;
        if (istExif(marke, inhalt, laenge))
            gefunden = tiffHatOrtsangaben(jpeg.mid(anfang + 6, laenge - 6));
        else if (istXmp(marke, inhalt, laenge))
            gefunden = QByteArrayView(inhalt, laenge).contains("GPSLatitude");
        return !gefunden;
    });
    return gefunden;
}

bool dateiHatOrtsangaben(const QString& pfad)
{
    QFile datei;
    if (!regulaereDateiOeffnen(pfad, datei))
        return false;
    // An EXIF block is at most 64 KiB and comes first; an XMP block mostly follows it.
    const QByteArray anfang = datei.read(128 * 1024);
    return anfang.startsWith("\xFF\xD8") ? jpegHatOrtsangaben(anfang) : tiffHatOrtsangaben(anfang);
}

QByteArray jpegOhneOrtsangaben(const QByteArray& jpeg)
{
    QByteArray ergebnis = jpeg.left(2);
    qsizetype rest = 2;
    bool geaendert = false;
    jpegSegmenteDurchgehen(jpeg, [&](uchar marke, qsizetype anfang, qsizetype laenge) {
        const char* inhalt = jpeg.constData() + anfang;
        QByteArray segment = jpeg.mid(anfang - 4, laenge + 4);
        rest = anfang + laenge;
        if (istXmp(marke, inhalt, laenge) || marke == 0xED) {
            geaendert = true;
            return true;
        }
        if (istExif(marke, inhalt, laenge) && tiffOrtsangabenEntfernen(segment, 4 + 6))
            geaendert = true;
        ergebnis += segment;
        return true;
    });
    if (!geaendert)
        return jpeg;
    return ergebnis + jpeg.mid(rest);
}

QByteArray segmenteOhneOrtsangaben(const QByteArray& segmente)
{
    return jpegOhneOrtsangaben(QByteArray("\xFF\xD8", 2) + segmente).mid(2);
}

} // namespace kelvo
