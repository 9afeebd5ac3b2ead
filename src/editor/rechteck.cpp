/*
 * Splits a line into columns after Zeichen_zu_Entitaeten has turned the character table's special
 * characters into references, so each column is a reference or one character. Column ranges are
 * 1-based and go back into characters through Entitaeten_zu_Zeichen. Cut and paste of rectangles
 * work on lists of lines through these copies, splitting each line afresh per call.
 */
#include "editor/rechteck.h"

#include "editor/entitaeten.h"

#include <algorithm>
#include <limits>

namespace kelvo
{

namespace
{

bool asciiBuchstabeOderZiffer(QChar c)
{
    // Restricted to ASCII, so "&ä;" is not taken as a named reference.
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

bool hexZiffer(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Length of the character reference at p ("&name;", "&#123;", "&#x1F;"), 0 when none starts
// there: "Tom & Jerry;" holds no reference.
qsizetype referenzlaenge(const QString& t, qsizetype p)
{
    const qsizetype n = t.size();
    qsizetype i = p + 1;
    // "&#x1F;" gives 6 and "&amp;" 5; "&#;", "&#x;" and "&amp" without ";" give 0.
    if (i < n && t[i] == QLatin1Char('#')) {
        ++i;
        const bool hex = i < n && (t[i] == QLatin1Char('x') || t[i] == QLatin1Char('X'));
        if (hex)
            ++i;
        const qsizetype ziffern = i;
        while (i < n &&
               (hex ? hexZiffer(t[i]) : (t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))))
            ++i;
        if (i == ziffern)
            return 0;
    } else {
        const qsizetype name = i;
        while (i < n && asciiBuchstabeOderZiffer(t[i]))
            ++i;
        if (i == name)
            return 0;
    }
    return i < n && t[i] == QLatin1Char(';') ? i + 1 - p : 0;
}

} // namespace

QStringList elementeZerlegen(const QString& zeile)
{
    const QString t = Zeichen_zu_Entitaeten(zeile);
    QStringList e;
    for (qsizetype i = 0; i < t.size();) {
        qsizetype l = 1;
        if (t[i] == QLatin1Char('&'))
            l = std::max<qsizetype>(1, referenzlaenge(t, i));
        else if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
            l = 2;
        e.append(t.mid(i, l));
        i += l;
    }
    return e;
}

QString spaltenKopieren(const QString& zeile, int von, int anzahl)
{
    const QStringList e = elementeZerlegen(zeile);
    const qsizetype a = std::max<qsizetype>(von, 1);
    // Summed in qsizetype so spaltenAb's anzahl of INT_MAX cannot overflow int. For "abcdef", von
    // 2 and anzahl 3 give "bcd"; von below 1 starts at column 1, and anzahl 0 or less copies
    // nothing.
    const qsizetype b = std::min<qsizetype>(qsizetype(von) + qsizetype(anzahl) - 1, e.size());
    QString r;
    for (qsizetype i = a; i <= b; ++i)
        r += e[i - 1];
    return Entitaeten_zu_Zeichen(r);
}

QString spaltenAb(const QString& zeile, int von)
{
    return spaltenKopieren(zeile, von, std::numeric_limits<int>::max());
}

int spaltenzahl(const QString& text)
{
    return int(elementeZerlegen(text).size());
}

QString lineal(const QStringList& zeilen)
{
    qsizetype laengste = 0;
    for (const QString& z : zeilen)
        laengste = std::max(laengste, z.toUtf8().size());
    QString r;
    while (r.size() < laengste)
        r += QStringLiteral("1234567890");
    return r;
}

Rechteckschnitt rechteckAusschneiden(const QStringList& zeilen, int von, int bis)
{
    Rechteckschnitt s;
    for (const QString& z : zeilen) {
        s.rechteck.append(spaltenKopieren(z, von, bis - von));
        // With von 3, bis 5 and "abcdefg" the rectangle is "cd" and the rest "ab" + "efg"; bis
        // equal to von cuts nothing.
        s.rest.append(spaltenKopieren(z, 1, von - 1) + spaltenAb(z, bis));
    }
    return s;
}

QStringList rechteckEinfuegen(const QStringList& zeilen, const QStringList& rechteck, int x)
{
    QStringList r;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QString block = i < rechteck.size() ? rechteck[i] : QString();
        // Rectangle lines beyond the last line are dropped. With x 3, "abcd" and "XY" give
        // "abXYcd"; x past a line's end appends the block without padding.
        r.append(spaltenKopieren(zeilen[i], 1, x - 1) + block + spaltenAb(zeilen[i], x));
    }
    return r;
}

QStringList raenderWeg(const QStringList& zeilen)
{
    QStringList r;
    for (const QString& z : zeilen) {
        qsizetype a = 0;
        qsizetype b = z.size();
        // Anything up to U+0020 counts: blank, tab and the other C0 controls; a non-breaking space
        // stays.
        while (a < b && z[a].unicode() <= ' ')
            ++a;
        while (b > a && z[b - 1].unicode() <= ' ')
            --b;
        r.append(z.mid(a, b - a));
    }
    return r;
}

} // namespace kelvo
