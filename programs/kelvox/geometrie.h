#pragma once
// Where pictures go: the picture fitted into the editing area, mouse positions mapped back
// into the picture, and marked pictures arranged on a page.

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace kelvox
{

// The picture scaled to fill as much of the area as its proportions allow, centred.
// An empty picture or area gives an empty rectangle.
QRectF Anzeige_Rechteck(const QSize& bild, const QSize& flaeche);

// The picture coordinates of a point of the area in which the picture is shown at anzeige.
QPointF Bildpunkt(const QPointF& punkt, const QRectF& anzeige, const QSize& bild);

// Percent at which a picture of this size is inserted first: 100 when it fits into the
// target, else the largest whole percentage at which it fits.
int Einfuegeprozent(const QSize& einsatz, const QSize& ziel);

// Places the pictures in a grid on the page, abstand pixels apart and from the page's edge,
// in the given order, row by row. Each picture keeps its proportions, is centred in its cell
// and is never enlarged; the number of columns is the one that leaves the pictures largest.
// Empty when the page is too small to hold that many cells.
QList<QRect> Raster_Anordnung(const QSize& seite, const QList<QSize>& bilder, int abstand);

} // namespace kelvox
