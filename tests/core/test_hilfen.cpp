/*
 * Unit tests for the number, text, name, line-wrapping and picture helpers. Most cases sit in a
 * table of input and expected output that is run in a loop, with the input streamed on failure.
 * The tests share no state, except the program-folder test, which uses the KelvoTest fixture whose
 * members t and p give a temporary folder and the program settings. The picture tests check
 * computed sizes and also sampled pixel colours of drawn results, using farbigePixel to count the
 * pixels of one colour in a band of rows.
 */
#include "core/bildhilfen.h"
#include "core/hilfen.h"
#include "testordner.h"

#include <climits>

using kelvo::test::KelvoTest;

// Digits are collected wherever they stand and read as one integer, with a sign counting only in
// front of them. "1.5" gives 15 because the dot is dropped, and "Bild 0042.jpg" gives 42. Text
// without any digit, empty text included, gives 0 rather than an error.
TEST(Zahlen, ZahlAusTextNimmtNurVorzeichenUndZiffern)
{
    const std::pair<const char*, int> faelle[] = {
        {"12 px", 12},
        {"abc", 0},
        {"1.5", 15},
        {"-3", -3},
        {"+7", 7},
        {"", 0},
        {"Bild 0042.jpg", 42},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& [text, erwartet] : faelle)
        EXPECT_EQ(Zahl_aus_Text(QString::fromUtf8(text)), erwartet) << text;
}

// Text whose kept signs and digits do not form one integer raises kelvo::Zahlfehler. That covers a
// sign inside the digits, a sign alone, a doubled sign, or a value one past either end of the int
// range. The second check needs that exception to be catchable as std::invalid_argument.
TEST(Zahlen, ZahlAusTextMeldetKeineGanzzahlAnDenAufrufer)
{
    for (const char* text :
         {"1-2", "+", "-", "--3", "2147483648", "-2147483649", "99999999999", "Foto-2016-05.jpg"}) {
        EXPECT_THROW(Zahl_aus_Text(QString::fromUtf8(text)), kelvo::Zahlfehler) << text;
        // Callers that only know the standard exception catch it as well.
        EXPECT_THROW(Zahl_aus_Text(QString::fromUtf8(text)), std::invalid_argument) << text;
    }
}

// Dot and comma both serve as the decimal separator, and whitespace and letters are dropped before
// reading. Text that is still no number after that, such as "1-2" or "1.234,5" with two different
// separators, yields 0.0 instead of an error. Trace of "1.5.3": the first dot is kept and later
// dots are removed, leaving "1.53".
TEST(Zahlen, KommazahlAusText)
{
    const std::pair<const char*, double> faelle[] = {
        {"3.5", 3.5},
        {"3,5", 3.5},
        {"12  Euro", 12.0},
        {"", 0.0},
        {"   ", 0.0},
        {" \t-2,25 \r\n", -2.25},
        {"1 234,5", 1234.5},     // blanks between digit groups
        {"Summe: 7,5 EUR", 7.5}, // letters dropped
        {"1.234,5", 0.0},        // two separators: no number
        {"1.5.3", 1.53},         // only the first dot is a separator, the others go
        {"abc", 0.0},
        {"-", 0.0},
        {",", 0.0},
        {"1-2", 0.0},
        {",5", 0.5},
        {"+4", 4.0},
    };
    for (const auto& [text, erwartet] : faelle)
        EXPECT_DOUBLE_EQ(Kommazahl_aus_Text(QString::fromUtf8(text)), erwartet) << text;
}

TEST(Zahlen, ZahlAlsTextMitKomma)
{
    const std::pair<double, const char*> faelle[] = {
        {3.5, "3,5"},
        {2.0, "2"},
        {0.0, "0"},
        {0.1234567, "0,123457"},
        {-0.5, "-0,5"},
        {1234567.25, "1234567,25"},
        {0.0000001, "0"},
        {-0.0000001, "0"},
        {1e15, "1000000000000000"},
    };
    for (const auto& [x, erwartet] : faelle)
        EXPECT_EQ(Zahl_als_Text(x), QString::fromUtf8(erwartet)) << x;
    // What it writes reads back.
    EXPECT_DOUBLE_EQ(Kommazahl_aus_Text(Zahl_als_Text(-12.375)), -12.375);
}

// The padding helpers add leading zeros up to two, three or four digits and leave longer numbers
// whole. Rest_ab counts positions from 1, so 3 keeps "cdef", 0 and 1 both return the whole text,
// and a position past the end gives an empty string. Datum_umstellen turns day.month.year into
// year_month_day.
TEST(Texte, StellenRestUndDatum)
{
    EXPECT_EQ(Zweistellig(7), "07");
    EXPECT_EQ(Zweistellig(0), "00");
    EXPECT_EQ(Zweistellig(10), "10");
    EXPECT_EQ(Dreistellig(7), "007");
    EXPECT_EQ(Dreistellig(1234), "1234");
    EXPECT_EQ(Vierstellig(12), "0012");
    EXPECT_EQ(Vierstellig(12345), "12345");
    EXPECT_EQ(Rest_ab("abcdef", 3), "cdef");
    EXPECT_EQ(Rest_ab("abcdef", 1), "abcdef");
    EXPECT_EQ(Rest_ab("abcdef", 0), "abcdef");
    EXPECT_EQ(Rest_ab("abcdef", 7), "");
    EXPECT_EQ(Datum_umstellen("20.05.2016"), "2016_05_20");
}

// Letters are lower-cased, and umlauts and ß become two-letter spellings. Blanks and dots become
// "_", while other punctuation such as brackets, "-" and "+" becomes "z". An empty name stays
// empty.
TEST(Namen, NameVereinfachen)
{
    const std::pair<const char*, const char*> faelle[] = {
        {"Mein Foto (1).JPG", "mein_foto_z1z_jpg"},
        {"Schöne Grüße", "schoene_gruesse"},
        {"ÄÖÜäöüß", "aeoeueaeoeuess"},
        {"Café", "cafzz"}, // each byte of another character becomes one "z"
        {"a-b+c", "azbzc"},
        {"", ""},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(Name_vereinfachen(QString::fromUtf8(ein)), QString::fromUtf8(aus)) << ein;
}

// Only the stem of the file name is simplified: the folder part keeps its blanks and capitals, and
// the extension after the last dot is only lower-cased. A name whose only dot is its first
// character, such as ".versteckt", comes back unchanged. A path without a slash is treated as a
// bare name.
TEST(Namen, PfadVereinfachenLaesstOrdnerUndEndung)
{
    const std::pair<const char*, const char*> faelle[] = {
        {"/Bilder/Schöne Grüße.JPG", "/Bilder/schoene_gruesse.jpg"},
        {"/Mein Ordner/Foto Nr. 1.JPEG", "/Mein Ordner/foto_nr__1.jpeg"},
        {"/x/ÄRGER.Png", "/x/aerger.png"},
        {"/x/Café.jpg", "/x/cafzz.jpg"},
        {"/x/Ohne Endung", "/x/ohne_endung"},
        {"/x/.versteckt", "/x/.versteckt"},
        {"/x/a.b c", "/x/a.b c"}, // the extension itself is not simplified
        {"datei 1.txt", "datei_1.txt"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(Pfad_vereinfachen(QString::fromUtf8(ein)), QString::fromUtf8(aus)) << ein;
    // Schraegstriche returns this path unchanged, backslash included.
    EXPECT_EQ(Schraegstriche("/a/b\\c.jpg"), "/a/b\\c.jpg");
}

TEST(Namen, HtmlJeNachStelleMaskiert)
{
    // A name that would open a tag, end an attribute or change the link's meaning if it went
    // into a page as it is.
    const QString boese = QStringLiteral("x\"><img src=q onerror=alert('a&b')>.jpg");
    // htmlText escapes only &, < and > for element content and leaves both kinds of quote as they
    // are.
    EXPECT_EQ(kelvo::htmlText(boese),
              QStringLiteral("x\"&gt;&lt;img src=q onerror=alert('a&amp;b')&gt;.jpg"));
    // htmlAttribut also turns double and single quotes into entities, so the result can stand
    // inside a quoted attribute value.
    EXPECT_EQ(kelvo::htmlAttribut(boese),
              QStringLiteral("x&quot;&gt;&lt;img src=q onerror=alert(&#39;a&amp;b&#39;)&gt;.jpg"));
    // urlPfad percent-encodes quotes, angle brackets, blanks and &, while "=" and parentheses pass
    // unchanged.
    EXPECT_EQ(kelvo::urlPfad(boese),
              QStringLiteral("x%22%3E%3Cimg%20src=q%20onerror=alert(%27a%26b%27)%3E.jpg"));
    // The colon is encoded so that "javascript:" cannot be read as a scheme. "%" itself, "#", "?",
    // backslash, tab and DEL are encoded as well. Slashes, "~", "-", "_" and non-ASCII letters
    // such as ü stay as they are.
    const std::pair<const char*, const char*> pfade[] = {
        {"javascript:alert(1).jpg", "javascript%3Aalert(1).jpg"},
        {"50% #2?.jpg", "50%25%20%232%3F.jpg"},
        {"a\\b\tc\x7F.jpg", "a%5Cb%09c%7F.jpg"},
        {"ordner/Grüße~1.jpg", "ordner/Grüße~1.jpg"},
        {"img_0012-a.jpg", "img_0012-a.jpg"},
    };
    for (const auto& [ein, aus] : pfade)
        EXPECT_EQ(kelvo::urlPfad(QString::fromUtf8(ein)), QString::fromUtf8(aus)) << ein;
    // Ordinary names pass unchanged, so pages of simple names stay as they were.
    for (const char* name : {"zz_img_0012.jpg", "Grüße.html", ""}) {
        EXPECT_EQ(kelvo::htmlText(QString::fromUtf8(name)), QString::fromUtf8(name));
        EXPECT_EQ(kelvo::htmlAttribut(QString::fromUtf8(name)), QString::fromUtf8(name));
    }
}

// Zeile_umbrechen breaks a line at blanks into pieces of at most breite characters, joined by
// CRLF, and drops the blank used for each break. A word longer than breite is never split and gets
// a line of its own. A leading blank of the line is kept, and trailing blanks vanish with the
// rest.
TEST(Umbruch, ZeileUmbrechen)
{
    struct Fall {
        const char* zeile;
        int breite;
        const char* erwartet;
    };
    const QString wort30 = QString(30, QLatin1Char('w'));
    const Fall faelle[] = {
        {"kurz", 10, "kurz"},
        {"eins zwei drei vier", 9, "eins zwei\r\ndrei vier"},
        {"a b c d e f", 3, "a b\r\nc d\r\ne f"},
        // A blank right after a full line is a break as well.
        {"aaa bbb ccc", 7, "aaa bbb\r\nccc"},
        // A long word stays whole on its own line; what follows is still wrapped.
        {"Donaudampfschifffahrt ist sehr lang", 10, "Donaudampfschifffahrt\r\nist sehr\r\nlang"},
        {"kurz Donaudampfschifffahrt", 10, "kurz\r\nDonaudampfschifffahrt"},
        {" abcdefghijkl mn", 5, " abcdefghijkl\r\nmn"},
        // Blanks at the end of the rest are dropped with it.
        {"aaa     ", 4, "aaa"},
        {"aaa  b  ", 4, "aaa \r\nb"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Zeile_umbrechen(QString::fromUtf8(f.zeile), f.breite),
                  QString::fromUtf8(f.erwartet))
            << f.zeile << " / " << f.breite;
    // A single overlong word comes back unchanged, and in the next check its two trailing blanks
    // stay too, unlike the blanks after "aaa" above.
    EXPECT_EQ(Zeile_umbrechen(wort30, 10), wort30);
    EXPECT_EQ(Zeile_umbrechen(wort30 + "  ", 10), wort30 + "  ");
}

// Each word is "wort" plus a digit followed by a blank. One line holds 13 words (13 × 5 + 12
// blanks = 77 characters), so 20000 words need about 1539 lines, which explains the bound of 1500.
// Joining the lines with blanks must give back the input without its final blank, which shows that
// no word was lost or split on the way to the end.
TEST(Umbruch, LangeZeileWirdVollstaendigUmbrochen)
{
    QString zeile;
    for (int i = 0; i < 20000; ++i)
        zeile += QStringLiteral("wort%1 ").arg(i % 10);
    const QStringList zeilen = Zeile_umbrechen(zeile, 80).split(QStringLiteral("\r\n"));
    EXPECT_GT(zeilen.size(), 1500);
    for (const QString& z : zeilen)
        ASSERT_LE(z.size(), 80);
    EXPECT_EQ(zeilen.join(QLatin1Char(' ')), zeile.trimmed());
}

// Text_umbrechen wraps each input line on its own and accepts LF, CR and CRLF as line ends. It
// strips trailing blanks, keeps empty lines, ends every output line with CRLF, and returns empty
// output for empty input.
TEST(Umbruch, TextUmbrechen)
{
    EXPECT_EQ(Text_umbrechen("eins zwei drei\nvier  \r\n\r\nfünf", 9),
              QString::fromUtf8("eins zwei\r\ndrei\r\nvier\r\n\r\nfünf\r\n"));
    EXPECT_EQ(Text_umbrechen("a\rb\r\n", 9), "a\r\nb\r\n");
    EXPECT_EQ(Text_umbrechen("", 9), "");
}

// Zeilen_zu_br turns each line end into CRLF followed by "<br>" and wraps long lines at the width,
// dropping trailing blanks and tabs, and the result ends with CRLF. In "Hallo Welt\nzweite Zeile
// hier" at width 12 the "<br> " counts toward the width: "<br> zweite" takes 11 characters, so
// "Zeile hier" moves to the next line.
TEST(Umbruch, ZeilenZuBr)
{
    const std::pair<const char*, const char*> faelle[] = {
        {"a\nb", "a\r\n<br> b\r\n"},
        {"erste  \r\nzweite\t\r\ndritte", "erste\r\n<br> zweite\r\n<br> dritte\r\n"},
        {"Hallo Welt\nzweite Zeile hier", "Hallo Welt\r\n<br> zweite\r\nZeile hier\r\n"},
        // An empty line gives a "<br>" of its own.
        {"a\n\nb", "a\r\n<br>\r\n <br> b\r\n"},
        {"nur eine", "nur eine\r\n"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(Zeilen_zu_br(QString::fromUtf8(ein), 12), QString::fromUtf8(aus)) << ein;
}

// Programmordner_Html names an HTML file beside the program's folder, built from that folder's
// name. For "prog.v2" everything from the first dot is replaced, giving "prog.html", but a folder
// name that starts with a dot keeps it, giving ".kelvo.html".
TEST_F(KelvoTest, ProgrammordnerHtmlLiegtNebenDemOrdner)
{
    EXPECT_EQ(Programmordner_Html(), t.pfad("programm.html"));
    p.programm = t.pfad("prog.v2/kelvo");
    EXPECT_EQ(Programmordner_Html(), t.pfad("prog.html"));
    p.programm = t.pfad(".kelvo/kelvo");
    EXPECT_EQ(Programmordner_Html(), t.pfad(".kelvo.html"));
}

// Masse_einpassen sets the longer side to max and scales the other by the same ratio, rounding
// down, so 4000 × 3000 into 800 gives 800 × 600. A zero side stays 0 while the other becomes max,
// and 0 × 0 gives max × max. The last case forms 99999 × 40000, about 4 × 10^9, before dividing by
// 100000, which yields 39999.
TEST(Bilder, MasseEinpassen)
{
    struct Fall {
        int b, h, max, nb, nh;
    };
    const Fall faelle[] = {
        {4000, 3000, 800, 800, 600},
        {3000, 4000, 800, 600, 800},
        {0, 0, 800, 800, 800},
        {100, 100, 50, 50, 50},
        {10, 0, 80, 80, 0},
        {0, 10, 80, 0, 80},
        {100000, 99999, 40000, 40000, 39999}, // products beyond an int
    };
    for (const auto& f : faelle) {
        int nb = -1, nh = -1;
        Masse_einpassen(f.b, f.h, f.max, nb, nh);
        EXPECT_EQ(QSize(nb, nh), QSize(f.nb, f.nh)) << f.b << "x" << f.h << " max " << f.max;
    }
}

// The orientation decides the fit: a landscape or square picture is scaled to the width a even
// when its height then passes bb, so 800 × 600 into 845 gives 845 and 600 × 845 / 800 = 633. A
// portrait picture is scaled to the height bb, so 600 × 339 / 800 = 254. A 4000 × 1 picture rounds
// its height down to 0.
TEST(Bilder, BildEinpassenGroesse)
{
    struct Fall {
        int b, h, a, bb;
        QSize erwartet;
    };
    const Fall faelle[] = {
        {800, 600, 845, 339, QSize(845, 633)}, // wider than tall: the width wins, even past b
        {600, 800, 845, 339, QSize(254, 339)}, {1000, 1000, 300, 200, QSize(300, 300)},
        {0, 0, 845, 339, QSize(845, 845)}, // the 100 x 100 error picture
        {4000, 1, 500, 400, QSize(500, 0)},    {30000, 40000, 60000, 50000, QSize(37500, 50000)},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Bild_einpassen_Groesse(f.b, f.h, f.a, f.bb), f.erwartet)
            << f.b << "x" << f.h << " in " << f.a << "x" << f.bb;
}

// The source is red on its left half and blue on its right, so samples at x 100 and x 800 of the
// stretched result show both halves in place. An empty image is first replaced in place by the 100
// × 100 error picture, which is why leer itself changes size. That square picture is then scaled
// to the width, giving 200 × 200.
TEST(Bilder, BildEinpassenZeichnetGestreckt)
{
    QImage bild(800, 600, QImage::Format_RGB32);
    bild.fill(Qt::red);
    for (int y = 0; y < 600; ++y)
        for (int x = 400; x < 800; ++x)
            bild.setPixelColor(x, y, Qt::blue);
    const QImage ziel = Bild_einpassen(bild, 845, 339);
    ASSERT_EQ(ziel.size(), QSize(845, 633));
    EXPECT_EQ(ziel.pixelColor(100, 600), QColor(Qt::red));
    EXPECT_EQ(ziel.pixelColor(800, 20), QColor(Qt::blue));

    QImage leer;
    const QImage ersatz = Bild_einpassen(leer, 200, 100);
    EXPECT_EQ(leer.size(), QSize(100, 100));
    EXPECT_EQ(ersatz.size(), QSize(200, 200));
    EXPECT_EQ(ersatz.pixelColor(100, 20), QColor(Qt::red));
}

namespace
{

// Counts the pixels exactly equal to farbe in rows y0 up to but not including y1, across the full
// width, so pixels of a blended edge colour are not counted.
int farbigePixel(const QImage& bild, const QColor& farbe, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += bild.pixelColor(x, y) == farbe;
    return n;
}

} // namespace

// Bild_pruefen leaves a valid image untouched and replaces a null one with a 100 × 100 red error
// picture.
TEST(Bilder, BildPruefenUndFehlerbild)
{
    QImage gut(3, 2, QImage::Format_RGB32);
    gut.fill(Qt::green);
    Bild_pruefen(gut);
    EXPECT_EQ(gut.size(), QSize(3, 2));
    EXPECT_EQ(gut.pixelColor(1, 1), QColor(Qt::green));

    QImage leer;
    Bild_pruefen(leer);
    ASSERT_EQ(leer.size(), QSize(100, 100));
    EXPECT_EQ(leer.pixelColor(50, 20), QColor(Qt::red));
    // "Bildfehler!" is written below y 50, nothing above it but the frame.
    EXPECT_GT(farbigePixel(leer, Qt::black, 50, 99), 20);
    // Rows 1 to 49 hold black only in the frame's left and right columns, two pixels per row: 2 ×
    // 49 = 98.
    EXPECT_EQ(farbigePixel(leer, Qt::black, 1, 50), 2 * 49);

    // Fehlerbild replaces the image with an 800 × 400 white picture showing the two texts in red
    // near the top. The first text lies in rows 0–29 and the second in rows 30–69, and no red
    // appears from row 80 down.
    QImage fehler = gut;
    Fehlerbild(fehler, QStringLiteral("Bilddatei hat die Groesse 0."),
               QStringLiteral("Sie kann nicht geladen werden!"));
    ASSERT_EQ(fehler.size(), QSize(800, 400));
    EXPECT_EQ(fehler.pixelColor(400, 200), QColor(Qt::white));
    EXPECT_GT(farbigePixel(fehler, Qt::red, 0, 30), 100);
    EXPECT_GT(farbigePixel(fehler, Qt::red, 30, 70), 100);
    EXPECT_EQ(farbigePixel(fehler, Qt::red, 80, 400), 0);
}
