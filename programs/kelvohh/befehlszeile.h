#pragma once
// The command line of kelvohh: an input path and the switches /convert=OUT,
// /resample=(W,H), /aspectratio and /jpgq=Q, one per argument or several in one argument.

#include <string>
#include <vector>

namespace kelvohh
{

struct Auftrag {
    std::string eingabe;
    std::string ausgabe;
    bool mit_groesse = false; // /resample given
    int breite = 0;           // 0: from the other side and the picture's proportion
    int hoehe = 0;
    bool seitenverhaeltnis = false; // /aspectratio: fit into breite x hoehe, keep the proportion
    int qualitaet = 80;             // /jpgq
};

struct Deutung {
    Auftrag auftrag;
    std::string fehler; // empty when the command line is usable
};

// argumente are the program's arguments without the program name.
Deutung Befehlszeile_deuten(const std::vector<std::string>& argumente);

} // namespace kelvohh
