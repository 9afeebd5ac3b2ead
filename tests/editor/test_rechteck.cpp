#include "editor/rechteck.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace
{
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(Rechteck, ElementeJeSpalte)
{
    const struct {
        const char* zeile;
        int anzahl;
    } faelle[] = {
        {"abc", 3},
        {"Bär", 3},     // a table character is one column
        {"a&amp;b", 3}, // a reference in the text is one column
        {"&#228;&#xE4;x", 3},
        {"Tom & Jerry; Asterix", 20}, // no reference: every character its own column
        {"a&b", 3},                   // "&" without ";"
        {"&;&x y;", 7},
        {"\xf0\x9f\x98\x80x", 2}, // a character outside the BMP
        {"", 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(elementeZerlegen(s(f.zeile)).size(), f.anzahl) << f.zeile;
}

TEST(Rechteck, AusschneidenUndEinfuegen)
{
    const QStringList zeilen = {s("1234567890"), s("äbcdefg"), s("ab"), s("x&yz!zz"), s("abäde")};
    const Rechteckschnitt r = rechteckAusschneiden(zeilen, 3, 6);
    EXPECT_EQ(r.rechteck, QStringList({s("345"), s("cde"), s(""), s("yz!"), s("äde")}));
    EXPECT_EQ(r.rest, QStringList({s("1267890"), s("äbfg"), s("ab"), s("x&zz"), s("ab")}));
    // Back in at the same column gives the lines as they were.
    EXPECT_EQ(rechteckEinfuegen(r.rest, r.rechteck, 3), zeilen);
    // Fewer rectangle lines than lines: the missing ones are empty.
    EXPECT_EQ(rechteckEinfuegen({s("abc"), s("def")}, {s("X")}, 2),
              QStringList({s("aXbc"), s("def")}));
    // Beyond the end of a line the block is appended.
    EXPECT_EQ(rechteckEinfuegen({s("ab")}, {s("X")}, 9), QStringList({s("abX")}));
}

TEST(Rechteck, LinealUndRaender)
{
    EXPECT_EQ(lineal({s("abc"), s("")}), s("1234567890"));
    EXPECT_EQ(lineal({s(""), s("")}), s(""));
    EXPECT_EQ(lineal({QString(11, QLatin1Char('x'))}), s("12345678901234567890"));
    EXPECT_EQ(raenderWeg({s("  a b\t"), s("\t\t"), s("x")}),
              QStringList({s("a b"), s(""), s("x")}));
    EXPECT_EQ(spaltenzahl(s("ä&lt;")), 2);
}
