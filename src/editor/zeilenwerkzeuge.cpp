#include "editor/zeilenwerkzeuge.h"

#include "core/speicherseiten.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string.h> // memmem
#include <vector>

namespace kelvo
{

namespace
{

constexpr std::array<unsigned char, 256> faltung = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a')
                                      : static_cast<unsigned char>(c);
    return t;
}();

inline unsigned char gefaltet(char c)
{
    return faltung[static_cast<unsigned char>(c)];
}

qsizetype zeilenumbrueche(QByteArrayView text, qsizetype von, qsizetype bis)
{
    return std::count(text.data() + von, text.data() + bis, '\n');
}

// Start of the 0-based line, or -1 when the text has fewer lines.
qsizetype zeilenanfang(QByteArrayView text, int zeile)
{
    qsizetype p = 0;
    for (int z = 0; z < zeile; ++z) {
        const void* nl = std::memchr(text.data() + p, '\n', size_t(text.size() - p));
        if (!nl)
            return -1;
        p = static_cast<const char*>(nl) - text.data() + 1;
    }
    return p;
}

} // namespace

Zeilensuche::Zeilensuche(QByteArrayView muster)
{
    m_muster.resize(muster.size());
    for (qsizetype i = 0; i < muster.size(); ++i)
        m_muster[i] = char(gefaltet(muster[i]));
    const qsizetype m = m_muster.size();
    m_sprung.fill(m);
    for (qsizetype i = 0; i + 1 < m; ++i)
        m_sprung[static_cast<unsigned char>(m_muster[i])] = m - 1 - i;
}

qsizetype Zeilensuche::finden(QByteArrayView text, qsizetype ab) const
{
    const qsizetype m = m_muster.size();
    const qsizetype n = text.size();
    if (m == 0)
        return ab <= n ? ab : -1;
    const char* t = text.data();
    const char* p = m_muster.constData();
    const unsigned char letztes = static_cast<unsigned char>(p[m - 1]);
    const bool buchstabe = letztes >= 'a' && letztes <= 'z';
    if (m == 1 && !buchstabe) {
        if (ab >= n)
            return -1;
        const void* f = std::memchr(t + ab, letztes, size_t(n - ab));
        return f ? static_cast<const char*>(f) - t : -1;
    }
    for (qsizetype s = ab; s + m <= n;) {
        const unsigned char c = gefaltet(t[s + m - 1]);
        if (c == letztes) {
            qsizetype i = m - 2;
            while (i >= 0 && gefaltet(t[s + i]) == static_cast<unsigned char>(p[i]))
                --i;
            if (i < 0)
                return s;
        }
        s += m_sprung[c];
    }
    return -1;
}

qsizetype Zeilensuche::rueckwaerts(QByteArrayView text, qsizetype bis) const
{
    const qsizetype m = m_muster.size();
    for (qsizetype s = std::min(bis, text.size() - m); s >= 0; --s) {
        qsizetype i = 0;
        while (i < m && gefaltet(text[s + i]) == static_cast<unsigned char>(m_muster[i]))
            ++i;
        if (i == m)
            return s;
    }
    return -1;
}

Zeilenfund fundzeilen(QByteArrayView text, QByteArrayView such)
{
    Zeilenfund f;
    if (such.isEmpty()) {
        f.anzahl = int(zeilenumbrueche(text, 0, text.size()) + 1);
        f.erste = 0;
        return f;
    }
    const Zeilensuche suche(such);
    qsizetype ab = 0;
    while (ab <= text.size()) {
        const qsizetype h = suche.finden(text, ab);
        if (h < 0)
            break;
        if (f.erste < 0)
            f.erste = int(zeilenumbrueche(text, 0, h));
        ++f.anzahl;
        // The rest of the line counts no more.
        const void* nl = std::memchr(text.data() + h, '\n', size_t(text.size() - h));
        if (!nl)
            break;
        ab = static_cast<const char*>(nl) - text.data() + 1;
    }
    return f;
}

int fundzeileAb(QByteArrayView text, QByteArrayView such, int zeile, bool abwaerts)
{
    if (abwaerts) {
        const qsizetype start = zeilenanfang(text, zeile + 1);
        if (start < 0)
            return -1;
        if (such.isEmpty())
            return zeile + 1;
        const qsizetype h = Zeilensuche(such).finden(text, start);
        return h < 0 ? -1 : zeile + 1 + int(zeilenumbrueche(text, start, h));
    }
    if (zeile <= 0)
        return -1;
    const qsizetype start = zeilenanfang(text, zeile);
    if (start < 0)
        return -1;
    if (such.isEmpty())
        return zeile - 1;
    // A hit must end before the line break in front of the given line.
    const qsizetype h = Zeilensuche(such).rueckwaerts(text, start - 1 - such.size());
    return h < 0 ? -1 : int(zeilenumbrueche(text, 0, h));
}

QByteArray alleErsetzen(QByteArrayView text, QByteArrayView alt, QByteArrayView neu)
{
    if (alt.isEmpty())
        return text.toByteArray();
    const char* t = text.data();
    const qsizetype n = text.size();
    const qsizetype m = alt.size();
    // The hits are found once, so the result is written once into a buffer of its final size.
    std::vector<qsizetype> treffer;
    for (qsizetype ab = 0; ab + m <= n;) {
        const void* f = m == 1 ? std::memchr(t + ab, alt[0], size_t(n - ab))
                               : ::memmem(t + ab, size_t(n - ab), alt.data(), size_t(m));
        if (!f)
            break;
        treffer.push_back(static_cast<const char*>(f) - t);
        ab = treffer.back() + m;
    }
    if (treffer.empty())
        return text.toByteArray();
    QByteArray r(n + qsizetype(treffer.size()) * (neu.size() - m), Qt::Uninitialized);
    grosseSeiten(r.data(), size_t(r.size()));
    char* ziel = r.data();
    qsizetype ab = 0;
    for (const qsizetype h : treffer) {
        std::memcpy(ziel, t + ab, size_t(h - ab));
        ziel += h - ab;
        if (!neu.isEmpty())
            std::memcpy(ziel, neu.data(), size_t(neu.size()));
        ziel += neu.size();
        ab = h + m;
    }
    std::memcpy(ziel, t + ab, size_t(n - ab));
    return r;
}

const std::array<std::pair<const char*, const char*>, 9> Ersetzungstabelle = {{
    {"<meta http-equiv=content-type content=\"text/html; charset=iso-8859-1\">",
     "<meta charset=\"UTF-8\">"},
    {"align= \"right\"", "style=\"float:right;\""},
    {"align=\"right\"", "style=\"float:right;\""},
    {"<a name=\"autor\">", "<a id=\"autor\">"},
    {"<font size=\"+1\">", "<span style=\"font-size:1.5em;\">"},
    {"<font color=\"#0000FF\">", "<span style=\"color:#0000ff;\">"},
    {"</font>", "</span>"},
    {"border=\"0\"", " "},
    {"<p align=\"justify\">", "<p style=\"text-align:justify;\">"},
}};

QByteArray tabelleAnwenden(QByteArrayView text)
{
    QByteArray r = text.toByteArray();
    for (const auto& [alt, neu] : Ersetzungstabelle)
        r = alleErsetzen(r, QByteArrayView(alt), QByteArrayView(neu));
    return r;
}

QByteArray tabsZuLeerzeichen(QByteArrayView text)
{
    constexpr qsizetype stopp = 50;
    QByteArray r;
    r.reserve(text.size() + text.count('\t') * 8);
    qsizetype laenge = 0;
    for (const char c : text) {
        if (c == '\t') {
            const qsizetype fehlt = (stopp - laenge % stopp) % stopp;
            r.append(fehlt, ' ');
            laenge += fehlt;
            continue;
        }
        r.append(c);
        laenge = c == '\n' ? 0 : laenge + 1;
    }
    return r;
}

namespace
{

// Versatz: the type of the lines' offsets, as narrow as the text allows (the table of the
// lines then takes half the memory and cache).
template <typename Versatz> QByteArray gleicheZeilenMit(QByteArrayView text, Raender raender)
{
    // The lines as views into the text, broken where the editor breaks them; trimmed of bytes
    // up to the blank, which in UTF-8 are only ever the blank and the control characters.
    struct Zeile {
        Versatz anfang;
        Versatz laenge;
    };
    std::vector<Zeile> zeilen;
    const char* const t = text.data();
    const qsizetype ende = text.size();
    zeilen.reserve(size_t(std::count(t, t + ende, '\n')) + 1);
    const auto hinzu = [&](qsizetype a, qsizetype b) {
        if (raender == Raender::weg) {
            while (a < b && static_cast<unsigned char>(t[a]) <= ' ')
                ++a;
            while (b > a && static_cast<unsigned char>(t[b - 1]) <= ' ')
                --b;
        }
        zeilen.push_back(Zeile{Versatz(a), Versatz(b - a)});
    };
    for (qsizetype p = 0;;) {
        const auto* lf = static_cast<const char*>(std::memchr(t + p, '\n', size_t(ende - p)));
        const qsizetype umbruch = lf ? lf - t : ende;
        qsizetype bis = umbruch > p && t[umbruch - 1] == '\r' && lf ? umbruch - 1 : umbruch;
        // A carriage return alone breaks the line too.
        for (const char* cr;
             (cr = static_cast<const char*>(std::memchr(t + p, '\r', size_t(bis - p))));) {
            hinzu(p, cr - t);
            p = cr - t + 1;
        }
        hinzu(p, bis);
        if (!lf)
            break;
        p = umbruch + 1;
    }
    const auto gleich = [t](const Zeile& x, const Zeile& y) {
        return x.laenge == y.laenge &&
               std::memcmp(t + x.anfang, t + y.anfang, size_t(x.laenge)) == 0;
    };

    const qsizetype n = qsizetype(zeilen.size());
    // From the bottom up a table holds, for every text, its nearest line below. It is open
    // addressing over (hash, line) pairs of 8 bytes, so a unique line costs one probe and no
    // look at another line's bytes. The hashes are taken first in one pass over the lines;
    // the table's slots are then fetched ahead of their turn, since on a long text nearly
    // every probe misses the cache.
    struct Eintrag {
        quint32 hash;
        qint32 zeile; // -1: free
    };
    size_t groesse = 16;
    while (groesse < size_t(n) * 2)
        groesse *= 2;
    const size_t maske = groesse - 1;
    std::vector<quint32> hashes(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const size_t h =
            qHash(QByteArrayView(t + zeilen[size_t(i)].anfang, zeilen[size_t(i)].laenge));
        hashes[size_t(i)] = quint32(h ^ (h >> 32));
    }
    std::vector<Eintrag> tabelle(groesse, Eintrag{0, -1});
    std::vector<qint32> naechste(static_cast<size_t>(n), -1);
    constexpr qsizetype voraus = 16;
    for (qsizetype i = n - 1; i >= 0; --i) {
        if (i >= voraus)
            __builtin_prefetch(&tabelle[hashes[size_t(i - voraus)] & maske], 1);
        const quint32 h = hashes[size_t(i)];
        for (size_t k = h & maske;; k = (k + 1) & maske) {
            Eintrag& e = tabelle[k];
            if (e.zeile < 0) {
                e = Eintrag{h, qint32(i)};
                break;
            }
            if (e.hash == h && gleich(zeilen[size_t(e.zeile)], zeilen[size_t(i)])) {
                naechste[size_t(i)] = e.zeile;
                e.zeile = qint32(i);
                break;
            }
        }
    }

    // Line numbers left-padded with "0" to three digits at least.
    const auto nummer = [](char* ziel, qsizetype i) {
        char ziffern[24];
        int k = 0;
        for (qsizetype x = i + 1; x > 0; x /= 10)
            ziffern[k++] = char('0' + x % 10);
        while (k < 3)
            ziffern[k++] = '0';
        for (int j = 0; j < k; ++j)
            ziel[j] = ziffern[k - 1 - j];
        return k;
    };
    // At most 24 digits and blanks before each line and its line break.
    QByteArray r(ende + n * 24, Qt::Uninitialized);
    // The result is written once from front to back: huge pages spare a fault every 4 KB.
    grosseSeiten(r.data(), size_t(r.size()));
    char* ziel = r.data();
    for (qsizetype i = 0; i < n; ++i) {
        const Zeile& z = zeilen[size_t(i)];
        const qsizetype j = naechste[size_t(i)];
        if (i > 0)
            *ziel++ = '\n';
        ziel += nummer(ziel, i);
        if (j < 0) {
            std::memcpy(ziel, "    ", 4);
            ziel += 4;
        } else if (z.laenge > 0) {
            *ziel++ = ' ';
            ziel += nummer(ziel, j);
        }
        std::memcpy(ziel, t + z.anfang, size_t(z.laenge));
        ziel += z.laenge;
    }
    r.truncate(ziel - r.data());
    return r;
}

} // namespace

QByteArray gleicheZeilen(QByteArrayView text, Raender raender)
{
    if (text.size() <= std::numeric_limits<qint32>::max())
        return gleicheZeilenMit<qint32>(text, raender);
    return gleicheZeilenMit<qsizetype>(text, raender);
}

} // namespace kelvo
