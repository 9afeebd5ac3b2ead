/*
 * Picture edits that return changed copies. The colour changes build one 256-entry table per
 * channel and run each pixel through it. Strich_zeichnen, Text_zeichnen and Bild_einsetzen paint
 * on a painter the caller holds, such as the one Gezeichnet hands to malen. The pixel loops first
 * pass through Arbeitsformat, so a scan line can be read as 32-bit QRgb values.
 */
#include "kelvox/bildoperationen.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kelvox
{

namespace
{

using Tabelle = std::array<uchar, 256>;

// Applies one lookup table per channel; alpha is left alone.
QImage Tabellen_anwenden(const QImage& bild, const Tabelle& r, const Tabelle& g, const Tabelle& b)
{
    // The non-const scanLine below detaches neu from any data it still shares with bild, so the
    // caller's picture stays unchanged.
    QImage neu = Arbeitsformat(bild);
    for (int y = 0; y < neu.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(neu.scanLine(y));
        for (int x = 0; x < neu.width(); ++x) {
            const QRgb p = zeile[x];
            zeile[x] = qRgba(r[qRed(p)], g[qGreen(p)], b[qBlue(p)], qAlpha(p));
        }
    }
    return neu;
}

Tabelle Gammatabelle(double gamma)
{
    Tabelle t{};
    for (int v = 0; v < 256; ++v)
        t[v] = static_cast<uchar>(std::lround(255.0 * std::pow(v / 255.0, gamma)));
    return t;
}

Tabelle Verschiebung(int d)
{
    Tabelle t{};
    for (int v = 0; v < 256; ++v)
        t[v] = static_cast<uchar>(std::clamp(v + d, 0, 255));
    return t;
}

QFont Schriftart(int groesse)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, groesse));
    return f;
}

} // namespace

QImage Arbeitsformat(const QImage& bild)
{
    return bild.convertToFormat(bild.hasAlphaChannel() ? QImage::Format_ARGB32
                                                       : QImage::Format_RGB32);
}

QImage Helligkeit_aendern(const QImage& bild, int stufe)
{
    // The gamma is 0.87 to the power stufe: stufe 0 gives gamma 1 and an identity table, stufe 1
    // about 0.87 (brighter), and stufe -1 about 1.15 (darker).
    const Tabelle t = Gammatabelle(std::pow(0.87, stufe));
    return Tabellen_anwenden(bild, t, t, t);
}

QImage Aufhellen(const QImage& bild)
{
    const Tabelle t = Gammatabelle(0.6);
    return Tabellen_anwenden(bild, t, t, t);
}

QImage Farbe_aendern(const QImage& bild, int rot, int gruen, int blau)
{
    return Tabellen_anwenden(bild, Verschiebung(rot), Verschiebung(gruen), Verschiebung(blau));
}

QImage Drehen(const QImage& bild, double grad, const QColor& grund)
{
    const QImage quelle = Arbeitsformat(bild);
    QImage neu(quelle.size(), quelle.format());
    // The fill comes first so the corners the turned picture no longer covers show grund; parts
    // turned beyond the frame are cut off.
    neu.fill(grund);
    QPainter p(&neu);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPointF mitte(quelle.width() / 2.0, quelle.height() / 2.0);
    // Moving the origin to the centre, turning, and moving back makes the turn pivot on the centre
    // instead of the top-left corner.
    p.translate(mitte);
    p.rotate(grad);
    p.translate(-mitte);
    p.drawImage(QPointF(0, 0), quelle);
    return neu;
}

QImage Gezeichnet(const QImage& bild, const std::function<void(QPainter&)>& malen)
{
    QImage neu = Arbeitsformat(bild);
    QPainter p(&neu);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                     QPainter::TextAntialiasing);
    malen(p);
    return neu;
}

void Strich_zeichnen(QPainter& p, const QList<QPointF>& punkte, const QColor& farbe, double breite)
{
    if (punkte.isEmpty())
        return;
    p.save();
    p.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without NoBrush, a path through several points would also be filled with whatever brush the
    // painter held.
    p.setBrush(Qt::NoBrush);
    if (punkte.size() == 1) {
        p.drawPoint(punkte.first());
    } else {
        QPainterPath weg(punkte.first());
        for (qsizetype i = 1; i < punkte.size(); ++i)
            weg.lineTo(punkte[i]);
        p.drawPath(weg);
    }
    p.restore();
}

QRectF Text_Rechteck(const QPointF& mitte, const Schrift& schrift)
{
    const QFontMetricsF m(Schriftart(schrift.groesse));
    // The width is the text's advance and the height is the font's line height, both at the
    // clamped pixel size, and the box is then centred on mitte.
    QRectF r(QPointF(0, 0), QSizeF(m.horizontalAdvance(schrift.text), m.height()));
    r.moveCenter(mitte);
    return r;
}

void Text_zeichnen(QPainter& p, const QPointF& mitte, const Schrift& schrift)
{
    if (schrift.text.isEmpty())
        return;
    QColor farbe = schrift.farbe;
    // A transparenz of 30 gives alpha 0.7; values outside 0…100 are clamped, so 120 gives 0.
    farbe.setAlphaF(std::clamp(100 - schrift.transparenz, 0, 100) / 100.0);
    p.save();
    p.setFont(Schriftart(schrift.groesse));
    p.setPen(farbe);
    p.drawText(Text_Rechteck(mitte, schrift), Qt::AlignCenter | Qt::TextDontClip, schrift.text);
    p.restore();
}

int Weicher_Rand(const QSize& groesse)
{
    // A 640×480 picture gives 60; a side shorter than 8 gives 0, which is raised to 1.
    return std::max(1, std::min(groesse.width(), groesse.height()) / 8);
}

QImage Weiche_Raender(const QImage& bild, int rand)
{
    QImage neu = bild.convertToFormat(QImage::Format_ARGB32);
    const int w = neu.width();
    const int h = neu.height();
    rand = std::max(1, rand);
    // Smoothstep of the distance to the nearest edge, measured from the pixel's centre.
    std::vector<double> xf(w), yf(h);
    auto rampe = [rand](double d) {
        const double t = std::clamp(d / rand, 0.0, 1.0);
        return t * t * (3 - 2 * t);
    };
    for (int x = 0; x < w; ++x)
        xf[x] = rampe(std::min(x + 0.5, w - x - 0.5));
    for (int y = 0; y < h; ++y)
        yf[y] = rampe(std::min(y + 0.5, h - y - 0.5));
    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(neu.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = zeile[x];
            // Taking the smaller factor rather than the product means a corner pixel fades only
            // with its nearer edge.
            const double f = std::min(xf[x], yf[y]);
            zeile[x] =
                qRgba(qRed(p), qGreen(p), qBlue(p), static_cast<int>(std::lround(qAlpha(p) * f)));
        }
    }
    return neu;
}

void Bild_einsetzen(QPainter& p, const QImage& einsatz, const QRectF& ziel, bool weich)
{
    const QSize groesse = ziel.size().toSize();
    if (einsatz.isNull() || groesse.isEmpty())
        return;
    QImage skaliert = einsatz.scaled(groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (weich)
        skaliert = Weiche_Raender(skaliert, Weicher_Rand(skaliert.size()));
    p.drawImage(ziel, skaliert);
}

} // namespace kelvox
