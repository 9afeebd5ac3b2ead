/*
 * Tests the calculator. It covers the result texts of rechnen for known and tricky inputs, its log
 * line, the nodes that split text by operator level, number parsing and formatting, the random
 * function through a replaceable source, and the example cycle. A reference evaluator written from
 * the splitting rules is held against Ausdruck_berechnen on thousands of random expressions, value
 * and error text alike. The global Fehlertext collects errors and is cleared before each checked
 * evaluation.
 */
#include "tools/rechner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace
{

// One case: the input text and the exact result field it must produce.
struct Fall {
    const char* eingabe;
    const char* ergebnis;
};

// Lets gtest print a parameter by its input text instead of its raw bytes.
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.eingabe;
}

class Rechner : public ::testing::TestWithParam<Fall>
{
};

class RechnerZufall : public ::testing::Test
{
protected:
    // Resets the random source with an empty function, so later tests draw without the recording
    // source.
    void TearDown() override { kelvo::setzeZufallsquelle({}); }
};

TEST_P(Rechner, ZeigtDasErgebnisfeld)
{
    const Fall& f = GetParam();
    EXPECT_EQ(kelvo::rechnen(QString::fromUtf8(f.eingabe)).ergebnis, QString::fromUtf8(f.ergebnis));
}

// The inputs and result texts the calculator is known to show.
INSTANTIATE_TEST_SUITE_P(
    Bekannt, Rechner,
    ::testing::Values(
        Fall{"2*5+1/2*lg(1000)*sin(30°)", "10,75=43/4"},
        Fall{"1/2+1/3+1/4+1/5+1/6+1/7+1/8+1/9+1/10", "1,928968253968=4861/2520"},
        Fall{"1/3", "0,333333333333=1/3"}, Fall{"0.5", "0,5=1/2"}, Fall{"2^50", "1125899906842624"},
        Fall{"fak(18)", "6402373705728000"}, Fall{"1/2*(8+14,8+15.9)", "19,35=387/20"},
        Fall{"2^3^2", "64"}, Fall{"-2^2", "-4"}, Fall{"2*-3", "-3"}, Fall{"5+", "5"},
        Fall{"(3)2", "3"}, Fall{"2  +3", "2"}, Fall{"1.000", "1"},
        Fall{"1/0", "Fehler:  Division durch Null 1/0"},
        Fall{"sqrt(-4)", "Fehler:  Negative Wurzel swrt(-4)"},
        Fall{"fak(2000)", "Fehler:  Fakultät wurde zwar berechnet:\r\nfak(2000)=3,316275E5735\r\n"
                          "Aber der Wert ist zum Weiterrechnen zu groß."},
        Fall{"pi", "Fehler:  Syntax in pi"}, Fall{"Pi2", "Fehler:  Syntax in Pi2"},
        Fall{"(1+2", "Fehler:  (1|-1 Klammern zu viel!"},
        // Both "((1+2)-(3+4)" and its part "((1+2)" are unbalanced: one message only.
        Fall{"((1+2)-(3+4)", "Fehler:  ((1+2)-(3+4)|-1 Klammern zu viel!"},
        // Every example of "Bsp." with its comment.
        Fall{"2^50                       (\"2 hoch 50\")", "1125899906842624"},
        Fall{"sin(Pi/6)", "0,5=1/2"}, Fall{"sin(30°)                   30°=Pi/6", "0,5=1/2"},
        Fall{"arcsin(1/2)*180/Pi         sin(30°)=1/2 Hier: Umkehrfunktion arcsin(1/2) im "
             "Gradmaß",
             "30"},
        Fall{"lg(1000)+lb(8)+ln(exp(3))  (Zehner-/Zweier-/natürlicher Logarithmus)", "9"},
        Fall{"sqrt(3^2+4^2)              (sqrt=Quadratwurzel)", "5"},
        Fall{"cbw(27)                    (Kubikwurzel)", "3"},
        Fall{"1/2*(1*2+3*4+5*6)+sin(30°)+lg(1000)", "25,5=51/2"}));

// Places where a splitter over text goes wrong easily.
INSTANTIATE_TEST_SUITE_P(
    Heikel, Rechner,
    ::testing::Values(
        // Nesting and implied multiplication.
        Fall{"((((((((((1+2))))))))))*3", "9"}, Fall{"2*(3+(4-(5*(6/(7-(8^(1/3)))))))", "2"},
        Fall{"3(4+5)", "27"}, Fall{"(1+1)(2+2)", "8"}, Fall{"2Pi", "6,28318530718"},
        Fall{"sin30*2", "-1,976063248186"},
        // Left associativity, also across "/" and ":" and after "+".
        Fall{"10-4-3-2", "1"}, Fall{"1-2+3", "2"}, Fall{"100/10/5", "2"},
        Fall{"2/4/8", "0,0625=1/16"}, Fall{"8/2:2", "2"}, Fall{"8:2/2", "2"}, Fall{"8/2*4", "16"},
        Fall{"2·3*4", "24"}, Fall{"--2", "-2"},
        // "°" inside and outside functions.
        Fall{"cos(60°)", "0,5=1/2"}, Fall{"sin(-30°)", "-0,5=-1/2"}, Fall{"tan(45°)", "1"},
        Fall{"2*180°", "6,28318530718"}, Fall{"sin30°", "-0,017244404954"},
        Fall{"arccos(-1)", "3,14159265359"}, Fall{"arcsin(2)", "Fehler:  arcsin(2)"},
        // Powers: a minus after "^" is the subtraction, so 2^-2 is 2^0 - 2.
        Fall{"2^(-2)", "0,25=1/4"}, Fall{"2^-2", "-1"}, Fall{"(-2)^3", "-8"},
        Fall{"(-2)^(-2)", "0,25=1/4"}, Fall{"4^0,5", "2"}, Fall{"27^(1/3)", "3"},
        Fall{"2^(1/2)", "1,414213562373"}, Fall{"0^0", "1"}, Fall{"0^(-1)", "Fehler:  Potenzieren"},
        Fall{"(-8)^(1/3)", "Fehler:  Potenzieren"}, Fall{"10^5000", "Fehler:  Potenzieren"},
        Fall{"cbrt(-27)", "-3"},
        // Overflow ends the node that meets it; the others go on.
        Fall{"10^4000*10^4000", "Fehler:  Fehler in 10^4000*10^4000"},
        Fall{"exp(20000)+1", "Fehler:  Fehler in exp(20000)"},
        Fall{"fak(10^30)", "Fehler:  Fehler in fak(10^30)"},
        Fall{"1/0+sqrt(-1)", "Fehler:  Division durch Null 1/0 Negative Wurzel swrt(-1)"},
        Fall{"1/3/0", "Fehler:  Division durch Null 0,333333/0"},
        Fall{"lg(0)", "Fehler:  Logarithmus von ln(0)"},
        Fall{"ln(-1)", "Fehler:  Logarithmus von ln(-1)"},
        Fall{"2)", "Fehler:  2)|1 Klammern zu viel! Syntax in 2)"},
        // Numbers, functions and the factorial at its limit.
        Fall{"1,5.3", "Fehler:  Syntax in 1,5.3"}, Fall{",5", "0,5=1/2"}, Fall{"lg1000", "3"},
        Fall{"int(-2,5)", "-3"}, Fall{"round(2,5)", "3"}, Fall{"rou(-2,5)", "-2"},
        Fall{"sgn(-7)*abs(-3)", "-3"}, Fall{"fak(3.5)", "13,125=105/8"}, Fall{"fak(0)", "1"},
        Fall{"fak(1754.5)", "9,35547730638365E4931"},
        Fall{"fak(1755)", "Fehler:  Fakultät wurde zwar berechnet:\r\nfak(1755)=3,473605E4933\r\n"
                          "Aber der Wert ist zum Weiterrechnen zu groß."},
        // Whole numbers past 18 digits switch to the scientific form.
        Fall{"10^17", "100000000000000000"}, Fall{"10^18", "1E18"},
        Fall{"2^60", "1,15292150460685E18"}, Fall{"fak(25)", "1,5511210043331E25"},
        // Twelve decimals: halves round up, tiny values show as 0.
        Fall{"1/8192", "0,000122070313=1/8192"}, Fall{"-1/10^13", "0"}, Fall{"0,1+0,2", "0,3=3/10"},
        // The fraction search: denominators up to 99999, tolerance 1e-12.
        Fall{"1/99999", "0,0000100001=1/99999"}, Fall{"1/100000", "0,00001"},
        Fall{"3/49999", "0,0000600012=3/49999"}, Fall{"355/113", "3,141592920354=355/113"},
        Fall{"Pi", "3,14159265359"}, Fall{"0.333333333333", "0,333333333333=1/3"},
        Fall{"0.33333333333", "0,33333333333"}, Fall{"-1/3", "-0,333333333333=-1/3"}));

TEST(RechnerLog, ZeileDesErstenBeispiels)
{
    // The log line joins the input and the result field with "="; an example's trailing comment
    // after the spaces is dropped.
    EXPECT_EQ(kelvo::rechnen(QStringLiteral("2*5+1/2*lg(1000)*sin(30°)")).logzeile(),
              QStringLiteral("2*5+1/2*lg(1000)*sin(30°)=10,75=43/4"));
    // The comment of an example stays out of the log.
    EXPECT_EQ(kelvo::rechnen(QStringLiteral("cbw(27)                    (Kubikwurzel)")).logzeile(),
              QStringLiteral("cbw(27)=3"));
}

TEST(RechnerKnoten, UnausgeglicheneTeileZaehlenNull)
{
    // Fehlertext is global and keeps messages across calls, so it is cleared before each
    // evaluation whose errors are checked.
    Fehlertext.clear();
    // The unbalanced part "(1" counts as zero, so "(1+2" gives 0+2.
    EXPECT_EQ(Ausdruck_berechnen(QStringLiteral("(1+2")), 2.0L);
    Fehlertext.clear();
    EXPECT_EQ(Ausdruck_berechnen(QStringLiteral("((1+2)-(3+4)")), -5.0L);
    // Although two nodes of this input are unbalanced, only one bracket message is kept.
    EXPECT_EQ(Fehlertext.count(QStringLiteral("Klammern")), 1);
}

TEST(RechnerKnoten, FehlerMerkenBehaeltNurDieErsteKlammermeldung)
{
    Fehlertext.clear();
    // Each message is appended with a leading space; a later message about surplus brackets is
    // dropped, while other messages are still added.
    Fehler_merken(QStringLiteral("a|-1 Klammern zu viel!"));
    Fehler_merken(QStringLiteral("Syntax in x"));
    Fehler_merken(QStringLiteral("b|2 Klammern zu viel!"));
    EXPECT_EQ(Fehlertext, QStringLiteral(" a|-1 Klammern zu viel! Syntax in x"));
}

TEST(RechnerKnoten, TiefeVerschachtelung)
{
    // Deep but reasonable nesting is evaluated in full ...
    const int n = 400;
    const QString tief =
        QString(n, QLatin1Char('(')) + QStringLiteral("7") + QString(n, QLatin1Char(')'));
    // 400 levels of brackets still give the number inside.
    EXPECT_EQ(kelvo::rechnen(tief).ergebnis, QStringLiteral("7"));
    // ... and an absurdly deep one fails in its deepest node instead of overflowing the stack.
    const QString absurd =
        QString(5000, QLatin1Char('(')) + QStringLiteral("7") + QString(5000, QLatin1Char(')'));
    // At 5000 levels the evaluation stops in a node whose text starts with brackets and reports it
    // as "Fehler in".
    EXPECT_TRUE(
        kelvo::rechnen(absurd).ergebnis.startsWith(QStringLiteral("Fehler:  Fehler in (((")));
}

// Inputs as long as the input field takes: a row of operators is worked off in one pass, so it
// ends neither in the nesting limit nor in a re-scan of the whole text per operator.
TEST(RechnerKnoten, LangeEingaben)
{
    // 32767 characters, the size the input field takes. For example, "1" followed by 16383 times
    // "+1" sums to 16384, and 16383 subtractions from 1 give -16382. "2/2*2" repeated stays 2,
    // because each step divides and then multiplies left to right.
    const int feld = 32767;
    const struct {
        QString eingabe;
        QString ergebnis;
    } faelle[] = {
        // "°°°" is "*Pi/180*Pi/180*Pi/180": the leftmost part "*Pi" is no number.
        {QString(feld, QChar(0x00B0)), QStringLiteral("Fehler:  Syntax in *Pi")},
        {QStringLiteral("1") + QStringLiteral("+1").repeated(feld / 2), QStringLiteral("16384")},
        {QStringLiteral("1") + QStringLiteral("-1").repeated(feld / 2), QStringLiteral("-16382")},
        {QStringLiteral("2") + QStringLiteral("/2*2").repeated(feld / 4), QStringLiteral("2")},
        {QStringLiteral("1") + QStringLiteral("^1").repeated(feld / 2), QStringLiteral("1")},
        {QString(feld, QLatin1Char('-')), QStringLiteral("0")},
        {QStringLiteral("(1)+").repeated(feld / 4) + QStringLiteral("1"), QStringLiteral("8192")},
        // "2(1)2(1)…" is "2*(1)2*(1)…", and a group drops what follows its ")".
        {QStringLiteral("2(1)").repeated(feld / 4), QStringLiteral("2")},
    };
    for (const auto& f : faelle) {
        const QString ergebnis = kelvo::rechnen(f.eingabe).ergebnis;
        // Only the first characters of a failing input are printed, since the inputs run to tens
        // of thousands of characters.
        EXPECT_TRUE(ergebnis == f.ergebnis)
            << f.eingabe.left(12).toStdString() << "… gives " << ergebnis.left(60).toStdString();
    }
}

// The splitter exactly as its rules read, node by node on copies of the text (only the
// functions used below), to hold the evaluator to it on many mixed expressions.
struct Knotenfehler {
};

// Turns a non-finite result into an exception, which the catch of the node that computed it turns
// into a "Fehler in" message.
long double pruefe(long double x)
{
    if (!std::isfinite(x))
        throw Knotenfehler{};
    return x;
}

// Reference evaluator. It rewrites aliases such as "sqrt(" to "wur(" and "°" to "*Pi/180", then
// inserts implied multiplication signs. It tries the operator levels from lowest to highest
// precedence, splits at the first level Aufspalten accepts and evaluates both sides recursively. A
// node with no operator is sin, fak, ln, a bracket group, Pi or a number; anything else is a
// syntax error counting zero.
long double nachDenRegeln(QString s)
{
    const std::pair<const char*, const char*> aliase[] = {
        {"cbrt(", "cbw("},   {"sqrt(", "wur("},   {"round(", "rou("}, {"°", "*Pi/180"},
        {"arcsin(", "asn("}, {"arccos(", "acs("}, {"arctan(", "atn("}};
    for (const auto& [alt, neu] : aliase)
        s.replace(QString::fromUtf8(alt), QString::fromUtf8(neu));
    s = Malzeichen_einfuegen(s);
    // An empty node, as the right side of "5+" leaves, counts as zero, so "5+" gives 5.
    if (s.isEmpty())
        return 0;
    // A leading minus becomes a subtraction from zero: "-2^2" becomes "0-2^2", which gives -4.
    if (s.startsWith(QLatin1Char('-')))
        s.prepend(QLatin1Char('0'));
    try {
        // Levels in order of lowest precedence first; "·" counts as multiplication and ":" as
        // division.
        const char* stufen[] = {"+", "-", "*\u00B7", "/:", "^"};
        for (int stufe = 0; stufe < 5; ++stufe) {
            QString links, rechts;
            if (!Aufspalten(s, QString::fromUtf8(stufen[stufe]), links, rechts))
                continue;
            // Each side is a node of its own, so an error on one side sets only that side to zero
            // while the other is still evaluated.
            const long double a = nachDenRegeln(links);
            const long double b = nachDenRegeln(rechts);
            switch (stufe) {
            case 0:
                return pruefe(a + b);
            case 1:
                return pruefe(a - b);
            case 2:
                return pruefe(a * b);
            case 3:
                // Division and Potenz are the calculator's own helpers, so division by zero and
                // power errors are reported just as the evaluator reports them.
                return Division(a, b);
            default:
                return Potenz(a, b);
            }
        }
        if (s.startsWith(QLatin1String("sin")))
            return pruefe(std::sin(nachDenRegeln(s.mid(3))));
        if (s.startsWith(QLatin1String("fak")))
            return Fakultaet(nachDenRegeln(s.mid(3)));
        if (s.startsWith(QLatin1String("ln"))) {
            const long double x = nachDenRegeln(s.mid(2));
            // Arguments below 1e-15 are recorded as a logarithm error and count as zero instead of
            // reaching log.
            if (x >= 1e-15L)
                return pruefe(std::log(x));
            Fehler_merken("Logarithmus von ln(" + kelvo::allgemeinesFormat(x) + ")");
            return 0;
        }
        if (s.startsWith(QLatin1Char('('))) {
            QString t = s;
            // Characters after the last closing bracket are dropped before the outer brackets are
            // stripped, so "(3)2" keeps "(3)" and gives 3; a lone "(" leaves an empty inner text,
            // which counts as zero.
            while (t.size() > 1 && !t.endsWith(QLatin1Char(')')))
                t.chop(1);
            return nachDenRegeln(t.mid(1, std::max<qsizetype>(0, t.size() - 2)));
        }
        if (s == QLatin1String("Pi") || s == QLatin1String("P|"))
            return 3.1415926535897932385L;
        long double wert = 0;
        if (Zahl_lesen(s, wert))
            return wert;
        Fehler_merken(QStringLiteral("Syntax in ") + s);
        return 0;
    } catch (...) {
        Fehler_merken(QStringLiteral("Fehler in ") + s);
        return 0;
    }
}

TEST(RechnerKnoten, FolgtDenRegelnAuchBeiWirrenAusdruecken)
{
    const char* bausteine[] = {"1",  "2",   "0",   "9",  ",5", "+", "-", "-", "*",
                               "/",  ":",   "^",   "·",  "(",  "(", ")", ")", "°",
                               "Pi", "sin", "fak", "ln", "P|", "x", " "};
    // A fixed seed makes the 20000 expressions the same on every run; each has 1 to 24 random
    // building blocks, among them spaces and characters the calculator does not know.
    std::mt19937 zufall(11);
    for (int i = 0; i < 20000; ++i) {
        QString ausdruck;
        const int laenge = 1 + int(zufall() % 24);
        for (int j = 0; j < laenge; ++j)
            ausdruck += QString::fromUtf8(bausteine[zufall() % std::size(bausteine)]);
        Fehlertext.clear();
        const long double erwartet = nachDenRegeln(ausdruck);
        const QString erwarteteFehler = Fehlertext;
        Fehlertext.clear();
        const long double wert = Ausdruck_berechnen(ausdruck);
        // The error text must match as well as the value; two NaN results count as equal because
        // NaN never compares equal to itself.
        ASSERT_EQ(Fehlertext.toStdString(), erwarteteFehler.toStdString())
            << ausdruck.toStdString();
        ASSERT_TRUE(wert == erwartet || (std::isnan(wert) && std::isnan(erwartet)))
            << ausdruck.toStdString();
    }
}

TEST(RechnerZahlen, ZahlLesenMitBeidenTrennzeichen)
{
    struct {
        const char* text;
        bool gelingt;
        long double wert;
    } const faelle[] = {
        {"3,5", true, 3.5L}, {"3.5", true, 3.5L},     {"1 000,5", true, 1000.5L}, {"+7", true, 7},
        {"5,", true, 5},     {"1.000.000", false, 0}, {"1,2,3", false, 0},        {",", false, 0},
        {"", false, 0},      {"1e5", false, 0},       {"inf", false, 0},          {"٣", false, 0},
    };
    // Comma and point both act as decimal separators and a space as grouping; exponents, words,
    // other digit scripts and more than one separator are rejected.
    for (const auto& f : faelle) {
        long double wert = -1;
        EXPECT_EQ(Zahl_lesen(QString::fromUtf8(f.text), wert), f.gelingt) << f.text;
        if (f.gelingt) {
            EXPECT_EQ(wert, f.wert) << f.text;
        }
    }
}

TEST(RechnerZahlen, Zahlentexte)
{
    struct {
        long double x;
        int dezimalen;
        const char* text;
    } const faelle[] = {
        {0.5L, 0, "1"},
        {-2.5L, 0, "-3"},
        {1.0L / 3, 6, "0,333333"},
        {2.0L / 3, 6, "0,666667"},
        {-1e-9L, 6, "0"},
        {999999.9999999L, 6, "1000000"},
        {123456789012.5L, 12, "123456789012,5"},
    };
    // formatiereZahl rounds halves away from zero to the given decimals and drops trailing zeros,
    // so -1e-9 shows as 0; with false as third argument the leading zero is left out, as ",25"
    // shows.
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::formatiereZahl(f.x, f.dezimalen), QString::fromLatin1(f.text)) << f.text;
    EXPECT_EQ(kelvo::formatiereZahl(0.25L, 6, false), QStringLiteral(",25"));
    // allgemeinesFormat uses the E form for 1e-5 and -1.5e20 but plain digits for 0.0001, always
    // with a comma as decimal separator.
    EXPECT_EQ(kelvo::allgemeinesFormat(1e-5L), QStringLiteral("1E-5"));
    EXPECT_EQ(kelvo::allgemeinesFormat(0.0001L), QStringLiteral("0,0001"));
    EXPECT_EQ(kelvo::allgemeinesFormat(-1.5e20L), QStringLiteral("-1,5E20"));
    EXPECT_EQ(kelvo::allgemeinesFormat(2.0L / 3), QStringLiteral("0,666666666666667"));
}

TEST(RechnerZahlen, StirlingText)
{
    // Large factorials are written as estimates in mantissa-E-exponent form, the same text the
    // fak(2000) error message shows.
    EXPECT_EQ(Stirling_Text(2000), QStringLiteral("3,316275E5735"));
    EXPECT_EQ(Stirling_Text(10000), QStringLiteral("2,84626E35659"));
}

TEST_F(RechnerZufall, RndZiehtAusDerGerundetenGrenze)
{
    std::vector<std::uint64_t> grenzen;
    // The test source records each bound it is asked for and returns the largest allowed draw, the
    // bound minus one.
    kelvo::setzeZufallsquelle([&grenzen](std::uint64_t g) {
        grenzen.push_back(g);
        return g - 1;
    });
    EXPECT_EQ(kelvo::rechnen(QStringLiteral("rnd(10)")).ergebnis, QStringLiteral("9"));
    // -3,6 rounds to -4, the bound is 4, and the draw is 3.
    EXPECT_EQ(kelvo::rechnen(QStringLiteral("rnd(-3,6)")).ergebnis, QStringLiteral("3"));
    // Halves round to the even neighbour: 2,5 gives 2, 3,5 gives 4.
    kelvo::rechnen(QStringLiteral("rnd(2,5)+rnd(3,5)"));
    // Zero draws nothing.
    EXPECT_EQ(kelvo::rechnen(QStringLiteral("rnd(0,4)")).ergebnis, QStringLiteral("0"));
    // Bounds recorded: 10, 4, then 2 and 4 from the halves, and none for rnd(0,4), which rounds to
    // 0.
    EXPECT_EQ(grenzen, (std::vector<std::uint64_t>{10, 4, 2, 4}));
    // rnd(10^19) ends in a node error.
    EXPECT_EQ(kelvo::rechnen(QStringLiteral("rnd(10^19)")).ergebnis,
              QStringLiteral("Fehler:  Fehler in rnd(10^19)"));
}

TEST_F(RechnerZufall, RndOhneQuelleBleibtImBereich)
{
    std::set<QString> gesehen;
    // With the default source, 200 draws of rnd(3) are expected to hit each of 0, 1 and 2 and
    // nothing else.
    for (int i = 0; i < 200; ++i)
        gesehen.insert(kelvo::rechnen(QStringLiteral("rnd(3)")).ergebnis);
    EXPECT_EQ(gesehen,
              (std::set<QString>{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST(RechnerBeispiele, ZyklusUeberElfEintraege)
{
    const QStringList& liste = kelvo::rechnerBeispiele();
    ASSERT_EQ(liste.size(), 11);
    // A text not in the list leads to the first example, and after the eleventh the cycle starts
    // over.
    EXPECT_EQ(kelvo::naechstesBeispiel(QStringLiteral("irgendwas")), liste.first());
    QString aktuell = liste.first();
    for (int i = 1; i < 11; ++i) {
        aktuell = kelvo::naechstesBeispiel(aktuell);
        EXPECT_EQ(aktuell, liste[i]);
    }
    EXPECT_EQ(kelvo::naechstesBeispiel(aktuell), liste.first());
    // Every example must evaluate without an error.
    for (const QString& beispiel : liste)
        EXPECT_FALSE(kelvo::rechnen(beispiel).ergebnis.startsWith(QStringLiteral("Fehler")))
            << beispiel.toStdString();
}

} // namespace
