#pragma once
// The walk over a folder tree that the backup to another drive and the file search share.
// It reports regular files only: symbolic links are neither followed nor reported, devices,
// FIFOs and sockets are skipped, and folders of pseudo file systems (proc, sysfs, devtmpfs …)
// are never entered. Folders given as left out (the walk's own target) are never entered
// either, also when they only come into being during the walk.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <ctime>
#include <functional>

namespace kelvo
{

// A regular file met by the walk. ordner ends with a separator. The name comes as the file
// system's bytes; it is decoded only when asked for. A name that is no valid UTF-8 does not
// survive the decoding: rohpfad() names the file as it is.
struct Baumdatei {
    const QString& ordner;
    const QByteArray& rohordner; // the folder's bytes, with a trailing separator
    QByteArrayView rohname;      // a NUL byte follows
    // The open folder (valid during the call) and a number of its own for each folder entered.
    int ordnerFd;
    quint64 ordnerNummer;
    // -1 (and no time) when the walk left the look at the file to its receiver (ohneStat).
    qint64 groesse;
    struct timespec geaendert;
    QString name() const { return QString::fromLocal8Bit(rohname); }
    QString pfad() const { return ordner + name(); }
    QByteArray rohpfad() const { return QByteArray(rohordner).append(rohname); }
};

struct Baumlaufoptionen {
    bool unterordner = true;
    // Names beginning with "." are left out: files, folders, or both.
    bool punktdateienAuslassen = false;
    bool punktordnerAuslassen = true;
    // Files the listing already names as regular ones are reported without a look at them:
    // groesse -1, no time. The receiver looks at those it needs itself, relative to ordnerFd.
    bool ohneStat = false;
    // Folders on another file system than the start folder are not entered.
    bool einDateisystem = false;
    // Folders never entered (nor anything below them), e.g. the walk's own target.
    QStringList auslassen;
    // Tested before every file and every folder; a set flag ends the walk.
    const std::atomic<bool>* stopp = nullptr;
    // Told the path of every symbolic link the walk passes by (names beginning with "." aside
    // where they are left out), for a report of what was not taken.
    std::function<void(const QString& pfad)> linkUebergangen;
};

class Baumlauf
{
public:
    explicit Baumlauf(Baumlaufoptionen optionen);

    // Walks ordner (with or without trailing separator), depth first in the order the file
    // system lists the entries: datei for every file, ordnerFertig after the files and
    // subfolders of a folder. Returns false when the walk was stopped.
    bool laufen(const QString& ordner, const std::function<void(const Baumdatei&)>& datei,
                const std::function<void(const QString& ordner)>& ordnerFertig = {});

    // Folders that could not be read, each with the reason ("pfad | Grund").
    const QStringList& fehler() const { return m_fehler; }

private:
    struct Zustand;
    bool ordnerLaufen(int fd, const QString& ordner, const QByteArray& rohordner, Zustand& z);

    Baumlaufoptionen m_optionen;
    QStringList m_fehler;
};

// True for the types of file systems that hold no user files (proc, sysfs, devtmpfs, cgroup …).
bool istPseudoDateisystem(const QByteArray& typ);

// The file-system type of the volume that holds pfad ("ext4", "vfat" …), from the mount
// table; empty when unknown.
QByteArray dateisystemTyp(const QString& pfad);

} // namespace kelvo
