/*
 * Tests the document form, which links the bytes of a page file to the text the editor shows.
 * Opening trims the text, turns every line end into CRLF, turns references into characters and
 * reads the caret line from the trailing run of blanks. Saving reverses these steps, and the save
 * command decides between references and UTF-8. Bytes that are not valid UTF-8 pass through
 * escapes and come back unchanged, also through the streaming converters for the editor control
 * and for files read in windows. Further tests cover the choice of highlighting, planning a large
 * file from its ends, the page template, new-file names, the window list, the save dialog and the
 * .htaccess check.
 */
#include "editor/dokument.h"
#include "editor/kodierung.h"
#include "testordner.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <random>

using kelvo::Hervorhebung;
using kelvo::Speicherbefehl;
using kelvo::test::KelvoTest;

namespace
{

// Builds QStrings from UTF-8 literals so the expected texts can hold umlauts and symbols.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A document of n lines "Zeile 1" … "Zeile n" as the editor holds it.
QString zeilen(int n)
{
    QStringList z;
    for (int i = 1; i <= n; ++i)
        z << QStringLiteral("Zeile %1").arg(i);
    return z.join(QStringLiteral("\r\n"));
}

// Every open uses one fixed .html path, so only the bytes differ between cases.
kelvo::GeoeffnetesDokument oeffnen(const QByteArray& bytes)
{
    return kelvo::dokumentOeffnen(QStringLiteral("/home/anna/seite.html"), bytes);
}

} // namespace

TEST(Dokumentform, CursorzeileAlsLeerzeichenlauf)
{
    const QString text = zeilen(300);
    const QByteArray auf3 = kelvo::dokumentSpeichern(text, 3, Speicherbefehl::Speichern);
    EXPECT_TRUE(auf3.endsWith("Zeile 300" + QByteArray(10, ' ') + "\r\n"));
    EXPECT_EQ(oeffnen(auf3).cursorzeile, 10);
    EXPECT_EQ(oeffnen(auf3).text, text) << "the run of blanks is not part of the text";

    // For 250 the run has exactly 250 blanks, checked from both sides by the two endsWith tests.
    const QByteArray auf250 = kelvo::dokumentSpeichern(text, 250, Speicherbefehl::Speichern);
    EXPECT_TRUE(auf250.endsWith("Zeile 300" + QByteArray(250, ' ') + "\r\n"));
    EXPECT_FALSE(auf250.endsWith("Zeile 300" + QByteArray(251, ' ') + "\r\n"));
    EXPECT_EQ(oeffnen(auf250).cursorzeile, 250);
}

TEST(Dokumentform, CursorzeileBeimOeffnen)
{
    const struct {
        const char* bytes;
        int zeile;
    } faelle[] = {
        {"Zeile 1\r\nZeile 2", 1},                   // no run of blanks
        {"a\r\nb\r\nc\r\nd\r\ne   \n", 3},           // LF file, three blanks
        {"a\r\nb\r\nc     \r\n\r\n", 1},             // the last line is empty
        {"a\r\nb\r\nc\r\nd                    ", 4}, // beyond the last line
        {"a\r\nb     \r\n", 1},                      // too short for the rule's lower bound
        {"", 1},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(oeffnen(QByteArray(f.bytes)).cursorzeile, f.zeile) << f.bytes;
    // The lower bound of the rule counts the text after turning references into characters.
    EXPECT_EQ(kelvo::cursorzeilenmarkeLesen("a\r\nb\r\nc" + QByteArray(20, ' ')), 17);
    EXPECT_EQ(kelvo::cursorzeilenmarkeLesen("&lt;\r\n&lt;" + QByteArray(20, ' ')), 16);
    EXPECT_EQ(kelvo::cursorzeilenmarkeLesen("x\r\n" + QByteArray(61, 'x') + QByteArray(300, ' ')),
              300);
}

TEST(Dokumentform, OeffnenKuerztUndWandeltZeilenenden)
{
    // Blank lines and white space before the first text, white space after the last text, and CR,
    // LF or CRLF between lines all change: the text keeps three lines joined by CRLF.
    const kelvo::GeoeffnetesDokument d =
        oeffnen("\r\n\n  \r\n\t  <p>Anfang</p>\nMitte\rEnde  \t\r\n\r\n");
    EXPECT_EQ(d.text, QStringLiteral("<p>Anfang</p>\r\nMitte\r\nEnde"));
    EXPECT_EQ(d.zeilen, 3);
    // An empty file gives an empty text that still counts as one line.
    EXPECT_EQ(oeffnen("").text, QString());
    EXPECT_EQ(oeffnen("").zeilen, 1);
}

TEST(Dokumentform, ReferenzenBeimOeffnenUndSpeichern)
{
    const QByteArray datei =
        "<body>\r\n&lt;b&gt; &mu; &amp;auml; &auml;" + QByteArray(10, ' ') + "\r\n";
    const kelvo::GeoeffnetesDokument d = oeffnen(datei);
    EXPECT_EQ(d.text, s("<body>\r\n«b» µ &amp;auml; ä"));
    EXPECT_EQ(kelvo::dokumentSpeichern(d.text, 1, Speicherbefehl::Speichern),
              "<body>\r\n&lt;b&gt; &micro; &amp;auml; &auml;" + QByteArray(10, ' ') + "\r\n");
}

TEST(Dokumentform, SpeichernMitOderOhneReferenzen)
{
    const QByteArray blanks(10, ' ');
    const QString text = s("  Grüße ◊ aus Köln\n");
    const struct {
        QString text;
        Speicherbefehl befehl;
        QByteArray erwartet;
    } faelle[] = {
        {text, Speicherbefehl::Speichern, "Gr&uuml;&szlig;e &nbsp; aus K&ouml;ln" + blanks},
        {text, Speicherbefehl::Ohne, "Gr&uuml;&szlig;e &nbsp; aus K&ouml;ln" + blanks},
        {text, Speicherbefehl::SpeichernUnter, "Gr&uuml;&szlig;e &nbsp; aus K&ouml;ln" + blanks},
        {text, Speicherbefehl::Utf8, s("Grüße ◊ aus Köln").toUtf8() + blanks},
        {s("<body>ä</body>"), Speicherbefehl::Utf8, "<body>&auml;</body>" + blanks},
        {s("<pre>ä</pre>"), Speicherbefehl::Utf8, "<pre>&auml;</pre>" + blanks},
        {s("<BODY>ä</BODY>"), Speicherbefehl::Utf8, s("<BODY>ä</BODY>").toUtf8() + blanks},
        {s("a\rb\nc"), Speicherbefehl::Speichern, "a\r\nb\r\nc" + blanks},
        {QString(), Speicherbefehl::Speichern, blanks},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::dokumentSpeichern(f.text, 1, f.befehl), f.erwartet + "\r\n")
            << qPrintable(f.text) << int(f.befehl);
}

TEST(Dokumentform, FremdeBytesBleibenErhalten)
{
    // Windows-1252 text in the document form: it must come back byte for byte.
    const QByteArray ansi = "<p>Gr\xFC\xDF"
                            "e aus K\xF6ln \x80 \x93zitiert\x94</p>\r\n"
                            "Zweite Zeile" +
                            QByteArray(10, ' ') + "\r\n";
    const kelvo::GeoeffnetesDokument d = oeffnen(ansi);
    // Opening keeps the foreign bytes with no replacement character, and both Speichern and Utf8
    // write them back unchanged.
    EXPECT_FALSE(d.text.contains(QChar(0xFFFD)));
    EXPECT_EQ(kelvo::dokumentSpeichern(d.text, d.cursorzeile, Speicherbefehl::Speichern), ansi);
    EXPECT_EQ(kelvo::dokumentSpeichern(d.text, d.cursorzeile, Speicherbefehl::Utf8), ansi);
    // zeilenSpeichern writes no caret run: the file minus its 10 blanks and CRLF, plus a closing
    // CRLF.
    EXPECT_EQ(kelvo::zeilenSpeichern(d.text), ansi.left(ansi.size() - 12) + "\r\n");

    // MI_ansi turns the bytes into characters; only then do they become references.
    const QString unicode = AnsiNachUtf8(d.text);
    EXPECT_EQ(unicode, s("<p>Grüße aus Köln € “zitiert”</p>\r\nZweite Zeile"));
    EXPECT_EQ(kelvo::dokumentSpeichern(unicode, 1, Speicherbefehl::Speichern),
              "<p>Gr&uuml;&szlig;e aus K&ouml;ln &euro; &rdquo;zitiert\xE2\x80\x9D</p>\r\n"
              "Zweite Zeile" +
                  QByteArray(10, ' ') + "\r\n");
    EXPECT_EQ(AnsiNachUtf8(s("ä")), s("Ã¤")) << "applied to UTF-8 it doubles the encoding";

    // The whole upper half: 0x80..0x9F by the code page (the five undefined bytes become the
    // control characters of the same number), the rest as Latin-1.
    static constexpr char16_t steuerbereich[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // The expected string takes bytes below 0xA0 from the table and uses the byte value itself for
    // the rest.
    QByteArray obereHaelfte;
    QString erwartet;
    for (int b = 0x80; b <= 0xFF; ++b) {
        obereHaelfte.append(char(b));
        erwartet.append(QChar(b < 0xA0 ? steuerbereich[b - 0x80] : char16_t(b)));
    }
    EXPECT_EQ(AnsiNachUtf8(oeffnen(obereHaelfte).text), erwartet);

    // A UTF-8 file with one stray byte: the valid characters convert, the stray byte stays.
    const QByteArray gemischt = "ä \xE4 \xC3" + QByteArray(10, ' ') + "\r\n";
    EXPECT_EQ(kelvo::dokumentSpeichern(oeffnen(gemischt).text, 1, Speicherbefehl::Speichern),
              "&auml; \xE4 \xC3" + QByteArray(10, ' ') + "\r\n");
}

TEST(Dokumentform, BytesUeberTextVerlustfrei)
{
    // The fixed seed makes any failing input repeat, and the hex dump of the bytes is printed with
    // the failure.
    std::mt19937 zufall(7);
    std::uniform_int_distribution<int> byte(0, 255);
    // Sequences that must be escaped byte by byte: surrogates, overlong forms, values above
    // U+10FFFF, the UTF-8 form of an escape code point, cut sequences.
    const QList<QByteArray> heikel = {"\xED\xA0\x80",     "\xC0\xAF",         "\xF4\x90\x80\x80",
                                      "\xF4\x8F\xBA\x80", "\xF4\x8F\xBB\xBF", "\xE2\x82",
                                      "\xF0\x9F\x98\x80", "\xE2\x82\xAC"};
    for (int runde = 0; runde < 500; ++runde) {
        QByteArray b;
        for (int i = 0; i < 40; ++i) {
            // About 40 in 256 picks take a whole tricky sequence; the rest add one random byte.
            if (byte(zufall) < 40)
                b += heikel[byte(zufall) % heikel.size()];
            else
                b += char(byte(zufall));
        }
        ASSERT_EQ(kelvo::bytesAusText(kelvo::textAusBytes(b)), b) << b.toHex().constData();
        // The decoded text's byteLaenge must equal the size of the input.
        ASSERT_EQ(kelvo::byteLaenge(kelvo::textAusBytes(b)), b.size());
    }
    // Valid UTF-8, including a character outside the BMP, decodes to the real characters.
    EXPECT_EQ(kelvo::textAusBytes("\xE2\x82\xAC\xF0\x9F\x98\x80"), s("€😀"));
}

TEST(Dokumentform, EditorbytesGleichenDemTextInUtf8)
{
    // The control's UTF-8 form, decoded in pieces of any size, must be the UTF-16 form's
    // bytes, and saving from it must write what saving from the UTF-16 form writes.
    std::mt19937 zufall(11);
    std::uniform_int_distribution<int> byte(0, 255);
    // Whole and cut references, every line end, valid and invalid UTF-8, a NUL byte and a cut
    // sequence are mixed with random bytes. Piece and window ends therefore fall inside each of
    // them.
    const QList<QByteArray> teile = {"&auml;",
                                     "&micro;",
                                     "&mu;",
                                     "&#x115;",
                                     "&thetasym;",
                                     "&nbsp;",
                                     "&lt;",
                                     "&amp;",
                                     "&au",
                                     "&auml",
                                     "\r\n",
                                     "\r",
                                     "\n",
                                     "\xE4",
                                     "\xC3\xA4",
                                     "\xE2\x82\xAC",
                                     "\xF0\x9F\x98\x80",
                                     "\xF4\x8F\xBA\x80",
                                     "\xED\xA0\x80",
                                     QByteArray(1, '\0'),
                                     "\xE2\x82"};
    for (int runde = 0; runde < 300; ++runde) {
        QByteArray b;
        for (int i = 0; i < 60; ++i) {
            if (byte(zufall) < 100)
                b += teile[byte(zufall) % teile.size()];
            else
                b += char(byte(zufall));
        }
        QTemporaryFile datei;
        ASSERT_TRUE(datei.open());
        datei.write(b);
        datei.flush();
        // Each of the four combinations of reference and line-end conversion is checked.
        for (const bool entitaeten : {false, true}) {
            for (const bool zeilenenden : {false, true}) {
                qsizetype u1 = 0;
                const QString text =
                    kelvo::textAusBytes(b.constData(), b.size(), entitaeten, zeilenenden, &u1);
                const QByteArray erwartet = text.toUtf8();
                for (const qsizetype block : {1, 3, 7, 1000}) {
                    kelvo::Editorbytes quelle(b.constData(), b.size(), entitaeten, zeilenenden);
                    // The estimate may be larger than the input but must not be smaller.
                    ASSERT_GE(quelle.laengeSchaetzen(), b.size());
                    QByteArray stuecke;
                    // naechstes(block) yields pieces until an empty one. Joined, they must be the
                    // UTF-8 of the decoded text for every block size from 1 up.
                    for (QByteArrayView st = quelle.naechstes(block); !st.isEmpty();
                         st = quelle.naechstes(block))
                        stuecke.append(st);
                    ASSERT_EQ(stuecke, erwartet) << b.toHex().constData() << " " << block;
                    ASSERT_EQ(quelle.umbrueche(), u1);
                }
                // Read from a file through windows of a few dozen bytes: items cut by a
                // window's end come whole with the next window.
                for (const qsizetype fenster : {64, 65, 97}) {
                    // Reads from the temporary file's handle, from offset 0 for b.size() bytes,
                    // with windows just above 64 bytes so that many items straddle a window end.
                    kelvo::Dateieditorbytes quelle(datei.handle(), 0, b.size(), entitaeten,
                                                   zeilenenden, fenster);
                    QByteArray stuecke;
                    for (QByteArrayView st = quelle.naechstes(); !st.isEmpty();
                         st = quelle.naechstes())
                        stuecke.append(st);
                    ASSERT_FALSE(quelle.fehler());
                    ASSERT_EQ(stuecke, erwartet) << b.toHex().constData() << " " << fenster;
                    ASSERT_EQ(quelle.umbrueche(), u1);
                }
                // Saving from the UTF-16 text and saving from the control's UTF-8 bytes must
                // produce identical files.
                QByteArray ausUtf16;
                kelvo::bytesAnhaengen(text.constData(), text.size(), entitaeten, zeilenenden,
                                      ausUtf16);
                QByteArray ausUtf8;
                kelvo::bytesAusEditorbytes(erwartet.constData(), erwartet.size(), entitaeten,
                                           zeilenenden, ausUtf8);
                ASSERT_EQ(ausUtf8, ausUtf16) << b.toHex().constData();
                // Written in pieces (as a save does): the same bytes wherever the cuts fall.
                for (const qsizetype block : {1, 2, 5}) {
                    QByteArray stueckweise;
                    // With block sizes 1, 2 and 5, the callback form must report success and
                    // produce the same bytes as the one-shot form.
                    ASSERT_TRUE(kelvo::bytesAusEditorbytes(
                        erwartet.constData(), erwartet.size(), entitaeten, zeilenenden,
                        [&](QByteArrayView stueck) {
                            stueckweise.append(stueck);
                            return true;
                        },
                        block));
                    ASSERT_EQ(stueckweise, ausUtf8) << b.toHex().constData() << " " << block;
                }
            }
        }
    }
}

TEST(Dokumentform, Hervorhebung)
{
    // JavaScript is chosen when the path contains ".js", even in a folder name above a .html file
    // with <body>, but not for an upper-case .JS. <body> in any case and with attributes means
    // Html and wins over CSS. CSS needs a lower-case selector such as div.k, Pascal needs
    // IMPLEMENTATION, and an incomplete <bod gives none.
    const struct {
        const char* pfad;
        const char* text;
        Hervorhebung erwartet;
    } faelle[] = {
        {"/web/a.js", "<body>", Hervorhebung::JavaScript},
        {"/web/x.jsordner/a.html", "<body>", Hervorhebung::JavaScript},
        {"/web/a.JS", "", Hervorhebung::Keine},
        {"/web/a.html", "<html><BoDy class=\"x\">", Hervorhebung::Html},
        {"/web/a.css", "div.k { color: red }", Hervorhebung::Css},
        {"/web/a.css", "DIV.k { color: red }", Hervorhebung::Keine},
        {"/web/a.css", "<body> div.k", Hervorhebung::Html},
        {"/src/a.pas", "unit a;\r\nIMPLEMENTATION\r\n", Hervorhebung::Pascal},
        {"/src/a.txt", "Implementierung", Hervorhebung::Keine},
        {"/src/a.txt", "<bod", Hervorhebung::Keine},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::dokumentOeffnen(QString::fromUtf8(f.pfad), f.text).hervorhebung,
                  f.erwartet)
            << f.pfad << " " << f.text;
}

TEST(Dokumentform, GrosseDateiWirdNachIhrenEndenGeplant)
{
    // A large file is planned from its ends and a search for the highlighting; the plan must
    // be the one made from all its bytes, or the file must be read whole.
    const QByteArray fuellung = QByteArray("<p>Text</p>\r\n").repeated(30000); // 390 000 bytes
    QByteArray ueberFenster = fuellung + fuellung + fuellung;
    // 1 << 20 is 1 048 576, so writing "div." from two bytes before it puts the selector across
    // that boundary in a file of 1 170 000 bytes.
    ueberFenster.replace((1 << 20) - 2, 4, "div."); // across the end of the first search window
    const struct {
        const char* pfad;
        QByteArray bytes;
        bool geplant;
    } faelle[] = {
        {"/web/a.html", " \r\n<html><BODY>" + fuellung + "</body>" + QByteArray(12, ' ') + "\r\n",
         true},
        {"/web/a.js", fuellung + "x  \n", true},
        {"/web/a.css", ueberFenster + "p {}\r\n", true},
        {"/src/a.pas", fuellung + "IMPLEMENTATION\r\nend.", true},
        {"/src/a.txt", fuellung + "Ende" + QByteArray(20, '\t'), true},
        {"/src/klein.txt", QByteArray("<body>").repeated(100), false},
        {"/src/a.txt", fuellung + QByteArray(70000, ' '), false},
        {"/src/a.txt", QByteArray(70000, '\n') + fuellung, false},
    };
    for (const auto& f : faelle) {
        QTemporaryFile datei;
        ASSERT_TRUE(datei.open());
        datei.write(f.bytes);
        datei.flush();
        kelvo::Oeffnungsplan plan;
        const QString pfad = QString::fromUtf8(f.pfad);
        // Planning works through the file handle and the given size. A planned result must match,
        // field by field, the plan computed from all bytes in memory.
        ASSERT_EQ(kelvo::oeffnungPlanen(pfad, datei.handle(), f.bytes.size(), plan), f.geplant)
            << f.pfad;
        if (!f.geplant)
            continue;
        const kelvo::Oeffnungsplan ganz = kelvo::oeffnungPlanen(pfad, f.bytes);
        EXPECT_EQ(plan.hervorhebung, ganz.hervorhebung) << f.pfad;
        EXPECT_EQ(plan.marke, ganz.marke) << f.pfad;
        EXPECT_EQ(plan.anfang, ganz.anfang) << f.pfad;
        EXPECT_EQ(plan.ende, ganz.ende) << f.pfad;
    }
}

TEST(Dokumentform, HtmlVorlage)
{
    // The given time goes into the title as day.month.year hours:minutes:seconds, zero-padded.
    // Lines are joined with CRLF, and none follows </html>.
    const QString vorlage = kelvo::htmlVorlage(QDateTime(QDate(2016, 5, 20), QTime(9, 7, 3)));
    EXPECT_EQ(vorlage,
              "<!DOCTYPE html>\r\n<html>\r\n  <head>\r\n    <meta charset=\"UTF-8\">\r\n"
              "    <meta name=\"description\" content=\"\">\r\n"
              "    <title>20.05.2016 09:07:03</title>\r\n"
              "    <style type=\"text/css\">\r\n"
              "      body {font-family: Arial, Helvetica, sans-serif; text-align:center;}\r\n"
              "      div#seite {text-align: left; margin: 0 auto; max-width: 760px; padding: "
              "0.5em;}\r\n"
              "      a:hover {background-color : #d60093; color : white; border-bottom : 1px "
              "dotted white;}\r\n"
              "    </style>\r\n  </head>\r\n<body>\r\n<div id=\"seite\">\r\n"
              "<a href=\"../index.php\">Startseite</a>\r\n<hr>\r\n"
              "\r\n\r\n\r\n\r\n\r\n\r\n\r\n</div><!-- seite -->\r\n</body>\r\n</html>");
}

TEST(Dokumentform, NeueDateiFensterlisteUndSpeicherdialog)
{
    // Keeps the folder and puts the placeholder in place of the file name. A placeholder path
    // comes back unchanged, and an empty path gives the placeholder at the root.
    EXPECT_EQ(kelvo::neueDateiPfad(QStringLiteral("/home/anna/a.html")),
              QStringLiteral("/home/anna/***Neue_Datei***"));
    EXPECT_EQ(kelvo::neueDateiPfad(QStringLiteral("/home/anna/***Neue_Datei***")),
              QStringLiteral("/home/anna/***Neue_Datei***"));
    EXPECT_EQ(kelvo::neueDateiPfad(QString()), QStringLiteral("/***Neue_Datei***"));

    QStringList liste{QStringLiteral("Quelltext des kelvo-Browsers"), QStringLiteral("Neu...")};
    // A path is added only once, compared with case, so /a/X.html counts as new and the list grows
    // from 2 to 4.
    EXPECT_TRUE(kelvo::fensterlisteErgaenzen(liste, QStringLiteral("/a/x.html")));
    EXPECT_FALSE(kelvo::fensterlisteErgaenzen(liste, QStringLiteral("/a/x.html")));
    EXPECT_TRUE(kelvo::fensterlisteErgaenzen(liste, QStringLiteral("/a/X.html")));
    EXPECT_EQ(liste.size(), 4);
    // False for an entry equal to the current file and true for another path, again comparing with
    // case.
    EXPECT_FALSE(
        kelvo::fenstereintragAktiv(QStringLiteral("/a/x.html"), QStringLiteral("/a/x.html")));
    EXPECT_TRUE(
        kelvo::fenstereintragAktiv(QStringLiteral("/a/X.html"), QStringLiteral("/a/x.html")));

    const QString ordner = QStringLiteral("/home/anna/");
    const struct {
        QString datei;
        Speicherbefehl befehl;
        bool zeigen;
        QString name, ordner;
    } faelle[] = {
        {"/web/a.html", Speicherbefehl::Speichern, false, "a.html", "/web/"},
        {"/web/a.html", Speicherbefehl::Ohne, false, "a.html", "/web/"},
        {"/web/a.html", Speicherbefehl::SpeichernUnter, true, "a.html", "/web/"},
        {"/web/a.html", Speicherbefehl::Utf8, true, "a.html", "/web/"},
        {"/web/***Neue_Datei***", Speicherbefehl::Speichern, true, "", ordner},
        {"", Speicherbefehl::Ohne, true, "", ordner},
    };
    for (const auto& f : faelle) {
        const kelvo::Speicherdialog d = kelvo::speicherdialogVorbereiten(f.datei, f.befehl, ordner);
        EXPECT_EQ(d.zeigen, f.zeigen) << qPrintable(f.datei) << int(f.befehl);
        EXPECT_EQ(d.dateiname, f.name) << qPrintable(f.datei);
        EXPECT_EQ(d.ordner, f.ordner) << qPrintable(f.datei);
    }
}

// An empty fixture over KelvoTest for the .htaccess check.
class Htaccess : public KelvoTest
{
};

TEST_F(Htaccess, GeschuetzterOrdnerWirdGemeldet)
{
    // The parent folder's file holds a lower-case "require valid-user" line; the page sits one
    // folder deeper, beside a file without one.
    t.datei("web/.htaccess", "AuthType Basic\r\nrequire valid-user\nRequire ip 1.2.3.4\r\n");
    t.datei("web/unter/.htaccess", "Options -Indexes\r\n");
    const QString seite = t.datei("web/unter/seite.html", "<body>");
    htaccess_pruefen(seite);
    // Exactly one hint is expected, with that line and 1000. The parent folder is searched,
    // "Require ip" is not reported and the deeper file adds nothing.
    ASSERT_EQ(p.hinweise.size(), 1);
    EXPECT_EQ(p.hinweise[0], std::make_pair(QStringLiteral("require valid-user"), 1000));

    p.hinweise.clear();
    // A page outside web gets no hint.
    htaccess_pruefen(t.datei("anderswo/seite.html"));
    EXPECT_TRUE(p.hinweise.isEmpty());
}
