/*
 * Checks the explorer main window: its menus, controls, folder tree, file lists, sort modes,
 * splitter, font-size button and what appears at start. All tests share one Form1, created once
 * per suite and shown 300 pixels wide. Each test builds files in a test folder through t, drives
 * the window with triggers, clicks and keys, and checks the outcome through global state, the
 * stored settings and the stub p. The fixture's destructor resets Sortierart and both service
 * hooks, so each test starts from the same state. menueAusgeben flattens menus into indented text
 * lines, so a whole menu tree can be compared as one list.
 */
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/dateiklassen.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/programm.h"
#include "fensterhilfen.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"
#include "testordner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using kelvo::test::warteBis;

using kelvo::test::KelvoTest;

namespace
{

// Two modification times, frueh before spaet, so sorting by date gives a fixed order.
const QDateTime frueh(QDate(2014, 7, 9), QTime(8, 0, 0));
const QDateTime spaet(QDate(2016, 12, 31), QTime(12, 0, 0));

// Lets events run until bedingung holds or a second has passed.
QStringList namenIn(const kelvo::Dateiliste* liste)
{
    // Returns the bare file names of the list, without the size or date prefix that some sort
    // modes add to the shown entries; used where those prefixes would get in the way of the
    // comparison.
    return liste->dateinamen();
}

// Fixture that runs every test against the single shared main window.
class Explorertest : public KelvoTest
{
protected:
    // Runs once per suite. The function-local static Testordner is built on the first call and
    // kept until the program ends. The window is created only if it does not exist yet. Tests that
    // resize the window start from the 300-pixel width this waits for; the wait's result is not
    // checked here.
    static void SetUpTestSuite()
    {
        static kelvo::test::Testordner ordner;
        if (!Form1)
            Fenster_erzeugen();
        Form1->show();
        warteBis([] { return Form1->width() == 300; });
    }

    // Restores the state that tests change. The hooks must be put back before the next fixture is
    // built: its members copy the hooks at construction, and would otherwise keep a lambda that
    // captures locals of a finished test.
    ~Explorertest() override
    {
        Sortierart = 0;
        kelvo::fensterdienste().bildvorschauAnzeigen = m_vorschau;
        kelvo::fensterdienste().editorschriftSetzen = m_editorschrift;
    }

    // Reference to the shared window; valid because SetUpTestSuite makes sure Form1 exists before
    // any fixture is built.
    TForm1& f = *Form1;
    // The preview and the editor windows install these; tests replace them for a while.
    const std::function<void(const QString&)> m_vorschau =
        kelvo::fensterdienste().bildvorschauAnzeigen;
    // Both hooks are copied when the fixture is built, before the test body replaces them, so the
    // destructor can put back the installed versions.
    const std::function<void(int)> m_editorschrift = kelvo::fensterdienste().editorschriftSetzen;

    // A folder of b pictures and n other files.
    QString ordnerMit(const QString& rel, int b, int n)
    {
        for (int i = 0; i < b; ++i)
            t.datei(rel + QStringLiteral("/bild%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        for (int i = 0; i < n; ++i)
            t.datei(rel + QStringLiteral("/text%1.txt").arg(i, 2, 10, QLatin1Char('0')));
        return t.ordner(rel) + QLatin1Char('/');
    }

    // Text of the tree's current node, or an empty string when no node is current.
    QString baumknoten() const
    {
        QTreeWidgetItem* k = f.ShellTreeView1->currentItem();
        return k ? k->text(0) : QString();
    }
};

// Adds one line per action, indented by one space per depth level. A separator becomes "-". Any
// other action becomes name|text, followed by |shortcut when it has one. A submenu's entries
// follow their parent one level deeper. For example, MI_bildfenster at depth 2 becomes "
// MI_bildfenster|Bildfenster|F10".
void menueAusgeben(QStringList& zeilen, const QList<QAction*>& eintraege, int tiefe)
{
    for (QAction* a : eintraege) {
        const QString einzug(tiefe, QLatin1Char(' '));
        if (a->isSeparator()) {
            zeilen << einzug + QLatin1Char('-');
            continue;
        }
        QString z = einzug + a->objectName() + QLatin1Char('|') + a->text();
        if (!a->shortcut().isEmpty())
            z += QLatin1Char('|') + a->shortcut().toString();
        zeilen << z;
        if (a->menu())
            menueAusgeben(zeilen, a->menu()->actions(), tiefe + 1);
    }
}

} // namespace

// Compares the full structure of the main menu and all three popup menus, including names, texts
// and shortcuts, against one expected listing.
TEST_F(Explorertest, AlleMenuesWieIhreTabellen)
{
    const QStringList erwartet = {
        "MainMenu1",
        " MI_datei|Datei",
        "  MI_aktualisieren|Aktualisieren               ~",
        "  MI_akt2|Atualisieren und Ordnen nach Name/Datum oder Größe",
        "  MI_merkzettel|Merzettel",
        "  MI_start_zwischenablage|Zwischenablage zwischenspeichern",
        "  MI_eigeneDateien|Eigene Dateien",
        "  MI_neuhtml|Neues HTML-Formular",
        "  MI_neutext|Neues Textformular",
        "  MI_textextra|Programm ohne Rückfrage beenden und Textformular in neuer Instanz",
        "  MI_neuCSS|Neues CSS-Formular",
        "  MI_dina4|Din á 4 Seite zeigen (zum Einfügen von ausgeschnittenen Bildern)",
        "  MI_beenden|Programm Beenden",
        " MI_Favoriten|Fav. lokal",
        "  MI_Fav_verwalten_lokal|Favoriten verwalten",
        " MI_Fav_web|Fav. Web",
        "  MI_Fav_verwalten_web|Favoriten verwalten",
        " MI_fenster|Fenster",
        "  MI_bildfenster|Bildfenster|F10",
        "  MI_textfenster|Textgfenster|F11",
        " MI_extras|Extras",
        "  MI_allevormerken|Alle Bilder und Dateien vormerken",
        "  MI_einfuegen|Vorgemerkten Bilder und Dateien einfügen",
        "  MI_rechner|Rechner",
        "  MI_Zwischen_zwischenablage|Zwischenablage",
        "  MI_papierkorb|Papierkorb bearbeiten",
        "  MI_weiterinstanz|Eine weitere Instanz starten",
        "  MI_screenshot|Screenshot",
        "  MI_clipboardbild|Bild aus Zwischenablage",
        "  MI_screenshot10|Screenshot nach 10 Sekunden",
        "  MI_Dateizuordnungstablelle|Dateizuordnungstabelle ändern",
        "  MI_inidatei_zeigen|Bearbeite Ini-Datei",
        "  MI_einstellungen|Einstellungen ...",
        "  MI_textdateieinlesen|Ausgewählte Datei Byte für Byte einlesen",
        "  MI_schriften|Schriften",
        "  MI_P_hilfe|Programmierhilfen",
        "   MI_binaerindoublehex|Binärdatei umwandeln in DoubleHexdatei",
        "   MI_pascaldateien|Strings aus pas/lfm-Dateien extrahieren",
        "   MI_test|Test",
        " MI_hilfe|Hilfe",
        "  MI_ueberkelvo|Über kelvo...",
        "  MI_anleitung|Anleitung",
        "  MI_index|Index (alle Menüs)",
        "  MI_testbilder|Drei Testbilder zum Kennenlernen",
        "  -",
        "  MI_vonKameraaufComputer|Tutorium: Bilder von der Kamera auf den Computer übertragen",
        "  MI_hilfe_email|Tutorium: Bilder für den E-Mailversand verkleinern",
        "PM_bild",
        " MI2_alleauswaehlen_bild|Alle auswählen",
        " MI2_Bildumbenennen|Ausgewählte Bilder umbenennen",
        " MI2_bildloeschen|Ausgewählte Bilder löschen",
        " MI2_externesBild|Mit externem Programm Bild zeigen",
        " MI2_dateiensuchen_bild|Dateien suchen",
        " -",
        " MI_imgetc|Bilder als \"<img ...\" für HTML-Einbettung",
        " MI2_infestergroesseabspeichern|Ausgewählte Bilder verkleinert abspeichern, hohe Qualität",
        " MI_verkleinert_qualitaet50|Ausgewählte Bilder verkleinert abspeichern, geringe Qualität",
        " MI_kompression|JPG-Bilder komprimieren",
        " MI2_bildergalerie|Bildergalerie erzeugen",
        " MI2_bildergalerie_mobil|Bildergalerie für Handy und PC",
        " MI_bilderg_spez|Spezielle Bildergalerien erzeugen",
        "  NI_mooswald|Mooswald",
        "  MI_Treffpunkt|Lindenkreis",
        "  MI_cafe|Café",
        " -",
        " MenuItem1|Übersicht über alle Bilder des Ordners",
        " MI2_diashow|Diashow ab hier",
        " MI2_bild_vorm|Ausgewählte Bilder vormerken",
        " MI2_bildereinfuegen_mitloeschen|Vorgemerkte Bilder hierher verschieben",
        " MI2_bildeinfuegen|Kopien der vorgemerkte Bilder hier einfügen",
        "PM_text",
        " MI_Dateioeffnen|Datei öffnen (Doppelklick)",
        " MI_neueInstanz|Datei in neuer Instanz öffnen",
        " MI_groesseDatum|Größe und Datum anzeigen",
        " -",
        " MI3_alleauswahelentext|Alle auswählen",
        " MI3_textumbenennen|Ausgewählte Dateien umbenennen",
        " MI3_text_loeschen|Ausgewählte Dateien löschen",
        " MenuItem3|Ausgewählte Dateien duplizieren",
        " MI3_extern|Ausgewählte Datei mit externem Programm öffnen",
        " MI_zwischenablage|Pfad in Zwischenablage",
        " MI_spezial|Spezialprogramm für veltrin",
        " MI3_Dateiensuchen_text|Dateien suchen",
        " -",
        " MI3_txtvorm|Ausgewählte Dateien vormerken",
        " MI3_texteinfuegen_loeschen|Vorgemerkte Dateien hierher verschieben",
        " MI_vorgemerktetxteinfuegen|Kopien der vorgemerkte Dateien hier einfügen ",
        "PopupMenu1",
        " MI1_windows|Windowsordner öffnen",
        " MI1_neuer_ordner|Neuen Unterordner erstellen",
        " MI1_leeerenordnerloeschen|Leeren Ordner löschen",
        " MI1_umbennen|Ordner umbenennen",
        " MI1_suchen|Suchen",
        " MI1_anzahl|Anzahl ermitteln",
        " MI_groesse|Speicherverbrauch der Unterordner",
        " MI1_ae_etc|Bei allen Dateien \"ä\" durch \"ae\" etc. ersetzten",
        " MI_schreibschutzweg|Schreibschutz entfernen",
        " MI_jahreszahlen|Jahreszahlen vor den Dateinamen setzten",
        " MI1_aufFestplatte|Alle neueren Dateien dieses Ordners auf externe Festplatte kopieren",
        " MI_seite_pruefen|Webseite prüfen",
    };
    // The menu bar's own name is the root line, so its top-level menus start at depth 1.
    QStringList zeilen = {"MainMenu1"};
    menueAusgeben(zeilen, f.MainMenu1->actions(), 1);
    for (QMenu* m : {f.PM_bild, f.PM_text, f.PopupMenu1}) {
        zeilen << m->objectName();
        menueAusgeben(zeilen, m->actions(), 1);
    }
    // The sizes are checked on their own, and the loop stops at the shorter list. A length
    // mismatch therefore still reports each differing line, tagged with its index.
    EXPECT_EQ(zeilen.size(), erwartet.size());
    for (qsizetype i = 0; i < qMin(zeilen.size(), erwartet.size()); ++i)
        EXPECT_EQ(zeilen[i], erwartet[i]) << i;
    EXPECT_EQ(f.MainMenu1->objectName(), "MainMenu1");
    EXPECT_EQ(f.menuEintrag("MI_Favoriten")->toolTip(), "lokale Favoriten");
    EXPECT_EQ(f.menuEintrag("MI_Fav_web")->toolTip(), "Favoriten im Internet");
    EXPECT_EQ(f.menuEintrag("MI_weiterinstanz")->toolTip(),
              "Vorgemerkte Dateien sind Instanzen übergreifend");

    // Only entries whose commands exist can be chosen.
    QStringList frei;
    // Collects the enabled, non-separator actions whose names start with "M". It leaves out the
    // actions of menus whose parent widget is the menu bar itself, so submenus such as MI_P_hilfe
    // stay in the list. Entries absent from the expected list, such as MI_bildfenster, are
    // disabled.
    for (QAction* a : f.findChildren<QAction*>()) {
        if (!a->isSeparator() && a->isEnabled() && a->objectName().startsWith("M") &&
            !(a->menu() && a->menu()->parentWidget() == f.MainMenu1))
            frei << a->objectName();
    }
    // Sorted, so the order findChildren returns does not matter.
    frei.sort();
    EXPECT_EQ(frei, QStringList({"MI1_ae_etc",
                                 "MI1_anzahl",
                                 "MI1_aufFestplatte",
                                 "MI1_leeerenordnerloeschen",
                                 "MI1_neuer_ordner",
                                 "MI1_suchen",
                                 "MI1_umbennen",
                                 "MI1_windows",
                                 "MI2_Bildumbenennen",
                                 "MI2_alleauswaehlen_bild",
                                 "MI2_bild_vorm",
                                 "MI2_bildeinfuegen",
                                 "MI2_bildereinfuegen_mitloeschen",
                                 "MI2_bildergalerie",
                                 "MI2_bildergalerie_mobil",
                                 "MI2_bildloeschen",
                                 "MI2_dateiensuchen_bild",
                                 "MI2_diashow",
                                 "MI2_externesBild",
                                 "MI2_infestergroesseabspeichern",
                                 "MI3_Dateiensuchen_text",
                                 "MI3_alleauswahelentext",
                                 "MI3_extern",
                                 "MI3_text_loeschen",
                                 "MI3_texteinfuegen_loeschen",
                                 "MI3_textumbenennen",
                                 "MI3_txtvorm",
                                 "MI_Dateioeffnen",
                                 "MI_Dateizuordnungstablelle",
                                 "MI_Fav_verwalten_lokal",
                                 "MI_Fav_verwalten_web",
                                 "MI_P_hilfe",
                                 "MI_Treffpunkt",
                                 "MI_Zwischen_zwischenablage",
                                 "MI_akt2",
                                 "MI_aktualisieren",
                                 "MI_allevormerken",
                                 "MI_anleitung",
                                 "MI_beenden",
                                 "MI_bilderg_spez",
                                 "MI_binaerindoublehex",
                                 "MI_cafe",
                                 "MI_clipboardbild",
                                 "MI_dina4",
                                 "MI_eigeneDateien",
                                 "MI_einfuegen",
                                 "MI_einstellungen",
                                 "MI_groesse",
                                 "MI_groesseDatum",
                                 "MI_hilfe_email",
                                 "MI_imgetc",
                                 "MI_index",
                                 "MI_inidatei_zeigen",
                                 "MI_jahreszahlen",
                                 "MI_kompression",
                                 "MI_merkzettel",
                                 "MI_neuCSS",
                                 "MI_neueInstanz",
                                 "MI_neuhtml",
                                 "MI_neutext",
                                 "MI_papierkorb",
                                 "MI_pascaldateien",
                                 "MI_rechner",
                                 "MI_schreibschutzweg",
                                 "MI_schriften",
                                 "MI_screenshot",
                                 "MI_screenshot10",
                                 "MI_seite_pruefen",
                                 "MI_spezial",
                                 "MI_start_zwischenablage",
                                 "MI_test",
                                 "MI_testbilder",
                                 "MI_textdateieinlesen",
                                 "MI_textextra",
                                 "MI_ueberkelvo",
                                 "MI_verkleinert_qualitaet50",
                                 "MI_vonKameraaufComputer",
                                 "MI_vorgemerktetxteinfuegen",
                                 "MI_weiterinstanz",
                                 "MI_zwischenablage",
                                 "MenuItem1",
                                 "MenuItem3"}));
}

// Checks sizes, fonts, tooltips, selection modes and object names of the window's fixed controls.
TEST_F(Explorertest, BedienelementeMitNamenTextenUndGroessen)
{
    EXPECT_EQ(f.P_oben->height(), 24);
    EXPECT_EQ(f.BB_aktualisieren->size(), QSize(30, 30));
    EXPECT_TRUE(QFile::exists(":/kelvo/aktualisieren.png"));
    EXPECT_FALSE(f.BB_aktualisieren->icon().pixmap(20, 20).isNull());
    EXPECT_EQ(f.BB_aktualisieren->toolTip(),
              "Datei- und Verzeichnislisten aktualisieren. Dabei wechselseitig nach Namen, Größe "
              "oder Datum sortieren.");
    EXPECT_EQ(f.B_plus->size(), QSize(27, 20));
    EXPECT_EQ(f.B_plus->font().pixelSize(), 19);
    EXPECT_TRUE(f.B_plus->font().bold());
    EXPECT_EQ(f.L_ordnersuchen->text(), "Ordner");
    EXPECT_EQ(f.findChild<QWidget*>("P_links")->minimumWidth(), 100);
    EXPECT_EQ(f.ListBox_Bild->minimumWidth(), 100);
    EXPECT_EQ(f.S_vertikal->handleWidth(), 5);
    EXPECT_EQ(f.S_horizontal->handleWidth(), 5);
    EXPECT_EQ(f.ListBox_Bild->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(f.ListBox_Text->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(f.ListBox_Bild->toolTip(), "Bilddateien\nEinfachklick: Bildvorschau");
    EXPECT_EQ(f.ListBox_Text->toolTip(), "Textdateien\nDoppelklick: Datei wird geöffnet");
    EXPECT_FALSE(f.P_unsichtbar->isVisible());
    EXPECT_EQ(f.P_unsichtbar->size(), QSize(206, 23));
    EXPECT_EQ(f.ShellTreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(f.ShellTreeView1->topLevelItem(0)->text(0), "/");
    // findChild searches only children, so "Form1" is matched by the window's own objectName
    // instead.
    for (const char* name :
         {"Form1", "P_oben", "BB_aktualisieren", "B_plus", "L_ordnersuchen", "DirectoryEdit1",
          "P_links", "ShellTreeView1", "S_vertikal", "P_rechts", "ListBox_Bild", "S_horizontal",
          "ListBox_Text", "P_unsichtbar", "SaveDialog1"})
        EXPECT_TRUE(f.objectName() == name || f.findChild<QWidget*>(name)) << name;
    // Timer1 is looked up as a QObject because it is not a widget.
    EXPECT_TRUE(f.findChild<QObject*>("Timer1"));

    // The folder field grows with the window.
    const int feld = f.DirectoryEdit1->width();
    // The folder field must grow by exactly the 50 pixels the window gains. Resizing back to 300
    // restores the baseline that later tests expect.
    f.resize(f.width() + 50, f.height());
    ASSERT_TRUE(warteBis([&] { return f.DirectoryEdit1->width() == feld + 50; }));
    f.resize(300, f.height());
    ASSERT_TRUE(warteBis([&] { return f.DirectoryEdit1->width() == feld; }));
}

TEST_F(Explorertest, ListenHoehenUndWiederwahlNachNamen)
{
    // Two folders with different counts of pictures and other files, used to check the height
    // split between the two lists.
    const QString viele = ordnerMit("viele", 20, 10);
    const QString gleich = ordnerMit("gleich", 20, 15);
    // The stored picture path points into another folder; only its name, bild07.jpg, is used when
    // the list is filled.
    Einstellung_schreiben("Zuletzt gezeigtes Bild (vollstaendiger Pfad)", "/anderswo/bild07.jpg");
    Einstellung_schreiben("Zuletzt gezeigte Datei (vollstaendiger Pfad)", gleich + "text03.txt");

    Ordner_zeigen(viele);
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 20);
    EXPECT_EQ(f.ListBox_Text->anzahl(), 10);
    // The test expects the picture list to get four fifths of the window height for this folder.
    EXPECT_EQ(f.S_horizontal->sizes().at(0), 4 * f.height() / 5);
    // Only the name counts: the picture of the same name from another folder is reselected.
    EXPECT_EQ(gewaehltes_Bild(), viele + "bild07.jpg");
    EXPECT_EQ(gewaehlte_Datei(), viele + "text03.txt");
    EXPECT_EQ(f.DirectoryEdit1->text(), viele);

    Sortierart = 2;
    // Sort mode 2 is set before the second folder is shown, so the text entries carry the
    // size-and-date prefix.
    Ordner_zeigen(gleich);
    EXPECT_EQ(f.S_horizontal->sizes().at(0), f.height() / 5);
    // In this mode an entry is a size field, " * ", the file's modification date, then " | " and
    // the name; text03.txt is empty, so its size field is all zeros.
    EXPECT_EQ(f.ListBox_Text->eintrag(f.ListBox_Text->itemIndex()),
              "000 000 000 * " +
                  QFileInfo(gleich + "text03.txt").lastModified().toString("dd.MM.yyyy") +
                  " | text03.txt");
    EXPECT_EQ(gewaehlte_Datei(), gleich + "text03.txt");

    // Exact names only.
    Einstellung_schreiben("Zuletzt gezeigtes Bild (vollstaendiger Pfad)", "/x/BILD07.jpg");
    Ordner_einlesen(gleich);
    EXPECT_EQ(f.ListBox_Bild->itemIndex(), -1);
    EXPECT_EQ(gewaehltes_Bild(), "");
}

// Checks that the "sort and refresh" entry cycles the sort mode and that the refresh button keeps
// it.
TEST_F(Explorertest, SortierartWechseltVonZehnUeberNameZuDatum)
{
    // b.txt is older and one byte long, a.txt is newer and two bytes long, so the name order and
    // the date order differ.
    t.datei("o/b.txt", "1", frueh);
    t.datei("o/a.txt", "22", spaet);
    Ordner_zeigen(t.pfad("o/"));
    // 10 is outside the modes the cycle knows; the next trigger goes to 0 (by name).
    Sortierart = 10;
    f.menuEintrag("MI_akt2")->trigger();
    EXPECT_EQ(Sortierart, 0);
    EXPECT_EQ(f.ListBox_Text->eintraege(), QStringList({"a.txt", "b.txt"}));
    f.menuEintrag("MI_akt2")->trigger();
    EXPECT_EQ(Sortierart, 1);
    // Mode 1 puts the date and the byte count before " | name" and sorts by date, so the older
    // b.txt comes first.
    EXPECT_EQ(f.ListBox_Text->eintraege(),
              QStringList({"2014_07_09 *   1 | b.txt", "2016_12_31 *   2 | a.txt"}));
    f.menuEintrag("MI_akt2")->trigger();
    EXPECT_EQ(Sortierart, 2);
    f.menuEintrag("MI_akt2")->trigger();
    // After mode 2 the cycle wraps back to 0, giving 0, 1, 2, 0.
    EXPECT_EQ(Sortierart, 0);
    // The refresh keeps the mode and picks up new files.
    Sortierart = 1;
    // c.txt is new, empty and has a.txt's time; the refresh must list it without changing the
    // mode.
    t.datei("o/c.txt", "", spaet);
    f.BB_aktualisieren->click();
    EXPECT_EQ(Sortierart, 1);
    EXPECT_EQ(namenIn(f.ListBox_Text), QStringList({"b.txt", "c.txt", "a.txt"}));
}

// Checks how the tree and the lists follow a path that is typed, hidden, differs in case, is
// missing, is relative, or whose subfolders change.
TEST_F(Explorertest, BaumFolgtDemPfadAuchOhneTrenner)
{
    const QString fotos = ordnerMit("daten/fotos", 2, 1);
    t.ordner("daten/fotos/2020");
    // Given without a trailing '/', but the current folder, the setting and the field all hold the
    // form with '/'.
    Ordner_zeigen(t.pfad("daten/fotos"));
    EXPECT_EQ(baumknoten(), "fotos");
    EXPECT_EQ(aktueller_Ordner(), fotos);
    // Instanzschluessel is the settings key under which the shown folder is stored.
    EXPECT_EQ(Einstellung_lesen(Instanzschluessel), fotos);
    EXPECT_EQ(f.DirectoryEdit1->text(), fotos);
    EXPECT_EQ(namenIn(f.ListBox_Bild), QStringList({"bild00.jpg", "bild01.jpg"}));
    // The node of the folder is open and shows its subfolder.
    QTreeWidgetItem* k = f.ShellTreeView1->currentItem();
    EXPECT_TRUE(k->isExpanded());
    ASSERT_EQ(k->childCount(), 1);
    EXPECT_EQ(k->child(0)->text(0), "2020");
    EXPECT_EQ(k->parent()->text(0), "daten");

    // A hidden folder gets its node when it is walked to; the tree and the lists agree.
    const QString versteckt = ordnerMit("daten/.versteckt", 0, 2);
    Ordner_zeigen(versteckt);
    EXPECT_EQ(baumknoten(), ".versteckt");
    EXPECT_EQ(aktueller_Ordner(), versteckt);
    EXPECT_EQ(f.ListBox_Text->anzahl(), 2);

    // Two folders differing in case: the exact one is taken.
    ordnerMit("daten/Bilder", 1, 0);
    ordnerMit("daten/bilder", 3, 0);
    Ordner_zeigen(t.pfad("daten/bilder/"));
    EXPECT_EQ(aktueller_Ordner(), t.pfad("daten/bilder/"));
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 3);
    Ordner_zeigen(t.pfad("daten/Bilder/"));
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 1);
    EXPECT_EQ(aktueller_Ordner(), t.pfad("daten/Bilder/"));

    // A missing folder leaves the walk at its last existing folder and lists nothing.
    Ordner_zeigen(t.pfad("daten/fehlt/"));
    EXPECT_EQ(baumknoten(), "daten");
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 0);
    EXPECT_EQ(f.ListBox_Text->anzahl(), 0);

    // A path whose first part is no node of the tree: no node stays selected and the current
    // folder is the remembered one.
    Ordner_zeigen("nirgends/x/");
    EXPECT_TRUE(f.ShellTreeView1->selectedItems().isEmpty());
    EXPECT_EQ(aktueller_Ordner(), "nirgends/x/");
    EXPECT_EQ(f.ListBox_Text->anzahl(), 0);

    // The refresh shows folders created meanwhile and keeps the node.
    Ordner_zeigen(fotos);
    t.ordner("daten/fotos/2021");
    // The refresh rereads the subfolders of the current node, so 2021 appears next to 2020.
    f.menuEintrag("MI_aktualisieren")->trigger();
    EXPECT_EQ(baumknoten(), "fotos");
    EXPECT_EQ(f.ShellTreeView1->currentItem()->childCount(), 2);

    // A deleted folder loses its node at the next walk.
    QDir(t.pfad("daten/fotos/2020")).removeRecursively();
    Ordner_zeigen(fotos);
    EXPECT_EQ(f.ShellTreeView1->currentItem()->childCount(), 1);
}

// Checks the folder field: both Return and Enter open the typed path, and a wrong path falls back
// to its nearest existing parent.
TEST_F(Explorertest, OrdnerfeldMitEingabetasteUndAuswahl)
{
    const QString ziel = ordnerMit("feld/ziel", 1, 1);
    f.DirectoryEdit1->setText(t.pfad("feld/ziel"));
    QTest::keyClick(f.DirectoryEdit1, Qt::Key_Return);
    EXPECT_EQ(aktueller_Ordner(), ziel);
    EXPECT_EQ(Einstellung_lesen(Instanzschluessel), ziel);
    EXPECT_EQ(f.DirectoryEdit1->text(), ziel);
    EXPECT_EQ(namenIn(f.ListBox_Text), QStringList({"text00.txt"}));

    // A typo ends in the nearest existing folder, shown and remembered consistently.
    f.DirectoryEdit1->setText(t.pfad("feld/zeil/"));
    // "zeil" does not exist, so the result is its existing parent feld/, the same in the current
    // folder, the setting and the field.
    QTest::keyClick(f.DirectoryEdit1, Qt::Key_Enter);
    EXPECT_EQ(aktueller_Ordner(), t.pfad("feld/"));
    EXPECT_EQ(Einstellung_lesen(Instanzschluessel), t.pfad("feld/"));
    EXPECT_EQ(f.DirectoryEdit1->text(), t.pfad("feld/"));

    // Calls the handler directly, the way a folder chosen in the field's dialog would.
    f.DirectoryEdit1AcceptDirectory(t.pfad("feld/ziel"));
    EXPECT_EQ(aktueller_Ordner(), ziel);
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 1);
}

// Checks that a mouse click opens and stores a folder, and that moving with the keys lists a
// folder without storing it.
TEST_F(Explorertest, BaumKlickUndTastendruck)
{
    const QString a = ordnerMit("klick/a", 1, 0);
    const QString b = ordnerMit("klick/b", 0, 2);
    Ordner_zeigen(a);
    // This relies on a being the first child of "klick" and b the second.
    QTreeWidgetItem* knotenB = f.ShellTreeView1->currentItem()->parent()->child(1);
    ASSERT_EQ(knotenB->text(0), "b");
    // Scrolls first so the node's rectangle is on screen before its center is clicked.
    f.ShellTreeView1->scrollToItem(knotenB);
    const QRect r = f.ShellTreeView1->visualItemRect(knotenB);
    QTest::mouseClick(f.ShellTreeView1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(aktueller_Ordner(), b);
    EXPECT_EQ(Einstellung_lesen(Instanzschluessel), b);
    EXPECT_EQ(f.ListBox_Text->anzahl(), 2);
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 0);

    // Moving in the tree with the keyboard lists without remembering.
    f.ShellTreeView1->setFocus();
    QTest::keyClick(f.ShellTreeView1, Qt::Key_Up);
    EXPECT_EQ(aktueller_Ordner(), a);
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 1);
    // Moving up with the key lists a, but the stored folder is still b from the click.
    EXPECT_EQ(Einstellung_lesen(Instanzschluessel), b);

    // A typed character selects the top-level node that begins with it, exactly.
    QTest::keyClick(f.ShellTreeView1, '/');
    EXPECT_EQ(baumknoten(), "/");
    EXPECT_EQ(aktueller_Ordner(), "/");
}

// Checks how dragging the splitter handle between the tree and the lists changes the window and
// tree widths.
TEST_F(Explorertest, SplitterVerbreitertDasFenster)
{
    QWidget* links = f.findChild<QWidget*>("P_links");
    // 300 pixels wide with the tree at 179, remembered by a resize of the window.
    const auto grundstellung = [&] {
        f.resize(299, f.height());
        if (!warteBis([&] { return f.width() == 299; }))
            return false;
        f.S_vertikal->setSizes({179, 299 - 179 - 5});
        f.resize(300, f.height());
        return warteBis([&] {
            return f.width() == 300 && links->width() == 179 &&
                   f.Breite_rechts == f.P_rechts->width();
        });
    };
    const struct {
        // A case lists the handle offsets of one drag, then how much wider the window and the tree
        // must end up.
        std::vector<int> schritte; // mouse positions of one drag, relative to the press
        int fensterBreiter;
        int baumBreiter;
    } faelle[] = {
        // One fast move, further than the lists could give up above their minimum width.
        {{150}, 150, 150},
        {{40, 100}, 100, 100},
        // To the left the lists grow and the window stays; back to the right they give up
        // what they gained, and the window grows only for the rest.
        {{-50}, 0, -50},
        {{-50, -20}, 0, -20},
        {{-50, 80}, 80, 80},
        // The tree keeps its minimum width.
        {{-200}, 0, 100 - 179},
    };
    for (const auto& fall : faelle) {
        ASSERT_TRUE(grundstellung());
        const int rechts = f.P_rechts->width();
        QWidget* griff = f.S_vertikal->handle(1);
        // The press point lies inside the 5-pixel handle.
        const QPoint start(2, 20);
        const QPoint startGlobal = griff->mapToGlobal(start);
        QTest::mousePress(griff, Qt::LeftButton, {}, start);
        QPoint global = startGlobal;
        for (int schritt : fall.schritte) {
            global = startGlobal + QPoint(schritt, 0);
            // The move events are built by hand so each one carries the held left button at the
            // exact global position.
            QMouseEvent bewegung(QEvent::MouseMove, griff->mapFromGlobal(global), global,
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(griff, &bewegung);
        }
        // Released where the last move ended, so the release does not add another offset.
        QTest::mouseRelease(griff, Qt::LeftButton, {}, griff->mapFromGlobal(global));
        EXPECT_TRUE(warteBis([&] {
            return f.width() == 300 + fall.fensterBreiter &&
                   links->width() == 179 + fall.baumBreiter;
        })) << "last step "
            << fall.schritte.back() << ": window " << f.width() << ", tree " << links->width();
        // When the window grows, the right panel must keep its width, and Breite_rechts must keep
        // recording it.
        if (fall.fensterBreiter > 0) {
            EXPECT_EQ(f.P_rechts->width(), rechts);
            EXPECT_EQ(f.Breite_rechts, rechts);
        }
    }
    // Leaves the window and the splitter at the baseline for later tests.
    EXPECT_TRUE(grundstellung());
}

// Checks that the "+" button switches to size 14 and back, stores the choice and passes it to the
// editor hook.
TEST_F(Explorertest, PlusUndMinusSetzenDieSchriftgroesse)
{
    int editor = -1;
    // Records what the editor receives; the fixture's destructor puts the installed hook back.
    kelvo::fensterdienste().editorschriftSetzen = [&](int g) { editor = g; };
    const int normal = QApplication::font(f.ListBox_Text).pointSize();
    ASSERT_EQ(f.B_plus->text(), "+");
    f.B_plus->click();
    EXPECT_EQ(f.B_plus->text(), "-");
    EXPECT_EQ(Einstellung_lesen("Schriftgroesse"), "14");
    EXPECT_EQ(editor, 14);
    for (QWidget* w :
         {static_cast<QWidget*>(f.ShellTreeView1), static_cast<QWidget*>(f.ListBox_Bild),
          static_cast<QWidget*>(f.ListBox_Text)})
        EXPECT_EQ(w->font().pointSize(), 14) << w->objectName().toStdString();
    f.B_plus->click();
    EXPECT_EQ(f.B_plus->text(), "+");
    // The normal size is stored as "0", while the editor is told 10 and the lists go back to the
    // application's default font.
    EXPECT_EQ(Einstellung_lesen("Schriftgroesse"), "0");
    EXPECT_EQ(editor, 10);
    EXPECT_EQ(f.ListBox_Text->font().pointSize(), normal);
    EXPECT_EQ(f.schriftgroesse(), 0);
}

// Checks what clicks and keys in both lists do: the preview hook, the window title and select-all.
TEST_F(Explorertest, KlicksInDieListen)
{
    const QString o = ordnerMit("listen", 2, 0);
    t.datei("listen/notiz.txt", QByteArray(1234, 'n'), frueh);
    Ordner_zeigen(o);

    QStringList gezeigt;
    // Records each path passed to the preview hook instead of opening a preview window.
    kelvo::fensterdienste().bildvorschauAnzeigen = [&](const QString& pfad) { gezeigt << pfad; };
    // Cleared so the test can see the click set it again.
    neu_laden = false;
    const QRect r = f.ListBox_Bild->visualRect(f.ListBox_Bild->model()->index(1, 0));
    QTest::mouseClick(f.ListBox_Bild->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(gezeigt, QStringList({o + "bild01.jpg"}));
    EXPECT_TRUE(neu_laden);
    // Paging with the keys shows the next picture as well.
    QTest::keyClick(f.ListBox_Bild, Qt::Key_Up);
    // The key press is waited on because the preview for the new row is not checked right after
    // the event.
    EXPECT_TRUE(warteBis([&] { return gezeigt.last() == o + "bild00.jpg"; }));
    // A file gone meanwhile is not shown.
    QFile::remove(o + "bild01.jpg");
    f.ListBox_Bild->setItemIndex(1);
    f.ListBox_BildClick();
    EXPECT_EQ(gezeigt.size(), 2);

    const QRect rt = f.ListBox_Text->visualRect(f.ListBox_Text->model()->index(0, 0));
    QTest::mouseClick(f.ListBox_Text->viewport(), Qt::LeftButton, {}, rt.center());
    const QString pfad = o + "notiz.txt";
    // The title is the path, then the size text, four spaces and the date text.
    EXPECT_EQ(f.windowTitle(), pfad + Dateigroesse_Text(pfad) + "    " + Dateidatum_Text(pfad));

    f.menuEintrag("MI2_alleauswaehlen_bild")->trigger();
    EXPECT_EQ(f.ListBox_Bild->ausgewaehlteZeilen(), QList<int>({0, 1}));
    f.menuEintrag("MI3_alleauswahelentext")->trigger();
    EXPECT_EQ(f.ListBox_Text->ausgewaehlteEintraege(), QStringList({"notiz.txt"}));
}

// Checks that entries keep pointing to their own file in sort modes 0 and 1, even with " | " or a
// line break in the name.
TEST_F(Explorertest, EintraegeStehenFuerIhreDatei)
{
    // By name the entry is the bare name: " | " in it once named another file of the folder.
    const QString o = t.ordner("namen") + "/";
    t.datei("namen/a | b.txt", "AB");
    t.datei("namen/b.txt", "B");
    // The name holds a real line break.
    t.datei("namen/zwei\nZeilen.txt", "Z");
    for (const int art : {0, 1}) {
        Sortierart = art;
        Ordner_zeigen(o);
        // Tags each failure with the sort mode it happened in.
        SCOPED_TRACE(art);
        const int zeile = f.ListBox_Text->zeileVonName("a | b.txt");
        ASSERT_GE(zeile, 0);
        f.ListBox_Text->setItemIndex(zeile);
        EXPECT_EQ(gewaehlte_Datei(), o + "a | b.txt");
        // Each row keeps the full path in Qt::UserRole, so the path does not have to be parsed
        // back out of the shown text.
        EXPECT_EQ(f.ListBox_Text->model()->index(zeile, 0).data(Qt::UserRole).toString(),
                  o + "a | b.txt");
        f.menuEintrag("MI3_txtvorm")->trigger();
        EXPECT_EQ(vorgemerkte_Texte, QStringList{o + "a | b.txt"});
        // A line break is shown as "⏎": every entry stays one line.
        const int umbruch = f.ListBox_Text->zeileVonName("zwei\nZeilen.txt");
        ASSERT_GE(umbruch, 0);
        EXPECT_TRUE(f.ListBox_Text->model()
                        ->index(umbruch, 0)
                        .data()
                        .toString()
                        .endsWith("zwei⏎Zeilen.txt"));
    }
}

// Checks that "open in new instance" does nothing without a selection and otherwise writes the
// path and starts one instance.
TEST_F(Explorertest, DateiInNeuerInstanzNurMitAuswahl)
{
    const QString o = ordnerMit("instanz", 0, 2);
    // Cleared so that no row is selected again when the folder is shown.
    Einstellung_schreiben("Zuletzt gezeigte Datei (vollstaendiger Pfad)", "");
    Ordner_zeigen(o);
    f.menuEintrag("MI_neueInstanz")->trigger();
    EXPECT_EQ(p.instanzStarts, 0);
    EXPECT_FALSE(QFile::exists(Instanzdatei()));

    f.ListBox_Text->setItemIndex(1);
    f.menuEintrag("MI_neueInstanz")->trigger();
    EXPECT_EQ(p.instanzStarts, 1);
    // The file holds the selected path followed by CR LF, encoded as UTF-8.
    EXPECT_EQ(kelvo::test::Testordner::lesen(Instanzdatei()), (o + "text01.txt\r\n").toUtf8());
    // Removed so later tests start without an instance file.
    QFile::remove(Instanzdatei());
}

TEST_F(Explorertest, EigeneDateienUndSystemordner)
{
    const QString heim = t.ordner("heim");
    const QByteArray vorher = qgetenv("HOME");
    // HOME is redirected only for this one trigger and restored right after it; the current folder
    // becomes heim with a trailing '/'.
    qputenv("HOME", heim.toUtf8());
    f.menuEintrag("MI_eigeneDateien")->trigger();
    qputenv("HOME", vorher);
    EXPECT_EQ(aktueller_Ordner(), heim + "/");

    f.menuEintrag("MI1_windows")->trigger();
    EXPECT_EQ(p.geoeffnet, QStringList({"file://" + heim + "/"}));
    // Without a file manager the entry does nothing, and says nothing.
    p.dokumentOeffnenGelingt = false;
    f.menuEintrag("MI1_windows")->trigger();
    EXPECT_EQ(p.geoeffnet.size(), 2);
    EXPECT_TRUE(p.hinweise.isEmpty());
    EXPECT_TRUE(p.meldungstexte().isEmpty());
}

// Checks that each paint compares the texts of the two window-menu entries, and reports a
// mismatch.
TEST_F(Explorertest, FenstermenueWirdBeiJedemZeichnenGeprueft)
{
    QAction* bild = f.menuEintrag("MI_bildfenster");
    EXPECT_FALSE(bild->isEnabled());
    EXPECT_FALSE(f.menuEintrag("MI_textfenster")->isEnabled());
    // With the expected texts in place, a paint produces no message.
    f.repaint();
    QApplication::processEvents();
    EXPECT_TRUE(p.meldungstexte().isEmpty());

    bild->setText("Bilder");
    f.menuEintrag("MI_textfenster")->setText("Text");
    f.repaint();
    // Every paint reports both entries; a paint asked for earlier may come as well.
    ASSERT_TRUE(warteBis([&] { return p.meldungstexte().size() >= 2; }));
    // Index 3 is the fourth top-level menu, Fenster (after Datei, Fav. lokal and Fav. web), and 0
    // and 1 are its entries.
    const QStringList erwartet = {"Programmierfehler Menü[3,0]", "Programmierfehler Menü[3,1]"};
    EXPECT_EQ(p.meldungstexte().mid(0, 2), erwartet);
    for (const QString& m : p.meldungstexte())
        EXPECT_TRUE(erwartet.contains(m)) << m.toStdString();
    bild->setText("Bildfenster");
    f.menuEintrag("MI_textfenster")->setText("Textgfenster");
    // Reports already on their way arrive here, not in the next test.
    QApplication::processEvents();
}

// Checks what a newly built window shows at start: the stored folder, the user's picture folder,
// or the home folder.
TEST_F(Explorertest, BeimStartErscheintDerGemerkteOrdner)
{
    const QString o = ordnerMit("start", 3, 1);
    // The ini holds the folder for instance 1 and the last picture; a new window must list that
    // folder and select bild02.jpg, row 2.
    ASSERT_TRUE(kelvo::textdateiSchreiben(
        Ini_Dateiname(), {"aktdir_instanz1=" + o,
                          "Zuletzt gezeigtes Bild (vollstaendiger Pfad)=" + o + "bild02.jpg"}));
    {
        TForm1 neu;
        EXPECT_EQ(namenIn(neu.ListBox_Bild),
                  QStringList({"bild00.jpg", "bild01.jpg", "bild02.jpg"}));
        EXPECT_EQ(neu.ListBox_Bild->itemIndex(), 2);
        EXPECT_EQ(neu.DirectoryEdit1->text(), o);
        EXPECT_EQ(aktueller_Ordner(), o);
    }
    // Without a remembered folder (the first start) the user's picture folder is shown, the
    // tree open down to it; the first paint applies the stored font.
    ASSERT_TRUE(kelvo::textdateiSchreiben(Ini_Dateiname(), {"Schriftgroesse=14"}));
    // Both variables are saved so they can be restored after the cases below.
    const QByteArray altHome = qgetenv("HOME"), altKonfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", t.ordner("heim").toUtf8());
    qputenv("XDG_CONFIG_HOME", t.ordner("heim/.config").toUtf8());
    // A user-dirs.dirs file in the XDG format, pointing the picture folder to $HOME/Fotos.
    t.datei("heim/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    const QString fotos = ordnerMit("heim/Fotos", 2, 0);
    {
        TForm1 neu;
        EXPECT_EQ(namenIn(neu.ListBox_Bild), QStringList({"bild00.jpg", "bild01.jpg"}));
        EXPECT_EQ(neu.DirectoryEdit1->text(), fotos);
        QTreeWidgetItem* knoten = neu.ShellTreeView1->currentItem();
        ASSERT_NE(knoten, nullptr);
        EXPECT_EQ(knoten->text(0), "Fotos");
        EXPECT_EQ(knoten->parent()->text(0), "heim");
        EXPECT_TRUE(knoten->parent()->isExpanded());
        neu.show();
        // The stored size 14 is applied only at the first paint, so the window is shown and the
        // button text waited on.
        EXPECT_TRUE(warteBis([&] { return neu.B_plus->text() == "-"; }));
        EXPECT_EQ(neu.ListBox_Text->font().pointSize(), 14);
    }
    // No picture folder: the home folder.
    ASSERT_TRUE(QDir(fotos).removeRecursively());
    {
        TForm1 neu;
        EXPECT_EQ(neu.DirectoryEdit1->text(), t.pfad("heim/"));
    }
    qputenv("HOME", altHome);
    // isNull tells an unset variable from an empty one; an unset one is removed again rather than
    // set to "".
    if (altKonfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", altKonfig);
    // Sets the shared window's font back to the normal size.
    f.Schrift_setzen(0);
    // The main window of the program is the explorer again.
    Ordner_zeigen(o);
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 3);
}
