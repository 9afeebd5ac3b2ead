/*
 * Makes template values escaped for HTML text, attributes or link paths, or passes markup
 * unchanged, and fills the "{{name}}" places of a template in a single left-to-right scan.
 * Templates are loaded from the Qt resource, which is registered on the first load.
 */
#include "pictures/vorlage.h"

#include "core/hilfen.h"

#include <QFile>

// The resource lives in a static library: it registers only when something names it.
static void vorlagenEinbinden()
{
    Q_INIT_RESOURCE(vorlagen);
}

namespace kelvo
{

Vorlagenwert Vorlagenwert::text(const QString& s)
{
    return Vorlagenwert(htmlText(s));
}

Vorlagenwert Vorlagenwert::attribut(const QString& s)
{
    return Vorlagenwert(htmlAttribut(s));
}

Vorlagenwert Vorlagenwert::verweis(const QString& s)
{
    return Vorlagenwert(urlPfad(s));
}

Vorlagenwert Vorlagenwert::markup(const QString& s)
{
    return Vorlagenwert(s);
}

Vorlagenwert Vorlagenwert::zahl(qint64 n)
{
    return Vorlagenwert(QString::number(n));
}

namespace
{

// Only lower-case ASCII letters, digits and "_" count, so "{{Titel}}" is no place.
bool namenszeichen(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

} // namespace

QString vorlageFuellen(QStringView vorlage, const Vorlagenwerte& werte)
{
    QString s;
    s.reserve(vorlage.size());
    qsizetype i = 0;
    while (i < vorlage.size()) {
        const qsizetype auf = vorlage.indexOf(u"{{", i);
        if (auf < 0)
            break;
        qsizetype e = auf + 2;
        while (e < vorlage.size() && namenszeichen(vorlage[e]))
            ++e;
        // An empty name, or any character between the name and "}}", makes it no place.
        const bool platz = e > auf + 2 && vorlage.mid(e).startsWith(u"}}");
        const auto wert =
            platz ? werte.constFind(vorlage.mid(auf + 2, e - auf - 2).toString()) : werte.cend();
        if (wert == werte.cend()) {
            // Not one of ours: its first brace stays, and the search goes on behind it, so
            // "{{{titel}}" still fills its place.
            s += vorlage.mid(i, auf + 1 - i);
            i = auf + 1;
            continue;
        }
        // Scanning resumes behind "}}", so a value is never scanned for places: "a{{x}}b" with x =
        // "{{y}}" gives "a{{y}}b".
        s += vorlage.mid(i, auf - i);
        s += wert->html();
        i = e + 2;
    }
    s += vorlage.mid(i);
    return s;
}

QString vorlageLaden(const QString& name)
{
    // A function-local static, so the resource is registered once, on the first load.
    static const bool eingebunden = (vorlagenEinbinden(), true);
    Q_UNUSED(eingebunden);
    QFile datei(QStringLiteral(":/vorlagen/") + name + QStringLiteral(".html"));
    // An unknown name fails to open and gives an empty string.
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(datei.readAll());
}

} // namespace kelvo
