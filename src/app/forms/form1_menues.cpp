// The main menu and the three context menus of the main window. Every entry exists from the
// start; an entry whose command is not built yet stays disabled.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "editor/forms/tform2html.h"
#include "tools/forms/tform9_rechner.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

namespace
{

// Creates a menu and sets the object name on both the menu and its menu action. Because of this,
// menuEintrag, which searches for QAction children, also finds submenus by name, as
// menuesVerbinden does for "MI_P_hilfe". A non-empty hint becomes the action's tool tip and status
// tip. setToolTipsVisible lets the entries' own tips show inside the menu.
QMenu* neuesMenue(QWidget* eltern, const char* name, const QString& text,
                  const QString& hinweis = QString())
{
    auto* m = new QMenu(text, eltern);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    m->setToolTipsVisible(true);
    if (!hinweis.isEmpty()) {
        m->menuAction()->setToolTip(hinweis);
        m->menuAction()->setStatusTip(hinweis);
    }
    return m;
}

// Appends an entry named for later lookup. Every entry starts disabled; it works only once a
// connect function finds it by this name and enables it. An empty key sequence sets no shortcut.
QAction* eintrag(QMenu* menue, const char* name, const QString& text,
                 const QKeySequence& kuerzel = QKeySequence(), const QString& hinweis = QString())
{
    QAction* a = menue->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(kuerzel);
    if (!hinweis.isEmpty()) {
        a->setToolTip(hinweis);
        a->setStatusTip(hinweis);
    }
    a->setEnabled(false);
    return a;
}

// A submenu whose entries are not built yet is disabled as well; the command that enables its
// entries enables the submenu.
QMenu* untermenue(QMenu* menue, const char* name, const QString& text)
{
    // The submenu's own action is disabled after addMenu. Its entries cannot be reached until a
    // connect function enables that action, as menuesVerbinden does for "MI_P_hilfe".
    QMenu* m = neuesMenue(menue, name, text);
    menue->addMenu(m);
    m->menuAction()->setEnabled(false);
    return m;
}

} // namespace

// Builds the six menus of the menu bar and three title-less context menus, kept in PM_bild,
// PM_text and PopupMenu1. The context menus are never put in a bar; menuesVerbinden opens them
// with exec. menuesVerbinden and hilfebefehleVerbinden find entries only by the object names given
// here. Renaming an entry therefore needs the same change there, where Q_ASSERT flags a mismatch.
void TForm1::menuesErzeugen()
{
    // menuBar() creates the main window's bar on first call. MainMenu1 is also what
    // Menueindex_Text walks for the index.
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    // The order of addMenu calls sets the order in the bar and the top numbers in the index: Datei
    // is 1 and Hilfe is 6.
    QMenu* m = neuesMenue(MainMenu1, "MI_datei", QStringLiteral("Datei"));
    MainMenu1->addMenu(m);
    eintrag(m, "MI_aktualisieren", QStringLiteral("Aktualisieren               ~"));
    eintrag(m, "MI_akt2", QStringLiteral("Atualisieren und Ordnen nach Name/Datum oder Größe"));
    eintrag(m, "MI_merkzettel", QStringLiteral("Merzettel"));
    eintrag(m, "MI_start_zwischenablage", QStringLiteral("Zwischenablage zwischenspeichern"));
    eintrag(m, "MI_eigeneDateien", QStringLiteral("Eigene Dateien"));
    eintrag(m, "MI_neuhtml", QStringLiteral("Neues HTML-Formular"));
    eintrag(m, "MI_neutext", QStringLiteral("Neues Textformular"));
    eintrag(m, "MI_textextra",
            QStringLiteral("Programm ohne Rückfrage beenden und Textformular in neuer Instanz"));
    eintrag(m, "MI_neuCSS", QStringLiteral("Neues CSS-Formular"));
    eintrag(m, "MI_dina4",
            QStringLiteral("Din á 4 Seite zeigen (zum Einfügen von ausgeschnittenen Bildern)"));
    eintrag(m, "MI_beenden", QStringLiteral("Programm Beenden"));

    // The two favourites menus are the only ones given a hint. The hint goes on the menu action,
    // so it shows when hovering over the title.
    m = neuesMenue(MainMenu1, "MI_Favoriten", QStringLiteral("Fav. lokal"),
                   QStringLiteral("lokale Favoriten"));
    MainMenu1->addMenu(m);
    eintrag(m, "MI_Fav_verwalten_lokal", QStringLiteral("Favoriten verwalten"));

    m = neuesMenue(MainMenu1, "MI_Fav_web", QStringLiteral("Fav. Web"),
                   QStringLiteral("Favoriten im Internet"));
    MainMenu1->addMenu(m);
    eintrag(m, "MI_Fav_verwalten_web", QStringLiteral("Favoriten verwalten"));

    // Stays the fourth menu with these two entries first: other windows enable them by place.
    m = neuesMenue(MainMenu1, "MI_fenster", QStringLiteral("Fenster"));
    MainMenu1->addMenu(m);
    // The F10 and F11 shortcuts only fire once the entry is enabled, because a disabled action
    // does not trigger.
    eintrag(m, "MI_bildfenster", QStringLiteral("Bildfenster"), QKeySequence(Qt::Key_F10));
    eintrag(m, "MI_textfenster", QStringLiteral("Textgfenster"), QKeySequence(Qt::Key_F11));

    m = neuesMenue(MainMenu1, "MI_extras", QStringLiteral("Extras"));
    MainMenu1->addMenu(m);
    eintrag(m, "MI_allevormerken", QStringLiteral("Alle Bilder und Dateien vormerken"));
    eintrag(m, "MI_einfuegen", QStringLiteral("Vorgemerkten Bilder und Dateien einfügen"));
    eintrag(m, "MI_rechner", QStringLiteral("Rechner"));
    eintrag(m, "MI_Zwischen_zwischenablage", QStringLiteral("Zwischenablage"));
    eintrag(m, "MI_papierkorb", QStringLiteral("Papierkorb bearbeiten"));
    // The empty key sequence is passed only to reach the hint parameter. This is the only entry
    // with a hint.
    eintrag(m, "MI_weiterinstanz", QStringLiteral("Eine weitere Instanz starten"), QKeySequence(),
            QStringLiteral("Vorgemerkte Dateien sind Instanzen übergreifend"));
    eintrag(m, "MI_screenshot", QStringLiteral("Screenshot"));
    eintrag(m, "MI_clipboardbild", QStringLiteral("Bild aus Zwischenablage"));
    eintrag(m, "MI_screenshot10", QStringLiteral("Screenshot nach 10 Sekunden"));
    eintrag(m, "MI_Dateizuordnungstablelle", QStringLiteral("Dateizuordnungstabelle ändern"));
    eintrag(m, "MI_inidatei_zeigen", QStringLiteral("Bearbeite Ini-Datei"));
    eintrag(m, "MI_einstellungen", QStringLiteral("Einstellungen ..."));
    eintrag(m, "MI_textdateieinlesen", QStringLiteral("Ausgewählte Datei Byte für Byte einlesen"));
    eintrag(m, "MI_schriften", QStringLiteral("Schriften"));
    // The submenu stays disabled until menuesVerbinden enables it. Until then, "MI_test" inside it
    // cannot be reached, even though hilfebefehleVerbinden enables the entry itself.
    QMenu* u = untermenue(m, "MI_P_hilfe", QStringLiteral("Programmierhilfen"));
    eintrag(u, "MI_binaerindoublehex", QStringLiteral("Binärdatei umwandeln in DoubleHexdatei"));
    eintrag(u, "MI_pascaldateien", QStringLiteral("Strings aus pas/lfm-Dateien extrahieren"));
    eintrag(u, "MI_test", QStringLiteral("Test"));

    m = neuesMenue(MainMenu1, "MI_hilfe", QStringLiteral("Hilfe"));
    MainMenu1->addMenu(m);
    eintrag(m, "MI_ueberkelvo", QStringLiteral("Über kelvo..."));
    eintrag(m, "MI_anleitung", QStringLiteral("Anleitung"));
    eintrag(m, "MI_index", QStringLiteral("Index (alle Menüs)"));
    eintrag(m, "MI_testbilder", QStringLiteral("Drei Testbilder zum Kennenlernen"));
    // The separator shows in the index as a numbered line of dashes between the help entries and
    // the two tutorials.
    m->addSeparator();
    eintrag(m, "MI_vonKameraaufComputer",
            QStringLiteral("Tutorium: Bilder von der Kamera auf den Computer übertragen"));
    eintrag(m, "MI_hilfe_email",
            QStringLiteral("Tutorium: Bilder für den E-Mailversand verkleinern"));

    // The context menus are children of the main window, so findChild reaches their entries. They
    // have no title, so their index headings come from Menueindex_Text. The chained assignment
    // keeps m pointing at the new menu for the eintrag calls below.
    PM_bild = m = neuesMenue(this, "PM_bild", QString());
    eintrag(m, "MI2_alleauswaehlen_bild", QStringLiteral("Alle auswählen"));
    eintrag(m, "MI2_Bildumbenennen", QStringLiteral("Ausgewählte Bilder umbenennen"));
    eintrag(m, "MI2_bildloeschen", QStringLiteral("Ausgewählte Bilder löschen"));
    eintrag(m, "MI2_externesBild", QStringLiteral("Mit externem Programm Bild zeigen"));
    eintrag(m, "MI2_dateiensuchen_bild", QStringLiteral("Dateien suchen"));
    m->addSeparator();
    eintrag(m, "MI_imgetc", QStringLiteral("Bilder als \"<img ...\" für HTML-Einbettung"));
    eintrag(m, "MI2_infestergroesseabspeichern",
            QStringLiteral("Ausgewählte Bilder verkleinert abspeichern, hohe Qualität"));
    eintrag(m, "MI_verkleinert_qualitaet50",
            QStringLiteral("Ausgewählte Bilder verkleinert abspeichern, geringe Qualität"));
    eintrag(m, "MI_kompression", QStringLiteral("JPG-Bilder komprimieren"));
    eintrag(m, "MI2_bildergalerie", QStringLiteral("Bildergalerie erzeugen"));
    eintrag(m, "MI2_bildergalerie_mobil", QStringLiteral("Bildergalerie für Handy und PC"));
    // Neither this submenu nor its entries are enabled by the connect functions here, so it stays
    // greyed out.
    u = untermenue(m, "MI_bilderg_spez", QStringLiteral("Spezielle Bildergalerien erzeugen"));
    eintrag(u, "NI_mooswald", QStringLiteral("Mooswald"));
    eintrag(u, "MI_Treffpunkt", QStringLiteral("Lindenkreis"));
    eintrag(u, "MI_cafe", QStringLiteral("Café"));
    m->addSeparator();
    // Despite its generic name, this entry is connected in menuesVerbinden to the overview window.
    eintrag(m, "MenuItem1", QStringLiteral("Übersicht über alle Bilder des Ordners"));
    eintrag(m, "MI2_diashow", QStringLiteral("Diashow ab hier"));
    eintrag(m, "MI2_bild_vorm", QStringLiteral("Ausgewählte Bilder vormerken"));
    eintrag(m, "MI2_bildereinfuegen_mitloeschen",
            QStringLiteral("Vorgemerkte Bilder hierher verschieben"));
    eintrag(m, "MI2_bildeinfuegen", QStringLiteral("Kopien der vorgemerkte Bilder hier einfügen"));

    // Context menu for the text file list. menuesVerbinden opens it at the click point.
    PM_text = m = neuesMenue(this, "PM_text", QString());
    eintrag(m, "MI_Dateioeffnen", QStringLiteral("Datei öffnen (Doppelklick)"));
    eintrag(m, "MI_neueInstanz", QStringLiteral("Datei in neuer Instanz öffnen"));
    eintrag(m, "MI_groesseDatum", QStringLiteral("Größe und Datum anzeigen"));
    m->addSeparator();
    eintrag(m, "MI3_alleauswahelentext", QStringLiteral("Alle auswählen"));
    eintrag(m, "MI3_textumbenennen", QStringLiteral("Ausgewählte Dateien umbenennen"));
    eintrag(m, "MI3_text_loeschen", QStringLiteral("Ausgewählte Dateien löschen"));
    eintrag(m, "MenuItem3", QStringLiteral("Ausgewählte Dateien duplizieren"));
    eintrag(m, "MI3_extern", QStringLiteral("Ausgewählte Datei mit externem Programm öffnen"));
    eintrag(m, "MI_zwischenablage", QStringLiteral("Pfad in Zwischenablage"));
    eintrag(m, "MI_spezial", QStringLiteral("Spezialprogramm für veltrin"));
    eintrag(m, "MI3_Dateiensuchen_text", QStringLiteral("Dateien suchen"));
    m->addSeparator();
    eintrag(m, "MI3_txtvorm", QStringLiteral("Ausgewählte Dateien vormerken"));
    eintrag(m, "MI3_texteinfuegen_loeschen",
            QStringLiteral("Vorgemerkte Dateien hierher verschieben"));
    eintrag(m, "MI_vorgemerktetxteinfuegen",
            QStringLiteral("Kopien der vorgemerkte Dateien hier einfügen "));

    // Context menu for the folder tree.
    PopupMenu1 = m = neuesMenue(this, "PopupMenu1", QString());
    eintrag(m, "MI1_windows", QStringLiteral("Windowsordner öffnen"));
    eintrag(m, "MI1_neuer_ordner", QStringLiteral("Neuen Unterordner erstellen"));
    eintrag(m, "MI1_leeerenordnerloeschen", QStringLiteral("Leeren Ordner löschen"));
    eintrag(m, "MI1_umbennen", QStringLiteral("Ordner umbenennen"));
    eintrag(m, "MI1_suchen", QStringLiteral("Suchen"));
    eintrag(m, "MI1_anzahl", QStringLiteral("Anzahl ermitteln"));
    eintrag(m, "MI_groesse", QStringLiteral("Speicherverbrauch der Unterordner"));
    eintrag(m, "MI1_ae_etc", QStringLiteral("Bei allen Dateien \"ä\" durch \"ae\" etc. ersetzten"));
    eintrag(m, "MI_schreibschutzweg", QStringLiteral("Schreibschutz entfernen"));
    eintrag(m, "MI_jahreszahlen", QStringLiteral("Jahreszahlen vor den Dateinamen setzten"));
    eintrag(m, "MI1_aufFestplatte",
            QStringLiteral("Alle neueren Dateien dieses Ordners auf externe Festplatte kopieren"));
    eintrag(m, "MI_seite_pruefen", QStringLiteral("Webseite prüfen"));
}

// findChild searches all descendants, including entries of context menus and submenus, and returns
// null when no object has the name. Names must stay unique across all menus, or the lookup may
// return a different object that carries the same name.
QAction* TForm1::menuEintrag(const QString& name) const
{
    return findChild<QAction*>(name);
}

void TForm1::menuesVerbinden()
{
    // Enabling happens together with connecting, so an entry never works without a handler.
    // Passing frei=false connects it but leaves it disabled for other code to enable.
    const auto verbinden = [this](const char* name, void (TForm1::*handler)(), bool frei = true) {
        QAction* a = menuEintrag(QLatin1String(name));
        Q_ASSERT(a);
        a->setEnabled(frei);
        connect(a, &QAction::triggered, this, handler);
    };
    verbinden("MI_aktualisieren", &TForm1::MI_aktualisierenClick);
    verbinden("MI_akt2", &TForm1::MI_akt2Click);
    verbinden("MI_merkzettel", &TForm1::MI_merkzettelClick);
    // This entry is routed to the handler named after its submenu, MI_P_hilfeClick, not to one of
    // its own.
    verbinden("MI_binaerindoublehex", &TForm1::MI_P_hilfeClick);
    verbinden("MI_pascaldateien", &TForm1::MI_pascaldateienClick);
    // The submenu is found through its menu action, which neuesMenue gave the same name.
    menuEintrag(QStringLiteral("MI_P_hilfe"))->setEnabled(true);
    verbinden("MI_eigeneDateien", &TForm1::MI_eigeneDateienClick);
    verbinden("MI_textextra", &TForm1::MI_textextraClick);
    verbinden("MI_beenden", &TForm1::MI_beendenClick);
    // Enabled by the preview when it first shows a picture and by the editor.
    verbinden("MI_bildfenster", &TForm1::MI_bildfensterClick, false);
    verbinden("MI_textfenster", &TForm1::MI_textfensterClick, false);
    verbinden("MI_weiterinstanz", &TForm1::MI_weiterinstanzClick);
    verbinden("MI2_alleauswaehlen_bild", &TForm1::MI2_alleauswaehlen_bildClick);
    verbinden("MI_neueInstanz", &TForm1::MI_neueInstanzClick);
    verbinden("MI3_alleauswahelentext", &TForm1::MI3_alleauswahelentextClick);
    verbinden("MI1_windows", &TForm1::MI1_windowsClick);
    // A new HTML, text or CSS form: the entry tells the editor which template and highlighter.
    for (const char* name : {"MI_neuhtml", "MI_neutext", "MI_neuCSS"}) {
        QAction* a = menuEintrag(QLatin1String(name));
        a->setEnabled(true);
        // The lambda captures the action so the editor's single handler can tell which of the
        // three was chosen. Form2HTML is read when the entry is triggered, not when it is
        // connected.
        connect(a, &QAction::triggered, this, [a] { Form2HTML->MI_neuhtmlClick(a); });
    }
    QAction* uebersicht = menuEintrag(QStringLiteral("MenuItem1"));
    uebersicht->setEnabled(true);
    // Form4uebersicht is likewise read only at click time.
    connect(uebersicht, &QAction::triggered, this, [] { Form4uebersicht->MenuItem1Click(); });
    QAction* rechner = menuEintrag(QStringLiteral("MI_rechner"));
    rechner->setEnabled(true);
    // MI_rechnerClick is called without the form, as a free function.
    connect(rechner, &QAction::triggered, this, [] { MI_rechnerClick(); });

    // customContextMenuRequested is emitted only for widgets whose context menu policy is
    // Qt::CustomContextMenu. For scroll areas the point is given in viewport coordinates, hence
    // the mapping through viewport() before exec. exec blocks until the menu closes.
    connect(ShellTreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenu1->exec(ShellTreeView1->viewport()->mapToGlobal(p));
    });
    // Same pattern for the picture list and its menu PM_bild.
    connect(ListBox_Bild, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PM_bild->exec(ListBox_Bild->viewport()->mapToGlobal(p)); });
    // Same pattern for the text file list and PM_text.
    connect(ListBox_Text, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PM_text->exec(ListBox_Text->viewport()->mapToGlobal(p)); });
}
