/*
 * Commands on one folder's direct entries: renaming its files, measuring its subfolders, adding
 * owner write permission and checking folder names. Each command first takes a snapshot with
 * eintraege and then acts on each entry by name. Sizes come from dateisumme, which opens a folder
 * relative to a parent descriptor. Failed renames are gathered into one text instead of stopping
 * the loop.
 */
#include "core/ordnerbefehle.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/hilfen.h"
#include "core/ordner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// A link to a folder has istLink set and istOrdner clear, so commands that skip folders still
// reach the link itself.
struct Eintrag {
    QString name;
    bool istOrdner = false;
    bool istLink = false;
};

// Every entry of the folder but "." and "..", in the order of the file system. Links count
// as what they are, never as their target.
std::vector<Eintrag> eintraege(const QString& ordner)
{
    std::vector<Eintrag> liste;
    const QByteArray pfad = QFile::encodeName(ordner);
    // O_DIRECTORY makes a path that is no folder fail, which gives an empty list; the descriptor
    // also anchors the fstatat lookups below.
    const int fd = ::open(pfad.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return liste;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return liste;
    }
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        bool ordnerTyp = e->d_type == DT_DIR;
        bool linkTyp = e->d_type == DT_LNK;
        // Some file systems leave d_type unset, so the entry is asked with fstatat; if that fails
        // too, the entry counts as a plain file.
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {
            };
            const bool da = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            ordnerTyp = da && S_ISDIR(st.st_mode);
            linkTyp = da && S_ISLNK(st.st_mode);
        }
        liste.push_back({QFile::decodeName(e->d_name), ordnerTyp, linkTyp});
    }
    ::closedir(d);
    return liste;
}

// Bytes of the regular files directly in the folder opened relative to eltern, names
// beginning with "." skipped.
qint64 dateisumme(int eltern, const char* name)
{
    // O_NOFOLLOW makes a link standing in for the folder fail to open, so it measures 0.
    const int fd = ::openat(eltern, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return 0;
    }
    qint64 summe = 0;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN)
            continue;
        struct stat st {
        };
        // The entry's own stat decides, so a link whose type was unknown adds nothing.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            summe += st.st_size;
    }
    ::closedir(d);
    return summe;
}

QString groessenText(qint64 bytes)
{
    // Thousands of bytes, half up: 1499 bytes give 1, 1500 give 2.
    return kelvo::gepolsterteGroesse((bytes + 500) / 1000) + QStringLiteral(" KB");
}

QString umbenennungsfehler(const QString& alt, const QString& neu)
{
    // Each failure starts with a CR, which parts it from the one before when they are joined.
    return QStringLiteral("\rNicht umbenannt:") + alt + QStringLiteral(" in ") + neu;
}

} // namespace

QString Jahr_voranstellen(const QString& pfad, const QString& jahr)
{
    // Without any '/', trenner is -1, so name is the whole path and the year goes at its very
    // start: "x.jpg" with "2020" gives "2020x.jpg".
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    const QString name = pfad.mid(trenner + 1);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return pfad;
    try {
        if (Zahl_aus_Text(name) > 1900)
            return pfad;
    } catch (const kelvo::Zahlfehler&) {
        return pfad;
    }
    return pfad.left(trenner + 1) + jahr + name;
}

QString Ordner_vereinfachen(const QString& ordner)
{
    const QString basis = kelvo::mitTrenner(ordner);
    QString fehler;
    for (const Eintrag& e : eintraege(basis)) {
        if (e.istOrdner || e.name.startsWith(QLatin1Char('.')))
            continue;
        const QString alt = basis + e.name;
        const QString neu = Pfad_vereinfachen(alt);
        if (!kelvo::namenAendern(alt, neu))
            fehler += umbenennungsfehler(alt, neu);
    }
    if (!fehler.isEmpty())
        Fehler(fehler);
    return fehler;
}

QString Ordnergroesse_Text(const QString& ordner)
{
    return groessenText(dateisumme(AT_FDCWD, QFile::encodeName(ordner).constData()));
}

namespace kelvo
{

QString jahreszahlenVoranstellen(const QString& ordner)
{
    const QString basis = mitTrenner(ordner);
    QString fehler;
    for (const Eintrag& e : eintraege(basis)) {
        if (e.istOrdner || e.name.startsWith(QLatin1Char('.')))
            continue;
        const QString alt = basis + e.name;
        // The date of the entry itself: a link's target may lie anywhere.
        struct stat st {
        };
        // An entry that cannot be read is reported with its own name as both old and new.
        if (::lstat(QFile::encodeName(alt).constData(), &st) != 0) {
            fehler += umbenennungsfehler(alt, alt);
            continue;
        }
        // Whole seconds of the modification time, read as local time.
        const QString jahr =
            QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toString(QStringLiteral("yyyy"));
        const QString neu = Jahr_voranstellen(alt, jahr);
        if (!namenAendern(alt, neu))
            fehler += umbenennungsfehler(alt, neu);
    }
    return fehler;
}

QString unterordnerGroessen(const QString& ordner)
{
    const QString basis = mitTrenner(ordner);
    std::vector<QByteArray> namen;
    for (const Eintrag& e : eintraege(basis)) {
        if (e.istOrdner && !e.name.startsWith(QLatin1Char('.')))
            namen.push_back(QFile::encodeName(e.name));
    }
    // One slot per subfolder, written only by the thread that took its index, so no lock is needed
    // and the output keeps the listing order.
    std::vector<qint64> summen(namen.size(), 0);
    const int fd = ::open(QFile::encodeName(basis).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    std::atomic<size_t> naechster{0};
    // The atomic increment hands out each index exactly once across all threads; a thread stops at
    // its first index past the end.
    const auto arbeiten = [&] {
        for (size_t i = naechster++; i < namen.size(); i = naechster++)
            summen[i] = dateisumme(fd, namen[i].constData());
    };
    const unsigned kerne = std::max(1u, std::thread::hardware_concurrency());
    // One helper per 64 subfolders, capped at one less than the cores: 8 cores and 200 subfolders
    // give min(7, 3) = 3 helpers plus the calling thread. hardware_concurrency may report 0, hence
    // the max with 1.
    const size_t helfer = std::min<size_t>(kerne - 1, namen.size() / 64);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helfer; ++i)
        threads.emplace_back(arbeiten);
    // The calling thread works too; all helpers are joined before fd is closed, since they read
    // through it.
    arbeiten();
    for (std::thread& t : threads)
        t.join();
    ::close(fd);

    QString text;
    for (size_t i = 0; i < namen.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += groessenText(summen[i]) + QLatin1Char(' ') + basis + QFile::decodeName(namen[i]);
    }
    return text;
}

int schreibschutzEntfernen(const QString& ordner)
{
    const QString basis = mitTrenner(ordner);
    const int ordnerFd =
        ::open(QFile::encodeName(basis).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerFd < 0)
        return 0;
    int geaendert = 0;
    for (const Eintrag& e : eintraege(basis)) {
        if (e.istLink || !wirdGelistet(e.name, e.istOrdner))
            continue;
        // Opened without following a link, so an entry swapped for a link after the listing
        // is not followed either; the change goes through the opened entry.
        const int fd = ::openat(ordnerFd, QFile::encodeName(e.name).constData(),
                                O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {
        };
        if (::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
            // The /proc/self/fd name of the O_PATH descriptor leads chmod to the very entry opened
            // above, not to whatever the name now points at.
            const QByteArray selbst = "/proc/self/fd/" + QByteArray::number(fd);
            // Keeps the permission and special bits and adds owner write: 0444 becomes 0644. An
            // entry already writable is set to its own mode and still counted.
            if (::chmod(selbst.constData(), (st.st_mode & 07777) | S_IWUSR) == 0)
                ++geaendert;
        }
        ::close(fd);
    }
    ::close(ordnerFd);
    return geaendert;
}

QString ordnernameFehler(const QString& name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QStringLiteral("Ungültiger Ordnername \"") + name +
               QStringLiteral("\".\r\nDer Name darf kein \"/\" enthalten und nicht leer, \".\" "
                              "oder \"..\" sein.");
    return QString();
}

bool istLaufwerk(const QString& ordner)
{
    // canonicalFilePath resolves links and is empty for a path that does not exist; then the
    // cleaned path as written is used.
    QString pfad = QFileInfo(ordner).canonicalFilePath();
    if (pfad.isEmpty())
        pfad = QDir::cleanPath(ordner);
    if (pfad == QLatin1String("/") || pfad.isEmpty())
        return true;
    if (QStorageInfo(pfad).rootPath() == pfad)
        return true;
    struct stat selbst {
    };
    struct stat eltern {
    };
    // The parent, at least "/": "/home" gives "/", "/a/b" gives "/a".
    const QString oben = pfad.left(std::max<qsizetype>(pfad.lastIndexOf(QLatin1Char('/')), 1));
    // A device number differing from the parent's also marks a mount point.
    return ::stat(QFile::encodeName(pfad).constData(), &selbst) == 0 &&
           ::stat(QFile::encodeName(oben).constData(), &eltern) == 0 &&
           selbst.st_dev != eltern.st_dev;
}

} // namespace kelvo
