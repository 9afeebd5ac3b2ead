/*
 * Lists a folder's files into a picture list and a list of other files, and keeps the current
 * folder in the settings under Instanzschluessel. It reaches the main window only through the
 * Explorer pointer set by setzeExplorer. ordnerAuflisten reads the directory with readdir and
 * fstatat, builds each entry with eintragText (date texts cached by Tagesspeicher) and sorts both
 * entry lists together with their name lists. The global functions first write the remembered
 * folder, then ask the explorer, when one is set, to walk to the folder or list it; without an
 * explorer they only change the settings.
 */
#include "core/ordner.h"

#include "core/explorer.h"

#include "core/dateiklassen.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/programm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Not owned; set by setzeExplorer and read by the global functions below. Null means no window,
// and those calls then do nothing on screen.
kelvo::Explorer* g_explorer = nullptr;

// Separator between an entry's date and size part and its file name.
const QString trennerEintrag = QStringLiteral(" | ");

// The date texts of a time. Local dates change only at multiples of 15 minutes (time zone
// offsets and daylight saving steps are whole quarter hours), so the texts of the last quarter
// hour are reused without asking the C library, and each day's texts are made once.
class Tagesspeicher
{
public:
    const kelvo::Datumstexte& fuer(time_t t)
    {
        // Floor division by 900 seconds: subtracting 899 makes negative times round down. Worked:
        // -1 gives -900 / 900 = -1, while 0 to 899 give quarter 0.
        const qint64 viertel = (t >= 0 ? t : t - 899) / 900;
        // m_letzte guards the first call, when the initial m_viertel of 0 would otherwise match
        // quarter 0.
        if (m_letzte && viertel == m_viertel)
            return *m_letzte;
        struct tm tm {
        };
        localtime_r(&t, &tm);
        // One hash key per calendar day as yyyymmdd; tm_year counts from 1900 and tm_mon from 0,
        // hence the corrections.
        const int tag = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
        auto it = m_tage.find(tag);
        if (it == m_tage.end()) {
            char text[32];
            char schluessel[32];
            std::snprintf(text, sizeof text, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1,
                          tm.tm_year + 1900);
            std::snprintf(schluessel, sizeof schluessel, "%04d_%02d_%02d", tm.tm_year + 1900,
                          tm.tm_mon + 1, tm.tm_mday);
            it = m_tage.insert(tag, {QString::fromLatin1(text), QString::fromLatin1(schluessel)});
        }
        m_viertel = viertel;
        // m_letzte is set again right after any insert, so it never points into storage the hash
        // may have moved while growing.
        m_letzte = &it.value();
        return *m_letzte;
    }

private:
    QHash<int, kelvo::Datumstexte> m_tage;
    qint64 m_viertel = 0;
    const kelvo::Datumstexte* m_letzte = nullptr;
};

} // namespace

namespace kelvo
{

Explorer* explorer()
{
    return g_explorer;
}

void setzeExplorer(Explorer* e)
{
    g_explorer = e;
}

Fensterdienste& fensterdienste()
{
    // A function-local static, made on first use and shared for the whole run.
    static Fensterdienste dienste;
    return dienste;
}

bool dateiZeigen(const QString& pfad)
{
    // Pictures return true even when no preview callback is set. Other files go to the explorer,
    // if there is one, and return false.
    if (ist_Bilddatei(pfad)) {
        if (const auto& vorschau = fensterdienste().bildvorschauAnzeigen)
            vorschau(pfad);
        return true;
    }
    if (Explorer* e = explorer())
        e->dateiOeffnen(pfad);
    return false;
}

QString mitTrenner(const QString& ordner)
{
    if (ordner.endsWith(QLatin1Char('/')))
        return ordner;
    return ordner + QLatin1Char('/');
}

QString kurzeGroesse(qint64 bytes)
{
    return kelvo::zahlNachMuster(bytes, "# ### ###");
}

QString gepolsterteGroesse(qint64 bytes)
{
    return kelvo::zahlNachMuster(bytes, "000 000 000");
}

bool wirdGelistet(const QString& name, bool istOrdner)
{
    // ".ht" anywhere in the name lists it, folder or dot-file alike, so ".htaccess" shows.
    if (name.contains(QLatin1String(".ht")))
        return true;
    return !istOrdner && !name.startsWith(QLatin1Char('.'));
}

QString eintragText(const QString& name, qint64 groesse, const Datumstexte& datum, int sortierart)
{
    // Modes other than 1 and 2 show the bare name.
    if (sortierart != 1 && sortierart != 2)
        return name;
    // Built in one string: this runs once for every file of a listed folder.
    QString e;
    e.reserve(name.size() + 40);
    // Mode 1 gives key, " * ", short size, " | ", name; mode 2 gives padded size, " * ", date
    // text, " | ", name. The sortable key or zero-padded size in front makes text order equal date
    // order or size order.
    if (sortierart == 1) {
        e.append(datum.schluessel);
        e.append(QLatin1String(" * "));
        kelvo::zahlNachMuster(e, groesse, "# ### ###");
    } else {
        kelvo::zahlNachMuster(e, groesse, "000 000 000");
        e.append(QLatin1String(" * "));
        e.append(datum.text);
    }
    e.append(trennerEintrag);
    e.append(name);
    return e;
}

bool eintragVor(const QString& a, const QString& b)
{
    // Texts equal when folded are ordered by their exact text, so "a" and "A" always come in one
    // fixed order.
    const int c = a.toCaseFolded().compare(b.toCaseFolded());
    if (c != 0)
        return c < 0;
    return a < b;
}

namespace
{

// The order of the entries as the lists keep them, as their indexes.
std::vector<qsizetype> sortierfolge(const QStringList& eintraege)
{
    // Folding each text once and sorting on the folded keys is several times faster than a
    // case-insensitive comparison inside the sort.
    struct Schluessel {
        QString gefaltet;
        qsizetype index;
    };
    std::vector<Schluessel> schluessel;
    schluessel.reserve(size_t(eintraege.size()));
    for (qsizetype i = 0; i < eintraege.size(); ++i)
        schluessel.push_back({eintraege[i].toCaseFolded(), i});
    std::sort(schluessel.begin(), schluessel.end(),
              [&eintraege](const Schluessel& a, const Schluessel& b) {
                  const int c = a.gefaltet.compare(b.gefaltet);
                  if (c != 0)
                      return c < 0;
                  // The same tie rule as eintragVor, so the sort and single comparisons agree.
                  return eintraege[a.index] < eintraege[b.index];
              });
    std::vector<qsizetype> folge;
    folge.reserve(schluessel.size());
    for (const Schluessel& s : schluessel)
        folge.push_back(s.index);
    return folge;
}

void umordnen(QStringList& liste, const std::vector<qsizetype>& folge)
{
    QStringList geordnet;
    geordnet.reserve(liste.size());
    for (const qsizetype i : folge)
        geordnet.append(std::move(liste[i]));
    liste = std::move(geordnet);
}

} // namespace

void eintraegeSortieren(QStringList& eintraege)
{
    umordnen(eintraege, sortierfolge(eintraege));
}

void eintraegeSortieren(QStringList& eintraege, QStringList& namen)
{
    const std::vector<qsizetype> folge = sortierfolge(eintraege);
    umordnen(eintraege, folge);
    // Both lists get the permutation computed from the entries, keeping name i beside entry i.
    umordnen(namen, folge);
}

Ordnerinhalt ordnerAuflisten(const QString& ordner, int sortierart)
{
    Ordnerinhalt inhalt;
    const QByteArray pfad = QFile::encodeName(ordner);
    // O_DIRECTORY plus fdopendir keeps a descriptor for fstatat, so each name is looked up
    // relative to this folder without building full paths.
    const int ordnerFd = ::open(pfad.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerFd < 0)
        return inhalt;
    DIR* verzeichnis = ::fdopendir(ordnerFd);
    if (!verzeichnis) {
        ::close(ordnerFd);
        return inhalt;
    }
    const bool mitDaten = sortierart == 1 || sortierart == 2;
    Tagesspeicher tage;
    const Datumstexte keinDatum;
    while (const dirent* e = ::readdir(verzeichnis)) {
        const char* n = e->d_name;
        const bool ht = std::strstr(n, ".ht") != nullptr;
        // Cheap skips on d_type alone, before any stat: dot names and known folders that lack
        // ".ht".
        if (!ht && n[0] == '.')
            continue;
        if (!ht && e->d_type == DT_DIR)
            continue;
        struct stat st {
        };
        bool hatStat = false;
        bool istOrdner = e->d_type == DT_DIR;
        // A stat is needed for date and size, and when d_type cannot tell a folder (unknown type
        // or link).
        if (mitDaten || e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // A link counts as what it points to; a broken link as the link itself.
            hatStat = ::fstatat(ordnerFd, n, &st, 0) == 0 ||
                      ::fstatat(ordnerFd, n, &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (hatStat)
                istOrdner = S_ISDIR(st.st_mode);
        }
        // Links to folders and folders of unknown type are dropped here, once stat has told their
        // type.
        if (istOrdner && !ht)
            continue;
        const QString name = QFile::decodeName(n);
        QString eintrag;
        if (mitDaten) {
            // A failed stat gives empty date texts and size 0.
            const Datumstexte& datum = hatStat ? tage.fuer(st.st_mtim.tv_sec) : keinDatum;
            eintrag = eintragText(name, hatStat ? qint64(st.st_size) : 0, datum, sortierart);
        } else {
            eintrag = name;
        }
        if (ist_Bilddatei(name)) {
            inhalt.bilder.append(std::move(eintrag));
            inhalt.bildnamen.append(name);
        } else {
            inhalt.texte.append(std::move(eintrag));
            inhalt.textnamen.append(name);
        }
    }
    ::closedir(verzeichnis);
    eintraegeSortieren(inhalt.bilder, inhalt.bildnamen);
    eintraegeSortieren(inhalt.texte, inhalt.textnamen);
    return inhalt;
}

int bildlistenHoehe(qsizetype b, qsizetype t, int hoehe)
{
    // Pictures get four fifths only when they outnumber the other files and those are fewer than
    // 15. Worked: 40 pictures, 10 files and height 500 give 400; otherwise 100.
    if (b > t && t < 15)
        return 4 * hoehe / 5;
    return hoehe / 5;
}

} // namespace kelvo

QString Listeneintrag(const QString& name, qint64 groesse, const QDateTime& geaendert)
{
    kelvo::Datumstexte datum;
    // Builds the same pair of date texts that ordnerAuflisten makes, here from a QDateTime, so a
    // single entry matches the listed ones.
    datum.text = geaendert.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
    datum.schluessel = Datum_umstellen(datum.text);
    return kelvo::eintragText(name, groesse, datum, Sortierart);
}

QString aktueller_Ordner()
{
    QString ordner;
    // The tree's selection comes first, then the remembered folder; mitTrenner turns an empty
    // result into "/".
    if (g_explorer)
        ordner = g_explorer->baumOrdner();
    if (ordner.isEmpty())
        ordner = Einstellung_lesen(Instanzschluessel);
    return kelvo::mitTrenner(ordner);
}

void Ordner_merken(const QString& ordner)
{
    Einstellung_schreiben(Instanzschluessel, ordner);
}

void Ordner_zeigen(const QString& ordner)
{
    // A folder without its trailing separator is still that folder. Walking the tree only to
    // its parent while listing the folder itself would make every command on the selected
    // entries act on a file of that name in the parent.
    const QString pfad = ordner.isEmpty() ? ordner : kelvo::mitTrenner(ordner);
    Ordner_merken(pfad);
    if (g_explorer)
        g_explorer->ordnerZeigen(pfad);
}

void Ordner_einlesen(const QString& ordner)
{
    if (g_explorer)
        g_explorer->ordnerEinlesen(ordner);
}

void Datei_zeigen(const QString& pfad)
{
    Einstellung_schreiben(ist_Bilddatei(pfad)
                              ? QStringLiteral("Zuletzt gezeigtes Bild (vollstaendiger Pfad)")
                              : kelvo::schluesselLetzteDatei,
                          pfad);
    // The folder part, including its trailing "/". A path without "/" gives -1 + 1 = 0 characters,
    // an empty folder.
    Ordner_merken(pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1));
    // Reads back the folder remembered just above.
    Ordner_zeigen(Einstellung_lesen(Instanzschluessel));
}

namespace
{
QString gewaehlt(bool bilder)
{
    if (!g_explorer)
        return QString();
    // The explorer gives only the name; the current folder is put in front of it.
    const QString name = g_explorer->aktuelleDatei(bilder);
    if (name.isEmpty())
        return QString();
    return aktueller_Ordner() + name;
}
} // namespace

QString gewaehlte_Datei()
{
    return gewaehlt(false);
}

QString gewaehltes_Bild()
{
    return gewaehlt(true);
}

void Ansicht_aktualisieren()
{
    Ordner_zeigen(aktueller_Ordner());
}

QString kelvo::startordner(const QString& gemerkt)
{
    // A remembered folder is used as given, without checking that it still exists.
    if (!gemerkt.isEmpty())
        return mitTrenner(gemerkt);
    const QString bilder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!bilder.isEmpty() && QFileInfo(bilder).isDir())
        return mitTrenner(bilder);
    return mitTrenner(QDir::homePath());
}
