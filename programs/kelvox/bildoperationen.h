#pragma once
// The picture operations of kelvox's editing window, as functions on QImage: each takes a
// picture and returns the changed copy, so they run and are tested without a window.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace kelvox
{

// RGB32 for opaque pictures, ARGB32 (not premultiplied) for pictures with transparency:
// the pixel operations below read and write these two formats only.
QImage Arbeitsformat(const QImage& bild);

// Brighter (stufe > 0) or darker (stufe < 0) along a gamma curve: black and white stay,
// the tones between move, so nothing is clipped and a step back nearly undoes a step.
QImage Helligkeit_aendern(const QImage& bild, int stufe);

// The viewer's temporary brightening: a strong lift of the dark and middle tones.
QImage Aufhellen(const QImage& bild);

// Adds rot, gruen and blau to every pixel's channels, each clamped to 0…255; alpha stays.
QImage Farbe_aendern(const QImage& bild, int rot, int gruen, int blau);

// Turned clockwise by grad degrees about the centre, same size; the corners that the turn
// uncovers are filled with grund.
QImage Drehen(const QImage& bild, double grad, const QColor& grund = Qt::white);

// A copy of the picture (in its working format) with malen applied through an antialiased
// painter in picture coordinates.
QImage Gezeichnet(const QImage& bild, const std::function<void(QPainter&)>& malen);

// A pen stroke through punkte with round ends. A single point leaves a round dot.
void Strich_zeichnen(QPainter& p, const QList<QPointF>& punkte, const QColor& farbe, double breite);

struct Schrift {
    QString text;
    QColor farbe = Qt::black;
    int groesse = 40;    // letter height in picture pixels
    int transparenz = 0; // percent: 0 opaque, 100 invisible
};

// The lettering centred on mitte.
void Text_zeichnen(QPainter& p, const QPointF& mitte, const Schrift& schrift);
QRectF Text_Rechteck(const QPointF& mitte, const Schrift& schrift);

// Width of the soft edge for a picture of this size: an eighth of the shorter side.
int Weicher_Rand(const QSize& groesse);

// ARGB32 copy whose alpha falls smoothly to 0 over rand pixels at every edge.
QImage Weiche_Raender(const QImage& bild, int rand);

// einsatz scaled smoothly into ziel, with soft edges when weich.
void Bild_einsetzen(QPainter& p, const QImage& einsatz, const QRectF& ziel, bool weich);

} // namespace kelvox
