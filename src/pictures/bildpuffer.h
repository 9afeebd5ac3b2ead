#pragma once
// The picture buffers of the current picture, created with the main window.

#include <QImage>

// The current picture in its present state (it may be turned). After the preview of a large
// JPEG, Bildpuffer1 and Bildpuffer2 stay empty until kelvo::Bildpuffer_laden() or Bild_laden
// (pictures/aktuelles_bild.h) fills them: call one of them before using the buffers.
inline QImage Bildpuffer1;
// The current picture as it was loaded.
inline QImage Bildpuffer2;
// The result of the last turn.
inline QImage Bildpuffer3;

namespace kelvo
{
// A 100 x 100 picture filled with one colour.
QImage einfarbigesBild(const QColor& farbe);
} // namespace kelvo
