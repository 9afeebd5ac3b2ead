// The link list of a page and the tools that number, strip and cut its div structure.
#include "editor/linkliste.h"
#include "editor/struktur.h"
#include "editor/vorschau.h"
#include "fuzzhilfen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QString text = kelvofuzz::text(daten, laenge);
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    for (const QString& eintrag : kelvo::linksDerSeite(zeilen, QStringLiteral("/site/"))) {
        kelvo::linkDateiname(kelvo::linkOhneMarken(eintrag));
    }
    kelvo::nachTiefe(zeilen);
    kelvo::divmarkenEntfernen(kelvo::divsNummerieren(text));
    QString fehler;
    if (const auto rumpf = kelvo::seitenrumpf(text, &fehler))
        kelvo::kopfUndFussEinsetzen(*rumpf, zeilen.mid(0, 2), zeilen.mid(2, 2));
    kelvo::betragAusText(text);
    return 0;
}
