/*
 * Checks a site folder for dead local links, files no page links to, oversized or geotagged
 * pictures, and pages changed since the last copy. webseitePruefen builds a Pruefung, whose laufen
 * runs in a fixed order. dateienSammeln walks the tree once to fill in sizes, folders, the pages
 * to read and the orphan candidates. Pages are then read in parallel blocks and their links
 * checked in page order, which fills m_verlinkt. Only after all pages can waisenMelden tell which
 * candidates are unlinked, and bilderPruefen takes the pictures and their link locations from
 * m_verlinkt. A stop request makes the run return a result with ganz set to false.
 */
#include "editor/seitenpruefung.h"

#include "core/baumlauf.h"
#include "core/internetzuordnung.h"
#include "editor/seitenlinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <thread>
#include <tuple>
#include <vector>

namespace kelvo
{

namespace
{

QString endung(const QString& pfad)
{
    // A dot counts only after the last slash: "/a.b/datei" has no extension, while "/x/Bild.JPG"
    // gives "jpg".
    const qsizetype punkt = pfad.lastIndexOf(QLatin1Char('.'));
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    return punkt > trenner ? pfad.mid(punkt + 1).toLower() : QString();
}

bool istSeite(const QString& e)
{
    static const QSet<QString> seiten = {"htm", "html", "shtml", "xhtml", "php"};
    return seiten.contains(e);
}

// Pictures whose size the check reads; an SVG has none of pixels.
bool istPixelbild(const QString& e)
{
    static const QSet<QString> bilder = {"jpg", "jpeg", "jpe",  "png",  "gif", "webp",
                                         "bmp", "tif",  "tiff", "avif", "ico"};
    return bilder.contains(e);
}

// The files a site publishes for their own sake: a forgotten one is an orphan.
bool zaehltAlsWaise(const QString& e)
{
    static const QSet<QString> dokumente = {"svg", "pdf", "doc",  "docx", "odt",  "ods",
                                            "odp", "xls", "xlsx", "ppt",  "pptx", "rtf",
                                            "zip", "mp3", "mp4",  "webm", "ogg"};
    return istSeite(e) || istPixelbild(e) || dokumente.contains(e);
}

QString ohneTrenner(const QString& ordner)
{
    // cleanPath drops a trailing slash; "/" stays "/", and an empty path becomes "/".
    const QString o = QDir::cleanPath(ordner);
    return o.isEmpty() ? QStringLiteral("/") : o;
}

QString megabyte(qint64 bytes)
{
    // Mebibytes with one decimal and a decimal comma: 1572864 bytes give "1,5".
    return QString::number(double(bytes) / double(1 << 20), 'f', 1)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// aufgabe(i) for every i below n, spread over the processor's cores; ends early on stopp.
void parallel(qsizetype n, const std::atomic<bool>& stopp,
              const std::function<void(qsizetype)>& aufgabe)
{
    // Each worker takes the next index from a shared counter, so every index is handed out once
    // and a slow task does not hold up the others.
    std::atomic<qsizetype> naechste{0};
    const auto arbeiten = [&] {
        for (qsizetype i; (i = naechste.fetch_add(1)) < n;) {
            if (stopp.load(std::memory_order_relaxed))
                return;
            aufgabe(i);
        }
    };
    // At most eight threads, the calling one included, and never more helpers than tasks. A
    // hardware_concurrency of 0 is clamped to 1 and gives no helper.
    const unsigned kerne = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> helfer;
    for (unsigned k = 1; k < kerne && qsizetype(k) < n; ++k)
        helfer.emplace_back(arbeiten);
    // The calling thread works too and then waits for all helpers, so every claimed aufgabe has
    // finished when parallel returns.
    arbeiten();
    for (std::thread& h : helfer)
        h.join();
}

struct Fundstelle {
    QString seite;
    int zeile = 0;
    // Ordered by page path, then line, so zielDa can keep the earliest place a file is linked
    // from.
    bool operator<(const Fundstelle& b) const
    {
        return std::tie(seite, zeile) < std::tie(b.seite, b.zeile);
    }
};

class Pruefung
{
public:
    Pruefung(const Seitenpruefungsauftrag& a, const std::atomic<bool>& stopp)
        : m_a(a), m_wurzel(ohneTrenner(a.wurzel)), m_stopp(stopp)
    {
    }

    Seitenpruefung laufen(const std::function<void(int, int)>& fortschritt)
    {
        if (!dateienSammeln())
            return abgebrochen();
        const int n = int(m_seiten.size());
        // Read and parsed side by side in blocks; the links are looked up in page order.
        constexpr int block = 64;
        // fortschritt is called before each block with the number of pages done so far, and once
        // more at the end with n, n.
        for (int anfang = 0; anfang < n; anfang += block) {
            if (fortschritt)
                fortschritt(anfang, n);
            const int ende = std::min(n, anfang + block);
            std::vector<QList<Seitenlink>> links(size_t(ende - anfang));
            // One byte each: threads write them side by side.
            std::vector<char> gelesen(links.size());
            parallel(ende - anfang, m_stopp, [&](qsizetype i) {
                // Each task writes only its own slots of links and gelesen; the shared members are
                // touched later on this thread alone.
                gelesen[size_t(i)] = linksLesen(m_seiten.at(anfang + i), links[size_t(i)]);
            });
            // A stop while reading leaves the block incomplete, so the check ends here and is
            // reported as not complete.
            if (m_stopp.load(std::memory_order_relaxed))
                return abgebrochen();
            for (int i = anfang; i < ende; ++i) {
                if (gelesen[size_t(i - anfang)])
                    linksPruefen(m_seiten[i], links[size_t(i - anfang)]);
                else
                    m_e.fehler.append(relativ(m_seiten[i]) +
                                      QStringLiteral(" | kann nicht gelesen werden"));
            }
        }
        if (fortschritt)
            fortschritt(n, n);
        waisenMelden();
        if (!bilderPruefen())
            return abgebrochen();
        if (m_a.geaendert) {
            for (const QString& seite : std::as_const(m_seiten)) {
                if (istSeite(endung(seite)) && m_a.geaendert(seite))
                    melden(Befundart::Geaendert, seite, {seite, 0},
                           QStringLiteral("Seit der letzten Kopie auf die Festplatte geändert: ") +
                               relativ(seite));
            }
        }
        // Sorting by kind, page, line and file makes the report the same on every run, whatever
        // order the hash containers yield.
        std::sort(m_e.befunde.begin(), m_e.befunde.end(), [](const Befund& a, const Befund& b) {
            return std::tie(a.art, a.seite, a.zeile, a.datei) <
                   std::tie(b.art, b.seite, b.zeile, b.datei);
        });
        m_e.seiten = n;
        m_e.dateien = int(m_groessen.size());
        return m_e;
    }

private:
    Seitenpruefung abgebrochen()
    {
        m_e.ganz = false;
        return m_e;
    }

    bool dateienSammeln()
    {
        Baumlaufoptionen o;
        o.punktdateienAuslassen = true;
        o.punktordnerAuslassen = true;
        o.stopp = &m_stopp;
        Baumlauf lauf(o);
        const bool ganz = lauf.laufen(
            m_wurzel,
            [this](const Baumdatei& d) {
                // Every file's size is kept by its path, so m_groessen also serves zielDa as the
                // set of existing site files.
                const QString pfad = d.pfad();
                m_groessen.insert(pfad, d.groesse);
                const QString e = endung(pfad);
                // Style sheets are read for their links, but "css" is in none of the orphan lists,
                // so they are never reported as orphans.
                if (istSeite(e) || e == QLatin1String("css"))
                    m_seiten.append(pfad);
                if (zaehltAlsWaise(e))
                    m_kandidaten.append(pfad);
            },
            [this](const QString& ordner) { m_ordner.insert(ohneTrenner(ordner)); });
        m_e.fehler += lauf.fehler();
        // In listing order the report would differ from run to run.
        std::sort(m_seiten.begin(), m_seiten.end());
        // ganz is false when the walk was stopped; laufen then returns at once.
        return ganz;
    }

    // Runs on any thread.
    static bool linksLesen(const QString& seite, QList<Seitenlink>& links)
    {
        QFile datei(seite);
        QByteArray bytes;
        // A file that cannot be opened, or whose read yields a null array, gives false and is
        // reported by laufen as not readable.
        if (!datei.open(QIODevice::ReadOnly) || (bytes = datei.readAll()).isNull())
            return false;
        links = endung(seite) == QLatin1String("css") ? stillinks(QString::fromUtf8(alsUtf8(bytes)))
                                                      : seitenlinks(alsUtf8(bytes));
        return true;
    }

    void linksPruefen(const QString& seite, const QList<Seitenlink>& links)
    {
        // Links resolve against the page's own folder: "/srv/site/sub/a.html" gives
        // "/srv/site/sub".
        const QString ordner = seite.left(seite.lastIndexOf(QLatin1Char('/')));
        QSet<std::pair<int, QString>> gemeldet;
        for (const Seitenlink& link : links) {
            const QString ziel = lokalesZiel(link.wert, ordner, m_wurzel);
            if (ziel.isEmpty())
                continue;
            if (zielDa(ziel, {seite, link.zeile}))
                continue;
            // The same missing file twice on a line (1x and 2x of a srcset) is one fault.
            if (gemeldet.contains({link.zeile, ziel}))
                continue;
            gemeldet.insert({link.zeile, ziel});
            melden(Befundart::ToterLink, ziel, {seite, link.zeile},
                   QStringLiteral("Toter Link: %1, Zeile %2: %3")
                       .arg(relativ(seite), QString::number(link.zeile), link.wert));
        }
    }

    // Whether the target exists; a file of the site is marked as linked from stelle.
    bool zielDa(const QString& ziel, const Fundstelle& stelle)
    {
        // For a site file, the smallest place by page and line is kept as the one where the file
        // is linked.
        if (m_groessen.contains(ziel)) {
            auto it = m_verlinkt.find(ziel);
            if (it == m_verlinkt.end())
                m_verlinkt.insert(ziel, stelle);
            else if (stelle < *it)
                *it = stelle;
            return true;
        }
        if (m_ordner.contains(ziel)) {
            // A folder's address shows its start page.
            for (const char* start : {"index.html", "index.htm", "index.php", "index.shtml"}) {
                const QString s = ziel + QLatin1Char('/') + QLatin1String(start);
                // An index page keeps a place it already has, even a later one; this one is set
                // only when none exists.
                if (m_groessen.contains(s) && !m_verlinkt.contains(s))
                    m_verlinkt.insert(s, stelle);
            }
            return true;
        }
        // Outside the site, in a folder left out, or a symbolic link: asked once each.
        auto it = m_aussen.find(ziel);
        if (it == m_aussen.end())
            it = m_aussen.insert(ziel, !ziel.contains(QChar(0)) && QFileInfo::exists(ziel));
        return *it;
    }

    void waisenMelden()
    {
        // The root's start pages and favicon are reached without a link, so they are never
        // reported as orphans.
        const QSet<QString> ausgenommen = {
            m_wurzel + QStringLiteral("/index.html"), m_wurzel + QStringLiteral("/index.htm"),
            m_wurzel + QStringLiteral("/index.php"), m_wurzel + QStringLiteral("/index.shtml"),
            m_wurzel + QStringLiteral("/favicon.ico")};
        for (const QString& datei : std::as_const(m_kandidaten)) {
            if (!m_verlinkt.contains(datei) && !ausgenommen.contains(datei))
                melden(Befundart::Waise, datei, {},
                       QStringLiteral("Von keiner Seite verlinkt: ") + relativ(datei));
        }
    }

    bool bilderPruefen()
    {
        if (!m_a.bild)
            return true;
        QStringList bilder;
        // Only the pictures some page links to are checked, each with the earliest place it is
        // linked from.
        for (auto it = m_verlinkt.cbegin(); it != m_verlinkt.cend(); ++it) {
            if (istPixelbild(endung(it.key())))
                bilder.append(it.key());
        }
        // Each header is a file of its own to open: side by side they take half the time.
        std::vector<Bildangaben> angaben(size_t(bilder.size()));
        parallel(bilder.size(), m_stopp,
                 [&](qsizetype i) { angaben[size_t(i)] = m_a.bild(bilder.at(i)); });
        if (m_stopp.load(std::memory_order_relaxed))
            return false;
        for (qsizetype i = 0; i < bilder.size(); ++i) {
            const QString& bild = bilder[i];
            const Bildangaben& b = angaben[size_t(i)];
            const Fundstelle stelle = m_verlinkt.value(bild);
            const qint64 bytes = m_groessen.value(bild);
            const QString wo = QStringLiteral(", verlinkt in %1, Zeile %2")
                                   .arg(relativ(stelle.seite), QString::number(stelle.zeile));
            QStringList zuGross;
            // A picture is too large when its longer edge exceeds bildkantenGrenze or its file
            // exceeds bildbytesGrenze. Both reasons can share one finding.
            if (std::max(b.groesse.width(), b.groesse.height()) > bildkantenGrenze)
                zuGross.append(
                    QStringLiteral("%1 × %2 Pixel").arg(b.groesse.width()).arg(b.groesse.height()));
            if (bytes > bildbytesGrenze)
                zuGross.append(megabyte(bytes) + QStringLiteral(" MB"));
            if (!zuGross.isEmpty())
                melden(Befundart::GrossesBild, bild, stelle,
                       QStringLiteral("Bild zu groß (%1): %2")
                               .arg(zuGross.join(QStringLiteral(", ")), relativ(bild)) +
                           wo);
            // Location data is a finding of its own, independent of size.
            if (b.ortsangaben)
                melden(Befundart::BildMitOrt, bild, stelle,
                       QStringLiteral("Bild mit Ortsangaben (GPS): ") + relativ(bild) + wo);
        }
        return true;
    }

    void melden(Befundart art, const QString& datei, const Fundstelle& stelle, const QString& text)
    {
        m_e.befunde.append({art, datei, stelle.seite, stelle.zeile, text});
    }

    QString relativ(const QString& pfad) const
    {
        // Paths below the root are shown relative to it; all others are shown whole.
        return pfad.startsWith(m_wurzel + QLatin1Char('/')) ? pfad.mid(m_wurzel.size() + 1) : pfad;
    }

    const Seitenpruefungsauftrag& m_a;
    const QString m_wurzel;
    const std::atomic<bool>& m_stopp;
    Seitenpruefung m_e;
    QHash<QString, qint64> m_groessen;
    QSet<QString> m_ordner;
    QStringList m_seiten;
    QStringList m_kandidaten;
    QHash<QString, Fundstelle> m_verlinkt;
    QHash<QString, bool> m_aussen;
};

} // namespace

Seitenpruefung webseitePruefen(const Seitenpruefungsauftrag& auftrag,
                               const std::atomic<bool>& stopp,
                               const std::function<void(int gelesen, int seiten)>& fortschritt)
{
    return Pruefung(auftrag, stopp).laufen(fortschritt);
}

QString pruefwurzel(const Internetzuordnung& zuordnung, const QString& ordner)
{
    // The site's root comes from the Internet mapping of the folder, or is the folder itself when
    // the mapping gives none.
    const QString wurzel = seitenwurzel(zuordnung, ohneTrenner(ordner));
    return wurzel.isEmpty() ? ohneTrenner(ordner) : ohneTrenner(wurzel);
}

int zeilenVorDemText(const QByteArray& bytes)
{
    int zeilen = 0;
    // Counts the line breaks of the leading blank lines. Blanks and tabs are passed over, a CR
    // before an LF is not counted twice, and the first other byte stops the count.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++zeilen;
        else if (c != ' ' && c != '\t' && c != '\r')
            break;
    }
    return zeilen;
}

} // namespace kelvo
