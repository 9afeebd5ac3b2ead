#pragma once
// Small pictures made on the spot for the picture tests: encoded files, EXIF orientation,
// and pictures whose header claims more pixels than memory holds.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <optional>

namespace kelvo::test
{

inline QByteArray kodiert(const QImage& bild, const char* format, int qualitaet = 90)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, format);
    if (QByteArray(format) == "jpeg")
        schreiber.setQuality(qualitaet);
    schreiber.write(bild);
    return bytes;
}

// w x h, left half red, right half blue: any turn shows where the halves went.
inline QImage zweifarbig(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    QPainter(&bild).fillRect(0, 0, w / 2, h, Qt::red);
    return bild;
}

// A JPEG with an EXIF block carrying the orientation tag (6: shown turned right).
inline QByteArray jpegMitOrientierung(const QImage& bild, int orientierung)
{
    QByteArray jpeg = kodiert(bild, "jpeg");
    QByteArray exif("\xFF\xE1", 2);
    const char nutz[] = "Exif\0\0MM\0\x2A\0\0\0\x08"
                        "\0\x01"
                        "\x01\x12\0\x03\0\0\0\x01";
    QByteArray inhalt(nutz, sizeof(nutz) - 1);
    inhalt += char(0);
    inhalt += char(orientierung);
    inhalt += QByteArray(2, '\0');
    inhalt += QByteArray(4, '\0');
    const int laenge = inhalt.size() + 2;
    exif += char(laenge >> 8);
    exif += char(laenge & 0xFF);
    exif += inhalt;
    jpeg.insert(2, exif);
    return jpeg;
}

// A JPEG whose EXIF block points its first directory at versatz, which may lie far past the
// block: a reader that adds such an offset in 32 bits wraps around and reads outside the block.
inline QByteArray jpegMitIfdVersatz(const QImage& bild, quint32 versatz, bool intel)
{
    QByteArray tiff = intel ? QByteArray("II\x2A\0", 4) : QByteArray("MM\0\x2A", 4);
    for (int i = 0; i < 4; ++i)
        tiff += char((versatz >> (intel ? 8 * i : 24 - 8 * i)) & 0xFF);
    tiff += QByteArray(8, '\0');
    const QByteArray inhalt = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char((inhalt.size() + 2) >> 8);
    app1 += char((inhalt.size() + 2) & 0xFF);
    QByteArray jpeg = kodiert(bild, "jpeg");
    jpeg.insert(2, app1 + inhalt);
    return jpeg;
}

// A JPEG whose EXIF block has a GPS directory: with a latitude (mitPosition), else holding only
// its version, as cameras write it with the position switched off.
inline QByteArray jpegMitGps(const QImage& bild, bool intel, bool mitPosition)
{
    QByteArray tiff = intel ? QByteArray("II\x2A\0", 4) : QByteArray("MM\0\x2A", 4);
    const auto zahl = [&](quint32 wert, int bytes) {
        for (int i = 0; i < bytes; ++i)
            tiff += char((wert >> (intel ? 8 * i : 8 * (bytes - 1 - i))) & 0xFF);
    };
    const auto eintrag = [&](quint32 tag, quint32 typ, quint32 anzahl, quint32 wert) {
        zahl(tag, 2);
        zahl(typ, 2);
        zahl(anzahl, 4);
        zahl(wert, 4);
    };
    zahl(8, 4);
    zahl(1, 2); // the first directory: the pointer to the GPS directory only
    eintrag(0x8825, 4, 1, 26);
    zahl(0, 4);
    zahl(2, 2); // the GPS directory at 26
    eintrag(0x0000, 1, 4, intel ? 0x00000202 : 0x02020000);
    if (mitPosition)
        eintrag(0x0002, 5, 3, 56); // latitude: three fractions at 56
    else
        eintrag(0x001D, 2, 1, 0); // the date stamp alone names no place
    zahl(0, 4);
    for (quint32 teil : {48u, 1u, 0u, 1u, 0u, 1u})
        zahl(teil, 4);
    const QByteArray inhalt = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char((inhalt.size() + 2) >> 8);
    app1 += char((inhalt.size() + 2) & 0xFF);
    QByteArray jpeg = kodiert(bild, "jpeg");
    jpeg.insert(2, app1 + inhalt);
    return jpeg;
}

// A valid small JPEG whose frame header claims w x h pixels.
inline QByteArray jpegMitBehaupteterGroesse(int w, int h)
{
    QByteArray jpeg = kodiert(zweifarbig(16, 16), "jpeg");
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(h >> 8);
    jpeg[sof + 6] = char(h & 0xFF);
    jpeg[sof + 7] = char(w >> 8);
    jpeg[sof + 8] = char(w & 0xFF);
    return jpeg;
}

inline bool aehnlich(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 &&
           qAbs(qBlue(a) - b.blue()) < 40;
}

// One entry of a TIFF directory, its value as bytes in the structure's byte order.
struct Tiffeintrag {
    quint16 tag;
    quint16 typ;
    quint32 anzahl;
    QByteArray wert;
};

// Numbers in a TIFF structure's byte order.
inline QByteArray tiffZahl(bool intel, quint32 wert, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b += char((wert >> (intel ? 8 * i : 8 * (bytes - 1 - i))) & 0xFF);
    return b;
}

// A TIFF structure with a first directory and, where they have entries, an EXIF and a GPS
// directory (the pointers to them are put in); values longer than 4 bytes lie behind the
// directories.
inline QByteArray tiffBauen(bool intel, QList<Tiffeintrag> ifd0, const QList<Tiffeintrag>& exif,
                            const QList<Tiffeintrag>& gps)
{
    const auto groesse = [](qsizetype n) { return n == 0 ? 0 : 2 + 12 * n + 4; };
    const qsizetype n0 = ifd0.size() + !exif.isEmpty() + !gps.isEmpty();
    const quint32 exifStelle = quint32(8 + groesse(n0));
    const quint32 gpsStelle = exifStelle + quint32(groesse(exif.size()));
    if (!exif.isEmpty())
        ifd0.append({0x8769, 4, 1, tiffZahl(intel, exifStelle, 4)});
    if (!gps.isEmpty())
        ifd0.append({0x8825, 4, 1, tiffZahl(intel, gpsStelle, 4)});
    std::sort(ifd0.begin(), ifd0.end(), [](auto& a, auto& b) { return a.tag < b.tag; });
    QByteArray tiff = intel ? QByteArray("II\x2A\0", 4) : QByteArray("MM\0\x2A", 4);
    tiff += tiffZahl(intel, 8, 4);
    QByteArray daten;
    const quint32 datenStelle = gpsStelle + quint32(groesse(gps.size()));
    const QList<Tiffeintrag>* verzeichnisse[] = {&ifd0, &exif, &gps};
    for (const QList<Tiffeintrag>* ifd : verzeichnisse) {
        if (ifd->isEmpty())
            continue;
        tiff += tiffZahl(intel, quint32(ifd->size()), 2);
        for (const Tiffeintrag& e : *ifd) {
            tiff += tiffZahl(intel, e.tag, 2) + tiffZahl(intel, e.typ, 2) +
                    tiffZahl(intel, e.anzahl, 4);
            if (e.wert.size() <= 4) {
                tiff += e.wert + QByteArray(4 - e.wert.size(), '\0');
            } else {
                tiff += tiffZahl(intel, datenStelle + quint32(daten.size()), 4);
                daten += e.wert;
                if (daten.size() % 2)
                    daten += '\0';
            }
        }
        tiff += QByteArray(4, '\0');
    }
    return tiff + daten;
}

inline QByteArray jpegSegment(char marke, const QByteArray& inhalt)
{
    QByteArray b("\xFF", 1);
    b += marke;
    b += char((inhalt.size() + 2) >> 8);
    b += char((inhalt.size() + 2) & 0xFF);
    return b + inhalt;
}

// What a phone puts into a photo taken at home: in its EXIF block maker, model, orientation 6,
// capture date, the owner's name, the serial number and maker's notes, and the GPS position
// (48° 0' 0" N, 7° 51' 0" E); an XMP block that repeats the position, an IPTC block and an ICC
// profile. The texts that must not reach a web copy are those of verraeterischeTexte.
inline QByteArray exifMitOrt(bool intel)
{
    const auto text = [](const char* t) { return QByteArray(t, qsizetype(std::strlen(t)) + 1); };
    const auto bruch = [intel](quint32 z, quint32 n) {
        return tiffZahl(intel, z, 4) + tiffZahl(intel, n, 4);
    };
    return tiffBauen(intel,
                     {{0x010F, 2, 8, text("Firma01")},
                      {0x0110, 2, 8, text("Kamera7")},
                      {0x0112, 3, 1, tiffZahl(intel, 6, 2)}},
                     {{0x9003, 2, 20, text("2014:07:09 10:11:12")},
                      {0x927C, 7, 16, QByteArray("Seriennr 4711-MN")},
                      {0xA430, 2, 11, text("Hans Meier")},
                      {0xA431, 2, 9, text("SN123456")}},
                     {{0x0000, 1, 4, QByteArray("\x02\x03\0\0", 4)},
                      {0x0001, 2, 2, text("N")},
                      {0x0002, 5, 3, bruch(48, 1) + bruch(0, 1) + bruch(0, 1)},
                      {0x0003, 2, 2, text("E")},
                      {0x0004, 5, 3, bruch(7, 1) + bruch(51, 1) + bruch(0, 1)}});
}

inline const QList<QByteArray> verraeterischeTexte = {"Hans Meier", "SN123456", "4711-MN",
                                                      "GPSLatitude", "Ortsname"};

inline QByteArray fotoMitOrt(const QImage& gespeichert, bool intel = false)
{
    QByteArray jpeg = kodiert(gespeichert, "jpeg", 95);
    static const char xmp[] =
        "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta><rdf:Description "
        "exif:GPSLatitude=\"48,0.0N\" exif:GPSLongitude=\"7,51.0E\"/></x:xmpmeta>";
    jpeg.insert(
        2, jpegSegment('\xE1', QByteArray("Exif\0\0", 6) + exifMitOrt(intel)) +
               jpegSegment('\xE1', QByteArray(xmp, sizeof xmp - 1)) +
               jpegSegment('\xED', QByteArray("Photoshop 3.0\0Ortsname", 22)) +
               jpegSegment('\xE2', QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(64, 'p')));
    return jpeg;
}

// The lines of exiftool's report on a file that tell where the photo was taken or whose camera
// took it (from any block: EXIF, XMP, the composite position); nullopt where exiftool is not
// installed.
inline std::optional<QString> exiftoolOrt(const QString& pfad)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(exiftool, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-G1"), pfad});
    p.waitForFinished(-1);
    QStringList zeilen;
    for (const QString& zeile : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (zeile.contains(QLatin1String("GPS")) || zeile.contains(QLatin1String("Owner")) ||
            zeile.contains(QLatin1String("Serial")))
            zeilen << zeile;
    }
    return zeilen.join('\n');
}

} // namespace kelvo::test
