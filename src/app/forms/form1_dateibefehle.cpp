// The main window's commands on files: marking files and pasting them into another folder
// (also between running instances, through the marked-file lists in the program folder), and
// the commands of the two lists' context menus.

#include "app/dateibefehle.h"
#include "app/forms/dateioeffnen.h"
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "app/vormerken.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/hilfen.h"
#include "core/programm.h"
#include "core/stapel.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform2reinertext.h"
#include "editor/kodierung.h"
#include "editor/markup.h"
#include "editor/seiten.h"
#include "files/forms/tform2papierkorb.h"
#include "files/forms/tform9loeschen.h"
#include "pictures/bilddatei.h"
#include "tools/forms/tform3exe.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QItemSelection>
#include <QLabel>
#include <QLocale>

using kelvo::Vormerkart;

namespace
{

// The file's text as it is on disk, character references unconverted, in the editor. An
// unsaved editor text is offered for saving first, as before every load.
} // namespace

// Each entry is found by its object name, enabled and tied to its handler; several names share a
// handler, which then tells them apart by the sender's name.
void TForm1::dateibefehleVerbinden()
{
    // Q_ASSERT checks the lookup only in debug builds, where a misspelt name here stops the
    // program at start.
    const auto verbinden = [this](const char* name, void (TForm1::*handler)()) {
        QAction* a = menuEintrag(QLatin1String(name));
        Q_ASSERT(a);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    };
    verbinden("MI2_bild_vorm", &TForm1::MI2_bild_vormClick);
    verbinden("MI3_txtvorm", &TForm1::MI3_txtvormClick);
    verbinden("MI_allevormerken", &TForm1::MI_allevormerkenClick);
    verbinden("MI2_bildeinfuegen", &TForm1::MI2_bildeinfuegenClick);
    // Both paste entries reach one handler; only this second name makes the paste move rather than
    // copy.
    verbinden("MI2_bildereinfuegen_mitloeschen", &TForm1::MI2_bildeinfuegenClick);
    verbinden("MI_vorgemerktetxteinfuegen", &TForm1::MI_vorgemerktetxteinfuegenClick);
    verbinden("MI3_texteinfuegen_loeschen", &TForm1::MI_vorgemerktetxteinfuegenClick);
    verbinden("MI_einfuegen", &TForm1::MI_einfuegenClick);

    verbinden("MI_Dateioeffnen", &TForm1::MI_DateioeffnenClick);
    verbinden("MI_groesseDatum", &TForm1::MI_groesseDatumClick);
    verbinden("MenuItem3", &TForm1::MenuItem3Click);
    verbinden("MI3_extern", &TForm1::MI3_externClick);
    verbinden("MI2_externesBild", &TForm1::MI2_externesBildClick);
    verbinden("MI_zwischenablage", &TForm1::MI_zwischenablageClick);
    verbinden("MI3_Dateiensuchen_text", &TForm1::MI3_Dateiensuchen_textClick);
    verbinden("MI2_dateiensuchen_bild", &TForm1::MI2_dateiensuchen_bildClick);
    verbinden("MI_textdateieinlesen", &TForm1::MI_textdateieinlesenClick);
    verbinden("MI2_bildloeschen", &TForm1::MI2_bildloeschenClick);
    verbinden("MI3_text_loeschen", &TForm1::MI3_text_loeschenClick);
    verbinden("MI_imgetc", &TForm1::MI_imgetcClick);
    verbinden("MI_schriften", &TForm1::mi_schriftenClick);
    verbinden("MI_spezial", &TForm1::MI_spezialClick);

    // MI_papierkorbClick is called without an object, so it is connected through a lambda rather
    // than a member pointer.
    QAction* papierkorb = menuEintrag(QStringLiteral("MI_papierkorb"));
    papierkorb->setEnabled(true);
    connect(papierkorb, &QAction::triggered, this, [] { MI_papierkorbClick(); });

    // A double click on the text list opens the file exactly as the "MI_Dateioeffnen" entry does.
    connect(ListBox_Text, &kelvo::Dateiliste::doppelgeklickt, this, &TForm1::ListBox_TextDblClick);
}

QStringList TForm1::ausgewaehltePfade(const kelvo::Dateiliste* liste) const
{
    // The list itself builds the full paths; this wrapper only lets the commands take a list as an
    // argument.
    return liste->ausgewaehltePfade();
}

bool TForm1::vomEintrag(const char* name) const
{
    // sender() is null when a handler is called directly instead of through a signal, so the
    // answer is then false. For example, MI2_bildeinfuegenClick raised by
    // "MI2_bildereinfuegen_mitloeschen" gets true and moves.
    const QObject* s = sender();
    return s && s->objectName() == QLatin1String(name);
}

// ---- Marked files ----

void TForm1::MI2_bild_vormClick()
{
    // Replaces nothing in the list; it hands the selected pictures' paths to vormerken under the
    // picture kind.
    kelvo::vormerken(Vormerkart::Bilder, ausgewaehltePfade(ListBox_Bild));
}

void TForm1::MI3_txtvormClick()
{
    kelvo::vormerken(Vormerkart::Texte, ausgewaehltePfade(ListBox_Text));
}

void TForm1::MI_allevormerkenClick()
{
    // Takes every entry's path in list order, whatever is selected, so "mark all" covers both
    // lists completely.
    const auto alle = [](const kelvo::Dateiliste* liste) {
        QStringList pfade;
        pfade.reserve(liste->anzahl());
        for (int i = 0; i < liste->anzahl(); ++i)
            pfade.append(liste->pfad(i));
        return pfade;
    };
    kelvo::vormerken(Vormerkart::Bilder, alle(ListBox_Bild));
    kelvo::vormerken(Vormerkart::Texte, alle(ListBox_Text));
}

void TForm1::einfuegen(Vormerkart art, bool verschieben, kelvo::Stapellauf& lauf,
                       const std::function<void()>& danach)
{
    // Only a picture paste shows each file name in the progress panel; a text paste passes an
    // empty function and shows no progress.
    std::function<void(const QString&)> fortschritt;
    if (art == Vormerkart::Bilder) {
        fortschritt = [this](const QString& name) {
            P_unsichtbar->setText(name);
            if (P_unsichtbar->isHidden()) {
                P_unsichtbar->show();
                P_unsichtbar->raise();
            }
        };
    }
    // The completion callback always hides the panel, re-reads the folder only when the paste
    // reports it finished, and then runs danach in either case.
    kelvo::vorgemerkteEinfuegen(
        art, aktueller_Ordner(), verschieben, lauf,
        [this, danach](bool fertig) {
            P_unsichtbar->hide();
            if (fertig)
                Ordner_einlesen(aktueller_Ordner());
            if (danach)
                danach();
        },
        fortschritt);
}

void TForm1::bilderEinfuegen(bool verschieben)
{
    // The reference captures are used only while langerLauf runs the command; an empty danach ends
    // the run after this one kind.
    langerLauf(
        [&](kelvo::Stapellauf& lauf) { einfuegen(Vormerkart::Bilder, verschieben, lauf, {}); });
}

void TForm1::texteEinfuegen(bool verschieben)
{
    langerLauf(
        [&](kelvo::Stapellauf& lauf) { einfuegen(Vormerkart::Texte, verschieben, lauf, {}); });
}

void TForm1::MI2_bildeinfuegenClick()
{
    bilderEinfuegen(vomEintrag("MI2_bildereinfuegen_mitloeschen"));
}

void TForm1::MI_vorgemerktetxteinfuegenClick()
{
    texteEinfuegen(vomEintrag("MI3_texteinfuegen_loeschen"));
}

void TForm1::MI_einfuegenClick()
{
    // The texts follow the pictures within the same run.
    langerLauf([this](kelvo::Stapellauf& lauf) {
        // The text paste starts from the picture paste's completion, on the same run, so the
        // window stays blocked until both are done; it follows even when the picture paste did not
        // finish.
        einfuegen(Vormerkart::Bilder, false, lauf,
                  [this, &lauf] { einfuegen(Vormerkart::Texte, false, lauf, {}); });
    });
}

// ---- Opening ----

void TForm1::ListBox_TextDblClick()
{
    // With an empty list or no current row nothing happens; a current row with no file chosen
    // gives the hint instead.
    if (ListBox_Text->anzahl() == 0 || ListBox_Text->itemIndex() < 0)
        return;
    const QString pfad = gewaehlte_Datei();
    if (pfad.isEmpty())
        Hinweis_einblenden(
            QStringLiteral("Bitte noch eine Datei im unteren rechten Feld auswählen!"), 500);
    else
        Datei_oeffnen(pfad);
}

void TForm1::MI_DateioeffnenClick()
{
    // Shares the double-click path, including its checks on an empty list.
    ListBox_TextDblClick();
}

void TForm1::MI3_externClick()
{
    const QString pfad = gewaehlte_Datei();
    // Answering no opens the file the usual way, falling back to an outside program once the hints
    // are shown; yes loads the file text unconverted into the HTML editor, if that window exists.
    if (!Frage(QStringLiteral("Direkt einlesen"),
               QStringLiteral("Zum Beispiel sehen sie \"&auml;\" statt \"ä\"."))) {
        if (!Dokument_oeffnen(pfad))
            Nach_Hinweisen([pfad] { Mit_Programm_oeffnen(pfad); });
        return;
    }
    if (Form2HTML)
        Form2HTML->Datei_roh_laden(pfad);
}

void TForm1::MI2_externesBildClick()
{
    const QString pfad = gewaehltes_Bild();
    if (!Dokument_oeffnen(pfad))
        Nach_Hinweisen([pfad] { Mit_Programm_oeffnen(pfad); });
}

void TForm1::MI_textdateieinlesenClick()
{
    // Only a yes reads the file as text; the selected file is taken after the question.
    if (Frage(QStringLiteral("Datei als Textdatei einlesen?"),
              QStringLiteral("Ergibt nicht bei allen Dateien ein Ergebnis.\rZum Beispiel "
                             "benötigen EXE-, DOC-, PDF-Dateien ihre speziellen Programme.")))
        Bytes_zeigen(gewaehlte_Datei());
}

// ---- Small commands on the selected entries ----

void TForm1::MI_groesseDatumClick()
{
    const QString pfad = gewaehlte_Datei();
    const QFileInfo info(pfad);
    // An empty selection or a file that no longer exists shows nothing.
    if (pfad.isEmpty() || !info.exists())
        return;
    // The date is written as day.month.year with leading zeros before Datum_umstellen reformats
    // it.
    const QString datum =
        QLocale(QLocale::German).toString(info.lastModified().date(), QStringLiteral("dd.MM.yyyy"));
    Hinweis_einblenden(QStringLiteral("Größe: ") + kelvo::kurzeGroesse(info.size()) +
                           QStringLiteral(" Datum: ") + Datum_umstellen(datum),
                       3000);
}

void TForm1::MenuItem3Click()
{
    // A no cancels before anything is copied; the folder is re-read once after all duplicates are
    // made.
    if (!Frage(QStringLiteral("Ausgewählte Dateien \"abc\" werden zu \"0abc\" dupliziert und "
                              "können \r\ndann umbenannt werden."),
               QStringLiteral("Duplizieren?")))
        return;
    const QStringList namen = ListBox_Text->ausgewaehlteDateinamen();
    const QString ordner = aktueller_Ordner();
    for (const QString& name : namen)
        Duplikat_anlegen(ordner, name);
    Ordner_einlesen(aktueller_Ordner());
}

void TForm1::MI_zwischenablageClick()
{
    // The path has slashes already.
    QGuiApplication::clipboard()->setText(gewaehlte_Datei());
}

void TForm1::mi_schriftenClick()
{
    // The sample text starts as "ABCabc"; cancelling the input builds no page.
    QString t = QStringLiteral("ABCabc");
    if (!Eingabe(t, QStringLiteral("Geben Sie einen Text ein!")))
        return;
    Form2HTML->Seite_zeigen(kelvo::schriftenseite(t, QFontDatabase::families()));
}

void TForm1::MI_spezialClick()
{
    // The same string is shown in the message and placed on the clipboard.
    const QString liste = kelvo::downloadliste(ListBox_Text->ausgewaehlteDateinamen());
    Info(QStringLiteral("In der Zwischenablage befindet sich der Text\r") + liste);
    QGuiApplication::clipboard()->setText(liste);
}

void TForm1::Eintraege_markieren(kelvo::Dateiliste* liste)
{
    // The text typed is offered again next time, also when the search was cancelled.
    if (!Eingabe(Suchtext, QStringLiteral("Geben Sie den Suchtext ein!")))
        return;
    // In the modes by date and by size the entry's date and size are searched as well.
    const QList<bool> treffer = kelvo::eintraegeMitText(liste->eintraege(), Suchtext);
    // One selection of runs: a folder of thousands of files is selected at once.
    QItemSelection auswahl;
    // Hits are gathered into runs of neighbouring rows. For treffer [false, true, true, false,
    // true] this selects rows 1 to 2 and row 4 as two ranges, and i jumps to the end of each run.
    for (int i = 0; i < treffer.size(); ++i) {
        if (!treffer[i])
            continue;
        int bis = i;
        while (bis + 1 < treffer.size() && treffer[bis + 1])
            ++bis;
        auswahl.select(liste->model()->index(i, 0), liste->model()->index(bis, 0));
        i = bis;
    }
    // ClearAndSelect replaces the earlier selection, so a search with no hit leaves nothing
    // selected.
    liste->selectionModel()->select(auswahl, QItemSelectionModel::ClearAndSelect);
}

void TForm1::MI3_Dateiensuchen_textClick()
{
    Eintraege_markieren(ListBox_Text);
}

void TForm1::MI2_dateiensuchen_bildClick()
{
    Eintraege_markieren(ListBox_Bild);
}

void TForm1::MI2_bildloeschenClick()
{
    // The folder is re-read after the delete whatever Dateien_loeschen did, so the list shows what
    // is really left.
    Dateien_loeschen(ausgewaehltePfade(ListBox_Bild));
    Ordner_einlesen(aktueller_Ordner());
}

void TForm1::MI3_text_loeschenClick()
{
    Dateien_loeschen(ausgewaehltePfade(ListBox_Text));
    Ordner_einlesen(aktueller_Ordner());
}

void TForm1::MI_imgetcClick()
{
    // The names are read before the callback runs; each size is looked up by joining the current
    // folder and the name.
    const QStringList namen = ListBox_Bild->ausgewaehlteDateinamen();
    const QString ordner = aktueller_Ordner();
    // Bildtags_erzeugen gets the sizes through the callback, and its result is shown in an Info
    // message.
    Info(Bildtags_erzeugen(namen, [&ordner](const QString& name) {
        return kelvo::Bildgroesse_fuer_Tag(ordner + name);
    }));
}
