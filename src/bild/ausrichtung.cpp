#include "bild/ausrichtung.h"

#include <cstring>

namespace bild
{

std::size_t exifAusrichtungsstelle(const std::uint8_t* block, std::size_t laenge, bool* gross)
{
    if (laenge < 6 + 8 || std::memcmp(block, "Exif\0\0", 6) != 0)
        return 0;
    const std::uint8_t* t = block + 6;
    const std::size_t n = laenge - 6;
    const bool motorola = t[0] == 'M' && t[1] == 'M';
    if (!motorola && !(t[0] == 'I' && t[1] == 'I'))
        return 0;
    auto u16 = [&](std::size_t p) -> unsigned {
        return motorola ? unsigned(t[p] << 8 | t[p + 1]) : unsigned(t[p + 1] << 8 | t[p]);
    };
    auto u32 = [&](std::size_t p) -> std::uint32_t {
        return motorola ? (std::uint32_t(u16(p)) << 16 | u16(p + 2))
                        : (std::uint32_t(u16(p + 2)) << 16 | u16(p));
    };
    // Every offset comes from the file: each is compared in size_t with what is left.
    const std::size_t ifd = u32(4);
    if (ifd < 8 || ifd > n || n - ifd < 2)
        return 0;
    const std::size_t eintraege = u16(ifd);
    const std::size_t platz = (n - ifd - 2) / 12;
    for (std::size_t i = 0; i < eintraege && i < platz; ++i) {
        const std::size_t e = ifd + 2 + 12 * i;
        // A SHORT with at least one value, which then stands in the entry itself.
        if (u16(e) == 0x0112 && u16(e + 2) == 3 && u32(e + 4) >= 1) {
            if (gross)
                *gross = motorola;
            return 6 + e + 8;
        }
    }
    return 0;
}

int exifAusrichtung(const std::uint8_t* block, std::size_t laenge)
{
    bool gross = false;
    const std::size_t stelle = exifAusrichtungsstelle(block, laenge, &gross);
    if (stelle == 0)
        return 0;
    const int wert =
        gross ? block[stelle] << 8 | block[stelle + 1] : block[stelle + 1] << 8 | block[stelle];
    return wert >= 1 && wert <= 8 ? wert : 0;
}

void exifAusrichtungAufEins(std::uint8_t* block, std::size_t stelle, bool gross)
{
    block[stelle] = gross ? 0 : 1;
    block[stelle + 1] = gross ? 1 : 0;
}

namespace
{

struct Stelle {
    int x, y;
};

// The stored pixel that shows at (x, y) of the upright picture.
Stelle quelle(int ausrichtung, int breite, int hoehe, int x, int y)
{
    switch (ausrichtung) {
    case 2:
        return {breite - 1 - x, y};
    case 3:
        return {breite - 1 - x, hoehe - 1 - y};
    case 4:
        return {x, hoehe - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {y, hoehe - 1 - x};
    case 7:
        return {breite - 1 - y, hoehe - 1 - x};
    case 8:
        return {breite - 1 - y, x};
    default:
        return {x, y};
    }
}

} // namespace

void ausrichten(const std::uint8_t* ein, std::size_t einAbstand, int breite, int hoehe,
                int bytesJePixel, int ausrichtung, std::uint8_t* aus, std::size_t ausAbstand)
{
    const bool quer = ausrichtungQuer(ausrichtung);
    const int ausBreite = quer ? hoehe : breite;
    const int ausHoehe = quer ? breite : hoehe;
    const std::ptrdiff_t k = bytesJePixel;
    // Along an output row the source moves by one pixel or one row, the same step each time.
    const Stelle a = quelle(ausrichtung, breite, hoehe, 0, 0);
    const Stelle b = quelle(ausrichtung, breite, hoehe, 1, 0);
    const std::ptrdiff_t schritt = (b.x - a.x) * k + (b.y - a.y) * std::ptrdiff_t(einAbstand);
    for (int y = 0; y < ausHoehe; ++y) {
        const Stelle s = quelle(ausrichtung, breite, hoehe, 0, y);
        // An offset, not a pointer: after the last pixel it may point before the picture.
        std::ptrdiff_t q = std::ptrdiff_t(s.y) * std::ptrdiff_t(einAbstand) + s.x * k;
        std::uint8_t* z = aus + std::size_t(y) * ausAbstand;
        for (int x = 0; x < ausBreite; ++x, z += k, q += schritt)
            for (std::ptrdiff_t c = 0; c < k; ++c)
                z[c] = ein[q + c];
    }
}

} // namespace bild
