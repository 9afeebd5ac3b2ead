#include "files/loeschen.h"

#include "app/dialoge.h"
#include "files/papierkorb.h"

#include <QFile>
#include <QRegularExpression>

namespace kelvo
{

QStringList loeschzeilen(const QString& text)
{
    static const QRegularExpression zeilenende(QStringLiteral("\r\n|\r|\n"));
    QStringList pfade = text.split(zeilenende);
    pfade.removeAll(QString());
    return pfade;
}

bool dateienInDenPapierkorb(const QStringList& pfade)
{
    const QString korb = Papierkorb_Ordner();
    for (const QString& pfad : pfade) {
        // Moving a bin file into the bin would only rename it and stamp it again.
        if (pfad.contains(korb)) {
            Fehler(QStringLiteral("Dateien des Papierkorbes können nicht in den Papierkorb "
                                  "verschoben werden.\rKlicken Sie auf \"Dateien unwiderruflich "
                                  "löschen."));
            return false;
        }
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
        if (QFile::remove(pfad))
            continue;
        if (Frage(QStringLiteral("Die Datei konnte nicht gelöscht werden. Abbruch?"), pfad))
            return false;
    }
    return true;
}

} // namespace kelvo
