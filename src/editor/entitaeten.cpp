#include "editor/entitaeten.h"

#include <cstring>

// clang-format off
constexpr std::array<Entitaet, 154> Entitaetentabelle = {{
    {0x00A2, "&cent;"}, // ¢
    {0x00A3, "&pound;"}, // £
    {0x00A4, "&curren;"}, // ¤
    {0x00A5, "&yen;"}, // ¥
    {0x00A6, "&brvbar;"}, // ¦
    {0x00A7, "&sect;"}, // §
    {0x00A8, "&uml;"}, // ¨
    {0x00A9, "&copy;"}, // ©
    {0x00AA, "&ordf;"}, // ª
    {0x00AB, "&lt;"}, // «
    {0x00AC, "&not;"}, // ¬
    {0x00AE, "&reg;"}, // ®
    {0x00AF, "&macr;"}, // ¯
    {0x00B0, "&deg;"}, // °
    {0x00B1, "&plusmn;"}, // ±
    {0x00B2, "&sup2;"}, // ²
    {0x00B3, "&sup3;"}, // ³
    {0x00B4, "&acute;"}, // ´
    {0x00B5, "&micro;"}, // µ
    {0x00B6, "&para;"}, // ¶
    {0x00B7, "&middot;"}, // ·
    {0x00B8, "&cedil;"}, // ¸
    {0x00B9, "&sup1;"}, // ¹
    {0x00BA, "&ordm;"}, // º
    {0x00BB, "&gt;"}, // »
    {0x00BC, "&frac14;"}, // ¼
    {0x00BD, "&frac12;"}, // ½
    {0x00BE, "&frac34;"}, // ¾
    {0x00BF, "&iquest;"}, // ¿
    {0x00C0, "&Agrave;"}, // À
    {0x00C1, "&Aacute;"}, // Á
    {0x00C2, "&Acirc;"}, // Â
    {0x00C3, "&Atilde;"}, // Ã
    {0x00C4, "&Auml;"}, // Ä
    {0x00C5, "&Aring;"}, // Å
    {0x00C6, "&AElig;"}, // Æ
    {0x00C7, "&Ccedil;"}, // Ç
    {0x00C8, "&Egrave;"}, // È
    {0x00C9, "&Eacute;"}, // É
    {0x00CA, "&Ecirc;"}, // Ê
    {0x00CB, "&Euml;"}, // Ë
    {0x00CC, "&Igrave;"}, // Ì
    {0x00CD, "&Iacute;"}, // Í
    {0x00CE, "&Icirc;"}, // Î
    {0x00CF, "&Iuml;"}, // Ï
    {0x00D0, "&ETH;"}, // Ð
    {0x00D1, "&Ntilde;"}, // Ñ
    {0x00D2, "&Ograve;"}, // Ò
    {0x00D3, "&Oacute;"}, // Ó
    {0x00D4, "&Ocirc;"}, // Ô
    {0x00D5, "&Otilde;"}, // Õ
    {0x00D6, "&Ouml;"}, // Ö
    {0x00D7, "&times;"}, // ×
    {0x00D8, "&Oslash;"}, // Ø
    {0x00D9, "&Ugrave;"}, // Ù
    {0x00DA, "&Uacute;"}, // Ú
    {0x00DB, "&Ucirc;"}, // Û
    {0x00DC, "&Uuml;"}, // Ü
    {0x00DD, "&Yacute;"}, // Ý
    {0x00DE, "&THORN;"}, // Þ
    {0x00DF, "&szlig;"}, // ß
    {0x00E0, "&agrave;"}, // à
    {0x00E1, "&aacute;"}, // á
    {0x00E2, "&acirc;"}, // â
    {0x00E3, "&atilde;"}, // ã
    {0x00E4, "&auml;"}, // ä
    {0x00E5, "&aring;"}, // å
    {0x00E6, "&aelig;"}, // æ
    {0x00E7, "&ccedil;"}, // ç
    {0x00E8, "&egrave;"}, // è
    {0x00E9, "&eacute;"}, // é
    {0x00EA, "&ecirc;"}, // ê
    {0x00EB, "&euml;"}, // ë
    {0x00EC, "&igrave;"}, // ì
    {0x00ED, "&iacute;"}, // í
    {0x00EE, "&icirc;"}, // î
    {0x00EF, "&iuml;"}, // ï
    {0x00F0, "&eth;"}, // ð
    {0x00F1, "&ntilde;"}, // ñ
    {0x00F2, "&ograve;"}, // ò
    {0x00F3, "&oacute;"}, // ó
    {0x00F4, "&ocirc;"}, // ô
    {0x00F5, "&otilde;"}, // õ
    {0x00F6, "&ouml;"}, // ö
    {0x00F7, "&divide;"}, // ÷
    {0x00F8, "&oslash;"}, // ø
    {0x00F9, "&ugrave;"}, // ù
    {0x00FA, "&uacute;"}, // ú
    {0x00FB, "&ucirc;"}, // û
    {0x00FC, "&uuml;"}, // ü
    {0x00FD, "&yacute;"}, // ý
    {0x00FE, "&thorn;"}, // þ
    {0x00FF, "&yuml;"}, // ÿ
    {0x0152, "&OElig;"}, // Œ
    {0x0153, "&oelig;"}, // œ
    {0x0160, "&Scaron;"}, // Š
    {0x0161, "&scaron;"}, // š
    {0x0178, "&Yuml;"}, // Ÿ
    {0x0192, "&fnof;"}, // ƒ
    {0x02C6, "&circ;"}, // ˆ
    {0x2026, "&hellip;"}, // …
    {0x03B1, "&alpha;"}, // α
    {0x03B2, "&beta;"}, // β
    {0x03B3, "&gamma;"}, // γ
    {0x0394, "&Delta;"}, // Δ
    {0x03B4, "&delta;"}, // δ
    {0x03B5, "&epsilon;"}, // ε
    {0x03B6, "&zeta;"}, // ζ
    {0x03B7, "&eta;"}, // η
    {0x0398, "&Theta;"}, // Θ
    {0x03B8, "&theta;"}, // θ
    {0x0399, "&Iota;"}, // Ι
    {0x03B9, "&iota;"}, // ι
    {0x03BA, "&kappa;"}, // κ
    {0x039B, "&Lambda;"}, // Λ
    {0x03BB, "&lambda;"}, // λ
    {0x00B5, "&mu;"}, // µ
    {0x03BD, "&nu;"}, // ν
    {0x039E, "&Xi;"}, // Ξ
    {0x03BE, "&xi;"}, // ξ
    {0x03A0, "&Pi;"}, // Π
    {0x03C0, "&pi;"}, // π
    {0x03C1, "&rho;"}, // ρ
    {0x03A3, "&Sigma;"}, // Σ
    {0x03C2, "&sigmaf;"}, // ς
    {0x03C3, "&sigma;"}, // σ
    {0x03C4, "&tau;"}, // τ
    {0x03A5, "&Upsilon;"}, // Υ
    {0x03C5, "&upsilon;"}, // υ
    {0x03A6, "&Phi;"}, // Φ
    {0x03C6, "&phi;"}, // φ
    {0x03C7, "&chi;"}, // χ
    {0x03A8, "&Psi;"}, // Ψ
    {0x03C8, "&psi;"}, // ψ
    {0x03A9, "&Omega;"}, // Ω
    {0x03C9, "&omega;"}, // ω
    {0x03D1, "&thetasym;"}, // ϑ
    {0x221A, "&radic;"}, // √
    {0x221E, "&infin;"}, // ∞
    {0x2248, "&asymp;"}, // ≈
    {0x2264, "&le;"}, // ≤
    {0x2265, "&ge;"}, // ≥
    {0x2191, "&uarr;"}, // ↑
    {0x2193, "&darr;"}, // ↓
    {0x25CA, "&nbsp;"}, // ◊
    {0x2013, "&ndash;"}, // –
    {0x2014, "&mdash;"}, // —
    {0x201C, "&rdquo;"}, // “
    {0x201E, "&bdquo;"}, // „
    {0x20AC, "&euro;"}, // €
    {0x011B, "&#x11B;"}, // ě
    {0x0159, "&#x159;"}, // ř
    {0x016F, "&#x16F;"}, // ů
    {0x010C, "&#x10C;"}, // Č
}};
// clang-format on

namespace kelvo::entitaetsindex
{

namespace
{

constexpr std::array<unsigned char, zeichenGrenze> zeilenBauen()
{
    std::array<unsigned char, zeichenGrenze> z{};
    for (std::size_t i = Entitaetentabelle.size(); i-- > 0;)
        z[Entitaetentabelle[i].zeichen] = static_cast<unsigned char>(i + 1);
    return z;
}

constexpr std::array<unsigned char, 154> laengenBauen()
{
    std::array<unsigned char, 154> l{};
    for (std::size_t i = 0; i < Entitaetentabelle.size(); ++i)
        l[i] = static_cast<unsigned char>(
            std::char_traits<char>::length(Entitaetentabelle[i].referenz));
    return l;
}

constexpr std::array<std::array<char, 16>, 154> gepolstertBauen()
{
    std::array<std::array<char, 16>, 154> g{};
    for (std::size_t i = 0; i < Entitaetentabelle.size(); ++i) {
        for (std::size_t k = 0; Entitaetentabelle[i].referenz[k]; ++k)
            g[i][k] = Entitaetentabelle[i].referenz[k];
    }
    return g;
}

constexpr std::array<Slot, slotAnzahl> referenzenBauen()
{
    std::array<Slot, slotAnzahl> r{};
    for (const Entitaet& e : Entitaetentabelle) {
        quint64 name = 0;
        const char* n = e.referenz + 1;
        int laenge = 0;
        for (; n[laenge] != ';'; ++laenge)
            name |= quint64(static_cast<unsigned char>(n[laenge])) << (8 * laenge);
        unsigned h = streuwert(name);
        while (r[h].name != 0 && r[h].name != name)
            h = (h + 1) % slotAnzahl;
        if (r[h].name == 0) // the first row of a reference wins
            r[h] = {name, e.zeichen, static_cast<unsigned char>(laenge)};
    }
    // Pages saved with the earlier reference for ě still open with ě.
    {
        quint64 name = 0;
        int laenge = 0;
        for (const char* n = AltesEHatschek.referenz + 1; n[laenge] != ';'; ++laenge)
            name |= quint64(static_cast<unsigned char>(n[laenge])) << (8 * laenge);
        unsigned h = streuwert(name);
        while (r[h].name != 0)
            h = (h + 1) % slotAnzahl;
        r[h] = {name, AltesEHatschek.zeichen, static_cast<unsigned char>(laenge)};
    }
    return r;
}

} // namespace

constexpr std::array<unsigned char, zeichenGrenze> zeile = zeilenBauen();
constexpr std::array<unsigned char, 154> laenge = laengenBauen();
constexpr std::array<std::array<char, 16>, 154> gepolstert = gepolstertBauen();
constexpr std::array<Slot, slotAnzahl> referenzen = referenzenBauen();

} // namespace kelvo::entitaetsindex

QString Zeichen_zu_Entitaeten(const QString& text)
{
    using namespace kelvo::entitaetsindex;
    const auto* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    // Count first so the result is written once into a buffer of the right size.
    qsizetype laengeNeu = n;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= 0xA2 && c < zeichenGrenze && zeile[c])
            laengeNeu += laenge[zeile[c] - 1] - 1;
    }
    if (laengeNeu == n)
        return text;
    QString ergebnis;
    ergebnis.resize(laengeNeu);
    auto* w = reinterpret_cast<char16_t*>(ergebnis.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= 0xA2 && c < zeichenGrenze && zeile[c]) {
            for (const char* r = Entitaetentabelle[zeile[c] - 1].referenz; *r; ++r)
                *w++ = char16_t(*r);
        } else {
            *w++ = c;
        }
    }
    return ergebnis;
}

QString Entitaeten_zu_Zeichen(const QString& text)
{
    const auto* s = reinterpret_cast<const char16_t*>(text.constData());
    const auto* const ende = s + text.size();
    if (!std::char_traits<char16_t>::find(s, text.size(), u'&'))
        return text;
    // A reference is never shorter than its character, so the text's length is enough.
    QString ergebnis;
    ergebnis.resize(text.size());
    auto* w = reinterpret_cast<char16_t*>(ergebnis.data());
    auto* const anfang = w;
    while (s < ende) {
        if (*s == u'&') {
            char16_t z;
            if (const int n = kelvo::referenzLesen(s, ende, z)) {
                *w++ = z;
                s += n;
                continue;
            }
        }
        *w++ = *s++;
    }
    ergebnis.truncate(w - anfang);
    return ergebnis;
}
