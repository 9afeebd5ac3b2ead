// The calculator's expressions, typed or stored in the settings.
#include "fuzzhilfen.h"
#include "tools/rechner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    // Longer expressions only repeat what shorter ones reach, at quadratic cost.
    if (laenge > 4096)
        return 0;
    kelvo::rechnen(kelvofuzz::text(daten, laenge));
    return 0;
}
