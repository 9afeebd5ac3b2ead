// The editor's browser preview, printing, the way back from the browser, the links of the
// caret line and the spelling marks, driven through the editor's menu.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "core/hilfsprogramme.h"
#include "core/internetzuordnung.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform9pruefung.h"
#include "editorfenster.h"
#include "fensterhilfen.h"
#include "testordner.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

namespace
{

// Adds nothing to its base; the tests use the base's ed, t and p members, load pages with laden
// and trigger menu entries by their object names with ausloesen.
class Vorschaufenster : public kelvo::test::Editorfenster
{
};

TEST_F(Vorschaufenster, F9SchreibtDieVorschauNebenDasDokumentUndNieDasDokument)
{
    const QByteArray vorher = "<html><body><img src=\"b.png\"></body></html>\r\n";
    const QString seite = laden(QStringLiteral("web/index.html"), vorher);
    ed->SynEdit1->setCursorPosition(0, 6);
    ed->SynEdit1->insert(QStringLiteral("<p>Grüße</p>"));
    ASSERT_TRUE(ed->SynEdit1->isModified());

    ausloesen("MI_im_browser_zeigen");
    // The file on disk keeps its old bytes and the document stays modified, so showing the preview
    // does not save the document.
    EXPECT_EQ(t.lesen(seite), vorher);
    EXPECT_TRUE(ed->SynEdit1->isModified());
    const QString vorschau = t.pfad(QStringLiteral("web/.index.kelvo-vorschau.shtml"));
    // The hidden preview lies in the page's own folder, so b.png resolves as it does for the page.
    // It holds the edited text with ü and ß written as references.
    EXPECT_EQ(t.lesen(vorschau),
              "<html><p>Gr&uuml;&szlig;e</p><body><img src=\"b.png\"></body></html>\r\n");
    ASSERT_EQ(ed->Browserprozess->arguments(), (QStringList{QStringLiteral("browser"), vorschau}));
    EXPECT_TRUE(ed->Browserprozess->waitForStarted(10000));

    // A page of a mapped homepage folder has that whole folder as its site.
    Einstellung_schreiben(QStringLiteral("URLa1"), t.pfad(QStringLiteral("web/")));
    // With web/ mapped to an address, a third argument follows: the mapped folder. It is expected
    // here without its trailing slash, although the setting has one.
    Einstellung_schreiben(QStringLiteral("URLb1"), QStringLiteral("https://example.org"));
    ausloesen("MI_im_browser_zeigen");
    EXPECT_EQ(ed->Browserprozess->arguments(),
              (QStringList{QStringLiteral("browser"), vorschau, t.pfad(QStringLiteral("web"))}));

    // The default browser gets the same file; the program's end removes it.
    ausloesen("MI_standardbrowser");
    EXPECT_EQ(p.geoeffnet, QStringList{vorschau});
    // Called directly in place of ending the program. Afterwards the preview is gone and the page
    // still has its original bytes.
    ed->Vorschaudateien_entfernen();
    EXPECT_FALSE(QFileInfo::exists(vorschau));
    EXPECT_EQ(t.lesen(seite), vorher);
}

TEST_F(Vorschaufenster, F9AufNeuemDokumentUndZweimalEinBrowser)
{
    // The document has no file behind it. The preview goes to kelvotmp.html in the program folder
    // with a CRLF appended, and no file named after the new-file placeholder is written there.
    ed->SynEdit1->setText(QStringLiteral("<p>neu</p>"));
    ausloesen("MI_im_browser_zeigen");
    const QString tmp = Programmordner() + QStringLiteral("kelvotmp.html");
    EXPECT_EQ(t.lesen(tmp), "<p>neu</p>\r\n");
    EXPECT_TRUE(QDir(Programmordner()).entryList({QStringLiteral("*Neue_Datei*")}).isEmpty());
    ASSERT_TRUE(ed->Browserprozess->waitForStarted(10000));
    // The first process id is kept so the test can check, after the second F9, that a new browser
    // replaced it.
    const qint64 erster = ed->Browserprozess->processId();

    ausloesen("MI_im_browser_zeigen");
    ASSERT_TRUE(ed->Browserprozess->waitForStarted(10000));
    EXPECT_NE(ed->Browserprozess->processId(), erster);
    // The first browser has ended: only the second one runs.
    EXPECT_NE(::kill(pid_t(erster), 0), 0);
    EXPECT_EQ(ed->Browserprozess->state(), QProcess::Running);
    EXPECT_TRUE(p.meldungstexte().isEmpty());
}

TEST_F(Vorschaufenster, DruckenEinesTextesFragtEinmalNachDemRand)
{
    const QString notiz = laden(QStringLiteral("web/notiz.txt"), "Erste Zeile\r\nZweite\r\n");
    // One queued answer, accepted with the text "1,5", serves the margin prompt; exactly one
    // prompt must be shown.
    p.eingabeAntworten.push_back({true, QStringLiteral("1,5")});
    ausloesen("MI_Druckenueberbrowser");
    EXPECT_EQ(p.eingaben.size(), 1);
    // The answer is kept in Randbreite as typed and reaches the style sheet verbatim as
    // margin:1,5cm.
    EXPECT_EQ(ed->Randbreite, QStringLiteral("1,5"));
    // A text file's preview keeps the .txt ending and wraps the lines in an HTML page with a head
    // and a style block.
    const QString vorschau = t.pfad(QStringLiteral("web/.notiz.kelvo-vorschau.txt"));
    const QByteArray seite = t.lesen(vorschau);
    EXPECT_TRUE(seite.startsWith("<html>\r\n<head>\r\n")) << seite.constData();
    EXPECT_TRUE(seite.contains("body {margin:1,5cm;}\r\n</style>\r\n<body>\r\nErste Zeile\r\n"
                               "Zweite\r\n"))
        << seite.constData();
    EXPECT_EQ(ed->Browserprozess->arguments().value(1), vorschau);
    EXPECT_EQ(t.lesen(notiz), "Erste Zeile\r\nZweite\r\n");

    // Cancelled: nothing is printed.
    ed->Browserprozess->kill();
    ed->Browserprozess->waitForFinished(5000);
    QFile::remove(vorschau);
    // The margin prompt is refused: no preview file is written and no browser starts.
    p.eingabeAntworten.push_back({false, QString()});
    ausloesen("MI_Druckenueberbrowser");
    EXPECT_FALSE(QFileInfo::exists(vorschau));
    EXPECT_EQ(ed->Browserprozess->state(), QProcess::NotRunning);
}

TEST_F(Vorschaufenster, QuelltextDesBrowsersOeffnetDieLokaleDatei)
{
    // The blank in the file name makes the URL below percent-encoded with its slashes kept. The #x
    // anchor must be ignored when the URL is turned back into a path.
    const QString seite = t.datei(QStringLiteral("web/a b.html"), "<p>a</p>\r\n");
    t.datei(QStringLiteral("programm/kelvoy.ini"),
            "file://" + QUrl::toPercentEncoding(t.pfad(QStringLiteral("web/a b.html")), "/") +
                "#x\r\n");
    // A queued "no" for the question the action may ask.
    p.frageAntworten.push_back(false);
    ausloesen("MI_Quelltext");
    EXPECT_EQ(Editordatei, seite);
    // Opening also makes the page's folder, with a trailing slash, the current folder.
    EXPECT_EQ(aktueller_Ordner(), t.pfad(QStringLiteral("web/")));

    // The browser shows the preview's hidden copy: its source is the document.
    ausloesen("MI_im_browser_zeigen");
    const QString kopie = t.pfad(QStringLiteral("web/.a b.kelvo-vorschau.shtml"));
    ASSERT_TRUE(QFileInfo::exists(kopie));
    // This URL names the hidden preview copy without encoding. Another file is loaded first, so
    // reopening "a b.html" proves the copy's name was mapped back to its document.
    t.datei(QStringLiteral("programm/kelvoy.ini"), "file://" + QFile::encodeName(kopie));
    ed->Datei_laden(t.datei(QStringLiteral("web/anders.txt"), "x"));
    p.frageAntworten.push_back(false);
    ausloesen("MI_Quelltext");
    EXPECT_EQ(Editordatei, seite);

    // A URL to a missing file gives a message with the decoded path.
    t.datei(QStringLiteral("programm/kelvoy.ini"), "file:///gibt/es/nicht.html\r\n");
    ausloesen("MI_Quelltext");
    EXPECT_EQ(p.meldungstexte().last(),
              QStringLiteral("Lokale Datei \"/gibt/es/nicht.html\" nicht gefunden!"));
}

TEST_F(Vorschaufenster, TextlinkMitAnkerUndBildlink)
{
    // The target's name has a blank, written %20 in the link. Following the link must decode the
    // escape and drop #oben to find the file, with no message.
    const QString ziel = t.datei(QStringLiteral("web/Zweite Seite.html"), "<p>2</p>\r\n");
    t.datei(QStringLiteral("web/bilder/b.png"), "");
    laden(QStringLiteral("web/start.html"),
          "<p>\r\n<a href=\"Zweite%20Seite.html#oben\">weiter</a>\r\n"
          "<a href=\"fehlt.html?x=1\">x</a>\r\n<img src=\"bilder/fehlt.png\">\r\n",
          1);
    ausloesen("MI_Textlink");
    EXPECT_EQ(Editordatei, ziel);
    EXPECT_TRUE(p.meldungstexte().isEmpty());

    // The same page loaded with 2 instead of 1 follows the link on the third line. The message
    // names fehlt.html with the query cut off.
    laden(QStringLiteral("web/start.html"), t.lesen(t.pfad(QStringLiteral("web/start.html"))), 2);
    ausloesen("MI_Textlink");
    EXPECT_EQ(p.meldungstexte().last(), QStringLiteral("Keine Datei \"") +
                                            t.pfad(QStringLiteral("web/fehlt.html")) +
                                            QStringLiteral("\" gefunden."));
    // Row 3 holds the img tag. bilder/b.png exists but is not the picture referenced, so the
    // picture link reports that none was found.
    ed->SynEdit1->setCursorPosition(3, 0);
    ausloesen("MI_Bildlink");
    EXPECT_EQ(p.meldungstexte().last(), QStringLiteral("Kein Bild gefunden."));
}

TEST_F(Vorschaufenster, BildlinkMasseVomGeladenenBild)
{
    // A 37×21 picture whose name has a non-ASCII letter and a blank, so the src value must be used
    // unencoded as a path.
    QImage bild(37, 21, QImage::Format_RGB32);
    bild.fill(Qt::green);
    ASSERT_TRUE(bild.save(t.ordner(QStringLiteral("web/bilder")) + QStringLiteral("/Ä b.png")));
    laden(QStringLiteral("web/galerie.html"),
          "<p>\r\n<img src=\"bilder/Ä b.png\" alt=\"\">\r\n<img src=\"bilder/fehlt.png\">\r\n", 1);
    // The clipboard is preset so the test can tell whether the action overwrote it.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    ausloesen("MI_Bild_zeigen");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("width=37 height=21"));
    ASSERT_FALSE(p.hinweise.isEmpty());
    // The hint joins a fixed label and the size with a CR.
    EXPECT_EQ(p.hinweise.last().first,
              QStringLiteral("In der Zwischenablage steht:\rwidth=37 height=21"));

    // A missing picture is an error, never the size of the error picture.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    ed->SynEdit1->setCursorPosition(2, 0);
    ausloesen("MI_Bild_zeigen");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    EXPECT_EQ(p.meldungstexte().last(), QStringLiteral("Keine Datei \"") +
                                            t.pfad(QStringLiteral("web/bilder/fehlt.png")) +
                                            QStringLiteral("\" gefunden."));
}

TEST_F(Vorschaufenster, RechtschreibungMarkiertUnbekannteWoerter)
{
    // "Hauss" appears once as an attribute value and once as text. Only the word "Hauss" is
    // expected among the marks; Das, Haus, Ein and Baum stay unmarked.
    laden(QStringLiteral("web/text.html"),
          "<p class=\"Hauss\">Das Haus und das Hauss.</p>\r\n<p>Ein Baum</p>\r\n");
    ausloesen("MI_rechtschreibung");
    // If checking could not be turned on, the recorded messages are printed to show why.
    ASSERT_TRUE(ed->rechtschreibungAn()) << p.meldungstexte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ed->markierteWoerter(), QStringList{QStringLiteral("Hauss")});

    // Typing marks the changed line again.
    ed->SynEdit1->setCursorPosition(1, 11);
    QTest::keyClicks(ed->SynEdit1, QStringLiteral("x"));
    // The new mark is awaited by polling for up to 30 seconds, not checked at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return ed->markierteWoerter().size() == 2; }, 30000));
    EXPECT_EQ(ed->markierteWoerter(),
              (QStringList{QStringLiteral("Hauss"), QStringLiteral("Baumx")}));

    // Off again: no marks.
    ausloesen("MI_rechtschreibung");
    EXPECT_TRUE(ed->markierteWoerter().isEmpty());
}

TEST_F(Vorschaufenster, ValidierungOeffnetDieSeiteUndTidyListetDieFunde)
{
    laden(QStringLiteral("web/stil.css"), "p { color: red; }\r\n");
    ausloesen("MI_validierung");
    // A style sheet opens the CSS validation address and an HTML page the HTML one; both are taken
    // from kelvo's functions.
    EXPECT_EQ(p.geoeffnet, QStringList{kelvo::validierungCss()});

    p.geoeffnet.clear();
    laden(QStringLiteral("web/seite.html"),
          "<!DOCTYPE html>\r\n<html><head><title>t</title></head>\r\n<body>\r\n"
          "<img src=\"a.png\">\r\n</body></html>\r\n");
    ausloesen("MI_validierung");
    EXPECT_EQ(p.geoeffnet, QStringList{kelvo::validierungHtml()});
    // The tidy part needs the tidy program and is skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    // The check runs beside the editor: the editor takes keys while it runs.
    QTest::keyClicks(ed->SynEdit1, QStringLiteral("x"));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return ed->pruefung() != nullptr && ed->pruefung()->isVisible(); }, 30000));
    // The findings list is found by its object name ListBox1.
    auto* liste = ed->pruefung()->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    ASSERT_NE(liste, nullptr);
    QListWidgetItem* fund = nullptr;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->text().contains(QStringLiteral("alt")))
            fund = liste->item(i);
    ASSERT_NE(fund, nullptr);
    EXPECT_TRUE(fund->text().startsWith(QStringLiteral("Zeile 4, Spalte 1: ")))
        << fund->text().toStdString();
    // A click puts the caret on the finding's line.
    ed->SynEdit1->setCursorPosition(0, 0);
    emit liste->itemClicked(fund);
    EXPECT_EQ(ed->cursorzeile(), 4);
    ed->pruefung()->hide();
}

TEST_F(Vorschaufenster, WeblinkUndInternetseite)
{
    laden(QStringLiteral("web/links.html"),
          "<a href=\"https://example.org/a b?x=1\">x</a>\r\n<p>ohne</p>\r\n");
    // The address is opened exactly as written in the link, blank and query included.
    ausloesen("MI_Weblink");
    EXPECT_EQ(p.geoeffnet, QStringList{QStringLiteral("https://example.org/a b?x=1")});

    // No address in the line, and no row for the page: the mapping table is shown.
    ed->SynEdit1->setCursorPosition(1, 0);
    bool gezeigt = false;
    // Registers a handler for the next modal window. It records whether that window is the mapping
    // table and closes it so the action can return.
    kelvo::test::naechstesModalesFenster([&gezeigt](QWidget* w) {
        gezeigt = w->objectName() == QLatin1String("Form3_internet");
        w->close();
    });
    ausloesen("MI_Weblink");
    EXPECT_TRUE(gezeigt);

    gezeigt = false;
    kelvo::test::naechstesModalesFenster([&gezeigt](QWidget* w) {
        gezeigt = w->objectName() == QLatin1String("Form3_internet");
        w->close();
    });
    // MI_internet with no row for the page also shows the table, plus a message asking for an
    // entry.
    ausloesen("MI_internet");
    EXPECT_TRUE(gezeigt);
    ASSERT_FALSE(p.meldungstexte().isEmpty());
    EXPECT_TRUE(p.meldungstexte().last().startsWith(
        QStringLiteral("Sie müssen noch in der Internetzuordnungstabelle eintragen:")));

    Einstellung_schreiben(QStringLiteral("URLa1"), t.pfad(QStringLiteral("web")));
    Einstellung_schreiben(QStringLiteral("URLb1"), QStringLiteral("https://example.org/"));
    p.geoeffnet.clear();
    ausloesen("MI_internet");
    EXPECT_EQ(p.geoeffnet, QStringList{QStringLiteral("https://example.org/links.html")});
}

} // namespace
