/*
 * This is the arithmetic for placing pictures: fitting a picture into an area, mapping area points
 * back to picture pixels, choosing an insert percentage, and laying several pictures out in a
 * grid.
 */
#include "kelvox/geometrie.h"

#include <algorithm>
#include <cmath>

namespace kelvox
{

QRectF Anzeige_Rechteck(const QSize& bild, const QSize& flaeche)
{
    if (bild.isEmpty() || flaeche.isEmpty())
        return {};
    // The smaller ratio keeps the proportions: 800×600 in a 1000×500 area gives 0.833, a 666.7×500
    // rectangle starting at x 166.7.
    const double faktor =
        std::min(double(flaeche.width()) / bild.width(), double(flaeche.height()) / bild.height());
    QRectF r(0, 0, bild.width() * faktor, bild.height() * faktor);
    r.moveCenter(QPointF(flaeche.width() / 2.0, flaeche.height() / 2.0));
    return r;
}

QPointF Bildpunkt(const QPointF& punkt, const QRectF& anzeige, const QSize& bild)
{
    if (anzeige.isEmpty())
        return {};
    // This is the inverse of Anzeige_Rechteck; points outside the shown picture give coordinates
    // outside it, without clamping.
    return {(punkt.x() - anzeige.x()) * bild.width() / anzeige.width(),
            (punkt.y() - anzeige.y()) * bild.height() / anzeige.height()};
}

int Einfuegeprozent(const QSize& einsatz, const QSize& ziel)
{
    if (einsatz.isEmpty() || ziel.isEmpty())
        return 100;
    const int w = ziel.width() * 100 / einsatz.width();
    const int h = ziel.height() * 100 / einsatz.height();
    // The result is whole percent, truncated: 800×600 into 400×400 gives min(50, 66) = 50, and a
    // huge picture still gets at least 1.
    return std::clamp(std::min(w, h), 1, 100);
}

namespace
{

// The largest size of bild that fits into zelle without enlarging it.
QSize Eingepasst(const QSize& bild, const QSize& zelle)
{
    if (bild.isEmpty() || zelle.isEmpty())
        return {0, 0};
    const double faktor = std::min(
        {1.0, double(zelle.width()) / bild.width(), double(zelle.height()) / bild.height()});
    // Sizes are truncated but kept at 1 pixel or more, so a very thin picture still gets a visible
    // size.
    return {std::max(1, int(bild.width() * faktor)), std::max(1, int(bild.height() * faktor))};
}

} // namespace

QList<QRect> Raster_Anordnung(const QSize& seite, const QList<QSize>& bilder, int abstand)
{
    const int n = int(bilder.size());
    QList<QRect> beste;
    long long besteFlaeche = -1;
    for (int spalten = 1; spalten <= n; ++spalten) {
        const int zeilen = (n + spalten - 1) / spalten;
        // The cell size is what remains after abstand at both edges and between cells: 1000 wide,
        // abstand 10 and 3 columns give (1000 - 40) / 3 = 320.
        const int zw = (seite.width() - (spalten + 1) * abstand) / spalten;
        const int zh = (seite.height() - (zeilen + 1) * abstand) / zeilen;
        if (zw < 1 || zh < 1)
            continue;
        QList<QRect> lage;
        long long flaeche = 0;
        for (int i = 0; i < n; ++i) {
            const QSize g = Eingepasst(bilder[i], {zw, zh});
            const int x = abstand + (i % spalten) * (zw + abstand) + (zw - g.width()) / 2;
            const int y = abstand + (i / spalten) * (zh + abstand) + (zh - g.height()) / 2;
            lage.append(QRect(QPoint(x, y), g));
            flaeche += static_cast<long long>(g.width()) * g.height();
        }
        // The comparison is strictly greater, so on a tie the layout with fewer columns stays;
        // with no pictures the loop never runs and the list is empty.
        if (flaeche > besteFlaeche) {
            besteFlaeche = flaeche;
            beste = lage;
        }
    }
    return beste;
}

} // namespace kelvox
