#include "app/testbilder.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace
{

struct Farbfall {
    int n;
    int rot, gruen, blau;
};

TEST(Testbilder, Spektralfarbe)
{
    const Farbfall faelle[] = {
        {-300, 0, 0, 0},   {-256, 0, 0, 0},    {-255, 0, 0, 0},    {-1, 0, 0, 254},
        {0, 0, 0, 255},    {255, 0, 255, 255}, {256, 0, 255, 255}, {511, 0, 255, 0},
        {512, 0, 254, 0},  {767, 255, 254, 0}, {768, 255, 255, 0}, {1023, 255, 0, 0},
        {1024, 255, 0, 0}, {1200, 79, 0, 0},   {1279, 0, 0, 0},    {1280, 0, 0, 0},
        {1300, 0, 0, 0},
    };
    for (const Farbfall& f : faelle)
        EXPECT_EQ(Spektralfarbe(f.n), QColor(f.rot, f.gruen, f.blau)) << f.n;
}

// The picture on a 1000 x 700 screen: 2000 x 1400, a margin, the colour, white lines of text
// and the colour band at the bottom.
TEST(Testbilder, BildMitRandTextUndFarbband)
{
    const QColor teal(0, 128, 128);
    const QImage bild = kelvo::testbildZeichnen(QStringLiteral("testbild02"), teal, {1000, 700});
    ASSERT_EQ(bild.size(), QSize(2000, 1400));
    EXPECT_EQ(bild.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(bild.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(bild.pixelColor(1959, 700), teal);
    EXPECT_EQ(bild.pixelColor(1960, 700), QColor(255, 0, 0));
    EXPECT_EQ(bild.pixelColor(1000, 1000), teal);
    EXPECT_EQ(
        kelvo::testbildZeichnen(QStringLiteral("testbild03"), teal, {1000, 700}).pixelColor(10, 10),
        QColor(255, 255, 0));

    // "Testbild 02" in 128-pixel letters from (800, 520): white within its first line.
    int weiss = 0;
    for (int y = 520; y < 650; ++y)
        for (int x = 800; x < 1400; ++x)
            weiss += bild.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(weiss, 2000);
    for (int x = 0; x < 2000; x += 7)
        ASSERT_NE(bild.pixelColor(x, 1000), QColor(Qt::white)) << x;

    // The band, 300 rows from 1080 down, runs from right to left through blue, cyan, green,
    // yellow and red.
    const int y = 1250;
    EXPECT_EQ(bild.pixelColor(1000, 1079), teal);
    const auto stelle = [&](const QColor& farbe) {
        for (int x = 21; x < 1960; ++x)
            if (bild.pixelColor(x, y) == farbe)
                return x;
        return -1;
    };
    const int blau = stelle(QColor(0, 0, 255));
    const int cyan = stelle(QColor(0, 255, 255));
    const int gruen = stelle(QColor(0, 254, 0));
    const int gelb = stelle(QColor(255, 254, 0));
    const int rot = stelle(QColor(255, 0, 0));
    EXPECT_GT(blau, cyan);
    EXPECT_GT(cyan, gruen);
    EXPECT_GT(gruen, gelb);
    EXPECT_GT(gelb, rot);
    EXPECT_GT(rot, 21);
    EXPECT_EQ(bild.pixelColor(1000, 1379), bild.pixelColor(1000, y));
}

} // namespace
