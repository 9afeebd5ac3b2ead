// The editor's search strip, replace, whole-text conversions, clipboard helpers, the line
// buffer, the equal-lines window, the rectangle tool and the generated pages, driven as a user
// drives them.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "core/programm.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform3ausschneiden.h"
#include "editor/forms/tform9gleichezeilen.h"
#include "editor/forms/tform9loeschpuffer.h"
#include "fensterhilfen.h"
#include "testordner.h"
#include "widgets/dateiliste.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using kelvo::test::KelvoTest;
using kelvo::test::naechstesModalesFenster;

namespace
{

// Works on the global editor window directly rather than through Editorfenster; each test starts
// with a new HTML document in a shown editor.
class Suchleiste : public KelvoTest
{
protected:
    static void SetUpTestSuite()
    {
        // A function-local static: the test folder is made once for the whole suite and lives
        // until the program ends; the windows are created only if no earlier suite did.
        static kelvo::test::Testordner ordner;
        if (!Form1)
            Fenster_erzeugen();
    }

    void SetUp() override
    {
        ed = Form2HTML;
        feld = ed->SynEdit1;
        // The flag is cleared before a new HTML document is started; TearDown clears it again so a
        // test's edits leave nothing unsaved behind.
        feld->setModified(false);
        ed->MI_neuhtmlClick(nullptr);
        ed->show();
    }

    void TearDown() override { feld->setModified(false); }

    QAction* eintrag(const char* name) const
    {
        // A missing or disabled entry records a failure but the test goes on; the action is
        // returned for trigger().
        QAction* a = ed->menuEintrag(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        EXPECT_TRUE(a && a->isEnabled()) << name;
        return a;
    }

    int zeile() const { return feld->caretzeile(); }

    TForm2HTML* ed = nullptr;
    kelvo::Editorfeld* feld = nullptr;
};

// A stored search text longer than a line edit takes by default comes back whole.
TEST_F(Suchleiste, LangerSuchtextBleibtGanz)
{
    // 40000 characters, above the 32767 that QLineEdit takes by default.
    const QString lang(40000, QLatin1Char('x'));
    Einstellung_schreiben("Suchen", lang);
    eintrag("MI_suchen")->trigger();
    EXPECT_EQ(ed->Edit1->text(), lang);
    ed->B_suchenF3->click();
    // Searching stores the field's text back in the setting unchanged.
    EXPECT_EQ(Einstellung_lesen("Suchen"), lang);
}

TEST_F(Suchleiste, DreiFundzeilenNacheinander)
{
    feld->setText("OK\r\nTon eins Ton\r\ntON zwei\r\nton drei\r\nende");
    eintrag("MI_suchen")->trigger();
    ASSERT_TRUE(ed->Panel1->isVisible());
    ed->Edit1->setText("ton");
    QTest::keyClick(ed->Edit1, Qt::Key_Return); // the default button
    EXPECT_EQ(zeile(), 1);
    EXPECT_EQ(ed->L_anz->text(), "3") << "two hits in one line count once";
    EXPECT_EQ(Einstellung_lesen("Suchen"), "ton");
    EXPECT_EQ(feld->markierteFundstellen().size(), 4) << "every occurrence is boxed";

    ed->B_suchen_next->click();
    EXPECT_EQ(zeile(), 2);
    ed->B_suchen_next->click();
    EXPECT_EQ(zeile(), 3);
    // The tones are cleared so the count below is this click's alone.
    p.toene.clear();
    ed->B_suchen_next->click();
    EXPECT_EQ(zeile(), 3);
    EXPECT_EQ(p.toene.size(), 1);
    ed->B_suchen_zuvor->click();
    ed->B_suchen_zuvor->click();
    EXPECT_EQ(zeile(), 1);
    ed->B_suchen_zuvor->click();
    EXPECT_EQ(zeile(), 1);
    EXPECT_EQ(p.toene.size(), 2);

    // Without a match: count 0, caret on the first line.
    ed->Edit1->setText("nirgends");
    ed->B_suchenF3->click();
    EXPECT_EQ(ed->L_anz->text(), "0");
    EXPECT_EQ(zeile(), 0);
    EXPECT_TRUE(feld->markierteFundstellen().isEmpty());

    // The strip opens with the text searched last; Escape ends it with the marks.
    ed->Edit1->setText("ton");
    ed->B_suchenF3->click();
    // MI_suchenClick reopens the strip; the field shows "ton", searched last.
    ed->MI_suchenClick();
    EXPECT_EQ(ed->Edit1->text(), "ton");
    QTest::keyClick(ed->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(ed->Panel1->isVisible());
    EXPECT_TRUE(feld->markierteFundstellen().isEmpty());
    // Escape closes only the strip, not the editor.
    EXPECT_TRUE(ed->isVisible());
}

TEST_F(Suchleiste, EinBuchstabeInGrosserSeiteMarkiertNurDenBildschirm)
{
    // Each line is 200 bytes plus CRLF, 202 in all; 20000 lines make 4040000 bytes.
    QByteArray zeile(200, 'a');
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += zeile + "\r\n";
    feld->inhaltErsetzen(text);
    ed->MI_suchenClick();
    // An uppercase "A" finds the lowercase text, so every one of the 20000 lines counts.
    ed->Edit1->setText("A");
    ed->B_suchenF3->click();
    EXPECT_EQ(ed->L_anz->text(), "20000");
    const auto marken = feld->markierteFundstellen();
    ASSERT_FALSE(marken.isEmpty());
    EXPECT_LT(marken.last().first, 200 * 202) << "only the lines on screen are marked";
    // Scrolling marks the lines that come into view.
    feld->caretAnZeilenanfang(15000);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto m = feld->markierteFundstellen();
        return !m.isEmpty() && m.last().first > 14000 * 202;
    }));
}

TEST_F(Suchleiste, AlleErsetzenAlsEinSchritt)
{
    const QString alt = "ab Ab\r\nxab";
    // Each case gives the search text, the new text, the answer to the question and the text
    // expected afterwards.
    const struct {
        QString such, neu;
        bool ja;
        QString erwartet;
    } faelle[] = {
        {"ab", "xaby", true, "xaby Ab\r\nxxaby"}, // the new text holds the old one
        {"ab", "c", false, alt},                  // answered "Nein"
        {"", "c", true, alt},                     // empty search text
    };
    // Each case resets the text and pushes one answer; the question and its details come even for
    // an empty search text.
    for (const auto& f : faelle) {
        feld->setText(alt);
        feld->setModified(false);
        ed->Edit1->setText(f.such);
        ed->Edit2->setText(f.neu);
        p.frageAntworten.push_back(f.ja);
        ed->Button1->click();
        ASSERT_FALSE(p.fragen.isEmpty());
        EXPECT_EQ(p.fragen.last().frage, "Wirklich alle Vorkommen ersetzten?");
        EXPECT_EQ(p.fragen.last().details,
                  "Ersetzt werden alle \"" + f.such + "\" durch \"" + f.neu + "\"");
        // For "ab" to "xaby", "Ab" is kept because the search is case-sensitive, and the inserted
        // text is not searched again.
        EXPECT_EQ(feld->text(), f.erwartet) << f.such.toStdString() << f.ja;
    }
    feld->setText(alt);
    ed->Edit1->setText("ab");
    ed->Edit2->setText("c");
    p.frageAntworten.push_back(true);
    ed->Button1->click();
    feld->undo();
    EXPECT_EQ(feld->text(), alt) << "one undo brings the whole text back";

    // Only the lines in between change; they count as changed, the text as modified.
    feld->setText("Grüße\r\naus Köln\r\nund Bonn");
    feld->setModified(false);
    // The changed-line markers are cleared first, so only the replace below sets them.
    feld->markerDeleteAll(kelvo::Editorfeld::markeGeaendert);
    ed->Edit1->setText("ö");
    ed->Edit2->setText("oe");
    p.frageAntworten.push_back(true);
    ed->Button1->click();
    EXPECT_EQ(feld->text(), "Grüße\r\naus Koeln\r\nund Bonn");
    EXPECT_TRUE(feld->isModified());
    EXPECT_FALSE(feld->zeileGeaendert(0));
    EXPECT_TRUE(feld->zeileGeaendert(1));
}

TEST_F(Suchleiste, GanzerTextUmgeformt)
{
    const struct {
        const char* eintrag;
        QString vorher, nachher;
    } faelle[] = {
        {"MI_Tabs", "ab\tc\r\n\tx", "ab" + QString(48, ' ') + "c\r\nx"},
        {"MI_tab_leerzeichen", "a\tb\t", "a b "},
        {"MItypo3", "a◊b◊", "a&nbsp;b&nbsp;"},
        {"MI_ersetze_a_durch_b", "<img align= \"right\" border=\"0\"></font>",
         "<img style=\"float:right;\"  ></span>"},
    };
    // MI_Tabs turns the tab in "ab\tc" into 48 blanks and drops the leading one before "x";
    // MI_tab_leerzeichen puts one blank per tab; the other two replace characters, attributes and
    // tags.
    for (const auto& f : faelle) {
        feld->setText(f.vorher);
        eintrag(f.eintrag)->trigger();
        EXPECT_EQ(feld->text(), f.nachher) << f.eintrag;
    }
}

TEST_F(Suchleiste, ZwischenablageHelfer)
{
    feld->setText("eins\r\nzwei\r\ndrei");
    feld->setCursorPosition(1, 2);
    // The caret's line goes to the clipboard without its break; the line itself stays, emptied.
    eintrag("MI_zeile_in_zwischenabl")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "zwei");
    EXPECT_EQ(feld->text(), "eins\r\n\r\ndrei");

    QGuiApplication::clipboard()->setText("a b");
    feld->setText("XY");
    feld->setSelection(0, 0, 0, 1);
    // The clipboard text goes in after the selected "X", followed by a CRLF.
    eintrag("MI_zwischenablagemitzeilenumbruch")->trigger();
    EXPECT_EQ(feld->text(), "Xa b\r\nY");

    QGuiApplication::clipboard()->setText("a\r\nb");
    feld->setText("");
    eintrag("MI_Zeilenumbruch")->trigger();
    // Only the presence of <br> is checked.
    EXPECT_TRUE(feld->text().contains("<br>")) << feld->text().toStdString();
}

TEST_F(Suchleiste, Loeschpuffer)
{
    TForm9loeschpuffer* lp = Form9loeschpuffer;
    // Empties the buffer that an earlier test may have filled.
    lp->B_loeschpufferloeschen->click();
    eintrag("MI_inloeschpuffer")->trigger();
    ASSERT_TRUE(lp->isVisible());
    EXPECT_TRUE(lp->windowFlags() & Qt::WindowStaysOnTopHint);
    // The title is compared verbatim.
    EXPECT_EQ(lp->windowTitle(), "Löschpffer");

    feld->setText("a\r\nb\r\nc\r\nd");
    feld->setCursorPosition(1, 0);
    lp->B_in_loeschpuffer->click();
    EXPECT_EQ(feld->text(), "a\r\nc\r\nd");
    EXPECT_EQ(zeile(), 1);
    lp->B_belassen_loeschpffer->click();
    EXPECT_EQ(feld->text(), "a\r\nc\r\nd");
    EXPECT_EQ(zeile(), 2);
    EXPECT_EQ(lp->Loeschpuffer(), QStringList({"b", "c"}));

    lp->B_intext->click(); // "c" in front of "d"
    EXPECT_EQ(feld->text(), "a\r\nc\r\nc\r\nd");
    // Taken from the end of the buffer, so "b" is left.
    EXPECT_EQ(lp->Loeschpuffer(), QStringList({"b"}));
    lp->B_intextaberimloeschpufferbelassen->click();
    EXPECT_EQ(feld->text(), "a\r\nc\r\nb\r\nc\r\nd");
    EXPECT_EQ(lp->Loeschpuffer(), QStringList({"b"}));

    // The last line goes with the break in front of it.
    feld->setCursorPosition(4, 0);
    lp->B_in_loeschpuffer->click();
    EXPECT_EQ(feld->text(), "a\r\nc\r\nb\r\nc");

    lp->B_loeschpufferloeschen->click();
    p.toene.clear();
    // With the buffer empty: error tone, Label1 shown, text unchanged.
    lp->B_intext->click();
    EXPECT_EQ(p.toene.size(), 2) << "the error tone has two notes";
    EXPECT_TRUE(lp->Label1->isVisible());
    EXPECT_EQ(feld->text(), "a\r\nc\r\nb\r\nc");
    lp->B_belassen_loeschpffer->click();
    // The next button click hides Label1 again.
    EXPECT_FALSE(lp->Label1->isVisible());
    lp->Button3->click();
    // Button3 closes the window.
    EXPECT_FALSE(lp->isVisible());
}

TEST_F(Suchleiste, GleicheZeilen)
{
    feld->setText("a\r\n  b \r\na");
    eintrag("MI_gleicheZ")->trigger();
    TForm9gleicheZeilen* g = Form9gleicheZeilen;
    ASSERT_TRUE(g->isVisible());
    EXPECT_FALSE(g->isModal());
    EXPECT_EQ(g->Memo1->text(), "001 003a\n002    b\n003    a");
    g->Button1->click();

    // A no-break space is not a blank.
    feld->setText(QStringLiteral("x\u00a0y\r\nx y"));
    eintrag("MI_gleicheZ")->trigger();
    // The two lines differ only in a no-break space and a blank, and no equal line is named.
    EXPECT_EQ(g->Memo1->text(), QStringLiteral("001    x\u00a0y\n002    x y"));
    g->Button1->click();
}

TEST_F(Suchleiste, RechteckAusschneidenEinfuegenZurueck)
{
    feld->setText("vorher\r\nxxBärz\r\nab\r\nTom & Jerry; A\r\nnachher");
    feld->setSelection(1, 0, 3, 14); // ends inside the line
    naechstesModalesFenster([](QWidget* w) {
        auto* f = qobject_cast<TForm3ausschneiden*>(w);
        ASSERT_NE(f, nullptr);
        // SE1 starts with a ruler row of digits above the selected lines.
        EXPECT_EQ(TForm3ausschneiden::zeilen(f->SE1),
                  QStringList({"12345678901234567890", "xxBärz", "ab", "Tom & Jerry; A"}));
        // Columns 3 to 5 of the ruler, marked from right to left.
        f->SE1->setSelection(0, 5, 0, 2);
        f->Button3->click();
        EXPECT_EQ(TForm3ausschneiden::zeilen(f->SE2), QStringList({"345", "Bär", "", "m &"}));
        EXPECT_EQ(TForm3ausschneiden::zeilen(f->SE1),
                  QStringList({"12678901234567890", "xxz", "ab", "To Jerry; A"}));
        // A shorter rectangle (edited by hand) pads with nothing.
        f->SE2->setText("  [ \r\n\t]");
        // Button5 trims blanks and tabs from each row of the rectangle.
        f->Button5->click();
        EXPECT_EQ(TForm3ausschneiden::zeilen(f->SE2), QStringList({"[", "]"}));
        f->SE1->setCursorPosition(0, 1);
        // Inserted at column 1 of row 0: each rectangle row goes into the matching line, and the
        // lines beyond its two rows are untouched.
        f->Button4->click();
        EXPECT_EQ(TForm3ausschneiden::zeilen(f->SE1),
                  QStringList({"1[2678901234567890", "x]xz", "ab", "To Jerry; A"}));
        // Button1 confirms; the ruler row is not written back.
        f->Button1->click();
    });
    eintrag("MI_ausschneiden")->trigger();
    // Rows 1 to 3 replace the selected lines; "vorher" and "nachher" stay.
    EXPECT_EQ(feld->text(), "vorher\r\nx]xz\r\nab\r\nTo Jerry; A\r\n\r\nnachher");

    // Cancel leaves the editor as it was.
    feld->setText("abc");
    feld->selectAll();
    naechstesModalesFenster([](QWidget* w) {
        auto* f = qobject_cast<TForm3ausschneiden*>(w);
        ASSERT_NE(f, nullptr);
        f->SE1->setSelection(0, 0, 0, 1);
        f->Button3->click();
        // Button2 cancels after a cut made in the window.
        f->Button2->click();
    });
    eintrag("MI_ausschneiden")->trigger();
    EXPECT_EQ(feld->text(), "abc");

    // The caret's column counts characters: behind "äb" is column 3.
    feld->setText("äbc\r\nxyz");
    feld->selectAll();
    naechstesModalesFenster([](QWidget* w) {
        auto* f = qobject_cast<TForm3ausschneiden*>(w);
        ASSERT_NE(f, nullptr);
        f->SE2->setText("X\r\nY\r\nZ");
        f->SE1->setCursorPosition(1, 2);
        f->Button4->click();
        EXPECT_EQ(TForm3ausschneiden::zeilen(f->SE1), QStringList({"12X34567890", "äbYc", "xyZz"}));
        f->Button2->click();
    });
    // Nothing is checked after cancelling; the column count is checked inside the handler.
    eintrag("MI_ausschneiden")->trigger();
}

TEST_F(Suchleiste, SchriftenseiteUndDownloadliste)
{
    QAction* schriften = Form1->menuEintrag("MI_schriften");
    ASSERT_TRUE(schriften->isEnabled());
    // Cancelled input: nothing happens.
    feld->setText("bleibt");
    // A cancelled input answer.
    p.eingabeAntworten.push_back({false, QString()});
    schriften->trigger();
    EXPECT_EQ(feld->text(), "bleibt");

    // An unsaved text whose saving fails is kept.
    Editordatei = "/proc/kelvo-fehlt/seite.html";
    feld->setModified(true);
    p.eingabeAntworten.push_back({true, "Probe"});
    // "Ja" to saving first.
    p.frageAntworten.push_back(true);
    schriften->trigger();
    EXPECT_EQ(feld->text(), "bleibt") << p.meldungstexte().join('|').toStdString();
    EXPECT_TRUE(feld->isModified());
    EXPECT_EQ(p.fragen.size(), 1);

    feld->setModified(false);
    p.eingabeAntworten.push_back({true, "Probe"});
    // With nothing unsaved, the page is generated without a question.
    schriften->trigger();
    const QStringList zeilen = feld->text().split("\r\n");
    ASSERT_GE(zeilen.size(), 9);
    EXPECT_EQ(zeilen[6], "<body>");
    EXPECT_TRUE(zeilen[7].contains(">Probe   ")) << zeilen[7].toStdString();
    EXPECT_EQ(zeilen.last(), "</html>");

    QAction* spezial = Form1->menuEintrag("MI_spezial");
    ASSERT_TRUE(spezial->isEnabled());
    // Two file names, one with a blank and an ampersand.
    Form1->ListBox_Text->setzen({"a.pdf", "b & c.pdf"});
    Form1->ListBox_Text->auswaehlen(0, false);
    Form1->ListBox_Text->auswaehlen(1, false);
    QGuiApplication::clipboard()->setText("alt");
    spezial->trigger();
    EXPECT_EQ(p.meldungstexte().last(), "In der Zwischenablage befindet sich der Text\r");
    // With both calls using false, the clipboard is emptied and the message ends right after
    // "Text".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    Form1->ListBox_Text->auswaehlen(1, true);
    spezial->trigger();
    // Entry 1 alone: in the link the blank and "&" become %20 and %26; in the visible name "&"
    // becomes &amp;.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "\r\n<li><a href=\"download_pdf.php?a=a5/b%20%26%20c.pdf&b=b%20%26%20c.pdf\">b "
              "&amp; c.pdf</a> <span class=\"pdf\">PDF</span></li>");
}

} // namespace
