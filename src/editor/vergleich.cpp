/*
 * Finds the lines of each of two line lists that occur nowhere in the other by putting one list's
 * trimmed lines into a hash set and looking up each line of the other; it also splits a text into
 * such lines.
 */
#include "editor/vergleich.h"

#include <QSet>

namespace kelvo
{

namespace
{

// Without the characters up to the blank at both ends.
QStringView getrimmt(QStringView z)
{
    qsizetype a = 0;
    qsizetype e = z.size();
    // Everything up to 0x20 counts as blank, so tabs and other control characters are trimmed too.
    while (a < e && z[a].unicode() <= 0x20)
        ++a;
    while (e > a && z[e - 1].unicode() <= 0x20)
        --e;
    return z.mid(a, e - a);
}

QSet<QStringView> zeilenmenge(const QStringList& zeilen)
{
    // The views point into zeilen, so the set is usable only while that list lives;
    // dateienVergleichen keeps both lists alive for the call.
    QSet<QStringView> menge;
    menge.reserve(zeilen.size());
    for (const QString& z : zeilen)
        menge.insert(getrimmt(z));
    return menge;
}

void fehlendeAnhaengen(QString& bericht, const QStringList& zeilen, const QSet<QStringView>& andere)
{
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (andere.contains(getrimmt(zeilen[i])))
            continue;
        bericht += QString::number(i);
        bericht += QLatin1Char(' ');
        bericht += zeilen[i];
        bericht += QStringLiteral("\r\n");
    }
}

} // namespace

QString dateienVergleichen(const QStringList& a, const QStringList& b)
{
    static const QString strich =
        QStringLiteral("          ==========================              \r\n");
    QString bericht =
        QStringLiteral("Folgende Zeilen der Datei 1 sind nicht in Datei 2:\r\n") + strich;
    fehlendeAnhaengen(bericht, a, zeilenmenge(b));
    bericht +=
        QStringLiteral("\r\nFolgende Zeilen der Datei 2 sind nicht in Datei 1:\r\n") + strich;
    fehlendeAnhaengen(bericht, b, zeilenmenge(a));
    return bericht;
}

QStringList zeilenDerDatei(const QString& text)
{
    QStringList zeilen;
    qsizetype von = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        zeilen.append(text.mid(von, i - von));
        // CR LF ends one line, so "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives an empty
        // middle line.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        von = i + 1;
    }
    if (von < n)
        zeilen.append(text.mid(von));
    return zeilen;
}

} // namespace kelvo
