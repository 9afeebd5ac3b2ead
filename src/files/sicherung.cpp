/*
 * Runs the one-way backup and keeps the record of the last run. Ordner_sichern walks the source
 * with Baumlauf and maps each file to its target with Sicherungsziel. It compares source and
 * target through Ziel_aelter (stamp text, seconds and size) and copies when the target is missing
 * or older. Progress goes into a Sicherungsstand that another thread reads under its mutex.
 * sicherungVermerken and letzteSicherung store and load a run under prefixed settings keys, and
 * seitSicherungGeaendert turns such a record into a later test of single files by the same
 * comparison.
 */
#include "files/sicherung.h"

#include "core/baumlauf.h"
#include "core/dateisystem.h"
#include "core/einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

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
    // The year range keeps the %04d field at four digits, so stamps of all years compare correctly
    // as text.
    if (!::localtime_r(&s, &t) || t.tm_year + 1900 < 1 || t.tm_year + 1900 > 9999)
        return QStringLiteral("???");
    char text[64];
    // Exactly midnight (less than a millisecond past it) gives the date with a trailing blank and
    // no time. That text is a prefix of every other stamp of the same day, so it sorts before
    // them: "yyyy mm dd " comes before "yyyy mm dd 00:01".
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
    // Equal stamps mean the same minute, so a target written within the source's minute is not
    // older.
    if (!(ziel.stempel < quelle.stempel))
        return false;
    // Example on a FAT side with equal sizes: source 10000 s, target 6400 s gives 10000 − 6400 −
    // 3600 = 0, within two seconds, so the target is not older. Only a target about one hour
    // behind the source is excused this way.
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
    // An existing path succeeds only when it is a folder; a file in its place makes the whole
    // creation fail.
    if (::stat(ordner.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const qsizetype trenner = ordner.lastIndexOf('/');
    // The recursion stops at the root: in "/x" the separator is at index 0, so no parent is
    // created for it.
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
    // Example: quelle "/media/a/fotos/reise/x.jpg", quellWurzel "/media/a", weglassen "fotos",
    // zielWurzel "/media/b", zusatzordner "kopie". rest is "fotos/reise/x.jpg", then
    // "reise/x.jpg", and the target is "/media/b/kopie/reise/x.jpg". A source outside quellWurzel
    // keeps its whole path, only without leading slashes.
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
    // Swapping under the lock hands out each line exactly once and leaves an empty list for new
    // lines.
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
    // Cleaned and given a trailing slash, so the path derived from it is the target folder of the
    // whole tree.
    const QString start =
        QFile::decodeName(mitTrenner(QFile::encodeName(QDir::cleanPath(auftrag.ordner))));
    // The walk's own target is never walked, also when it lies inside the source tree.
    const QString zielordner = Sicherungsziel(start, auftrag.quellWurzel, auftrag.zielWurzel,
                                              auftrag.zusatzordner, auftrag.weglassen);
    // FAT on either side switches on the one-hour allowance of Ziel_aelter for every file of the
    // run.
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
        // Counted and reported before the attempt, so the counter includes failed copies. The flag
        // asks for the sync at the end.
        stand.kopiert.fetch_add(1, std::memory_order_relaxed);
        kopiert = true;
        stand.zeile(zeile);
        const QByteArray ordner = ziel.left(ziel.lastIndexOf('/'));
        // ordnerAnlegen runs only when the target folder differs from the previous file's, so
        // consecutive files of one folder skip it.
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
        // An existing target is compared, and the window shows both stamps whether or not the file
        // is copied.
        if (::stat(rohziel.constData(), &st) == 0) {
            const Vergleichsdaten z{Dateistempel(st.st_mtim), qint64(st.st_mtim.tv_sec),
                                    qint64(st.st_size)};
            stand.setzeAnzeige({quelle, ziel, q.stempel, z.stempel});
            if (!Ziel_aelter(q, z, fat))
                return;
            // "***" marks a copy over an older target, "+++" a file new on the target, "---" a
            // link left out.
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
        // Opening the target root as a folder gives syncfs a descriptor on that file system. If it
        // cannot be opened, no sync happens.
        const int fd = ::open(QFile::encodeName(auftrag.zielWurzel).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
    // Also false when stopp is set, even if the walk reported itself whole.
    return ganz && !stopp.load();
}

namespace
{

const QString vermerkschluessel = QStringLiteral("Festplattenkopie_");

QString vermerkwert(const char* name)
{
    return Einstellung_lesen(vermerkschluessel + QLatin1String(name));
}

bool liegtIn(const QString& pfad, const QString& ordner)
{
    const QString o = QDir::cleanPath(ordner);
    const QString p = QDir::cleanPath(pfad);
    // Example: "/a/bc" is not in "/a/b" because the prefix tested is "/a/b/". The root "/" is
    // tested as it is, not as "//".
    return p == o || p.startsWith(o == QLatin1String("/") ? o : o + QLatin1Char('/'));
}

Vergleichsdaten vergleichsdaten(const QString& pfad)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return {QStringLiteral("???"), 0, -1};
    return {Dateistempel(st.st_mtim), qint64(st.st_mtim.tv_sec), qint64(st.st_size)};
}

} // namespace

void sicherungVermerken(const Sicherungsvermerk& v)
{
    const auto schreiben = [](const char* name, const QString& wert) {
        Einstellung_schreiben(vermerkschluessel + QLatin1String(name), wert);
    };
    schreiben("Ordner", v.auftrag.ordner);
    schreiben("Quellwurzel", v.auftrag.quellWurzel);
    schreiben("Zielwurzel", v.auftrag.zielWurzel);
    schreiben("Zusatzordner", v.auftrag.zusatzordner);
    schreiben("Weglassen", v.auftrag.weglassen);
    schreiben("Unterordner", v.auftrag.unterordner ? QStringLiteral("1") : QStringLiteral("0"));
    schreiben("Ende", QString::number(v.ende));
    schreiben("Geraet", QString::number(v.geraet));
}

std::optional<Sicherungsvermerk> letzteSicherung()
{
    Sicherungsvermerk v;
    v.auftrag.ordner = vermerkwert("Ordner");
    v.auftrag.quellWurzel = vermerkwert("Quellwurzel");
    v.auftrag.zielWurzel = vermerkwert("Zielwurzel");
    v.auftrag.zusatzordner = vermerkwert("Zusatzordner");
    v.auftrag.weglassen = vermerkwert("Weglassen");
    // Any value but "0", a missing one included, means subfolders are taken, as in
    // Sicherungsauftrag's default.
    v.auftrag.unterordner = vermerkwert("Unterordner") != QLatin1String("0");
    bool ok = false;
    v.ende = vermerkwert("Ende").toLongLong(&ok);
    v.geraet = vermerkwert("Geraet").toULongLong();
    // An end time that does not parse, or an empty folder or target root, leaves no usable record.
    if (!ok || v.auftrag.ordner.isEmpty() || v.auftrag.zielWurzel.isEmpty())
        return std::nullopt;
    return v;
}

std::function<bool(const QString& pfad)> seitSicherungGeaendert(const Sicherungsvermerk& v,
                                                                const QString& ordner)
{
    const Sicherungsauftrag a = v.auftrag;
    // Empty when ordner lies outside the backed-up folder, or below it while the run took no
    // subfolders.
    if (!liegtIn(ordner, a.ordner) ||
        (!a.unterordner && QDir::cleanPath(ordner) != QDir::cleanPath(a.ordner)))
        return {};
    struct stat st {
    };
    // The target counts as there when its path is on the device recorded for the run, or when it
    // is itself the root of a ready volume.
    const bool geraetDa = ::stat(QFile::encodeName(a.zielWurzel).constData(), &st) == 0 &&
                          quint64(st.st_dev) == v.geraet;
    const QStorageInfo laufwerk(a.zielWurzel);
    const bool da =
        geraetDa || (laufwerk.isValid() && laufwerk.isReady() &&
                     QDir::cleanPath(laufwerk.rootPath()) == QDir::cleanPath(a.zielWurzel));
    if (!da) {
        struct timespec ende {
        };
        // Without the drive, the copy's time is the end of the run at minute resolution. A file
        // stamped in a later minute counts as changed; one from the same minute does not.
        ende.tv_sec = time_t(v.ende);
        const Vergleichsdaten kopie{Dateistempel(ende), v.ende, -1};
        return [kopie](const QString& pfad) {
            return Ziel_aelter(vergleichsdaten(pfad), kopie, false);
        };
    }
    const bool fat = istFatDateisystem(dateisystemTyp(a.zielWurzel)) ||
                     istFatDateisystem(dateisystemTyp(a.ordner));
    return [a, fat](const QString& pfad) {
        const Vergleichsdaten ziel = vergleichsdaten(
            Sicherungsziel(pfad, a.quellWurzel, a.zielWurzel, a.zusatzordner, a.weglassen));
        // A copy that cannot be stat'ed counts as changed, since the backup would copy the file
        // anew.
        return ziel.groesse < 0 || Ziel_aelter(vergleichsdaten(pfad), ziel, fat);
    };
}

} // namespace kelvo
