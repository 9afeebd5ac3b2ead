#pragma once
// Every window fits the screen it opens on: its frame lies inside the screen's available area,
// and content that needs more room than the area gives scrolls instead of reaching past it.

#include <QRect>

class QWidget;

namespace kelvo
{

// Fits the window (its frame) into the available area of its screen. A window larger than the
// area takes the area; where its controls need more, they go into a scrolled area, once.
void fensterEinpassen(QWidget* fenster);

// Places the window so that its frame, title bar included, takes `rahmen`, then fits it.
void rahmenSetzen(QWidget* fenster, const QRect& rahmen);

// Shows the window in front of the others, restored when it was minimised, with the focus.
void nachVorne(QWidget* fenster);

// The available area of the screen the window is on (or opens on).
QRect verfuegbareFlaeche(const QWidget* fenster);

// Fits every window the program shows, as it is shown, when the program resizes it, and once
// more when the window system has framed it and the real frame is known.
void fensterplatzUeberwachen();

} // namespace kelvo
