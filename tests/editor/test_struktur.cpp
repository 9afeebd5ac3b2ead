/*
 * Checks the editor's text helpers one pure function at a time: div numbering, page head and foot
 * insertion, amount parsing and formatting, line comparison of two files, and link lists. Most
 * tests run a table of input strings through a function and compare the exact output, with CRLF
 * line ends throughout. Only the sitemap test touches the disk; it builds a throwaway folder tree.
 */
#include "editor/linkliste.h"
#include "editor/struktur.h"
#include "editor/vergleich.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvo;

namespace
{

// Old markers are stripped before numbering, so each case starts from unmarked text. The second
// run in HundertUndMehrDivsBleibenGanz chains the same two calls.
QString divs(const char* text)
{
    return divsNummerieren(divmarkenEntfernen(QString::fromUtf8(text)));
}

} // namespace

TEST(Struktur, DivsNummerieren)
{
    struct Fall {
        const char* text;
        const char* ergebnis;
    };
    // Each opening div gets a two-digit marker such as 01 in front. The same number, with a slash,
    // goes in front of its closing tag, so nested pairs can be matched by eye.
    const Fall faelle[] = {
        // An outer div holding an inner one: 01 outside, 02 inside, closings paired.
        {"<div a><div b></div></div>",
         "<!--01--><div a><!--02--><div b><!--/02--></div><!--/01--></div>"},
        {"<div>1</div><div>2</div>",
         "<!--01--><div>1<!--/01--></div><!--02--><div>2<!--/02--></div>"},
        // A div without closing tag gets its number and the note at the end.
        {"<div a><div b></div>",
         "<!--01--><div a><!--02--><div b><!--/02--></div>\r\n<!--01--/div fehlt -->"},
        // Running again renumbers from scratch.
        {"<!--07--><div><!--/07--></div><!--xx--><div><!--/xx--></div>",
         "<!--01--><div><!--/01--></div><!--02--><div><!--/02--></div>"},
        // No div: only the old markers go.
        {"<p>a<!--5-->b<!--/05--></p>", "<p>ab</p>"},
        // A closing tag with no opening left keeps the unnumbered marker.
        {"<div></div></div>", "<!--01--><div><!--/01--></div><!--/xx--></div>"},
    };
    // The input is streamed into the failure message so a failing row can be told apart from the
    // others.
    for (const Fall& f : faelle)
        EXPECT_EQ(divs(f.text), QString::fromUtf8(f.ergebnis)) << f.text;
}

TEST(Struktur, HundertUndMehrDivsBleibenGanz)
{
    // 120 divs one after the other, then a second run over the numbered text: pair 100 and
    // pair 10 never mix, and the markers from 100 on are removed as well.
    QString seite;
    for (int i = 1; i <= 120; ++i)
        seite += QStringLiteral("<div>%1</div>\r\n").arg(i);
    // The second run starts from already numbered text. Equal results show that removal also
    // catches the three-digit markers 100 to 120; otherwise they would be left behind or doubled.
    const QString einmal = divsNummerieren(divmarkenEntfernen(seite));
    const QString zweimal = divsNummerieren(divmarkenEntfernen(einmal));
    EXPECT_EQ(einmal, zweimal);
    for (int i = 1; i <= 120; ++i) {
        // Only numbers below ten are padded: 7 becomes 07, but 100 stays 100 rather than 0100.
        const QString n = i < 10 ? QStringLiteral("0%1").arg(i) : QString::number(i);
        EXPECT_TRUE(
            einmal.contains(QStringLiteral("<!--%1--><div>%2<!--/%1--></div>").arg(n).arg(i)))
            << i;
    }
    // Every div here is closed, so no missing-closing note may appear anywhere.
    EXPECT_FALSE(einmal.contains(QStringLiteral("fehlt")));

    // Nested more than ten deep: the closing pairs with the tenth opening.
    QString tief;
    for (int i = 0; i < 12; ++i)
        tief += QStringLiteral("<div>");
    tief += QStringLiteral("</div>");
    // Called without divmarkenEntfernen because this text has no markers yet.
    const QString t = divsNummerieren(tief);
    EXPECT_TRUE(t.startsWith(QStringLiteral("<!--01--><div>")));
    // Twelve openings and one closing leave eleven unclosed divs, so there is one note for each.
    EXPECT_EQ(t.count(QStringLiteral("--/div fehlt -->")), 11);
    // The tenth opening (number 10) holds the closing's number.
    EXPECT_TRUE(
        t.contains(QStringLiteral("<!--10--><div><!--11--><div><!--12--><div><!--/10--></div>")));
}

TEST(Struktur, KopfUndFuss)
{
    QString fehler;
    // The start marker is looked for first. With only the end marker present, the error names the
    // start marker.
    EXPECT_FALSE(seitenrumpf(QStringLiteral("<p>a</p><!-- /text -->"), &fehler));
    EXPECT_EQ(fehler, QStringLiteral("\"<!-- text -->\" nicht gefunden."));
    // Both markers exist, but the end one comes before the start, so the end marker counts as not
    // found.
    EXPECT_FALSE(seitenrumpf(QStringLiteral("<!-- /text --><!-- text -->"), &fehler));
    EXPECT_EQ(fehler, QStringLiteral("\"<!-- /text -->\" nicht gefunden."));

    const QStringList kopf = {QStringLiteral("<html><body>"), QStringLiteral("<h1>Kopf</h1>")};
    const QStringList fuss = {QStringLiteral("</body></html>")};
    const QString seite = QStringLiteral("alt\r\n<!-- text -->\r\nInhalt\r\n<!-- /text -->\r\nalt");
    // The optional is dereferenced without a check because this page has both markers in order.
    // Text outside the markers ("alt") is dropped, and the head and foot lines are written each
    // followed by CRLF.
    const QString einmal = kopfUndFussEinsetzen(*seitenrumpf(seite, nullptr), kopf, fuss);
    EXPECT_EQ(einmal, QStringLiteral("<html><body>\r\n<h1>Kopf</h1>\r\n\r\n<!-- text -->\r\n\r\n"
                                     "Inhalt\r\n\r\n<!-- /text -->\r\n</body></html>\r\n"));
    // Applied twice: one more empty line behind the start marker and in front of the end one.
    const QString zweimal = kopfUndFussEinsetzen(*seitenrumpf(einmal, nullptr), kopf, fuss);
    EXPECT_TRUE(zweimal.contains(
        QStringLiteral("<!-- text -->\r\n\r\n\r\nInhalt\r\n\r\n\r\n<!-- /text -->\r\n</body>")));
}

TEST(Struktur, Betraege)
{
    struct Fall {
        const char* text;
        std::optional<double> wert;
    };
    // Period and comma both work as the decimal sign, and period or space can group thousands.
    // Text after the number is ignored. Empty input, no leading number, or two commas give no
    // value.
    const Fall faelle[] = {
        {"    200,25", 200.25},  {"400.17  danach Text", 400.17},
        {"1.234,50", 1234.5},    {"1 234,5", 1234.5},
        {"-12", -12.0},          {"12 EUR", 12.0},
        {"", std::nullopt},      {"   abc", std::nullopt},
        {"1,2,3", std::nullopt},
    };
    for (const Fall& f : faelle) {
        const std::optional<double> w = betragAusText(QString::fromUtf8(f.text));
        // An ASSERT rather than an EXPECT, so that *f.wert is never read when the case expects no
        // value.
        ASSERT_EQ(w.has_value(), f.wert.has_value()) << f.text;
        if (w) {
            EXPECT_DOUBLE_EQ(*w, *f.wert) << f.text;
        }
    }

    // 200.25 + 400.17 is not exactly 600.42 in double, yet the text shows 600,42: output uses a
    // comma decimal, space-grouped thousands and no trailing zeros.
    EXPECT_EQ(betragAlsText(200.25 + 400.17), QStringLiteral("600,42"));
    EXPECT_EQ(betragAlsText(1234567.5), QStringLiteral("1 234 567,5"));
    EXPECT_EQ(betragAlsText(-0.125), QStringLiteral("-0,125"));
    EXPECT_EQ(betragAlsText(0), QStringLiteral("0"));
    // The running total is read back from its field.
    for (const double x : {0.0, 600.42, 1234567.5, -1234.000001})
        EXPECT_DOUBLE_EQ(*betragAusText(betragAlsText(x)), x);
}

TEST(Struktur, DateienVergleichen)
{
    const QString kopf1 = QStringLiteral("Folgende Zeilen der Datei 1 sind nicht in Datei 2:\r\n"
                                         "          ==========================              \r\n");
    const QString kopf2 =
        QStringLiteral("\r\nFolgende Zeilen der Datei 2 sind nicht in Datei 1:\r\n"
                       "          ==========================              \r\n");
    // The trailing CRLF yields no empty last line. Otherwise a fifth entry would show up as a
    // difference in the second check.
    const QStringList a = zeilenDerDatei(QStringLiteral("eins\r\n  zwei\r\ndrei\r\neins\r\n"));
    EXPECT_EQ(dateienVergleichen(a, a), kopf1 + kopf2);
    const QStringList b = zeilenDerDatei(QStringLiteral("zwei\t\nvier\nEins"));
    // Differences are listed with zero-based line indexes, and a repeated line ("eins" at 0 and 3)
    // is listed each time. "  zwei" matches "zwei\t", so surrounding blanks don't count, but
    // "Eins" differs from "eins".
    EXPECT_EQ(dateienVergleichen(a, b), kopf1 + QStringLiteral("0 eins\r\n2 drei\r\n3 eins\r\n") +
                                            kopf2 + QStringLiteral("1 vier\r\n2 Eins\r\n"));
    // CR alone, LF alone and CRLF all split lines. An empty line in the middle is kept.
    EXPECT_EQ(zeilenDerDatei(QStringLiteral("a\rb\r\n\r\nc")), QStringList({"a", "b", "", "c"}));
}

TEST(Linkliste, LinksDerSeite)
{
    const QStringList zeilen = {
        QStringLiteral("<img src=\"bilder/a.jpg\"> <img src=\"bilder/b.jpg\">"),
        QStringLiteral("<a href=\"seite.html#oben\">x</a> <a href=\"http://example.org/c.php\">"),
        QStringLiteral("<a href=\"Mein Ordner/d.htm\">"),
    };
    // Several links per line are found. Relative ones are joined to the given folder with the
    // "#oben" part dropped. The http link is kept as written, and spaces in folder names stay.
    EXPECT_EQ(linksDerSeite(zeilen, QStringLiteral("/home/u/web")),
              QStringList({"/home/u/web/bilder/a.jpg", "/home/u/web/seite.html",
                           "http://example.org/c.php", "/home/u/web/Mein Ordner/d.htm"}));
}

TEST(Linkliste, MarkenUndPfade)
{
    struct Fall {
        const char* eintrag;
        const char* link;
    };
    // Trailing status words such as OK or tot, with their dash runs, are removed, and so is a
    // second address after them. The OK inside "Ein OK Bild.jpg" stays because the name goes on
    // after it.
    const Fall faelle[] = {
        {"/home/u/web/a.htm OK", "/home/u/web/a.htm"},
        {"/home/u/web/Mein Ordner/a.htm tot -------------------", "/home/u/web/Mein Ordner/a.htm"},
        {"/home/u/web/a b.htm OK http://x.de/a%20b.htm tot ----------------------------",
         "/home/u/web/a b.htm"},
        {"/home/u/web/a.htm  OK", "/home/u/web/a.htm"},
        {"/home/u/web/Ein OK Bild.jpg", "/home/u/web/Ein OK Bild.jpg"},
        {" http://x.de/ ", "http://x.de/"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(linkOhneMarken(QString::fromUtf8(f.eintrag)), QString::fromUtf8(f.link))
            << f.eintrag;
    // Whatever marker webMarke appends, linkOhneMarken takes it off again, leaving the bare link.
    EXPECT_EQ(linkOhneMarken(QStringLiteral("/a.htm") + webMarke(QString(), true)),
              QStringLiteral("/a.htm"));
}

TEST(Linkliste, Zwischenablage)
{
    EXPECT_EQ(nachTiefe({}), QString());
    // Links are ordered by how many folders deep they lie, and by name within a depth. "ohne",
    // which is no address, comes last even though it has no slash. Every line ends in CRLF.
    EXPECT_EQ(nachTiefe({"http://x.de/a/b/c/d.htm", "http://x.de/a/b.htm", "ohne",
                         "http://x.de/a.htm", "http://x.de/a/b/c.htm", "http://x.de/b.htm"}),
              QStringLiteral("http://x.de/a.htm\r\nhttp://x.de/b.htm\r\nhttp://x.de/a/b.htm\r\n"
                             "http://x.de/a/b/c.htm\r\nhttp://x.de/a/b/c/d.htm\r\nohne\r\n"));
    EXPECT_EQ(alsZeilen({"a", "b"}), QStringLiteral("a\r\nb\r\n"));
}

TEST(Linkliste, SitemapSeiten)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    // Empty files are enough, since only names and places are looked at. The list mixes pages, an
    // image, hidden files and folders, a zzz_ name and an .shtml file.
    for (const char* rel : {"index.html", "b.php", "bild.jpg", "zzz_bild.htm", ".versteckt.html",
                            "unter/c.htm", ".git/d.html", "unter/tiefer/e.htm", "f.shtml"}) {
        const QString p = d.filePath(QString::fromUtf8(rel));
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList seiten = sitemapSeiten(dir.path());
    // Results are absolute paths. Making them relative and sorting them keeps the check
    // independent of the folder walk order.
    for (QString& s : seiten)
        s = d.relativeFilePath(s);
    std::sort(seiten.begin(), seiten.end());
    // Of nine files only four pages count: .html, .php and .htm, including those in subfolders.
    EXPECT_EQ(seiten, QStringList({"b.php", "index.html", "unter/c.htm", "unter/tiefer/e.htm"}));
}
