// The help menu: the manual beside the main window, the index of all menus in the editor, the
// test pictures with their lesson and the tutorials on the maker's site.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "app/forms/hilfe.h"
#include "core/einstellungen.h"
#include "core/ordner.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/forms/tform2bild.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

// Every test of the suite works on the same windows, set up once by programmfensterErzeugen. The
// destructor runs after each test, so a manual, an index or an edited text left by one test does
// not meet the next.
class Hilfe : public KelvoTest
{
protected:
    static void SetUpTestSuite() { kelvo::test::programmfensterErzeugen(true); }

    // Calls Aenderungen_verwerfen before hiding the editor, so a text left modified here does not
    // stay marked modified in the next test.
    ~Hilfe() override
    {
        Form1hilfe->close();
        Form2HTML->Aenderungen_verwerfen();
        Form2HTML->hide();
    }

    // Finds the entry by its object name through menuEintrag and triggers it as a click would. An
    // ASSERT in a void helper returns only from the helper, so the test goes on after a missing or
    // disabled entry and fails on its later checks.
    void ausloesen(const char* name)
    {
        QAction* a = Form1->menuEintrag(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
};

// A hand-built bar with a known answer. Top entries read "1  Datei" and deeper ones "   1_4_1
// a". '&' marks vanish, so "&Öffnen && Zeigen" leaves two spaces and "_" becomes a space. Submenu
// b is listed, but its own entry "zu tief" is not, so a third level never appears.
TEST(Menueindex, NummernUndBeschriftungen)
{
    QMenuBar leiste;
    QMenu* datei = leiste.addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("Neues_Bild"));
    datei->addSeparator();
    datei->addAction(QStringLiteral("&Öffnen && Zeigen"));
    QMenu* unter = datei->addMenu(QStringLiteral("Unter_menü"));
    unter->addAction(QStringLiteral("a"));
    QMenu* tiefer = unter->addMenu(QStringLiteral("b"));
    tiefer->addAction(QStringLiteral("zu tief"));
    leiste.addMenu(QStringLiteral("&Hilfe"))->addAction(QStringLiteral("Über"));

    // Each separator is written as 51 dashes.
    const QString striche(51, QLatin1Char('-'));
    // Every line starts with '\r', so in the context-menu check below section 0 is empty and
    // sections 1 to 3 are the first three entries.
    EXPECT_EQ(Menueindex(&leiste), QStringLiteral("\r1  Datei"
                                                  "\r   1_1   Neues Bild"
                                                  "\r   1_2   ") +
                                       striche +
                                       QStringLiteral("\r   1_3   Öffnen  Zeigen"
                                                      "\r   1_4   Unter menü"
                                                      "\r   1_4_1   a"
                                                      "\r   1_4_2   b"
                                                      "\r2  Hilfe"
                                                      "\r   2_1   Über"));
    // A context menu: its own entries are the first level.
    EXPECT_EQ(Menueindex(datei).section(QLatin1Char('\r'), 1, 3),
              QStringLiteral("1  Neues Bild\r2  ") + striche +
                  QStringLiteral("\r3  Öffnen  Zeigen"));
}

// The editor holds alt.txt with an unsaved "neu", and the single answer true accepts the save
// question the index asks first. With the 1920x1080 screen these tests expect, the window keeps 25
// px on each side: 1870x1030 at 25,25.
TEST_F(Hilfe, IndexInEinNeuesDokumentDesEditors)
{
    const QString alt = t.datei(QStringLiteral("text/alt.txt"), "alt");
    Form2HTML->Datei_laden(alt);
    Form2HTML->SynEdit1->setText(QStringLiteral("neu"));
    Form2HTML->SynEdit1->setModified(true);
    p.frageAntworten = {true};
    ausloesen("MI_index");

    // The changed text was saved first; the index is a new document of its own.
    EXPECT_EQ(p.fragen.size(), 1);
    EXPECT_TRUE(Testordner::lesen(alt).startsWith("neu")) << Testordner::lesen(alt).constData();
    EXPECT_EQ(Editordatei, t.pfad(QStringLiteral("text/***Neue_Datei***")));
    EXPECT_TRUE(Form2HTML->isVisible());
    EXPECT_EQ(Form2HTML->windowTitle(), QStringLiteral("Index"));
    EXPECT_EQ(Form2HTML->pos(), QPoint(25, 25));
    EXPECT_EQ(Form2HTML->size(), QSize(1920 - 50, 1080 - 50));

    // The index uses CRLF line ends, so splitting on "\r\n" gives one entry per shown line.
    const QStringList zeilen = Form2HTML->editortext().split(QStringLiteral("\r\n"));
    ASSERT_GT(zeilen.size(), 100);
    // The underline has as many '=' as "Hauptformular Hauptmenü" has characters, 23.
    EXPECT_EQ(zeilen.mid(0, 4),
              QStringList({QStringLiteral("Hauptformular Hauptmenü"),
                           QStringLiteral("======================="), QStringLiteral("1  Datei"),
                           QStringLiteral("   1_1   Aktualisieren               ~")}));
    const QString striche(51, QLatin1Char('-'));
    // The picture list's menu with its separators, the submenu of the special galleries.
    const qsizetype bild =
        zeilen.indexOf(QStringLiteral("Kontextmenü rechts oben im Hauptformular"));
    // indexOf returns -1 when the heading is missing; the ASSERT stops the test before zeilen[-1 +
    // 2] would read the wrong line.
    ASSERT_GE(bild, 0);
    // Entries start two lines below a heading, after its underline. So bild + 7 is the sixth
    // entry, a separator.
    EXPECT_EQ(zeilen[bild + 2], QStringLiteral("1  Alle auswählen"));
    EXPECT_EQ(zeilen[bild + 7], QStringLiteral("6  ") + striche);
    EXPECT_TRUE(zeilen.contains(QStringLiteral("   13_1   Mooswald")));
    // The viewer's context menu as it is built.
    const qsizetype viewer = zeilen.indexOf(QStringLiteral("Kontextmenü im Bildfenster"));
    ASSERT_GE(viewer, 0);
    // The expected text comes from the viewer's current PopupMenu1, so the index must follow the
    // menu as built at run time.
    EXPECT_EQ(zeilen[viewer + 2],
              QStringLiteral("1  ") + Menueeintrag_Text(Form2bild->PopupMenu1->actions().first()));
    // The CR alone and the LF alone of the fixed texts end lines as well.
    const qsizetype bearbeitung = zeilen.indexOf(QStringLiteral("Erweiterte Bildbearbeitung"));
    ASSERT_GE(bearbeitung, 0);
    // The two empty strings are the lines that those lone line ends add before the next menu's
    // heading.
    EXPECT_EQ(zeilen.mid(bearbeitung + 1, 3),
              QStringList({QString(), QString(),
                           QStringLiteral("Menü in erweiterten Bildbearbeitungsfenster")}));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Drehen um ±1°, ±0,1°")));
    // The editor's own menu closes the index.
    const qsizetype text = zeilen.indexOf(QStringLiteral("Menü im Textfenster"));
    ASSERT_GE(text, 0);
    EXPECT_EQ(zeilen[text + 2],
              QStringLiteral("1  ") + Menueeintrag_Text(Form2HTML->MainMenu1->actions().first()));

    // A text that should be saved and cannot be written stays, under its own name.
    Form2HTML->Datei_laden(alt);
    Form2HTML->SynEdit1->setText(QStringLiteral("wieder geändert"));
    Form2HTML->SynEdit1->setModified(true);
    ASSERT_TRUE(QDir(t.pfad(QStringLiteral("text"))).removeRecursively());
    p.frageAntworten = {true};
    ausloesen("MI_index");
    EXPECT_EQ(Editordatei, alt);
    EXPECT_EQ(Form2HTML->editortext(), QStringLiteral("wieder geändert"));
    EXPECT_TRUE(Form2HTML->SynEdit1->isModified());
}

// links is one past the main frame's right edge plus a 20 px gap. If Form1's frame spans x 0 to
// 999, links is 1020, and the manual is 900 wide and 1080 - 150 = 930 high.
TEST_F(Hilfe, AnleitungNebenDemHauptfenster)
{
    ausloesen("MI_anleitung");
    TForm1hilfe& h = *Form1hilfe;
    ASSERT_TRUE(h.isVisible());
    // Not modal, so the main window stays usable while the manual is open.
    EXPECT_FALSE(h.isModal());
    // The frame, title bar included, lies beside the main window's frame on the screen.
    const int links = Form1->frameGeometry().right() + 1 + 20;
    EXPECT_EQ(h.frameGeometry(), QRect(links, 0, 1920 - links, 1080 - 150));
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Anleitung"));
    EXPECT_EQ(h.Label5->text(), QStringLiteral("Mit dem [+]-Knopf (siehe links oben) können Sie "
                                               "die Schrift des Dateienexolprers  vergrößern."));
    EXPECT_EQ(h.Panel4->text(),
              QStringLiteral("Bilder umbenennen, löschen oder verkleinert abspeichern"));
    // Memo1 holds nine paragraphs.
    EXPECT_EQ(h.Memo1->document()->blockCount(), 9);
    EXPECT_EQ(h.Memo4->document()->lastBlock().text(),
              QStringLiteral("4. Im Kontextmenü des Bildfensters \"Vorgemerkte Bilder hier "
                             "einfügen\" aufrufen."));
    // Button1 hides the manual rather than leaving it open behind the main window.
    h.Button1->click();
    EXPECT_FALSE(h.isVisible());
}

// p.geoeffnet records each address instead of opening it. The first entry runs before the setting
// is written and yields the fixed address. The second yields the setting's value with
// "/kelvob.html" appended.
TEST_F(Hilfe, TutorienAufDerSeiteDesHerstellers)
{
    ausloesen("MI_vonKameraaufComputer");
    Einstellung_schreiben(QStringLiteral("Internetseite des Herstellers"),
                          QStringLiteral("https://example.org/kelvo"));
    ausloesen("MI_hilfe_email");
    EXPECT_EQ(p.geoeffnet, QStringList({QStringLiteral("https://kelvo.de/kelvoa.html"),
                                        QStringLiteral("https://example.org/kelvo/kelvob.html")}));
}

// With a single 640x400 monitor, the three test pictures are written as 1280x800, 800x1280 and
// 1280x800.
TEST_F(Hilfe, DreiTestbilderUndLektion)
{
    p.monitore = {QRect(0, 0, 640, 400)};
    ausloesen("MI_testbilder");
    const QString ordner = t.pfad(QStringLiteral("programm/test/"));
    const auto groesse = [&](const char* name) {
        return QImageReader(ordner + QLatin1String(name)).size();
    };
    EXPECT_EQ(groesse("testbild01.jpg"), QSize(1280, 800));
    EXPECT_EQ(groesse("testbild02.jpg"), QSize(800, 1280));
    EXPECT_EQ(groesse("testbild03.jpg"), QSize(1280, 800));

    // The second is turned to the right: the colour band along the bottom now runs down its
    // left side.
    const QImage hoch(ordner + QStringLiteral("testbild02.jpg"));
    // Sums the absolute channel differences, so JPEG's lossy colours near teal still count as
    // teal.
    const auto nahe = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <
               40;
    };
    const QColor teal(0, 128, 128);
    EXPECT_TRUE(nahe(hoch.pixelColor(650, 900), teal));
    EXPECT_FALSE(nahe(hoch.pixelColor(150, 900), teal));

    // The command leaves the test folder current, records the third picture as last shown and
    // shows a 1280x800 picture.
    EXPECT_EQ(aktueller_Ordner(), ordner);
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("Zuletzt gezeigtes Bild (vollstaendiger Pfad)")),
              ordner + QStringLiteral("testbild03.jpg"));
    EXPECT_EQ(kelvo::bildGroesse(), QSize(1280, 800));
    // Exactly one message, the lesson, shown at 600x300.
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_EQ(p.meldungen[0].text, Testbilder_Lektion());
    EXPECT_EQ(p.meldungen[0].breite, 600);
    EXPECT_EQ(p.meldungen[0].hoehe, 300);
    // The lesson names the entry that writes reduced copies into the temporary folder.
    EXPECT_TRUE(Testbilder_Lektion().contains(
        QLatin1Char('"') +
        Form1->menuEintrag(QStringLiteral("MI2_infestergroesseabspeichern"))->text() +
        QLatin1Char('"')));
    EXPECT_TRUE(Testbilder_Lektion().contains(QStringLiteral("TMP-Ordner")));

    // A second call draws nothing again and shows the pictures from their files.
    QImage klein(10, 6, QImage::Format_RGB32);
    klein.fill(Qt::green);
    ASSERT_TRUE(klein.save(ordner + QStringLiteral("testbild01.jpg")));
    Testbild_erzeugen(QStringLiteral("testbild01"), Qt::blue);
    EXPECT_EQ(groesse("testbild01.jpg"), QSize(10, 6));
    EXPECT_EQ(kelvo::bildGroesse(), QSize(10, 6));
    // Cleared so that the next check sees only what the second call reports.
    p.meldungen.clear();
    ausloesen("MI_testbilder");
    EXPECT_EQ(groesse("testbild01.jpg"), QSize(10, 6));
    EXPECT_EQ(p.meldungstexte(), QStringList{Testbilder_Lektion()});
}

} // namespace
