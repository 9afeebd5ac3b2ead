#pragma once
// A small tmpfs mounted for a test (needs root); shows full disks and moves across file
// systems (with MS_NOEXEC: a folder that holds no runnable program). isValid() is false where
// mounting is not possible, and grund() says why.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kelvo::test
{

class KleinesDateisystem
{
public:
    explicit KleinesDateisystem(int kilobytes, unsigned long mountFlags = 0);
    ~KleinesDateisystem();
    bool isValid() const { return m_eingehaengt; }
    QString grund() const { return m_grund; }
    QString pfad(const QString& rel = QString()) const;
    // Mounts it again read-only, as a write-protected card is.
    bool nurLesen();

private:
    QTemporaryDir m_dir;
    bool m_eingehaengt = false;
    QString m_grund;
};

// A small exFAT image mounted through exfat-fuse, as a camera card or stick is: no hard links
// and no never-replace rename. Needs root, a loop device, /dev/fuse and the packages
// exfatprogs and exfat-fuse; isValid() is false otherwise, and grund() says why.
class ExfatAbbild
{
public:
    ExfatAbbild();
    ~ExfatAbbild();
    bool isValid() const { return m_eingehaengt; }
    QString grund() const { return m_grund; }
    QString pfad(const QString& rel = QString()) const;

private:
    bool ausfuehren(const QString& programm, const QStringList& argumente,
                    QString* ausgabe = nullptr);
    QTemporaryDir m_dir;
    QString m_loop;
    bool m_eingehaengt = false;
    QString m_grund;
};

} // namespace kelvo::test
