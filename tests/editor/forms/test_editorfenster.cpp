// The editor window driven as a user drives it: loading, the window list, new documents,
// saving through the menu, keys, markup commands, the colour dialog and the byte view.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/programm.h"
#include "editor/bytesicht.h"
#include "editor/dokument.h"
#include "editor/entitaeten.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform2reinertext.h"
#include "editor/forms/tform9farbe.h"
#include "editor/kodierung.h"
#include "fensterhilfen.h"
#include "testordner.h"

#include "core/einstellungen.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

using kelvo::test::KelvoTest;
using kelvo::test::naechstesModalesFenster;

namespace
{

// Fixture that drives the one shared editor window, Form2HTML, and its Editorfeld; every test gets
// that window back as an empty, unnamed new document.
class Editorfenster : public KelvoTest
{
protected:
    // Runs once before the suite's first test. The static Testordner lives until the program ends,
    // so its folder outlasts every test. The windows are created only if Form1 does not exist yet,
    // so an earlier suite's windows are reused.
    static void SetUpTestSuite()
    {
        static kelvo::test::Testordner ordner;
        if (!Form1)
            Fenster_erzeugen();
    }

    // Clearing the modified flag before the new-document command keeps it from offering to save
    // the previous test's text (a modified editor asks "Datei abspeichern?" before replacing its
    // text). A null sender gives an empty text without a lexer. Editordatei is emptied afterwards,
    // because the command itself sets a ***Neue_Datei*** name.
    void SetUp() override
    {
        ed = Form2HTML;
        feld = ed->SynEdit1;
        feld->setModified(false);
        ed->MI_neuhtmlClick(nullptr);
        Editordatei.clear();
    }

    // Runs after each test so that closing the windows later finds no unsaved text to ask about.
    void TearDown() override
    {
        // Closing at the end of the run must not ask about this test's text.
        feld->setModified(false);
    }

    // Looks up a menu action of the editor by its object name.
    QAction* eintrag(const char* name) const
    {
        QAction* a = ed->menuEintrag(QLatin1String(name));
        // A value-returning function cannot use ASSERT_*, so a missing entry is only recorded as a
        // failure, with its name, and null is returned.
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // Sets the text as typed and selects [von, bis) (UTF-8 byte positions).
    void textMitAuswahl(const QString& text, int von, int bis)
    {
        feld->setText(text);
        // Scintilla positions count UTF-8 bytes. For example, in "ä x" the range 3..4 selects "x",
        // because "ä" takes bytes 0 and 1.
        feld->SendScintilla(QsciScintillaBase::SCI_SETSEL, long(von), long(bis));
    }

    // Typing: ASCII through key events, other characters as the input method gives them.
    void tippen(const QString& s)
    {
        // ASCII characters go through key events, so the editor's own key handling runs.
        // QTest::keyClick takes a single char, so any other character replaces the selection
        // directly.
        for (const QChar c : s) {
            if (c.unicode() < 128)
                QTest::keyClick(feld, c.toLatin1());
            else
                feld->replaceSelectedText(QString(c));
        }
    }

    // Caret position as a UTF-8 byte offset, the same unit as textMitAuswahl.
    long cursor() const { return feld->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }

    // Both pointers are set again in each SetUp.
    TForm2HTML* ed = nullptr;
    kelvo::Editorfeld* feld = nullptr;
};

// Loading picks the lexer from the path. A .txt inside a folder named skripte.js still gets the
// JavaScript lexer, and only that case shows a message containing "Java-Script". A plain .txt gets
// no lexer.
TEST_F(Editorfenster, LadenWaehltHervorhebungUndCursorzeile)
{
    struct Fall {
        QString datei;
        QByteArray inhalt;
        QsciLexer* lexer;
    };
    const QList<Fall> faelle = {
        {"seite.html", "<HTML><BODY>x</BODY></HTML>\r\n", ed->SynHTMLSyn1},
        {"stil.css", "div.rahmen { color: red; }\r\n", ed->SynCssSyn1},
        {"einheit.pas", "unit a;\r\nIMPLEMENTATION\r\nend.\r\n", ed->SynPasSyn1},
        {"skripte.js/notiz.txt", "<body>\r\n", ed->SynJScriptSyn1},
        {"notiz.txt", "nur Text\r\n", nullptr},
    };
    for (const Fall& f : faelle) {
        const QString pfad = t.datei(f.datei, f.inhalt);
        // Cleared on each pass, so the message check below sees only this load.
        p.meldungen.clear();
        ed->Datei_laden(pfad);
        EXPECT_EQ(feld->lexer(), f.lexer) << f.datei.toStdString();
        EXPECT_EQ(p.meldungstexte().contains("Java-Script"), f.lexer == ed->SynJScriptSyn1);
        EXPECT_EQ(ed->windowTitle(), pfad);
        EXPECT_EQ(Editordatei, pfad);
        EXPECT_TRUE(ed->isVisible());
    }

    // References become characters; the trailing blanks give the caret line.
    QByteArray zeilen;
    for (int i = 1; i <= 30; ++i)
        zeilen += "Zeile " + QByteArray::number(i) + " &auml;&lt;b&gt;\r\n";
    zeilen.chop(2);
    zeilen += QByteArray(25, ' ') + "\r\n";
    ed->Datei_laden(t.datei("lang.txt", "\r\n\r\n" + zeilen));
    EXPECT_EQ(ed->cursorzeile(), 25);
    EXPECT_EQ(feld->text(0), "Zeile 1 ä«b»\r\n") << "leading empty lines vanish";
    // The two leading empty lines are not counted: 30, not 32.
    EXPECT_EQ(ed->L_zeilen->text(), "30 Zeilen");
    EXPECT_FALSE(feld->isModified());
    EXPECT_TRUE(gespeichert);
    EXPECT_TRUE(Form1->menuEintrag("MI_textfenster")->isEnabled());
    // These expectations assume a 1920 by 1080 screen: the window starts 25 from the left and is
    // 50 narrower and 100 lower than the screen.
    EXPECT_EQ(ed->x(), 25);
    EXPECT_EQ(ed->width(), 1920 - 50);
    EXPECT_EQ(ed->height(), 1080 - 100);
}

TEST_F(Editorfenster, UnlesbareDateiLaesstNameUndTextStehen)
{
    // A name switched before a failed read would make the next Ctrl+S write the old text
    // over the file that could not be read.
    const QString fifo = t.pfad("fifo.txt");
    // A FIFO, a file that is removed after loading and a folder give three paths that cannot be
    // read as a text.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // weg.txt is loaded while it still exists, so it enters the window list. Its entry then points
    // to a file that is gone.
    const QString weg = t.datei("weg.txt", "weg\r\n");
    ed->Datei_laden(weg);
    ASSERT_TRUE(QFile::remove(weg));
    const QString ordner = t.ordner("kein_text.html");
    const QString a = t.datei("a.txt", "erster Text\r\n");

    enum class Weg { Laden, Roh, Fensterliste };
    struct Fall {
        Weg weg;
        QString pfad;
    };
    // The window-list path is tried only with weg, because the FIFO and the folder never enter the
    // list (see the end of this test).
    const QList<Fall> faelle = {
        {Weg::Laden, weg}, {Weg::Laden, fifo}, {Weg::Laden, ordner},     {Weg::Roh, weg},
        {Weg::Roh, fifo},  {Weg::Roh, ordner}, {Weg::Fensterliste, weg},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString() + " " + std::to_string(int(f.weg)));
        // Each case starts from a.txt with one typed "x", so there is unsaved text to lose. The
        // flag is cleared first, so loading a.txt does not ask about the previous case's text.
        feld->setModified(false);
        ed->Datei_laden(a);
        tippen("x");
        p.fragen.clear();
        p.meldungen.clear();
        switch (f.weg) {
        case Weg::Laden:
            ed->Datei_laden(f.pfad);
            break;
        case Weg::Roh:
            ed->Datei_roh_laden(f.pfad);
            break;
        case Weg::Fensterliste:
            // Triggers the entry whose data holds the path, as a click in the Fenster menu would.
            for (QAction* e : ed->MI_fenster->actions()) {
                if (e->data().toString() == f.pfad)
                    e->trigger();
            }
            break;
        }
        EXPECT_TRUE(p.fragen.isEmpty()) << "nothing is replaced, so nothing is asked";
        ASSERT_EQ(p.meldungen.size(), 1);
        EXPECT_EQ(p.meldungen[0].text, "\"" + f.pfad + "\" kann nicht geladen werden.");
        EXPECT_EQ(p.meldungen[0].titel, "Fehler!");
        EXPECT_EQ(Editordatei, a);
        EXPECT_EQ(ed->windowTitle(), a);
        // A loaded text keeps no final CRLF, so only the typed "x" differs from the file.
        EXPECT_EQ(feld->text(), "xerster Text");
        EXPECT_TRUE(feld->isModified());
        EXPECT_FALSE(gespeichert);
    }
    EXPECT_FALSE(ed->fensterliste().contains(fifo));
    EXPECT_FALSE(ed->fensterliste().contains(ordner));

    // A save asked for before loading may write the very file that is then shown.
    p.frageAntworten.push_back(true);
    ed->Datei_laden(a);
    EXPECT_EQ(feld->text(), "xerster Text");
    EXPECT_FALSE(feld->isModified());
}

// Bytes of a literal with its NULs.
template <size_t N> QByteArray mitNul(const char (&s)[N])
{
    // N counts the literal's closing NUL, so N - 1 keeps the NULs inside and drops only the last
    // one. For example, mitNul("a\0b") has N = 4 and gives 3 bytes.
    return QByteArray(s, N - 1);
}

TEST_F(Editorfenster, NulBytesBleibenErhalten)
{
    // A NUL in the middle of a file used to end the text there, and Ctrl+S wrote the cut file.
    const QByteArray dokument =
        mitNul("<body>Kopf\r\nmit\0NUL &auml;\0\0\r\nEnde") + QByteArray(10, ' ') + "\r\n";
    const QString pfad = t.datei("nul.html", dokument);
    ed->Datei_laden(pfad);
    // The text keeps the NULs, shows &auml; as ä and drops the trailing line of blanks.
    EXPECT_EQ(feld->text(), QString::fromUtf8(mitNul("<body>Kopf\r\nmit\0NUL ä\0\0\r\nEnde")));
    EXPECT_EQ(ed->L_zeilen->text(), "3 Zeilen");
    // Saving writes ä back as &auml; and appends the blanks and CRLF again, so the file matches
    // byte for byte.
    eintrag("MI_speichern")->trigger();
    EXPECT_EQ(t.lesen(pfad), dokument) << "open and save without an edit keep every byte";

    // Edits and markup around the NULs keep them.
    feld->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
    tippen("x");
    // After the typed "x", byte 15 is the "t" of "mit", 16 the NUL and 17 the "N", so 15..18 spans
    // the NUL.
    feld->SendScintilla(QsciScintillaBase::SCI_SETSEL, long(15), long(18));
    EXPECT_EQ(feld->selectedText(), QString::fromUtf8(mitNul("t\0N")));
    eintrag("MI_b")->trigger();
    eintrag("MI_speichern")->trigger();
    EXPECT_EQ(t.lesen(pfad), mitNul("x<body>Kopf\r\nmi<b>t\0N</b>UL &auml;\0\0\r\nEnde") +
                                 QByteArray(10, ' ') + "\r\n");

    // Raw loading with a temporary save returns lines that hold nothing but NULs unchanged.
    const QByteArray roh = mitNul("\0a\0\r\n\0\r\n");
    ed->Datei_roh_laden(t.datei("roh.bin", roh));
    eintrag("MI_tmpspeichern")->trigger();
    EXPECT_EQ(t.lesen(Editordatei), roh);
}

TEST_F(Editorfenster, GrosseSeiteKommtByteFuerByteZurueck)
{
    // Five megabytes, so the text goes into the control in several pieces: every reference
    // the editor writes, NUL bytes, bytes that are not UTF-8, and characters outside the table.
    QByteArray referenzen;
    // Collects only references that Zeichen_zu_Entitaeten writes back for their own character, so
    // that saving reproduces them.
    for (const Entitaet& e : Entitaetentabelle) {
        if (Zeichen_zu_Entitaeten(QString(QChar(e.zeichen))) == QLatin1String(e.referenz))
            referenzen += QByteArray(e.referenz) + ' ';
    }
    ASSERT_GT(referenzen.count('&'), 150);
    const QList<QByteArray> fremd = {mitNul("\0"),
                                     "\xE4",
                                     "\xC3",
                                     "\xF4\x8F\xBA\x80",
                                     "\xED\xA0\x80",
                                     "\xFF\xFE",
                                     "\xE6\xBC\xA2",
                                     "\xF0\x9F\x98\x80",
                                     "\t"};
    QByteArray seite = "<body>\r\n";
    // Grows until at least 5,000,000 bytes. Every 50th paragraph carries all the references. The
    // two indexes cycle through the byte pieces at different rates, so the pieces meet varied
    // neighbours. For example, i = 8 uses fremd[8] and fremd[1].
    for (int i = 0; seite.size() < 5'000'000; ++i) {
        seite += "<p>" + QByteArray::number(i) + ' ' + fremd[i % fremd.size()] + ' ';
        if (i % 50 == 0)
            seite += referenzen;
        seite += fremd[(i / 7) % fremd.size()] + "</p>\r\n";
    }
    seite += "</body>" + QByteArray(10, ' ') + "\r\n";
    const QString pfad = t.datei("gross.html", seite);

    ed->Datei_laden(pfad);
    // Each CRLF counts one line, including the final line of blanks. In the NUL test, three CRLFs
    // gave "3 Zeilen".
    EXPECT_EQ(ed->L_zeilen->text(), kelvo::zeilenText(int(seite.count("\r\n"))));
    EXPECT_FALSE(feld->isModified());
    eintrag("MI_speichern")->trigger();
    EXPECT_EQ(t.lesen(pfad), seite) << "open and save without an edit keep every byte";

    // The raw path has to return the same bytes through the temporary save.
    ed->Datei_roh_laden(pfad);
    eintrag("MI_tmpspeichern")->trigger();
    EXPECT_EQ(t.lesen(Editordatei), seite);
}

TEST_F(Editorfenster, RohLadenZeigtDieDateiWieSieIst)
{
    // The typed "x" leaves unsaved text, so the raw load first asks whether to save. "No" below
    // discards it.
    ed->Datei_laden(t.datei("vorher.txt", "vorher\r\n"));
    tippen("x");
    const QByteArray roh = "\r\n<b>&auml;</b>  \r\nzweite" + QByteArray(12, ' ') + "\r\n";
    const QString pfad = t.datei("roh.html", roh);
    p.frageAntworten.push_back(false);
    ed->Datei_roh_laden(pfad);
    EXPECT_EQ(p.fragen.last().frage, "Datei abspeichern?") << "the typed text is offered first";
    // Raw loading leaves references unconverted. It keeps the leading empty line and the trailing
    // blanks, and drops only the final CRLF.
    EXPECT_EQ(feld->text(), "\r\n<b>&auml;</b>  \r\nzweite" + QString(12, ' '));
    EXPECT_EQ(Editordatei, pfad);
    EXPECT_TRUE(ed->fensterliste().contains(pfad));
    EXPECT_EQ(ed->windowTitle(), pfad);
    EXPECT_EQ(ed->L_zeilen->text(), "3 Zeilen");
    EXPECT_EQ(ed->cursorzeile(), 1);
    EXPECT_FALSE(feld->isModified());
    EXPECT_TRUE(gespeichert);
    EXPECT_FALSE(feld->zeileGeaendert(1));

    eintrag("MI_tmpspeichern")->trigger();
    EXPECT_EQ(t.lesen(Editordatei), roh) << "the lines written back are the file's bytes";
}

TEST_F(Editorfenster, FensterlisteOhneDoppelteUndMitGrauemAktuellenEintrag)
{
    // The ampersand in the name must appear literally in the menu, not as a shortcut marker.
    const QString a = t.datei("a & b.txt", "A\r\n");
    const QString b = t.datei("b.txt", "B\r\n");
    // The list starts with fixed entries ("Quelltext des kelvo-Browsers", "Neu..."). Loading a, b,
    // a and adding b once more adds just two entries, in first-load order.
    const qsizetype vorher = ed->fensterliste().size();
    ed->Datei_laden(a);
    ed->Datei_laden(b);
    ed->Datei_laden(a);
    ed->Fensterliste_ergaenzen(b);
    const QStringList liste = ed->fensterliste();
    ASSERT_EQ(liste.size(), vorher + 2);
    EXPECT_EQ(liste[0], "Quelltext des kelvo-Browsers");
    EXPECT_EQ(liste[1], "Neu...");
    EXPECT_EQ(liste.mid(vorher), QStringList({a, b})) << "the ampersand is shown, not a mnemonic";

    // Refreshes the entries' enabled state. The entry of the shown document, a (loaded last), is
    // grayed.
    ed->MI_fensterClick();
    const QList<QAction*> eintraege = ed->MI_fenster->actions();
    EXPECT_FALSE(eintraege[vorher]->isEnabled()) << "the document shown";
    EXPECT_TRUE(eintraege[vorher + 1]->isEnabled());
    EXPECT_TRUE(eintraege[1]->isEnabled());

    p.toene.clear();
    eintraege[vorher]->trigger();
    EXPECT_TRUE(p.toene.isEmpty()) << "the shown document's own entry does nothing";
    // Picking b's entry loads b and plays one sound.
    eintraege[vorher + 1]->trigger();
    EXPECT_EQ(Editordatei, b);
    EXPECT_EQ(feld->text(), "B");
    EXPECT_EQ(p.toene.size(), 1);
    EXPECT_EQ(Einstellung_lesen(Instanzschluessel), t.pfad());
}

TEST_F(Editorfenster, NeueFormulare)
{
    // A new document's name is placed in the folder of the document shown before it.
    ed->Datei_laden(t.datei("ordner/alt.txt", "alt\r\n"));
    QAction neuhtml;
    neuhtml.setObjectName("MI_neuhtml");
    // MI_neuhtmlClick chooses its template by the sender's object name. MI_neuhtml gives the HTML
    // template, filled with the clock p.uhr.
    ed->MI_neuhtmlClick(&neuhtml);
    EXPECT_EQ(Editordatei, t.pfad("ordner/***Neue_Datei***"));
    EXPECT_EQ(feld->text(), kelvo::htmlVorlage(p.uhr));
    EXPECT_TRUE(feld->text().contains("<title>20.05.2016 10:37:00</title>"));
    EXPECT_EQ(feld->lexer(), ed->SynHTMLSyn1);
    EXPECT_EQ(ed->windowTitle(), "Neu");
    EXPECT_EQ(ed->pos(), QPoint(25, 25));
    EXPECT_FALSE(feld->isModified());

    QAction neucss;
    neucss.setObjectName("MI_neuCSS");
    ed->MI_neuhtmlClick(&neucss);
    EXPECT_EQ(feld->text(), "");
    EXPECT_EQ(feld->lexer(), ed->SynCssSyn1);

    // Without a sender, the text is empty and has no lexer. The ***Neue_Datei*** name from before
    // stays.
    ed->MI_neuhtmlClick(nullptr);
    EXPECT_EQ(feld->text(), "");
    EXPECT_EQ(feld->lexer(), nullptr);
    EXPECT_EQ(Editordatei, t.pfad("ordner/***Neue_Datei***"));
}

TEST_F(Editorfenster, ZugehoerigeCssDateiUndAnsiUndDateipfad)
{
    const QString css = t.datei("web/stil.css", "div.kopf { color: red; }\r\n");
    ed->Datei_laden(t.datei("web/seite.html",
                            "<head>\r\n<link rel=\"stylesheet\" href=\"stil.css\">\r\n</head>\r\n"
                            "<body>ä</body>\r\n"));
    // Follows the page's stylesheet link relative to the page's folder, and opens stil.css with
    // the CSS lexer.
    eintrag("MenuItem2MI_zug_css")->trigger();
    EXPECT_EQ(Editordatei, css);
    EXPECT_EQ(feld->lexer(), ed->SynCssSyn1);

    eintrag("MI_dateipfad")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), css);

    // After a yes to the question, the UTF-8 bytes of "ä" are read as Windows-1252 and give two
    // characters.
    feld->setText("ä");
    p.frageAntworten.push_back(true);
    eintrag("MI_ansi")->trigger();
    EXPECT_EQ(feld->text(), "Ã¤") << "UTF-8 read as Windows-1252";
    EXPECT_EQ(p.fragen.last().frage, "Jetzt Ansi zu Unicode konvertieren.");
}

TEST_F(Editorfenster, EscapeSchliesstUndStrgFOeffnetDieSuchleiste)
{
    // The last search term is kept in the setting "Suchen" and fills the search field when the bar
    // opens.
    Einstellung_schreiben("Suchen", "zuletzt");
    ed->Datei_laden(t.datei("a.txt", "Text\r\n"));
    ASSERT_TRUE(ed->isVisible());
    QTest::keyClick(feld, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(ed->Panel1->isVisible());
    EXPECT_EQ(ed->Edit1->text(), "zuletzt");
    ed->B_suchen_xClick();
    EXPECT_FALSE(ed->Panel1->isVisible());

    // A Ctrl+F press whose text is control character 6 (as some input paths deliver) must open the
    // bar as well.
    QKeyEvent sechs(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QString(QChar(6)));
    QApplication::sendEvent(feld, &sechs);
    EXPECT_TRUE(ed->Panel1->isVisible());
    ed->B_suchen_xClick();

    // Escape hides the editor but keeps its text.
    QTest::keyClick(feld, Qt::Key_Escape);
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(feld->text(), "Text");
}

TEST_F(Editorfenster, SpeichernUeberDasMenue)
{
    const QString pfad = t.datei("seite.html", "<body>&auml;</body>\r\n");
    ed->Datei_laden(pfad);
    // Typing marks the line as changed and clears the global gespeichert.
    tippen("X");
    EXPECT_TRUE(feld->isModified());
    EXPECT_FALSE(gespeichert);
    EXPECT_TRUE(feld->zeileGeaendert(0));

    p.toene.clear();
    eintrag("MI_speichern")->trigger();
    // The saved file keeps &auml; and gets the trailing line of ten blanks.
    EXPECT_EQ(t.lesen(pfad), "X<body>&auml;</body>" + QByteArray(10, ' ') + "\r\n");
    EXPECT_FALSE(feld->isModified());
    EXPECT_TRUE(gespeichert);
    EXPECT_TRUE(feld->zeileGespeichert(0));
    EXPECT_FALSE(feld->zeileGeaendert(0));
    EXPECT_EQ(p.toene.size(), 1);
    // The previous version is moved into programm/papierkorb in the test folder.
    EXPECT_EQ(QDir(t.pfad("programm/papierkorb")).entryList(QDir::Files).size(), 1)
        << "the old version is in the recycle bin";
}

TEST_F(Editorfenster, FehlgeschlagenesSpeichernBleibtGeaendert)
{
    const QString pfad = t.datei("weg/seite.txt", "Text\r\n");
    ed->Datei_laden(pfad);
    tippen("neu ");
    // Removing the folder makes the write fail.
    ASSERT_TRUE(QDir(t.pfad("weg")).removeRecursively());

    eintrag("MI_speichern")->trigger();
    EXPECT_TRUE(feld->isModified());
    EXPECT_FALSE(gespeichert) << "the end of the program must still ask";
    ASSERT_FALSE(p.meldungen.isEmpty());
    EXPECT_EQ(p.meldungen.last().titel, "Fehler!");
    EXPECT_TRUE(p.meldungen.last().text.contains(pfad));

    // Saving before loading another file fails too: the text is kept, not replaced.
    p.frageAntworten.push_back(true);
    ed->Datei_laden(t.datei("anderes.txt", "anderes\r\n"));
    EXPECT_EQ(feld->text(), "neu Text");
    EXPECT_EQ(Editordatei, pfad);
    EXPECT_TRUE(feld->isModified());
}

TEST_F(Editorfenster, SpeichernUnterMitDialogUndAbbruch)
{
    ed->MI_neuhtmlClick(nullptr);
    tippen("Zeichen: äß");
    const QString ziel = t.pfad("neu.txt");
    // The handler runs on the next modal window, the file dialog opened by MI_utf8 for an unnamed
    // document. It picks the target and accepts.
    naechstesModalesFenster([ziel](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(ziel);
        static_cast<QDialog*>(dialog)->accept();
    });
    eintrag("MI_utf8")->trigger();
    EXPECT_EQ(t.lesen(ziel), "Zeichen: äß" + QByteArray(10, ' ') + "\r\n")
        << "UTF-8 save of a text without <body> keeps the characters";
    EXPECT_EQ(Editordatei, ziel);
    EXPECT_TRUE(ed->fensterliste().contains(ziel));

    tippen("!");
    // Rejecting the dialog saves nothing and leaves the text modified.
    naechstesModalesFenster([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    eintrag("MI_speichernunter")->trigger();
    EXPECT_EQ(p.meldungstexte().last(), "Nicht gespeichert!");
    EXPECT_TRUE(feld->isModified());
    EXPECT_FALSE(gespeichert);
}

// With Editordatei empty, the temporary copy goes to programm.html in the test folder. Its lines
// are written as typed, with no blank line appended and ä unconverted.
TEST_F(Editorfenster, TemporaerSpeichernSchreibtZeilenUnveraendert)
{
    tippen("  ä  ");
    eintrag("MI_tmpspeichern")->trigger();
    EXPECT_EQ(Editordatei, t.pfad("programm.html"));
    EXPECT_EQ(t.lesen(Editordatei), "  ä  \r\n");
    EXPECT_TRUE(feld->isModified()) << "a temporary copy is no save";
}

TEST_F(Editorfenster, MarkupBefehleSetzenTextUndCursor)
{
    struct Fall {
        const char* befehl; // menu entry or button
        QString text;
        int von, bis;
        bool zentriert;
        QString ergebnis;
        long cursor; // -1: behind the inserted text
    };
    const QList<Fall> faelle = {
        {"SpeedButton1", "ab", 1, 1, false, "a<b></b>b", -1},
        {"SpeedButton4", "Titel", 0, 5, true, "<h1 align=\"center\">Titel</h1>", -1},
        {"MenuItem14", "Titel", 0, 5, true, "<h1>Titel</h1>", -1},
        {"MI_br", "xy", 1, 1, false, "x<br>y", -1},
        {"MI_b", "xy", 0, 2, false, "<b>xy</b>", -1},
        {"MI_div", "ä x", 3, 4, false, "ä <div class=\"k\">x</div>", 3 + 13},
        {"MI_span1", "x", 0, 1, false, "<span class=\"rot\">x</span>", 13},
        {"MI_Div_br", "", 0, 0, false, "<div class=\"\"></div><br>", 12},
        {"MenuItem15", "<li>a</li>\r\n<li>b</li>", 0, 22, false,
         "<ul><li>a</li>\r\n<li>b</li></ul>", -1},
        {"MI_space", "x", 0, 1, false, "◊ x", -1},
        {"MI_br_leerzeichen", "a\r\nb", 0, 4, false, "a\r\n<br>b", -1},
    };
    for (const Fall& f : faelle) {
        // MI_Div_br's caret 12 sits between the empty quotes of class="".
        SCOPED_TRACE(f.befehl);
        textMitAuswahl(f.text, f.von, f.bis);
        // The centre box affects SpeedButton4 only. MenuItem14 gives a plain <h1> with it ticked.
        ed->CB_center->setChecked(f.zentriert);
        // Toolbar commands are QToolButton children found by name. All others are menu entries.
        if (auto* knopf = ed->findChild<QToolButton*>(f.befehl))
            knopf->click();
        else
            eintrag(f.befehl)->trigger();
        EXPECT_EQ(feld->text(), f.ergebnis);
        const long eingefuegt =
            long(f.ergebnis.toUtf8().size() - f.text.toUtf8().size()) + f.bis - f.von;
        EXPECT_EQ(cursor(), f.cursor >= 0 ? f.cursor : f.von + eingefuegt);
        EXPECT_FALSE(feld->hasSelectedText());
    }
    // Unticked, so later tests see the default.
    ed->CB_center->setChecked(false);

    // MI_br_leerzeichen needs a selection. Without one it shows "Text auswählen" and leaves the
    // text alone.
    textMitAuswahl("a\r\nb", 1, 1);
    eintrag("MI_br_leerzeichen")->trigger();
    EXPECT_EQ(p.meldungstexte().last(), "Text auswählen");
    EXPECT_EQ(feld->text(), "a\r\nb");

    textMitAuswahl("Termine\r\nMontag bis Sonntag geöffnet\r\nSonntag, 12. März 2014 Treffen", 2,
                   2);
    // Markers are removed first, so afterwards only the lines the command rewrites carry a change
    // marker.
    feld->markerDeleteAll(kelvo::Editorfeld::markeGeaendert);
    eintrag("MI_sonntag")->trigger();
    EXPECT_EQ(feld->text(), "Termine\r\nMontag bis <b>Sonntag geöffnet</b>\r\n"
                            "<b>Sonntag, 12. März</b> 2014 Treffen");
    EXPECT_EQ(cursor(), 2);
    EXPECT_FALSE(feld->zeileGeaendert(0)) << "only changed lines are marked";
}

TEST_F(Editorfenster, MenuetastenGehenVorDenTastenDesEditors)
{
    // Menu shortcuts reach the editor only while its window is active.
    ed->show();
    // The offscreen platform leaves a closed dialog of an earlier test active.
    QApplication::setActiveWindow(ed);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ed));
    feld->setFocus();
    textMitAuswahl("wort", 0, 4);
    // Ctrl+D and Ctrl+L must reach the menu's markup commands before the control's own key
    // bindings.
    QTest::keyClick(feld, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(feld->text(), "<div class=\"k\">wort</div>") << "not the control's duplicate";
    textMitAuswahl("wort", 0, 4);
    QTest::keyClick(feld, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(feld->text(), "<li>wort</li>") << "not the control's line cut";
    textMitAuswahl("wort", 0, 4);
    // Qt fires no action for a truly ambiguous shortcut, so this result shows the two Ctrl+B
    // entries do not clash.
    QTest::keyClick(feld, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(feld->text(), "<b>wort</b>") << "two entries share Ctrl+B without ambiguity";
    // Undo removes the whole <b> insertion in one step.
    QTest::keyClick(feld, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(feld->text(), "wort") << "Ctrl+Z stays the editor's undo";
}

TEST_F(Editorfenster, FarbdialogBautElementOderNichts)
{
    TForm9Farbe* f = Form9Farbe;
    // 34 colour entries, the first of them "ungeändert", with "span" chosen at the start.
    ASSERT_EQ(f->CB_schriftfarbe->count(), 34);
    EXPECT_EQ(f->CB_schriftfarbe->itemText(0), "ungeändert");
    EXPECT_EQ(f->CB_schriftfarbe->itemText(5), "rot  #FF0000");
    EXPECT_EQ(f->CB_schriftfarbe->itemText(33), "schönlime #99E000");
    EXPECT_EQ(f->CB_schriftgroesse->currentText(), "ungeändert");
    EXPECT_EQ(f->CB_schriftgroesse->count(), 18);
    EXPECT_EQ(f->CB_schriftart->count(), 12);
    EXPECT_TRUE(f->RB_span->isChecked());

    textMitAuswahl("Hallo", 0, 5);
    // Sets colour, size and centring, then clicks Button1 to confirm.
    naechstesModalesFenster([f](QWidget*) {
        f->CB_schriftfarbe->setCurrentText("rot  #FF0000");
        f->CB_schriftgroesse->setCurrentText("1.2em");
        f->CB_mitte->setChecked(true);
        f->Button1->click();
    });
    ed->SpeedButton3->click();
    // Although RB_span stays checked, the result here is a div. Its styles appear in the order
    // colour, size, alignment.
    EXPECT_EQ(feld->text(), "<div style=\"color:#FF0000; font-size:1.2em; "
                            "text-align:center;\">Hallo</div>");

    textMitAuswahl("Hallo", 0, 5);
    // Button2 closes the dialog without inserting anything.
    naechstesModalesFenster([f](QWidget*) { f->Button2->click(); });
    eintrag("MI_span")->trigger();
    EXPECT_EQ(feld->text(), "Hallo") << "Abbruch inserts nothing";
    EXPECT_TRUE(f->CB_mitte->isChecked()) << "the choices stay for the next time";
    // Puts back the dialog state this test found at its start, because the choices persist.
    f->CB_mitte->setChecked(false);
    f->RB_span->setChecked(true);
    f->CB_schriftfarbe->setCurrentIndex(0);
    f->CB_schriftgroesse->setCurrentIndex(5);
}

TEST_F(Editorfenster, ByteansichtZeigtAlleBytes)
{
    QByteArray bytes;
    // Bytes 0 to 199, so every control byte and many bytes that are not UTF-8 appear.
    for (int i = 0; i < 200; ++i)
        bytes += char(i);
    const QString pfad = t.datei("daten.bin", bytes);
    Form2reinerText->Bytes_einlesen(pfad);
    EXPECT_EQ(Form2reinerText->M_nr->toPlainText(), kelvo::bytesichtVorschau(bytes));
    // The memo keeps one kind of line break.
    const auto zeilen = [](QString s) {
        return s.replace("\r\n", "\n").replace('\r', '\n').replace(QChar(0x2029), '\n');
    };
    EXPECT_EQ(zeilen(Form2reinerText->M_text->toPlainText()),
              zeilen(kelvo::textAusBytes(kelvo::bytesichtZeigen(bytes))));

    // Bytes_zeigen opens a modal dialog, which is confirmed through its Button1.
    naechstesModalesFenster([](QWidget* w) { w->findChild<QPushButton*>("Button1")->click(); });
    // An empty file leaves both memos empty but still sets the title.
    Bytes_zeigen(t.datei("leer.bin"));
    EXPECT_EQ(Form2reinerText->M_nr->toPlainText(), "");
    EXPECT_EQ(Form2reinerText->M_text->toPlainText(), "");
    EXPECT_EQ(Form2reinerText->windowTitle(), "Analysieren von binären Dateien");
}

} // namespace

// Loading into a minimized editor brings it back unminimized, showing the new file.
TEST_F(Editorfenster, MinimierterEditorKommtMitDerGeoeffnetenDateiNachVorne)
{
    ed->show();
    ed->showMinimized();
    ASSERT_TRUE(ed->isMinimized());
    const QString pfad = t.datei("brief.txt", "Hallo\r\n");
    ed->Datei_laden(pfad);
    EXPECT_FALSE(ed->isMinimized());
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->editortext(), "Hallo");
    EXPECT_EQ(ed->windowTitle(), pfad);
}
