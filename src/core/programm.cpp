/*
 * Finds the program file and its folder through the platform, removes leftover temporary and side
 * files at start, and finds the lists of instances whose process has ended. The process id is read
 * from a list's name and checked with kill and /proc.
 */
#include "core/programm.h"

#include "core/dateisystem.h"
#include "core/papierkorb.h"
#include "platform/plattform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <signal.h>

QString Programmdatei()
{
    return kelvo::plattform().programmdatei();
}

QString Programmordner()
{
    QString ordner = QFileInfo(Programmdatei()).absolutePath();
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

QString Programmname()
{
    return QFileInfo(Programmdatei()).completeBaseName();
}

QString Instanzdatei()
{
    return Programmordner() + QStringLiteral("kelvo_gestartet.ini");
}

void Aufraeumen_beim_Start()
{
    // One time for every step, so all judge age against the same moment.
    const QDateTime jetzt = kelvo::plattform().jetzt();
    kelvo::liegengebliebeneTemporaerdateienEntfernen(Programmordner());
    kelvo::alteTemporaerdateienEntfernen(Programmordner(), jetzt);
    kelvo::alteTemporaerdateienEntfernen(Papierkorb_Ordner(), jetzt);
    kelvo::papierkorbSeitendateienAufraeumen(jetzt);
}

namespace kelvo
{

namespace
{

bool prozessLaeuft(qint64 prozess)
{
    // Ids of 0 or less are refused, since kill would address a process group; EPERM means the
    // process exists but belongs to another user.
    if (prozess <= 0 || (::kill(pid_t(prozess), 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(prozess));
    // An unreadable stat file leaves the process counted as running.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray angaben = stat.readAll();
    // The state letter follows the last ')', since the command name in parentheses may contain
    // one; "Z" marks a zombie.
    const qsizetype klammer = angaben.lastIndexOf(')');
    return klammer < 0 || angaben.mid(klammer + 2, 1) != "Z";
}

} // namespace

QStringList listenBeendeterInstanzen(const QString& programmordner, const QString& praefix,
                                     const QString& endung)
{
    QStringList beendet;
    const QStringList listen =
        QDir(programmordner).entryList({praefix + QLatin1Char('*') + endung}, QDir::Files);
    for (const QString& name : listen) {
        bool zahl = false;
        const qint64 prozess =
            name.mid(praefix.size(), name.size() - praefix.size() - endung.size())
                .toLongLong(&zahl);
        if (zahl && prozess > 0 && !prozessLaeuft(prozess))
            beendet.append(name);
    }
    return beendet;
}

} // namespace kelvo
