#include "app/forms/dateioeffnen.h"

#include "app/dateibefehle.h"
#include "app/forms/formulare.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "editor/dokument.h"
#include "editor/forms/tform2html.h"
#include "tools/forms/tform3exe.h"

#include <QFileInfo>
#include <exception>

namespace
{

void oeffnen(const QString& pfad)
{
    const QString ordner = pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    if (!QFileInfo(pfad).isFile()) {
        Datei_zeigen(ordner);
        // A listed folder (its name holds ".ht") is entered and listed; a file removed since
        // the listing leaves its folder shown.
        if (QFileInfo(pfad).isDir())
            Ordner_zeigen(pfad);
        return;
    }
    // The file is remembered before its folder is listed, so that its entry stays selected.
    Einstellung_schreiben(kelvo::schluesselLetzteDatei, pfad);
    Ordner_merken(ordner);
    Ordner_zeigen(Einstellung_lesen(Instanzschluessel));
    htaccess_pruefen(pfad);
    if (!kelvo::imEditorOeffnen(pfad)) {
        // A file the system has no program for goes to kelvo's table of programs, once its
        // notice is read.
        if (!Dokument_oeffnen(pfad))
            Nach_Hinweisen([pfad] { Mit_Programm_oeffnen(pfad); });
        return;
    }
    // The editor reports a file it cannot read and keeps its text.
    if (Form2HTML)
        Form2HTML->Datei_laden(pfad);
}

} // namespace

void Datei_oeffnen(const QString& pfad)
{
    try {
        oeffnen(pfad);
    } catch (const std::exception&) {
        // A file too large for memory.
        Fehler(QStringLiteral("Die Datei kann nicht geladen werden."));
    }
}
