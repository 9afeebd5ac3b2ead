#pragma once
// The area of the editing window that shows the picture fitted into it, reports the mouse
// in picture coordinates and draws a preview (the stroke being drawn, the lettering or the
// picture about to be placed) over the picture.

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace kelvox
{

class Bildflaeche : public QWidget
{
    Q_OBJECT
public:
    explicit Bildflaeche(QWidget* eltern = nullptr);

    void setBild(const QImage& bild);
    // Drawn after the picture with the painter in picture coordinates, clipped to it.
    void setVorschau(std::function<void(QPainter&)> vorschau);

    // Where the picture is shown, in this widget's coordinates.
    QRectF anzeige() const;

signals:
    void gedrueckt(QPointF bildpunkt);
    void gezogen(QPointF bildpunkt);
    void losgelassen(QPointF bildpunkt);
    void bewegt(QPointF bildpunkt);
    void verlassen();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    QPointF bildpunkt(const QPointF& p) const;

    QImage m_bild;
    QPixmap m_skaliert; // the picture at its shown size, made again when either changes
    std::function<void(QPainter&)> m_vorschau;
    bool m_gedrueckt = false;
};

} // namespace kelvox
