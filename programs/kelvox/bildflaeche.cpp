/*
 * Shows the picture scaled into the rectangle from Anzeige_Rechteck, caching the scaled pixmap
 * until the picture or widget size changes, and paints an optional preview callback over it in
 * picture coordinates. Mouse positions are converted with Bildpunkt; a left press starts a drag,
 * moves become gezogen while pressed and bewegt otherwise, and the matching release ends it.
 */
#include "kelvox/bildflaeche.h"

#include "kelvox/geometrie.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvox
{

Bildflaeche::Bildflaeche(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("Bildflaeche"));
    // Without tracking, moves without a pressed button would not arrive, and hover previews would
    // get no bewegt signals.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(200, 200);
    setCursor(Qt::CrossCursor);
}

void Bildflaeche::setBild(const QImage& bild)
{
    m_bild = bild;
    m_skaliert = QPixmap();
    update();
}

void Bildflaeche::setVorschau(std::function<void(QPainter&)> vorschau)
{
    m_vorschau = std::move(vorschau);
    update();
}

QRectF Bildflaeche::anzeige() const
{
    return Anzeige_Rechteck(m_bild.size(), size());
}

QPointF Bildflaeche::bildpunkt(const QPointF& p) const
{
    return Bildpunkt(p, anzeige(), m_bild.size());
}

void Bildflaeche::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(96, 96, 96));
    const QRectF ziel = anzeige();
    if (ziel.isEmpty())
        return;
    // Rescales only after setBild or resizeEvent cleared the cache or the size differs, so
    // repaints during mouse moves reuse the pixmap.
    if (m_skaliert.isNull() || m_skaliert.size() != ziel.size().toSize())
        m_skaliert = QPixmap::fromImage(
            m_bild.scaled(ziel.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.drawPixmap(ziel.topLeft(), m_skaliert);
    if (m_vorschau) {
        p.setClipRect(ziel);
        p.translate(ziel.topLeft());
        // This scaling lets preview callbacks draw in picture pixels, the same coordinates the
        // mouse signals carry.
        p.scale(ziel.width() / m_bild.width(), ziel.height() / m_bild.height());
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
        m_vorschau(p);
    }
}

void Bildflaeche::resizeEvent(QResizeEvent*)
{
    m_skaliert = QPixmap();
}

void Bildflaeche::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_gedrueckt = true;
    emit gedrueckt(bildpunkt(e->position()));
}

void Bildflaeche::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF p = bildpunkt(e->position());
    if (m_gedrueckt)
        emit gezogen(p);
    else
        emit bewegt(p);
}

void Bildflaeche::mouseReleaseEvent(QMouseEvent* e)
{
    // A release without a tracked left press is ignored.
    if (e->button() != Qt::LeftButton || !m_gedrueckt)
        return;
    m_gedrueckt = false;
    emit losgelassen(bildpunkt(e->position()));
}

void Bildflaeche::leaveEvent(QEvent*)
{
    emit verlassen();
}

} // namespace kelvox
