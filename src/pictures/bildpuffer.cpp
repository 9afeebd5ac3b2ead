/*
 * Builds the plain one-colour picture declared beside the buffers.
 */
#include "pictures/bildpuffer.h"

#include <QColor>

namespace kelvo
{

QImage einfarbigesBild(const QColor& farbe)
{
    QImage bild(100, 100, QImage::Format_RGB32);
    bild.fill(farbe);
    return bild;
}

} // namespace kelvo
