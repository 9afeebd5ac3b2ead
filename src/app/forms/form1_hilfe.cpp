// The help menu of the main window (manual, index of all menus, test pictures, the tutorials
// on the maker's site) and the two tools of "Extras" that show the settings as text and the
// test window.

#include "app/forms/form1.h"
#include "app/forms/hilfe.h"
#include "app/forms/tform1hilfe.h"
#include "app/testbilder.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/internetzuordnung.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "editor/forms/tform2html.h"
#include "pictures/bilddatei.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2kl.h"
#include "platform/plattform.h"
#include "tools/forms/tform2ini.h"
#include "tools/forms/tform99test.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace
{

// Settings key that holds the full path of the picture last shown. Testbild_erzeugen and
// MI_testbilderClick both write the path of the picture they leave in the preview to this key.
const QString schluesselLetztesBild =
    QStringLiteral("Zuletzt gezeigtes Bild (vollstaendiger Pfad)");

// Returns a widget's actions, or an empty list when the widget is null. This lets Menueindex_Text
// pass nullptr for a window that does not exist yet and still get its heading with no entries
// under it.
QList<QAction*> eintraege(const QWidget* menue)
{
    return menue ? menue->actions() : QList<QAction*>();
}

// Returns the entries of the submenu behind an entry. A plain entry has no menu, so menu<QMenu*>()
// yields null and the list is empty, which ends the nesting in Menueindex. The entry itself must
// not be null.
QList<QAction*> untereintraege(const QAction* eintrag)
{
    return eintraege(eintrag->menu<QMenu*>());
}

// A page of the maker's site; the site setting may end with a separator or not.
QString herstellerseite(const QString& seite)
{
    // Every trailing slash is cut before exactly one is added. For example, a setting "a/b//" and
    // the page "p.html" give "a/b/p.html". An empty setting gives "/p.html".
    QString adresse = kelvo::herstellerseite();
    while (adresse.endsWith(QLatin1Char('/')))
        adresse.chop(1);
    return adresse + QLatin1Char('/') + seite;
}

} // namespace

// A separator becomes a rule of 51 dashes. Any other entry loses its '&' mnemonic markers and has
// '_' turned into a space, so "&Neu_laden" reads "Neu laden".
QString Menueeintrag_Text(const QAction* eintrag)
{
    if (eintrag->isSeparator())
        return QString(51, QLatin1Char('-'));
    return eintrag->text().remove(QLatin1Char('&')).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Builds a numbered outline three levels deep, with each line started by a CR. Top entries are
// numbered 1, 2 and so on; their entries "2_1", "2_2"; and one level further "2_1_3". For a menu
// bar the top entries are the menu titles. Submenus deeper than the third level are not listed. A
// null or empty widget gives an empty string.
QString Menueindex(const QWidget* menue)
{
    QString text;
    // Each counter restarts under its parent and is pre-incremented, so numbering starts at 1 on
    // every level.
    int i = 0;
    for (const QAction* a : eintraege(menue)) {
        const QString ni = QString::number(++i);
        // The second and third levels share the same three-space indent; only the number shows the
        // depth.
        text += QLatin1Char('\r') + ni + QStringLiteral("  ") + Menueeintrag_Text(a);
        int j = 0;
        for (const QAction* b : untereintraege(a)) {
            const QString nj = ni + QLatin1Char('_') + QString::number(++j);
            text += QStringLiteral("\r   ") + nj + QStringLiteral("   ") + Menueeintrag_Text(b);
            int k = 0;
            for (const QAction* c : untereintraege(b))
                text += QStringLiteral("\r   ") + nj + QLatin1Char('_') + QString::number(++k) +
                        QStringLiteral("   ") + Menueeintrag_Text(c);
        }
    }
    return text;
}

// Joins one section per menu. Each heading is underlined with '='. The underline needs no line
// break of its own because every line from Menueindex starts with a CR. The sections for the
// preview and the picture editing windows are fixed text, not read from any menu. MI_indexClick
// normalises the mixed line ends afterwards.
QString Menueindex_Text()
{
    QString t = QStringLiteral("Hauptformular Hauptmenü\r\n=======================") +
                Menueindex(Form1->MainMenu1) + QStringLiteral("\r\n\r\n");
    t += QStringLiteral("Kontextmenü links im Hauptformular\r\n") +
         QStringLiteral("==================================") + Menueindex(Form1->PopupMenu1) +
         QStringLiteral("\r\n\r\n");
    t += QStringLiteral("Kontextmenü rechts oben im Hauptformular\r\n") +
         QStringLiteral("========================================") + Menueindex(Form1->PM_bild) +
         QStringLiteral("\r\n\r\n");
    t += QStringLiteral("Kontextmenü rechts unten im Hauptformular\r\n") +
         QStringLiteral("========================================") + Menueindex(Form1->PM_text) +
         QStringLiteral("\r\n\r\n");
    t += QStringLiteral("Menü im Bildvorschaufenster\r\n") +
         QStringLiteral("===========================\r\n") +
         QStringLiteral("Nächstes Bild (Pfeil nach unten)\r\n") +
         QStringLiteral("Vorhergehendes Bild (Pfeil nach oben)\r\n") +
         QStringLiteral("Ausgewählte Bilder in Originalgröße,(halbe) Bildschirmgröße etc. "
                        "speichern)\r\n") +
         QStringLiteral("Bild in maximaler Bildschirmgröße (i.A. passend verkleinert) zeigen (mit "
                        "\"blättern\")\r\n") +
         QStringLiteral("Bild in Originalgröße zeigen\r\n") +
         QStringLiteral("Bild bearbeiten\r\n") +
         QStringLiteral("Bild rechts/links drehen (und so gleich abspeichern)\r\n") +
         QStringLiteral("Bild drucken (in % einer Din-á4-Seite)\r\n\r\n");
    // The picture window may not exist yet. Null then reaches Menueindex through eintraege, and
    // the section keeps only its heading.
    t += QStringLiteral("Kontextmenü im Bildfenster\r\n") +
         QStringLiteral("==========================") +
         Menueindex(Form2bild ? Form2bild->PopupMenu1 : nullptr) + QStringLiteral("\r\n\r\n");
    t += QStringLiteral("Menü in Bildbearbeitungsfenster\r\n") +
         QStringLiteral("===============================\r\n") +
         QStringLiteral("[ ] = Schneidwerkzeuge zeigen oder verstecken\r\n") +
         QStringLiteral("Abspeichern\r\n") + QStringLiteral("Schneiden\r\n") +
         QStringLiteral("Schneiden, dabei Proportionen beibehalten (Hoch- oder Breitformat)\r\n") +
         QStringLiteral("Erweiterte Bildbearbeitung\r\n\n\n");
    t += QStringLiteral("Menü in erweiterten Bildbearbeitungsfenster\r\n") +
         QStringLiteral("===========================================\r\n") +
         QStringLiteral("Heller / Dunkler\r\n") +
         QStringLiteral("Mehr oder weniger rot / grün / blau\r") +
         QStringLiteral("Drehen um ±1°, ±0,1°\r\n") +
         QStringLiteral("Farbe und Dicke des Zeichenstifts bestimmen\r\n") +
         QStringLiteral("(Oben [°] wird Zeichenstift zum Zeichnen gezogen.\r\n") +
         QStringLiteral("Unten [.] wird Zeichenstift zu einer anderen Stelle bewegt.)\r\n") +
         QStringLiteral(
             "Bild beschriften (Farbe, Größe, Transparenz kann eingestellt werden.)\r\n") +
         QStringLiteral("Ausgeschnittene Bilder einfügen\r\n") +
         QStringLiteral("Ausgeschnittene Bilder mit fließenden Übergängen einfügen\r\n") +
         QStringLiteral("(Sie können vorher in der Größe noch verändert werden.)\r\n\r\n");
    // Same null handling for the text window's menu. This section ends the text without trailing
    // blank lines.
    t += QStringLiteral("Menü im Textfenster\r\n") + QStringLiteral("===================") +
         Menueindex(Form2HTML ? Form2HTML->MainMenu1 : nullptr);
    return t;
}

// The first time, draws the named test picture at the size of the first screen (1024x768 when no
// screen is reported), shows it in the preview and saves it as JPG. Later calls find the file and
// only show it. Both paths store the picture's path under schluesselLetztesBild.
void Testbild_erzeugen(const QString& name, const QColor& farbe)
{
    const QString pfad = kelvo::testbildPfad(name);
    const QString ordner = Programmordner() + QStringLiteral("test/");
    // Existence is checked once, before anything is written. It decides both whether to draw and
    // which branch shows the picture.
    const bool neu = !QFileInfo::exists(pfad);
    if (neu) {
        const QList<QRect> schirme = kelvo::plattform().bildschirme();
        const QSize schirm = schirme.isEmpty() ? QSize(1024, 768) : schirme.first().size();
        // The picture is drawn into Bildpuffer1, which the preview and the save at the end both
        // use. A second call that draws replaces it.
        Bildpuffer1 = kelvo::testbildZeichnen(name, farbe, schirm);
        // The second stands upright, to try the viewer on a portrait.
        if (Zahl_aus_Text(name) == 2)
            kelvo::viertelDrehen(Bildpuffer1, false);
    }
    // The test folder is created whether or not the picture exists; mkpath also succeeds on an
    // existing folder.
    QDir().mkpath(ordner);
    // Only the third picture opens the folder, so a run through all three shows it once.
    if (name == QLatin1String("testbild03"))
        Ordner_zeigen(ordner);
    Einstellung_schreiben(schluesselLetztesBild, pfad);
    if (!neu) {
        // Drawn and saved by an earlier call: the file is the picture.
        Bildvorschau(pfad);
        return;
    }
    // The preview gets the buffer before the file is written. Because the file only exists after
    // the save, the next call takes the branch above.
    Vorschau_zeigen(Bildpuffer1, pfad);
    als_JPG_speichern(Bildpuffer1, pfad);
}

// Text of the two lessons shown after the test pictures. Paragraphs are separated by pairs of CRs.
QString Testbilder_Lektion()
{
    return QStringLiteral(
        "Sie sehen jetzt Testbilder mit Bearbeitungsvorschlägen. Probiere Sie es einfach aus. "
        "Klicken Sie links jeweils auf den Bildnamen (Zum Beispiel auf \"testbild01.jpg\"). "
        "\r\r1. Lektion: Schauen Sie sich die Bilder in Bildschirmgröße und Originalgröße an! "
        "Klicken Sie dazu im Vorschaufenster auf die so bezeichneten Knöpfe. Klicken Sie dann mit "
        "der linken Maustaste auf der Bild und \"ziehen\" sie es! Mit der Esc-Taste (ganz links "
        "oben) kommen Sie wieder zurück. Bitte gleich ausprobieren! Zur zweiten Lektion das Menü "
        "\"Hilfe|Drei Testbilder\" anklicken.\r\r2. Lektion: Versuchen Sie diese viel zu großen "
        "Bilder verkleinert in ca. halber Bildschirmgröße im TMP-Ordner abzuspeichern. Damit ist "
        "das Problem, E-Mails mit Bildern zu verschicken gelöst. (In jedem E-Mail-Programm gibt "
        "es die Möglichkeit, Anhänge beizufügen.) \r\rWählen Sie dazu im Bildfenster die drei "
        "Bilder aus (bei ständig gedrückter Strg-Taste auf den Bildnamen klicken) und klicken Sie "
        "dann mit der rechten Maustaste auf eines der ausgewählten Bilder. In dem sich öffnenden "
        "Kontextmenü auf \"Ausgewählte Bilder verkleinert abspeichern, hohe Qualität\" klicken. "
        "\rIn dem sich nun öffnenden Fenster die größte Breite oder Höhe eingeben (vorgeschlagen "
        "ist 760) und auf OK klicken. Die verkleinerten Kopien stehen dann im TMP-Ordner; die "
        "Originale bleiben unverändert.");
}

// Looks up each help and Extras entry by object name, enables it (menuesErzeugen creates all
// entries disabled) and connects it to its handler. This must run after menuesErzeugen. Q_ASSERT
// flags a name that no entry carries.
void TForm1::hilfebefehleVerbinden()
{
    const auto verbinden = [this](const char* name, void (TForm1::*handler)()) {
        QAction* a = menuEintrag(QLatin1String(name));
        Q_ASSERT(a);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    };
    verbinden("MI_anleitung", &TForm1::MI_anleitungClick);
    verbinden("MI_index", &TForm1::MI_indexClick);
    verbinden("MI_testbilder", &TForm1::MI_testbilderClick);
    verbinden("MI_vonKameraaufComputer", &TForm1::MI_vonKameraaufComputerClick);
    verbinden("MI_hilfe_email", &TForm1::MI_hilfe_emailClick);
    verbinden("MI_inidatei_zeigen", &TForm1::MI_inidatei_zeigenClick);
    verbinden("MI_test", &TForm1::MI_testClick);
}

// Places the manual to the right of the main window on the first screen. Its left edge is the
// screen's left plus this window's width plus 20, its width is what remains, and its height is 150
// less than the screen's. For example, on 1920x1080 with a 600-wide main window it appears at
// x=620 with size 1300x930.
void TForm1::MI_anleitungClick()
{
    const QList<QRect> schirme = kelvo::plattform().bildschirme();
    const QRect schirm = schirme.isEmpty() ? QRect(0, 0, 1024, 768) : schirme.first();
    Form1hilfe->move(schirm.left() + width() + 20, schirm.top());
    Form1hilfe->resize(schirm.width() - width() - 20, schirm.height() - 150);
    Form1hilfe->show();
    Form1hilfe->raise();
}

void TForm1::MI_indexClick()
{
    // The index is built before the editor is asked to start the report, so it reflects the menus
    // as they are at the click.
    const QString text = Menueindex_Text();
    // Only once an unsaved text is saved or given up: the index never takes its place else.
    if (!Form2HTML->Bericht_beginnen(QStringLiteral("Index")))
        return;
    // The index mixes CR, LF and CR LF; the editor gets one line for each.
    QString zeilen = text;
    // The order matters. CR LF first becomes LF so the pair is not split into two lines. Then a
    // lone CR becomes LF, and finally every LF becomes CR LF. For example, "a\r\nb\rc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc".
    zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    zeilen.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    zeilen.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    Form2HTML->Bericht_setzen(zeilen);
}

void TForm1::MI_testbilderClick()
{
    // The three pictures are made in order, so the third one opens the test folder. Each call also
    // stores its own path as the last picture.
    Testbild_erzeugen(QStringLiteral("testbild01"), Spektralfarbe(1200));
    Testbild_erzeugen(QStringLiteral("testbild02"), QColor(0, 128, 128));
    Testbild_erzeugen(QStringLiteral("testbild03"), QColor(255, 0, 0));
    // After the three calls, the third picture is shown again explicitly and stored as the last
    // one. This happens even when the pictures were newly drawn, so the session ends on testbild03
    // either way.
    const QString pfad = kelvo::testbildPfad(QStringLiteral("testbild03"));
    Ordner_zeigen(QFileInfo(pfad).path());
    Einstellung_schreiben(schluesselLetztesBild, pfad);
    Bildvorschau(pfad);
    Ansicht_aktualisieren();
    // The lesson text comes last, in a box 600 by 300, over the refreshed view.
    Info_Groesse(Testbilder_Lektion(), 600, 300);
}

void TForm1::MI_vonKameraaufComputerClick()
{
    // Opens a tutorial page on the maker's site. herstellerseite joins the site setting and the
    // page name.
    Dokument_oeffnen(herstellerseite(QStringLiteral("kelvoa.html")));
}

void TForm1::MI_hilfe_emailClick()
{
    // Same as the entry above, for the second tutorial page.
    Dokument_oeffnen(herstellerseite(QStringLiteral("kelvob.html")));
}

void TForm1::MI_inidatei_zeigenClick()
{
    // Shows the window that presents the settings as text.
    Form2Ini->zeigen();
}

void TForm1::MI_testClick()
{
    // raise() brings the test window forward even when it was already open behind others.
    Form99test->show();
    Form99test->raise();
}
