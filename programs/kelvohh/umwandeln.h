#pragma once
// The conversion itself: read the input, turn it upright by its EXIF orientation, resample it
// with a Lanczos kernel and write the format that the output's extension names. JPEG to JPEG,
// the common case, takes a quick path on libjpeg alone; everything else goes through libvips,
// which kelvohh loads only then (vips_modul.h).

#include "befehlszeile.h"

#include <stdexcept>
#include <string>

namespace kelvohh
{

// The input is missing, unreadable or no picture.
struct Eingabefehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The output's extension names no format kelvohh writes.
struct Formatfehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decoding, resampling or encoding failed.
struct Umwandlungsfehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Format { jpeg, png, gif, tiff, bmp, webp, ico };

// The format the output's extension names. Throws Formatfehler.
Format Format_der_ausgabe(const std::string& pfad);

// Checks that the input is a readable file. Throws Eingabefehler.
void Eingabe_pruefen(const std::string& pfad);

// Throws the errors above or Schreibfehler (datei.h); the output file is then unchanged.
void Umwandeln(const Auftrag& auftrag, const char* programmname);

} // namespace kelvohh
