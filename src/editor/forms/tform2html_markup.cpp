// The markup commands of the editor window: buttons and menu entries that put HTML around the
// selection. The texts come from editor/markup.h; here they replace the selection and place
// the caret.

#include "editor/forms/tform2html.h"

#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform9farbe.h"

#include <QCheckBox>

using kelvo::Markupbefehl;

// Turns markup commands into edits of the selection. Each button or menu handler names a
// Markupbefehl; markup hands it, the selected text and the centre checkbox to markupEinfuegung,
// and einfuegen applies the resulting Einfuegung: its error is shown instead, or its text replaces
// the selection and the caret moves to its cursor offset. The colour span and the image tags build
// their Einfuegung elsewhere but end in einfuegen too, while MI_sonntagClick rewrites lines in the
// control itself.
void TForm2HTML::einfuegen(const kelvo::Einfuegung& e)
{
    // An Einfuegung carrying an error message changes nothing in the text.
    if (!e.fehler.isEmpty()) {
        Fehler(e.fehler);
        return;
    }
    // Read before the replacement, since the inserted text begins at the old selection start.
    const long anfang = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    SynEdit1->replaceSelectedText(e.text);
    if (e.cursor >= 0) {
        // The control counts positions in UTF-8 bytes.
        const long pos = anfang + long(e.text.left(e.cursor).toUtf8().size());
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
    }
    SynEdit1->setFocus();
}

void TForm2HTML::markup(Markupbefehl befehl)
{
    // The centre checkbox's state goes into every markup command.
    einfuegen(kelvo::markupEinfuegung(befehl, SynEdit1->selectedText(), CB_center->isChecked()));
}

void TForm2HTML::SpeedButton1Click()
{
    markup(Markupbefehl::SpeedButton1);
}

void TForm2HTML::SpeedButton2Click()
{
    markup(Markupbefehl::SpeedButton2);
}

void TForm2HTML::SpeedButton4Click()
{
    markup(Markupbefehl::SpeedButton4);
}

void TForm2HTML::SpeedButton5Click()
{
    markup(Markupbefehl::SpeedButton5);
}

void TForm2HTML::SpeedButton7Click()
{
    markup(Markupbefehl::SpeedButton7);
}

void TForm2HTML::SpeedButton8Click()
{
    markup(Markupbefehl::SpeedButton8);
}

void TForm2HTML::MenuItem6Click()
{
    markup(Markupbefehl::MenuItem6);
}

void TForm2HTML::MenuItem14Click()
{
    markup(Markupbefehl::MenuItem14);
}

void TForm2HTML::MenuItem13Click()
{
    markup(Markupbefehl::MenuItem13);
}

void TForm2HTML::MI_h3Click()
{
    markup(Markupbefehl::MI_h3);
}

void TForm2HTML::MI_h4Click()
{
    markup(Markupbefehl::MI_h4);
}

void TForm2HTML::MI_brClick()
{
    markup(Markupbefehl::MI_br);
}

void TForm2HTML::MI_bold_brClick()
{
    markup(Markupbefehl::MI_bold_br);
}

void TForm2HTML::MI_spaceClick()
{
    markup(Markupbefehl::MI_space);
}

void TForm2HTML::MI_span1Click()
{
    markup(Markupbefehl::MI_span1);
}

void TForm2HTML::MI_divClick()
{
    markup(Markupbefehl::MI_div);
}

void TForm2HTML::MI_Div_brClick()
{
    markup(Markupbefehl::MI_Div_br);
}

void TForm2HTML::MenuItem15Click()
{
    markup(Markupbefehl::MenuItem15);
}

void TForm2HTML::MI_align_centerClick()
{
    markup(Markupbefehl::MI_align_center);
}

void TForm2HTML::MenuItem8Click()
{
    markup(Markupbefehl::MenuItem8);
}

void TForm2HTML::MI_br_leerzeichenClick()
{
    markup(Markupbefehl::MI_br_leerzeichen);
}

void TForm2HTML::MI_spanClick()
{
    // Without the colour window, or when it is not confirmed, nothing is inserted; farbElement may
    // also return no element, and then nothing is inserted either.
    if (!Form9Farbe || !Form9Farbe->ausfuehren())
        return;
    if (const auto e = kelvo::farbElement(Form9Farbe->auswahl(), SynEdit1->selectedText()))
        einfuegen(*e);
}

void TForm2HTML::SpeedButton3Click()
{
    // Same action as the span menu entry.
    MI_spanClick();
}

void TForm2HTML::MI_Bild_einfuegenClick()
{
    QStringList namen;
    // Without an explorer no names are selected and Bildtags_erzeugen gets an empty list.
    if (kelvo::Explorer* e = kelvo::explorer())
        namen = e->ausgewaehlteDateien(true);
    const QString ordner = aktueller_Ordner();
    const auto& groesse = kelvo::fensterdienste().bildgroesseFuerTag;
    // Cursor -1 leaves the caret where the replacement puts it, and the empty error lets einfuegen
    // insert.
    einfuegen({Bildtags_erzeugen(namen,
                                 [&ordner, &groesse](const QString& name) {
                                     // Each name is joined to the current folder for the size
                                     // lookup; without the service every image gets an empty
                                     // QSize.
                                     return groesse ? groesse(ordner + name) : QSize();
                                 }),
               -1,
               {}});
}

void TForm2HTML::MI_sonntagClick()
{
    // Line by line, so that only the changed lines count as edited; one undo step.
    int zeile = 0;
    int spalte = 0;
    SynEdit1->getCursorPosition(&zeile, &spalte);
    bool begonnen = false;
    const int zeilen = SynEdit1->lines();
    for (int z = 0; z < zeilen; ++z) {
        // Positions are read afresh for each line after earlier lines were replaced, so their
        // changed lengths do not shift later lines.
        const long anfang =
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(z));
        const long ende =
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(z));
        const QString alt = SynEdit1->text(int(anfang), int(ende));
        const QString neu = kelvo::wochentagFett(alt);
        if (neu == alt)
            continue;
        // The undo action opens only at the first changed line, so an unchanged text leaves no
        // empty undo step and the caret untouched.
        if (!begonnen) {
            SynEdit1->beginUndoAction();
            begonnen = true;
        }
        // The target spans the line up to its end-of-line, so the break stays; the new line goes
        // in as UTF-8 bytes with its length.
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, anfang);
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, ende);
        const QByteArray bytes = neu.toUtf8();
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(bytes.size()),
                                bytes.constData());
    }
    if (begonnen) {
        SynEdit1->endUndoAction();
        // The caret returns to its old line and column.
        SynEdit1->setCursorPosition(zeile, spalte);
    }
}
