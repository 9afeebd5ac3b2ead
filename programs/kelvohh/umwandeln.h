#pragma once
// The conversion itself: read the input in any format libvips reads here, turn it upright by
// its EXIF orientation, resample it with a Lanczos kernel and write the format that the
// output's extension names.

#include "befehlszeile.h"

#include <stdexcept>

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

// Throws the errors above or Schreibfehler (datei.h); the output file is then unchanged.
void Umwandeln(const Auftrag& auftrag, const char* programmname);

} // namespace kelvohh
