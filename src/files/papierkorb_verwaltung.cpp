/*
 * Lists the bin folder as picture and text entries, and deletes or restores a chosen set of them.
 * Each entry keeps the bin file's own path for the file operations and a decoded name for the
 * window. When a name has a side file, the shown name comes from papierkorbGespeicherterName
 * instead of the bin name. Both actions call papierkorbHerkunftVergessen only for files that have
 * left the bin.
 */
#include "files/papierkorb_verwaltung.h"

#include "core/dateiklassen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/ordner.h"
#include "core/signaltoene.h"
#include "core/papierkorb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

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
    // Only shortened names have a side file; one listing instead of a look for each file.
    const QStringList seitenliste =
        QDir(papierkorbSeitenordner()).entryList(QDir::Files | QDir::Hidden);
    const QSet<QString> seitendateien(seitenliste.begin(), seitenliste.end());
    for (const QFileInfo& fi : dateien) {
        const QString name = fi.fileName();
        if (!wirdGelistet(name, fi.isDir() && !fi.isSymLink()))
            continue;
        Papierkorbeintrag e;
        e.datei = korb + name;
        e.gezeigt = Papierkorb_Name_zurueck(
            seitendateien.contains(name) ? papierkorbGespeicherterName(e.datei) : name);
        e.bild = ist_Bilddatei(name);
        (e.bild ? inhalt.bilder : inhalt.texte).append(e);
    }
    return inhalt;
}

QString wiederherstellungsziel(const QString& gezeigt, const QString& ordner)
{
    // A name is only text: "_bs_.._bs_" in it would lead out of the folder it names.
    const QStringList teile = gezeigt.split(QLatin1Char('/'));
    const auto punkte = [](const QString& teil) {
        return teil == QLatin1String(".") || teil == QLatin1String("..");
    };
    // Example: "/home/a/../b.txt" splits into "", "home", "a", "..", "b.txt" and goes into ordner
    // as "b.txt". "x/.." gives an empty target.
    if (std::any_of(teile.begin(), teile.end(), punkte)) {
        if (teile.last().isEmpty() || punkte(teile.last()))
            return QString();
        return mitTrenner(ordner) + teile.last();
    }
    if (QDir::isAbsolutePath(gezeigt))
        return gezeigt;
    return mitTrenner(ordner) + gezeigt;
}

void papierkorbEintraegeLoeschen(const QList<Papierkorbeintrag>& eintraege)
{
    for (const Papierkorbeintrag& e : eintraege) {
        Signalton();
        if (QFile::remove(e.datei))
            papierkorbHerkunftVergessen(e.datei);
        else
            Fehler(QLatin1Char('"') + e.gezeigt + QStringLiteral("\" nicht gelöscht"));
    }
}

void papierkorbEintraegeWiederherstellen(const QList<Papierkorbeintrag>& eintraege,
                                         const QString& ordner)
{
    for (const Papierkorbeintrag& e : eintraege) {
        Signalton();
        const QString ziel = wiederherstellungsziel(e.gezeigt, ordner);
        // The target is shown before the rename for every picture and for any name sent into
        // ordner. A full path restored to itself gets no message.
        if (!ziel.isEmpty() && (e.bild || ziel != e.gezeigt))
            Info(ziel);
        // An empty target never reaches the rename and is reported as not restored.
        if (!ziel.isEmpty() && umbenennenOhneErsetzen(e.datei, ziel))
            papierkorbHerkunftVergessen(e.datei);
        else
            Fehler(QLatin1Char('"') + e.gezeigt + QStringLiteral("\" nicht wiederhergestellt"));
    }
}

bool papierkorbTreffer(const QString& gezeigt, const QString& suchtext)
{
    return !suchtext.isEmpty() && gezeigt.contains(suchtext);
}

} // namespace kelvo
