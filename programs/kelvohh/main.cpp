// kelvohh: converts one picture file, for kelvo's foreign formats, reduced copies and batch
// resizing.
//
//   kelvohh EINGABE /convert=AUSGABE [/resample=(B,H)] [/aspectratio] [/jpgq=Q]
//
// The switches may also stand together in one argument, separated by blanks. Exit status 0
// only when AUSGABE was written; otherwise one line on stderr and
//   1 decoding or encoding failed, 2 the command line is unusable, 3 the input is missing or
//   unreadable, 4 the output cannot be written.

#include "befehlszeile.h"
#include "datei.h"
#include "umwandeln.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace
{

int melden(const std::string& text, int status)
{
    std::fprintf(stderr, "kelvohh: %s\n", text.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace kelvohh;
    const Deutung deutung = Befehlszeile_deuten(std::vector<std::string>(argv + 1, argv + argc));
    if (!deutung.fehler.empty())
        return melden(deutung.fehler + ". Aufruf: kelvohh DATEI /convert=ZIEL "
                                       "[/resample=(Breite,Höhe)] [/aspectratio] [/jpgq=1..100]",
                      2);
    Abbruch_aufraeumen_einrichten();
    try {
        Umwandeln(deutung.auftrag, argv[0]);
    } catch (const Formatfehler& e) {
        return melden(e.what(), 2);
    } catch (const Eingabefehler& e) {
        return melden(e.what(), 3);
    } catch (const Schreibfehler& e) {
        return melden(e.what(), 4);
    } catch (const std::exception& e) {
        return melden(e.what(), 1);
    }
    return 0;
}
