#pragma once
// Where a window may lie. Sizes the program derives from "the screen" use the available area
// of the screen the window opens on (without panels) and apply to the window's frame, title
// bar included, so no part of a window is ever out of reach.

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWindow;

namespace kelvo
{

// The available area of the screen that holds the point, else of the screen nearest to it.
QRect verfuegbareFlaeche(const QPoint& punkt);

// The frame around the window's client area. The window system tells it only once it has
// framed the window; until then the margins last seen on another window stand in, or an
// estimate of a common title bar.
QMargins rahmenraender(const QWindow* fenster);

// The client geometry for a window that asks for `gewuenscht` (client area) so that its frame
// lies inside `frei`: narrower and lower where the frame is larger than the area, moved inside
// where it sticks out, unchanged otherwise.
QRect einpassen(const QRect& gewuenscht, const QMargins& rand, const QRect& frei);

} // namespace kelvo
