#pragma once
// The three test pictures of the help menu: a coloured sheet twice the size of the screen with
// a few lines of advice and a colour band along its bottom.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

// A colour of the band: black, through blue, cyan, green, yellow and red, back to black as n
// runs from -255 to 1279 (black outside).
QColor Spektralfarbe(int n);

// The band through all colours of Spektralfarbe, from right to left, in a picture of the width
// breite: hoehe pixels high, from oben - 20 down.
void Spektrum_malen(QPainter& p, int oben, int breite, int hoehe);

namespace kelvo
{

// Path of a test picture ("testbild01" ...) in the folder "test" of the program folder.
QString testbildPfad(const QString& name);

// The test picture name ("testbild01" ...) drawn on the colour farbe at twice the size of a
// screen of schirm pixels, not yet turned. The third has a yellow margin, the others a red
// one. An empty picture when there is no memory for it.
QImage testbildZeichnen(const QString& name, const QColor& farbe, QSize schirm);

} // namespace kelvo
