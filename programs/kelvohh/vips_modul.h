#pragma once
// The libvips part of kelvohh. Debian's libvips pulls in about a hundred shared libraries whose
// loading costs more than converting a photo, so it lives in a module of its own: kelvohh
// carries the module's bytes inside its executable (one file to hand out) and loads it from
// memory only for the inputs and outputs the quick JPEG path does not take.

#include "befehlszeile.h"
#include "umwandeln.h"

#include <string>

namespace kelvohh
{

// What the module hands back: the coded output file, or an error.
struct Vips_ergebnis {
    enum Art { fertig, eingabefehler, umwandlungsfehler } art = fertig;
    std::string daten;
    std::string fehler; // one line
};

// Loads the module and codes the input as the format. Throws Eingabefehler or
// Umwandlungsfehler.
std::string Mit_vips_kodieren(const Auftrag& auftrag, Format format, const char* programmname);

} // namespace kelvohh

// The module's one entry point, looked up by this name.
extern "C" void kelvohh_vips_kodieren(const kelvohh::Auftrag* auftrag, kelvohh::Format format,
                                      const char* programmname, kelvohh::Vips_ergebnis* ergebnis);
