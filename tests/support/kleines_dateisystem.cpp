/*
 * Builds two throwaway file systems for tests inside a temporary folder: a tmpfs of chosen size
 * mounted on the folder itself, and an 8 MiB exFAT image. The image is attached to a loop device
 * and mounted through exfat-fuse on a subfolder. Each constructor stops at the first unmet
 * requirement, writes the reason into m_grund and leaves m_eingehaengt false. The destructors undo
 * only what was set up, and pfad() builds paths inside the mounted tree.
 */
#include "kleines_dateisystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace kelvo::test
{

KleinesDateisystem::KleinesDateisystem(int kilobytes, unsigned long mountFlags)
{
    if (::geteuid() != 0) {
        m_grund = QStringLiteral("mounting a tmpfs needs root");
        return;
    }
    const QByteArray ziel = QFile::encodeName(m_dir.path());
    const QByteArray optionen = "size=" + QByteArray::number(kilobytes) + "k";
    // The size option caps the file system; 64 gives "size=64k". mountFlags such as MS_NOEXEC are
    // passed on unchanged.
    if (::mount("tmpfs", ziel.constData(), "tmpfs", mountFlags, optionen.constData()) != 0) {
        m_grund = QStringLiteral("mount failed: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_eingehaengt = true;
}

KleinesDateisystem::~KleinesDateisystem()
{
    if (m_eingehaengt)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool KleinesDateisystem::nurLesen()
{
    // A remount keeps the files written so far and only changes the mount's flags.
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                MS_REMOUNT | MS_RDONLY, nullptr) == 0)
        return true;
    m_grund = QStringLiteral("remount failed: ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QString KleinesDateisystem::pfad(const QString& rel) const
{
    return m_dir.path() + QLatin1Char('/') + rel;
}

ExfatAbbild::ExfatAbbild()
{
    if (::geteuid() != 0) {
        m_grund = QStringLiteral("mounting an exFAT image needs root");
        return;
    }
    for (const char* programm : {"mkfs.exfat", "losetup", "mount.exfat-fuse", "umount"}) {
        if (QStandardPaths::findExecutable(QLatin1String(programm)).isEmpty()) {
            m_grund = QLatin1String(programm) +
                      QStringLiteral(" missing (packages exfatprogs, exfat-fuse)");
            return;
        }
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_grund = QStringLiteral("no /dev/fuse");
        return;
    }
    const QString abbild = m_dir.filePath(QStringLiteral("karte.img"));
    QFile datei(abbild);
    if (!datei.open(QIODevice::WriteOnly) || !datei.resize(8 * 1024 * 1024)) {
        m_grund = QStringLiteral("image not created");
        return;
    }
    datei.close();
    QDir().mkpath(pfad());
    // losetup -f --show picks a free loop device and prints its name into m_loop. The destructor
    // detaches it whenever m_loop is set, even if the later mount failed.
    if (!ausfuehren(QStringLiteral("mkfs.exfat"), {abbild}) ||
        !ausfuehren(QStringLiteral("losetup"),
                    {QStringLiteral("-f"), QStringLiteral("--show"), abbild}, &m_loop))
        return;
    m_loop = m_loop.trimmed();
    // exfat-fuse run by root wants a block device, not the image file itself.
    if (!ausfuehren(QStringLiteral("mount.exfat-fuse"), {m_loop, pfad()}))
        return;
    m_eingehaengt = true;
}

ExfatAbbild::~ExfatAbbild()
{
    if (m_eingehaengt)
        ausfuehren(QStringLiteral("umount"), {pfad()});
    if (!m_loop.isEmpty())
        ausfuehren(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop});
}

bool ExfatAbbild::ausfuehren(const QString& programm, const QStringList& argumente,
                             QString* ausgabe)
{
    QProcess p;
    p.start(programm, argumente);
    // Not finishing within 60 s, a crash and a nonzero exit all count as failure. m_grund then
    // names the program and its stderr, replacing any earlier reason.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_grund = programm + QStringLiteral(" failed: ") +
                  QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }
    if (ausgabe)
        *ausgabe = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
}

QString ExfatAbbild::pfad(const QString& rel) const
{
    // The mount point is the karte subfolder next to the image file karte.img.
    return m_dir.filePath(QStringLiteral("karte")) + QLatin1Char('/') + rel;
}

} // namespace kelvo::test
