#include "files/sicherung.h"

#include "core/baumlauf.h"
#include "core/dateisystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo
{

QString Dateistempel(const struct timespec& zeit)
{
    struct tm t {
    };
    const time_t s = zeit.tv_sec;
    if (!::localtime_r(&s, &t) || t.tm_year + 1900 < 1 || t.tm_year + 1900 > 9999)
        return QStringLiteral("???");
    char text[64];
    if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0 && zeit.tv_nsec < 1000000)
        std::snprintf(text, sizeof text, "%04d %02d %02d ", t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday);
    else
        std::snprintf(text, sizeof text, "%04d %02d %02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday, t.tm_hour, t.tm_min);
    return QString::fromLatin1(text);
}

QString Dateistempel(const QString& pfad)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return QStringLiteral("???");
    return Dateistempel(st.st_mtim);
}

bool istFatDateisystem(const QByteArray& typ)
{
    return typ == "vfat" || typ == "msdos" || typ == "exfat" || typ == "fat";
}

bool Ziel_aelter(const Vergleichsdaten& quelle, const Vergleichsdaten& ziel, bool fatVolumen)
{
    if (!(ziel.stempel < quelle.stempel))
        return false;
    if (fatVolumen && quelle.stempel != QLatin1String("???") &&
        ziel.stempel != QLatin1String("???") && quelle.groesse == ziel.groesse &&
        std::llabs(quelle.sekunden - ziel.sekunden - 3600) <= 2)
        return false;
    return true;
}

namespace
{

QByteArray ohneTrenner(QByteArray s)
{
    while (s.startsWith('/'))
        s.remove(0, 1);
    while (s.endsWith('/'))
        s.chop(1);
    return s;
}

QByteArray mitTrenner(QByteArray s)
{
    if (!s.endsWith('/'))
        s += '/';
    return s;
}

// Creates ordner and its missing parents, by their bytes.
bool ordnerAnlegen(const QByteArray& ordner)
{
    struct stat st {
    };
    if (::stat(ordner.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const qsizetype trenner = ordner.lastIndexOf('/');
    if (trenner > 0 && !ordnerAnlegen(ordner.left(trenner)))
        return false;
    return ::mkdir(ordner.constData(), 0777) == 0 || errno == EEXIST;
}

} // namespace

QString Sicherungsziel(const QString& quelle, const QString& quellWurzel, const QString& zielWurzel,
                       const QString& zusatzordner, const QString& weglassen)
{
    return QFile::decodeName(Sicherungsziel(
        QFile::encodeName(quelle), QFile::encodeName(quellWurzel), QFile::encodeName(zielWurzel),
        QFile::encodeName(zusatzordner.trimmed()), QFile::encodeName(weglassen)));
}

QByteArray Sicherungsziel(const QByteArray& quelle, const QByteArray& quellWurzel,
                          const QByteArray& zielWurzel, const QByteArray& zusatzordner,
                          const QByteArray& weglassen)
{
    const QByteArray wurzel = mitTrenner(quellWurzel);
    QByteArray rest = quelle.startsWith(wurzel) ? quelle.mid(wurzel.size()) : ohneTrenner(quelle);
    // Only whole leading folders: "abc" never cuts into "xabc" or "abcd".
    const QByteArray weg = ohneTrenner(weglassen);
    if (!weg.isEmpty() && rest.startsWith(weg + '/'))
        rest = rest.mid(weg.size() + 1);
    QByteArray ziel = mitTrenner(zielWurzel);
    const QByteArray zusatz = ohneTrenner(zusatzordner.trimmed());
    if (!zusatz.isEmpty())
        ziel += zusatz + '/';
    return ziel + rest;
}

Sicherungsstand::Anzeige Sicherungsstand::anzeige() const
{
    std::lock_guard<std::mutex> l(m_sperre);
    return m_anzeige;
}

QStringList Sicherungsstand::neueZeilen()
{
    std::lock_guard<std::mutex> l(m_sperre);
    QStringList z;
    z.swap(m_zeilen);
    return z;
}

void Sicherungsstand::setzeAnzeige(Anzeige a)
{
    std::lock_guard<std::mutex> l(m_sperre);
    m_anzeige = std::move(a);
}

void Sicherungsstand::zeile(const QString& z)
{
    std::lock_guard<std::mutex> l(m_sperre);
    m_zeilen.append(z);
}

bool Ordner_sichern(const Sicherungsauftrag& auftrag, Sicherungsstand& stand,
                    const std::atomic<bool>& stopp)
{
    const QString start =
        QFile::decodeName(mitTrenner(QFile::encodeName(QDir::cleanPath(auftrag.ordner))));
    // The walk's own target is never walked, also when it lies inside the source tree.
    const QString zielordner = Sicherungsziel(start, auftrag.quellWurzel, auftrag.zielWurzel,
                                              auftrag.zusatzordner, auftrag.weglassen);
    const bool fat = istFatDateisystem(dateisystemTyp(auftrag.zielWurzel)) ||
                     istFatDateisystem(dateisystemTyp(start));
    Baumlaufoptionen optionen;
    optionen.unterordner = auftrag.unterordner;
    optionen.punktdateienAuslassen = true;
    optionen.punktordnerAuslassen = true;
    optionen.auslassen = {zielordner};
    optionen.stopp = &stopp;
    // Skipped by design, and listed so the report shows everything not taken.
    optionen.linkUebergangen = [&stand](const QString& pfad) {
        stand.zeile(QStringLiteral("---") + pfad +
                    QStringLiteral(" ist eine Verknüpfung (symbolischer Link) und wurde nicht "
                                   "kopiert"));
    };
    Baumlauf lauf(optionen);

    const QByteArray quellWurzel = QFile::encodeName(auftrag.quellWurzel);
    const QByteArray zielWurzel = QFile::encodeName(auftrag.zielWurzel);
    const QByteArray zusatzordner = QFile::encodeName(auftrag.zusatzordner.trimmed());
    const QByteArray weglassen = QFile::encodeName(auftrag.weglassen);
    QByteArray letzterZielordner;
    bool kopiert = false;
    // Datei_kopieren; a failure is its own report line after the file's line.
    const auto kopieren = [&](const QByteArray& quelle, const QByteArray& ziel,
                              const QString& zeile) {
        stand.kopiert.fetch_add(1, std::memory_order_relaxed);
        kopiert = true;
        stand.zeile(zeile);
        const QByteArray ordner = ziel.left(ziel.lastIndexOf('/'));
        if (ordner != letzterZielordner) {
            if (!ordnerAnlegen(ordner)) {
                stand.zeile(QStringLiteral("Datei konnte nicht kopiert werden [2]"));
                return;
            }
            letzterZielordner = ordner;
        }
        if (!dateiKopieren(quelle, ziel, nullptr, false))
            stand.zeile(QStringLiteral("Datei konnte nicht kopiert werden [1]"));
    };

    const auto datei = [&](const Baumdatei& d) {
        // The bytes name the file; the text is for the eye.
        const QByteArray rohquelle = d.rohpfad();
        const QString quelle = d.pfad();
        Vergleichsdaten q{Dateistempel(d.geaendert), qint64(d.geaendert.tv_sec), d.groesse};
        stand.erfasst.fetch_add(1, std::memory_order_relaxed);
        QString zeile = quelle + QStringLiteral("   ") + q.stempel;
        const QByteArray rohziel =
            Sicherungsziel(rohquelle, quellWurzel, zielWurzel, zusatzordner, weglassen);
        const QString ziel = QFile::decodeName(rohziel);
        struct stat st {
        };
        if (::stat(rohziel.constData(), &st) == 0) {
            const Vergleichsdaten z{Dateistempel(st.st_mtim), qint64(st.st_mtim.tv_sec),
                                    qint64(st.st_size)};
            stand.setzeAnzeige({quelle, ziel, q.stempel, z.stempel});
            if (!Ziel_aelter(q, z, fat))
                return;
            zeile = QStringLiteral("***") + zeile + QStringLiteral(" [") + z.stempel +
                    QStringLiteral("] Datei wurde kopiert, da vorhandene  Datei älter");
            kopieren(rohquelle, rohziel, zeile);
            return;
        }
        stand.setzeAnzeige({quelle, ziel, q.stempel, QStringLiteral("Existiert noch nicht")});
        zeile = QStringLiteral("+++") + zeile + QStringLiteral(" Auf ") + auftrag.zielWurzel +
                QStringLiteral(" neu");
        kopieren(rohquelle, rohziel, zeile);
    };
    const bool ganz = lauf.laufen(start, datei);
    for (const QString& f : lauf.fehler())
        stand.zeile(f);
    // The copies are not synced one by one: the whole file system once, before "Fertig".
    if (kopiert) {
        const int fd = ::open(QFile::encodeName(auftrag.zielWurzel).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
    return ganz && !stopp.load();
}

} // namespace kelvo
