#pragma once
// Number, text and name helpers used all over kelvo. Numbers are read and written with the
// German decimal comma whatever the system locale, so results are the same on every machine.

#include <QString>
#include <stdexcept>

namespace kelvo
{

// Digits of n (negative counts as 0) put into a pattern from the right: '#' takes a digit or
// vanishes, '0' takes a digit or stays "0", blanks stay; digits left over go in front.
// "# ### ###" gives "  12" and "12 345 678"; "000 000 000" gives "000 001 234". The pattern
// has at most 40 characters.
void zahlNachMuster(QString& ziel, qint64 n, const char* muster);
QString zahlNachMuster(qint64 n, const char* muster);

// Thrown by Zahl_aus_Text when the kept characters do not form an integer; the caller
// decides what a bad number means for its command.
class Zahlfehler : public std::invalid_argument
{
public:
    explicit Zahlfehler(const QString& text);
    // The characters that were tried as a number.
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Names put into generated HTML, each for its place in the page. A file name may hold any
// character but "/", so every name of the user's goes through one of these on every path.
// Text between tags: "&", "<" and ">" as references.
QString htmlText(const QString& s);
// The value of an attribute in double or single quotes: htmlText and both quotes as references.
QString htmlAttribut(const QString& s);
// A relative link to a file (href, src): every ASCII character but letters, digits, "/" and
// "-._~!$()*+,;=@" is percent-encoded (so "?", "#", "%", ":" and blanks stay part of the name,
// and the result needs no further escaping inside quotes); other characters stay as they are,
// for the page is UTF-8.
QString urlPfad(const QString& s);

} // namespace kelvo

// s from the 1-based position pos to its end (all of s for pos < 1, empty past the end).
QString Rest_ab(const QString& s, int pos);

// Integer from the characters "+", "-" and "0".."9" of s, all others dropped; 0 if none is
// left. Throws kelvo::Zahlfehler when they do not form an int ("1-2", "+", too many digits).
int Zahl_aus_Text(const QString& s);

// Real number from a typed text: trimmed, cut at the first double blank, the first "." and
// the first "," read as decimal separator, everything but signs, digits and the separator
// dropped. 0 when nothing or no number is left.
double Kommazahl_aus_Text(const QString& s);

// x with at least one integer digit and up to six decimals, trailing zeros and a bare comma
// left out, decimal comma ("0.######").
QString Zahl_als_Text(double x);

// Decimal text of n, with one "0" in front when n < 10.
QString Zweistellig(int n);
// Decimal text of n, "0" put in front until it has 3 (Dreistellig) or 4 characters.
QString Dreistellig(int n);
QString Vierstellig(int n);

// "dd.mm.yyyy" -> "yyyy_mm_dd", by character position.
QString Datum_umstellen(const QString& s);

// A name made only of "0".."9", "_" and "a".."z": blanks and dots become "_", German umlauts
// are written out, ASCII letters lower-cased and every other UTF-8 byte becomes "z".
QString Name_vereinfachen(const QString& s);

// The path with its file name lower-cased and, without its extension, simplified like
// Name_vereinfachen; the folder part and the extension are kept.
QString Pfad_vereinfachen(const QString& pfad);

// Turns a path into one with "/" separators. On Linux paths already have them and a
// backslash is an ordinary character of a file name, so the path is returned as it is.
QString Schraegstriche(const QString& pfad);

// Word wrapping at blanks to lines of at most breite characters, lines joined by CR LF.
// A word longer than breite stays whole on a line of its own.
QString Zeile_umbrechen(const QString& zeile, int breite);
// Every line of text wrapped, each result line followed by CR LF.
QString Text_umbrechen(const QString& text, int breite);
// Plain text for HTML: every line after the first begins with "<br> ", then wrapped.
QString Zeilen_zu_br(const QString& text, int breite);

// The program folder's path without its trailing separator and with its extension replaced
// by ".html": a file beside the program folder.
QString Programmordner_Html();
