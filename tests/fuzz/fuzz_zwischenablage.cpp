// The clipboard stores are text files of the program folder, read back line by line.
#include "fuzzhilfen.h"
#include "tools/zwischenablagen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QString text = kelvofuzz::text(daten, laenge);
    kelvo::zwischenablageZeilen(text);
    kelvo::programmiererLiteral(text);
    return 0;
}
