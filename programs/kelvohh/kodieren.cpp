/*
 * Builds BMP and ICO files in memory: each coder appends little-endian header fields through the
 * shared helpers, then the pixel rows or the PNG picture, and returns the bytes.
 */
#include "kodieren.h"

#include <cstddef>

namespace kelvohh
{
namespace
{

// Appends the low 16 bits of v, low byte first.
void anhaengen16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void anhaengen32(std::string& s, std::uint32_t v)
{
    anhaengen16(s, v & 0xFFFF);
    anhaengen16(s, v >> 16);
}

} // namespace

std::string Bmp_kodieren(const std::uint8_t* rgb, int breite, int hoehe)
{
    // Each stored row is padded to a multiple of 4 bytes: breite 5 gives 15 bytes, rounded up to
    // 18.
    const std::size_t zeile = (std::size_t(breite) * 3 + 3) / 4 * 4;
    const std::size_t pixelbytes = zeile * std::size_t(hoehe);
    // A 14-byte file header plus a 40-byte info header.
    const std::uint32_t kopf = 14 + 40;
    std::string s;
    s.reserve(kopf + pixelbytes);
    s += "BM";
    anhaengen32(s, std::uint32_t(kopf + pixelbytes));
    anhaengen32(s, 0);
    anhaengen32(s, kopf);
    anhaengen32(s, 40);
    anhaengen32(s, std::uint32_t(breite));
    anhaengen32(s, std::uint32_t(hoehe)); // positive: bottom row first
    anhaengen16(s, 1);
    anhaengen16(s, 24);
    anhaengen32(s, 0); // no compression
    anhaengen32(s, std::uint32_t(pixelbytes));
    anhaengen32(s, 2835); // 72 dpi
    anhaengen32(s, 2835);
    anhaengen32(s, 0);
    anhaengen32(s, 0);
    // The padding bytes at the end of reihe are never overwritten, so they stay zero in every row.
    std::string reihe(zeile, '\0');
    for (int y = hoehe - 1; y >= 0; --y) {
        const std::uint8_t* q = rgb + std::size_t(y) * std::size_t(breite) * 3;
        for (int x = 0; x < breite; ++x) {
            // BMP stores each pixel as blue, green, red, so the input's red and blue bytes are
            // swapped.
            reihe[std::size_t(x) * 3] = char(q[x * 3 + 2]);
            reihe[std::size_t(x) * 3 + 1] = char(q[x * 3 + 1]);
            reihe[std::size_t(x) * 3 + 2] = char(q[x * 3]);
        }
        s += reihe;
    }
    return s;
}

std::string Ico_kodieren(const std::string& png, int breite, int hoehe)
{
    std::string s;
    anhaengen16(s, 0);
    anhaengen16(s, 1);                     // icon
    anhaengen16(s, 1);                     // one picture
    s += char(breite >= 256 ? 0 : breite); // 0 stands for 256
    s += char(hoehe >= 256 ? 0 : hoehe);
    s += char(0); // no palette
    s += char(0);
    anhaengen16(s, 1);  // planes
    anhaengen16(s, 32); // bits per pixel
    anhaengen32(s, std::uint32_t(png.size()));
    // The picture starts after the 6-byte directory header and its one 16-byte entry.
    anhaengen32(s, 6 + 16);
    s += png;
    return s;
}

} // namespace kelvohh
