#pragma once
// The one-way backup of a folder tree onto another drive: files missing there, or whose copy
// there is older at minute resolution, are copied (through a temporary name, keeping their
// time); nothing is ever deleted. The walk runs on the caller's thread; a window polls the
// state.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>

namespace kelvo
{

// "2016 05 20 10:23" in local time; at exactly midnight "2016 05 20 " (the date text has no
// time part then); "???" when there is no readable date.
QString Dateistempel(const struct timespec& zeit);
QString Dateistempel(const QString& pfad);

// Whether a target copy counts as older than its source. The stamps compare as text, so an
// unreadable source stamp ("???") sorts after every date and an unreadable target never counts
// as older. A FAT or exFAT volume on either side stores local time: after a daylight-saving
// change its times seem one hour off, so a copy exactly one hour older (within the volume's two
// seconds) with the same size is the same file.
struct Vergleichsdaten {
    QString stempel;
    qint64 sekunden = 0;
    qint64 groesse = -1;
};
bool Ziel_aelter(const Vergleichsdaten& quelle, const Vergleichsdaten& ziel, bool fatVolumen);

// True for the file systems that keep local time at two seconds (vfat, msdos, exfat).
bool istFatDateisystem(const QByteArray& typ);

// The target of quelle: its path below quellWurzel (the volume root of the source), with the
// leading folders weglassen removed when they are the path's first whole folders, placed below
// zielWurzel, inside zusatzordner (blanks trimmed) when one is given.
QString Sicherungsziel(const QString& quelle, const QString& quellWurzel, const QString& zielWurzel,
                       const QString& zusatzordner, const QString& weglassen);
// The same on the paths' bytes, so a name that is no valid UTF-8 keeps its bytes.
QByteArray Sicherungsziel(const QByteArray& quelle, const QByteArray& quellWurzel,
                          const QByteArray& zielWurzel, const QByteArray& zusatzordner,
                          const QByteArray& weglassen);

struct Sicherungsauftrag {
    QString ordner;
    QString quellWurzel;
    QString zielWurzel;
    QString zusatzordner;
    QString weglassen;
    bool unterordner = true;
};

// Where a running backup stands; written by the backup, read by the window.
struct Sicherungsstand {
    std::atomic<int> erfasst{0};
    std::atomic<int> kopiert{0};

    struct Anzeige {
        QString datei, ziel, dateistempel, zielstempel;
    };
    Anzeige anzeige() const;
    // Takes the report lines added since the last call.
    QStringList neueZeilen();

    void setzeAnzeige(Anzeige a);
    void zeile(const QString& z);

private:
    mutable std::mutex m_sperre;
    Anzeige m_anzeige;
    QStringList m_zeilen;
};

// Ordner_sichern over auftrag.ordner, names beginning with "." left out at every depth. Files
// are copied by the bytes of their names. Symbolic links are not followed nor copied; each
// gets a report line. The target's file system is synced once at the end. Returns false when
// stopped.
bool Ordner_sichern(const Sicherungsauftrag& auftrag, Sicherungsstand& stand,
                    const std::atomic<bool>& stopp);

// The last backup run that ended, kept in the settings, so that the site check can tell the
// pages changed since.
struct Sicherungsvermerk {
    Sicherungsauftrag auftrag;
    qint64 ende = 0;    // seconds since 1970 when the run ended
    quint64 geraet = 0; // the device number of the target's root then
};
void sicherungVermerken(const Sicherungsvermerk& v);
std::optional<Sicherungsvermerk> letzteSicherung();

// Whether a file below ordner has changed since the backup v, by the backup's own comparison
// (it would be copied again): against its copy where the target drive is there (its root on
// the same device as then, or a volume's root), else against the time the run ended. Empty
// when v did not take ordner. The test runs on any thread.
std::function<bool(const QString& pfad)> seitSicherungGeaendert(const Sicherungsvermerk& v,
                                                                const QString& ordner);

} // namespace kelvo
