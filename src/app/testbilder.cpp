#include "app/testbilder.h"

#include "core/hilfen.h"
#include "core/programm.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

QColor Spektralfarbe(int n)
{
    if (n < -255 || n >= 1280)
        return QColor(0, 0, 0);
    if (n < 0)
        return QColor(0, 0, n + 255);
    if (n < 256)
        return QColor(0, n, 255);
    if (n < 512)
        return QColor(0, 255, 511 - n);
    if (n < 768)
        return QColor(n - 512, 254, 0); // 254: the green of the written value $FC00 + n
    if (n < 1024)
        return QColor(255, 1023 - n, 0);
    return QColor(1279 - n, 0, 0);
}

void Spektrum_malen(QPainter& p, int oben, int breite, int hoehe)
{
    int d = breite - 1;
    for (int i = -205; i <= 1230; ++i) {
        const int h = static_cast<int>(std::nearbyint(double(breite) * (i + 255) / 1535.0));
        // Rectangles filled from corner to corner, whichever lies left: the first one, from
        // the band's right end to the picture's left edge, is the dark blue the band starts
        // with and stays at its left end.
        const int l = std::min(breite + 20 - h, breite + 20 - d);
        const int r = std::max(breite + 20 - h, breite + 20 - d);
        p.fillRect(QRect(l, oben - 20, r - l, hoehe), Spektralfarbe(i));
        d = h;
    }
}

namespace kelvo
{

QString testbildPfad(const QString& name)
{
    return Programmordner() + QStringLiteral("test/") + name + QStringLiteral(".jpg");
}

QImage testbildZeichnen(const QString& name, const QColor& farbe, QSize schirm)
{
    const int nummer = Zahl_aus_Text(name);
    const int b = 2 * schirm.width();
    const int h = 2 * schirm.height();
    QImage bild(b, h, QImage::Format_RGB32);
    if (bild.isNull())
        return bild;
    QPainter p(&bild);
    p.setPen(Qt::black);
    p.setBrush(nummer == 3 ? QColor(255, 255, 0) : QColor(255, 0, 0));
    p.drawRect(0, 0, b - 1, h - 1);
    p.fillRect(QRect(QPoint(20, 20), QPoint(b - 41, h - 41)), farbe);

    // Arial's metric twin, so that the lines keep their places; sizes in points at 96 dpi.
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    schrift.setStyleHint(QFont::SansSerif);
    p.setPen(Qt::white);
    const auto text = [&](int punkte, int x, int y, const QString& t) {
        schrift.setPixelSize((punkte * 96 + 36) / 72);
        p.setFont(schrift);
        p.drawText(x, y + QFontMetrics(schrift).ascent(), t);
    };
    text(50, 800, 320, QStringLiteral("Klicken Sie auf \"Originalgröße\""));
    text(50, 800, 420, QStringLiteral("oder \"Bildschirmgröße\"."));
    text(28, 800, 720,
         QStringLiteral("Sie können das Bild \"ziehen\" (linke Maus drücken und bewegen)"));
    text(28, 800, 920, QStringLiteral("Zurück: Esc-Taste (links oben)"));
    text(28, 700, 1120,
         QStringLiteral("Wichtig ist das jeweilige Kontextmenü: Klick auf rechte Maustaste."));
    text(96, 800, 520, QStringLiteral("Testbild ") + Rest_ab(name, 9));

    Spektrum_malen(p, h - 300, b, 300);
    return bild;
}

} // namespace kelvo
