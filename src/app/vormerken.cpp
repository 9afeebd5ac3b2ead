#include "app/vormerken.h"

#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/programm.h"
#include "core/signaltoene.h"
#include "core/stapel.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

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

// One marked file, before its bytes are copied.
enum class Schritt {
    // The batch stops (the same-folder error).
    Abbruch,
    // Nothing to copy: the file is where it belongs, moved by a rename, or could not be copied.
    Erledigt,
    // Its bytes go to ziel.
    Kopieren,
};

// The questions and checks of one file on this thread; a rename is done at once.
Schritt vorbereiten(const QString& quelle, const QString& zielordner, bool verschieben,
                    QString& ziel)
{
    ziel = zielordner + nameVon(quelle);
    // A folder reached through a symbolic link is the same folder under another name; copied
    // onto itself and then deleted, the file would be gone.
    if (ordnerVon(quelle) == ordnerVon(ziel) || selbeDatei(ordnerVon(quelle), ordnerVon(ziel))) {
        Fehler(QStringLiteral("Sie können die Dateien nicht in den selben Order kopieren."));
        return Schritt::Abbruch;
    }
    // The same file under two names (a hard link, a linked file) stays as it is.
    if (selbeDatei(quelle, ziel)) {
        Info(QStringLiteral("Datei \"") + quelle + QStringLiteral("\" ist dieselbe Datei wie \"") +
             ziel + QStringLiteral("\" und bleibt, wo sie ist."));
        return Schritt::Erledigt;
    }
    // A plain rename never replaces a file; an existing target or another file system goes
    // through the copy with its overwrite decision, and the source goes only after a whole copy.
    if (verschieben && umbenennenOhneErsetzen(quelle, ziel))
        return Schritt::Erledigt;
    return Kopie_vorbereiten(quelle, ziel) ? Schritt::Kopieren : Schritt::Erledigt;
}

// A paste once its questions are answered: one file after another, each asked about on this
// thread and copied on a worker of the run.
struct Einfuegelauf {
    bool bilder = false;
    bool verschieben = false;
    QString zielordner;
    QStringList liste;
    std::function<void(const QString&)> fortschritt;
    std::function<void(bool)> ende;
    double gemerkteTonlaenge = 0;
    int naechste = 0;

    static void weiter(const std::shared_ptr<Einfuegelauf>& e, Stapellauf& lauf);
    void abschliessen(bool ganz);
    // After each file handled.
    void tonKuerzen() const
    {
        // The tones of a stored overwrite decision stay short during the batch.
        if (!bilder && Tonlaenge > gemerkteTonlaenge / 32)
            Tonlaenge = gemerkteTonlaenge / 8;
    }
};

void Einfuegelauf::weiter(const std::shared_ptr<Einfuegelauf>& e, Stapellauf& lauf)
{
    while (e->naechste < e->liste.size()) {
        const QString quelle = e->liste[e->naechste++];
        if (e->bilder && e->fortschritt)
            e->fortschritt(nameVon(quelle));
        QString ziel;
        switch (vorbereiten(quelle, e->zielordner, e->verschieben, ziel)) {
        case Schritt::Abbruch:
            e->abschliessen(false);
            return;
        case Schritt::Erledigt:
            e->tonKuerzen();
            continue;
        case Schritt::Kopieren:
            break;
        }
        Stapelauftrag kopie;
        kopie.anzahl = 1;
        kopie.threads = 1;
        kopie.arbeit = [quelle, ziel](int) {
            return dateiKopieren(quelle, ziel) ? QString() : QStringLiteral("[1]");
        };
        kopie.ende = [e, &lauf, quelle](const Stapelergebnis& ergebnis) {
            // Stopped before the copy began (the program ends).
            if (ergebnis.erledigt == 0) {
                e->abschliessen(false);
                return;
            }
            if (!ergebnis.fehler.isEmpty())
                Kopie_misslungen();
            else if (e->verschieben && !QFile::remove(quelle))
                Fehler(QStringLiteral("Datei \"") + quelle +
                       QStringLiteral("\" wurde nur kopiert, nicht verschoben: sie konnte an "
                                      "ihrem alten Ort nicht gelöscht werden."));
            e->tonKuerzen();
            weiter(e, lauf);
        };
        lauf.starten(std::move(kopie));
        return;
    }
    e->abschliessen(true);
}

void Einfuegelauf::abschliessen(bool ganz)
{
    if (!bilder) {
        Tonlaenge = gemerkteTonlaenge;
        if (ganz)
            Ueberschreibmodus = 0;
    }
    if (ende)
        ende(ganz);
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

void vorgemerkteEinfuegen(Vormerkart art, const QString& zielordner, bool verschieben,
                          Stapellauf& lauf, const std::function<void(bool)>& ende,
                          const std::function<void(const QString&)>& fortschritt)
{
    const bool bilder = art == Vormerkart::Bilder;
    const auto nichts = [&ende] {
        if (ende)
            ende(false);
    };
    if (!bilder)
        Ueberschreibmodus = 0;
    ladenFallsVorhanden(art);
    const QStringList liste = vormerkliste(art);
    if (liste.isEmpty()) {
        Fehler(bilder ? QStringLiteral("Sie haben noch keine Bilder vorgemerkt.")
                      : QStringLiteral("Sie haben noch keine Dateien vorgemerkt."));
        nichts();
        return;
    }
    QString listentext;
    for (const QString& pfad : liste)
        listentext += pfad + QStringLiteral("\r\n");
    const QString details = bilder ? listentext
                                   : QStringLiteral("In den Ordner \"") + zielordner +
                                         QStringLiteral("\" werden eingefügt.\r\n") + listentext;
    if (!Frage(QStringLiteral("Sollen die vorgemerkten Dateien hier eingefügt werden"), details) ||
        (verschieben &&
         !Frage(QStringLiteral("Wirklich verschieben?"),
                bilder ? QStringLiteral("Die Origi  nalbilder werden gelöscht!. Sie sind dann "
                                        "nur noch im neuen Ordner.")
                       : QStringLiteral("Die Originalbilder werden gelöscht!. Sie sind dann nur "
                                        "noch im neuen Ordner.")))) {
        nichts();
        return;
    }

    const auto e = std::make_shared<Einfuegelauf>();
    e->bilder = bilder;
    e->verschieben = verschieben;
    e->zielordner = zielordner;
    e->liste = liste;
    e->fortschritt = fortschritt;
    e->ende = ende;
    e->gemerkteTonlaenge = Tonlaenge;
    Einfuegelauf::weiter(e, lauf);
}

} // namespace kelvo
