#include "editor/speichern.h"

#include "core/dateisystem.h"
#include "core/papierkorb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo
{

namespace
{

bool scheitern(QString* fehler, const QString& text)
{
    if (fehler)
        *fehler = text;
    return false;
}

// The old version into the bin, unless the bin already holds this hour's version. A deep
// folder's name is stored shortened, its whole name beside it.
bool alteFassungAblegen(const QString& pfad, const QByteArray& alt, QString* fehler)
{
    const QString lang = Papierkorb_Name(pfad, true);
    const QString ablage = papierkorbAblage(lang);
    const QByteArray ablageName = QFile::encodeName(ablage);
    struct stat st {
    };
    if (::lstat(ablageName.constData(), &st) == 0)
        return true;
    QDir().mkpath(QFileInfo(ablage).absolutePath());
    QString grund = QStringLiteral("Der Pfad konnte im Papierkorb nicht vermerkt werden.");
    if (papierkorbHerkunftMerken(lang, ablage)) {
        if (::link(alt.constData(), ablageName.constData()) == 0 || errno == EEXIST)
            return true;
        // Another file system (or one without hard links): a complete copy with its time.
        if (dateiKopieren(QFile::decodeName(alt), ablage, &grund))
            return true;
    }
    if (ablage != lang)
        papierkorbHerkunftVergessen(ablage);
    return scheitern(fehler, QStringLiteral("Die bisherige Fassung konnte nicht in den "
                                            "Papierkorb gelegt werden: ") +
                                 grund);
}

} // namespace

bool dokumentSicherSchreiben(const QString& pfad, const QByteArray& inhalt, QString* fehler)
{
    return dokumentSicherSchreiben(
        pfad,
        [&inhalt](const std::function<bool(QByteArrayView)>& schreiben) {
            return schreiben(QByteArrayView(inhalt));
        },
        fehler);
}

bool dokumentSicherSchreiben(const QString& pfad, const Inhaltserzeuger& erzeugen, QString* fehler)
{
    QString ziel = pfad;
    const QFileInfo info(pfad);
    if (info.isSymLink())
        ziel = info.canonicalFilePath().isEmpty() ? info.symLinkTarget() : info.canonicalFilePath();
    const QByteArray zielName = QFile::encodeName(ziel);
    struct stat alt {
    };
    const bool vorhanden = ::stat(zielName.constData(), &alt) == 0;
    if (vorhanden && !S_ISREG(alt.st_mode))
        return scheitern(fehler,
                         QStringLiteral("\"") + pfad + QStringLiteral("\" ist keine Datei"));

    Neufassung neu(ziel, vorhanden ? (alt.st_mode & 07777) : neueDateiModus());
    // The new version belongs to whoever owned the old one where we may say so (else it stays
    // ours) and keeps its permissions, which the creation mask might have narrowed.
    if (vorhanden)
        neu.besitzerSetzen(alt.st_uid, alt.st_gid);
    if (!neu.offen())
        return scheitern(fehler, QStringLiteral("Keine Datei im Ordner anlegbar: ") +
                                     neu.fehlertext());
    qint64 groesse = 0;
    const bool erzeugt = erzeugen([&](QByteArrayView stueck) {
        groesse += stueck.size();
        return neu.schreiben(stueck.data(), stueck.size());
    });
    bool abgelegt = false;
    QString grund;
    if (erzeugt && neu.abschliessen(groesse, &grund, [&](QString* f) {
            abgelegt = !vorhanden || alteFassungAblegen(pfad, zielName, f);
            return abgelegt;
        }))
        return true;
    if (!neu.fehlertext().isEmpty())
        return scheitern(fehler, QStringLiteral("Die Datei wurde nicht vollständig geschrieben: ") +
                                     neu.fehlertext());
    if (!abgelegt)
        return scheitern(fehler, grund);
    return scheitern(fehler, QStringLiteral("Die Datei konnte nicht ersetzt werden: ") + grund);
}

} // namespace kelvo
