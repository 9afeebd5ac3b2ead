/*
 * Evaluates the calculator's expression text and formats the result. rechnen clears the shared
 * Fehlertext, trims the input and passes it to Ausdruck_berechnen. That replaces aliases, inserts
 * the implicit "*" and lets an Auswerter split the text at operators outside parentheses, from +
 * up to ^, down to numbers, groups and functions. Faults do not reach the caller: each is appended
 * to Fehlertext, the failing part counts as 0 and evaluation goes on, so rechnen shows the value
 * only when Fehlertext stayed empty. Numbers use a decimal comma, and a fraction is added when one
 * fits.
 */
#include "tools/rechner.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <vector>

namespace
{

// Overflow, invalid operations and divisions by zero end the node that meets them, as a
// trapping FPU would; every arithmetic result of the evaluator passes through pruefe.
struct Rechenfehler {
};

long double pruefe(long double wert)
{
    if (!std::isfinite(wert))
        throw Rechenfehler{};
    return wert;
}

// Values closer than klein count as equal (arcsin near ±1, square roots near 0, whole numbers);
// winzig is the smallest divisor and logarithm argument accepted.
constexpr long double klein = 1e-12L;
constexpr long double winzig = 1e-15L;
constexpr long double pi = 3.1415926535897932385L;
constexpr long double ln2 = 0.6931471805599453094172321214581765680755L;
constexpr long double eulersche = 2.7182818284590452353602874713526624977572L;
constexpr long double exponentGrenze = 2147483647.0L;
constexpr long double fakultaetGrenze = 1754.5L;
constexpr long double int64Grenze = 9223372036854775808.0L; // 2^63

// Nested parentheses and function arguments recurse once per level. A pasted text of
// thousands of levels would otherwise run the GUI thread's stack out; the node at the limit
// fails instead.
constexpr int maxTiefe = 1000;

QString z6(long double x)
{
    return kelvo::formatiereZahl(x, 6);
}

// Whole number nearest to x, ties to even; like a conversion to a 64-bit integer it fails
// outside that range.
std::int64_t runden64(long double x)
{
    if (!(std::fabs(x) < int64Grenze))
        throw Rechenfehler{};
    return static_cast<std::int64_t>(std::nearbyint(x));
}

long double logarithmus(long double x)
{
    // Arguments below 1e-15, zero and negatives included, are recorded as a fault and give 0.
    if (x >= winzig)
        return pruefe(std::log(x));
    Fehler_merken(QStringLiteral("Logarithmus von ln(") + kelvo::allgemeinesFormat(x) +
                  QLatin1Char(')'));
    return 0;
}

long double potenzGanz(long double basis, std::int64_t n)
{
    // A negative exponent takes the reciprocal of the positive power, so 0 to a negative power
    // throws.
    if (n < 0)
        return pruefe(1.0L / potenzGanz(basis, -n));
    long double ergebnis = 1;
    long double c = basis;
    while (n > 0) {
        // Example n = 6: c becomes b² and is multiplied in with n = 2 left, then becomes b⁴ and is
        // multiplied in again, giving b⁶.
        while (n % 2 == 0) {
            n /= 2;
            c = pruefe(c * c);
        }
        n -= 1;
        ergebnis = pruefe(ergebnis * c);
    }
    return ergebnis;
}

kelvo::Zufallsquelle g_zufall;

// Kept out of line: the seeding device is large and would otherwise sit in the frame of
// every recursion level.
[[gnu::noinline]] std::uint64_t zufallszahl(std::uint64_t grenze)
{
    // A source set by setzeZufallsquelle replaces the built-in generator, which is seeded once
    // from std::random_device; the built-in draw lies in 0 … grenze − 1, so grenze must be at
    // least 1.
    if (g_zufall)
        return g_zufall(grenze);
    static std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::uint64_t>(0, grenze - 1)(generator);
}

// The splitter of one expression. Once the whole text has its aliases replaced and its "*"
// inserted, every node of the evaluation is a piece of that text (the "0" before a leading
// minus aside): replacing and inserting again finds nothing in a piece. Nodes are therefore
// ranges of the one text, and the split points come from tables built once, so that the work
// grows with the length of the expression and not with its length times its depth.
class Auswerter
{
public:
    explicit Auswerter(QString text);
    long double wert() { return knotenWert(teil(0, m_text.size())); }

private:
    // The node's text is "0" + m_text[a, b) when null is set, else m_text[a, b).
    struct Knoten {
        qsizetype a;
        qsizetype b;
        bool null;
    };
    // A piece as its parent passes it on; the node puts "0" before a leading minus itself.
    static Knoten teil(qsizetype a, qsizetype b) { return {a, b, false}; }

    long double knotenWert(Knoten k);
    long double kette(const Knoten& k, int stufe, qsizetype erste);
    long double funktion(const Knoten& k);
    QString text(const Knoten& k) const;
    void merke(const QString& meldung);

    QString m_text;
    // Parentheses before each position, ")" counting +1 and "(" -1: a node's operator is
    // outside parentheses exactly when the count before it equals the count at the node's end.
    std::vector<int> m_pegel;
    // Per binding level and end position: the operator of that level nearest before the end
    // with the end's count, or -1.
    std::array<std::vector<qsizetype>, 5> m_vorher;
    // The last ")" before each end position, or -1.
    std::vector<qsizetype> m_letzteZu;
    int m_tiefe = 0;
    // Only the first parenthesis message of a calculation is kept; later ones are not built.
    bool m_klammernGemerkt;
};

int stufeVon(QChar c)
{
    // Binding levels: + is 0, - is 1, * and · are 2, / and : are 3, ^ is 4. A node splits at the
    // lowest level it holds, so 2+3*4 splits at + first.
    switch (c.unicode()) {
    case '+':
        return 0;
    case '-':
        return 1;
    case '*':
    case 0x00B7:
        return 2;
    case '/':
    case ':':
        return 3;
    case '^':
        return 4;
    default:
        return -1;
    }
}

Auswerter::Auswerter(QString text)
    : m_text(std::move(text)), m_klammernGemerkt(Fehlertext.contains(QLatin1String("Klammern")))
{
    const qsizetype n = m_text.size();
    m_pegel.resize(n + 1);
    m_letzteZu.resize(n + 1);
    m_pegel[0] = 0;
    m_letzteZu[0] = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = m_text[i];
        // Example (1+2)*3: the count before + is −1, while before * and at the end it is 0, so
        // only * lies outside the parentheses of the whole text.
        m_pegel[i + 1] = m_pegel[i] + (c == QLatin1Char(')') ? 1 : c == QLatin1Char('(') ? -1 : 0);
        m_letzteZu[i + 1] = c == QLatin1Char(')') ? i : m_letzteZu[i];
    }
    // The count runs from −n to n, so it is shifted by n into 2n + 1 slots.
    std::vector<qsizetype> letzte(2 * n + 1);
    for (int stufe = 0; stufe < 5; ++stufe) {
        std::fill(letzte.begin(), letzte.end(), -1);
        std::vector<qsizetype>& vorher = m_vorher[stufe];
        vorher.resize(n + 1);
        for (qsizetype i = 0; i <= n; ++i) {
            const std::size_t pegel = std::size_t(m_pegel[i] + n);
            // vorher[i] is read before position i itself is recorded, so an operator is never its
            // own predecessor and the chain in kette moves strictly left.
            vorher[i] = letzte[pegel];
            if (i < n && stufeVon(m_text[i]) == stufe)
                letzte[pegel] = i;
        }
    }
}

QString Auswerter::text(const Knoten& k) const
{
    const QString stueck = m_text.mid(k.a, k.b - k.a);
    return k.null ? QLatin1Char('0') + stueck : stueck;
}

void Auswerter::merke(const QString& meldung)
{
    // Same rule as Fehler_merken, tracked in m_klammernGemerkt, which starts from Fehlertext; a
    // parenthesis message already present is neither repeated nor built again.
    const bool klammern = meldung.contains(QLatin1String("Klammern"));
    if (klammern && m_klammernGemerkt)
        return;
    Fehler_merken(meldung);
    if (klammern)
        m_klammernGemerkt = true;
}

long double Auswerter::knotenWert(Knoten k)
{
    struct Ebene {
        int& tiefe;
        explicit Ebene(int& t) : tiefe(++t) {}
        ~Ebene() { --tiefe; }
        Ebene(const Ebene&) = delete;
        Ebene& operator=(const Ebene&) = delete;
    } const ebene(m_tiefe);
    if (m_tiefe > maxTiefe) {
        merke(QStringLiteral("Fehler in ") + text(k));
        return 0;
    }
    // A leading minus gets the 0 in front: -2^2 is read as 0-2^2 and gives −4.
    if (!k.null && k.a < k.b && m_text[k.a] == QLatin1Char('-'))
        k.null = true;
    // An empty piece counts as 0 without a message, so 5+ gives 5.
    if (!k.null && k.a == k.b)
        return 0;
    try {
        // The node's first character is never a split point; with "0" in front that is the 0.
        const qsizetype erste = k.null ? k.a : k.a + 1;
        // Negative when ( outnumbers ). For (5 the count is −1, the message reads (5|-1 Klammern
        // zu viel!, and with no ) the group is empty, giving 0.
        const int zaehler = m_pegel[k.b] - m_pegel[k.a];
        for (int stufe = 0; stufe < 5; ++stufe) {
            if (m_vorher[stufe][k.b] >= erste)
                return kette(k, stufe, erste);
            // The message comes at the first level without a split and once per calculation; a
            // node that splits leaves the check to its parts.
            if (zaehler != 0 && !m_klammernGemerkt)
                merke(text(k) + QLatin1Char('|') + QString::number(zaehler) +
                      QStringLiteral(" Klammern zu viel!"));
        }
        return funktion(k);
    } catch (const Rechenfehler&) {
        merke(QStringLiteral("Fehler in ") + text(k));
        return 0;
    }
}

// A node that splits at its rightmost operator of a level leaves a left part that splits at
// the next one of the same level, and so on: the whole row is worked off here, left to right,
// as the nested splits would, each part ending in its own node on an arithmetic fault.
long double Auswerter::kette(const Knoten& k, int stufe, qsizetype erste)
{
    std::vector<qsizetype> stellen;
    // Example 8-3-2 at level 1: stellen becomes 1, 3; 8 − 3 = 5, then 5 − 2 = 3. Likewise 2^3^2
    // gives (2^3)^2 = 64.
    for (qsizetype p = m_vorher[stufe][k.b]; p >= erste; p = m_vorher[stufe][p])
        stellen.push_back(p);
    std::reverse(stellen.begin(), stellen.end());
    // The first part keeps the node's own start and its 0, so a leading minus stays with it.
    long double wert = knotenWert({k.a, stellen.front(), k.null});
    for (std::size_t j = 0; j < stellen.size(); ++j) {
        const qsizetype ende = j + 1 < stellen.size() ? stellen[j + 1] : k.b;
        const long double rechts = knotenWert(teil(stellen[j] + 1, ende));
        try {
            switch (stufe) {
            case 0:
                wert = pruefe(wert + rechts);
                break;
            case 1:
                wert = pruefe(wert - rechts);
                break;
            case 2:
                wert = pruefe(wert * rechts);
                break;
            case 3:
                wert = Division(wert, rechts);
                break;
            default:
                wert = Potenz(wert, rechts);
                break;
            }
        } catch (const Rechenfehler&) {
            // The message covers the node's text up to the failing operand, and the row goes on
            // from 0.
            merke(QStringLiteral("Fehler in ") + text({k.a, ende, k.null}));
            wert = 0;
        }
    }
    return wert;
}

long double Auswerter::funktion(const Knoten& k)
{
    const auto zahl = [this](const QString& s) -> long double {
        long double wert = 0;
        if (Zahl_lesen(s, wert))
            return wert;
        merke(QStringLiteral("Syntax in ") + s);
        return 0;
    };
    // "0-…" is neither a function nor a group.
    if (k.null)
        return zahl(text(k));
    const QStringView s = QStringView(m_text).sliced(k.a, k.b - k.a);
    // The argument is the rest of the node after the name, usually a group: sin(30) evaluates
    // (30), and sin30 takes 30 alone. The min keeps a bare ln from starting past the end; it gets
    // an empty argument, 0, and a logarithm fault.
    const auto argument = [this, &k](int laenge) {
        return knotenWert(teil(std::min(k.a + laenge, k.b), k.b));
    };
    const QStringView kopf2 = s.left(2);
    if (kopf2 == QLatin1String("lg")) {
        const long double zaehler = logarithmus(argument(2));
        return pruefe(zaehler / logarithmus(10));
    }
    if (kopf2 == QLatin1String("ln"))
        return logarithmus(argument(2));
    if (kopf2 == QLatin1String("lb"))
        return pruefe(logarithmus(argument(2)) / ln2);

    const QStringView kopf3 = s.left(3);
    const auto ist = [&kopf3](const char* name) { return kopf3 == QLatin1String(name); };
    if (ist("sin"))
        return pruefe(std::sin(argument(3)));
    if (ist("cos"))
        return pruefe(std::cos(argument(3)));
    if (ist("atn")) {
        const long double x = argument(3);
        try {
            return pruefe(std::atan(x));
        } catch (const Rechenfehler&) {
            merke(QStringLiteral("arctan(") + s.mid(3).toString() + QLatin1Char(')'));
            return 0;
        }
    }
    if (ist("asn") || ist("acs")) {
        const bool sinus = ist("asn");
        const long double x = argument(3);
        // Within 1e-12 of ±1 the exact end values are returned, so arcsin(1.0000000000001) still
        // gives π/2.
        if (std::fabs(x - 1) < klein)
            return sinus ? pi / 2 : 0;
        if (std::fabs(x + 1) < klein)
            return sinus ? -pi / 2 : pi;
        if (pruefe(x * x) < 1)
            return sinus ? std::asin(x) : std::acos(x);
        Fehler_merken(QLatin1String(sinus ? "arcsin(" : "arccos(") + kelvo::allgemeinesFormat(x) +
                      QLatin1Char(')'));
        return 0;
    }
    if (ist("tan")) {
        const long double x = argument(3);
        try {
            return pruefe(std::tan(x));
        } catch (const Rechenfehler&) {
            merke(QStringLiteral("tan(") + s.mid(3).toString() + QLatin1Char(')'));
            return 0;
        }
    }
    if (ist("rnd")) {
        // The argument is rounded first; rnd(-6) draws like rnd(6), rnd(0) is 0, and arguments of
        // 2^63 or more fail the node.
        const std::int64_t n = runden64(argument(3));
        if (n == 0)
            return 0;
        const std::uint64_t grenze =
            n < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(n) : std::uint64_t(n);
        return static_cast<long double>(zufallszahl(grenze));
    }
    if (ist("abs"))
        return std::fabs(argument(3));
    if (ist("sgn")) {
        const long double x = argument(3);
        return x > 0 ? 1 : (x < 0 ? -1 : 0);
    }
    if (ist("exp"))
        return pruefe(std::exp(argument(3)));
    if (ist("wur")) {
        const long double x = argument(3);
        if (std::fabs(x) < klein)
            return 0;
        if (x < 0) {
            Fehler_merken(QStringLiteral("Negative Wurzel swrt(") + kelvo::allgemeinesFormat(x) +
                          QLatin1Char(')'));
            return 0;
        }
        return std::sqrt(x);
    }
    if (ist("cbw")) {
        const long double x = argument(3);
        // The sign is taken off because Potenz refuses a negative base with exponent 1/3, so
        // cbw(-27) is −(27^(1/3)), about −3.
        const long double vorzeichen = (x < 0 && std::fabs(x) >= klein) ? -1 : 1;
        return vorzeichen * Potenz(std::fabs(x), 1.0L / 3);
    }
    // int is the floor, so int(-2.5) is −3; rou adds 0.5 first, so rou(2.5) is 3 and rou(-2.5) is
    // −2.
    if (ist("int"))
        return Gauss_Klammer(argument(3));
    if (ist("rou"))
        return Gauss_Klammer(pruefe(argument(3) + 0.5L));
    if (ist("fak"))
        return Fakultaet(argument(3));

    if (s.startsWith(QLatin1Char('('))) {
        // Everything after the last ")" is dropped; without one the group is empty.
        const qsizetype zu = m_letzteZu[k.b];
        return knotenWert(teil(k.a + 1, std::max(k.a + 1, zu)));
    }
    if (s == QLatin1String("Pi") || s == QLatin1String("P|"))
        return pi;
    return zahl(s.toString());
}

locale_t cLocale()
{
    // A C locale made once, so strtold_l reads . as the decimal point whatever locale the process
    // runs in.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

bool istZiffer(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool istAsciiBuchstabe(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Digits of |x| rounded to `stellen` significant digits and the decimal exponent of the
// first one (x = d.ddd * 10^exponent).
void dezimalziffern(long double x, int stellen, QByteArray& ziffern, int& exponent)
{
    char puffer[64];
    // %.*Le with stellen − 1 decimals gives stellen significant digits: for 1234.5 and 6 it writes
    // 1.23450e+03, giving the digits 123450 and exponent 3.
    std::snprintf(puffer, sizeof puffer, "%.*Le", stellen - 1, std::fabs(x));
    const char* e = std::strchr(puffer, 'e');
    ziffern.clear();
    for (const char* p = puffer; p != e; ++p)
        if (*p >= '0' && *p <= '9')
            ziffern.append(*p);
    exponent = std::atoi(e + 1);
}

QString alsText(bool negativ, const QByteArray& ziffern, int kommaStelle, bool nullVorKomma)
{
    QString ganz, bruch;
    // kommaStelle counts the digits before the comma: 12345 with 2 gives 12,345; 12 with 7 is
    // padded to 1200000; with −1 a 0 goes in front, giving ,012345, or 0,012345 with nullVorKomma.
    if (kommaStelle > 0) {
        ganz = QString::fromLatin1(ziffern.left(kommaStelle));
        while (ganz.size() < kommaStelle)
            ganz.append(QLatin1Char('0'));
        bruch = QString::fromLatin1(ziffern.mid(kommaStelle));
    } else {
        bruch = QString(-kommaStelle, QLatin1Char('0')) + QString::fromLatin1(ziffern);
    }
    if (ganz.isEmpty() && nullVorKomma)
        ganz = QStringLiteral("0");
    QString text = negativ ? QStringLiteral("-") : QString();
    text += ganz;
    if (!bruch.isEmpty())
        text += QLatin1Char(',') + bruch;
    return text;
}

void nullenAbschneiden(QByteArray& ziffern)
{
    while (ziffern.endsWith('0'))
        ziffern.chop(1);
}

const QString hilfetext = QStringLiteral(
    "Hier sind alle Rechenausdrücke mit folgenden Funktionen erlaubt:\r\n\r\nKonstante Pi  = "
    "3,141 592 654\r\n              = Verhältnis Umfang zu Durchmesser im Kreis\r\nKonstante "
    "°=Pi/180 zum Beispiel 30°=Pi/6\r\n\r\nStandardfunktionen\r\n\r\nabs(x) sqrt(x) fak(x)   "
    "Betrag, Wurzel, Fakultät\r\nint(x) rnd(x) exp(x)    Gaußsche Klammerfunktion, Zufallszahl, "
    "e hoch x\r\nln(x)  lg(x)  lb(x)     nat. Logarithmus, 10-Logarithmus, "
    "2-Lograithmus\r\n\r\ntrigonometrische Funktionen\r\n\r\nsin(x) cos(x) tan(x)            im "
    "Bogen- oder Gradmaß \"sin(Pi/6)\" oder \"sin(30°)\"\r\narcsin(x) arccos(x) arctan(x)   Die "
    "Umkehrfunktionen. Ergebnis im Bogenmaß\r\n\r\nNach der Eingabe einfach Eingabetaste "
    "drücken.\r\n\r\nHinweis: Alle Rechnungen werden in der Logdatei "
    "mitprotokolliert\r\n\r\n================Textfenster Menü Extras "
    "==================\r\nIm Textfenster können Tabellen spaltenweise addiert werden.");

} // namespace

void Fehler_merken(const QString& text)
{
    // Each message is appended after a space; only one parenthesis message is kept per Fehlertext.
    const QString klammern = QStringLiteral("Klammern");
    if (text.contains(klammern) && Fehlertext.contains(klammern))
        return;
    Fehlertext += QLatin1Char(' ') + text;
}

QString Malzeichen_einfuegen(const QString& s)
{
    // Inserting "*" creates no new digit-letter pair, so one pass from the left finds the
    // same places as restarting after each insertion.
    QString ergebnis;
    ergebnis.reserve(s.size() + 8);
    // Example: 2(3) becomes 2*(3), 2Pi becomes 2*Pi and (1)(2) becomes (1)*(2); a letter followed
    // by a digit, as in lg1000, gets none.
    for (qsizetype i = 0; i < s.size(); ++i) {
        ergebnis.append(s[i]);
        if (i + 1 < s.size() && (istZiffer(s[i]) || s[i] == QLatin1Char(')')) &&
            (s[i + 1] == QLatin1Char('(') || istAsciiBuchstabe(s[i + 1])))
            ergebnis.append(QLatin1Char('*'));
    }
    return ergebnis;
}

bool Aufspalten(const QString& s, const QString& zeichen, QString& links, QString& rechts)
{
    int zaehler = 0;
    // The scan runs from the right, so the rightmost operator outside parentheses is taken: 1-2-3
    // with - gives 1-2 and 3. Index 0 is never a split, so a leading sign stays with the number.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s[i];
        if (c == QLatin1Char(')'))
            ++zaehler;
        else if (c == QLatin1Char('('))
            --zaehler;
        else if (i > 0 && zaehler == 0 && zeichen.contains(c)) {
            links = s.left(i);
            rechts = s.mid(i + 1);
            return true;
        }
    }
    if (zaehler != 0)
        Fehler_merken(s + QLatin1Char('|') + QString::number(zaehler) +
                      QStringLiteral(" Klammern zu viel!"));
    return false;
}

long double Ausdruck_berechnen(QString s)
{
    static const std::pair<QString, QString> aliase[] = {
        {QStringLiteral("cbrt("), QStringLiteral("cbw(")},
        {QStringLiteral("sqrt("), QStringLiteral("wur(")},
        {QStringLiteral("round("), QStringLiteral("rou(")},
        {QStringLiteral("°"), QStringLiteral("*Pi/180")},
        {QStringLiteral("arcsin("), QStringLiteral("asn(")},
        {QStringLiteral("arccos("), QStringLiteral("acs(")},
        {QStringLiteral("arctan("), QStringLiteral("atn(")},
    };
    // Aliases go first, so the implicit * also lands before their short names: 2sqrt(9) becomes
    // 2wur(9), then 2*wur(9); 30° becomes 30*Pi/180.
    for (const auto& [alt, neu] : aliase)
        s.replace(alt, neu);
    return Auswerter(Malzeichen_einfuegen(s)).wert();
}

long double Division(long double links, long double rechts)
{
    // Divisors below 1e-15 in size record a fault and give 0 instead of a huge quotient.
    if (std::fabs(rechts) < winzig) {
        Fehler_merken(QStringLiteral("Division durch Null ") + z6(links) + QLatin1Char('/') +
                      z6(rechts));
        return 0;
    }
    return pruefe(links / rechts);
}

bool ist_ganzzahlig(long double x)
{
    // Within about 1e-12 of a whole number counts as whole: 2.9999999999995 plus klein leaves a
    // fraction of 5e-13.
    const long double y = std::fabs(x) + klein;
    return y - std::trunc(y) < 2e-12L;
}

long double Gauss_Klammer(long double x)
{
    return std::floor(x);
}

long double Potenz_ganz(long double basis, std::int64_t n)
{
    try {
        return potenzGanz(basis, n);
    } catch (const Rechenfehler&) {
        Fehler_merken(QStringLiteral("Potenzieren"));
        return 0;
    }
}

long double Potenz(long double basis, long double exponent)
{
    try {
        // 0^0 is 1 and 0 to a positive power is 0. Whole exponents up to 2^31 − 1 in size use
        // repeated multiplication, which also serves negative bases; other exponents need a
        // positive base and go through exp and log. The rest, such as (-8)^(1/3) or 0^-1, records
        // Potenzieren and gives 0.
        if (exponent == 0)
            return 1;
        if (basis == 0 && exponent > 0)
            return 0;
        if (ist_ganzzahlig(exponent) && std::fabs(exponent) <= exponentGrenze)
            return potenzGanz(basis, static_cast<std::int64_t>(std::nearbyint(exponent)));
        if (basis > 0)
            return pruefe(std::exp(pruefe(exponent * std::log(basis))));
    } catch (const Rechenfehler&) {
    }
    Fehler_merken(QStringLiteral("Potenzieren"));
    return 0;
}

long double Fakultaet(long double x)
{
    // Above the limit the Stirling estimate goes into the fault text and the value is 0.
    if (x > fakultaetGrenze) {
        Fehler_merken(QStringLiteral("Fakultät wurde zwar berechnet:\r\nfak(") +
                      kelvo::formatiereZahl(x, 0) + QStringLiteral(")=") + Stirling_Text(x) +
                      QStringLiteral("\r\nAber der Wert ist zum Weiterrechnen zu groß."));
        return 0;
    }
    // x * fak(x - 1), multiplied from the innermost factor outwards without recursing.
    QList<long double> faktoren;
    // Non-whole arguments multiply down in steps of 1 while above 1: fak(3.5) is 3.5 · 2.5 · 1.5 =
    // 13.125; fak(1) and anything below it give 1.
    for (long double f = x; f > 1; f -= 1)
        faktoren.append(f);
    long double ergebnis = 1;
    for (qsizetype i = faktoren.size() - 1; i >= 0; --i)
        ergebnis = pruefe(faktoren[i] * ergebnis);
    return ergebnis;
}

QString Stirling_Text(long double n)
{
    const auto lg = [](long double x) { return pruefe(std::log(x) / std::log(10.0L)); };
    // log10 of n! by Stirling's series with the terms 1/(12n) and 1/(288n²); its whole part
    // becomes the exponent, and 10 to the rest becomes the mantissa.
    const long double l = pruefe(pruefe(n * lg(n / eulersche)) + 0.5L * lg(2 * pi * n) +
                                 lg(1 + 1 / (12 * n) + 1 / pruefe(288 * n * n)));
    const std::int64_t e = runden64(std::trunc(l));
    const long double m = std::exp(std::log(10.0L) * (l - e));
    return kelvo::formatiereZahl(m, 6, false) + QLatin1Char('E') + QString::number(e);
}

bool Zahl_lesen(const QString& s, long double& wert)
{
    QString t = s;
    t.remove(QLatin1Char(' '));
    // Without a comma the first point serves as the decimal comma, so 1.5 and 1,5 read alike;
    // 1.000,5 keeps its point and is refused, and 1.2.3 fails at its second point.
    if (!t.contains(QLatin1Char(','))) {
        const qsizetype punkt = t.indexOf(QLatin1Char('.'));
        if (punkt >= 0)
            t[punkt] = QLatin1Char(',');
    }
    // An optional sign, digits and at most one decimal comma, with at least one digit.
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int ziffern = 0, kommas = 0;
    QByteArray c;
    // A + sign is dropped and a - kept; the comma becomes . for strtold_l.
    c.append(i > 0 && t[0] == QLatin1Char('-') ? "-" : "");
    for (; i < t.size(); ++i) {
        if (istZiffer(t[i])) {
            ++ziffern;
            c.append(char(t[i].unicode()));
        } else if (t[i] == QLatin1Char(',') && kommas == 0) {
            ++kommas;
            c.append('.');
        } else {
            return false;
        }
    }
    if (ziffern == 0)
        return false;
    const long double v = strtold_l(c.constData(), nullptr, cLocale());
    // A value too large for long double reads as infinite and is refused.
    if (!std::isfinite(v))
        return false;
    wert = v;
    return true;
}

long double Addiere(long double a, long double b)
{
    try {
        return pruefe(a + b);
    } catch (const Rechenfehler&) {
        Fehler_merken(QStringLiteral("Addition \"") + z6(b) + QLatin1Char('+') + z6(a) +
                      QStringLiteral("\" "));
        return 0;
    }
}

long double Ganzzahldivision(long double b, long double a)
{
    // Near-zero divisors record a fault and give the quotient 1.
    if (std::fabs(a) < klein) {
        Fehler_merken(QStringLiteral("Division ") + z6(b) + QLatin1Char('+') + z6(a) +
                      QStringLiteral("\" "));
        return 1;
    }
    return std::trunc(pruefe(b / a));
}

long double Modulo(long double a, long double b)
{
    try {
        // Modulo(a, b) is b mod a, with the quotient truncated toward zero: Modulo(4, 6) is 6 − 4
        // · 1 = 2, and Modulo(4, -6) is −2.
        return pruefe(b - pruefe(a * Ganzzahldivision(b, a)));
    } catch (const Rechenfehler&) {
        Fehler_merken(QStringLiteral("Modulo ") + z6(b) + QStringLiteral(" mod ") + z6(a) +
                      QStringLiteral("\" "));
        return 0;
    }
}

namespace
{
// Euclid on whole numbers takes under a hundred steps; the bound only stops rounding noise
// on huge values from recursing without end.
int g_ggtTiefe = 0;
} // namespace

long double GGT(long double a, long double b)
{
    if (a == 0)
        return b;
    ++g_ggtTiefe;
    long double ergebnis = 0;
    try {
        // The counter is lowered after the try, so each level leaves it as it found it.
        if (g_ggtTiefe > 500)
            throw Rechenfehler{};
        // Euclid with the remainder first: GGT(4, 6) goes to GGT(2, 4), then GGT(0, 2), which
        // gives 2.
        ergebnis = std::fabs(GGT(Modulo(a, b), a));
    } catch (const Rechenfehler&) {
        Fehler_merken(QStringLiteral("GGT(") + z6(b) + QLatin1Char(',') + z6(a) +
                      QStringLiteral(") "));
        ergebnis = 0;
    }
    --g_ggtTiefe;
    return ergebnis;
}

void Kuerzen(long double& zaehler, long double& nenner)
{
    // Both are divided by their greatest common divisor, so 6/8 becomes 3/4.
    const long double g = GGT(nenner, zaehler);
    zaehler = Ganzzahldivision(zaehler, g);
    nenner = Ganzzahldivision(nenner, g);
}

bool als_Bruch(long double x, long double& zaehler, long double& nenner)
{
    const long double y = std::fabs(x);
    long double r = y;
    // Continued-fraction convergents. z/n starts as the 1/0 before the first convergent and
    // zVor/nVor as 0/1, and each step forms a · z + zVorvor. For 0.75 the steps give 0/1, 1/1 and
    // 3/4, where the remainder vanishes; klein keeps 2.9999999999999 from truncating to 2.
    long double z = 1, n = 0;       // current
    long double zVor = 0, nVor = 1; // previous
    try {
        for (int schritt = 0; schritt < 50; ++schritt) {
            const long double a = std::trunc(pruefe(r + klein));
            const long double f = pruefe(r - a);
            const long double zVorvor = zVor, nVorvor = nVor;
            zVor = z;
            nVor = n;
            z = Addiere(zVorvor, pruefe(a * zVor));
            n = Addiere(nVorvor, pruefe(a * nVor));
            Kuerzen(z, n);
            if (f < klein)
                break;
            r = pruefe(1 / f);
            if (std::fabs(y - pruefe(z / n)) < klein)
                break;
        }
    } catch (const Rechenfehler&) {
    }
    bool gefunden = false;
    try {
        // Found only when the last convergent matches within 1e-12; 50 steps or an arithmetic
        // fault end the search with whatever was reached.
        gefunden = std::fabs(y - pruefe(z / n)) < klein;
    } catch (const Rechenfehler&) {
    }
    if (x < 0)
        z = -z;
    zaehler = z;
    nenner = n;
    return gefunden;
}

QString Bruchtext(long double x)
{
    long double z = 0, n = 0;
    // A fraction is shown only with a denominator from 2 to 99999, so whole numbers and rough
    // approximations give none.
    if (als_Bruch(x, z, n) && n > 1 && n < 100000)
        return z6(z) + QLatin1Char('/') + z6(n);
    return QString();
}

namespace kelvo
{

QString formatiereZahl(long double x, int dezimalen, bool nullVorKomma)
{
    if (x == 0 || !std::isfinite(x))
        return QStringLiteral("0");
    // Like the classic picture formatter: 18 significant digits first, then the decimals
    // cut with halves rounded up.
    QByteArray ziffern;
    int exponent = 0;
    dezimalziffern(x, 18, ziffern, exponent);
    int kommaStelle = exponent + 1;
    // behalten counts the digits up to the last decimal kept. 0.006 with 2 decimals keeps none,
    // rounds up from 6 and prepends 1 with the comma one place later, giving the digits 01 after
    // the comma; 0.004 gives 0.
    const int behalten = kommaStelle + dezimalen;
    if (behalten < 0)
        return QStringLiteral("0");
    if (behalten < ziffern.size()) {
        const bool aufrunden = ziffern[behalten] >= '5';
        ziffern.truncate(behalten);
        if (aufrunden) {
            // A carry runs through 9s: 9.996 with 2 decimals gives 999, which becomes 000 with a 1
            // in front and the comma one place later, so 10.
            int i = behalten - 1;
            while (i >= 0 && ziffern[i] == '9')
                ziffern[i--] = '0';
            if (i >= 0) {
                ziffern[i] = char(ziffern[i] + 1);
            } else {
                ziffern.prepend('1');
                ++kommaStelle;
            }
        }
    }
    // More than 18 whole digits go to exponent form.
    if (kommaStelle > 18)
        return allgemeinesFormat(x);
    nullenAbschneiden(ziffern);
    if (ziffern.isEmpty())
        return QStringLiteral("0");
    return alsText(x < 0, ziffern, kommaStelle, nullVorKomma);
}

QString allgemeinesFormat(long double x)
{
    if (x == 0 || !std::isfinite(x))
        return QStringLiteral("0");
    QByteArray ziffern;
    int exponent = 0;
    dezimalziffern(x, 15, ziffern, exponent);
    nullenAbschneiden(ziffern);
    const int kommaStelle = exponent + 1;
    // Exponent form is used beyond 15 whole digits or below 0.0001: 0.00001234 becomes 1,234E-5.
    if (kommaStelle > 15 || kommaStelle < -3) {
        QString text = x < 0 ? QStringLiteral("-") : QString();
        text += QLatin1Char(ziffern[0]);
        if (ziffern.size() > 1)
            text += QLatin1Char(',') + QString::fromLatin1(ziffern.mid(1));
        return text + QLatin1Char('E') + QString::number(exponent);
    }
    return alsText(x < 0, ziffern, kommaStelle, true);
}

void setzeZufallsquelle(Zufallsquelle quelle)
{
    g_zufall = std::move(quelle);
}

QString ausdruckAusEingabe(const QString& eingabe)
{
    QString t = eingabe;
    const qsizetype paar = t.indexOf(QLatin1String("  "));
    if (paar >= 0)
        t.truncate(paar + 1);
    qsizetype anfang = 0, ende = t.size();
    while (anfang < ende && t[anfang].unicode() <= ' ')
        ++anfang;
    while (ende > anfang && t[ende - 1].unicode() <= ' ')
        --ende;
    return t.mid(anfang, ende - anfang);
}

Rechnung rechnen(const QString& eingabe)
{
    // Fehlertext is shared with every fault path above, so it must be cleared before each
    // calculation.
    Fehlertext.clear();
    Rechnung r;
    r.ausdruck = ausdruckAusEingabe(eingabe);
    const long double wert = Ausdruck_berechnen(r.ausdruck);
    // When a fraction is found it follows the value after =, as in 0,75=3/4.
    QString bruch = Bruchtext(wert);
    if (!bruch.isEmpty())
        bruch.prepend(QLatin1Char('='));
    r.ergebnis =
        Fehlertext.isEmpty() ? formatiereZahl(wert, 12) : QStringLiteral("Fehler: ") + Fehlertext;
    r.ergebnis += bruch;
    return r;
}

const QStringList& rechnerBeispiele()
{
    static const QStringList beispiele = {
        QStringLiteral("1/2+1/3+1/4+1/5+1/6+1/7+1/8+1/9+1/10"),
        QStringLiteral("2^50                       (\"2 hoch 50\")"),
        QStringLiteral("sin(Pi/6)"),
        QStringLiteral("sin(30°)                   30°=Pi/6"),
        QStringLiteral("arcsin(1/2)*180/Pi         sin(30°)=1/2 Hier: Umkehrfunktion "
                       "arcsin(1/2) im Gradmaß"),
        QStringLiteral("lg(1000)+lb(8)+ln(exp(3))  (Zehner-/Zweier-/natürlicher Logarithmus)"),
        QStringLiteral("fak(18)                    (=2*3*4*...*17*18)"),
        QStringLiteral("sqrt(3^2+4^2)              (sqrt=Quadratwurzel)"),
        QStringLiteral("1/2*(8+14,8+15.9)          (Gleichwertig: Dezimalpunkt oder Dezimalkomma)"),
        QStringLiteral("cbw(27)                    (Kubikwurzel)"),
        QStringLiteral("1/2*(1*2+3*4+5*6)+sin(30°)+lg(1000)"),
    };
    return beispiele;
}

QString naechstesBeispiel(const QString& aktuell)
{
    const QStringList& liste = rechnerBeispiele();
    const qsizetype k = liste.indexOf(aktuell);
    // Unknown text, the user's own expression included, starts the list again; after the last
    // example comes the first.
    return k < 0 ? liste.first() : liste[(k + 1) % liste.size()];
}

QString rechnerHilfetext()
{
    return hilfetext;
}

QString rechnerStartausdruck()
{
    return QStringLiteral("2*5+1/2*lg(1000)*sin(30°)");
}

} // namespace kelvo
