#include "editor/zeilenwerkzeuge.h"

#include <QByteArrayMatcher>
#include <QHash>

#include <algorithm>
#include <cstring>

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
    const QByteArrayMatcher matcher(alt.data(), alt.size());
    QByteArray r;
    qsizetype ab = 0;
    qsizetype h = matcher.indexIn(text, 0);
    if (h < 0)
        return text.toByteArray();
    r.reserve(text.size() + std::max<qsizetype>(0, neu.size() - alt.size()) * 16);
    while (h >= 0) {
        r.append(text.data() + ab, h - ab);
        r.append(neu);
        ab = h + alt.size();
        h = matcher.indexIn(text, ab);
    }
    r.append(text.data() + ab, text.size() - ab);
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

QStringList gleicheZeilen(const QStringList& zeilen)
{
    const auto nr = [](qsizetype i) {
        return QString::number(i + 1).rightJustified(3, QLatin1Char('0'));
    };
    const qsizetype n = zeilen.size();
    QStringList r(n);
    // From the bottom up the map holds, for every text, its nearest line below.
    QHash<QString, qsizetype> naechste;
    naechste.reserve(n);
    for (qsizetype i = n - 1; i >= 0; --i) {
        const QString& z = zeilen[i];
        auto it = naechste.find(z);
        QString praefix;
        if (it == naechste.end())
            praefix = nr(i) + QStringLiteral("    ");
        else if (!z.isEmpty())
            praefix = nr(i) + QLatin1Char(' ') + nr(it.value());
        else
            praefix = nr(i);
        r[i] = praefix + z;
        naechste.insert(z, i);
    }
    return r;
}

} // namespace kelvo
