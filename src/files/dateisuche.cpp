#include "files/dateisuche.h"

#include "core/baumlauf.h"
#include "core/dateiklassen.h"
#include "core/einstellungen.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvo
{

namespace
{

constexpr qsizetype Blockgroesse = 65536;
constexpr int Hoechstbloecke = 50;

struct Faltung {
    unsigned char klein[256];
    Faltung()
    {
        for (int i = 0; i < 256; ++i)
            klein[i] = (i >= 'A' && i <= 'Z') ? char(i + 32) : char(i);
    }
};
const Faltung faltung;

bool nurAscii(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128; });
}

} // namespace

Textsuche::Textsuche(const QString& text)
{
    m_kleintext = text.toLower();
    m_bytes = nurAscii(text);
    m_muster = m_bytes ? m_kleintext.toLatin1() : m_kleintext.toUtf8();
    const qsizetype m = m_muster.size();
    // Horspool's shifts over the folded bytes.
    std::fill(std::begin(m_sprung), std::end(m_sprung),
              (unsigned char)(std::min<qsizetype>(m, 255)));
    for (qsizetype i = 0; i + 1 < m; ++i)
        m_sprung[uchar(m_muster[i])] = (unsigned char)(std::min<qsizetype>(m - 1 - i, 255));
}

bool Textsuche::enthalten(const char* daten, qsizetype laenge) const
{
    const qsizetype m = m_muster.size();
    if (m == 0)
        return true;
    if (!m_bytes)
        return QString::fromUtf8(daten, laenge).toLower().contains(m_kleintext);
    const auto* h = reinterpret_cast<const unsigned char*>(daten);
    const auto* p = reinterpret_cast<const unsigned char*>(m_muster.constData());
    const unsigned char letztes = p[m - 1];
    qsizetype pos = 0;
#ifdef __SSE2__
    // Sixteen places at a time: those whose first and last bytes fit are compared in full. A
    // letter of the text meets both cases of a byte with the case bit set.
    const auto buchstabe = [](unsigned char c) { return c >= 'a' && c <= 'z'; };
    const __m128i erstesM = _mm_set1_epi8(char(p[0]));
    const __m128i letztesM = _mm_set1_epi8(char(letztes));
    const __m128i erstesBit = _mm_set1_epi8(buchstabe(p[0]) ? 0x20 : 0);
    const __m128i letztesBit = _mm_set1_epi8(buchstabe(letztes) ? 0x20 : 0);
    for (; pos + m - 1 + 16 <= laenge; pos += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + pos));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + pos + m - 1));
        const __m128i gleich = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, erstesBit), erstesM),
                                             _mm_cmpeq_epi8(_mm_or_si128(b, letztesBit), letztesM));
        for (unsigned maske = unsigned(_mm_movemask_epi8(gleich)); maske != 0; maske &= maske - 1) {
            const qsizetype s = pos + __builtin_ctz(maske);
            qsizetype i = 1;
            while (i < m - 1 && faltung.klein[h[s + i]] == p[i])
                ++i;
            if (i >= m - 1)
                return true;
        }
    }
#endif
    for (; pos + m <= laenge;) {
        const unsigned char c = faltung.klein[h[pos + m - 1]];
        if (c == letztes) {
            qsizetype i = m - 2;
            while (i >= 0 && faltung.klein[h[pos + i]] == p[i])
                --i;
            if (i < 0)
                return true;
        }
        pos += m_sprung[c];
    }
    return false;
}

Inhaltsergebnis Inhalt_enthaelt(const QString& pfad, const Textsuche& text, struct stat* angaben)
{
    if (angaben)
        *angaben = {};
    // O_NONBLOCK: a file swapped for a FIFO is refused instead of waited for.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Inhaltsergebnis::NichtGeoeffnet;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Inhaltsergebnis::NichtGeoeffnet;
    }
    if (angaben)
        *angaben = st;
    thread_local std::vector<char> inhalt(size_t(Blockgroesse) * Hoechstbloecke);
    const qsizetype ueber = text.ueberlappung();
    qsizetype laenge = 0;
    // Once the bytes the file had when opened are read, the read that would only tell the end
    // is spared (most files are shorter than one block).
    qint64 gesamt = 0;
    Inhaltsergebnis ergebnis = Inhaltsergebnis::KeinTreffer;
    for (int block = 0; block < Hoechstbloecke; ++block) {
        char* anfang = inhalt.data() + laenge;
        qsizetype gelesen = 0;
        while (gelesen < Blockgroesse && (st.st_size == 0 || gesamt < st.st_size)) {
            const ssize_t n = ::read(fd, anfang + gelesen, size_t(Blockgroesse - gelesen));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ::close(fd);
                return Inhaltsergebnis::Lesefehler;
            }
            if (n == 0)
                break;
            gelesen += n;
            gesamt += n;
        }
        const void* nul = std::memchr(anfang, 0, size_t(gelesen));
        const qsizetype teil = nul ? static_cast<const char*>(nul) - anfang : gelesen;
        // A text of bytes is searched in the new part and the seam before it; any other
        // text once over the whole content.
        if (ueber >= 0) {
            const qsizetype von = std::max<qsizetype>(0, laenge - ueber);
            if (text.enthalten(inhalt.data() + von, laenge + teil - von)) {
                ergebnis = Inhaltsergebnis::Treffer;
                break;
            }
        }
        laenge += teil;
        if (gelesen < Blockgroesse)
            break;
    }
    ::close(fd);
    if (ueber < 0 && text.enthalten(inhalt.data(), laenge))
        ergebnis = Inhaltsergebnis::Treffer;
    return ergebnis;
}

QString Datumspraefix(const struct timespec& zeit)
{
    struct tm t {
    };
    const time_t s = zeit.tv_sec;
    if (!::localtime_r(&s, &t) || t.tm_year + 1900 < 1 || t.tm_year + 1900 > 9999)
        return QStringLiteral("          *");
    char text[64];
    std::snprintf(text, sizeof text, "%04d %02d %02d*", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return QString::fromLatin1(text);
}

QString Treffertext(const QString& pfad, const struct timespec& zeit, bool nachDatum)
{
    return nachDatum ? Datumspraefix(zeit) + einzeilig(pfad) : einzeilig(pfad);
}

QString Megabyte_Text(qint64 bytes)
{
    bytes = std::max<qint64>(bytes, 0);
    QString ganz = QString::number(bytes / 1000000);
    for (qsizetype i = ganz.size() - 3; i > 0; i -= 3)
        ganz.insert(i, QLatin1Char(' '));
    QString bruch = QStringLiteral("%1").arg(bytes % 1000000, 6, 10, QLatin1Char('0'));
    while (bruch.endsWith(QLatin1Char('0')))
        bruch.chop(1);
    if (bruch.isEmpty())
        return ganz;
    if (bruch.size() > 3)
        bruch.insert(3, QLatin1Char(' '));
    return ganz + QLatin1Char(',') + bruch;
}

QString Suchstand::aktuell() const
{
    std::lock_guard<std::mutex> l(m_sperre);
    return m_aktuell;
}

void Suchstand::setzeAktuell(const QString& pfad)
{
    std::lock_guard<std::mutex> l(m_sperre);
    m_aktuell = pfad;
}

namespace
{

struct Treffer {
    QString eintrag;
    QString pfad;
};

// Files whose content is to be read, handed from the walk to the readers. The walk did not
// look at them: the reader counts them with the size of the opened file.
struct Inhaltsauftrag {
    QString pfad;
};

// Counts of examined files and bytes, kept by each thread and added to the window's counters
// now and then.
class Zaehlung
{
public:
    explicit Zaehlung(Suchstand& stand) : m_stand(stand) {}
    ~Zaehlung() { abgeben(); }
    void zaehlen(qint64 bytes)
    {
        ++m_dateien;
        m_bytes += bytes;
        if (m_dateien >= 64)
            abgeben();
    }
    void abgeben()
    {
        m_stand.bytes.fetch_add(m_bytes, std::memory_order_relaxed);
        m_stand.geprueft.fetch_add(m_dateien, std::memory_order_relaxed);
        m_dateien = 0;
        m_bytes = 0;
    }

private:
    Suchstand& m_stand;
    qint64 m_dateien = 0;
    qint64 m_bytes = 0;
};

// A file's size when it is still a regular file; -1 otherwise.
qint64 dateigroesse(int ordnerFd, const char* name)
{
    struct stat st {
    };
    if (::fstatat(ordnerFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

// Looks up the sizes of the files the walk hands over, on threads of their own, so the walk
// goes on with the listing meanwhile. The files come in stacks of one folder; each stack
// holds its own copy of the folder's descriptor.
class Nebenzaehlung
{
public:
    Nebenzaehlung(Suchstand& stand, const std::atomic<bool>& stopp) : m_stand(stand), m_stopp(stopp)
    {
        // A look at a file costs far more than listing it, and the looks keep every core busy:
        // one thread per core, two at least (the walk mostly waits for them).
        const int faeden = int(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
        for (int i = 0; i < faeden; ++i)
            m_faeden.emplace_back([this] { zaehlen(); });
    }
    ~Nebenzaehlung() { beenden(); }

    void hinzufuegen(const Baumdatei& d)
    {
        if (d.ordnerNummer != m_nummer || m_stapel.anzahl >= 256) {
            abgeben();
            m_nummer = d.ordnerNummer;
            // Copied while the walk still holds the folder open.
            m_stapel.fd = ::fcntl(d.ordnerFd, F_DUPFD_CLOEXEC, 0);
        }
        if (m_stapel.fd < 0) {
            // No descriptor left to copy: looked up here.
            const qint64 g = dateigroesse(d.ordnerFd, d.rohname.data());
            if (g >= 0)
                m_selbst.zaehlen(g);
            return;
        }
        m_stapel.namen.append(d.rohname.data(), d.rohname.size());
        m_stapel.namen.append('\0');
        ++m_stapel.anzahl;
    }

    // Waits until every size is counted.
    void beenden()
    {
        if (m_faeden.empty())
            return;
        abgeben();
        m_selbst.abgeben();
        {
            std::lock_guard<std::mutex> l(m_sperre);
            m_ende = true;
        }
        m_arbeit.notify_all();
        for (std::thread& t : m_faeden)
            t.join();
        m_faeden.clear();
    }

private:
    struct Stapel {
        int fd = -1;
        int anzahl = 0;
        QByteArray namen; // each ends with NUL
    };

    void abgeben()
    {
        if (m_stapel.anzahl == 0) {
            if (m_stapel.fd >= 0)
                ::close(m_stapel.fd);
            m_stapel = Stapel{};
            return;
        }
        std::unique_lock<std::mutex> l(m_sperre);
        // Bounded: the walk waits rather than piling up names.
        m_platz.wait(l, [this] { return m_stapel_liste.size() < 64; });
        m_stapel_liste.push_back(std::move(m_stapel));
        m_stapel = Stapel{};
        m_arbeit.notify_one();
    }

    void zaehlen()
    {
        Zaehlung z(m_stand);
        for (;;) {
            Stapel s;
            {
                std::unique_lock<std::mutex> l(m_sperre);
                m_arbeit.wait(l, [this] { return m_ende || !m_stapel_liste.empty(); });
                if (m_stapel_liste.empty())
                    return;
                s = std::move(m_stapel_liste.front());
                m_stapel_liste.pop_front();
            }
            m_platz.notify_one();
            for (const char* n = s.namen.constData(); n < s.namen.constData() + s.namen.size();
                 n += std::strlen(n) + 1) {
                if (m_stopp.load(std::memory_order_relaxed))
                    break;
                const qint64 g = dateigroesse(s.fd, n);
                if (g >= 0)
                    z.zaehlen(g);
            }
            ::close(s.fd);
            z.abgeben();
        }
    }

    Suchstand& m_stand;
    const std::atomic<bool>& m_stopp;
    Stapel m_stapel;
    quint64 m_nummer = 0;
    Zaehlung m_selbst{m_stand};
    std::mutex m_sperre;
    std::condition_variable m_arbeit;
    std::condition_variable m_platz;
    std::deque<Stapel> m_stapel_liste;
    bool m_ende = false;
    std::vector<std::thread> m_faeden;
};

class Leserei
{
public:
    Leserei(const Textsuche& text, bool nachDatum, Suchstand& stand, const std::atomic<bool>& stopp)
        : m_text(text), m_nachDatum(nachDatum), m_stand(stand), m_stopp(stopp)
    {
        for (int i = 0; i < 2; ++i)
            m_leser.emplace_back([this] { lesen(); });
    }

    void hinzufuegen(Inhaltsauftrag a)
    {
        std::unique_lock<std::mutex> l(m_sperre);
        // A bounded queue: the walk waits for the readers rather than piling up paths.
        m_platz.wait(l, [this] { return m_auftraege.size() < 4096; });
        m_auftraege.push_back(std::move(a));
        m_arbeit.notify_one();
    }

    // Waits for the readers and hands over their hits and unreadable files.
    void beenden(std::vector<Treffer>& treffer, QStringList& unlesbar)
    {
        {
            std::lock_guard<std::mutex> l(m_sperre);
            m_ende = true;
        }
        m_arbeit.notify_all();
        for (std::thread& t : m_leser)
            t.join();
        std::move(m_treffer.begin(), m_treffer.end(), std::back_inserter(treffer));
        unlesbar.append(m_unlesbar);
    }

private:
    void lesen()
    {
        Zaehlung zaehlung(m_stand);
        for (;;) {
            Inhaltsauftrag a;
            {
                std::unique_lock<std::mutex> l(m_sperre);
                m_arbeit.wait(l, [this] { return m_ende || !m_auftraege.empty(); });
                if (m_auftraege.empty())
                    return;
                a = std::move(m_auftraege.front());
                m_auftraege.pop_front();
            }
            m_platz.notify_one();
            if (m_stopp.load(std::memory_order_relaxed))
                continue;
            struct stat st {
            };
            const Inhaltsergebnis e = Inhalt_enthaelt(a.pfad, m_text, &st);
            // A file that cannot be opened is examined all the same.
            if (e == Inhaltsergebnis::NichtGeoeffnet)
                ::fstatat(AT_FDCWD, QFile::encodeName(a.pfad).constData(), &st,
                          AT_SYMLINK_NOFOLLOW);
            if (S_ISREG(st.st_mode))
                zaehlung.zaehlen(qint64(st.st_size));
            std::lock_guard<std::mutex> l(m_sperre);
            if (e == Inhaltsergebnis::Treffer) {
                m_treffer.push_back({Treffertext(a.pfad, st.st_mtim, m_nachDatum), a.pfad});
                m_stand.treffer.fetch_add(1, std::memory_order_relaxed);
            } else if (e == Inhaltsergebnis::NichtGeoeffnet) {
                m_unlesbar.append(QStringLiteral("Datei \"") + a.pfad +
                                  QStringLiteral("\" konnte nicht geöffnet werden"));
            } else if (e == Inhaltsergebnis::Lesefehler) {
                m_unlesbar.append(a.pfad + QStringLiteral(" | konnte nicht durchsucht werden"));
            }
        }
    }

    const Textsuche& m_text;
    const bool m_nachDatum;
    Suchstand& m_stand;
    const std::atomic<bool>& m_stopp;
    std::mutex m_sperre;
    std::condition_variable m_arbeit;
    std::condition_variable m_platz;
    std::deque<Inhaltsauftrag> m_auftraege;
    bool m_ende = false;
    std::vector<Treffer> m_treffer;
    QStringList m_unlesbar;
    std::vector<std::thread> m_leser;
};

// The name is compared with the whole path. A folder's part is lowered once for all its files,
// and with it the lengths of the name's beginnings it ends with, where a hit may go on into a
// file name. A file name of ASCII bytes is compared on its bytes, without decoding it.
class Namenspruefung
{
public:
    explicit Namenspruefung(const QString& name)
        : m_name(name.toLower()), m_ascii(nurAscii(m_name)), m_bytes(m_name.toLatin1())
    {
    }

    bool passt(const Baumdatei& d)
    {
        if (m_name.isEmpty())
            return true;
        if (d.ordnerNummer != m_nummer) {
            m_nummer = d.ordnerNummer;
            const QString klein = d.ordner.toLower();
            m_ordnerTreffer = klein.contains(m_name);
            m_anfaenge.clear();
            for (qsizetype k = 1; k < m_name.size(); ++k)
                if (klein.endsWith(QStringView(m_name).left(k)))
                    m_anfaenge.push_back(k);
        }
        if (m_ordnerTreffer)
            return true;
        const auto* n = reinterpret_cast<const unsigned char*>(d.rohname.data());
        const qsizetype laenge = d.rohname.size();
        if (m_ascii && std::all_of(n, n + laenge, [](unsigned char c) { return c < 128; })) {
            const auto* m = reinterpret_cast<const unsigned char*>(m_bytes.constData());
            const auto gleich = [&](qsizetype ab, qsizetype von, qsizetype anzahl) {
                for (qsizetype i = 0; i < anzahl; ++i)
                    if (faltung.klein[n[ab + i]] != m[von + i])
                        return false;
                return true;
            };
            for (qsizetype ab = 0; ab + m_bytes.size() <= laenge; ++ab)
                if (gleich(ab, 0, m_bytes.size()))
                    return true;
            for (const qsizetype k : m_anfaenge)
                if (m_bytes.size() - k <= laenge && gleich(0, k, m_bytes.size() - k))
                    return true;
            return false;
        }
        const QString datei = d.name().toLower();
        if (datei.contains(m_name))
            return true;
        for (const qsizetype k : m_anfaenge)
            if (datei.startsWith(QStringView(m_name).mid(k)))
                return true;
        return false;
    }

private:
    const QString m_name;
    const bool m_ascii;
    const QByteArray m_bytes;
    quint64 m_nummer = 0;
    bool m_ordnerTreffer = false;
    std::vector<qsizetype> m_anfaenge;
};

bool ohneInhalt(const QString& pfad)
{
    return ist_Bilddatei(pfad) || pfad.contains(QLatin1String(".doc"), Qt::CaseInsensitive) ||
           pfad.contains(QLatin1String(".pdf"), Qt::CaseInsensitive) ||
           pfad.contains(QLatin1String(".exe"), Qt::CaseInsensitive);
}

} // namespace

Suchergebnis Dateisuche(const Suchauftrag& auftrag, Suchstand& stand,
                        const std::atomic<bool>& stopp)
{
    Suchergebnis ergebnis;
    const Textsuche text(auftrag.text);
    Namenspruefung name(auftrag.name);
    Baumlaufoptionen optionen;
    optionen.unterordner = auftrag.unterordner;
    optionen.punktordnerAuslassen = true;
    optionen.punktdateienAuslassen = false;
    optionen.stopp = &stopp;
    // The walk only lists; sizes are looked up beside it, by the readers for the files they
    // open and by a thread of their own for the others.
    optionen.ohneStat = true;
    Baumlauf lauf(optionen);
    std::unique_ptr<Leserei> leserei;
    if (!text.leer())
        leserei = std::make_unique<Leserei>(text, auftrag.nachDatum, stand, stopp);
    Nebenzaehlung nebenzaehlung(stand, stopp);
    Zaehlung zaehlung(stand);

    std::vector<Treffer> treffer;
    qint64 gesehen = 0;
    const auto datei = [&](const Baumdatei& d) {
        if (++gesehen % 1000 == 0)
            stand.setzeAktuell(d.pfad());
        if (!name.passt(d)) {
            nebenzaehlung.hinzufuegen(d);
            return;
        }
        const QString pfad = d.pfad();
        if (leserei) {
            if (ohneInhalt(pfad))
                nebenzaehlung.hinzufuegen(d);
            else
                leserei->hinzufuegen({pfad});
            return;
        }
        // A hit is looked at here: it must still be a file, and its date may be needed.
        struct stat st {
        };
        if (d.groesse >= 0) {
            st.st_size = d.groesse;
            st.st_mtim = d.geaendert;
        } else if (::fstatat(d.ordnerFd, d.rohname.data(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                   !S_ISREG(st.st_mode)) {
            return;
        }
        zaehlung.zaehlen(qint64(st.st_size));
        treffer.push_back({Treffertext(pfad, st.st_mtim, auftrag.nachDatum), pfad});
        stand.treffer.fetch_add(1, std::memory_order_relaxed);
    };
    const bool ganz = lauf.laufen(auftrag.ordner, datei,
                                  [&](const QString& ordner) { stand.setzeAktuell(ordner); });
    if (leserei)
        leserei->beenden(treffer, ergebnis.unlesbar);
    nebenzaehlung.beenden();
    zaehlung.abgeben();
    for (const QString& f : lauf.fehler())
        ergebnis.unlesbar.append(f);
    ergebnis.gestoppt = !ganz || stopp.load();
    // Sorted once: as a sorted list box shows them, case aside.
    std::sort(treffer.begin(), treffer.end(), [](const Treffer& a, const Treffer& b) {
        const int c = a.eintrag.compare(b.eintrag, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return a.eintrag != b.eintrag ? a.eintrag < b.eintrag : a.pfad < b.pfad;
    });
    ergebnis.eintraege.reserve(qsizetype(treffer.size()));
    ergebnis.pfade.reserve(qsizetype(treffer.size()));
    for (Treffer& t : treffer) {
        ergebnis.eintraege.append(std::move(t.eintrag));
        ergebnis.pfade.append(std::move(t.pfad));
    }
    std::sort(ergebnis.unlesbar.begin(), ergebnis.unlesbar.end());
    return ergebnis;
}

} // namespace kelvo
