#pragma once
// The character table of the editor and the galleries: special characters and the HTML
// character references that stand for them on disk. The editor shows "&lt;" and "&gt;" as
// « and », and a non-breaking space as the lozenge ◊, so markup typed as text stays visible.

#include <QString>

#include <array>

struct Entitaet {
    char16_t zeichen;
    const char* referenz; // ASCII, "&...;"
};

// 154 rows in the order both conversions use. µ stands twice ("&micro;" first, "&mu;" after
// λ); "&amp;", "&quot;", U+00A0, ¡ and the soft hyphen are not in the table.
extern const std::array<Entitaet, 154> Entitaetentabelle;

// Every table character becomes its reference (for µ the first row: "&micro;").
QString Zeichen_zu_Entitaeten(const QString& text);
// Every reference of the table becomes its character (case-sensitive, exact).
QString Entitaeten_zu_Zeichen(const QString& text);

namespace kelvo
{

// Both conversions are defined row by row over the table. They are done in one pass, which
// gives the same result because references are ASCII, begin with "&", end with the first ";"
// and hold neither inside, and no table character is ASCII: a replacement can neither create
// nor break a match of another row.

constexpr int laengsteReferenz = 10; // "&thetasym;"

// The first row for character c, or nullptr.
const Entitaet* entitaetFuerZeichen(char16_t c);

// The character of the reference ref[0..laenge) ("&...;"), or 0 when the table has none.
char16_t zeichenFuerReferenz(const char* ref, int laenge);

// At p (which holds '&'): the length of the table reference starting there, with its
// character in zeichen; 0 when none starts there. C is a byte or UTF-16 unit type.
template <typename C> inline int referenzLesen(const C* p, const C* ende, char16_t& zeichen)
{
    char ref[laengsteReferenz];
    ref[0] = '&';
    const qsizetype rest = ende - p;
    const int grenze = rest < laengsteReferenz ? int(rest) : laengsteReferenz;
    for (int i = 1; i < grenze; ++i) {
        const auto c = static_cast<unsigned>(p[i]);
        if (c == ';') {
            ref[i] = ';';
            zeichen = zeichenFuerReferenz(ref, i + 1);
            return zeichen ? i + 1 : 0;
        }
        const bool erlaubt =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
        if (!erlaubt)
            return 0;
        ref[i] = char(c);
    }
    return 0;
}

} // namespace kelvo
