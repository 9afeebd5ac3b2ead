#pragma once
// The character table of the editor and the galleries: special characters and the HTML
// character references that stand for them on disk. The editor shows "&lt;" and "&gt;" as
// « and », and a non-breaking space as the lozenge ◊, so markup typed as text stays visible.

#include <QString>
#include <QtGlobal>

#include <array>
#include <bit>
#include <cstring>

struct Entitaet {
    char16_t zeichen;
    const char* referenz; // ASCII, "&...;"
};

// 154 rows in the order both conversions use. µ stands twice ("&micro;" first, "&mu;" after
// λ); "&amp;", "&quot;", U+00A0, ¡ and the soft hyphen are not in the table.
extern const std::array<Entitaet, 154> Entitaetentabelle;
// Earlier versions wrote ě as "&#x115;", which browsers show as ĕ. ě is now written as
// "&#x11B;"; the old reference is still read as ě, so such pages are mended by a save.
inline constexpr Entitaet AltesEHatschek = {0x011B, "&#x115;"};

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

// Lookup tables built at compile time from the Entitaetentabelle (no start-up cost, no
// guard on every access).
namespace entitaetsindex
{
// Every table character lies below this code unit.
constexpr char16_t zeichenGrenze = 0x25CB;
// Row number + 1 of the first row of a character, 0 for none.
extern const std::array<unsigned char, zeichenGrenze> zeile;
// Length of each row's reference, and the reference padded to 16 bytes so that it can be
// copied with one fixed-size move.
extern const std::array<unsigned char, 154> laenge;
extern const std::array<std::array<char, 16>, 154> gepolstert;

// References by their name (the text between "&" and ";", at most 8 ASCII characters) packed
// little-endian into 64 bits; open addressing, 0 marks a free slot.
struct Slot {
    quint64 name;
    char16_t zeichen;
    unsigned char laenge; // of the name: a NUL byte must not pass for padding
};
constexpr unsigned slotAnzahl = 512;
extern const std::array<Slot, slotAnzahl> referenzen;
constexpr unsigned streuwert(quint64 name)
{
    return unsigned((name * 0x9E3779B97F4A7C15ull) >> 55);
}
inline char16_t suchen(quint64 name, int laenge)
{
    for (unsigned h = streuwert(name); referenzen[h].name != 0; h = (h + 1) % slotAnzahl) {
        if (referenzen[h].name == name && referenzen[h].laenge == laenge)
            return referenzen[h].zeichen;
    }
    return 0;
}
} // namespace entitaetsindex

// At p (which holds '&'): the length of the table reference starting there, with its
// character in zeichen; 0 when none starts there. C is a byte or UTF-16 unit type.
template <typename C> inline int referenzLesen(const C* p, const C* ende, char16_t& zeichen)
{
    if constexpr (sizeof(C) == 1 && std::endian::native == std::endian::little) {
        // The eight bytes behind "&" at once: the name ends at the first ";". Bytes a name
        // cannot hold need no test, because no name of the table contains them.
        if (ende - p >= laengsteReferenz) {
            quint64 name;
            std::memcpy(&name, p + 1, 8);
            constexpr quint64 eins = 0x0101010101010101ull;
            const quint64 y = name ^ (eins * ';');
            const quint64 t = (y - eins) & ~y & (eins * 0x80);
            int n = 8;
            if (t) {
                n = std::countr_zero(t) / 8;
                name &= (quint64(1) << (8 * n)) - 1;
            } else if (p[9] != ';') {
                return 0;
            }
            if (n == 0)
                return 0;
            zeichen = entitaetsindex::suchen(name, n);
            return zeichen ? n + 2 : 0;
        }
    }
    const qsizetype rest = ende - p;
    const int grenze = rest < laengsteReferenz ? int(rest) : laengsteReferenz;
    quint64 name = 0;
    for (int i = 1; i < grenze; ++i) {
        const auto c = static_cast<unsigned>(p[i]);
        if (c == ';') {
            if (i == 1)
                return 0;
            zeichen = entitaetsindex::suchen(name, i - 1);
            return zeichen ? i + 1 : 0;
        }
        if (c > 0x7F || i > 8)
            return 0;
        name |= quint64(c) << (8 * (i - 1));
    }
    return 0;
}

} // namespace kelvo
