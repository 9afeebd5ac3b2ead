#include "core/hilfsprogramme.h"

#include "core/dateisystem.h"
#include "core/programm.h"
#include "platform/plattform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kelvo
{

namespace
{

QByteArray ausRessource(const QString& name)
{
    QFile datei(QStringLiteral(":/hilfsprogramme/") + name);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return datei.readAll();
}

struct Zustand {
    Hilfsprogrammquelle quelle = ausRessource;
    // Private folder under the runtime folder, made at the first need in this run.
    QString laufzeitordner;
};

Zustand& zustand()
{
    static Zustand z;
    return z;
}

int wert(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'1' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return 0;
}

bool allesSchreiben(int fd, const QByteArray& bytes)
{
    qsizetype weg = 0;
    while (weg < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + weg, size_t(bytes.size() - weg));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        weg += n;
    }
    return true;
}

// Writes a runnable program under a temporary name beside pfad and renames it into place only
// when it is complete, so no half program is ever found under pfad.
bool programmSchreiben(const QString& pfad, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    const QFileInfo info(pfad);
    QByteArray tmp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                       info.fileName() + QStringLiteral(".kelvo-XXXXXX"));
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = allesSchreiben(fd, bytes) && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.constData(), QFile::encodeName(pfad).constData()) == 0;
    if (!ok)
        ::unlink(tmp.constData());
    return ok;
}

QString laufzeitordner()
{
    QString& ordner = zustand().laufzeitordner;
    if (!ordner.isEmpty() && QFileInfo(ordner).isDir())
        return ordner;
    ordner.clear();
    QString basis = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (basis.isEmpty())
        basis = QDir::tempPath();
    QByteArray muster = QFile::encodeName(basis + QStringLiteral("/kelvo-XXXXXX"));
    // mkdtemp makes the folder readable by its owner only.
    if (::mkdtemp(muster.data()))
        ordner = QFile::decodeName(muster);
    return ordner;
}

} // namespace

QByteArray hexDekodieren(QStringView hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype p = 0; p + 1 < hex.size(); p += 2)
        bytes.append(char(16 * wert(hex[p]) + wert(hex[p + 1])));
    return bytes;
}

void setzeHilfsprogrammquelle(Hilfsprogrammquelle quelle)
{
    zustand().quelle = quelle ? std::move(quelle) : Hilfsprogrammquelle(ausRessource);
}

bool ausfuehrbar(const QString& pfad)
{
    if (!istRegulaereDatei(pfad))
        return false;
    const QByteArray name = QFile::encodeName(pfad);
    // access() refuses X_OK on a noexec mount even for root; statvfs tells it for the folder.
    struct statvfs fs {
    };
    if (::statvfs(name.constData(), &fs) == 0 && (fs.f_flag & ST_NOEXEC))
        return false;
    return ::access(name.constData(), X_OK) == 0;
}

QString hilfsprogrammPfad(const QString& name)
{
    const QString ziel = Programmordner() + name;
    if (ausfuehrbar(ziel))
        return ziel;
    // A folder found unable to run it earlier in this run is not tried again.
    const QString frueher = zustand().laufzeitordner + QLatin1Char('/') + name;
    if (!zustand().laufzeitordner.isEmpty() && ausfuehrbar(frueher))
        return frueher;
    QByteArray bytes;
    // An existing file is used unchanged where it can run; one that cannot (a program folder
    // mounted noexec) is left alone and the private copy is used instead.
    if (!QFileInfo(ziel).exists() && !QFileInfo(ziel).isSymLink()) {
        bytes = zustand().quelle(name);
        if (programmSchreiben(ziel, bytes)) {
            if (ausfuehrbar(ziel))
                return ziel;
            QFile::remove(ziel);
        }
    }
    if (bytes.isEmpty())
        bytes = zustand().quelle(name);
    const QString ordner = bytes.isEmpty() ? QString() : laufzeitordner();
    if (ordner.isEmpty())
        return ziel;
    const QString kopie = ordner + QLatin1Char('/') + name;
    if (programmSchreiben(kopie, bytes) && ausfuehrbar(kopie))
        return kopie;
    return ziel;
}

} // namespace kelvo

bool Hex_in_Datei(const QString& hex, const QString& pfad)
{
    return kelvo::atomarSchreiben(pfad, kelvo::hexDekodieren(hex));
}

QString Hilfsprogramm_Pfad()
{
    return kelvo::hilfsprogrammPfad(QStringLiteral("kelvox"));
}

QString Konverter_Pfad()
{
    return kelvo::hilfsprogrammPfad(QStringLiteral("kelvohh"));
}

bool Hilfsprogramm_ausfuehren(const QString& programm, const QStringList& argumente)
{
    return kelvo::plattform().programmAusfuehren(programm, argumente) == 0;
}

void Hilfsprogramme_aufraeumen()
{
    QString& ordner = kelvo::zustand().laufzeitordner;
    if (!ordner.isEmpty())
        QDir(ordner).removeRecursively();
    ordner.clear();
}
