#include "core/dateihilfen.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/signaltoene.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace kelvo
{

bool dateiBelegt(const QString& pfad)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0)
        return false;
    return !S_ISDIR(st.st_mode);
}

QString dateiEndung(const QString& pfad)
{
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    const qsizetype punkt = pfad.lastIndexOf(QLatin1Char('.'));
    return punkt > trenner ? pfad.mid(punkt) : QString();
}

QString ohneEndung(const QString& pfad)
{
    return pfad.left(pfad.size() - dateiEndung(pfad).size());
}

namespace
{

QString ordnerVon(const QString& pfad)
{
    return QFileInfo(pfad).absolutePath();
}

} // namespace

} // namespace kelvo

using namespace kelvo;

QString Dateien_des_Ordners(const QString& ordner)
{
    QString basis = ordner;
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    const QDir dir(basis);
    if (!dir.exists())
        return QString();
    // Unsorted: the order of the file system, like every listing of the first version.
    const QStringList namen =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    QStringList pfade;
    for (const QString& name : namen) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        pfade << basis + name;
    }
    return pfade.join(QStringLiteral("\r\n"));
}

void freier_Zielname(QString& ziel)
{
    freier_Zielname(ziel, kelvo::dateiBelegt);
}

void freier_Zielname(QString& ziel, const std::function<bool(const QString&)>& belegt)
{
    if (Ueberschreibmodus == 1) {
        Signalton();
        return;
    }
    const QString erstes = ziel;
    while (belegt(ziel))
        ziel = ohneEndung(ziel) + QLatin1Char('a') + dateiEndung(ziel);
    if (Ueberschreibmodus == 2) {
        Signalton_hoch();
        return;
    }
    if (ziel != erstes) {
        const bool ja = Frage(QStringLiteral("Datei überschreiben?"),
                              QStringLiteral("Die Datei \"") + erstes +
                                  QStringLiteral("\" existiert schon.\r") +
                                  QStringLiteral("Antwort Ja:   Die Datei wird überschrieben.\r") +
                                  QStringLiteral("Antwort nein: die Datei wird als Datei \"") +
                                  ziel + QStringLiteral("\" gespeichert.\r") +
                                  QStringLiteral("Die Antwort gilt dann für alle Dateien."));
        Ueberschreibmodus = ja ? 1 : 2;
    }
    if (Ueberschreibmodus == 1)
        ziel = erstes;
}

bool Datei_verschieben(const QString& quelle, QString ziel)
{
    // Also the same file under another name (a linked folder), which a move would lose.
    if (quelle == ziel || selbeDatei(quelle, ziel)) {
        Info(QStringLiteral("Datei \"") + quelle +
             QStringLiteral("\"kann nicht auf sich selbst kopiert werden"));
        return false;
    }
    freier_Zielname(ziel);
    QDir().mkpath(ordnerVon(ziel));
    // Only the decision to overwrite may replace a file; a file that appeared at a free
    // name in the meantime is never replaced.
    const bool ok = Ueberschreibmodus == 1 ? verschiebenErsetzend(quelle, ziel)
                                           : umbenennenOhneErsetzen(quelle, ziel);
    if (!ok)
        Info(QStringLiteral("Datei \"") + quelle + QStringLiteral("\"konnte nicht nach \"") + ziel +
             QStringLiteral("\" umbenannt werden"));
    return ok;
}

bool Kopie_vorbereiten(const QString& quelle, QString& ziel)
{
    schreibbarMachen(quelle);
    freier_Zielname(ziel);
    // Errors before a byte is copied (unreadable source, missing target folder) and a copy
    // that breaks off are told apart, as the two messages have always done.
    const QFileInfo zielordner(ordnerVon(ziel));
    if (!istRegulaereDatei(quelle) || !QFileInfo(quelle).isReadable() || !zielordner.isDir() ||
        !zielordner.isWritable()) {
        Fehler(QStringLiteral("Datei konnte nicht kopiert werden[2]"));
        return false;
    }
    return true;
}

void Kopie_misslungen()
{
    Fehler(QStringLiteral("Datei konnte nicht kopiert werden[1]"));
}

bool Datei_kopieren_mit_Frage(const QString& quelle, QString ziel)
{
    if (!Kopie_vorbereiten(quelle, ziel))
        return false;
    if (!dateiKopieren(quelle, ziel)) {
        Kopie_misslungen();
        return false;
    }
    return true;
}
