#include "pictures/jpegdrehung.h"

#include "bild/ausrichtung.h"

#include <turbojpeg.h>

namespace
{

// Position and length of the EXIF segment's content ("Exif\0\0" + TIFF), -1 when none.
struct Exifstelle {
    qsizetype anfang = -1;
    qsizetype laenge = 0;
};

// Calls segment(marke, anfang, laenge) with the position and length of each segment's content
// before the picture data, while it returns true. A length that reaches past the bytes ends
// the walk.
template <typename F> void segmenteDurchgehen(const QByteArray& jpeg, F segment)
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

Exifstelle exifSuchen(const QByteArray& jpeg)
{
    Exifstelle e;
    segmenteDurchgehen(jpeg, [&](uchar marke, qsizetype anfang, qsizetype laenge) {
        if (marke == 0xE1 && laenge >= 6 && jpeg.mid(anfang, 6) == QByteArray("Exif\0\0", 6))
            e = {anfang, laenge};
        return e.anfang < 0;
    });
    return e;
}

// Offset of the orientation value in jpeg, -1 when there is none; big says the byte order.
qsizetype orientierungsstelle(const QByteArray& jpeg, bool& gross)
{
    const Exifstelle e = exifSuchen(jpeg);
    if (e.anfang < 0)
        return -1;
    const std::size_t stelle = bild::exifAusrichtungsstelle(
        reinterpret_cast<const std::uint8_t*>(jpeg.constData()) + e.anfang, size_t(e.laenge),
        &gross);
    return stelle == 0 ? -1 : e.anfang + qsizetype(stelle);
}

// The transform that makes a picture of this orientation stand upright.
TJXOP aufrichten(int orientierung)
{
    switch (orientierung) {
    case 2:
        return TJXOP_HFLIP;
    case 3:
        return TJXOP_ROT180;
    case 4:
        return TJXOP_VFLIP;
    case 5:
        return TJXOP_TRANSPOSE;
    case 6:
        return TJXOP_ROT90;
    case 7:
        return TJXOP_TRANSVERSE;
    case 8:
        return TJXOP_ROT270;
    default:
        return TJXOP_NONE;
    }
}

// One lossless transform; empty where it would have to cut an edge.
QByteArray umformen(tjhandle h, const QByteArray& jpeg, TJXOP op)
{
    if (op == TJXOP_NONE)
        return jpeg;
    tjtransform t{};
    t.op = op;
    t.options = TJXOPT_PERFECT;
    unsigned char* ziel = nullptr;
    unsigned long laenge = 0;
    const int fehler =
        tjTransform(h, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                    static_cast<unsigned long>(jpeg.size()), 1, &ziel, &laenge, &t, 0);
    QByteArray ergebnis;
    if (fehler == 0 && ziel)
        ergebnis = QByteArray(reinterpret_cast<const char*>(ziel), qsizetype(laenge));
    tjFree(ziel);
    return ergebnis;
}

} // namespace

namespace kelvo
{

int exifOrientierung(const QByteArray& jpeg)
{
    const Exifstelle e = exifSuchen(jpeg);
    if (e.anfang < 0)
        return 0;
    return bild::exifAusrichtung(reinterpret_cast<const std::uint8_t*>(jpeg.constData()) + e.anfang,
                                 size_t(e.laenge));
}

bool exifOrientierungAufEins(QByteArray& jpeg)
{
    bool gross = true;
    const qsizetype o = orientierungsstelle(jpeg, gross);
    if (o < 0)
        return false;
    jpeg[o] = char(gross ? 0 : 1);
    jpeg[o + 1] = char(gross ? 1 : 0);
    return true;
}

QByteArray exifSegment(const QByteArray& jpeg)
{
    const Exifstelle e = exifSuchen(jpeg);
    if (e.anfang < 0)
        return {};
    return jpeg.mid(e.anfang - 4, e.laenge + 4);
}

QList<QByteArray> jpegKommentare(const QByteArray& jpeg)
{
    QList<QByteArray> kommentare;
    segmenteDurchgehen(jpeg, [&](uchar marke, qsizetype anfang, qsizetype laenge) {
        if (marke == 0xFE)
            kommentare.append(jpeg.mid(anfang, laenge));
        return true;
    });
    return kommentare;
}

QByteArray segmentEinfuegen(const QByteArray& jpeg, const QByteArray& segment)
{
    qsizetype stelle = 2;
    // After a JFIF block, which readers expect first.
    if (jpeg.size() > 6 && uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
        stelle = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    if (stelle > jpeg.size())
        stelle = 2;
    QByteArray ergebnis = jpeg;
    ergebnis.insert(stelle, segment);
    return ergebnis;
}

QByteArray jpegVerlustfreiDrehen(const QByteArray& jpeg, int linksViertel)
{
    tjhandle h = tjInitTransform();
    if (!h)
        return {};
    int breite = 0, hoehe = 0, unterabtastung = 0, farbraum = 0;
    QByteArray ergebnis;
    if (tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                            static_cast<unsigned long>(jpeg.size()), &breite, &hoehe,
                            &unterabtastung, &farbraum) == 0) {
        static const TJXOP links[4] = {TJXOP_NONE, TJXOP_ROT270, TJXOP_ROT180, TJXOP_ROT90};
        ergebnis = umformen(h, jpeg, aufrichten(exifOrientierung(jpeg)));
        if (!ergebnis.isEmpty())
            ergebnis = umformen(h, ergebnis, links[((linksViertel % 4) + 4) % 4]);
        if (!ergebnis.isEmpty())
            exifOrientierungAufEins(ergebnis);
    }
    tjDestroy(h);
    return ergebnis;
}

} // namespace kelvo
