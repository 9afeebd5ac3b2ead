/*
 * Checks the list of fractions n/d whose interval lies near 500 cents. Each line holds the
 * fraction and its cent value with a comma decimal, two spaces apart.
 */
#include "tools/quartensuche.h"

#include <QMap>
#include <gtest/gtest.h>

namespace
{

TEST(Quartensuche, BruecheNahe500Cent)
{
    const QStringList zeilen = kelvo::quartenbrueche();
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_EQ(zeilen.first(), QStringLiteral("171/128  501,423017863077"));

    // Nothing below 128; the last n looked at for a denominator is the first above 4/3 of it
    // (21846/16384, 43691/32768, 87382/65536 are listed).
    QMap<int, QStringList> jeNenner;
    // Groups the numerators by denominator and requires every cent value to lie between 498 and
    // 502; the denominators run over powers of two from 128 to 65536.
    for (const QString& z : zeilen) {
        const QStringList teile = z.split(QStringLiteral("  "));
        ASSERT_EQ(teile.size(), 2) << z.toStdString();
        const QStringList bruch = teile[0].split(QLatin1Char('/'));
        jeNenner[bruch[1].toInt()].append(bruch[0]);
        bool zahl = false;
        const double cent =
            QString(teile[1]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&zahl);
        EXPECT_TRUE(zahl && cent > 498 && cent < 502) << z.toStdString();
    }
    const QMap<int, QStringList> erwartet = {
        {128, {"171"}},
        {256, {"342"}},
        {512, {"683"}},
        {1024, {"1366"}},
        {2048, {"2731"}},
        {4096, {"5462"}},
        {8192, {"10923"}},
        {16384, {"21845", "21846"}},
        {32768, {"43690", "43691"}},
        {65536, {"87380", "87381", "87382"}},
    };
    EXPECT_EQ(jeNenner, erwartet);
    EXPECT_EQ(zeilen.last(), QStringLiteral("87382/65536  498,058207351814"));
}

} // namespace
