/*
 * Fliesslayout owns its items in a list and places them left to right, starting a new row when the
 * next one would pass the right edge. anordnen both places the items for setGeometry and measures
 * them for heightForWidth, so the height reported for a width is the height that width lays out.
 * sizeHint asks for a single row and minimumSize only for the widest item, and the height for
 * width gives the wrapped rows their room.
 */
#include "widgets/fliesslayout.h"

#include <QWidget>

#include <algorithm>

Fliesslayout::Fliesslayout(QWidget* eltern, int abstand) : QLayout(eltern), m_abstand(abstand)
{
    // No margins by default; margins set later are counted by anordnen and the sizes.
    setContentsMargins(0, 0, 0, 0);
}

Fliesslayout::~Fliesslayout()
{
    // takeAt gives nullptr once the list is empty, which ends the loop after every owned item is
    // deleted.
    while (QLayoutItem* e = takeAt(0))
        delete e;
}

void Fliesslayout::addItem(QLayoutItem* eintrag)
{
    m_eintraege.append(eintrag);
}

int Fliesslayout::count() const
{
    return int(m_eintraege.size());
}

QLayoutItem* Fliesslayout::itemAt(int i) const
{
    return m_eintraege.value(i);
}

QLayoutItem* Fliesslayout::takeAt(int i)
{
    // An index out of range gives nullptr instead of asserting.
    return i >= 0 && i < m_eintraege.size() ? m_eintraege.takeAt(i) : nullptr;
}

Qt::Orientations Fliesslayout::expandingDirections() const
{
    // Expands in neither direction: spare room stays empty beside and below the items.
    return {};
}

bool Fliesslayout::hasHeightForWidth() const
{
    return true;
}

int Fliesslayout::heightForWidth(int breite) const
{
    // Measured with zero height, since only the width decides where rows break.
    return anordnen(QRect(0, 0, breite, 0), true);
}

QSize Fliesslayout::minimumSize() const
{
    // As narrow as its widest control: everything else may go to another row.
    QSize s;
    for (const QLayoutItem* e : m_eintraege)
        s = s.expandedTo(e->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize Fliesslayout::sizeHint() const
{
    // All in one row where there is room for it.
    int breite = 0, hoehe = 0;
    for (const QLayoutItem* e : m_eintraege) {
        if (e->isEmpty())
            continue;
        // Spacing goes only between visible items: widths 50 and 70 with spacing 6 give 126.
        breite += (breite > 0 ? m_abstand : 0) + e->sizeHint().width();
        hoehe = std::max(hoehe, e->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {breite + m.left() + m.right(), hoehe + m.top() + m.bottom()};
}

void Fliesslayout::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    anordnen(r, false);
}

int Fliesslayout::anordnen(const QRect& r, bool nurMessen) const
{
    const QRect innen = r.marginsRemoved(contentsMargins());
    int x = innen.x(), y = innen.y(), zeilenhoehe = 0;
    for (QLayoutItem* e : m_eintraege) {
        if (e->isEmpty())
            continue;
        // An item wider than the row is narrowed to the row's width, so it takes a row of its own
        // instead of reaching past the edge.
        const QSize s = e->sizeHint().boundedTo(QSize(innen.width(), QWIDGETSIZE_MAX));
        // A row breaks only after something stands in it: width 100, spacing 6, items of 60 and 40
        // put the second at 66, ending at 106, so it wraps.
        if (x > innen.x() && x + s.width() > innen.right() + 1) {
            x = innen.x();
            y += zeilenhoehe + m_abstand;
            zeilenhoehe = 0;
        }
        if (!nurMessen)
            e->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_abstand;
        zeilenhoehe = std::max(zeilenhoehe, s.height());
    }
    const QMargins m = contentsMargins();
    // Height from the rectangle's top: the last row's bottom less r.y(), plus the bottom margin;
    // with no visible items it is just the two margins.
    return y + zeilenhoehe - r.y() + m.bottom();
}
