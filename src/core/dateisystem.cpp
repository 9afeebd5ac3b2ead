#include "core/dateisystem.h"

#include "core/programm.h"
#include "core/speicherseiten.h"
#include "platform/plattform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace kelvo
{

namespace
{

void setzeFehler(QString* fehler, const QString& text)
{
    if (fehler)
        *fehler = text;
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Whether a failed step of the never-replace rename means that the file system does not
// offer it (exFAT through FUSE refuses the flag with EINVAL and hard links with EPERM; network
// file systems answer EOPNOTSUPP), so the next step is to be tried.
bool nichtAngeboten(int fehlernummer)
{
    return fehlernummer == EINVAL || fehlernummer == ENOSYS || fehlernummer == EPERM ||
           fehlernummer == EOPNOTSUPP;
}

// renameat2 with RENAME_NOREPLACE; where the file system does not support the flag, link +
// unlink; where it has no hard links either (nor for folders), the checked rename.
int renameNoReplace(const QByteArray& von, const QByteArray& nach)
{
#ifdef SYS_renameat2
    constexpr unsigned int renameNoreplace = 1;
    long r = ::syscall(SYS_renameat2, AT_FDCWD, von.constData(), AT_FDCWD, nach.constData(),
                       renameNoreplace);
    if (r == 0)
        return 0;
    if (!nichtAngeboten(errno))
        return -1;
#endif
    if (::link(von.constData(), nach.constData()) == 0) {
        ::unlink(von.constData());
        return 0;
    }
    if (!nichtAngeboten(errno))
        return -1;
    return geprueftUmbenennen(von, nach);
}

} // namespace

int geprueftUmbenennen(const QByteArray& von, const QByteArray& nach)
{
    struct stat st {
    };
    if (::lstat(nach.constData(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return ::rename(von.constData(), nach.constData());
}

namespace
{

// Whether quelle's folder lets its entry be removed (a read-only folder or file system
// does not), asked before a move across file systems copies anything.
bool quelleLoeschbar(const QString& quelle, QString* fehler)
{
    const QByteArray ordner = QFile::encodeName(QFileInfo(quelle).absolutePath());
    if (::access(ordner.constData(), W_OK | X_OK) == 0)
        return true;
    setzeFehler(fehler, QStringLiteral("Quelle kann nicht gelöscht werden: ") + errnoText());
    return false;
}

} // namespace

namespace
{

QString temporaerlisteName(qint64 prozess)
{
    return QStringLiteral("temporaer-") + QString::number(prozess) + QStringLiteral(".lst");
}

// The temporary files of this process that are not renamed or removed yet, noted in a list
// of the instance in the program folder: a run killed half-way leaves them hidden in any
// folder it wrote to, and the next start removes them by this list. Each name is appended;
// once none is open the list is emptied, so it stays short however many files a batch writes.
class Temporaerliste
{
public:
    bool vermerken(const QByteArray& pfad)
    {
        const QMutexLocker halten(&m_sperre);
        const QByteArray liste =
            QFile::encodeName(Programmordner() + temporaerlisteName(::getpid()));
        if (liste != m_liste) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = ::open(liste.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            m_liste = liste;
            m_offen = 0;
        }
        if (m_fd < 0)
            return false;
        const QByteArray zeile = pfad.toPercentEncoding() + '\n';
        if (::write(m_fd, zeile.constData(), size_t(zeile.size())) != zeile.size())
            return false;
        ++m_offen;
        return true;
    }
    void streichen()
    {
        const QMutexLocker halten(&m_sperre);
        if (m_offen > 0 && --m_offen == 0 && m_fd >= 0) {
            [[maybe_unused]] const int leer = ::ftruncate(m_fd, 0);
        }
    }

private:
    QMutex m_sperre;
    QByteArray m_liste;
    int m_fd = -1;
    int m_offen = 0;
};

Temporaerliste& temporaerliste()
{
    static Temporaerliste liste;
    return liste;
}

} // namespace

// The temporary name beside ziel: a name near the limit of 255 bytes is shortened (never
// inside a UTF-8 sequence) to leave room for the additions.
QByteArray temporaerMuster(const QByteArray& ziel)
{
    const qsizetype trenner = ziel.lastIndexOf('/');
    QByteArray name = ziel.mid(trenner + 1);
    constexpr qsizetype zusatz = sizeof(".") - 1 + sizeof(".kelvo-XXXXXX") - 1;
    if (name.size() + zusatz > 255) {
        name.truncate(255 - zusatz);
        while (!name.isEmpty() && (uchar(name.back()) & 0xC0) == 0x80)
            name.chop(1);
        if (!name.isEmpty() && uchar(name.back()) >= 0xC0)
            name.chop(1);
    }
    return ziel.left(trenner + 1) + '.' + name + ".kelvo-XXXXXX";
}

Neufassung::Neufassung(const QString& ziel, unsigned modus)
    : Neufassung(QFile::encodeName(QFileInfo(ziel).absoluteFilePath()), modus)
{
}

Neufassung::Neufassung(const QByteArray& ziel, unsigned modus)
    : m_ziel(ziel), m_modus(modus & 07777)
{
    alteTemporaerdateienEinmalEntfernen(
        QFile::decodeName(ziel.left(std::max<qsizetype>(ziel.lastIndexOf('/'), 1))));
    m_temp = temporaerMuster(ziel);
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_fehler = errnoText();
        m_temp.clear();
        return;
    }
    m_vermerkt = temporaerliste().vermerken(m_temp);
}

unsigned neueDateiModus()
{
    // The creation mask narrows a new file's bits as it would for any program's new file;
    // it can only be read by setting it.
    static const mode_t maske = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return 0666 & ~unsigned(maske);
}

Neufassung::~Neufassung()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    if (m_vermerkt)
        temporaerliste().streichen();
}

bool Neufassung::schreiben(const char* daten, qint64 laenge)
{
    if (m_fd < 0 || !m_ok)
        return false;
    while (laenge > 0) {
        const ssize_t n = ::write(m_fd, daten, size_t(laenge));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            m_fehler = errnoText();
            m_ok = false;
            return false;
        }
        daten += n;
        laenge -= n;
        m_geschrieben += n;
    }
    return true;
}

bool Neufassung::abschliessen(qint64 erwarteteGroesse, QString* fehler,
                              const std::function<bool(QString* fehler)>& vorDemErsetzen)
{
    if (m_fd < 0) {
        setzeFehler(fehler, m_fehler);
        return false;
    }
    struct stat st {
    };
    bool ok = m_ok && ::fstat(m_fd, &st) == 0 &&
              st.st_size == (erwarteteGroesse < 0 ? m_geschrieben : erwarteteGroesse);
    if (m_ok && !ok && m_fehler.isEmpty())
        m_fehler = QStringLiteral("Datei unvollständig geschrieben");
    if (ok && m_uid >= 0) [[maybe_unused]]
        const int eigentuemer = ::fchown(m_fd, uid_t(m_uid), gid_t(m_gid));
    ok = ok && ::fchmod(m_fd, m_modus) == 0 && (!m_zeiten || ::futimens(m_fd, m_zeiten) == 0) &&
         (!m_syncen || ::fsync(m_fd) == 0);
    if (!ok && m_fehler.isEmpty())
        m_fehler = errnoText();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && ok) {
        m_fehler = errnoText();
        ok = false;
    }
    if (!ok) {
        setzeFehler(fehler, m_fehler);
        return false;
    }
    if (vorDemErsetzen && !vorDemErsetzen(fehler))
        return false;
    if (::rename(m_temp.constData(), m_ziel.constData()) != 0) {
        setzeFehler(fehler, errnoText());
        return false;
    }
    m_temp.clear();
    if (!m_syncen)
        return true;
    // Make the rename itself durable.
    const QByteArray ordner = m_ziel.left(std::max<qsizetype>(m_ziel.lastIndexOf('/'), 1));
    const int ordnerFd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerFd >= 0) {
        ::fsync(ordnerFd);
        ::close(ordnerFd);
    }
    return true;
}

bool atomarSchreiben(const QString& pfad, const QByteArray& bytes, QString* fehler)
{
    struct stat alt {
    };
    const bool vorhanden = ::stat(QFile::encodeName(pfad).constData(), &alt) == 0;
    Neufassung neu(pfad, vorhanden ? (alt.st_mode & 07777) : neueDateiModus());
    neu.schreiben(bytes);
    return neu.abschliessen(bytes.size(), fehler);
}

bool dateiKopieren(const QString& quelle, const QString& ziel, QString* fehler, bool syncen)
{
    return dateiKopieren(QFile::encodeName(quelle),
                         QFile::encodeName(QFileInfo(ziel).absoluteFilePath()), fehler, syncen);
}

bool dateiKopieren(const QByteArray& quelle, const QByteArray& ziel, QString* fehler, bool syncen)
{
    struct stat vorher {
    };
    if (::stat(quelle.constData(), &vorher) != 0 || !S_ISREG(vorher.st_mode)) {
        setzeFehler(fehler, QStringLiteral("keine Datei: ") + QFile::decodeName(quelle));
        return false;
    }
    const int ein = ::open(quelle.constData(), O_RDONLY | O_CLOEXEC);
    if (ein < 0) {
        setzeFehler(fehler, errnoText());
        return false;
    }
    struct stat st {
    };
    ::fstat(ein, &st);
    // The copy gets the source's permission bits and times, so it appears complete with them.
    Neufassung neu(ziel, st.st_mode & 0777);
    const struct timespec zeiten[2] = {st.st_atim, st.st_mtim};
    neu.zeitenSetzen(zeiten);
    if (!syncen)
        neu.ohneSync();
    // One buffer per thread: a fresh megabyte for each of thousands of small files costs more
    // than their copying.
    thread_local std::vector<char> puffer(1 << 20);
    bool ok = neu.offen();
    while (ok) {
        const ssize_t n = ::read(ein, puffer.data(), puffer.size());
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0 && neu.schreiben(puffer.data(), n);
    }
    const QString lesefehler = ok ? QString() : errnoText();
    ::close(ein);
    if (ok)
        return neu.abschliessen(st.st_size, fehler);
    setzeFehler(fehler, neu.fehlertext().isEmpty() ? lesefehler : neu.fehlertext());
    return false;
}

bool umbenennenOhneErsetzen(const QString& quelle, const QString& ziel, QString* fehler)
{
    const QByteArray von = QFile::encodeName(quelle);
    const QByteArray nach = QFile::encodeName(ziel);
    if (renameNoReplace(von, nach) == 0)
        return true;
    if (errno != EXDEV) {
        setzeFehler(fehler, errnoText());
        return false;
    }
    // Across file systems: copy completely, then delete the source.
    if (QFileInfo::exists(ziel)) {
        setzeFehler(fehler, QStringLiteral("Ziel existiert"));
        return false;
    }
    if (!istRegulaereDatei(quelle)) {
        setzeFehler(fehler,
                    QStringLiteral("Ordner können nicht zwischen Laufwerken verschoben werden"));
        return false;
    }
    if (!quelleLoeschbar(quelle, fehler))
        return false;
    const qint64 groesse = QFileInfo(quelle).size();
    if (!dateiKopieren(quelle, ziel, fehler))
        return false;
    if (QFileInfo(ziel).size() != groesse) {
        QFile::remove(ziel);
        setzeFehler(fehler, QStringLiteral("Kopie unvollständig"));
        return false;
    }
    // A move either happens whole or not at all: a copy beside a source that stays would be
    // taken for a finished move.
    if (!QFile::remove(quelle)) {
        QFile::remove(ziel);
        setzeFehler(fehler, QStringLiteral("Quelle nicht gelöscht"));
        return false;
    }
    return true;
}

QString freierZwischenname(const QString& ordner)
{
    static int zaehler = 0;
    const QString basis = ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
    for (;;) {
        const QString name =
            basis + QStringLiteral(".kelvo_umbenennen_%1_%2").arg(::getpid()).arg(++zaehler);
        struct stat st {
        };
        if (::lstat(QFile::encodeName(name).constData(), &st) != 0 && errno == ENOENT)
            return name;
    }
}

namespace
{

// Whether the folder lists an entry of exactly this name (byte by byte, whatever the file
// system takes for equal).
bool eintragVorhanden(const QString& ordner, const QString& name)
{
    DIR* d = ::opendir(QFile::encodeName(ordner).constData());
    if (!d)
        return false;
    const QByteArray gesucht = QFile::encodeName(name);
    bool gefunden = false;
    while (const dirent* e = ::readdir(d)) {
        if (gesucht == e->d_name) {
            gefunden = true;
            break;
        }
    }
    ::closedir(d);
    return gefunden;
}

} // namespace

bool namenAendern(const QString& quelle, const QString& ziel, QString* fehler)
{
    if (quelle == ziel)
        return true;
    const qsizetype t1 = quelle.lastIndexOf(QLatin1Char('/'));
    const qsizetype t2 = ziel.lastIndexOf(QLatin1Char('/'));
    const bool nurGrossKlein = t1 == t2 && quelle.left(t1) == ziel.left(t2) &&
                               quelle.compare(ziel, Qt::CaseInsensitive) == 0;
    if (nurGrossKlein) {
        struct stat a {
        };
        struct stat b {
        };
        // The file system finds the file itself under the new spelling: only a step through
        // another name changes the spelling. A file system through FUSE may give one file
        // other inode numbers under other spellings; there the folder not holding the new
        // spelling itself tells the same.
        if (::lstat(QFile::encodeName(quelle).constData(), &a) == 0 &&
            ::lstat(QFile::encodeName(ziel).constData(), &b) == 0 && a.st_dev == b.st_dev &&
            (a.st_ino == b.st_ino || !eintragVorhanden(ziel.left(t2 + 1), ziel.mid(t2 + 1)))) {
            const QString zwischen = freierZwischenname(quelle.left(t1 + 1));
            if (!umbenennenOhneErsetzen(quelle, zwischen, fehler))
                return false;
            if (umbenennenOhneErsetzen(zwischen, ziel, fehler))
                return true;
            umbenennenOhneErsetzen(zwischen, quelle);
            return false;
        }
    }
    return umbenennenOhneErsetzen(quelle, ziel, fehler);
}

bool verschiebenErsetzend(const QString& quelle, const QString& ziel, QString* fehler)
{
    if (!QFileInfo::exists(ziel))
        return umbenennenOhneErsetzen(quelle, ziel, fehler);
    if (!istRegulaereDatei(ziel)) {
        setzeFehler(fehler, QStringLiteral("Ziel ist keine Datei"));
        return false;
    }
    const QByteArray von = QFile::encodeName(quelle);
    const QByteArray nach = QFile::encodeName(ziel);
    if (::rename(von.constData(), nach.constData()) == 0)
        return true;
    if (errno != EXDEV) {
        setzeFehler(fehler, errnoText());
        return false;
    }
    // The old target is gone once the copy replaced it, so check first that the move can end.
    if (!quelleLoeschbar(quelle, fehler))
        return false;
    if (!dateiKopieren(quelle, ziel, fehler))
        return false;
    if (!QFile::remove(quelle)) {
        setzeFehler(fehler, QStringLiteral("Quelle nicht gelöscht"));
        return false;
    }
    return true;
}

bool istEigeneTemporaerdatei(const QString& name)
{
    static const QRegularExpression muster(
        QStringLiteral("^(\\..+\\.kelvo-[A-Za-z0-9]{6}|\\.kelvo_[0-9a-f]{1,8}\\.tmp)$"),
        QRegularExpression::DotMatchesEverythingOption);
    return muster.match(name).hasMatch();
}

int alteTemporaerdateienEntfernen(const QString& ordner, const QDateTime& jetzt)
{
    const qint64 grenze = jetzt.toSecsSinceEpoch() - 60;
    const QString basis = ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
    int entfernt = 0;
    for (const QString& name :
         QDir(basis).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (!istEigeneTemporaerdatei(name))
            continue;
        const QByteArray pfad = QFile::encodeName(basis + name);
        struct stat st {
        };
        // The change time moves with every write and cannot be set back, unlike the
        // modification time a copy gives its temporary file before the rename.
        if (::lstat(pfad.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_ctime >= grenze)
            continue;
        if (::unlink(pfad.constData()) == 0)
            ++entfernt;
    }
    return entfernt;
}

// Once a folder and run, so a batch into a large folder lists it only once.
void alteTemporaerdateienEinmalEntfernen(const QString& ordner)
{
    static QMutex sperre;
    static QSet<QString> erledigt;
    {
        const QMutexLocker halten(&sperre);
        if (erledigt.contains(ordner))
            return;
        erledigt.insert(ordner);
    }
    alteTemporaerdateienEntfernen(ordner, plattform().jetzt());
}

int liegengebliebeneTemporaerdateienEntfernen(const QString& programmordner)
{
    int entfernt = 0;
    for (const QString& name : listenBeendeterInstanzen(
             programmordner, QStringLiteral("temporaer-"), QStringLiteral(".lst"))) {
        QByteArray bytes;
        if (!regulaereDateiLesen(programmordner + name, bytes))
            continue;
        for (const QByteArray& zeile : bytes.split('\n')) {
            const QByteArray pfad = QByteArray::fromPercentEncoding(zeile);
            // Only a name of ours: a list changed by hand removes nothing else.
            const QString datei = QFile::decodeName(pfad);
            struct stat st {
            };
            if (!datei.startsWith(QLatin1Char('/')) ||
                !istEigeneTemporaerdatei(datei.mid(datei.lastIndexOf(QLatin1Char('/')) + 1)) ||
                ::lstat(pfad.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (::unlink(pfad.constData()) == 0)
                ++entfernt;
        }
        QFile::remove(programmordner + name);
    }
    return entfernt;
}

bool schreibbarMachen(const QString& pfad)
{
    QFile f(pfad);
    return f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
}

bool selbeDatei(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool istRegulaereDatei(const QString& pfad)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode);
}

bool regulaereDateiOeffnen(const QString& pfad, QFile& datei)
{
    const int fd =
        ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Regular files ignore the flag; clear it all the same for whoever reads on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!datei.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool regulaereDateiLesen(const QString& pfad, QByteArray& bytes)
{
    QFile datei;
    return regulaereDateiOeffnen(pfad, datei) && dateiGanzLesen(datei, bytes);
}

bool dateiGanzLesen(QFile& datei, QByteArray& bytes)
{
    // Read in one go into a buffer of the file's size; a file that grows meanwhile is read on
    // to its new end.
    const qint64 groesse = datei.size();
    bytes = QByteArray();
    QByteArray gelesen(qsizetype(groesse) + 1, Qt::Uninitialized);
    grosseSeiten(gelesen.data(), std::size_t(gelesen.size()));
    qint64 n = 0;
    for (;;) {
        if (n == gelesen.size())
            gelesen.resize(gelesen.size() + std::max<qsizetype>(gelesen.size() / 2, 65536));
        const ssize_t r =
            ::pread(int(datei.handle()), gelesen.data() + n, size_t(gelesen.size() - n), n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            break;
        n += r;
    }
    gelesen.resize(qsizetype(n));
    bytes = std::move(gelesen);
    return true;
}

} // namespace kelvo
