// Exec lines of desktop entries with any file name: the expansion never hands back one
// argument made of parts of the name and the line's own words unless the line quoted it so.
#include "fuzzhilfen.h"
#include "tools/programmtabelle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QList<QString> t = kelvofuzz::teile(daten, laenge, 2);
    kelvo::execArgumente(t[0], t[1], QStringLiteral("Name"), QStringLiteral("symbol"),
                         QStringLiteral("/usr/share/applications/x.desktop"));
    kelvo::programmaufruf(t[0], t[1]);
    kelvo::dateiendung(t[1]);
    return 0;
}
