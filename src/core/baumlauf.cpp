/*
 * Walks a folder tree depth first through open folder descriptors, handing regular files to one
 * callback and each finished folder to another. Before the walk, the mount table in
 * /proc/self/mountinfo is read to collect the devices of pseudo file systems, and folders on those
 * devices are not entered. laufen opens the start folder and passes its descriptor to
 * ordnerLaufen, which recurses with openat, so each subfolder is opened relative to its parent.
 * One Zustand carries the callbacks, the start device, the left-out folders, the folder counter
 * and the stop state through the whole recursion. dateisystemTyp reads the same table to name the
 * type of the volume holding a path.
 */
#include "core/baumlauf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelvo
{

namespace
{

// One mount-table line: the device from the major:minor field, the decoded mount point and the
// file-system type that follows the "-" separator.
struct Einhaengepunkt {
    dev_t geraet;
    QString pfad;
    QByteArray typ;
};

// The mount table's paths escape blanks, tabs, line breaks and backslashes as octal.
QString entschluesseln(const QByteArray& feld)
{
    QByteArray aus;
    aus.reserve(feld.size());
    for (qsizetype i = 0; i < feld.size(); ++i) {
        // Example: "\040" becomes a blank, as octal 040 is 32; a backslash not followed by three
        // octal digits is kept as it is.
        if (feld[i] == '\\' && i + 3 < feld.size()) {
            bool ok = false;
            const int wert = feld.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                aus.append(char(wert));
                i += 3;
                continue;
            }
        }
        aus.append(feld[i]);
    }
    return QFile::decodeName(aus);
}

std::vector<Einhaengepunkt> einhaengepunkte()
{
    std::vector<Einhaengepunkt> liste;
    QFile datei(QStringLiteral("/proc/self/mountinfo"));
    // An unreadable table gives an empty list: then no device counts as a pseudo file system and
    // dateisystemTyp returns empty.
    if (!datei.open(QIODevice::ReadOnly))
        return liste;
    // id parent major:minor root mountpoint options [optional…] - type source superoptions
    for (const QByteArray& zeile : datei.readAll().split('\n')) {
        const QList<QByteArray> felder = zeile.split(' ');
        // The number of optional fields varies, so the type is taken from the field after "-"
        // rather than from a fixed position.
        const qsizetype trenner = felder.indexOf("-");
        // At least five fields are needed for felder[4]; a blank last line and lines without a
        // type are skipped.
        if (felder.size() < 5 || trenner < 0 || trenner + 1 >= felder.size())
            continue;
        const QList<QByteArray> nummern = felder[2].split(':');
        if (nummern.size() != 2)
            continue;
        liste.push_back({makedev(nummern[0].toUInt(), nummern[1].toUInt()),
                         entschluesseln(felder[4]), felder[trenner + 1]});
    }
    return liste;
}

} // namespace

bool istPseudoDateisystem(const QByteArray& typ)
{
    static const std::set<QByteArray> pseudo = {
        "proc",        "sysfs",          "devtmpfs",    "devpts",    "cgroup", "cgroup2",
        "debugfs",     "tracefs",        "securityfs",  "pstore",    "bpf",    "configfs",
        "fusectl",     "mqueue",         "binfmt_misc", "hugetlbfs", "autofs", "nsfs",
        "efivarfs",    "selinuxfs",      "rpc_pipefs",  "nfsd",      "devfs",  "usbfs",
        "fuse.portal", "fuse.gvfsd-fuse"};
    // An exact, case-sensitive match, so a FUSE type other than the two listed counts as a real
    // file system.
    return pseudo.count(typ) > 0;
}

QByteArray dateisystemTyp(const QString& pfad)
{
    // The longest mount point that contains the path (the nearest existing folder of a path
    // not made yet).
    QString p = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    // Climbs to the nearest existing ancestor; "/" ends the climb even if it cannot be seen.
    while (!QFileInfo::exists(p) && p != QLatin1String("/"))
        p = QFileInfo(p).absolutePath();
    // Resolves links so the path compares with mount points as the kernel lists them.
    p = QFileInfo(p).canonicalFilePath();
    QByteArray typ;
    qsizetype laenge = -1;
    for (const Einhaengepunkt& e : einhaengepunkte()) {
        // The "/" suffix keeps "/mnt/ab" from matching the mount "/mnt/a"; the root mount contains
        // every path.
        const bool darin =
            p == e.pfad || e.pfad == QLatin1String("/") || p.startsWith(e.pfad + QLatin1Char('/'));
        // Of mounts on one point the last one listed is the one seen.
        if (darin && e.pfad.size() >= laenge) {
            // Example: for "/home/x/f" with "/" (ext4) and "/home" (btrfs), length 5 beats 1 and
            // btrfs is returned.
            laenge = e.pfad.size();
            typ = e.typ;
        }
    }
    return typ;
}

struct Baumlauf::Zustand {
    Zustand(const std::function<void(const Baumdatei&)>& d,
            const std::function<void(const QString&)>& f)
        : datei(d), ordnerFertig(f)
    {
    }
    // References to laufen's arguments, which outlive the Zustand made inside laufen.
    const std::function<void(const Baumdatei&)>& datei;
    const std::function<void(const QString&)>& ordnerFertig;
    dev_t startgeraet = 0;
    std::set<dev_t> pseudogeraete;
    struct Ausgelassen {
        QString pfad;
        // False until a stat of the path has succeeded; only then are geraet and knoten compared.
        bool bekannt = false;
        dev_t geraet = 0;
        ino_t knoten = 0;
    };
    std::vector<Ausgelassen> ausgelassen;
    // Counts folders entered in this run; the start folder gets 1.
    quint64 ordnerNummer = 0;
    // Once set it stays set, even if the flag is cleared later, so every level of the recursion
    // stops.
    bool gestoppt = false;

    bool stopp(const std::atomic<bool>* flag)
    {
        if (!gestoppt && flag && flag->load(std::memory_order_relaxed))
            gestoppt = true;
        return gestoppt;
    }

    // A folder the walk must not enter: by its path, or, for a left-out folder reached under
    // another name, by its device and inode. A left-out folder that did not exist yet is
    // looked up again, since the walk's own copies may have made it.
    bool auszulassen(const QString& pfad, const struct stat& st)
    {
        for (Ausgelassen& a : ausgelassen) {
            // The "/" suffix keeps a sibling such as "/a/bc" from being taken for "/a/b".
            if (pfad == a.pfad || pfad.startsWith(a.pfad + QLatin1Char('/')))
                return true;
            if (!a.bekannt) {
                struct stat at {
                };
                // Retried on every call while the left-out folder does not exist, so a folder
                // created mid-walk is found.
                if (::stat(QFile::encodeName(a.pfad).constData(), &at) == 0) {
                    a.bekannt = true;
                    a.geraet = at.st_dev;
                    a.knoten = at.st_ino;
                }
            }
            if (a.bekannt && a.geraet == st.st_dev && a.knoten == st.st_ino)
                return true;
        }
        return false;
    }
};

Baumlauf::Baumlauf(Baumlaufoptionen optionen) : m_optionen(std::move(optionen)) {}

bool Baumlauf::laufen(const QString& ordner, const std::function<void(const Baumdatei&)>& datei,
                      const std::function<void(const QString&)>& ordnerFertig)
{
    // Errors belong to one run.
    m_fehler.clear();
    Zustand z(datei, ordnerFertig);
    for (const Einhaengepunkt& e : einhaengepunkte())
        if (istPseudoDateisystem(e.typ))
            z.pseudogeraete.insert(e.geraet);
    for (const QString& a : m_optionen.auslassen)
        if (!a.isEmpty())
            z.ausgelassen.push_back({QDir::cleanPath(QFileInfo(a).absoluteFilePath())});

    // cleanPath drops a trailing separator except for "/", so the comparisons with left-out paths
    // match.
    QString start = QDir::cleanPath(ordner);
    const int fd = ::open(QFile::encodeName(start).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_fehler.append(start + QStringLiteral(" | ") + QString::fromLocal8Bit(strerror(errno)));
        // An unopenable start is an error, not a stop: true unless the stop flag is set.
        return !z.stopp(m_optionen.stopp);
    }
    struct stat st {
    };
    ::fstat(fd, &st);
    z.startgeraet = st.st_dev;
    // A start folder on a pseudo file system or left out gives true without any callback, not even
    // ordnerFertig.
    if (z.pseudogeraete.count(st.st_dev) || z.auszulassen(start, st)) {
        ::close(fd);
        return true;
    }
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');
    return ordnerLaufen(fd, start, QFile::encodeName(start), z);
}

// Takes over fd (an open folder).
bool Baumlauf::ordnerLaufen(int fd, const QString& ordner, const QByteArray& rohordner, Zustand& z)
{
    // Once opened, the stream owns fd and closedir closes it; on failure fd is closed here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        m_fehler.append(ordner + QStringLiteral(" | ") + QString::fromLocal8Bit(strerror(errno)));
        ::close(fd);
        return !z.stopp(m_optionen.stopp);
    }
    const Baumlaufoptionen& o = m_optionen;
    // Taken on entry, before any child, so a folder's number is below those of its subfolders.
    const quint64 nummer = ++z.ordnerNummer;
    while (!z.stopp(o.stopp)) {
        // readdir returns null both at the end and on failure; only a set errno tells them apart.
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            if (errno != 0)
                m_fehler.append(ordner + QStringLiteral(" | ") +
                                QString::fromLocal8Bit(strerror(errno)));
            break;
        }
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        // The type may be DT_UNKNOWN; such entries get an fstatat below.
        unsigned typ = e->d_type;
        const bool punkt = n[0] == '.';
        const auto linkMelden = [&] {
            if (o.linkUebergangen && !(punkt && o.punktdateienAuslassen))
                o.linkUebergangen(ordner + QFile::decodeName(n));
        };
        if (typ == DT_LNK)
            linkMelden();
        if (typ == DT_LNK || typ == DT_CHR || typ == DT_BLK || typ == DT_FIFO || typ == DT_SOCK)
            continue;
        // Skips unwanted folders the listing names before anything is opened.
        if (typ == DT_DIR && (!o.unterordner || (punkt && o.punktordnerAuslassen)))
            continue;
        if (typ == DT_REG && punkt && o.punktdateienAuslassen)
            continue;
        struct stat st {
        };
        // Only entries listed as DT_REG skip the stat; DT_UNKNOWN ones are still looked at.
        if (typ == DT_REG && o.ohneStat) {
            z.datei(Baumdatei{ordner,
                              rohordner,
                              QByteArrayView(n, qsizetype(std::strlen(n))),
                              fd,
                              nummer,
                              -1,
                              {0, 0}});
            continue;
        }
        if (typ != DT_DIR) {
            // AT_SYMLINK_NOFOLLOW so a link is seen as a link and reported, not followed; ENOENT
            // means the entry vanished since the listing and is not an error.
            if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    m_fehler.append(ordner + QFile::decodeName(n) + QStringLiteral(" | ") +
                                    QString::fromLocal8Bit(strerror(errno)));
                continue;
            }
            if (S_ISDIR(st.st_mode)) {
                typ = DT_DIR;
            } else if (!S_ISREG(st.st_mode)) {
                if (S_ISLNK(st.st_mode))
                    linkMelden();
                continue;
            }
        }
        if (typ != DT_DIR) {
            // Repeats the dot check for files whose type only fstatat revealed.
            if (punkt && o.punktdateienAuslassen)
                continue;
            z.datei(Baumdatei{ordner, rohordner, QByteArrayView(n, qsizetype(std::strlen(n))), fd,
                              nummer, qint64(st.st_size), st.st_mtim});
            continue;
        }
        // Repeats the folder checks for folders that were listed as DT_UNKNOWN.
        if (!o.unterordner || (punkt && o.punktordnerAuslassen))
            continue;
        // O_NOFOLLOW: a folder swapped for a link after the listing is not followed either.
        const int kind = ::openat(fd, n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (kind < 0) {
            // ELOOP and ENOTDIR mean the entry is no longer a folder (a link or another file now);
            // these are skipped silently.
            if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR)
                m_fehler.append(ordner + QFile::decodeName(n) + QStringLiteral(" | ") +
                                QString::fromLocal8Bit(strerror(errno)));
            continue;
        }
        ::fstat(kind, &st);
        const QString pfad = ordner + QFile::decodeName(n);
        // The device of the opened child decides, so a mount point reached from below is caught.
        if ((o.einDateisystem && st.st_dev != z.startgeraet) || z.pseudogeraete.count(st.st_dev) ||
            z.auszulassen(pfad, st)) {
            ::close(kind);
            continue;
        }
        // The result is not needed: a stop sets z.gestoppt, which ends this loop too.
        ordnerLaufen(kind, pfad + QLatin1Char('/'), rohordner + n + '/', z);
    }
    ::closedir(dir);
    // Called after the folder's whole subtree, never once the walk is stopped.
    if (z.ordnerFertig && !z.gestoppt)
        z.ordnerFertig(ordner);
    return !z.gestoppt;
}

} // namespace kelvo
