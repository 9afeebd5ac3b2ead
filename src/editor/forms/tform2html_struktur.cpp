// The editor window's commands on the structure of the whole page (numbered div pairs, header
// and footer files), the comparison of two opened files, adding up amounts, the template
// window, the link overview and the site check. The rules are in editor/struktur.h,
// editor/vergleich.h and editor/linkliste.h.

#include "editor/forms/tform2html.h"

#include "core/dialoge.h"
#include "core/signaltoene.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2_addition.h"
#include "editor/forms/tform3_vorlage.h"
#include "editor/forms/tform3links.h"
#include "editor/forms/tform3seitenpruefung.h"
#include "editor/kodierung.h"
#include "editor/linkliste.h"
#include "editor/struktur.h"
#include "editor/vergleich.h"
#include "widgets/fokus.h"

#include <QFile>
#include <QFileInfo>

namespace
{

// The lines of a file as they are; no value when it cannot be read.
std::optional<QStringList> dateizeilen(const QString& pfad)
{
    // Runs the whole-page commands of the editor window: each reads the editor text or files,
    // hands them to the rule functions and puts the result back with ganzenTextErsetzen, shows it
    // in a message or passes it to a helper window. dateizeilen is the shared file reader: it
    // opens the file read-only, decodes it with textAusBytes and splits it with zeilenDerDatei,
    // giving no value when opening or reading fails.
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    // A read error after opening counts as unreadable too, instead of giving partial lines.
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return kelvo::zeilenDerDatei(kelvo::textAusBytes(bytes));
}

} // namespace

void TForm2HTML::MI_divstrukturierenClick()
{
    // The markers are removed in any case; Yes shows and keeps the text without them, No numbers
    // that text anew.
    QString t = kelvo::divmarkenEntfernen(editortext());
    if (Frage(QStringLiteral("\"<!-- \"-Strukrurierung wurde entfernt, Jetzt aufhören"),
              QString())) {
        Info(t);
        ganzenTextErsetzen(t);
        return;
    }
    ganzenTextErsetzen(kelvo::divsNummerieren(t));
}

void TForm2HTML::Kopf_undFussClick()
{
    QString fehler;
    // seitenrumpf fails with a message that is shown as it is.
    const std::optional<QString> rumpf = kelvo::seitenrumpf(editortext(), &fehler);
    if (!rumpf) {
        Fehler(fehler);
        return;
    }
    const QString ordner = dokumentordner();
    std::optional<QStringList> teile[2];
    const QString namen[2] = {QStringLiteral("000kopf.txt"), QStringLiteral("000fuss.txt")};
    for (int i = 0; i < 2; ++i) {
        const QString pfad = ordner + namen[i];
        // Both 000kopf.txt and 000fuss.txt must exist in the document's folder; an empty folder
        // counts as missing, and the first missing or unreadable file stops the command before the
        // text changes.
        if (ordner.isEmpty() || !QFileInfo(pfad).isFile()) {
            Fehler(QStringLiteral("Datei \"") + pfad + QStringLiteral("\" fehlt."));
            return;
        }
        teile[i] = dateizeilen(pfad);
        if (!teile[i]) {
            Fehler(QString());
            return;
        }
    }
    ganzenTextErsetzen(kelvo::kopfUndFussEinsetzen(*rumpf, *teile[0], *teile[1]));
}

void TForm2HTML::MI_vergleichClick()
{
    // The window list from its third entry on holds the opened documents; the first two are
    // compared as read from disk, not as shown in the editor.
    const QStringList dokumente = fensterliste().mid(2);
    if (dokumente.size() < 2) {
        Fehler(QStringLiteral("Sie müssen noch eine zweite Datei einlesen"));
        return;
    }
    std::optional<QStringList> zeilen[2];
    for (int i = 0; i < 2; ++i) {
        zeilen[i] = dateizeilen(dokumente[i]);
        if (!zeilen[i]) {
            Fehler(QStringLiteral("Datei \"") + dokumente[i] +
                   QStringLiteral("\" kann nicht gelesen werden."));
            return;
        }
    }
    Info(kelvo::dateienVergleichen(*zeilen[0], *zeilen[1]));
}

void TForm2HTML::MI_addierenClick()
{
    const int zeile = SynEdit1->caretzeile();
    // The amount stands behind the caret.
    const long pos = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long anfang = SynEdit1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, zeile);
    const QString vorn = SynEdit1->text(int(anfang), int(pos));
    // The caret line from the caret on, cut by the character count of the text before the caret.
    const QString rest = SynEdit1->zeilentext(zeile).mid(vorn.size());
    if (const std::optional<double> betrag = kelvo::betragAusText(rest)) {
        // A found amount goes to the addition window and focus returns to the editor; no amount
        // gives the error tone.
        Form2_addition->addieren(*betrag);
        activateWindow();
        fokussieren(SynEdit1);
    } else {
        Fehlerton();
    }
    // Down one line in the same column, to the next amount.
    if (zeile + 1 < SynEdit1->lines()) {
        // The column of the old caret position is found again on the next line, whether an amount
        // was found or not; on the last line the caret stays.
        const long spalte = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, pos);
        SynEdit1->SendScintilla(
            QsciScintillaBase::SCI_GOTOPOS,
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, zeile + 1, spalte));
    }
}

void TForm2HTML::MI_vorlageClick()
{
    Form3_vorlage->vorlageZeigen(
        SynEdit1->text(), long(SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)),
        Editordatei);
}

void TForm2HTML::MI_uebersichtClick()
{
    Form3links->zeigen(
        kelvo::linksDerSeite(kelvo::zeilenDerDatei(SynEdit1->text()), dokumentordner()));
}

void TForm2HTML::MI_seite_pruefenClick()
{
    // Without the site check window nothing happens.
    if (Form3seitenpruefung)
        Form3seitenpruefung->pruefen(dokumentordner());
}
