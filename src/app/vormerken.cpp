#include "app/vormerken.h"

#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/programm.h"
#include "core/signaltoene.h"
#include "platform/plattform.h"

#include <QFile>
#include <QFileInfo>

namespace kelvo
{

namespace
{

QString ordnerVon(const QString& pfad)
{
    const qsizetype i = pfad.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : pfad.left(i + 1);
}

QString nameVon(const QString& pfad)
{
    return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

void ladenFallsVorhanden(Vormerkart art)
{
    const QString datei = vormerkdatei(art);
    if (!QFileInfo::exists(datei))
        return;
    QStringList zeilen;
    if (textdateiLesen(datei, zeilen))
        vormerkliste(art) = zeilen;
}

// Copies or moves one marked file. Returns false on the same-folder error (the batch stops).
bool einfuegenEinzeln(const QString& quelle, const QString& zielordner, bool verschieben)
{
    const QString ziel = zielordner + nameVon(quelle);
    // A folder reached through a symbolic link is the same folder under another name; copied
    // onto itself and then deleted, the file would be gone.
    if (ordnerVon(quelle) == ordnerVon(ziel) || selbeDatei(ordnerVon(quelle), ordnerVon(ziel))) {
        Fehler(QStringLiteral("Sie können die Dateien nicht in den selben Order kopieren."));
        return false;
    }
    // The same file under two names (a hard link, a linked file) stays as it is.
    if (selbeDatei(quelle, ziel)) {
        Info(QStringLiteral("Datei \"") + quelle + QStringLiteral("\" ist dieselbe Datei wie \"") +
             ziel + QStringLiteral("\" und bleibt, wo sie ist."));
        return true;
    }
    if (!verschieben) {
        Datei_kopieren_mit_Frage(quelle, ziel);
        return true;
    }
    // A plain rename never replaces a file; an existing target or another file system goes
    // through the copy with its overwrite decision, and the source goes only after a whole copy.
    if (umbenennenOhneErsetzen(quelle, ziel))
        return true;
    if (Datei_kopieren_mit_Frage(quelle, ziel) && !QFile::remove(quelle))
        Fehler(QStringLiteral("Datei \"") + quelle +
               QStringLiteral("\" wurde nur kopiert, nicht verschoben: sie konnte an ihrem alten "
                              "Ort nicht gelöscht werden."));
    return true;
}

} // namespace

QStringList& vormerkliste(Vormerkart art)
{
    return art == Vormerkart::Bilder ? vorgemerkte_Bilder : vorgemerkte_Texte;
}

QString vormerkdatei(Vormerkart art)
{
    return Ini_Dateiname(art == Vormerkart::Bilder ? QStringLiteral("pfade_vorgemerktebilder")
                                                   : QStringLiteral("pfade_vorgemerktetexte"));
}

void vormerken(Vormerkart art, const QStringList& pfade)
{
    // The file keeps a path a line; a name with a line break would read back as other paths.
    QStringList gemerkt, abgelehnt;
    gemerkt.reserve(pfade.size());
    for (const QString& pfad : pfade)
        (hatZeilenumbruch(pfad) ? abgelehnt : gemerkt).append(pfad);
    vormerkliste(art) = gemerkt;
    textdateiSchreiben(vormerkdatei(art), gemerkt);
    if (abgelehnt.isEmpty())
        return;
    QString namen;
    for (const QString& pfad : std::as_const(abgelehnt))
        namen += QStringLiteral("\r") + einzeilig(pfad);
    Fehler(QStringLiteral("Dateien mit einem Zeilenumbruch im Namen können nicht vorgemerkt "
                          "werden:") +
           namen);
}

bool vorgemerkteEinfuegen(Vormerkart art, const QString& zielordner, bool verschieben,
                          const std::function<void(const QString&)>& fortschritt)
{
    const bool bilder = art == Vormerkart::Bilder;
    if (!bilder)
        Ueberschreibmodus = 0;
    ladenFallsVorhanden(art);
    const QStringList liste = vormerkliste(art);
    if (liste.isEmpty()) {
        Fehler(bilder ? QStringLiteral("Sie haben noch keine Bilder vorgemerkt.")
                      : QStringLiteral("Sie haben noch keine Dateien vorgemerkt."));
        return false;
    }
    QString listentext;
    for (const QString& pfad : liste)
        listentext += pfad + QStringLiteral("\r\n");
    const QString details = bilder ? listentext
                                   : QStringLiteral("In den Ordner \"") + zielordner +
                                         QStringLiteral("\" werden eingefügt.\r\n") + listentext;
    if (!Frage(QStringLiteral("Sollen die vorgemerkten Dateien hier eingefügt werden"), details))
        return false;
    if (verschieben &&
        !Frage(QStringLiteral("Wirklich verschieben?"),
               bilder ? QStringLiteral("Die Origi  nalbilder werden gelöscht!. Sie sind dann "
                                       "nur noch im neuen Ordner.")
                      : QStringLiteral("Die Originalbilder werden gelöscht!. Sie sind dann nur "
                                       "noch im neuen Ordner.")))
        return false;

    const double gemerkteTonlaenge = Tonlaenge;
    for (const QString& quelle : liste) {
        if (bilder && fortschritt) {
            fortschritt(nameVon(quelle));
            plattform().ereignisseVerarbeiten();
        }
        if (!einfuegenEinzeln(quelle, zielordner, verschieben)) {
            if (!bilder)
                Tonlaenge = gemerkteTonlaenge;
            return false;
        }
        // The tones of a stored overwrite decision stay short during the batch.
        if (!bilder && Tonlaenge > gemerkteTonlaenge / 32)
            Tonlaenge = gemerkteTonlaenge / 8;
    }
    if (!bilder) {
        Tonlaenge = gemerkteTonlaenge;
        Ueberschreibmodus = 0;
    }
    return true;
}

} // namespace kelvo
