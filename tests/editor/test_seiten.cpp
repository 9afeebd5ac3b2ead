/*
 * Tests two generated pages: a font sample page with one block per family, and a download list
 * with one list item per file name. Both cases put hostile names into the output and check that a
 * name stays a quoted CSS string, a percent-escaped URL part or escaped element text.
 */
#include "editor/seiten.h"

#include <gtest/gtest.h>

using namespace kelvo;

// The page has 7 header lines, two lines per family (its div and a blank line) and 2 closing
// lines. There is no CRLF after the last line, so splitting yields exactly 13 parts.
TEST(Seiten, SchriftenseiteMitZweiFamilien)
{
    const QString seite = schriftenseite(QStringLiteral("ABCabc"),
                                         {QStringLiteral("Serif A"), QStringLiteral("B&C")});
    const QStringList zeilen = seite.split(QStringLiteral("\r\n"));
    ASSERT_EQ(zeilen.size(), 7 + 2 * 2 + 2);
    EXPECT_EQ(zeilen[0], QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 "
                                        "Transitional//EN\">"));
    EXPECT_EQ(zeilen[6], QStringLiteral("<body>"));
    // A family name made only of letters, digits and blanks goes into font-family unquoted. The
    // element text is the sample, three blanks, then the name.
    EXPECT_EQ(zeilen[7], QStringLiteral("<div  style=\"font-size:3em; font-family:Serif "
                                        "A\">ABCabc   Serif A</div>"));
    EXPECT_EQ(zeilen[8], QString());
    // A name other than letters, digits and blanks is a CSS string.
    EXPECT_EQ(zeilen[9], QStringLiteral("<div  style=\"font-size:3em; font-family:&#39;B\\26 "
                                        "C&#39;\">ABCabc   B&amp;C</div>"));
    EXPECT_EQ(zeilen[11], QStringLiteral("</body>"));
    EXPECT_EQ(zeilen[12], QStringLiteral("</html>"));
}

// A font's name is the user's system's, and a font file can name itself anything: it ends
// neither the style, nor the attribute, nor becomes markup.
TEST(Seiten, SchriftenseiteMitBoesenNamen)
{
    const QString seite = schriftenseite(
        QStringLiteral("Abc"), {QStringLiteral("x\"><img src=q onerror=alert(1)>"),
                                QStringLiteral("a;}</style><script>alert(1)</script>'\\")});
    EXPECT_FALSE(seite.contains(QStringLiteral("<img"))) << seite.toStdString();
    EXPECT_FALSE(seite.contains(QStringLiteral("<script"))) << seite.toStdString();
    const QStringList zeilen = seite.split(QStringLiteral("\r\n"));
    ASSERT_EQ(zeilen.size(), 7 + 2 * 2 + 2);
    // Quote, <, >, = and the parentheses become CSS hex escapes, each ending in a blank. In the
    // element text only < and > are escaped; the double quote stays.
    EXPECT_EQ(zeilen[7], QStringLiteral("<div  style=\"font-size:3em; font-family:&#39;x\\22 "
                                        "\\3e \\3c img src\\3d q onerror\\3d alert\\28 1\\29 "
                                        "\\3e &#39;\">Abc   x\"&gt;&lt;img src=q "
                                        "onerror=alert(1)&gt;</div>"));
    // In the style: one string, no ";" or "}" or quote of its own.
    const QString stil =
        zeilen[9].section(QLatin1Char('"'), 1, 1).replace(QStringLiteral("&#39;"), "'");
    // The one semicolon is the one after font-size, and the two apostrophes open and close the
    // name's string. So the name's own semicolon, brace, apostrophe and backslash were all
    // escaped.
    EXPECT_EQ(stil.count(QLatin1Char(';')), 1) << stil.toStdString();
    EXPECT_FALSE(stil.contains(QLatin1Char('}'))) << stil.toStdString();
    EXPECT_EQ(stil.count(QLatin1Char('\'')), 2) << stil.toStdString();
}

// Each entry starts with a CRLF. The name appears twice in the href, after the fixed a5/ folder
// and as parameter b, percent-encoded including &, quote and blank. In the link text only & is
// escaped.
TEST(Seiten, Downloadliste)
{
    EXPECT_EQ(downloadliste({QStringLiteral("a.pdf"), QStringLiteral("Tom & \"Jerry\".pdf")}),
              QStringLiteral("\r\n<li><a href=\"download_pdf.php?a=a5/a.pdf&b=a.pdf\">a.pdf</a> "
                             "<span class=\"pdf\">PDF</span></li>"
                             "\r\n<li><a href=\"download_pdf.php?a=a5/Tom%20%26%20%22Jerry%22.pdf"
                             "&b=Tom%20%26%20%22Jerry%22.pdf\">Tom &amp; \"Jerry\".pdf</a> "
                             "<span class=\"pdf\">PDF</span></li>"));
    EXPECT_EQ(downloadliste({}), QString());
    // In the URL, =, the apostrophe and < > are percent-encoded as well. In the link text the
    // apostrophe stays.
    EXPECT_EQ(downloadliste({QStringLiteral("<script>x&y=1'.pdf")}),
              QStringLiteral("\r\n<li><a href=\"download_pdf.php?a=a5/%3Cscript%3Ex%26y%3D1%27.pdf"
                             "&b=%3Cscript%3Ex%26y%3D1%27.pdf\">&lt;script&gt;x&amp;y=1'.pdf</a> "
                             "<span class=\"pdf\">PDF</span></li>"));
}
