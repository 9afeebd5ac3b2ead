#include "files/dateisuche.h"

#include "core/baumlauf.h"
#include "core/dateiklassen.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
    for (qsizetype pos = 0; pos + m <= laenge;) {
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

Inhaltsergebnis Inhalt_enthaelt(const QString& pfad, const Textsuche& text)
{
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
    thread_local std::vector<char> inhalt(size_t(Blockgroesse) * Hoechstbloecke);
    const qsizetype ueber = text.ueberlappung();
    qsizetype laenge = 0;
    Inhaltsergebnis ergebnis = Inhaltsergebnis::KeinTreffer;
    for (int block = 0; block < Hoechstbloecke; ++block) {
        char* anfang = inhalt.data() + laenge;
        qsizetype gelesen = 0;
        while (gelesen < Blockgroesse) {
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

QString Pfad_aus_Eintrag(const QString& eintrag)
{
    const qsizetype stern = eintrag.indexOf(QLatin1Char('*'));
    return stern < 0 ? eintrag : eintrag.mid(stern + 1);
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

// Files whose content is to be read, handed from the walk to the readers.
struct Inhaltsauftrag {
    QString pfad;
    struct timespec zeit;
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
    void beenden(QStringList& treffer, QStringList& unlesbar)
    {
        {
            std::lock_guard<std::mutex> l(m_sperre);
            m_ende = true;
        }
        m_arbeit.notify_all();
        for (std::thread& t : m_leser)
            t.join();
        treffer.append(m_treffer);
        unlesbar.append(m_unlesbar);
    }

private:
    void lesen()
    {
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
            const Inhaltsergebnis e = Inhalt_enthaelt(a.pfad, m_text);
            std::lock_guard<std::mutex> l(m_sperre);
            if (e == Inhaltsergebnis::Treffer) {
                m_treffer.append(m_nachDatum ? Datumspraefix(a.zeit) + a.pfad : a.pfad);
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
    QStringList m_treffer;
    QStringList m_unlesbar;
    std::vector<std::thread> m_leser;
};

// The name is compared with the whole path; a folder's part is lowered once for all its files.
class Namenspruefung
{
public:
    explicit Namenspruefung(const QString& name) : m_name(name.toLower()) {}

    bool passt(const QString& ordner, const QString& datei)
    {
        if (m_name.isEmpty())
            return true;
        if (&ordner != m_letzterOrdner || ordner != m_ordner) {
            m_ordner = ordner;
            m_letzterOrdner = &ordner;
            const QString klein = ordner.toLower();
            m_ordnerTreffer = klein.contains(m_name);
            m_ordnerEnde = klein.right(m_name.size() - 1);
        }
        if (m_ordnerTreffer)
            return true;
        if (datei.contains(m_name, Qt::CaseInsensitive))
            return true;
        // A name that begins in the folder part and ends in the file name.
        return m_name.size() > 1 && (m_ordnerEnde + datei.toLower()).contains(m_name);
    }

private:
    QString m_name;
    QString m_ordner;
    const QString* m_letzterOrdner = nullptr;
    bool m_ordnerTreffer = false;
    QString m_ordnerEnde;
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
    Baumlauf lauf(optionen);
    std::unique_ptr<Leserei> leserei;
    if (!text.leer())
        leserei = std::make_unique<Leserei>(text, auftrag.nachDatum, stand, stopp);

    QStringList treffer;
    qint64 geprueft = 0;
    const auto datei = [&](const Baumdatei& d) {
        ++geprueft;
        stand.geprueft.store(geprueft, std::memory_order_relaxed);
        stand.bytes.fetch_add(d.groesse, std::memory_order_relaxed);
        if (geprueft % 1000 == 0)
            stand.setzeAktuell(d.pfad());
        if (!name.passt(d.ordner, d.name))
            return;
        const QString pfad = d.pfad();
        if (leserei) {
            if (!ohneInhalt(pfad))
                leserei->hinzufuegen({pfad, d.geaendert});
            return;
        }
        treffer.append(auftrag.nachDatum ? Datumspraefix(d.geaendert) + pfad : pfad);
        stand.treffer.fetch_add(1, std::memory_order_relaxed);
    };
    const bool ganz = lauf.laufen(auftrag.ordner, datei,
                                  [&](const QString& ordner) { stand.setzeAktuell(ordner); });
    if (leserei)
        leserei->beenden(treffer, ergebnis.unlesbar);
    for (const QString& f : lauf.fehler())
        ergebnis.unlesbar.append(f);
    ergebnis.gestoppt = !ganz || stopp.load();
    // Sorted once: as a sorted list box shows them, case aside.
    std::sort(treffer.begin(), treffer.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    ergebnis.eintraege = std::move(treffer);
    std::sort(ergebnis.unlesbar.begin(), ergebnis.unlesbar.end());
    return ergebnis;
}

} // namespace kelvo
