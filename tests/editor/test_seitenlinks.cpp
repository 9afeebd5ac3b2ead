/*
 * Tests how link values are found in HTML bytes, each with its 1-based line, including srcset
 * lists, style attributes and style elements. It also tests the same search over plain CSS, how a
 * link resolves to a local file path, and conversion of legacy-encoded pages to UTF-8. Failure
 * messages print each link as value@line.
 */
#include "editor/seitenlinks.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace
{

// A named case pairs HTML with the exact links expected, in order of appearance.
struct Fall {
    const char* name;
    const char* html;
    QList<Seitenlink> links;
};

Seitenlink l(const char* wert, int zeile)
{
    return {QString::fromUtf8(wert), zeile};
}

// Renders found links as "value@line" for the failure message.
std::string alsText(const QList<Seitenlink>& links)
{
    std::string s;
    for (const Seitenlink& k : links)
        s += k.wert.toStdString() + "@" + std::to_string(k.zeile) + " ";
    return s;
}

} // namespace

namespace kelvo
{
// Googletest looks up PrintTo in the namespace of the printed type, so it must sit in kelvo for
// mismatches to show value@line.
void PrintTo(const Seitenlink& k, std::ostream* os)
{
    *os << k.wert.toStdString() << "@" << k.zeile;
}
} // namespace kelvo

// Values are read as a browser's parser would read them. Quotes are optional, and tag and
// attribute names ignore case. Values are trimmed, and references are decoded. A srcset splits
// only at commas followed by whitespace and gives each candidate its own line. CRLF counts as one
// line end and a lone CR as one. Comments, scripts, text outside tags, values left unterminated
// and empty values yield nothing.
TEST(Seitenlinks, WieEinBrowserLiest)
{
    const Fall faelle[] = {
        {"Anführungen",
         "<a href=\"a.html\">a</a>\n<img src='b.jpg'>\n<a href=c.html>c</a>",
         {l("a.html", 1), l("b.jpg", 2), l("c.html", 3)}},
        {"zwei in einer Zeile",
         "<p><a href=\"x.html\"><img src=\"x.jpg\"></a></p>",
         {l("x.html", 1), l("x.jpg", 1)}},
        {"Großbuchstaben und Blanks", "<IMG SRC = \"  b.jpg \n\" >", {l("b.jpg", 1)}},
        {"Zeichenreferenzen", "<a href=\"a.html?x=1&amp;y=2\">", {l("a.html?x=1&y=2", 1)}},
        {"srcset",
         "<img src=a.jpg\n srcset=\"a-1x.jpg 1x,\n a-2x.jpg 2x, a,b.jpg 3x\">",
         {l("a.jpg", 1), l("a-1x.jpg", 2), l("a-2x.jpg", 3), l("a,b.jpg", 3)}},
        {"srcset mit Kommas am Ende",
         "<source srcset=\"k.jpg, g.jpg 2x,,\">",
         {l("k.jpg", 1), l("g.jpg", 1)}},
        {"style-Attribut",
         "<div style=\"background:url( 'h.png' ); x:url(i.png)\">",
         {l("h.png", 1), l("i.png", 1)}},
        {"style-Element mit Kommentar und import",
         "<style>\n@import \"s.css\";\n/* url(alt.png) */\nb{background:URL(\"j.png\")}\n</style>",
         {l("s.css", 2), l("j.png", 4)}},
        {"Zeilenenden CR LF und CR",
         "<p>\r\n\r\n<img src=a.jpg>\r<img src=b.jpg>",
         {l("a.jpg", 3), l("b.jpg", 4)}},
        {"Kommentar und Skript zählen nicht",
         "<!-- <img src=alt.jpg> -->\n<script>var s='<img "
         "src=\"s.jpg\">';</script>\n<p>href=x.html",
         {}},
        {"kaputtes HTML",
         "<a href=\"a.html\"<img src=b.jpg><p><a href='c.html",
         {l("a.html", 1), l("b.jpg", 1)}},
        {"leere Werte bleiben weg", "<a href=\"\"><img src=\"  \"><a name=x>", {}},
    };
    for (const Fall& f : faelle) {
        // QByteArrayView over the literal hands the bytes in without a copy into a QByteArray.
        const QList<Seitenlink> gefunden = seitenlinks(QByteArrayView(f.html));
        EXPECT_EQ(gefunden, f.links) << f.name << ": " << alsText(gefunden);
    }
}

TEST(Seitenlinks, Stylesheet)
{
    EXPECT_EQ(stillinks(u"a{background:url(a.png)}\r\n/* url(b.png)\n*/ @import 'c.css';\n"
                        u"b{x:url(\"d e.png\") url(f.png)}",
                        1),
              (QList<Seitenlink>{l("a.png", 1), l("c.css", 3), l("d e.png", 4), l("f.png", 4)}));
    // A string left open ends at the line's end; nothing is read past the text.
    EXPECT_EQ(stillinks(u"x{y:url('a.png\n) url(", 7), (QList<Seitenlink>{l("a.png", 7)}));
}

// Links resolve against the page's folder, or against the site root when they start with "/".
// Fragments and queries are dropped, percent escapes are decoded, backslashes act as separators,
// and dot segments are resolved. File URLs with no host or localhost give their path. Anything
// remote, any other scheme, a pure fragment or query, and the empty link give an empty string.
TEST(Seitenlinks, LokalesZiel)
{
    const QString seite = QStringLiteral("/web/site/reise");
    const QString wurzel = QStringLiteral("/web/site");
    const struct {
        const char* link;
        const char* ziel;
    } faelle[] = {
        {"bild.jpg", "/web/site/reise/bild.jpg"},
        {"../index.html#oben", "/web/site/index.html"},
        {"seite.php?id=3#x", "/web/site/reise/seite.php"},
        {"/bilder/a.jpg", "/web/site/bilder/a.jpg"},
        {"gr%C3%BC%C3%9Fe%20neu.jpg", "/web/site/reise/grüße neu.jpg"},
        {"bilder\\b.jpg", "/web/site/reise/bilder/b.jpg"},
        {"./x/../y.png", "/web/site/reise/y.png"},
        {"file:///home/u/a.pdf", "/home/u/a.pdf"},
        {"FILE://localhost/home/u/b.pdf", "/home/u/b.pdf"},
        {"file:c.pdf", "/web/site/reise/c.pdf"},
        {"file://server/share/d.pdf", ""},
        {"http://example.org/a.jpg", ""},
        {"HTTPS://example.org/", ""},
        {"//example.org/a.jpg", ""},
        {"mailto:a@b.de", ""},
        {"javascript:void(0)", ""},
        {"data:image/png;base64,AAAA", ""},
        {"#oben", ""},
        {"?seite=2", ""},
        {"", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(lokalesZiel(QString::fromUtf8(f.link), seite, wurzel), QString::fromUtf8(f.ziel))
            << f.link;
}

TEST(Seitenlinks, AlteSeitenInWindows1252)
{
    // "grüße.jpg" as an older editor wrote it, and the same page in UTF-8.
    const QByteArray ansi("<img src=\"gr\xFC\xDF"
                          "e.jpg\">\n<p>\x80</p>");
    // The links come from the converted bytes, so the legacy umlauts arrive as proper characters
    // in the value.
    const QList<Seitenlink> links = seitenlinks(alsUtf8(ansi));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].wert, QString::fromUtf8("grüße.jpg"));
    const QByteArray utf8 = QString::fromUtf8("<img src=\"grüße.jpg\">").toUtf8();
    // Text that is already UTF-8 comes back byte for byte.
    EXPECT_EQ(alsUtf8(utf8), utf8);
}
