#pragma once
// Picture helpers shared by the picture windows: stand-in pictures for failures and the
// fitting of a picture into a display area.

#include <QImage>
#include <QSize>
#include <QString>

// An empty picture (width or height 0) becomes the 100 x 100 red "Bildfehler!" picture;
// any other picture is left alone.
void Bild_pruefen(QImage& bild);

// The picture becomes an 800 x 400 white error picture with two red text lines.
void Fehlerbild(QImage& bild, const QString& zeile1, const QString& zeile2);

// Scales breite x hoehe so that the longer side is max (a square or an empty size gives
// max x max). Integer arithmetic, truncating.
void Masse_einpassen(int breite, int hoehe, int max, int& neue_breite, int& neue_hoehe);

// Display size of a picture of breite x hoehe in an area of at most a x b: a picture taller
// than wide gets the height b, any other keeps the width a (even where its height then
// exceeds b). An empty picture is measured as the 100 x 100 picture of Bild_pruefen.
QSize Bild_einpassen_Groesse(int breite, int hoehe, int a, int b);

// Bild_pruefen(bild), then the picture drawn stretched into a new picture of
// Bild_einpassen_Groesse on a white ground; the window puts it into its image control.
QImage Bild_einpassen(QImage& bild, int a, int b);
