#include "kleines_dateisystem.h"

#include <QFile>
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

} // namespace kelvo::test
