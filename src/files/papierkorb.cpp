/*
 * Builds the names that files get in the program's bin and moves files there. Papierkorb_Name
 * encodes every separator as text, with an optional hour stamp before the extension, and
 * Papierkorb_Name_zurueck decodes it again. Papierkorb_Bildname cuts a path below its volume root
 * and puts the deletion date before it. in_Papierkorb_verschieben finds a free name, creates the
 * folder and renames without replacing.
 */
#include "files/papierkorb.h"

#include "app/dateihilfen.h"
#include "app/dateisystem.h"
#include "app/dialoge.h"
#include "app/programm.h"
#include "platform/plattform.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

namespace kelvo
{

// The image-window bin name of pfad with the volume root given; testable without mounts.
QString papierkorbBildnameUnter(const QString& pfad, const QString& wurzel, const QString& datum)
{
    QString rest = pfad;
    QString w = wurzel;
    if (!w.endsWith(QLatin1Char('/')))
        w += QLatin1Char('/');
    // Example: pfad "/media/x/fotos/a.jpg" with wurzel "/media/x" leaves "fotos/a.jpg", which
    // becomes "fotos_a.jpg" after the bin folder and datum. A path outside the root only loses its
    // leading slash.
    if (rest.startsWith(w))
        rest = rest.mid(w.size());
    else if (rest.startsWith(QLatin1Char('/')))
        rest = rest.mid(1);
    rest.replace(QLatin1Char('/'), QLatin1Char('_'));
    return Papierkorb_Ordner() + datum + rest;
}

namespace
{

// German date and time texts of the platform clock: "dd.mm.yyyy" and "hh:nn:ss".
QString datumText()
{
    return QLocale(QLocale::German)
        .toString(plattform().jetzt().date(), QStringLiteral("dd.MM.yyyy"));
}

QString zeitText()
{
    return QLocale(QLocale::German)
        .toString(plattform().jetzt().time(), QStringLiteral("HH:mm:ss"));
}

} // namespace

} // namespace kelvo

using namespace kelvo;

QString Papierkorb_Ordner()
{
    return Programmordner() + QStringLiteral("papierkorb/");
}

QString Loeschdatum()
{
    const QString d = datumText();
    // Reorders "dd.MM.yyyy" by position into "yyyy_MM_dd", year first, so such names sort by date
    // as text.
    return d.mid(6) + QLatin1Char('_') + d.mid(3, 2) + QLatin1Char('_') + d.left(2);
}

QString Loeschstempel()
{
    return Loeschdatum() + QLatin1Char('_') + zeitText().left(2) + QStringLiteral("uhr");
}

QString Papierkorb_Name(const QString& pfad, bool mit_Stempel)
{
    QString n = pfad;
    n.replace(QLatin1Char('/'), QStringLiteral("_bs_"));
    n.replace(QLatin1Char(':'), QStringLiteral("_dp_"));
    // All separators are encoded, so the last dot may lie in a folder name.
    const qsizetype punkt = n.lastIndexOf(QLatin1Char('.'));
    // Example: "/home/a/b.txt" encodes to "_bs_home_bs_a_bs_b.txt". With the stamp, "_" and the
    // hour text go between "_bs_b" and ".txt".
    const QString endung = punkt >= 0 ? n.mid(punkt) : QString();
    const QString stamm = punkt >= 0 ? n.left(punkt) : n;
    if (mit_Stempel)
        return Papierkorb_Ordner() + stamm + QLatin1Char('_') + Loeschstempel() + endung;
    return Papierkorb_Ordner() + stamm + endung;
}

QString Papierkorb_Name_zurueck(const QString& name)
{
    QString n = name;
    n.replace(QStringLiteral("_bs_"), QStringLiteral("/"));
    n.replace(QStringLiteral("_dp_"), QStringLiteral(":"));
    return n;
}

QString Papierkorb_Bildname(const QString& pfad)
{
    // The volume root stands where the drive letter, colon and backslash stood.
    QString wurzel = QStringLiteral("/");
    const QStorageInfo laufwerk(QFileInfo(pfad).absolutePath());
    if (laufwerk.isValid() && !laufwerk.rootPath().isEmpty())
        wurzel = laufwerk.rootPath();
    return papierkorbBildnameUnter(pfad, wurzel, Loeschdatum());
}

void freien_Namen_suchen(QString& ziel)
{
    while (dateiBelegt(ziel))
        ziel = ohneEndung(ziel) + QStringLiteral("_0_") + dateiEndung(ziel);
}

bool in_Papierkorb_verschieben(const QString& quelle, QString ziel)
{
    freien_Namen_suchen(ziel);
    // The target's folder is created first, because the bin folder need not exist yet.
    QDir().mkpath(QFileInfo(ziel).absolutePath());
    if (umbenennenOhneErsetzen(quelle, ziel))
        return true;
    Info(QStringLiteral("Datei \"") + quelle + QStringLiteral("\"konnte nicht nach \"") + ziel +
         QStringLiteral("\" umbenannt werden"));
    return false;
}
