// The converter's command line, one argument between NUL bytes.
#include "befehlszeile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Splits the input at NUL bytes into arguments. Since the list starts with one empty entry, empty
// input gives one empty argument, and two NULs in a row give an empty one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    std::vector<std::string> argumente(1);
    for (size_t i = 0; i < laenge; ++i) {
        if (daten[i] == 0)
            argumente.emplace_back();
        else
            argumente.back() += char(daten[i]);
    }
    kelvohh::Befehlszeile_deuten(argumente);
    return 0;
}
