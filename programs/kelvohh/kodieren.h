#pragma once
// The two formats kelvohh writes itself: BMP (24 bits) and ICO (one PNG picture inside).

#include <cstdint>
#include <string>

namespace kelvohh
{

// rgb: hoehe rows of breite pixels, 3 bytes each (red, green, blue), top row first.
std::string Bmp_kodieren(const std::uint8_t* rgb, int breite, int hoehe);

// png: a PNG file of breite x hoehe pixels, each side at most 256.
std::string Ico_kodieren(const std::string& png, int breite, int hoehe);

} // namespace kelvohh
