// The editor's search strip and line tools: finding lines, replacing all, the whole-text
// conversions and the clipboard helpers. The text transforms are in editor/zeilenwerkzeuge.h.

#include "editor/forms/tform2html.h"

#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/signaltoene.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform3ausschneiden.h"
#include "editor/forms/tform9gleichezeilen.h"
#include "editor/forms/tform9loeschpuffer.h"
#include "editor/rechteck.h"
#include "editor/zeilenwerkzeuge.h"
#include "widgets/fenstereinpassen.h"
#include "widgets/fokus.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

// Drives the search strip and the whole-text line tools. MI_suchenClick opens the strip with the
// last term from the "Suchen" setting, B_suchen1Click stores the term, marks its places and jumps
// to the first line found, and suchenAb steps on from the caret line. Replacing and the
// conversions take the control's whole content as UTF-8 bytes and put the result back through
// inhaltErsetzen; the clipboard helpers insert behind the selection or cut a line.
void TForm2HTML::MI_suchenClick()
{
    Panel1->show();
    Edit1->setText(Einstellung_lesen(QStringLiteral("Suchen")));
    Edit1->setFocus();
}

void TForm2HTML::B_suchen_xClick()
{
    SynEdit1->fundstellenZeigen(QByteArray());
    Panel1->hide();
    SynEdit1->setFocus();
}

void TForm2HTML::B_suchen1Click()
{
    // Stored before searching, so the next opening of the strip shows this term.
    Einstellung_schreiben(QStringLiteral("Suchen"), Edit1->text());
    const QByteArray such = Edit1->text().toUtf8();
    SynEdit1->fundstellenZeigen(such);
    const kelvo::Zeilenfund f = kelvo::fundzeilen(SynEdit1->inhalt(), such);
    // With no line found (erste below zero) the caret goes to the first line; L_anz shows the
    // count.
    SynEdit1->caretAnZeilenanfang(std::max(f.erste, 0));
    L_anz->setText(QString::number(f.anzahl));
    fokussieren(SynEdit1);
}

void TForm2HTML::suchenAb(bool abwaerts)
{
    const int zeile = kelvo::fundzeileAb(SynEdit1->inhalt(), Edit1->text().toUtf8(),
                                         SynEdit1->caretzeile(), abwaerts);
    // No further line gives a high tone and the caret stays.
    if (zeile < 0)
        Signalton_hoch();
    else
        SynEdit1->caretAnZeilenanfang(zeile);
    fokussieren(SynEdit1);
}

void TForm2HTML::B_suchen_nextClick()
{
    suchenAb(true);
}

void TForm2HTML::B_suchen_zuvorClick()
{
    suchenAb(false);
}

void TForm2HTML::Button1Click()
{
    const QString alt = Edit1->text();
    const QString neu = Edit2->text();
    if (!Frage(QStringLiteral("Wirklich alle Vorkommen ersetzten?"),
               QStringLiteral("Ersetzt werden alle \"") + alt + QStringLiteral("\" durch \"") +
                   neu + QStringLiteral("\"")))
        return;
    // The question comes first; an empty term then replaces nothing.
    if (alt.isEmpty())
        return;
    // Term and replacement are matched and inserted as UTF-8 bytes over the whole content.
    SynEdit1->inhaltErsetzen(kelvo::alleErsetzen(SynEdit1->inhalt(), alt.toUtf8(), neu.toUtf8()));
}

void TForm2HTML::umformen(QByteArray (*umformung)(QByteArrayView))
{
    // Each conversion takes the whole content and returns its replacement; lambdas without
    // captures convert to this function pointer type.
    SynEdit1->inhaltErsetzen(umformung(SynEdit1->inhalt()));
}

void TForm2HTML::MI_ersetze_a_durch_bClick()
{
    umformen(&kelvo::tabelleAnwenden);
}

void TForm2HTML::MItypo3Click()
{
    umformen([](QByteArrayView t) { return kelvo::alleErsetzen(t, "\xe2\x97\x8a", "&nbsp;"); });
}

void TForm2HTML::MI_tab_leerzeichenClick()
{
    umformen([](QByteArrayView t) { return kelvo::alleErsetzen(t, "\t", " "); });
}

void TForm2HTML::MI_TabsClick()
{
    umformen(&kelvo::tabsZuLeerzeichen);
}

void TForm2HTML::MI_zeile_in_zwischenablClick()
{
    const int zeile = SynEdit1->caretzeile();
    QGuiApplication::clipboard()->setText(SynEdit1->zeilentext(zeile));
    // The line is copied to the clipboard, then emptied in the text.
    SynEdit1->zeileLeeren(zeile);
}

void TForm2HTML::nachAuswahlEinfuegen(const QString& text)
{
    // The selection is kept and the text is added behind it.
    SynEdit1->replaceSelectedText(SynEdit1->selectedText() + text);
}

void TForm2HTML::MI_zwischenablagemitzeilenumbruchClick()
{
    // 80 is the line width passed to the wrapping.
    nachAuswahlEinfuegen(Text_umbrechen(QGuiApplication::clipboard()->text(), 80));
}

void TForm2HTML::MI_ZeilenumbruchClick()
{
    nachAuswahlEinfuegen(Zeilen_zu_br(QGuiApplication::clipboard()->text(), 80));
}

void TForm2HTML::MI_inloeschpufferClick()
{
    kelvo::nachVorne(Form9loeschpuffer);
}

void TForm2HTML::MI_gleicheZClick()
{
    Form9gleicheZeilen->zeigen(SynEdit1->inhalt());
}

void TForm2HTML::MI_ausschneidenClick()
{
    QString ergebnis;
    // The selection is replaced only when the cut window reports a result.
    if (Form3ausschneiden->bearbeiten(SynEdit1->selectedText(), ergebnis))
        SynEdit1->replaceSelectedText(ergebnis);
}
