#include "core/papierkorb.h"

#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/programm.h"
#include "platform/plattform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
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
    if (rest.startsWith(w))
        rest = rest.mid(w.size());
    else if (rest.startsWith(QLatin1Char('/')))
        rest = rest.mid(1);
    rest.replace(QLatin1Char('/'), QLatin1Char('_'));
    return Papierkorb_Ordner() + datum + rest;
}

namespace
{

// A file name may have 255 bytes; shortened names stay well below so that a temporary file
// beside them and a few "_0_" still fit.
constexpr qsizetype namensgrenze = 255;
constexpr qsizetype kurzgrenze = 200;

qsizetype namensbytes(const QString& name)
{
    return QFile::encodeName(name).size();
}

QString nameVon(const QString& pfad)
{
    return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ordnerVon(const QString& pfad)
{
    return pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString papierkorbAblage(const QString& lang)
{
    const QString name = nameVon(lang);
    if (namensbytes(name) <= namensgrenze)
        return lang;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    // The end holds what tells the files apart: file name, stamp and extension.
    QString ende = name;
    while (!ende.isEmpty() && namensbytes(hash + QLatin1Char('_') + ende) > kurzgrenze) {
        ende.remove(0, 1);
        if (!ende.isEmpty() && ende.front().isLowSurrogate())
            ende.remove(0, 1);
    }
    return ordnerVon(lang) + hash + QLatin1Char('_') + ende;
}

QString papierkorbSeitenordner()
{
    return Papierkorb_Ordner() + QStringLiteral(".pfade/");
}

QString papierkorbSeitendatei(const QString& ablage)
{
    return ordnerVon(ablage) + QStringLiteral(".pfade/") + nameVon(ablage);
}

bool papierkorbHerkunftMerken(const QString& lang, const QString& ablage)
{
    if (lang == ablage)
        return true;
    const QString seitendatei = papierkorbSeitendatei(ablage);
    QDir().mkpath(ordnerVon(seitendatei));
    return atomarSchreiben(seitendatei, nameVon(lang).toUtf8() + "\r\n");
}

void papierkorbHerkunftVergessen(const QString& ablage)
{
    QFile::remove(papierkorbSeitendatei(ablage));
}

QString papierkorbGespeicherterName(const QString& ablage)
{
    QByteArray zeile;
    if (!regulaereDateiLesen(papierkorbSeitendatei(ablage), zeile))
        return nameVon(ablage);
    // One line; only its own line end is cut, a name may end in one as well.
    if (zeile.endsWith("\r\n"))
        zeile.chop(2);
    return zeile.isEmpty() ? nameVon(ablage) : QString::fromUtf8(zeile);
}

void papierkorbSeitendateienAufraeumen(const QDateTime& jetzt)
{
    const QString korb = Papierkorb_Ordner();
    const QString seiten = papierkorbSeitenordner();
    alteTemporaerdateienEntfernen(seiten, jetzt);
    const qint64 grenze = jetzt.toSecsSinceEpoch() - 60;
    for (const QFileInfo& fi : QDir(seiten).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (dateiBelegt(korb + fi.fileName()))
            continue;
        if (fi.metadataChangeTime().toSecsSinceEpoch() < grenze)
            QFile::remove(fi.filePath());
    }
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
    // The free name is searched on the whole name, so a shortened one mirrors it.
    QString ablage = papierkorbAblage(ziel);
    while (dateiBelegt(ablage)) {
        ziel = ohneEndung(ziel) + QStringLiteral("_0_") + dateiEndung(ziel);
        ablage = papierkorbAblage(ziel);
    }
    QDir().mkpath(QFileInfo(ablage).absolutePath());
    if (papierkorbHerkunftMerken(ziel, ablage) && umbenennenOhneErsetzen(quelle, ablage))
        return true;
    if (ablage != ziel)
        papierkorbHerkunftVergessen(ablage);
    Info(QStringLiteral("Datei \"") + quelle + QStringLiteral("\"konnte nicht nach \"") + ziel +
         QStringLiteral("\" umbenannt werden"));
    return false;
}
