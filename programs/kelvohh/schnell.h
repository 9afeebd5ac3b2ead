#pragma once
// The quick path for the common case, a JPEG made into a JPEG, on libjpeg alone: decoded
// already reduced by the DCT, turned upright, resampled with Lanczos-3, coded again with its
// EXIF block (orientation set to 1), XMP and colour profile.

#include "befehlszeile.h"

namespace kelvohh
{

// Converts and writes the output when the input is a JPEG this path handles. false when it is
// not (another format, CMYK, damaged beyond what libjpeg reads) and nothing was written: the
// caller then takes libvips. Throws Schreibfehler (datei.h) when writing the output fails.
bool Jpeg_schnell_umwandeln(const Auftrag& auftrag);

} // namespace kelvohh
