/*
 * Deletes a chosen list of paths in one of two ways: each is moved into the program's bin under
 * the stamped name Papierkorb_Name gives, or all are removed for good after one confirmation. Both
 * loops pass every path through vollstaendigerPfad first.
 */
#include "files/loeschen.h"

#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/papierkorb.h"

#include <QFile>

namespace kelvo
{

namespace
{

// An empty entry names no file and is passed over without a word.
bool vollstaendigerPfad(const QString& pfad)
{
    if (pfad.isEmpty())
        return false;
    if (pfad.startsWith(QLatin1Char('/')))
        return true;
    Fehler(QLatin1Char('"') + einzeilig(pfad) +
           QStringLiteral("\" ist kein vollständiger Pfad und wird nicht gelöscht."));
    return false;
}

} // namespace

bool dateienInDenPapierkorb(const QStringList& pfade)
{
    const QString korb = Papierkorb_Ordner();
    for (const QString& pfad : pfade) {
        if (!vollstaendigerPfad(pfad))
            continue;
        // Moving a bin file into the bin would only rename it and stamp it again.
        if (pfad.contains(korb)) {
            Fehler(QStringLiteral("Dateien des Papierkorbes können nicht in den Papierkorb "
                                  "verschoben werden.\rKlicken Sie auf \"Dateien unwiderruflich "
                                  "löschen."));
            return false;
        }
        // contains finds the bin folder anywhere in the path, not only at its start.
        in_Papierkorb_verschieben(pfad, Papierkorb_Name(pfad, true));
    }
    return true;
}

bool dateienEndgueltigLoeschen(const QStringList& pfade)
{
    if (!Frage(QStringLiteral("Wirklich unwiderruflich löschen?"),
               QStringLiteral("Empfehlung: In den Papierkorb verschieben.")))
        return false;
    for (const QString& pfad : pfade) {
        if (!vollstaendigerPfad(pfad))
            continue;
        // If a removal fails, the user is asked whether to stop: "Ja" ends the run with false so
        // the window stays open, "Nein" goes on with the next path.
        if (QFile::remove(pfad))
            continue;
        if (Frage(QStringLiteral("Die Datei konnte nicht gelöscht werden. Abbruch?"), pfad))
            return false;
    }
    return true;
}

} // namespace kelvo
