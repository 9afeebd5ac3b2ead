/*
 * Reads HEIF/AVIF and camera RAW files: recognises their kind, reports their upright size and
 * decodes them to a QImage with an EXIF block. fotoart tells the kind from the first bytes and the
 * path ending; fotoGroesse and fotoLesen then go to the HEIF or RAW branch. HEIF uses libheif's
 * primary image. libheif applies the file's own irot/imir turn; when there is none, the EXIF
 * orientation is applied with nachAusrichtung. RAW uses only LibRaw's embedded JPEG preview:
 * LibRaw's flip gives its orientation, and a small EXIF block is built from the camera and date.
 * exifAlsSegment wraps such a block as a JPEG APP1 segment.
 */
#include "pictures/fotoformate.h"

#include "bild/ausrichtung.h"
#include "core/dateisystem.h"
#include "pictures/bilddatei.h"
#include "pictures/jpegkodierung.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImageReader>

#include <libheif/heif.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace kelvo
{

namespace
{

// An unsigned byte view, so shifts in be32 do not sign-extend.
const auto* bytesVon(const QByteArray& b)
{
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

// Four bytes big-endian, and the caller must make sure they exist: 00 00 00 18 gives 24.
std::uint32_t be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

bool istHeifMarke(const QByteArray& marke)
{
    // The compatible brand at bytes 8 to 11 of an ftyp box, compared exactly and case-sensitively.
    static const char* const marken[] = {"heic", "heix", "heim", "heis", "hevc",
                                         "hevx", "mif1", "msf1", "avif", "avis"};
    return std::any_of(std::begin(marken), std::end(marken),
                       [&marke](const char* m) { return marke == m; });
}

bool zuGross(int breite, int hoehe)
{
    // Also rejects zero or negative sides; the product is in qint64 at 4 bytes per pixel.
    return breite <= 0 || hoehe <= 0 || qint64(breite) * hoehe * 4 > bildSpeicherGrenze;
}

QSize nachAusrichtungGedreht(QSize s, int ausrichtung)
{
    return bild::ausrichtungQuer(ausrichtung) ? s.transposed() : s;
}

// ---- HEIF ----

// The children of the box that spans [anfang, ende): calls f(type, content start, content
// end) for each until f returns true. Every length is checked against the bytes there are.
template <typename F>
bool boxenDurchgehen(const std::uint8_t* d, std::size_t anfang, std::size_t ende, F&& f)
{
    std::size_t i = anfang;
    // The unsigned difference cannot wrap, since i only advances by sizes checked to fit inside
    // ende.
    while (ende - i >= 8) {
        std::uint64_t groesse = be32(d + i);
        std::size_t kopf = 8;
        // A size of 1 means a 64-bit size in the next 8 bytes, with a 16-byte header; 0 means the
        // box runs to ende. A size field of 24 gives 16 bytes of content.
        if (groesse == 1) {
            if (ende - i < 16)
                return false;
            groesse = (std::uint64_t(be32(d + i + 8)) << 32) | be32(d + i + 12);
            kopf = 16;
        } else if (groesse == 0) {
            groesse = ende - i;
        }
        // A box shorter than its own header or longer than what remains ends the walk with false,
        // so nothing is read past ende.
        if (groesse < kopf || groesse > ende - i)
            return false;
        const QByteArray typ(reinterpret_cast<const char*>(d + i + 4), 4);
        if (f(typ, i + kopf, i + std::size_t(groesse)))
            return true;
        i += std::size_t(groesse);
    }
    return false;
}

// Whether the file turns or mirrors its pictures itself (irot, imir), which libheif applies.
// Writers that leave them out (heif-enc of a JPEG) keep the camera's turn only in the EXIF
// orientation, which then has to be applied like a JPEG's.
bool hatHeifDrehung(const QByteArray& bytes)
{
    const std::uint8_t* d = bytesVon(bytes);
    const std::size_t n = std::size_t(bytes.size());
    return boxenDurchgehen(d, 0, n, [d](const QByteArray& typ, std::size_t a, std::size_t e) {
        // meta is a full box: its 4 bytes of version and flags are skipped before its children.
        // The search goes meta, iprp, ipco, then irot or imir, with meta looked for only at the
        // top level.
        if (typ != "meta" || e - a < 4)
            return false;
        return boxenDurchgehen(
            d, a + 4, e, [d](const QByteArray& t, std::size_t a2, std::size_t e2) {
                if (t != "iprp")
                    return false;
                return boxenDurchgehen(
                    d, a2, e2, [d](const QByteArray& t2, std::size_t a3, std::size_t e3) {
                        if (t2 != "ipco")
                            return false;
                        return boxenDurchgehen(d, a3, e3,
                                               [](const QByteArray& t3, std::size_t, std::size_t) {
                                                   return t3 == "irot" || t3 == "imir";
                                               });
                    });
            });
    });
}

// The context is allocated on construction, and the handle is released before the context on
// destruction. oeffnen reads the bytes without copying, so they must outlive the object; heifLesen
// and heifGroesse keep them as parameters for that long.
struct HeifKontext {
    heif_context* kontext = heif_context_alloc();
    heif_image_handle* griff = nullptr;
    ~HeifKontext()
    {
        if (griff)
            heif_image_handle_release(griff);
        heif_context_free(kontext);
    }
    bool oeffnen(const QByteArray& bytes)
    {
        return kontext &&
               heif_context_read_from_memory_without_copy(kontext, bytes.constData(),
                                                          std::size_t(bytes.size()), nullptr)
                       .code == heif_error_Ok &&
               heif_context_get_primary_image_handle(kontext, &griff).code == heif_error_Ok;
    }
    // Only meaningful after oeffnen succeeded; before that griff is null.
    QSize groesse() const
    {
        return QSize(heif_image_handle_get_width(griff), heif_image_handle_get_height(griff));
    }
};

// The primary image's EXIF block as "Exif\0\0" and the TIFF data. libheif hands it over with
// four bytes in front that say how far into the rest the TIFF data begins.
QByteArray heifExif(heif_image_handle* griff)
{
    heif_item_id id = 0;
    // Only the first EXIF block of the primary image is used.
    if (heif_image_handle_get_list_of_metadata_block_IDs(griff, "Exif", &id, 1) < 1)
        return QByteArray();
    const std::size_t n = heif_image_handle_get_metadata_size(griff, id);
    // Blocks under 4 bytes or over 64 MiB (1 << 26 bytes) are refused.
    if (n < 4 || n > (std::size_t(1) << 26))
        return QByteArray();
    QByteArray block(qsizetype(n), '\0');
    if (heif_image_handle_get_metadata(griff, id, block.data()).code != heif_error_Ok)
        return QByteArray();
    const std::size_t versatz = be32(bytesVon(block));
    // With n = 1000 and an offset of 6 the TIFF data starts at byte 10 and is 990 bytes long; any
    // offset above 996 is refused.
    if (versatz > n - 4)
        return QByteArray();
    return QByteArray("Exif\0\0", 6) + block.mid(qsizetype(4 + versatz));
}

int exifAusrichtungVon(const QByteArray& exif)
{
    const int a = bild::exifAusrichtung(bytesVon(exif), std::size_t(exif.size()));
    // A result of 0 becomes 1, the unturned orientation.
    return a == 0 ? 1 : a;
}

// The orientation still to apply after libheif's decode.
int heifRestdrehung(const QByteArray& bytes, const QByteArray& exif)
{
    return hatHeifDrehung(bytes) ? 1 : exifAusrichtungVon(exif);
}

// Decodes the full picture; on failure the Foto has a null bild, though exif may already be
// filled.
Foto heifLesen(const QByteArray& bytes)
{
    Foto foto;
    HeifKontext h;
    if (!h.oeffnen(bytes))
        return foto;
    const QSize s = h.groesse();
    // The size is checked before decoding, so oversized files cost no decode.
    if (zuGross(s.width(), s.height()))
        return foto;
    foto.exif = heifExif(h.griff);
    const bool alpha = heif_image_handle_has_alpha_channel(h.griff);
    heif_image* dekodiert = nullptr;
    if (heif_decode_image(h.griff, &dekodiert, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          nullptr)
            .code != heif_error_Ok)
        return foto;
    const std::unique_ptr<heif_image, void (*)(const heif_image*)> halter(dekodiert,
                                                                          heif_image_release);
    int abstand = 0;
    const std::uint8_t* ebene =
        heif_image_get_plane_readonly(dekodiert, heif_channel_interleaved, &abstand);
    const int w = heif_image_get_width(dekodiert, heif_channel_interleaved);
    const int hh = heif_image_get_height(dekodiert, heif_channel_interleaved);
    // Each row must hold at least w pixels at 3 or 4 bytes, or the QImage would read past the
    // row's data.
    if (!ebene || zuGross(w, hh) || abstand < w * (alpha ? 4 : 3))
        return foto;
    // A deep copy: the plane belongs to the heif_image released on return.
    const QImage flach(ebene, w, hh, abstand,
                       alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int rest = heifRestdrehung(bytes, foto.exif);
    // aufrecht is the size after the remaining turn, the same size heifGroesse reports.
    foto.bild = nachAusrichtung(flach.copy(), rest);
    foto.aufrecht = foto.bild.size();
    return foto;
}

// ---- RAW ----

// LibRaw's "flip" (dcraw's bits: 4 swaps the axes, 2 and 1 mirror) as the EXIF orientation.
int ausrichtungAusFlip(int flip)
{
    // Indexed by flip's low three bits: flip 6 gives 6, flip 5 gives 8, and flip 3, both mirrors,
    // gives 3.
    static const int ausrichtung[8] = {1, 2, 4, 3, 5, 8, 6, 7};
    return ausrichtung[flip & 7];
}

// Big-endian, low 16 bits only; anhaengen32 writes the high half first.
void anhaengen16(QByteArray& b, unsigned v)
{
    b += char((v >> 8) & 0xFF);
    b += char(v & 0xFF);
}

void anhaengen32(QByteArray& b, std::uint32_t v)
{
    anhaengen16(b, v >> 16);
    anhaengen16(b, v & 0xFFFF);
}

// A small big-endian EXIF block for a RAW file's copies: camera, capture date and orientation
// 1 (a copy is written upright). The RAW's own directories are not taken over: they point
// into the RAW data and would lose their meaning in a JPEG.
QByteArray rawExif(const QByteArray& hersteller, const QByteArray& modell, std::time_t zeit)
{
    // One TIFF directory entry: tag number, value type (2 ASCII, 3 SHORT, 4 LONG) and value bytes.
    struct Eintrag {
        unsigned tag, typ;
        QByteArray wert; // ASCII with its NUL, or the 4 value bytes for SHORT and LONG
    };
    // The NUL is appended and counted in the value's size, as the ASCII count includes it.
    const auto text = [](QByteArray t) { return t.append('\0'); };
    QByteArray datum;
    // With no date (a timestamp of 0 or less) there is no Exif directory and no pointer to it.
    if (zeit > 0) {
        // LibRaw read the date as local time, so that is how it is written back.
        datum = text(QDateTime::fromSecsSinceEpoch(qint64(zeit))
                         .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                         .toLatin1());
    }
    std::vector<Eintrag> ifd0;
    if (!hersteller.isEmpty())
        ifd0.push_back({0x010F, 2, text(hersteller)});
    if (!modell.isEmpty())
        ifd0.push_back({0x0110, 2, text(modell)});
    // SHORT value 1 in the first two bytes, big-endian, padded to the 4-byte value field.
    ifd0.push_back({0x0112, 3, QByteArray("\0\x01\0\0", 4)});
    std::vector<Eintrag> exifIfd;
    if (!datum.isEmpty())
        exifIfd.push_back({0x9003, 2, datum});
    // Pushed last, after ascending tags 0x010F, 0x0110 and 0x0112, so back() finds it to fill in
    // the offset.
    if (!exifIfd.empty())
        ifd0.push_back({0x8769, 4, QByteArray(4, '\0')}); // filled below

    const auto ifdLaenge = [](const std::vector<Eintrag>& e) {
        // 2 bytes of count, 12 per entry and 4 for the next-directory offset. Make, model,
        // orientation and the pointer give 54 bytes: the Exif directory then starts at 62, and its
        // one entry takes 18 more, so the data starts at 80. Offsets count from the "MM".
        return std::uint32_t(2 + 12 * e.size() + 4);
    };
    const std::uint32_t ifd0Stelle = 8;
    const std::uint32_t exifStelle = ifd0Stelle + ifdLaenge(ifd0);
    std::uint32_t daten = exifStelle + (exifIfd.empty() ? 0 : ifdLaenge(exifIfd));
    if (!exifIfd.empty()) {
        QByteArray z;
        anhaengen32(z, exifStelle);
        ifd0.back().wert = z;
    }
    // "MM" marks big-endian, 42 the TIFF mark, and 8 the offset of the first directory.
    QByteArray tiff("MM\0\x2A", 4);
    anhaengen32(tiff, ifd0Stelle);
    QByteArray anhang;
    const auto schreiben = [&](const std::vector<Eintrag>& eintraege) {
        anhaengen16(tiff, unsigned(eintraege.size()));
        for (const Eintrag& e : eintraege) {
            anhaengen16(tiff, e.tag);
            anhaengen16(tiff, e.typ);
            // The count is the byte count for ASCII, including the NUL, and 1 for SHORT or LONG.
            anhaengen32(tiff, e.typ == 2 ? std::uint32_t(e.wert.size()) : 1);
            // Values up to 4 bytes sit in the entry, padded; longer ones go to anhang, and the
            // entry points to daten plus the bytes already there.
            if (e.wert.size() <= 4) {
                tiff += e.wert.leftJustified(4, '\0');
            } else {
                anhaengen32(tiff, daten + std::uint32_t(anhang.size()));
                anhang += e.wert;
            }
        }
        anhaengen32(tiff, 0);
    };
    schreiben(ifd0);
    if (!exifIfd.empty())
        schreiben(exifIfd);
    return QByteArray("Exif\0\0", 6) + tiff + anhang;
}

struct Rawvorschau {
    QByteArray jpeg;
    int ausrichtung = 1;
    QByteArray exif;
};

Rawvorschau rawVorschau(const QByteArray& bytes)
{
    Rawvorschau v;
    // The unique_ptr releases LibRaw and its preview buffer on every return.
    const auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    // LibRaw only reads the buffer, though its signature does not say so.
    if (raw->open_buffer(const_cast<char*>(bytes.constData()), std::size_t(bytes.size())) !=
            LIBRAW_SUCCESS ||
        raw->unpack_thumb() != LIBRAW_SUCCESS)
        return v;
    const libraw_thumbnail_t& t = raw->imgdata.thumbnail;
    // Only JPEG previews are used; any other kind leaves jpeg empty, which rawLesen and rawGroesse
    // treat as failure.
    if (t.tformat != LIBRAW_THUMBNAIL_JPEG || !t.thumb || t.tlength < 4)
        return v;
    // Copied out, since t.thumb belongs to the LibRaw object freed on return.
    v.jpeg = QByteArray(t.thumb, qsizetype(t.tlength));
    v.ausrichtung = ausrichtungAusFlip(raw->imgdata.sizes.flip);
    v.exif = rawExif(QByteArray(raw->imgdata.idata.make).trimmed(),
                     QByteArray(raw->imgdata.idata.model).trimmed(), raw->imgdata.other.timestamp);
    return v;
}

QImage jpegGanzLesen(const QByteArray& jpeg)
{
    QBuffer puffer;
    puffer.setData(jpeg);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, "jpeg");
    // Orientation comes from the RAW's flip and is applied later, so the reader must not turn the
    // picture itself.
    leser.setAutoTransform(false);
    const QSize s = leser.size();
    if (zuGross(s.width(), s.height()))
        return QImage();
    return leser.read();
}

Foto rawLesen(const QByteArray& bytes, QSize mindestens)
{
    Foto foto;
    const Rawvorschau v = rawVorschau(bytes);
    if (v.jpeg.isEmpty())
        return foto;
    foto.exif = v.exif;
    QSize gespeichert;
    // The preview's own EXIF (where a camera wrote one) is not asked: the RAW's turn counts.
    QImage bild;
    // mindestens is upright, and the preview is stored unturned, so it is turned into the stored
    // orientation before the reduced read.
    if (!mindestens.isEmpty()) {
        bild = jpegVerkleinertLesen(v.jpeg, nachAusrichtungGedreht(mindestens, v.ausrichtung),
                                    nullptr, &gespeichert);
    }
    // Without a wanted size, or when the reduced read fails, the whole preview is read.
    if (bild.isNull()) {
        bild = jpegGanzLesen(v.jpeg);
        gespeichert = bild.size();
    }
    if (bild.isNull())
        return foto;
    foto.bild = nachAusrichtung(bild, v.ausrichtung);
    // aufrecht is the preview's full stored size turned upright, even when bild is smaller.
    foto.aufrecht = nachAusrichtungGedreht(gespeichert, v.ausrichtung);
    return foto;
}

QSize rawGroesse(const QByteArray& bytes)
{
    // The size of the embedded preview, turned upright, not the sensor's. An empty preview gives
    // an invalid reader size and so an empty QSize.
    const Rawvorschau v = rawVorschau(bytes);
    QBuffer puffer;
    puffer.setData(v.jpeg);
    puffer.open(QIODevice::ReadOnly);
    const QSize s = QImageReader(&puffer, "jpeg").size();
    return s.isValid() ? nachAusrichtungGedreht(s, v.ausrichtung) : QSize();
}

QSize heifGroesse(const QByteArray& bytes)
{
    HeifKontext h;
    if (!h.oeffnen(bytes))
        return QSize();
    // Uses the same choice of remaining turn as heifLesen, so size and decoded picture agree.
    return nachAusrichtungGedreht(h.groesse(), heifRestdrehung(bytes, heifExif(h.griff)));
}

bool endungAus(const QString& pfad, std::initializer_list<const char*> endungen)
{
    // The ending runs from the last dot, dot included; a dot only in a folder name does not count,
    // so "a.b/c" has none. ".NEF" matches ".nef".
    const qsizetype punkt = pfad.lastIndexOf(QLatin1Char('.'));
    if (punkt < 0 || pfad.indexOf(QLatin1Char('/'), punkt) >= 0)
        return false;
    const QStringView endung = QStringView(pfad).mid(punkt);
    return std::any_of(endungen.begin(), endungen.end(), [endung](const char* e) {
        return endung.compare(QLatin1String(e), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

bool istRawEndung(const QString& pfad)
{
    return endungAus(pfad, {".cr2", ".cr3", ".nef", ".arw", ".orf", ".rw2", ".dng", ".raf"});
}

bool istFotoEndung(const QString& pfad)
{
    return istRawEndung(pfad) || endungAus(pfad, {".heic", ".heif", ".hif", ".avif", ".webp"});
}

Fotoart fotoart(const QByteArray& anfang, const QString& pfad)
{
    // HEIF is known by its ftyp brand, whatever the ending; RAW also needs a RAW ending and one of
    // the start marks below.
    if (anfang.size() >= 12 && anfang.mid(4, 4) == "ftyp" && istHeifMarke(anfang.mid(8, 4)))
        return Fotoart::heif;
    if (!istRawEndung(pfad) || anfang.size() < 4)
        return Fotoart::keine;
    // TIFF-based RAWs, Olympus' and Panasonic's variants of the TIFF mark, Fuji's own
    // format and Canon's CR3 in an ISO box.
    const bool tiff = anfang.startsWith("II*\0") || anfang.startsWith(QByteArray("MM\0*", 4)) ||
                      anfang.startsWith("IIRO") || anfang.startsWith("IIRS") ||
                      anfang.startsWith(QByteArray("IIU\0", 4));
    const bool raf = anfang.startsWith("FUJIFILM");
    // Canon's CR3: an ftyp box whose major brand is "crx ".
    const bool cr3 = anfang.size() >= 12 && anfang.mid(4, 8) == "ftypcrx ";
    return tiff || raf || cr3 ? Fotoart::raw : Fotoart::keine;
}

Fotoart fotoartDerDatei(const QString& pfad)
{
    QFile datei;
    if (!regulaereDateiOeffnen(pfad, datei))
        return Fotoart::keine;
    // At most 16 bytes; a shorter file gives fewer, which fotoart checks.
    return fotoart(datei.read(16), pfad);
}

QSize fotoGroesse(const QString& pfad)
{
    const Fotoart art = fotoartDerDatei(pfad);
    if (art == Fotoart::keine)
        return QSize();
    // Both branches read the whole file, since libheif and LibRaw work from memory here.
    QByteArray bytes;
    if (!regulaereDateiLesen(pfad, bytes))
        return QSize();
    return art == Fotoart::heif ? heifGroesse(bytes) : rawGroesse(bytes);
}

// mindestens is only used for RAW; HEIF is always decoded in full.
Foto fotoLesen(const QByteArray& bytes, Fotoart art, QSize mindestens)
{
    switch (art) {
    case Fotoart::heif:
        return heifLesen(bytes);
    case Fotoart::raw:
        return rawLesen(bytes, mindestens);
    case Fotoart::keine:
        break;
    }
    return Foto();
}

QByteArray exifAlsSegment(const QByteArray& exif)
{
    // The APP1 length field counts its own 2 bytes and must fit in 16 bits: a 1000-byte block
    // gives length 1002, and one over 65533 bytes gives nothing.
    if (exif.isEmpty() || exif.size() + 2 > 0xFFFF)
        return QByteArray();
    QByteArray segment("\xFF\xE1", 2);
    anhaengen16(segment, unsigned(exif.size() + 2));
    return segment + exif;
}

} // namespace kelvo
