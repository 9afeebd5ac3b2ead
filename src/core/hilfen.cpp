/*
 * Turns typed text into numbers and numbers into text with a decimal comma, wraps plain text into
 * CR LF lines, reduces names and paths to a small ASCII set, and escapes names for HTML pages and
 * links. The unnamed helpers are shared. Trimming counts every character up to the blank as empty,
 * splitting breaks at CR, LF or CR LF, and joining puts CR LF after each line. Text_umbrechen and
 * Zeilen_zu_br split the text, trim each line's end, wrap it with Zeile_umbrechen and join again.
 * Both name functions first write out umlauts, then replace bytes. htmlText and htmlAttribut run
 * one replacement loop with different tables.
 */
#include "core/hilfen.h"

#include "core/programm.h"

#include <QStringList>

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kelvo
{

// The exception's message quotes the rejected characters, and text() gives them back unquoted.
Zahlfehler::Zahlfehler(const QString& text)
    : std::invalid_argument("'" + text.toStdString() + "' ist keine gültige Ganzzahl"), m_text(text)
{
}

namespace
{

bool istLeerOderSteuer(QChar c)
{
    // Covers NUL through the blank, so tabs, CR and LF are trimmed together with blanks.
    return c.unicode() <= ' ';
}

QString rechtsGetrimmt(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && istLeerOderSteuer(s[e - 1]))
        --e;
    return s.left(e);
}

QString beidseitigGetrimmt(const QString& s)
{
    qsizetype a = 0;
    qsizetype e = s.size();
    while (a < e && istLeerOderSteuer(s[a]))
        ++a;
    while (e > a && istLeerOderSteuer(s[e - 1]))
        --e;
    return s.mid(a, e - a);
}

// Lines of a text split at CR, LF or CR LF; a final line break adds no empty line.
QStringList zeilenDesTextes(const QString& text)
{
    QStringList zeilen;
    qsizetype anfang = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        zeilen.append(text.mid(anfang, i - anfang));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        zeilen.append(text.mid(anfang));
    return zeilen;
}

// Every line gets CR LF after it, the last one too.
QString mitCrLf(const QStringList& zeilen)
{
    QString t;
    for (const QString& z : zeilen) {
        t += z;
        t += QStringLiteral("\r\n");
    }
    return t;
}

QString vorneAuffuellen(int n, int stellen)
{
    QString t = QString::number(n);
    while (t.size() < stellen)
        t.prepend(QLatin1Char('0'));
    return t;
}

// Blanks and dots to "_", German umlauts written out: on UTF-8 bytes.
QByteArray umlauteUndTrenner(QByteArray b)
{
    b.replace(' ', '_');
    b.replace('.', '_');
    static const std::pair<const char*, const char*> umlaute[] = {
        {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"ß", "ss"}, {"Ä", "ae"}, {"Ö", "oe"}, {"Ü", "ue"},
    };
    for (const auto& [von, nach] : umlaute)
        b.replace(von, nach);
    return b;
}

// Every byte outside "0".."9", "_" and "a".."z" becomes one "z".
QString nurErlaubteBytes(const QByteArray& b)
{
    QString t;
    t.reserve(b.size());
    for (const char c : b) {
        const bool erlaubt = (c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z');
        t += erlaubt ? QLatin1Char(c) : QLatin1Char('z');
    }
    return t;
}

} // namespace

} // namespace kelvo

using namespace kelvo;

QString Rest_ab(const QString& s, int pos)
{
    // Example: pos 3 of "abcdef" gives mid(2), "cdef"; pos 0 or less is raised to 1, which gives
    // the whole text.
    return s.mid(std::max(pos, 1) - 1);
}

int Zahl_aus_Text(const QString& s)
{
    // Signs anywhere in s are kept, so "a-1-2" keeps "-1-2" and throws below.
    QString t;
    for (const QChar c : s) {
        if (c == QLatin1Char('+') || c == QLatin1Char('-') ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            t += c;
    }
    if (t.isEmpty())
        return 0;
    // An optional sign followed by digits only; anything else is no integer.
    qsizetype i = 0;
    const bool negativ = t[0] == QLatin1Char('-');
    if (t[0] == QLatin1Char('+') || negativ)
        i = 1;
    if (i == t.size())
        throw Zahlfehler(t);
    long long wert = 0;
    // The limit on the minus side is one higher, so "-2147483648" is accepted while "2147483648"
    // throws. Checking after each digit keeps wert far below the long long range.
    const long long grenze = negativ ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    for (; i < t.size(); ++i) {
        if (!t[i].isDigit())
            throw Zahlfehler(t);
        wert = wert * 10 + (t[i].unicode() - '0');
        if (wert > grenze)
            throw Zahlfehler(t);
    }
    return static_cast<int>(negativ ? -wert : wert);
}

double Kommazahl_aus_Text(const QString& s)
{
    QString t = beidseitigGetrimmt(s);
    const qsizetype doppel = t.indexOf(QStringLiteral("  "));
    // Example: "3.5  kg" is cut to "3.5". Only the text before two blanks in a row is read.
    if (doppel >= 0)
        t.truncate(doppel);
    // The first "." and then the first "," become the decimal comma.
    const qsizetype punkt = t.indexOf(QLatin1Char('.'));
    if (punkt >= 0)
        t[punkt] = QLatin1Char(',');
    QString behalten;
    for (const QChar c : std::as_const(t)) {
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char(',') ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            behalten += c;
    }
    if (behalten.isEmpty())
        return 0.0;
    // Sign, digits, at most one comma, and at least one digit; nothing else is a number.
    qsizetype i = 0;
    // Example: " 1.234,5 " becomes "1,234,5" after its dot is replaced, which has two commas and
    // gives 0. "3.5 kg" keeps "3,5" and gives 3.5.
    if (behalten[0] == QLatin1Char('+') || behalten[0] == QLatin1Char('-'))
        i = 1;
    bool ziffer = false;
    bool komma = false;
    for (qsizetype j = i; j < behalten.size(); ++j) {
        const QChar c = behalten[j];
        if (c == QLatin1Char(',')) {
            if (komma)
                return 0.0;
            komma = true;
        } else if (c.isDigit()) {
            ziffer = true;
        } else {
            return 0.0;
        }
    }
    if (!ziffer)
        return 0.0;
    const QByteArray c = behalten.replace(QLatin1Char(','), QLatin1Char('.')).toLatin1();
    char* ende = nullptr;
    const double x = std::strtod(c.constData(), &ende);
    // Any rest strtod did not read, or an infinite result, gives 0 as well.
    if (ende != c.constData() + c.size() || !std::isfinite(x))
        return 0.0;
    return x;
}

QString Zahl_als_Text(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Example: 2.5 gives "2.500000", which loses its zeros and dot as "2.5" and becomes "2,5".
    // -0.0000001 rounds to "-0.000000" and ends as "0".
    QString t = QString::number(x, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString Zweistellig(int n)
{
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString Dreistellig(int n)
{
    return vorneAuffuellen(n, 3);
}

QString Vierstellig(int n)
{
    return vorneAuffuellen(n, 4);
}

QString Datum_umstellen(const QString& s)
{
    return s.mid(6, 4) + QLatin1Char('_') + s.mid(3, 2) + QLatin1Char('_') + s.left(2);
}

QString Name_vereinfachen(const QString& s)
{
    return nurErlaubteBytes(umlauteUndTrenner(s.toUtf8()).toLower());
}

QString Pfad_vereinfachen(const QString& pfad)
{
    // With no "/" trenner is -1, so the whole path is the name.
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    const QString name = pfad.mid(trenner + 1).toLower();
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    const QString endung = punkt >= 0 ? name.mid(punkt) : QString();
    const QString basis = punkt >= 0 ? name.left(punkt) : name;
    // The extension is lower-cased but not simplified. Example: "Fotos/Schöne Tage.JPG" gives
    // "Fotos/schoene_tage.jpg".
    const QString neu = (nurErlaubteBytes(umlauteUndTrenner(basis.toUtf8())) + endung).toLower();
    // A bare file name stays relative instead of moving to the root folder.
    if (trenner < 0)
        return neu;
    return pfad.left(trenner) + QLatin1Char('/') + neu;
}

QString Schraegstriche(const QString& pfad)
{
    return pfad;
}

QString Zeile_umbrechen(const QString& zeile, int breite)
{
    const qsizetype n = zeile.size();
    if (n <= breite)
        return zeile;
    // Every rest after a break is trimmed at its end, which is the line's trimmed end.
    qsizetype ende = n;
    while (ende > 0 && istLeerOderSteuer(zeile[ende - 1]))
        --ende;
    QString ergebnis;
    qsizetype a = 0;
    qsizetype e = n;
    const QChar blank = QLatin1Char(' ');
    // Example: "aaa bbb ccc" at breite 5 breaks at the blank at position 3 twice and gives "aaa",
    // CR LF, "bbb", CR LF, "ccc".
    while (true) {
        const qsizetype laenge = e - a;
        if (laenge <= breite)
            return ergebnis + zeile.mid(a, laenge);
        // The last blank that leaves at most breite characters before it; a blank in the
        // first position would leave an empty line and does not count.
        qsizetype p = -1;
        for (qsizetype i = std::min<qsizetype>(breite, laenge - 1); i >= 1; --i) {
            if (zeile[a + i] == blank) {
                p = i;
                break;
            }
        }
        // A first word longer than breite stays whole, but what follows it is still wrapped.
        // Blanks after the last word alone are no place for a break.
        if (p < 0) {
            // This looks for the first blank after breite, so the long word becomes a line of its
            // own. Starting at 1 or more keeps the rest non-empty when breite is 0 or negative.
            for (qsizetype i = std::max<qsizetype>(qsizetype(breite) + 1, 1); a + i < ende; ++i) {
                if (zeile[a + i] == blank) {
                    p = i;
                    break;
                }
            }
        }
        if (p < 0)
            return ergebnis + zeile.mid(a, laenge);
        const qsizetype restAnfang = a + p + 1;
        // Only blanks follow the break, so the last piece is returned without them and no empty
        // line follows.
        if (ende <= restAnfang)
            return ergebnis + rechtsGetrimmt(zeile.mid(a, p));
        ergebnis += zeile.mid(a, p);
        ergebnis += QStringLiteral("\r\n");
        a = restAnfang;
        e = ende;
    }
}

QString Text_umbrechen(const QString& text, int breite)
{
    QStringList zeilen = zeilenDesTextes(text);
    for (QString& z : zeilen)
        z = Zeile_umbrechen(rechtsGetrimmt(z), breite);
    return mitCrLf(zeilen);
}

QString Zeilen_zu_br(const QString& text, int breite)
{
    QStringList zeilen = zeilenDesTextes(text);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        zeilen[i] = rechtsGetrimmt(zeilen[i]);
        if (i > 0)
            zeilen[i].prepend(QStringLiteral("\r\n<br>\r\n"));
    }
    // The breaks put in front of "<br>" come out as one line break each; every other line
    // break of the text becomes a blank.
    const QChar marke(7);
    QString t = mitCrLf(zeilen);
    t.replace(QStringLiteral("\r\n\r\n"), QString(marke));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.remove(QLatin1Char('\n'));
    t.replace(marke, QStringLiteral("\r\n"));
    zeilen = zeilenDesTextes(t);
    for (QString& z : zeilen)
        z = Zeile_umbrechen(rechtsGetrimmt(z), breite);
    return mitCrLf(zeilen);
}

QString Programmordner_Html()
{
    QString pfad = Programmordner();
    // Size > 1 keeps the root "/" from being chopped away entirely.
    while (pfad.size() > 1 && pfad.endsWith(QLatin1Char('/')))
        pfad.chop(1);
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    // A leading dot marks a hidden folder, not an extension.
    const qsizetype punkt = pfad.lastIndexOf(QLatin1Char('.'));
    // Example: "/opt/kelvo.app/" becomes "/opt/kelvo.html", while "/home/u/.kelvo" becomes
    // "/home/u/.kelvo.html".
    if (punkt > trenner + 1)
        pfad.truncate(punkt);
    return pfad + QStringLiteral(".html");
}

namespace kelvo
{

void zahlNachMuster(QString& ziel, qint64 n, const char* muster)
{
    char ziffern[24];
    const int anzahl = std::snprintf(ziffern, sizeof ziffern, "%lld", (long long)(n < 0 ? 0 : n));
    char rueckwaerts[48];
    int r = 0;
    int z = anzahl;
    // Walks the pattern from its right end and collects the result reversed. Example: 1234 with "#
    // ### ###" gives " 1 234", because a blank stays even where no digit is left to its left.
    for (int i = int(std::strlen(muster)) - 1; i >= 0; --i) {
        const char m = muster[i];
        if (m == ' ')
            rueckwaerts[r++] = ' ';
        else if (z > 0)
            rueckwaerts[r++] = ziffern[--z];
        else if (m == '0')
            rueckwaerts[r++] = '0';
    }
    char text[72];
    int t = 0;
    // Digits the pattern had no room for go in front, in their own order, before the reversed part
    // is copied back.
    for (int i = 0; i < z; ++i)
        text[t++] = ziffern[i];
    while (r > 0)
        text[t++] = rueckwaerts[--r];
    ziel.append(QLatin1String(text, t));
}

QString zahlNachMuster(qint64 n, const char* muster)
{
    QString text;
    zahlNachMuster(text, n, muster);
    return text;
}

namespace
{

// Each character of s that the table names becomes its reference; s itself when there is none.
template <typename Ersatz> QString ersetzen(const QString& s, Ersatz ersatz)
{
    QString ergebnis;
    qsizetype uebernommen = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QLatin1String r = ersatz(s[i]);
        if (r.isEmpty())
            continue;
        if (ergebnis.isEmpty())
            ergebnis.reserve(s.size() + 16);
        // Copies the unchanged stretch since the last replacement, then the reference. Nothing is
        // built while no character has one.
        ergebnis.append(QStringView(s).mid(uebernommen, i - uebernommen));
        ergebnis.append(r);
        uebernommen = i + 1;
    }
    // uebernommen stays 0 only when no character was replaced, so s is returned as it is.
    if (uebernommen == 0)
        return s;
    ergebnis.append(QStringView(s).mid(uebernommen));
    return ergebnis;
}

QLatin1String textReferenz(QChar c)
{
    switch (c.unicode()) {
    case '&':
        return QLatin1String("&amp;");
    case '<':
        return QLatin1String("&lt;");
    case '>':
        return QLatin1String("&gt;");
    default:
        return QLatin1String();
    }
}

} // namespace

QString htmlText(const QString& s)
{
    return ersetzen(s, textReferenz);
}

QString htmlAttribut(const QString& s)
{
    return ersetzen(s, [](QChar c) {
        if (c == QLatin1Char('"'))
            return QLatin1String("&quot;");
        // The single quote gets a numeric reference, so the result can stand in single-quoted
        // attributes too.
        if (c == QLatin1Char('\''))
            return QLatin1String("&#39;");
        return textReferenz(c);
    });
}

QString urlPfad(const QString& s)
{
    static constexpr char bleibt[] = "/-._~!$()*+,;=@";
    static constexpr char hex[] = "0123456789ABCDEF";
    QString ergebnis;
    ergebnis.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        const bool frei = u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                          (u >= '0' && u <= '9') || (u != 0 && std::strchr(bleibt, int(u)));
        if (frei) {
            ergebnis.append(c);
        } else {
            ergebnis.append(QLatin1Char('%'));
            // Here u is below 0x80, so u >> 4 indexes at most "7". A blank (0x20) gives "%20".
            ergebnis.append(QLatin1Char(hex[u >> 4]));
            ergebnis.append(QLatin1Char(hex[u & 0xF]));
        }
    }
    return ergebnis;
}

} // namespace kelvo
