#include "editor/zeilenwerkzeuge.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(Zeilenwerkzeuge, FundzeilenZaehlenJedeZeileEinmal)
{
    const struct {
        const char* text;
        const char* such;
        int anzahl, erste;
    } faelle[] = {
        {"x\r\nab ab\r\ny", "ab", 1, 1},       // two hits in one line count once
        {"OK\r\nuAu\r\nau\r\nAU", "au", 3, 1}, // A–Z fold
        {"abc", "x", 0, -1},
        {"a\r\nb\r\nc", "", 3, 0},       // empty text: every line
        {"aaaa\naaaa\n", "a", 2, 0},     // one character, many hits
        {"Äpfel\näpfel", "äpfel", 1, 1}, // only A–Z fold
        {"ab\nc", "b\nc", 1, 0},
    };
    for (const auto& f : faelle) {
        const Zeilenfund z = fundzeilen(QByteArrayView(f.text), QByteArrayView(f.such));
        EXPECT_EQ(z.anzahl, f.anzahl) << f.text << " / " << f.such;
        EXPECT_EQ(z.erste, f.erste) << f.text << " / " << f.such;
    }
}

TEST(Zeilenwerkzeuge, NaechsteUndVorigeFundzeile)
{
    // Line 0 "OK", then three lines with "ton", then one without.
    const QByteArray t = "OK\r\nTon a\r\nb ton\r\nTON\r\nende";
    const struct {
        int zeile;
        bool abwaerts;
        int erwartet;
    } faelle[] = {
        {0, true, 1},  {1, true, 2},  {2, true, 3},   {3, true, -1},  {4, true, -1},
        {4, false, 3}, {3, false, 2}, {1, false, -1}, {0, false, -1}, {9, true, -1},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(fundzeileAb(t, "ton", f.zeile, f.abwaerts), f.erwartet)
            << f.zeile << (f.abwaerts ? " u" : " o");
    // A hit at the very start and at the very end of the text.
    EXPECT_EQ(fundzeileAb("ab\nx\nab", "ab", 1, false), 0);
    EXPECT_EQ(fundzeileAb("ab\nx\nab", "ab", 1, true), 2);
}

TEST(Zeilenwerkzeuge, AlleErsetzen)
{
    const struct {
        const char *text, *alt, *neu, *erwartet;
    } faelle[] = {
        {"aXa", "a", "b", "bXb"},
        {"aaa", "aa", "b", "ba"},             // left to right, no overlaps
        {"ab ab", "ab", "xaby", "xaby xaby"}, // the new text holds the old: no second pass
        {"Ab ab", "ab", "c", "Ab c"},         // case-sensitive
        {"abc", "", "x", "abc"},              // empty search text: nothing
        {"abc", "z", "x", "abc"},
        {"a\r\nb", "\r\n", "", "ab"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(alleErsetzen(f.text, f.alt, f.neu), QByteArray(f.erwartet)) << f.text;
}

TEST(Zeilenwerkzeuge, ErsetzungstabelleAufSeiteMitAllenAltenTags)
{
    const QByteArray seite =
        "<meta http-equiv=content-type content=\"text/html; charset=iso-8859-1\">\r\n"
        "<img src=\"a.jpg\" align= \"right\" border=\"0\">\r\n"
        "<img src=\"b.jpg\" align=\"right\">\r\n"
        "<a name=\"autor\">X</a>\r\n"
        "<font size=\"+1\">gross</font> <font color=\"#0000FF\">blau</font>\r\n"
        "<p align=\"justify\">Text</p>\r\n"
        "<FONT size=\"+1\">";
    const QByteArray erwartet = "<meta charset=\"UTF-8\">\r\n"
                                "<img src=\"a.jpg\" style=\"float:right;\"  >\r\n"
                                "<img src=\"b.jpg\" style=\"float:right;\">\r\n"
                                "<a id=\"autor\">X</a>\r\n"
                                "<span style=\"font-size:1.5em;\">gross</span> "
                                "<span style=\"color:#0000ff;\">blau</span>\r\n"
                                "<p style=\"text-align:justify;\">Text</p>\r\n"
                                "<FONT size=\"+1\">";
    EXPECT_EQ(tabelleAnwenden(seite), erwartet);
}

TEST(Zeilenwerkzeuge, TabsAufFuenfzigerStopps)
{
    const QByteArray b48(48, ' ');
    const struct {
        QByteArray text, erwartet;
    } faelle[] = {
        {"ab\tc", "ab" + b48 + "c"},
        {"\tx", "x"}, // tab at length 0 adds nothing
        {"ab\tc\r\n\tx\r\nab\tc", "ab" + b48 + "c\r\nx\r\nab" + b48 + "c"}, // per line
        {QByteArray(50, 'x') + "\ty", QByteArray(50, 'x') + "y"},
        {"\xc3\xa4\tc", "\xc3\xa4" + b48 + "c"}, // bytes, not characters
    };
    for (const auto& f : faelle)
        EXPECT_EQ(tabsZuLeerzeichen(f.text), f.erwartet) << f.text.constData();
}

TEST(Zeilenwerkzeuge, GleicheZeilen)
{
    EXPECT_EQ(gleicheZeilen("a\nb\na"), "001 003a\n002    b\n003    a");
    // Chains point at the next equal line; a repeated empty line gets only its number.
    EXPECT_EQ(gleicheZeilen("x\n\nx\n\nx").split('\n'),
              QByteArrayList({"001 003x", "002", "003 005x", "004    ", "005    x"}));
    const QByteArrayList r =
        gleicheZeilen(QByteArray(1000, 'z').replace("z", "z\n").chopped(1)).split('\n');
    EXPECT_EQ(r[998], "999 1000z");
    EXPECT_EQ(r[999], "1000    z");
    // The editor's line breaks, the trimming of blanks and control characters only, and an
    // empty text as the editor's one empty line.
    const struct {
        QByteArray text;
        Raender raender;
        QByteArray erwartet;
    } faelle[] = {
        {"a\r\nb\ra\n", Raender::bleiben, "001 003a\n002    b\n003    a\n004    "},
        {"a\r\n  b \r\n\ta\x01", Raender::weg, "001 003a\n002    b\n003    a"},
        {"\xc2\xa0"
         "a\n a",
         Raender::weg,
         "001    \xc2\xa0"
         "a\n002    a"},
        {" a\na", Raender::bleiben, "001     a\n002    a"},
        {"", Raender::weg, "001    "},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(gleicheZeilen(f.text, f.raender), f.erwartet) << f.text.constData();

    // Against the plain definition, on many lines of few texts.
    QByteArrayList zeilen;
    for (int i = 0; i < 3000; ++i)
        zeilen.append(QByteArray::number((i * 7919) % 97 % 13 * 11));
    QByteArrayList erwartet;
    for (int i = 0; i < zeilen.size(); ++i) {
        int j = i + 1;
        while (j < zeilen.size() && zeilen[j] != zeilen[i])
            ++j;
        erwartet.append(QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')).toLatin1() +
                        (j < zeilen.size()
                             ? QStringLiteral(" %1").arg(j + 1, 3, 10, QLatin1Char('0')).toLatin1()
                             : QByteArray("    ")) +
                        zeilen[i]);
    }
    EXPECT_EQ(gleicheZeilen(zeilen.join('\n')).split('\n'), erwartet);
}
