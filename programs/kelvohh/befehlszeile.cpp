#include "befehlszeile.h"

#include <cstddef>
#include <string_view>

namespace kelvohh
{
namespace
{

enum class Schalter { keiner, convert, resample, aspectratio, jpgq };

struct Schaltername {
    std::string_view text; // after the slash; a trailing "=" means the switch takes a value
    Schalter art;
};

constexpr Schaltername schalternamen[] = {
    {"convert=", Schalter::convert},
    {"resample=", Schalter::resample},
    {"aspectratio", Schalter::aspectratio},
    {"jpgq=", Schalter::jpgq},
};

char klein(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool gleich_ohne_gross(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (klein(a[i]) != klein(b[i]))
            return false;
    return true;
}

// The switch whose slash stands at position p of s; *wert receives the position of its value.
Schalter schalter_bei(std::string_view s, std::size_t p, std::size_t* wert)
{
    if (p >= s.size() || s[p] != '/')
        return Schalter::keiner;
    for (const auto& n : schalternamen) {
        if (s.size() - p - 1 < n.text.size() ||
            !gleich_ohne_gross(s.substr(p + 1, n.text.size()), n.text))
            continue;
        const std::size_t ende = p + 1 + n.text.size();
        // A switch without a value ends at a blank or with the argument ("/aspectratiox" is
        // no switch).
        if (n.text.back() != '=' && ende < s.size() && s[ende] != ' ')
            continue;
        *wert = ende;
        return n.art;
    }
    return Schalter::keiner;
}

std::size_t erstes_nicht_leer(std::string_view s)
{
    std::size_t p = 0;
    while (p < s.size() && s[p] == ' ')
        ++p;
    return p;
}

bool beginnt_mit_schalter(std::string_view s)
{
    std::size_t wert;
    return schalter_bei(s, erstes_nicht_leer(s), &wert) != Schalter::keiner;
}

// Quotes are never part of a file name; a caller may put them around a path or a part of it.
std::string ohne_anfuehrungszeichen(std::string_view s)
{
    std::string ergebnis;
    for (char c : s)
        if (c != '"')
            ergebnis += c;
    return ergebnis;
}

bool zahl_lesen(std::string_view s, int hoechstens, int* zahl)
{
    if (s.empty() || s.size() > 9)
        return false;
    int z = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        z = z * 10 + (c - '0');
    }
    if (z > hoechstens)
        return false;
    *zahl = z;
    return true;
}

std::string ohne_leerzeichen(std::string_view s)
{
    std::string ergebnis;
    for (char c : s)
        if (c != ' ' && c != '\t')
            ergebnis += c;
    return ergebnis;
}

// Largest side /resample accepts; larger requests are typing errors that would only exhaust
// the memory.
constexpr int groesste_seite = 65535;

class Deuter
{
public:
    Deutung ergebnis;

    void argument(const std::string& arg)
    {
        if (!ergebnis.fehler.empty())
            return;
        if (beginnt_mit_schalter(arg)) {
            schalter_lesen(arg, erstes_nicht_leer(arg));
            return;
        }
        // The whole argument names the input, blanks and " /convert=" inside it included; only
        // when it begins with a quoted path may switches follow the closing quote (the command
        // line built as one string).
        const std::size_t anfang = erstes_nicht_leer(arg);
        std::string pfad = arg;
        std::string rest;
        if (anfang < arg.size() && arg[anfang] == '"') {
            const std::size_t zu = arg.find('"', anfang + 1);
            if (zu != std::string::npos &&
                beginnt_mit_schalter(std::string_view(arg).substr(zu + 1))) {
                pfad = arg.substr(anfang + 1, zu - anfang - 1);
                rest = arg.substr(zu + 1);
            }
        }
        if (eingabe_gesehen) {
            ergebnis.fehler = "Mehr als eine Eingabedatei angegeben: " + arg;
            return;
        }
        eingabe_gesehen = true;
        ergebnis.auftrag.eingabe = ohne_anfuehrungszeichen(pfad);
        if (ergebnis.auftrag.eingabe.empty()) {
            ergebnis.fehler = "Leerer Name der Eingabedatei";
            return;
        }
        if (!rest.empty())
            schalter_lesen(rest, erstes_nicht_leer(rest));
    }

    void abschliessen()
    {
        if (!ergebnis.fehler.empty())
            return;
        if (!eingabe_gesehen)
            ergebnis.fehler = "Keine Eingabedatei angegeben";
        else if (!gesehen[int(Schalter::convert)])
            ergebnis.fehler = "Keine Zieldatei angegeben (/convert=DATEI)";
    }

private:
    bool eingabe_gesehen = false;
    bool gesehen[5] = {};

    // s holds one or several switches from position p on. The value of a switch runs up to a
    // blank that is followed by the next switch, outside quotes; the blanks between are no part
    // of the value.
    void schalter_lesen(std::string_view s, std::size_t p)
    {
        while (p < s.size() && ergebnis.fehler.empty()) {
            std::size_t wert;
            const Schalter art = schalter_bei(s, p, &wert);
            if (art == Schalter::keiner) {
                ergebnis.fehler = "Unbekannter Schalter: " + std::string(s.substr(p));
                return;
            }
            bool in_anfuehrung = false;
            std::size_t ende = wert;
            std::size_t naechster = s.size();
            for (; ende < s.size(); ++ende) {
                std::size_t w;
                if (s[ende] == '"')
                    in_anfuehrung = !in_anfuehrung;
                else if (!in_anfuehrung && s[ende] == ' ' &&
                         schalter_bei(s, erstes_nicht_leer_ab(s, ende), &w) != Schalter::keiner) {
                    naechster = erstes_nicht_leer_ab(s, ende);
                    break;
                }
            }
            anwenden(art, s.substr(p, wert - p), s.substr(wert, ende - wert));
            p = naechster;
        }
    }

    static std::size_t erstes_nicht_leer_ab(std::string_view s, std::size_t p)
    {
        while (p < s.size() && s[p] == ' ')
            ++p;
        return p;
    }

    void anwenden(Schalter art, std::string_view name, std::string_view wert)
    {
        if (gesehen[int(art)]) {
            ergebnis.fehler = "Schalter doppelt angegeben: " + std::string(name);
            return;
        }
        gesehen[int(art)] = true;
        Auftrag& a = ergebnis.auftrag;
        switch (art) {
        case Schalter::convert:
            a.ausgabe = ohne_anfuehrungszeichen(wert);
            if (a.ausgabe.empty())
                ergebnis.fehler = "Leerer Name der Zieldatei bei /convert=";
            break;
        case Schalter::resample: {
            std::string w = ohne_leerzeichen(wert);
            if (w.size() >= 2 && w.front() == '(' && w.back() == ')')
                w = w.substr(1, w.size() - 2);
            const std::size_t komma = w.find(',');
            if (komma == std::string::npos ||
                !zahl_lesen(std::string_view(w).substr(0, komma), groesste_seite, &a.breite) ||
                !zahl_lesen(std::string_view(w).substr(komma + 1), groesste_seite, &a.hoehe) ||
                (a.breite == 0 && a.hoehe == 0)) {
                ergebnis.fehler = "Ungültige Größe bei /resample=" + std::string(wert) +
                                  " (erwartet: /resample=(Breite,Höhe))";
                break;
            }
            a.mit_groesse = true;
            break;
        }
        case Schalter::aspectratio:
            if (!ohne_leerzeichen(wert).empty())
                ergebnis.fehler = "Unerwarteter Text nach /aspectratio: " + std::string(wert);
            a.seitenverhaeltnis = true;
            break;
        case Schalter::jpgq:
            if (!zahl_lesen(ohne_leerzeichen(wert), 100, &a.qualitaet) || a.qualitaet < 1)
                ergebnis.fehler =
                    "Ungültige Qualität bei /jpgq=" + std::string(wert) + " (erwartet: 1 bis 100)";
            break;
        case Schalter::keiner:
            break;
        }
    }
};

} // namespace

Deutung Befehlszeile_deuten(const std::vector<std::string>& argumente)
{
    Deuter deuter;
    for (const std::string& arg : argumente)
        deuter.argument(arg);
    deuter.abschliessen();
    return deuter.ergebnis;
}

} // namespace kelvohh
