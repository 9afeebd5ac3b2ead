#include "files/papierkorb_verwaltung.h"

#include "app/dateiklassen.h"
#include "app/dateisystem.h"
#include "app/dialoge.h"
#include "app/ordner.h"
#include "export/signaltoene.h"
#include "files/papierkorb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvo
{

Papierkorbinhalt papierkorbAuflisten()
{
    Papierkorbinhalt inhalt;
    const QString korb = Papierkorb_Ordner();
    // By name without regard to case: the raw order of a folder on Linux looks random.
    const QFileInfoList dateien = QDir(korb).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                               QDir::System | QDir::NoDotAndDotDot,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : dateien) {
        const QString name = fi.fileName();
        if (!wirdGelistet(name, fi.isDir() && !fi.isSymLink()))
            continue;
        Papierkorbeintrag e;
        e.gezeigt = Papierkorb_Name_zurueck(name);
        e.datei = korb + name;
        e.bild = ist_Bilddatei(name);
        (e.bild ? inhalt.bilder : inhalt.texte).append(e);
    }
    return inhalt;
}

QString wiederherstellungsziel(const QString& gezeigt, const QString& ordner)
{
    if (QDir::isAbsolutePath(gezeigt))
        return gezeigt;
    return mitTrenner(ordner) + gezeigt;
}

void papierkorbEintraegeLoeschen(const QList<Papierkorbeintrag>& eintraege)
{
    for (const Papierkorbeintrag& e : eintraege) {
        Signalton();
        if (!QFile::remove(e.datei))
            Fehler(QLatin1Char('"') + e.gezeigt + QStringLiteral("\" nicht gelöscht"));
    }
}

void papierkorbEintraegeWiederherstellen(const QList<Papierkorbeintrag>& eintraege,
                                         const QString& ordner)
{
    for (const Papierkorbeintrag& e : eintraege) {
        Signalton();
        const QString ziel = wiederherstellungsziel(e.gezeigt, ordner);
        if (e.bild || ziel != e.gezeigt)
            Info(ziel);
        if (!umbenennenOhneErsetzen(e.datei, ziel))
            Fehler(QLatin1Char('"') + e.gezeigt + QStringLiteral("\" nicht wiederhergestellt"));
    }
}

bool papierkorbTreffer(const QString& gezeigt, const QString& suchtext)
{
    return !suchtext.isEmpty() && gezeigt.contains(suchtext);
}

} // namespace kelvo
