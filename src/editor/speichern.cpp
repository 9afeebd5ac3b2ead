#include "editor/speichern.h"

#include "core/dateisystem.h"
#include "core/papierkorb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Creates a new file beside the target under a name the folder listing hides (leading dot);
// returns its descriptor or -1.
int temporaerAnlegen(const QString& ordner, mode_t modus, QByteArray& name)
{
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = QFile::encodeName(ordner + QStringLiteral("/.kelvo_") +
                                 QString::number(QRandomGenerator::global()->generate(), 16) +
                                 QStringLiteral(".tmp"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modus);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool allesSchreiben(int fd, const QByteArray& inhalt)
{
    const char* p = inhalt.constData();
    qsizetype rest = inhalt.size();
    while (rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        rest -= n;
    }
    return true;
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

    const mode_t modus = vorhanden ? (alt.st_mode & 07777) : 0666;
    QByteArray temp;
    alteTemporaerdateienEinmalEntfernen(QFileInfo(ziel).absolutePath());
    const int fd = temporaerAnlegen(QFileInfo(ziel).absolutePath(), modus, temp);
    if (fd < 0)
        return scheitern(fehler, QStringLiteral("Keine Datei im Ordner anlegbar: ") + errnoText());
    struct stat geschrieben {
    };
    const bool vollstaendig = allesSchreiben(fd, inhalt) && ::fsync(fd) == 0 &&
                              ::fstat(fd, &geschrieben) == 0 &&
                              geschrieben.st_size == inhalt.size();
    QString schreibfehler = vollstaendig ? QString() : errnoText();
    if (vorhanden) {
        // The new version belongs to whoever owned the old one where we may say so (else it
        // stays ours) and keeps its permissions, which the creation mask might have narrowed.
        [[maybe_unused]] const int eigentuemer = ::fchown(fd, alt.st_uid, alt.st_gid);
        ::fchmod(fd, modus);
    }
    if (::close(fd) != 0 && vollstaendig)
        schreibfehler = errnoText();
    if (!schreibfehler.isNull()) {
        ::unlink(temp.constData());
        return scheitern(fehler, QStringLiteral("Die Datei wurde nicht vollständig geschrieben: ") +
                                     schreibfehler);
    }

    if (vorhanden && !alteFassungAblegen(pfad, zielName, fehler)) {
        ::unlink(temp.constData());
        return false;
    }
    if (::rename(temp.constData(), zielName.constData()) != 0) {
        const QString grund = errnoText();
        ::unlink(temp.constData());
        return scheitern(fehler, QStringLiteral("Die Datei konnte nicht ersetzt werden: ") + grund);
    }
    // Make the rename itself durable.
    const int ordnerFd =
        ::open(QFile::encodeName(QFileInfo(ziel).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (ordnerFd >= 0) {
        ::fsync(ordnerFd);
        ::close(ordnerFd);
    }
    return true;
}

} // namespace kelvo
