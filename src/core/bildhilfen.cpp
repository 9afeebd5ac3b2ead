#include "core/bildhilfen.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace
{

// Text written with its top-left corner at (x, y), like the canvas text of the first
// version; QPainter places text by its baseline.
void textOben(QPainter& maler, int x, int y, const QString& text)
{
    maler.drawText(x, y + QFontMetrics(maler.font()).ascent(), text);
}

// Fill with the brush and a one-pixel black frame, as a canvas rectangle draws it.
void rechteck(QPainter& maler, int breite, int hoehe, const QColor& fuellung)
{
    maler.setPen(QPen(Qt::black, 1));
    maler.setBrush(fuellung);
    maler.drawRect(0, 0, breite - 1, hoehe - 1);
}

} // namespace

void Bild_pruefen(QImage& bild)
{
    if (bild.width() != 0 && bild.height() != 0)
        return;
    bild = QImage(100, 100, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    rechteck(maler, 100, 100, Qt::red);
    maler.setPen(Qt::black);
    textOben(maler, 20, 50, QStringLiteral("Bildfehler!"));
}

void Fehlerbild(QImage& bild, const QString& zeile1, const QString& zeile2)
{
    bild = QImage(800, 400, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    rechteck(maler, 800, 400, Qt::white);
    QFont schrift = maler.font();
    // 20 points on a 96 dpi screen; in pixels so the picture is the same on every machine.
    schrift.setPixelSize(27);
    maler.setFont(schrift);
    maler.setPen(Qt::red);
    textOben(maler, 0, 0, zeile1);
    textOben(maler, 0, 30, zeile2);
}

void Masse_einpassen(int breite, int hoehe, int max, int& neue_breite, int& neue_hoehe)
{
    // 64-bit products: camera pictures times a large max overflow an int.
    if (breite > hoehe) {
        neue_breite = max;
        neue_hoehe = static_cast<int>(qint64(max) * hoehe / breite);
    } else {
        neue_hoehe = max;
        neue_breite = hoehe == 0 ? max : static_cast<int>(qint64(max) * breite / hoehe);
    }
}

QSize Bild_einpassen_Groesse(int breite, int hoehe, int a, int b)
{
    if (breite == 0 || hoehe == 0)
        breite = hoehe = 100;
    qint64 w = a;
    qint64 h = qint64(a) * hoehe / breite;
    if (h > a) {
        w = qint64(a) * b / h;
        h = b;
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

QImage Bild_einpassen(QImage& bild, int a, int b)
{
    Bild_pruefen(bild);
    const QSize groesse = Bild_einpassen_Groesse(bild.width(), bild.height(), a, b);
    if (groesse.isEmpty())
        return QImage();
    QImage ziel(groesse, QImage::Format_RGB32);
    ziel.fill(Qt::white);
    QPainter maler(&ziel);
    maler.setRenderHint(QPainter::SmoothPixmapTransform);
    maler.drawImage(QRect(QPoint(0, 0), groesse), bild);
    return ziel;
}
