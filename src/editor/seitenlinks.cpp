/*
 * Extracts the links of web pages and style sheets, each with the line it stands on, and turns a
 * link into the local file it names. seitenlinks parses the bytes with gumbo and walks the tree
 * with a stack of its own. attributeLesen reads the href, src, srcset and style attributes of each
 * element, and the text of <style> elements goes to stillinksAnhaengen, which scans CSS for url()
 * and @import. Line numbers start from gumbo's position of the value, plus the line breaks inside
 * the value up to the link, as counted by zeilenbis. lokalesZiel and alsUtf8 stand apart: one maps
 * a link value to a path, the other prepares page bytes for the parser.
 */
#include "editor/seitenlinks.h"

#include <QDir>
#include <QStringDecoder>
#include <QUrl>

#include <gumbo.h>

#include <algorithm>
#include <vector>

namespace kelvo
{

namespace
{

// The whitespace set of HTML: space, tab, LF, CR and form feed. Other Unicode blanks are not
// trimmed.
bool htmlLeerraum(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Lines that text up to bis spans beyond its first: LF, CR LF and CR each end one.
int zeilenbis(QStringView text, qsizetype bis)
{
    int zeilen = 0;
    // A CR counts only when no LF follows it, so CR LF is one break, not two. A bis beyond the
    // text is capped at the text's size.
    for (qsizetype i = 0; i < bis && i < text.size(); ++i) {
        if (text[i] == u'\n')
            ++zeilen;
        else if (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))
            ++zeilen;
    }
    return zeilen;
}

QString ohneRandleerraum(QStringView s)
{
    qsizetype a = 0;
    qsizetype e = s.size();
    while (a < e && htmlLeerraum(s[a]))
        ++a;
    while (e > a && htmlLeerraum(s[e - 1]))
        --e;
    return s.mid(a, e - a).toString();
}

bool beginntOhneGross(QStringView text, qsizetype i, QLatin1StringView wort)
{
    // mid clips at the end of text, so a shorter rest never equals wort and the compare simply
    // fails.
    return text.mid(i, wort.size()).compare(wort, Qt::CaseInsensitive) == 0;
}

// The value of a CSS url( … ) or string starting at i (after "url(" or at the quote); i is
// moved behind it.
QString cssWert(QStringView css, qsizetype& i, bool inUrl)
{
    while (inUrl && i < css.size() && htmlLeerraum(css[i]))
        ++i;
    // Inside a quoted value, a backslash skips the unit after it, so an escaped quote does not end
    // the string. An unclosed string ends at the line break or at the end of the text.
    if (i < css.size() && (css[i] == u'"' || css[i] == u'\'')) {
        const QChar quote = css[i];
        const qsizetype anfang = ++i;
        while (i < css.size() && css[i] != quote && css[i] != u'\n')
            i += css[i] == u'\\' ? 2 : 1;
        // A backslash as the last unit moves i two past it; min keeps the length inside the text.
        const QString wert = css.mid(anfang, std::min(i, css.size()) - anfang).toString();
        // Steps over the closing quote (or the line break) so that scanning resumes after it.
        ++i;
        return wert;
    }
    const qsizetype anfang = i;
    // An unquoted value runs to ")" and is trimmed; the ")" itself is left for the caller's scan.
    while (i < css.size() && css[i] != u')')
        ++i;
    return ohneRandleerraum(css.mid(anfang, i - anfang));
}

void stillinksAnhaengen(QStringView css, int ersteZeile, QList<Seitenlink>& links)
{
    int zeile = ersteZeile;
    qsizetype gezaehlt = 0;
    const auto hinzu = [&](qsizetype stelle, const QString& wert) {
        zeile += zeilenbis(css.mid(gezaehlt), stelle - gezaehlt);
        gezaehlt = stelle;
        const QString w = ohneRandleerraum(wert);
        if (!w.isEmpty())
            links.append({w, zeile});
    };
    qsizetype i = 0;
    while (i < css.size()) {
        // Comments are skipped whole, so a url( inside one is not reported. An unclosed comment
        // swallows the rest of the text.
        if (css[i] == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
            const qsizetype ende = css.indexOf(u"*/", i + 2);
            i = ende < 0 ? css.size() : ende + 2;
        } else if (beginntOhneGross(css, i, QLatin1StringView("url("))) {
            const qsizetype stelle = i;
            i += 4;
            hinzu(stelle, cssWert(css, i, true));
        } else if (beginntOhneGross(css, i, QLatin1StringView("@import"))) {
            const qsizetype stelle = i;
            i += 7;
            while (i < css.size() && htmlLeerraum(css[i]))
                ++i;
            if (i < css.size() && (css[i] == u'"' || css[i] == u'\''))
                hinzu(stelle, cssWert(css, i, false));
        } else {
            ++i;
        }
    }
}

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

void attributeLesen(const GumboVector& attribute, QList<Seitenlink>& links)
{
    for (unsigned k = 0; k < attribute.length; ++k) {
        const auto* a = static_cast<const GumboAttribute*>(attribute.data[k]);
        // value_start is gumbo's source position of the attribute value; the lines inside the
        // value are added to it.
        const int zeile = int(a->value_start.line);
        const QLatin1StringView name(a->name);
        if (name == QLatin1StringView("href") || name == QLatin1StringView("src")) {
            const QString wert = text(a->value);
            const QString w = ohneRandleerraum(wert);
            if (!w.isEmpty())
                links.append({w, zeile + zeilenbis(wert, wert.indexOf(w.front()))});
        } else if (name == QLatin1StringView("srcset")) {
            const QString wert = text(a->value);
            for (const auto& [adresse, stelle] : srcsetKandidaten(wert))
                links.append({adresse, zeile + zeilenbis(wert, stelle)});
        } else if (name == QLatin1StringView("style")) {
            stillinksAnhaengen(text(a->value), zeile, links);
        }
    }
}

} // namespace

QList<std::pair<QString, qsizetype>> srcsetKandidaten(QStringView wert)
{
    // The candidate list of the HTML standard: an address runs to the next blank; a comma at
    // its end ends the candidate, else its descriptors run to the next comma outside brackets.
    QList<std::pair<QString, qsizetype>> kandidaten;
    qsizetype i = 0;
    const qsizetype n = wert.size();
    while (i < n) {
        while (i < n && (htmlLeerraum(wert[i]) || wert[i] == u','))
            ++i;
        if (i >= n)
            break;
        const qsizetype anfang = i;
        while (i < n && !htmlLeerraum(wert[i]))
            ++i;
        qsizetype ende = i;
        // In "a.jpg, b.jpg 2x", the first address ends in a comma, so it is taken as "a.jpg" with
        // no descriptors, and the scan starts over before " b.jpg".
        const bool kommaAmEnde = wert[ende - 1] == u',';
        while (ende > anfang && wert[ende - 1] == u',')
            --ende;
        // An address made of commas only gives no candidate.
        if (ende > anfang)
            kandidaten.append({wert.mid(anfang, ende - anfang).toString(), anfang});
        if (kommaAmEnde)
            continue;
        int klammern = 0;
        // Descriptors are skipped; a comma inside brackets does not end the candidate.
        while (i < n && (wert[i] != u',' || klammern > 0)) {
            if (wert[i] == u'(')
                ++klammern;
            else if (wert[i] == u')' && klammern > 0)
                --klammern;
            ++i;
        }
    }
    return kandidaten;
}

QList<Seitenlink> stillinks(QStringView css, int ersteZeile)
{
    QList<Seitenlink> links;
    stillinksAnhaengen(css, ersteZeile, links);
    return links;
}

QList<Seitenlink> seitenlinks(QByteArrayView html)
{
    QList<Seitenlink> links;
    GumboOptions optionen = kGumboDefaultOptions;
    // The parse errors are of no use here; not keeping them saves their memory.
    optionen.max_errors = 0;
    GumboOutput* ausgabe = gumbo_parse_with_options(&optionen, html.data(), size_t(html.size()));
    if (!ausgabe)
        return links;
    // Walked with a stack of its own: a page nested very deep must not use up the thread's.
    std::vector<const GumboNode*> stapel{ausgabe->document};
    while (!stapel.empty()) {
        const GumboNode* knoten = stapel.back();
        stapel.pop_back();
        const GumboVector* kinder = nullptr;
        if (knoten->type == GUMBO_NODE_DOCUMENT) {
            kinder = &knoten->v.document.children;
        } else if (knoten->type == GUMBO_NODE_ELEMENT || knoten->type == GUMBO_NODE_TEMPLATE) {
            const GumboElement& e = knoten->v.element;
            attributeLesen(e.attributes, links);
            // The text of a <style> element is CSS: its links are read with the line of each text
            // node, and the element's children are not walked further.
            if (e.tag == GUMBO_TAG_STYLE) {
                for (unsigned k = 0; k < e.children.length; ++k) {
                    const auto* kind = static_cast<const GumboNode*>(e.children.data[k]);
                    if (kind->type == GUMBO_NODE_TEXT || kind->type == GUMBO_NODE_WHITESPACE)
                        stillinksAnhaengen(text(kind->v.text.text),
                                           int(kind->v.text.start_pos.line), links);
                }
                continue;
            }
            kinder = &e.children;
        }
        if (!kinder)
            continue;
        // Children are pushed last to first so that the first one is popped first, which keeps the
        // links in the order of the page.
        for (unsigned k = kinder->length; k > 0; --k)
            stapel.push_back(static_cast<const GumboNode*>(kinder->data[k - 1]));
    }
    gumbo_destroy_output(&kGumboDefaultOptions, ausgabe);
    return links;
}

QString lokalesZiel(const QString& wert, const QString& seitenordner, const QString& wurzel)
{
    QString link = ohneRandleerraum(wert);
    link.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A query cannot hold "#", a fragment can hold "?".
    for (const QChar ende : {QLatin1Char('#'), QLatin1Char('?')}) {
        const qsizetype p = link.indexOf(ende);
        if (p >= 0)
            link.truncate(p);
    }
    if (link.isEmpty())
        return QString();
    // A scheme is an ASCII letter followed by ASCII letters, digits, "+", "-" or "." up to a ":".
    // So "c:/x" reads as scheme "c" and is rejected, while "a.jpg" has no colon and stays a path.
    qsizetype schema = 0;
    if (link[0].isLetter() && link[0].unicode() < 128) {
        schema = 1;
        while (schema < link.size() && link[schema].unicode() < 128 &&
               (link[schema].isLetterOrNumber() || link[schema] == u'+' || link[schema] == u'-' ||
                link[schema] == u'.'))
            ++schema;
        if (schema >= link.size() || link[schema] != u':')
            schema = 0;
    }
    bool absolut = false;
    if (schema > 0) {
        if (link.left(schema).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
            return QString();
        link.remove(0, schema + 1);
        if (link.startsWith(QLatin1String("//"))) {
            const qsizetype pfad = link.indexOf(QLatin1Char('/'), 2);
            const QString rechner = link.mid(2, pfad < 0 ? -1 : pfad - 2);
            if (!rechner.isEmpty() &&
                rechner.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
                return QString();
            link = pfad < 0 ? QStringLiteral("/") : link.mid(pfad);
        }
        // A file address names a path of the computer, not of the site.
        absolut = link.startsWith(QLatin1Char('/'));
    } else if (link.startsWith(QLatin1String("//"))) {
        return QString();
    }
    // Percent-decoding comes after query and fragment are cut, so an encoded "%23" stays part of
    // the file name.
    const QString pfad = QUrl::fromPercentEncoding(link.toUtf8());
    if (absolut)
        return QDir::cleanPath(pfad);
    // A root-relative link: "/img/a.jpg" with wurzel "/srv/site" gives "/srv/site/img/a.jpg".
    if (pfad.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(wurzel + pfad);
    // cleanPath resolves "..", so "../a.jpg" from seitenordner "/srv/site/sub" gives
    // "/srv/site/a.jpg".
    return QDir::cleanPath(seitenordner + QLatin1Char('/') + pfad);
}

QByteArray alsUtf8(const QByteArray& bytes)
{
    // Pure ASCII is already UTF-8 and is returned without decoding.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Valid UTF-8 passes unchanged; the decoded text only serves to learn whether there was an
    // error.
    if (!utf8.hasError())
        return bytes;
    QStringDecoder windows1252("windows-1252");
    // LF and CR are the same bytes in both encodings, so lines keep their numbers. Latin-1 is the
    // fallback when no Windows-1252 decoder is available.
    return windows1252.isValid() ? QString(windows1252.decode(bytes)).toUtf8()
                                 : QString::fromLatin1(bytes).toUtf8();
}

} // namespace kelvo
