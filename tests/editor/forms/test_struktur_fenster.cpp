// The editor's structure commands, the amounts window, the template window and the link
// overview, driven through the editor's menu and the windows' buttons.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/hilfsprogramme.h"
#include "core/internetzuordnung.h"
#include "core/ordner.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2_addition.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform3_vorlage.h"
#include "editor/forms/tform3links.h"
#include "editorfenster.h"
#include "fensterhilfen.h"
#include "testordner.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using kelvo::test::naechstesModalesFenster;

// Lets GoogleTest show a QString in a failed expectation as its UTF-8 text in quotes instead of
// raw bytes.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// Shares the editor setup of Editorfenster; its TearDown closes the link overview and the template
// window before the base TearDown, so a later test that checks their visibility starts with both
// closed.
class Strukturfenster : public kelvo::test::Editorfenster
{
protected:
    void TearDown() override
    {
        Form3links->close();
        Form3_vorlage->close();
        Editorfenster::TearDown();
    }
};

TEST_F(Strukturfenster, DivsNummerierenOderNurEntfernen)
{
    laden("web/a.html", "<!--05--><div>\r\n<div></div>\r\n");
    // One scripted answer, "Nein": the old markers are removed and numbering goes on.
    p.frageAntworten = {false};
    ausloesen("MI_divstrukturieren");
    // Numbering restarts at 01, the inner div gets an opening and a closing marker 02, and the
    // unclosed outer div gets a "/div fehlt" note at the end.
    EXPECT_EQ(text(), "<!--01--><div>\r\n<!--02--><div><!--/02--></div>\r\n<!--01--/div fehlt -->");
    ASSERT_EQ(p.fragen.size(), 1);
    // The question text is compared character for character, so any change to its wording fails
    // here.
    EXPECT_EQ(p.fragen[0].frage, "\"<!-- \"-Strukrurierung wurde entfernt, Jetzt aufhören");

    // "Ja": the markers go, and nothing is numbered.
    p.frageAntworten = {true};
    ausloesen("MI_divstrukturieren");
    // The "/div fehlt" note from the first run stays; the numbered markers in front of the divs
    // are gone.
    EXPECT_EQ(text(), "<div>\r\n<div></div>\r\n<!--01--/div fehlt -->");
    // The last message shows the resulting text.
    EXPECT_EQ(p.meldungstexte().last(), text());
}

TEST_F(Strukturfenster, KopfUndFussAusDenDateienDesOrdners)
{
    laden("web/a.html", "alt\r\n<!-- text -->\r\nInhalt\r\n<!-- /text -->\r\nalt\r\n");
    // The header file is looked for in the document's folder; when it is missing, the message
    // names its full path.
    ausloesen("Kopf_undFuss");
    EXPECT_EQ(p.meldungstexte().last(), "Datei \"" + t.pfad("web/000kopf.txt") + "\" fehlt.");
    t.datei("web/000kopf.txt", "<html>\r\n<body>");
    ausloesen("Kopf_undFuss");
    EXPECT_EQ(p.meldungstexte().last(), "Datei \"" + t.pfad("web/000fuss.txt") + "\" fehlt.");
    // With the footer missing nothing is replaced: the text still starts with the first "alt"
    // line.
    EXPECT_TRUE(text().startsWith("alt\r\n"));

    t.datei("web/000fuss.txt", "</body>\n</html>\n");
    ausloesen("Kopf_undFuss");
    // Both "alt" lines outside the markers are replaced, the footer's LF breaks come back as CRLF,
    // and an empty line follows the header, the opening marker and the content.
    EXPECT_EQ(text(), "<html>\r\n<body>\r\n\r\n<!-- text -->\r\n\r\nInhalt\r\n\r\n"
                      "<!-- /text -->\r\n</body>\r\n</html>\r\n");

    ed->SynEdit1->setText("kein Marker");
    const int meldungen = p.meldungstexte().size();
    ausloesen("Kopf_undFuss");
    // Exactly one new message, and the text is left as it was.
    EXPECT_EQ(p.meldungstexte().size(), meldungen + 1);
    EXPECT_EQ(p.meldungstexte().last(), "\"<!-- text -->\" nicht gefunden.");
    EXPECT_EQ(text(), "kein Marker");
}

TEST_F(Strukturfenster, ZweiGeoeffneteDateienVergleichen)
{
    // The window list keeps every document of the run: the first two are compared.
    const QStringList dokumente = ed->fensterliste().mid(2);
    // Only when this test runs with fewer than two documents open from earlier tests can the
    // message for a missing second file be checked.
    if (dokumente.size() < 2) {
        ausloesen("MI_vergleichen");
        EXPECT_EQ(p.meldungstexte().last(), "Sie müssen noch eine zweite Datei einlesen");
    }
    laden("v/eins.txt", "a\r\nb\r\n");
    laden("v/zwei.txt", "b\r\n  a \r\nc\r\n");
    const QStringList liste = ed->fensterliste().mid(2);
    ASSERT_GE(liste.size(), 2);
    // The comparison reads the files as they are on disk now.
    for (const QString& pfad : liste.mid(0, 2)) {
        QDir().mkpath(QFileInfo(pfad).path());
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("gleich\r\n");
    }
    ausloesen("MI_vergleichen");
    EXPECT_EQ(p.meldungstexte().last(), "Folgende Zeilen der Datei 1 sind nicht in Datei 2:\r\n"
                                        "          ==========================              \r\n"
                                        "\r\nFolgende Zeilen der Datei 2 sind nicht in Datei 1:\r\n"
                                        "          ==========================              \r\n");
}

TEST_F(Strukturfenster, BetraegeMitF4Addieren)
{
    laden("b.txt", "abc    200,25\r\ndef    400,17\r\nghi    ohne\r\njkl    1.234,50\r\n", 0, 3);
    // Called before the first F4; the totals expected below count only this test's amounts,
    // starting at 200,25.
    Form2_addition->Button1Click();
    ausloesen("MI_addieren");
    EXPECT_EQ(Form2_addition->E_betrag->text(), "200,25");
    EXPECT_EQ(Form2_addition->E_summe->text(), "200,25");
    EXPECT_TRUE(Form2_addition->isVisible());
    // Each F4 reads the amount in the caret's line, moves on to the next line and adds it: 200,25
    // + 400,17 = 600,42, which also goes to the clipboard.
    ausloesen("MI_addieren");
    EXPECT_EQ(Form2_addition->E_betrag->text(), "400,17");
    EXPECT_EQ(Form2_addition->E_summe->text(), "600,42");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "600,42");

    // No number: the error tone, the total stays, the caret goes on.
    p.toene.clear();
    ausloesen("MI_addieren");
    EXPECT_EQ(p.toene.size(), 2);
    EXPECT_EQ(Form2_addition->E_summe->text(), "600,42");
    ausloesen("MI_addieren");
    // "1.234,50" is read with the dot as thousands separator: shown as "1 234,5", and 600,42 +
    // 1234,50 gives "1 834,92".
    EXPECT_EQ(Form2_addition->E_betrag->text(), "1 234,5");
    EXPECT_EQ(Form2_addition->E_summe->text(), "1 834,92");
    int zeile = 0, spalte = 0;
    // getCursorPosition gives a zero-based line, so 3 is the fourth and last line.
    ed->SynEdit1->getCursorPosition(&zeile, &spalte);
    EXPECT_EQ(zeile, 3) << "the last line: the caret stays";
    Form2_addition->close();
}

TEST_F(Strukturfenster, VorlageSpeichernUndImBrowser)
{
    // A new document: the name is asked for, never "***Neue_Datei***".
    Einstellung_schreiben(QStringLiteral("Zuletzt gezeigte Datei (vollstaendiger Pfad)"),
                          t.pfad("web/x.html"));
    ed->MI_neuhtmlClick(nullptr);
    ed->SynEdit1->setText("<p>ä</p>");
    ausloesen("MI_vorlage");
    ASSERT_TRUE(Form3_vorlage->isVisible());
    EXPECT_EQ(Form3_vorlage->SynEdit1->text(), "<p>ä</p>");
    const QString ziel = t.pfad("web/vorlage.html");
    QDir().mkpath(t.pfad("web"));
    // Registers a handler for the next modal window: the save dialog that Button2 opens gets the
    // target chosen and accepted.
    naechstesModalesFenster([ziel](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(ziel);
        static_cast<QDialog*>(dialog)->accept();
    });
    Form3_vorlage->Button2->click();
    // The copy is written with a CRLF added after its only line.
    EXPECT_EQ(t.lesen(ziel), "<p>ä</p>\r\n");
    // Label1 shows the file the copy was saved to.
    EXPECT_EQ(Form3_vorlage->Label1->text(), ziel);
    EXPECT_TRUE(QDir(t.pfad("web")).entryList({"*Neue_Datei*"}, QDir::AllEntries).isEmpty());

    // A document changed on disk since the copy: asked first; "Nein" writes nothing.
    ed->SynEdit1->setModified(false);
    const QString pfad = laden("web/seite.html", "<p>alt</p>\r\n");
    ausloesen("MI_vorlage");
    // Rewritten with a time one minute ahead, so the file on disk counts as newer than the copy
    // taken just before.
    t.datei("web/seite.html", "<p>von anderswo</p>\r\n", QDateTime::currentDateTime().addSecs(60));
    Form3_vorlage->SynEdit1->setText("<p>neu</p>");
    p.frageAntworten = {false};
    Form3_vorlage->Button2->click();
    // One question, answered "Nein"; the other text stays on disk.
    EXPECT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(t.lesen(pfad), "<p>von anderswo</p>\r\n");
    // "Ja": written, and the version on disk goes into the recycle bin.
    p.frageAntworten = {true};
    Form3_vorlage->Button2->click();
    EXPECT_EQ(t.lesen(pfad), "<p>neu</p>\r\n");
    // Exactly one file lands in programm/papierkorb, holding the text that was overwritten.
    const QStringList korb = QDir(t.pfad("programm/papierkorb")).entryList(QDir::Files);
    ASSERT_EQ(korb.size(), 1);
    EXPECT_EQ(t.lesen(t.pfad("programm/papierkorb/") + korb[0]), "<p>von anderswo</p>\r\n");
    // Saved again without a change on disk: no question.
    Form3_vorlage->Button2->click();
    // Still two questions: one answered "Nein", one answered "Ja", none for this save.
    EXPECT_EQ(p.fragen.size(), 2);

    // "Suchen" boxes every occurrence in the copy.
    Form3_vorlage->Edit1->setText("neu");
    Form3_vorlage->Button3->click();
    // "<p>neu</p>" holds "neu" once, so there is one box.
    EXPECT_EQ(Form3_vorlage->SynEdit1->markierteFundstellen().size(), 1);

    // The browser gets the preview beside the document, so that relative pictures load.
    Form3_vorlage->Button4->click();
    // The preview file is the browser process's second argument.
    const QString vorschau = ed->Browserprozess->arguments().value(1);
    EXPECT_EQ(QFileInfo(vorschau).path(), QFileInfo(pfad).path());
    EXPECT_EQ(t.lesen(vorschau), "<p>neu</p>\r\n");
}

TEST_F(Strukturfenster, LinkuebersichtUndLokaleProbe)
{
    t.datei("web/bilder/a.jpg", "x");
    t.datei("web/Mein Ordner/b c.html", "x");
    laden("web/index.html",
          "<img src=\"bilder/a.jpg\"><a href=\"tot.html#x\">\r\n"
          "<a href=\"Mein%20Ordner/b%20c.html\">\r\n"
          "<a href=\"Mein Ordner/b c.html\"> <a href=\"http://example.org/x.php\">\r\n");
    ausloesen("MI_uebersicht");
    ASSERT_TRUE(Form3links->isVisible());
    const QString web = t.pfad("web/");
    // Relative links are resolved against web/, the fragment "#x" is dropped, the %20 and the
    // blank spelling stay two entries, the http link stays as written; the list reads in ascending
    // character order.
    EXPECT_EQ(Form3links->eintraege(),
              QStringList({web + "Mein Ordner/b c.html", web + "Mein%20Ordner/b%20c.html",
                           web + "bilder/a.jpg", web + "tot.html", "http://example.org/x.php"}));

    // Button2 checks each entry on the local disk: the %20 spelling finds the folder with the
    // blank, while the missing tot.html and the http link are both marked dead.
    Form3links->Button2->click();
    EXPECT_EQ(Form3links->eintraege(),
              QStringList({web + "Mein Ordner/b c.html OK", web + "Mein%20Ordner/b%20c.html OK",
                           web + "bilder/a.jpg OK", web + "tot.html tot -------------------",
                           "http://example.org/x.php tot -------------------"}));

    // Opening needs a selection; a checked entry keeps its file apart from the marks, and a
    // dead link opens nothing.
    Form3links->ListBox1->clearSelection();
    Form3links->B_oeffnen->click();
    // The message text is compared verbatim.
    EXPECT_EQ(p.meldungstexte().last(), "Sie müssen noch ein Datei auswählen.");
    Form3links->ListBox1->setCurrentRow(3);
    Form3links->B_oeffnen->click();
    // Row 3 is tot.html, a dead link: nothing opens and the window stays.
    EXPECT_TRUE(Form3links->isVisible());
    QStringList gezeigt;
    const auto vorschau = kelvo::fensterdienste().bildvorschauAnzeigen;
    kelvo::fensterdienste().bildvorschauAnzeigen = [&](const QString& p) { gezeigt << p; };
    // Row 2 is a picture: it goes to the picture preview with the " OK" mark cut off, and the
    // window hides.
    Form3links->ListBox1->setCurrentRow(2);
    Form3links->B_oeffnen->click();
    // The preview hook is restored before the expectations, so no lambda holding this test's local
    // list is left behind.
    kelvo::fensterdienste().bildvorschauAnzeigen = vorschau;
    EXPECT_EQ(gezeigt, QStringList{web + "bilder/a.jpg"});
    EXPECT_FALSE(Form3links->isVisible());
    // Shown again for the clipboard buttons below.
    Form3links->show();

    Form3links->B_Zwischenablage->click();
    // Only the current row 2 is copied, with a line break in front of it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "\r\n" + web + "bilder/a.jpg OK");

    // The clipboard in and out; "IN ZA 2" on an empty list gives an empty text.
    QGuiApplication::clipboard()->setText("http://x.de/a/b.htm\r\nhttp://x.de/a.htm\r\n");
    Form3links->Button5->click();
    // Read from the clipboard and sorted: "." sorts before "/", so a.htm comes before a/b.htm.
    EXPECT_EQ(Form3links->eintraege(), QStringList({"http://x.de/a.htm", "http://x.de/a/b.htm"}));
    Form3links->Button4->click();
    // Written back one entry per line, each ending in CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://x.de/a.htm\r\nhttp://x.de/a/b.htm\r\n");
    QGuiApplication::clipboard()->setText(QString());
    Form3links->Button5->click();
    EXPECT_TRUE(Form3links->eintraege().isEmpty());
    QGuiApplication::clipboard()->setText("vorher");
    Form3links->B_ZA2->click();
    // The earlier clipboard text "vorher" is replaced by an empty text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(Strukturfenster, WebprobeUndSitemapFragenJeSeite)
{
    // The web folder is published under a file: address, so the pages can be fetched here.
    const QString web = t.ordner("web");
    // The server address is a file: URL of the server folder, which holds its own a.html.
    const QString server = QUrl::fromLocalFile(t.pfad("server/")).toString();
    t.datei("server/a.html", "<p>a</p>");
    // URLa1 and URLb1 pair the local web folder with that address, which Pfad_zu_URL uses below.
    Einstellung_schreiben(QStringLiteral("URLa1"), web);
    Einstellung_schreiben(QStringLiteral("URLb1"), server);
    t.datei("web/a.html", "x");
    t.datei("web/b.htm", "x");
    t.datei("web/zzz_seite.html", "x");
    t.datei("web/unter/c.php", "x");
    laden("web/a.html", "<p>a</p>\r\n");
    ausloesen("MI_uebersicht");
    // One page under the mapped folder, one under none (it gets the empty address).
    const QString seite = t.pfad("web/a.html");
    const QString adresse = Pfad_zu_URL(seite);
    ASSERT_TRUE(adresse.startsWith(server));
    // Two lines for Button5: a path under no mapped folder and the page under web/.
    QGuiApplication::clipboard()->setText("/nirgends/d.html\r\n" + seite);
    Form3links->Button5->click();

    // Scripted answers to the question asked after each page, used in turn, one per page.
    p.abbruchAntworten = {1, 0};
    Form3links->Button3->click();
    // The probe runs while the test waits up to 20 seconds for laeuft() to turn false.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form3links->laeuft(); }, 20000));
    // The unmapped path gets an empty address and is dead; the page shows its address and OK.
    EXPECT_EQ(Form3links->eintraege(),
              QStringList({"/nirgends/d.html  tot ----------------------------",
                           seite + " " + adresse + " OK"}));
    EXPECT_EQ(p.abbruchFragen,
              QStringList({"Wurde die Seite angezeigt?", "Wurde die Seite angezeigt?"}));
    // The page was fetched before the question, and the browser showed it.
    EXPECT_TRUE(Form3links->L_antwort->text().contains("gelesen"));
    // The browser got the page's server address as its second argument.
    EXPECT_EQ(ed->Browserprozess->arguments().value(1), adresse);

    // Sitemap over the main window's folder: "zzz" pages are never offered; "Ja", "Nein",
    // then a second run asks only for the page not yet in the list.
    Ordner_zeigen(t.pfad("web/"));
    p.abbruchFragen.clear();
    p.frageAntworten = {true};
    // Three answers to the per-page question; after the third the run stops with Sitemap_Abbruch
    // set and two pages listed.
    p.abbruchAntworten = {0, 1, 2};
    Form3links->B_sitemap->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form3links->laeuft(); }, 20000));
    EXPECT_TRUE(Form3links->Sitemap_Abbruch);
    EXPECT_EQ(Form3links->eintraege().size(), 2);
    EXPECT_EQ(p.abbruchFragen.size(), 3);

    p.abbruchFragen.clear();
    // The second run: one page not yet listed, one question, then the closing message.
    p.frageAntworten = {false};
    p.abbruchAntworten = {0};
    Form3links->B_sitemap->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form3links->laeuft(); }, 20000));
    EXPECT_FALSE(Form3links->Sitemap_Abbruch);
    EXPECT_EQ(p.abbruchFragen.size(), 1);
    EXPECT_EQ(p.meldungstexte().last(), "Alle Dateien sind erfaßt worden.");
    const QStringList liste = Form3links->eintraege();
    EXPECT_EQ(liste.size(), 3);
    // Each page appears exactly once, so the second run added no page twice.
    for (const char* seite : {"a.html", "b.htm", "unter/c.php"})
        EXPECT_EQ(liste.filter(QLatin1String(seite)).size(), 1) << seite;
    // With three entries and four texts matched, the "Diese Zeile loeschen" text shares an entry
    // with one of the pages.
    EXPECT_EQ(liste.filter("Diese Zeile loeschen").size(), 1);
    EXPECT_TRUE(liste.filter("zzz").isEmpty());
}

} // namespace
