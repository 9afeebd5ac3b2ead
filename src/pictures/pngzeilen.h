#pragma once

#include <QImage>
#include <QString>

namespace kelvo
{

// Decodes the PNG in pfad row by row straight into a picture of the size ziel (each target
// pixel the average of the source pixels it covers), so a picture far too large to hold whole
// still shows scaled: only one source row and one row of sums are in memory. Returns a null
// image for an interlaced PNG (its passes need the whole picture), a damaged file or anything
// that is not a PNG.
QImage pngZeilenweiseVerkleinern(const QString& pfad, QSize ziel);

} // namespace kelvo
