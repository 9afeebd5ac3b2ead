#pragma once
// Writing the output file so that a failed or killed run never leaves a cut file under its
// name: a temporary file in the same folder, written in full and synced, then renamed.

#include <stdexcept>
#include <string>

namespace kelvohh
{

struct Schreibfehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Removes an unfinished temporary file when the program is ended by SIGTERM, SIGINT, SIGHUP
// or SIGQUIT. Call once at start.
void Abbruch_aufraeumen_einrichten();

// Checks before any work that ziel could be written: its folder exists and takes files, and
// ziel is no folder. Throws Schreibfehler.
void Ziel_pruefen(const std::string& ziel);

// Replaces or creates ziel with daten. Throws Schreibfehler; ziel is then unchanged.
void Datei_sicher_schreiben(const std::string& ziel, const std::string& daten);

} // namespace kelvohh
