// Names in the recycle bin come from the files in its folder, which anyone can put there.
#include "core/papierkorb.h"
#include "fuzzhilfen.h"
#include "fuzzplattform.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kelvofuzz::plattformEinrichten(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QString name = kelvofuzz::text(daten, laenge);
    const QString pfad = Papierkorb_Name_zurueck(name);
    Papierkorb_Name_zurueck(Papierkorb_Name(pfad, false));
    kelvo::papierkorbBildnameUnter(pfad, QStringLiteral("/"), QStringLiteral("2016-05-20"));
    return 0;
}
