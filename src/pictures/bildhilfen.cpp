/*
 * Draws the pictures shown in place of one that cannot be displayed, and works out the size at
 * which a picture fits an area.
 */
#include "pictures/bildhilfen.h"

#include <QColor>
#include <QPainter>

void Bild_pruefen(QImage& bild)
{
    // Replaced when either side is zero, which includes a null image.
    if (bild.width() != 0 && bild.height() != 0)
        return;
    bild = QImage(100, 100, QImage::Format_RGB32);
    bild.fill(Qt::red);
    QPainter maler(&bild);
    maler.setPen(Qt::black);
    maler.drawRect(0, 0, 99, 99);
    maler.drawText(QRect(20, 50, 80, 50), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Bildfehler!"));
}

void Fehlerbild(QImage& bild, const QString& zeile1, const QString& zeile2)
{
    bild = QImage(800, 400, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setPen(Qt::black);
    maler.drawRect(0, 0, 799, 399);
    QFont schrift = maler.font();
    // 20 points on a 96 dpi screen, fixed so the picture looks the same everywhere.
    schrift.setPixelSize(27);
    maler.setFont(schrift);
    maler.setPen(Qt::red);
    maler.drawText(QRect(0, 0, 800, 40), Qt::AlignLeft | Qt::AlignTop, zeile1);
    maler.drawText(QRect(0, 30, 800, 40), Qt::AlignLeft | Qt::AlignTop, zeile2);
}

namespace kelvo {

QSize einpassGroesse(QSize bild, int a, int b)
{
    if (bild.width() <= 0 || bild.height() <= 0)
        bild = QSize(100, 100);
    qint64 w = a;
    // Products are taken in 64 bits so a times the height cannot overflow int. With a = 200, b =
    // 100: 400 x 300 gives h = 150, not above a, so 200 x 150; 300 x 600 gives h = 400, so w = 200
    // * 100 / 400 = 50, giving 50 x 100.
    qint64 h = qint64(a) * bild.height() / bild.width();
    if (h > a) {
        w = qint64(a) * b / h;
        h = b;
    }
    return QSize(int(w), int(h));
}

} // namespace kelvo
