#pragma once
// The calculator's evaluator: a recursive splitter over the expression text, in 80-bit
// extended precision. Problems never stop a calculation; they are collected in Fehlertext and
// the node concerned counts as 0.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Messages of the current calculation, each after one blank; emptied by every calculation.
inline QString Fehlertext;

// Appends " " + text; of the parenthesis messages only the first of a calculation is kept.
void Fehler_merken(const QString& text);

// Value of one expression node (0 for a node that raises no result).
long double Ausdruck_berechnen(QString s);
// Inserts "*" after a digit or ")" that is directly followed by "(" or an ASCII letter.
QString Malzeichen_einfuegen(const QString& s);
// Splits s at its rightmost operator character (one of zeichen) outside parentheses, never at
// the first character. On failure with unbalanced parentheses the count is reported.
bool Aufspalten(const QString& s, const QString& zeichen, QString& links, QString& rechts);
long double Division(long double links, long double rechts);
long double Potenz(long double basis, long double exponent);
long double Potenz_ganz(long double basis, std::int64_t n);
long double Fakultaet(long double x);
QString Stirling_Text(long double n);
// Reads a decimal number with "," or "."; false when the text is no number.
bool Zahl_lesen(const QString& s, long double& wert);
bool ist_ganzzahlig(long double x);
long double Gauss_Klammer(long double x);

// Continued-fraction search for a short fraction equal to x within 1e-12.
bool als_Bruch(long double x, long double& zaehler, long double& nenner);
// "z/n" when x is a fraction with a denominator from 2 to 99999, else empty.
QString Bruchtext(long double x);
long double Addiere(long double a, long double b);
void Kuerzen(long double& zaehler, long double& nenner);
long double GGT(long double a, long double b);
long double Modulo(long double a, long double b);
long double Ganzzahldivision(long double b, long double a);

namespace kelvo
{

// German number text after a picture like "0.######": at most `dezimalen` decimals, trailing
// zeros dropped, decimal comma. With `nullVorKomma` false a value below 1 has no "0" before
// the comma ("#.######"). Values of 19 or more whole digits fall back to allgemeinesFormat.
QString formatiereZahl(long double x, int dezimalen, bool nullVorKomma = true);
// Shortest German text with 15 significant digits, scientific ("1,5E20", "1E-5") for very
// large or small values.
QString allgemeinesFormat(long double x);

// Source of rnd's numbers: a whole number r with 0 <= r < grenze (grenze >= 1). An empty
// function restores the program's own generator, seeded from the system at first use.
using Zufallsquelle = std::function<std::uint64_t(std::uint64_t grenze)>;
void setzeZufallsquelle(Zufallsquelle quelle);

// One calculation as the window runs it: the expression cut from the input and the text of
// the result field.
struct Rechnung {
    QString ausdruck;
    QString ergebnis;
    QString logzeile() const { return ausdruck + QLatin1Char('=') + ergebnis; }
};
// Cuts the input at the first run of two blanks (keeping one) and trims it.
QString ausdruckAusEingabe(const QString& eingabe);
Rechnung rechnen(const QString& eingabe);

// The examples that "Bsp." steps through, comments included.
const QStringList& rechnerBeispiele();
// The entry after `aktuell`, the first one when `aktuell` is none of them.
QString naechstesBeispiel(const QString& aktuell);
// Help text of "?", lines separated by CR LF.
QString rechnerHilfetext();
// What the input shows at the first opening when no expression was stored.
QString rechnerStartausdruck();

} // namespace kelvo
