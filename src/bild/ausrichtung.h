#pragma once
// The EXIF orientation of a photo: where it stands in the EXIF block, and the picture turned
// and mirrored upright as it says. Plain C++ without Qt, shared by kelvo and kelvohh.

#include <cstddef>
#include <cstdint>

namespace bild
{

// Where the orientation value (a SHORT of the first image directory) stands in an EXIF block
// as stored in a JPEG's APP1 segment ("Exif\0\0" and the TIFF data), counted from the block's
// start; 0 when the block has none. gross receives the byte order (true: big-endian).
std::size_t exifAusrichtungsstelle(const std::uint8_t* block, std::size_t laenge, bool* gross);

// The orientation value of the block, 1 … 8; 0 when there is none or it is out of range.
int exifAusrichtung(const std::uint8_t* block, std::size_t laenge);

// Sets the value found by exifAusrichtungsstelle to 1 (upright).
void exifAusrichtungAufEins(std::uint8_t* block, std::size_t stelle, bool gross);

// True when orientation 5 … 8 turns the picture by a quarter, so that its sides swap.
inline bool ausrichtungQuer(int ausrichtung)
{
    return ausrichtung >= 5 && ausrichtung <= 8;
}

// The picture of breite × hoehe pixels of bytesJePixel bytes (rows einAbstand bytes apart)
// as EXIF orientation 1 … 8 says it must be shown, written to aus: hoehe × breite pixels for
// the quarter turns, breite × hoehe otherwise, rows ausAbstand bytes apart.
void ausrichten(const std::uint8_t* ein, std::size_t einAbstand, int breite, int hoehe,
                int bytesJePixel, int ausrichtung, std::uint8_t* aus, std::size_t ausAbstand);

} // namespace bild
