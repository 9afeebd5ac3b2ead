#pragma once
// File operations that never lose a user's file: atomic replacement, copies that keep the
// modification time, and moves that never replace an existing file.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class QFile;

namespace kelvo
{

// How a new version of a file comes about: the one way this program replaces or creates a
// user's file. The bytes go into a temporary file beside the target (".<name>.kelvo-XXXXXX",
// hidden from the listing, noted in the instance's list of temporary files and cleared at the
// next start when a killed run left it), which is checked complete,
// synced, given its mode (and owner, time) and renamed over the target; the folder is synced
// after the rename. Until the rename the target is untouched; any failure removes the
// temporary file and leaves the target as it was.
class Neufassung
{
public:
    // A temporary file for ziel that gets the permission bits modus.
    Neufassung(const QString& ziel, unsigned modus);
    // The same for a target given by its bytes (a name that is no valid UTF-8).
    Neufassung(const QByteArray& ziel, unsigned modus);
    ~Neufassung();
    Neufassung(const Neufassung&) = delete;
    Neufassung& operator=(const Neufassung&) = delete;

    bool offen() const { return m_fd >= 0; }
    bool schreiben(const char* daten, qint64 laenge);
    bool schreiben(const QByteArray& bytes) { return schreiben(bytes.constData(), bytes.size()); }
    // Applied to the temporary file before it is renamed; both are optional.
    void besitzerSetzen(unsigned uid, unsigned gid) { m_uid = int(uid); m_gid = int(gid); }
    void zeitenSetzen(const struct timespec* zeiten) { m_zeiten = zeiten; }
    // Leaves out the syncs of the file and its folder, for a batch that syncs the whole
    // file system once at its end.
    void ohneSync() { m_syncen = false; }
    // Checks that erwarteteGroesse bytes were written (-1: what was written), syncs and
    // renames over the target. vorDemErsetzen runs after the file is complete and before the
    // rename; when it fails, nothing is replaced (its text is in fehler).
    bool abschliessen(qint64 erwarteteGroesse, QString* fehler,
                      const std::function<bool(QString* fehler)>& vorDemErsetzen = {});
    // The reason of a failed open or write.
    QString fehlertext() const { return m_fehler; }

private:
    QByteArray m_ziel;
    QByteArray m_temp;
    int m_fd = -1;
    unsigned m_modus = 0;
    int m_uid = -1;
    int m_gid = -1;
    const struct timespec* m_zeiten = nullptr;
    bool m_syncen = true;
    bool m_vermerkt = false;
    qint64 m_geschrieben = 0;
    bool m_ok = true;
    QString m_fehler;
};

// The permission bits of a new file under the process's creation mask.
unsigned neueDateiModus();

// Writes bytes as the new version of pfad (an existing file keeps its permissions). On
// failure pfad is unchanged and false is returned.
bool atomarSchreiben(const QString& pfad, const QByteArray& bytes, QString* fehler = nullptr);

// Copies quelle to ziel (replacing ziel) through a temporary file beside ziel, checks the
// size and gives the copy the source's modification time. With syncen false the copy is not
// synced: the caller syncs the target's file system when its batch is done (syncfs).
bool dateiKopieren(const QString& quelle, const QString& ziel, QString* fehler = nullptr,
                   bool syncen = true);
// The same for paths given by their bytes, so a name that is no valid UTF-8 is copied as it is.
bool dateiKopieren(const QByteArray& quelle, const QByteArray& ziel, QString* fehler = nullptr,
                   bool syncen = true);

// Renames quelle to ziel; an existing ziel makes it fail. Across file systems the file is
// copied (keeping its time) and the source deleted only after the copy is complete; a source
// that cannot be deleted leaves nothing behind at ziel and fails.
bool umbenennenOhneErsetzen(const QString& quelle, const QString& ziel, QString* fehler = nullptr);

// The last step of umbenennenOhneErsetzen, for file systems that take neither the
// never-replace flag nor hard links (exFAT through FUSE, some network shares): checks that
// nach is absent (EEXIST otherwise), then renames. Another program creating nach between the
// check and the rename is the one gap left there. Returns 0 or -1 with errno, as rename does.
int geprueftUmbenennen(const QByteArray& von, const QByteArray& nach);

// The rename of a batch or a command that gives a file or folder a new name in its folder:
// the same name is no rename at all (true, nothing done); a name that differs only in case and
// that the file system takes for the file itself (FAT camera cards) goes through a temporary
// name in the same folder; everything else is umbenennenOhneErsetzen.
bool namenAendern(const QString& quelle, const QString& ziel, QString* fehler = nullptr);

// A name in ordner that nothing holds yet, hidden from the listings, for a file on its way to
// its new name.
QString freierZwischenname(const QString& ordner);

// Like umbenennenOhneErsetzen, but replaces an existing regular file ziel atomically.
bool verschiebenErsetzend(const QString& quelle, const QString& ziel, QString* fehler = nullptr);

// The names of the temporary files this program writes beside a target: ".<name>.kelvo-XXXXXX"
// (copies) and ".kelvo_<hex>.tmp" (saved documents).
bool istEigeneTemporaerdatei(const QString& name);
// Removes the program's own temporary files in ordner that nothing has touched for a minute
// before jetzt: left by a save, copy or move that was killed half-way. Returns how many.
int alteTemporaerdateienEntfernen(const QString& ordner, const QDateTime& jetzt);
// The same before the program writes its first temporary file of the run into ordner.
void alteTemporaerdateienEinmalEntfernen(const QString& ordner);

// At start: removes the temporary files that instances which no longer run noted in their
// lists in programmordner ("temporaer-" + process id + ".lst"; every new version of a file
// notes its temporary file there until it is renamed or removed), wherever they were written,
// and the lists themselves. Returns how many files were removed.
int liegengebliebeneTemporaerdateienEntfernen(const QString& programmordner);

// Gives the owner write permission (the read-only flag of other systems).
bool schreibbarMachen(const QString& pfad);

// True when both paths exist and name the same file or folder (same device and inode, links
// followed): paths that differ as text may still be one file.
bool selbeDatei(const QString& a, const QString& b);

// True for an existing regular file (not a folder, device, FIFO or socket).
bool istRegulaereDatei(const QString& pfad);

// Opens pfad for reading into datei when it is a regular file. The open itself never waits
// (a FIFO would wait for a writer for good) and the check is made on the opened file, so a
// file swapped for a FIFO or device after an earlier check is refused as well.
bool regulaereDateiOeffnen(const QString& pfad, QFile& datei);
// Reads the whole regular file pfad; false when it is none or cannot be read completely.
bool regulaereDateiLesen(const QString& pfad, QByteArray& bytes);
// The same for a file opened by regulaereDateiOeffnen, from its start.
bool dateiGanzLesen(QFile& datei, QByteArray& bytes);

} // namespace kelvo
