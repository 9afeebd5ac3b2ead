/*
 * Page-wide text rules: div tags get numbered marks by pairing each closing tag with an opening in
 * front of it, a page's body is cut out between text markers and framed anew by header and footer
 * lines, and amounts are read from and written as German-style text. The functions keep no state;
 * divsNummerieren only inserts marks, so old ones are stripped by divmarkenEntfernen first.
 */
#include "editor/struktur.h"

#include "core/hilfen.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace kelvo
{

QString divmarkenEntfernen(const QString& text)
{
    // Any comment holding xx or only digits, with or without a slash, is removed: "<!--07-->",
    // "<!--/123-->" and "<!--/xx-->" go, and so would a hand-written all-digit comment.
    static const QRegularExpression marke(QStringLiteral("<!--/?(?:xx|[0-9]+)-->"));
    QString t = text;
    t.remove(marke);
    return t;
}

namespace
{

// pos is the tag's offset, paar the index of its pair in paare, or -1 for a closing tag left
// without an opening.
struct Divtag {
    qsizetype pos;
    bool schliessend;
    int paar = -1;
};

} // namespace

QString divsNummerieren(const QString& text)
{
    static const QString auf = QStringLiteral("<div");
    static const QString zu = QStringLiteral("</div");

    // The tags in document order ("<div" never matches inside "</div").
    std::vector<Divtag> tags;
    for (qsizetype p = text.indexOf(auf); p >= 0; p = text.indexOf(auf, p + auf.size()))
        tags.push_back({p, false});
    for (qsizetype p = text.indexOf(zu); p >= 0; p = text.indexOf(zu, p + zu.size()))
        tags.push_back({p, true});
    std::sort(tags.begin(), tags.end(),
              [](const Divtag& a, const Divtag& b) { return a.pos < b.pos; });

    std::list<size_t> offen;
    std::vector<size_t> schliessend;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].schliessend)
            schliessend.push_back(i);
        else
            offen.push_back(i);
    }

    // Each pass pairs the first unpaired closing tag with the last of the first ten unpaired
    // openings that stands in front of it (the first one when none does or no closing is
    // left; the tenth when all ten do).
    struct Paar {
        size_t auf;
        std::optional<size_t> zu;
    };
    std::vector<Paar> paare;
    size_t naechstesZu = 0;
    while (!offen.empty()) {
        std::optional<size_t> c;
        if (naechstesZu < schliessend.size())
            c = schliessend[naechstesZu++];
        // Example "<div><div></div></div>": the closing at offset 10 takes the opening at 5, the
        // last one in front of it, then the closing at 16 takes the one at 0. Once closings run
        // out, openings are taken from the front with zu empty.
        auto gewaehlt = offen.begin();
        if (c) {
            auto it = offen.begin();
            for (int k = 0; k < 10 && it != offen.end(); ++k, ++it) {
                if (tags[*it].pos > tags[*c].pos)
                    break;
                gewaehlt = it;
            }
        }
        const int n = static_cast<int>(paare.size());
        paare.push_back({*gewaehlt, c});
        tags[*gewaehlt].paar = n;
        if (c)
            tags[*c].paar = n;
        offen.erase(gewaehlt);
    }

    // The numbers run in the order in which the pairs first appear in the document.
    std::vector<int> nummer(paare.size(), 0);
    int k = 0;
    std::vector<int> fehlend;
    for (const Divtag& t : tags) {
        // A pair is numbered at its first tag met, so in the example the outer pair gets 1 and the
        // inner 2; closings with paar -1 get "xx" below.
        if (t.paar < 0 || nummer[t.paar] != 0)
            continue;
        nummer[t.paar] = ++k;
        if (!paare[t.paar].zu)
            fehlend.push_back(k);
    }

    QString ergebnis;
    // Eleven characters cover one "<!--/NNN-->" mark per tag.
    ergebnis.reserve(text.size() + static_cast<qsizetype>(tags.size()) * 11 + 32);
    qsizetype von = 0;
    for (const Divtag& t : tags) {
        ergebnis += QStringView(text).mid(von, t.pos - von);
        // von stays at the tag, so the tag itself is copied with the text after its mark.
        von = t.pos;
        const QString n = t.paar < 0 ? QStringLiteral("xx") : Zweistellig(nummer[t.paar]);
        ergebnis += t.schliessend ? QStringLiteral("<!--/") : QStringLiteral("<!--");
        ergebnis += n;
        ergebnis += QStringLiteral("-->");
    }
    ergebnis += QStringView(text).mid(von);
    for (const int n : fehlend)
        ergebnis +=
            QStringLiteral("\r\n<!--") + Zweistellig(n) + QStringLiteral("--/div fehlt -->");
    return ergebnis;
}

std::optional<QString> seitenrumpf(const QString& text, QString* fehler)
{
    static const QString anfang = QStringLiteral("<!-- text -->");
    static const QString ende = QStringLiteral("<!-- /text -->");
    // Only the first "<!-- text -->" counts, and the end marker is looked for after it.
    const qsizetype p = text.indexOf(anfang);
    if (p < 0) {
        if (fehler)
            *fehler = QStringLiteral("\"<!-- text -->\" nicht gefunden.");
        return std::nullopt;
    }
    const QString rest = text.mid(p + anfang.size());
    const qsizetype q = rest.indexOf(ende);
    if (q < 0) {
        if (fehler)
            *fehler = QStringLiteral("\"<!-- /text -->\" nicht gefunden.");
        return std::nullopt;
    }
    return rest.left(q);
}

QString kopfUndFussEinsetzen(const QString& rumpf, const QStringList& kopf, const QStringList& fuss)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    for (const QString& z : kopf)
        t += z + crlf;
    // seitenrumpf of this result gives rumpf with one CR LF added on each side.
    t += crlf + QStringLiteral("<!-- text -->") + crlf + rumpf + crlf +
         QStringLiteral("<!-- /text -->") + crlf;
    for (const QString& z : fuss)
        t += z + crlf;
    return t;
}

std::optional<double> betragAusText(const QString& text)
{
    QString t = text.trimmed();
    const qsizetype doppel = t.indexOf(QStringLiteral("  "));
    if (doppel >= 0)
        t.truncate(doppel);
    // "1.234,50": points in front of a comma group thousands.
    const qsizetype komma = t.indexOf(QLatin1Char(','));
    // Example: "1.234,50 EUR" becomes "1234,50 EUR" here and 1234.5 below; without a comma the
    // points stay and count as separators.
    if (komma >= 0 && t.left(komma).contains(QLatin1Char('.')))
        t = t.left(komma).remove(QLatin1Char('.')) + t.mid(komma);
    // As with typed numbers, everything but signs, digits and separators is dropped; what is
    // left must be one number with at most one separator.
    QString zahl;
    bool ziffern = false;
    bool trenner = false;
    for (const QChar c : std::as_const(t)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            zahl += c;
            ziffern = true;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (trenner)
                return std::nullopt;
            zahl += QLatin1Char('.');
            trenner = true;
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            // A sign counts only before any digit or separator: "-5" gives -5, while "5-" and
            // "+-5" give no value.
            if (!zahl.isEmpty())
                return std::nullopt;
            zahl += c;
        }
    }
    if (!ziffern)
        return std::nullopt;
    bool ok = false;
    const double wert = zahl.toDouble(&ok);
    if (!ok || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

QString betragAlsText(double betrag)
{
    // Rounded to six decimals, then trailing zeros and a bare point go: 1234567.5 gives "1 234
    // 567,5".
    QString t = QString::number(std::fabs(betrag), 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    const qsizetype punkt = t.indexOf(QLatin1Char('.'));
    QString ganz = punkt < 0 ? t : t.left(punkt);
    const QString bruch = punkt < 0 ? QString() : QLatin1Char(',') + t.mid(punkt + 1);
    for (qsizetype p = ganz.size() - 3; p > 0; p -= 3)
        ganz.insert(p, QLatin1Char(' '));
    // No minus when the rounded text is "0", so -0.0000001 gives "0" rather than "-0".
    const bool negativ = betrag < 0 && (ganz != QLatin1String("0") || !bruch.isEmpty());
    return (negativ ? QStringLiteral("-") : QString()) + ganz + bruch;
}

} // namespace kelvo
