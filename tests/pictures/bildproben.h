#pragma once
// Small pictures made on the spot for the picture tests: encoded files, EXIF orientation,
// and pictures whose header claims more pixels than memory holds.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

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

} // namespace kelvo::test
