#include "editor/seiten.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(Seiten, SchriftenseiteMitZweiFamilien)
{
    const QString seite = schriftenseite(QStringLiteral("ABCabc"),
                                         {QStringLiteral("Serif A"), QStringLiteral("B&C")});
    const QStringList zeilen = seite.split(QStringLiteral("\r\n"));
    ASSERT_EQ(zeilen.size(), 7 + 2 * 2 + 2);
    EXPECT_EQ(zeilen[0], QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 "
                                        "Transitional//EN\">"));
    EXPECT_EQ(zeilen[6], QStringLiteral("<body>"));
    EXPECT_EQ(zeilen[7], QStringLiteral("<div  style=\"font-size:3em; font-family:Serif "
                                        "A\">ABCabc   Serif A</div>"));
    EXPECT_EQ(zeilen[8], QString());
    EXPECT_EQ(zeilen[9], QStringLiteral("<div  style=\"font-size:3em; font-family:B&amp;C\">"
                                        "ABCabc   B&amp;C</div>"));
    EXPECT_EQ(zeilen[11], QStringLiteral("</body>"));
    EXPECT_EQ(zeilen[12], QStringLiteral("</html>"));
}

TEST(Seiten, Downloadliste)
{
    EXPECT_EQ(downloadliste({QStringLiteral("a.pdf"), QStringLiteral("Tom & \"Jerry\".pdf")}),
              QStringLiteral("\r\n<li><a href=\"download_pdf.php?a=a5/a.pdf&b=a.pdf\">a.pdf</a> "
                             "<span class=\"pdf\">PDF</span></li>"
                             "\r\n<li><a href=\"download_pdf.php?a=a5/Tom%20%26%20%22Jerry%22.pdf"
                             "&b=Tom%20%26%20%22Jerry%22.pdf\">Tom &amp; &quot;Jerry&quot;.pdf</a> "
                             "<span class=\"pdf\">PDF</span></li>"));
    EXPECT_EQ(downloadliste({}), QString());
}
