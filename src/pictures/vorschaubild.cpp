#include "pictures/vorschaubild.h"

#include "core/dateisystem.h"
#include "pictures/bilddatei.h"
#include "pictures/jpegkodierung.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{

// Taps of one output sample: the first input index and the normalised weights.
struct Abgriffe {
    std::vector<int> anfang;
    std::vector<int> anzahl;
    std::vector<float> gewichte; // anzahl[i] weights from offset[i]
    std::vector<size_t> versatz;
};

double lanczos3(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

Abgriffe abgriffe(int quelle, int ziel)
{
    Abgriffe a;
    const double faktor = double(quelle) / double(ziel);
    const double breite = std::max(1.0, faktor);
    const double reichweite = 3.0 * breite;
    a.anfang.resize(size_t(ziel));
    a.anzahl.resize(size_t(ziel));
    a.versatz.resize(size_t(ziel));
    for (int i = 0; i < ziel; ++i) {
        const double mitte = (i + 0.5) * faktor - 0.5;
        const int von = std::max(0, int(std::floor(mitte - reichweite)) + 1);
        const int bis = std::min(quelle - 1, int(std::ceil(mitte + reichweite)) - 1);
        a.anfang[size_t(i)] = von;
        a.versatz[size_t(i)] = a.gewichte.size();
        double summe = 0;
        for (int k = von; k <= bis; ++k)
            summe += lanczos3((k - mitte) / breite);
        for (int k = von; k <= bis; ++k)
            a.gewichte.push_back(float(lanczos3((k - mitte) / breite) / summe));
        a.anzahl[size_t(i)] = std::max(0, bis - von + 1);
    }
    return a;
}

uchar begrenzt(float v)
{
    // Rounded half up; the clamp comes first, so the conversion never sees a negative value.
    return uchar(int(std::clamp(v, 0.0f, 255.0f) + 0.5f));
}

// Four floats that the compiler keeps in one vector register.
typedef float Pixel4 __attribute__((vector_size(16)));

} // namespace

namespace kelvo
{

QSize vorschauGroesse(QSize groesse, int hoehe)
{
    if (groesse.height() <= 0)
        return QSize(1, hoehe);
    return QSize(std::max(1, int(qint64(groesse.width()) * hoehe / groesse.height())), hoehe);
}

QImage lanczosSkalieren(const QImage& bild, QSize ziel)
{
    if (bild.isNull() || ziel.isEmpty())
        return QImage();
    const QImage quelle =
        bild.format() == QImage::Format_RGB888 ? bild : bild.convertToFormat(QImage::Format_RGB888);
    const int qb = quelle.width();
    const int qh = quelle.height();
    const int zb = ziel.width();
    const int zh = ziel.height();
    // Rows first: the columns are then filtered on the few rows that remain. A pixel is one
    // vector of four floats (red, green, blue, unused), so that every tap is one vector step.
    const Abgriffe senkrecht = abgriffe(qh, zh);
    const Abgriffe waagrecht = abgriffe(qb, zb);
    // The source rows the vertical taps reach, as floats, in a ring: the output rows go down
    // the picture, so each source row is converted once.
    int ring = 1;
    for (int n : senkrecht.anzahl)
        ring = std::max(ring, n + 1);
    std::vector<Pixel4> ringzeilen(size_t(ring) * size_t(qb));
    std::vector<int> ringzeile(size_t(ring), -1);
    const auto zeileAlsFloat = [&](int y) -> const Pixel4* {
        Pixel4* z = ringzeilen.data() + size_t(y % ring) * size_t(qb);
        if (ringzeile[size_t(y % ring)] != y) {
            const uchar* q = quelle.constScanLine(y);
            for (int x = 0; x < qb; ++x)
                z[x] = Pixel4{float(q[3 * x]), float(q[3 * x + 1]), float(q[3 * x + 2]), 0.0f};
            ringzeile[size_t(y % ring)] = y;
        }
        return z;
    };
    std::vector<Pixel4> zwischen(static_cast<size_t>(qb));
    QImage ergebnis(zb, zh, QImage::Format_RGB888);
    for (int y = 0; y < zh; ++y) {
        std::fill(zwischen.begin(), zwischen.end(), Pixel4{0, 0, 0, 0});
        const float* g = senkrecht.gewichte.data() + senkrecht.versatz[size_t(y)];
        for (int k = 0; k < senkrecht.anzahl[size_t(y)]; ++k) {
            const Pixel4* q = zeileAlsFloat(senkrecht.anfang[size_t(y)] + k);
            const float w = g[k];
            Pixel4* z = zwischen.data();
            for (int x = 0; x < qb; ++x)
                z[x] += w * q[x];
        }
        uchar* aus = ergebnis.scanLine(y);
        for (int x = 0; x < zb; ++x) {
            const float* gw = waagrecht.gewichte.data() + waagrecht.versatz[size_t(x)];
            const Pixel4* z = zwischen.data() + waagrecht.anfang[size_t(x)];
            Pixel4 summe{0, 0, 0, 0};
            for (int k = 0; k < waagrecht.anzahl[size_t(x)]; ++k)
                summe += gw[k] * z[k];
            aus[3 * x] = begrenzt(summe[0]);
            aus[3 * x + 1] = begrenzt(summe[1]);
            aus[3 * x + 2] = begrenzt(summe[2]);
        }
    }
    return ergebnis;
}

QImage vorschaubildAusBild(const QImage& bild, int hoehe)
{
    if (bild.isNull())
        return QImage();
    return lanczosSkalieren(bild, vorschauGroesse(bild.size(), hoehe));
}

QImage vorschaubildLaden(const QString& pfad, int hoehe)
{
    QByteArray bytes;
    if (!regulaereDateiLesen(pfad, bytes) || bytes.isEmpty())
        return QImage();
    // JPEG: decoded by the library at 1/8, 1/4 or 1/2 where that still leaves one and a half
    // times the thumbnail's size for the filter (more costs time and gains no visible detail).
    if (bytes.startsWith("\xFF\xD8")) {
        int ausrichtung = 1;
        // Either side may become the height once the picture is turned upright.
        const QSize mindestens(3 * hoehe / 2, 3 * hoehe / 2);
        QSize voll;
        QImage klein = jpegVerkleinertLesen(bytes, mindestens, &ausrichtung, &voll);
        if (!klein.isNull()) {
            // The thumbnail's width follows the full picture, not the rounded-up decode.
            QSize aufrecht = voll;
            if (ausrichtung >= 5)
                aufrecht.transpose();
            QSize ziel = vorschauGroesse(aufrecht, hoehe);
            QSize gespeichert = ziel;
            if (ausrichtung >= 5)
                gespeichert.transpose();
            return nachAusrichtung(lanczosSkalieren(klein, gespeichert), ausrichtung);
        }
    }
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer);
    leser.setAutoTransform(true);
    const QSize groesse = leser.size();
    if (groesse.isValid() && qint64(groesse.width()) * groesse.height() * 4 > bildSpeicherGrenze)
        return QImage();
    QImage bild;
    if (!leser.read(&bild))
        return QImage();
    return vorschaubildAusBild(bild, hoehe);
}

QImage vorschaubildVerbreitern(const QImage& bild, int breite)
{
    QImage breit(breite, bild.height(), QImage::Format_RGB32);
    breit.fill(Qt::white);
    QPainter maler(&breit);
    maler.drawImage((breite - bild.width()) / 2, 0, bild);
    return breit;
}

QByteArray alsJpeg(const QImage& bild, int qualitaet)
{
    return jpegKodieren(bild, qualitaet);
}

} // namespace kelvo
