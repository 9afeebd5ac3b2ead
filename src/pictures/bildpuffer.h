#pragma once
// The picture buffers of the current picture, created with the main window.

#include <QImage>

// The current picture as loaded.
inline QImage Bildpuffer1;
// A copy of it.
inline QImage Bildpuffer2;
inline QImage Bildpuffer3;

namespace kelvo {
// A 100 x 100 picture filled with one colour.
QImage einfarbigesBild(const QColor& farbe);
} // namespace kelvo
