// The settings file, the lists of marked files and every other line file of the program folder
// are read by the same line reader; the settings are then looked up and written back.
#include "core/einstellungen.h"
#include "fuzzhilfen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QStringList zeilen = kelvo::zeilenAusBytes(kelvofuzz::bytes(daten, laenge));
    Einstellungen = zeilen;
    for (const char* schluessel : {"Ordner", "", "=", "URLa1", "Diashow_Sekunden"})
        Einstellung_lesen(QString::fromLatin1(schluessel));
    if (!zeilen.isEmpty()) {
        Einstellung_lesen(zeilen.front().section(QLatin1Char('='), 0, 0));
        Einstellung_schreiben(zeilen.back().section(QLatin1Char('='), 0, 0), QStringLiteral("x"));
    }
    kelvo::einstellungenZumSpeichern(Einstellungen);
    Einstellungen.clear();
    return 0;
}
