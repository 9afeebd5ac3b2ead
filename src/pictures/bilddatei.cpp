#include "pictures/bilddatei.h"

#include "core/bildhilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/hilfen.h"
#include "core/hilfsprogramme.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "pictures/fotoformate.h"
#include "pictures/pngzeilen.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace
{

QString nichtGeladen()
{
    return QStringLiteral("Datei konnte nicht geladen werden!");
}

// Qt refuses decodes above its own limit (256 MB); ours is higher and checked up front.
void speichergrenzeSetzen()
{
    QImageReader::setAllocationLimit(int(kelvo::bildSpeicherGrenze >> 20));
}

bool zuGross(QSize s)
{
    return s.isValid() && qint64(s.width()) * s.height() * 4 > kelvo::bildSpeicherGrenze;
}

// A picture reader on a file opened by kelvo::regulaereDateiOeffnen, so that a FIFO or a
// device named like a picture never blocks it. The opened handle carries no file name, so the
// format the extension names is given to the reader explicitly.
class Bildleser
{
public:
    enum Format { nachEndung, nachInhalt };

    Bildleser(const QString& pfad, Format art, const char* format = nullptr)
    {
        if (!kelvo::regulaereDateiOeffnen(pfad, m_datei))
            return;
        m_leser.setDevice(&m_datei);
        if (format)
            m_leser.setFormat(format);
        else if (art == nachEndung)
            m_leser.setFormat(QFileInfo(pfad).suffix().toLower().toLatin1());
        else
            m_leser.setDecideFormatFromContent(true);
    }
    QImageReader* operator->() { return &m_leser; }
    QImageReader& operator*() { return m_leser; }

private:
    QFile m_datei;
    QImageReader m_leser;
};

QSize aufrecht(QImageReader& leser)
{
    QSize s = leser.size();
    if (s.isValid() && (leser.transformation() & QImageIOHandler::TransformationRotate90))
        s.transpose();
    return s;
}

bool lesen(QImageReader& leser, QImage& bild)
{
    leser.setAutoTransform(true);
    QImage neu;
    if (!leser.read(&neu) || neu.isNull())
        return false;
    bild = neu;
    return true;
}

// The codecs' general loader: the format the extension names, and where that does not
// read the file, the format its content shows.
bool allgemeinLaden(QImage& bild, const QString& pfad)
{
    Bildleser nachEndung(pfad, Bildleser::nachEndung);
    if (lesen(*nachEndung, bild))
        return true;
    Bildleser nachInhalt(pfad, Bildleser::nachInhalt);
    return lesen(*nachInhalt, bild);
}

bool mitFormatLaden(QImage& bild, const QString& pfad, const char* format)
{
    Bildleser leser(pfad, Bildleser::nachEndung, format);
    return lesen(*leser, bild);
}

// The extension as the file system gives it: from the last dot of the file name on.
QString endung(const QString& pfad)
{
    const QString name = QFileInfo(pfad).fileName();
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt < 0 ? QString() : name.mid(punkt);
}

} // namespace

namespace kelvo
{

QSize aufrechteBildgroesse(const QString& pfad)
{
    // Asked first: Qt's TIFF reader would take a RAW file's first directory, often a tiny
    // thumbnail, for the picture.
    if (fotoartDerDatei(pfad) != Fotoart::keine)
        return fotoGroesse(pfad);
    Bildleser leser(pfad, Bildleser::nachEndung);
    QSize s = aufrecht(*leser);
    if (!s.isValid()) {
        Bildleser nachInhalt(pfad, Bildleser::nachInhalt);
        s = aufrecht(*nachInhalt);
    }
    return s;
}

QSize Bildgroesse_fuer_Tag(const QString& pfad)
{
    const QSize s = aufrechteBildgroesse(pfad);
    if (s.isValid())
        return s;
    QImage bild;
    Bilddatei_laden(bild, pfad);
    return bild.size();
}

QImage verkleinertLaden(const QString& pfad, QSize ziel)
{
    speichergrenzeSetzen();
    if (const Fotoart art = fotoartDerDatei(pfad); art != Fotoart::keine) {
        QByteArray bytes;
        if (ziel.isEmpty() || !regulaereDateiLesen(pfad, bytes))
            return QImage();
        const QImage bild = fotoLesen(bytes, art, ziel).bild;
        return bild.isNull() || bild.size() == ziel
                   ? bild
                   : bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    Bildleser leser(pfad, Bildleser::nachEndung);
    if (!leser->supportsOption(QImageIOHandler::ScaledSize) || ziel.isEmpty())
        return QImage();
    const QSize voll = aufrecht(*leser);
    if (!voll.isValid())
        return QImage();
    // The scaled size is applied before the EXIF turn, so it is given as stored.
    if (leser->transformation() & QImageIOHandler::TransformationRotate90)
        ziel.transpose();
    // The memory limit is for what is decoded: a JPEG at the largest of 1/1, 1/2, 1/4, 1/8
    // of its size that is not smaller than the size asked for, then scaled down.
    QSize dekodiert = ziel;
    if (leser->format() == "jpeg" || leser->format() == "jpg") {
        const QSize gespeichert = leser->size();
        const int verhaeltnis = std::min(gespeichert.width() / std::max(1, ziel.width()),
                                         gespeichert.height() / std::max(1, ziel.height()));
        const int teiler = verhaeltnis >= 8 ? 8 : verhaeltnis >= 4 ? 4 : verhaeltnis >= 2 ? 2 : 1;
        dekodiert = QSize((gespeichert.width() + teiler - 1) / teiler,
                          (gespeichert.height() + teiler - 1) / teiler);
    }
    if (zuGross(dekodiert))
        return QImage();
    // Qt decodes a PNG whole before it scales it; one too large for that is read row by row.
    if (leser->format() == "png" && zuGross(leser->size()))
        return pngZeilenweiseVerkleinern(pfad, ziel);
    leser->setScaledSize(ziel);
    QImage bild;
    if (!lesen(*leser, bild))
        return QImage();
    return bild;
}

QString endungErsetzen(const QString& pfad, const QString& neueEndung)
{
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    const qsizetype punkt = pfad.lastIndexOf(QLatin1Char('.'));
    if (punkt > trenner)
        return pfad.left(punkt) + neueEndung;
    return pfad + neueEndung;
}

QString Konvertierdatei()
{
    return Programmordner() + Programmname() + QStringLiteral(".bmp");
}

} // namespace kelvo

namespace
{

// What makes any decode pointless: a file that is gone, empty or too large for memory gives its
// error picture in bild and true.
bool vorabFehlerbild(QImage& bild, const QString& pfad)
{
    const QFileInfo info(pfad);
    if (!info.exists()) {
        Fehlerbild(bild, QString(),
                   QStringLiteral("Datei  \"") + pfad + QStringLiteral("\" existiert nicht mehr!"));
        return true;
    }
    if (!info.isFile() || info.size() <= 0) {
        Fehlerbild(bild, QStringLiteral("Bilddatei hat die Groesse 0."),
                   QStringLiteral("Sie kann nicht geladen werden!"));
        return true;
    }

    speichergrenzeSetzen();
    const QSize groesse = kelvo::aufrechteBildgroesse(pfad);
    if (zuGross(groesse)) {
        Fehlerbild(bild, pfad,
                   QStringLiteral("Bild zu groß zum Laden (%1 x %2 Pixel, über 1 GB Speicher)!")
                       .arg(groesse.width())
                       .arg(groesse.height()));
        return true;
    }
    return false;
}

} // namespace

namespace kelvo
{

QImage bildInGroesseLaden(const QString& pfad, const std::function<QSize(QSize)>& groesse)
{
    QImage bild;
    if (vorabFehlerbild(bild, pfad))
        return bild;
    const QSize voll = aufrechteBildgroesse(pfad);
    if (voll.isValid()) {
        const QSize ziel = groesse(voll);
        if (!ziel.isEmpty() && ziel.width() < voll.width())
            bild = verkleinertLaden(pfad, ziel);
    }
    if (bild.isNull() && !allgemeinLaden(bild, pfad)) {
        Fehlerbild(bild, pfad, nichtGeladen());
        return bild;
    }
    const QSize ziel = groesse(voll.isValid() ? voll : bild.size());
    if (!ziel.isEmpty() && bild.size() != ziel)
        bild = bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return bild;
}

} // namespace kelvo

void Bilddatei_laden(QImage& bild, const QString& pfad)
{
    if (vorabFehlerbild(bild, pfad))
        return;

    if (const kelvo::Fotoart art = kelvo::fotoartDerDatei(pfad); art != kelvo::Fotoart::keine) {
        QByteArray bytes;
        QImage foto;
        if (kelvo::regulaereDateiLesen(pfad, bytes))
            foto = kelvo::fotoLesen(bytes, art).bild;
        if (foto.isNull())
            Fehlerbild(bild, pfad, nichtGeladen());
        else
            bild = foto;
        return;
    }

    if (allgemeinLaden(bild, pfad))
        return;

    const QString ext = endung(pfad);
    const char* format = nullptr;
    if (ext.contains(QLatin1String(".tif"))) {
        format = "tiff";
    } else if (ext.contains(QLatin1String(".bmp"))) {
        if (!mitFormatLaden(bild, pfad, "bmp")) {
            Fehlerbild(
                bild, QStringLiteral("\"") + pfad + QStringLiteral("\" kann nicht geladen werden."),
                QStringLiteral("Prüfe Format!"));
            Dateityp_pruefen(pfad);
        }
        return;
    } else if (ext.contains(QLatin1String(".png"))) {
        format = "png";
    } else if (ext.contains(QLatin1String(".jp"))) {
        format = "jpeg";
    } else if (ext.contains(QLatin1String(".gif"))) {
        format = "gif";
    } else {
        fremdes_Format_laden(bild, pfad);
        return;
    }
    if (!mitFormatLaden(bild, pfad, format)) {
        Dateityp_pruefen(pfad);
        Fehlerbild(bild, pfad, nichtGeladen());
    }
}

void Dateityp_pruefen(const QString& pfad)
{
    QByteArray kopf;
    QFile datei;
    if (kelvo::regulaereDateiOeffnen(pfad, datei))
        kopf = datei.read(4);
    if (kopf.size() < 4)
        kopf = QByteArrayLiteral("1234");

    struct Typ {
        const char* name;
        const char* test;
        const char* neueEndung;
    };
    const Typ* typ = nullptr;
    static const Typ jpg{"JPG", "jp", ".jpg"}, gif{"GIF", "gif", ".gif"}, bmp{"BMP", "bmp", ".bmp"},
        png{"PNG", "png", ".png"};
    if (quint8(kopf[0]) == 0xFF && quint8(kopf[1]) == 0xD8)
        typ = &jpg;
    else if (kopf.startsWith("GIF"))
        typ = &gif;
    else if (kopf.startsWith("BM"))
        typ = &bmp;
    else if (kopf.mid(1, 3) == "PNG")
        typ = &png;

    if (typ && !endung(pfad.toLower()).contains(QLatin1String(typ->test))) {
        if (Frage(QStringLiteral("Umbenennen?"),
                  QStringLiteral("Die Datei\r") + pfad + QStringLiteral("\rist eine ") +
                      QLatin1String(typ->name) +
                      QStringLiteral("-Datei mit falscher Erweiterung!"))) {
            const QString neu = kelvo::endungErsetzen(pfad, QLatin1String(typ->neueEndung));
            if (!kelvo::umbenennenOhneErsetzen(pfad, neu) && typ == &jpg)
                Fehler(QStringLiteral("Konnte die Datei nicht umbennen.  Evtl. ist eine Datei mit "
                                      "dem Namen\r") +
                       neu + QStringLiteral("\r schon vorhanden."));
        }
    }

    Sortierart = 10;
    Ordner_einlesen(aktueller_Ordner());
}

QString Dateigroesse_Text(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (!info.exists() || info.isDir())
        return QString();
    return kelvo::zahlNachMuster(info.size(), "# ### ### ###") + QStringLiteral("Byte");
}

QString Dateidatum_Text(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (!info.exists())
        return QStringLiteral("\"") + pfad + QStringLiteral("\" existiert nicht");
    const QDateTime zeit = info.lastModified();
    if (!zeit.isValid())
        return QStringLiteral("unbekannt");
    return zeit.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("     ") +
           zeit.toString(QStringLiteral("HH:mm"));
}

namespace kelvo
{

bool viertelDrehen(QImage& bild, bool links)
{
    const int w = bild.width(), h = bild.height();
    constexpr qsizetype seite = 4096;
    if (bild.depth() != 32 || !bild.isDetached() || qint64(w) * h * 4 < (qint64(16) << 20)) {
        // Qt's transform turns clockwise for positive angles.
        QImage neu = bild.transformed(QTransform().rotate(links ? 270 : 90));
        if (neu.isNull())
            return false;
        bild = neu;
        return true;
    }
    // The result's lines start on page boundaries: the source's lines become its columns, so
    // while it is filled column by column each of its lines holds at most one page that is
    // only partly written. The padding behind each line is never touched.
    const qsizetype zeile = (qsizetype(h) * 4 + seite - 1) / seite * seite;
    void* speicher = std::aligned_alloc(seite, std::size_t(zeile) * std::size_t(w));
    if (!speicher)
        return false;
    QImage neu(static_cast<uchar*>(speicher), h, w, zeile, bild.format(), std::free, speicher);
    neu.setDotsPerMeterX(bild.dotsPerMeterY());
    neu.setDotsPerMeterY(bild.dotsPerMeterX());
    neu.setColorSpace(bild.colorSpace());

    const uchar* const quelle = bild.constBits();
    const qsizetype quellzeile = bild.bytesPerLine();
    uchar* const ziel = static_cast<uchar*>(speicher);
    // Lines of the source in bands; each band's memory goes back once it is turned.
    constexpr int band = 128;
    constexpr int kachel = 64;
    std::uintptr_t freiBis = (reinterpret_cast<std::uintptr_t>(quelle) + seite - 1) & ~(seite - 1);
    for (int y0 = 0; y0 < h; y0 += band) {
        const int y1 = std::min(h, y0 + band);
        for (int x0 = 0; x0 < w; x0 += kachel) {
            const int x1 = std::min(w, x0 + kachel);
            for (int y = y0; y < y1; ++y) {
                const auto* q = reinterpret_cast<const quint32*>(quelle + y * quellzeile);
                if (links) {
                    for (int x = x0; x < x1; ++x)
                        reinterpret_cast<quint32*>(ziel + (w - 1 - x) * zeile)[y] = q[x];
                } else {
                    for (int x = x0; x < x1; ++x)
                        reinterpret_cast<quint32*>(ziel + x * zeile)[h - 1 - y] = q[x];
                }
            }
        }
        const std::uintptr_t ende =
            reinterpret_cast<std::uintptr_t>(quelle + y1 * quellzeile) & ~(seite - 1);
        if (ende > freiBis) {
            ::madvise(reinterpret_cast<void*>(freiBis), ende - freiBis, MADV_DONTNEED);
            freiBis = ende;
        }
    }
    bild = neu;
    return true;
}

} // namespace kelvo

void Bild_drehen(const QImage& quelle, QImage& ziel, int winkel)
{
    const int w = quelle.width(), h = quelle.height();
    const int normiert = ((winkel % 360) + 360) % 360;
    if (normiert == 90 || normiert == 270) {
        // A quarter turn is a pure permutation of the pixels: W x H becomes H x W.
        ziel = quelle;
        if (!kelvo::viertelDrehen(ziel, normiert == 90))
            ziel = QImage();
        return;
    }

    const float theta = float(winkel * M_PI / 180.0);
    const double c = std::cos(double(theta)), s = std::sin(double(theta));
    const int cx = w / 2, cy = h / 2;
    auto n = [](double v) { return int(std::nearbyint(v)); }; // halves to even
    auto r = [&](int x, int y) {
        const int dx = x - cx, dy = y - cy;
        return QPoint(cx + n(c * dx + s * dy), cy + n(-s * dx + c * dy));
    };
    const QPoint ecken[] = {r(0, 0), r(0, h), r(w, 0), r(w, h)};
    int x0 = ecken[0].x(), x1 = x0, y0 = ecken[0].y(), y1 = y0;
    for (const QPoint& e : ecken) {
        x0 = std::min(x0, e.x());
        x1 = std::max(x1, e.x());
        y0 = std::min(y0, e.y());
        y1 = std::max(y1, e.y());
    }
    const int nw = x1 - x0 + 1, nh = y1 - y0 + 1;

    // Work in 32 bits per pixel so "black" is the colour value 0 whatever the source held.
    QImage quelle32 = quelle;
    if (quelle32.depth() != 32)
        quelle32 = quelle.convertToFormat(quelle.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                   : QImage::Format_RGB32);
    QImage neu(nw, nh, quelle32.format());
    if (neu.isNull()) {
        ziel = QImage();
        return;
    }
    neu.fill(0u);
    const int ox = nw / 2 - cx, oy = nh / 2 - cy;
    for (int y = 0; y < h; ++y) {
        const auto* zeile = reinterpret_cast<const quint32*>(quelle32.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QPoint p = r(x, y);
            const int tx = p.x() + ox, ty = p.y() + oy;
            if (tx < 0 || ty < 0 || tx >= nw || ty >= nh)
                continue;
            reinterpret_cast<quint32*>(neu.scanLine(ty))[tx] = zeile[x];
        }
    }
    ziel = neu;
}

bool als_JPG_speichern(const QImage& bild, const QString& pfad)
{
    const QString ziel = kelvo::endungErsetzen(pfad, QStringLiteral(".jpg"));
    if (QFileInfo::exists(ziel))
        kelvo::schreibbarMachen(ziel);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "jpeg");
    schreiber.setQuality(80);
    // JPEG has no transparency: transparent parts go onto white, not onto whatever colour
    // the transparent pixels happen to carry.
    QImage deckend = bild;
    if (bild.hasAlphaChannel()) {
        deckend = QImage(bild.size(), QImage::Format_RGB32);
        deckend.fill(Qt::white);
        QPainter(&deckend).drawImage(0, 0, bild);
    }
    if (bild.isNull() || !schreiber.write(deckend) || !kelvo::atomarSchreiben(ziel, bytes)) {
        Fehler(QStringLiteral("Fehler1: Nicht gespeichert!"));
        return false;
    }
    return true;
}

void fremdes_Format_laden(QImage& bild, const QString& pfad)
{
    const QString datei = kelvo::Konvertierdatei();
    // A conversion file left from an earlier run is never taken for this picture, and only a
    // run that ended with status 0 counts: a killed converter may leave an old file behind.
    QFile::remove(datei);
    const bool umgewandelt =
        !QFileInfo::exists(datei) &&
        Hilfsprogramm_ausfuehren(Konverter_Pfad(), {pfad, QStringLiteral(" /convert=") + datei});
    if (umgewandelt && mitFormatLaden(bild, datei, "bmp"))
        return;
    Fehler(QStringLiteral("Konnte \"") + datei + QStringLiteral("\" nicht laden"));
    // Without this the caller would keep showing the previous picture for this file.
    Fehlerbild(bild, pfad, nichtGeladen());
}
