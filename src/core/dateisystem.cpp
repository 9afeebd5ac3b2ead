#include "core/dateisystem.h"

#include "platform/plattform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// renameat2 with RENAME_NOREPLACE; falls back to link + unlink where the file system
// does not support the flag.
int renameNoReplace(const QByteArray& von, const QByteArray& nach)
{
#ifdef SYS_renameat2
    constexpr unsigned int renameNoreplace = 1;
    long r = ::syscall(SYS_renameat2, AT_FDCWD, von.constData(), AT_FDCWD, nach.constData(),
                       renameNoreplace);
    if (r == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    if (::link(von.constData(), nach.constData()) != 0)
        return -1;
    ::unlink(von.constData());
    return 0;
}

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

bool atomarSchreiben(const QString& pfad, const QByteArray& bytes, QString* fehler)
{
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly)) {
        setzeFehler(fehler, datei.errorString());
        return false;
    }
    if (datei.write(bytes) != bytes.size() || !datei.flush()) {
        setzeFehler(fehler, datei.errorString());
        datei.cancelWriting();
        return false;
    }
    // QSaveFile does not fsync; make sure the bytes are on disk before the rename.
    if (::fsync(datei.handle()) != 0) {
        setzeFehler(fehler, errnoText());
        datei.cancelWriting();
        return false;
    }
    if (!datei.commit()) {
        setzeFehler(fehler, datei.errorString());
        return false;
    }
    return true;
}

bool dateiKopieren(const QString& quelle, const QString& ziel, QString* fehler)
{
    if (!istRegulaereDatei(quelle)) {
        setzeFehler(fehler, QStringLiteral("keine Datei: ") + quelle);
        return false;
    }
    const QByteArray von = QFile::encodeName(quelle);
    const int ein = ::open(von.constData(), O_RDONLY | O_CLOEXEC);
    if (ein < 0) {
        setzeFehler(fehler, errnoText());
        return false;
    }
    struct stat st {
    };
    ::fstat(ein, &st);
    const QFileInfo zielInfo(ziel);
    alteTemporaerdateienEinmalEntfernen(zielInfo.absolutePath());
    const QByteArray tmpOrdner = QFile::encodeName(zielInfo.absolutePath() + QLatin1Char('/'));
    QByteArray tmpName = QFile::encodeName(zielInfo.fileName());
    // A name near the limit of 255 bytes leaves no room for the temporary file's additions.
    constexpr qsizetype zusatz = sizeof(".") - 1 + sizeof(".kelvo-XXXXXX") - 1;
    if (tmpName.size() + zusatz > 255) {
        tmpName.truncate(255 - zusatz);
        while (!tmpName.isEmpty() && (uchar(tmpName.back()) & 0xC0) == 0x80)
            tmpName.chop(1); // no cut inside a UTF-8 sequence
        if (!tmpName.isEmpty() && uchar(tmpName.back()) >= 0xC0)
            tmpName.chop(1);
    }
    QByteArray tmp = tmpOrdner + '.' + tmpName + ".kelvo-XXXXXX";
    const int aus = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (aus < 0) {
        setzeFehler(fehler, errnoText());
        ::close(ein);
        return false;
    }
    bool ok = true;
    off_t geschrieben = 0;
    std::vector<char> puffer(1 << 20);
    while (ok) {
        const ssize_t n = ::read(ein, puffer.data(), puffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        ssize_t weg = 0;
        while (weg < n) {
            const ssize_t w = ::write(aus, puffer.data() + weg, size_t(n - weg));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            weg += w;
        }
        geschrieben += n;
    }
    if (ok && geschrieben != st.st_size) {
        errno = EIO;
        ok = false;
    }
    // Time and permissions go on the temporary file, so the target appears complete with
    // them; mkostemp alone would leave every copy readable by its owner only.
    const struct timespec zeiten[2] = {st.st_atim, st.st_mtim};
    ok = ok && ::fsync(aus) == 0 && ::fchmod(aus, st.st_mode & 0777) == 0 &&
         ::futimens(aus, zeiten) == 0;
    const int fehlerNr = errno;
    ok = (::close(aus) == 0) && ok;
    ::close(ein);
    if (ok && ::rename(tmp.constData(), QFile::encodeName(ziel).constData()) == 0)
        return true;
    errno = ok ? errno : fehlerNr;
    setzeFehler(fehler, errnoText());
    ::unlink(tmp.constData());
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
    if (!regulaereDateiOeffnen(pfad, datei))
        return false;
    bytes = datei.readAll();
    return datei.error() == QFileDevice::NoError;
}

} // namespace kelvo
