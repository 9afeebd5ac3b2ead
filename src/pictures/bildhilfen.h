#pragma once
// Small picture chores shared by every picture window: the pictures that stand in for one
// that cannot be shown, and the fitting arithmetic.

#include <QImage>
#include <QSize>
#include <QString>

// An empty bitmap becomes the 100 x 100 red "Bildfehler!" picture; any other stays as it is.
void Bild_pruefen(QImage& bild);

// The bitmap becomes the 800 x 400 white error picture with two red text lines.
void Fehlerbild(QImage& bild, const QString& zeile1, const QString& zeile2);

namespace kelvo {

// Size at which a picture of the given size is shown in an area of at most a x b: a picture
// taller than wide fits the height b, any other the width a, even where its height then
// exceeds b. An empty size counts as the 100 x 100 error picture.
QSize einpassGroesse(QSize bild, int a, int b);

} // namespace kelvo
