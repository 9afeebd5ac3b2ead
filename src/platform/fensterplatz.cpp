/*
 * Places windows on the screens: it finds the usable area for a point and reads a window's frame
 * margins, keeping the last real ones in a file-wide value for windows not yet framed. It then
 * shifts or shrinks a client rectangle so that its frame fits that area.
 */
#include "platform/fensterplatz.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace kelvo
{

namespace
{
// A title bar and thin borders; replaced by what the window system reports for the first
// framed window.
QMargins g_zuletztGesehen(4, 30, 4, 4);
} // namespace

QRect verfuegbareFlaeche(const QPoint& punkt)
{
    if (QScreen* s = QGuiApplication::screenAt(punkt))
        return s->availableGeometry();
    const QScreen* naechster = QGuiApplication::primaryScreen();
    int abstand = INT_MAX;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        // Gap from the point to the screen along x, zero inside it; for a screen spanning 0..1919
        // and x = 2000 it is 81, and the screen with the least dx + dy wins.
        const int dx = std::max({g.left() - punkt.x(), 0, punkt.x() - g.right()});
        const int dy = std::max({g.top() - punkt.y(), 0, punkt.y() - g.bottom()});
        if (dx + dy < abstand) {
            abstand = dx + dy;
            naechster = s;
        }
    }
    return naechster ? naechster->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins rahmenraender(const QWindow* fenster)
{
    if (fenster && (fenster->flags() & Qt::FramelessWindowHint))
        return {};
    if (fenster) {
        const QMargins m = fenster->frameMargins();
        if (!m.isNull()) {
            // Remembered so later windows that report no margins of their own get these.
            g_zuletztGesehen = m;
            return m;
        }
    }
    return g_zuletztGesehen;
}

QRect einpassen(const QRect& gewuenscht, const QMargins& rand, const QRect& frei)
{
    QRect rahmen = gewuenscht.marginsAdded(rand);
    rahmen.setWidth(std::min(rahmen.width(), frei.width()));
    rahmen.setHeight(std::min(rahmen.height(), frei.height()));
    // The upper bound is never below frei.left() because the width was capped first; a 408-wide
    // frame at left 1796 in an area 0..1919 moves to 1512.
    rahmen.moveLeft(std::clamp(rahmen.left(), frei.left(), frei.right() - rahmen.width() + 1));
    rahmen.moveTop(std::clamp(rahmen.top(), frei.top(), frei.bottom() - rahmen.height() + 1));
    return rahmen.marginsRemoved(rand);
}

} // namespace kelvo
