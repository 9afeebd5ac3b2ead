/*
 * Tests the editor's markup helpers. Each insert command is run against a text and a selection.
 * The colour dialog's entry lists and the style element it builds are checked. Lines are bolded by
 * weekday, and image tags are generated from file names. The image-tag cases use hostile names to
 * check that a name lands only in URL or attribute text and never becomes markup.
 */
#include "editor/markup.h"

#include <gtest/gtest.h>

using kelvo::Markupbefehl;

namespace
{

// Builds a QString from a UTF-8 literal so that the umlauts in the expected strings compare
// correctly.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// markupEinfuegung builds an insertion from the command and the selected text. einfuegungAnwenden
// then puts it in place of the half-open selection [anfang, ende) and returns the new text and
// cursor.
TEST(Markup, BefehleAlsTextumformung)
{
    using B = Markupbefehl;
    // The meta tag that MenuItem8 appends after the selection and a CRLF. Its length is part of
    // that case's expected cursor.
    const QString meta =
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    // Each case is a text, a selection, a command, the centred flag, the expected text and the
    // expected cursor. The cursor lands after the inserted closing tag. For example, bolding
    // "Hallo" gives 3+5+4 = 12, and an empty selection in "ab" gives 1+3+4 = 8. The centred flag
    // adds align only for some heading commands: the h1 case reaches 19+5+5 = 29, while MenuItem14
    // ignores the flag.
    const struct {
        const char* text;
        int anfang, ende;
        B befehl;
        bool zentriert;
        QString erwartet;
        int cursor;
    } faelle[] = {
        {"Hallo Welt", 0, 5, B::SpeedButton1, false, "<b>Hallo</b> Welt", 12},
        {"ab", 1, 1, B::SpeedButton1, false, "a<b></b>b", 8},
        {"x", 0, 1, B::SpeedButton2, false, "<i>x</i>", 8},
        {"x", 0, 1, B::MenuItem6, false, "<i>x</i>", 8},
        {"Titel", 0, 5, B::SpeedButton4, true, "<h1 align=\"center\">Titel</h1>", 29},
        {"Titel", 0, 5, B::SpeedButton5, false, "<h2>Titel</h2>", 14},
        {"Titel", 0, 5, B::SpeedButton7, true, "<h3 align=\"center\">Titel</h3>", 29},
        {"Titel", 0, 5, B::SpeedButton8, false, "<h4>Titel</h4>", 14},
        {"Titel", 0, 5, B::MenuItem14, true, "<h1>Titel</h1>", 14},
        {"Titel", 0, 5, B::MenuItem13, true, "<h2>Titel</h2>", 14},
        {"Titel", 0, 5, B::MI_h3, false, "<h3>Titel</h3>", 14},
        {"Titel", 0, 5, B::MI_h4, false, "<h4>Titel</h4>", 14},
        {"ab", 1, 1, B::MI_br, false, "a<br>b", 5},
        {"ein fettes Wort", 4, 10, B::MI_br, false, "ein <b>fettes</b> Wort", 17},
        {"x", 0, 1, B::MI_bold_br, false, "<br><b>x</b>", 12},
        {"x", 0, 1, B::MI_space, false, s("◊ x"), 3},
        {"ab", 2, 2, B::MI_span1, false, "ab<span class=\"rot\"></span>", 15},
        {"", 0, 0, B::MI_div, false, "<div class=\"k\"></div>", 13},
        {"x", 0, 1, B::MI_Div_br, false, "<div class=\"\">x</div><br>", 12},
        {"<li>a</li>\r\n<li>b</li>", 0, 22, B::MenuItem15, false,
         "<ul><li>a</li>\r\n<li>b</li></ul>", 31},
        {"Wort", 0, 4, B::MenuItem15, false, "<li>Wort</li>", 13},
        {" <li>a</li>", 0, 11, B::MenuItem15, false, "<li> <li>a</li></li>", 20},
        {"<p weg>", 2, 6, B::MI_align_center, false, "<p align=\"center\">", 17},
        {"x", 0, 1, B::MenuItem8, false, "x\r\n" + meta, int(3 + meta.size())},
        {"a\r\nb\r\nc", 0, 7, B::MI_br_leerzeichen, false, "a\r\n<br>b\r\n<br>c", 15},
        {"ab", 1, 1, B::MI_br_leerzeichen, false, "ab", 1}, // nothing selected: error only
    };
    // The list command wraps a selection that starts with <li> in <ul> and wraps anything else in
    // <li>; a leading blank already counts as anything else. MI_br with a selection bolds it
    // instead of inserting a break.
    for (const auto& f : faelle) {
        const QString text = s(f.text);
        // Only the selected text goes into markupEinfuegung. Its position enters through
        // einfuegungAnwenden.
        const QString auswahl = text.mid(f.anfang, f.ende - f.anfang);
        const kelvo::Bearbeitung b = kelvo::einfuegungAnwenden(
            text, f.anfang, f.ende, kelvo::markupEinfuegung(f.befehl, auswahl, f.zentriert));
        EXPECT_EQ(b.text, f.erwartet) << f.text << " command " << int(f.befehl);
        EXPECT_EQ(b.cursor, f.cursor) << f.text << " command " << int(f.befehl);
    }
    // The line-break command needs a selection. Without one it returns this error, and the text
    // and cursor stay unchanged, as the last case shows.
    EXPECT_EQ(kelvo::markupEinfuegung(B::MI_br_leerzeichen, QString()).fehler,
              QStringLiteral("Text auswählen"));
    EXPECT_TRUE(
        kelvo::markupEinfuegung(B::MI_br_leerzeichen, QStringLiteral("a")).fehler.isEmpty());
}

// Pins the exact dialog entries, including the differing number of blanks between name and hex
// code. For font sizes the "unchanged" entry is at index 5, not at 0.
TEST(Markup, FarbdialogEintraege)
{
    const QStringList farben = kelvo::farbEintraege();
    ASSERT_EQ(farben.size(), 34);
    EXPECT_EQ(farben[0], s("ungeändert"));
    EXPECT_EQ(farben[1], QStringLiteral("schwarz  #000000"));
    EXPECT_EQ(farben[5], QStringLiteral("rot  #FF0000"));
    EXPECT_EQ(farben[10], QStringLiteral("zartviolett  #A37D92"));
    EXPECT_EQ(farben[11], QStringLiteral("dunkelrot #800000"));
    EXPECT_EQ(farben[19], s("hellgrün #1DB35C"));
    EXPECT_EQ(farben[32], s("hellgrün #00FF00"));
    EXPECT_EQ(farben[33], s("schönlime #99E000"));

    const QStringList groessen = kelvo::schriftgroessenEintraege();
    ASSERT_EQ(groessen.size(), 18);
    EXPECT_EQ(groessen[5], s("ungeändert"));
    EXPECT_EQ(groessen.last(), QStringLiteral("2.2em"));
    const QStringList arten = kelvo::schriftartEintraege();
    ASSERT_EQ(arten.size(), 12);
    EXPECT_EQ(arten[0], s("ungeändert"));
    EXPECT_EQ(arten[7], QStringLiteral("Palatino Linotype,Book antiqua,Sylfaen,Times"));
}

TEST(Markup, FarbdialogElement)
{
    // The fixed border style that rahmen adds. It follows the other properties after a CRLF and
    // four blanks.
    const QString rahmen = QStringLiteral(
        "margin-left: 5em;margin-right: 5em; border: 1px solid #D7C0DC; padding: 1em;");
    // An entry with a hex code contributes only the code. An entry without one, such as "navy", is
    // used as it stands.
    kelvo::Farbauswahl beispiel;
    beispiel.schriftfarbe = QStringLiteral("rot  #FF0000");
    beispiel.schriftgroesse = QStringLiteral("1.2em");
    beispiel.mitte = true;
    beispiel.div = true; // checking "Mitte" checks RB_div in the dialog
    kelvo::Farbauswahl navy;
    navy.schriftfarbe = QStringLiteral("navy");
    kelvo::Farbauswahl hintergrund;
    hintergrund.hintergrundfarbe = kelvo::farbEintraege()[32];
    // vieles combines div with nachrechts, which gives margin-left:1em, a font name that gets a
    // fallback list, right alignment and a border.
    kelvo::Farbauswahl vieles;
    vieles.div = true;
    vieles.nachrechts = true;
    vieles.schriftart = QStringLiteral("Tahoma");
    vieles.rechts = true;
    vieles.rahmen = true;
    kelvo::Farbauswahl nurRahmen;
    nurRahmen.div = true;
    nurRahmen.rahmen = true;

    const struct {
        kelvo::Farbauswahl auswahl;
        QString erwartet;
    } faelle[] = {
        {beispiel, "<div style=\"color:#FF0000; font-size:1.2em; text-align:center;\">Hallo</div>"},
        {navy, "<span style=\"color:navy;\">Hallo</span>"},
        {hintergrund, "<span style=\"background-color:#00FF00;\">Hallo</span>"},
        {vieles, "<div style=\"margin-left:1em; font-family:Tahoma,Arial,sans-serif; "
                 "text-align:right;\r\n    " +
                     rahmen + "\">Hallo</div>"},
        {nurRahmen, "<div style=\"" + rahmen + "\">Hallo</div>"},
    };
    // Every element case replaces the selection and leaves the cursor at -1.
    for (const auto& f : faelle) {
        const auto e = kelvo::farbElement(f.auswahl, QStringLiteral("Hallo"));
        ASSERT_TRUE(e.has_value()) << qPrintable(f.erwartet);
        EXPECT_EQ(e->text, f.erwartet);
        EXPECT_EQ(e->cursor, -1);
    }
    // With nothing chosen, or with only the div switch set, no element is built.
    EXPECT_FALSE(kelvo::farbElement(kelvo::Farbauswahl{}, QStringLiteral("Hallo")).has_value());
    kelvo::Farbauswahl nurDiv;
    nurDiv.div = true;
    EXPECT_FALSE(kelvo::farbElement(nurDiv, QStringLiteral("Hallo")).has_value());
}

// The cases pin which span is bolded: where it starts and where it ends. Lines already holding
// <b>, lines with a lowercase weekday and empty lines come back unchanged.
TEST(Markup, WochentageFett)
{
    const struct {
        const char* zeile;
        const char* erwartet;
    } faelle[] = {
        {"Sonntag, 12. März 2014 Treffen", "<b>Sonntag, 12. März</b> 2014 Treffen"},
        {"Montag bis Sonntag geöffnet", "Montag bis <b>Sonntag geöffnet</b>"},
        {"am Freitag, dem 13. Mai 2016", "am <b>Freitag, dem 13.</b> Mai 2016"},
        {"Sonntagsbraten am Mittwoch", "<b>Sonntagsbraten am Mittwoch</b>"},
        {"<b>Montag</b> zu, Dienstag auf", "<b>Montag</b> zu, Dienstag auf"},
        {"montags nie", "montags nie"},
        {"", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::wochentagFett(s(f.zeile)), s(f.erwartet)) << f.zeile;
    // The multi-line form applies the rule to each line and keeps each line's CRLF or LF. Lines
    // without a weekday stay as they are.
    EXPECT_EQ(kelvo::wochentageFett(QStringLiteral("Montag  zu\r\nnichts\nDienstag\r\n")),
              QStringLiteral("<b>Montag  zu</b>\r\nnichts\n<b>Dienstag</b>\r\n"));
}

// The callback supplies each picture's width and height. alt is the name without its last
// extension, so "Urlaub 2.Tag.png" gives "Urlaub 2.Tag". The "?\?\?" escapes keep the literal from
// forming a trigraph.
TEST(Markup, Bildtags)
{
    const QString tags = Bildtags_erzeugen(
        {QStringLiteral("a.jpg"), QStringLiteral("Urlaub 2.Tag.png")}, [](const QString& name) {
            return name == QLatin1String("a.jpg") ? QSize(640, 480) : QSize(10, 20);
        });
    const QString stil =
        QStringLiteral("<img style=\"border-radius: 18px; float: left; margin-right:0.5em;\" ");
    EXPECT_EQ(tags, stil + "src=\"http://?\?\?/a.jpg\" width=640 height=480 alt=\"a\">\r\n" +
                        "\r\n<br>" + stil +
                        "src=\"http://?\?\?/Urlaub%202.Tag.png\" width=10 height=20 "
                        "alt=\"Urlaub 2.Tag\">\r\n");
    // A name is a link in src and text in alt, never markup of its own.
    const QString boese = Bildtags_erzeugen({QStringLiteral("x\"><img src=q onerror=alert(1)>.jpg"),
                                             QStringLiteral("<script>'a'#1%.jpg")},
                                            [](const QString&) { return QSize(1, 1); });
    // Exactly two <img tags means neither name opened a tag of its own.
    EXPECT_EQ(boese.count(QStringLiteral("<img")), 2) << boese.toStdString();
    EXPECT_FALSE(boese.contains(QStringLiteral("<script"))) << boese.toStdString();
    // In src, quote, blank, < and > become percent escapes.
    EXPECT_TRUE(boese.contains(
        QStringLiteral("src=\"http://?\?\?/x%22%3E%3Cimg%20src=q%20onerror=alert(1)%3E.jpg\"")))
        << boese.toStdString();
    // In alt, quote, < and > become character references.
    EXPECT_TRUE(
        boese.contains(QStringLiteral("alt=\"x&quot;&gt;&lt;img src=q onerror=alert(1)&gt;\"")))
        << boese.toStdString();
    // In src, the apostrophe, # and % are percent-escaped as well.
    EXPECT_TRUE(
        boese.contains(QStringLiteral("src=\"http://?\?\?/%3Cscript%3E%27a%27%231%25.jpg\"")))
        << boese.toStdString();
    // No names give an empty string.
    EXPECT_EQ(Bildtags_erzeugen({}, [](const QString&) { return QSize(); }), QString());
}
