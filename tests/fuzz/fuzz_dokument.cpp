// A page as the editor opens it: the opening plan (marks, trimming), the entity conversion both
// ways and the page saved again.
#include "editor/dokument.h"
#include "editor/entitaeten.h"
#include "fuzzhilfen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QByteArray bytes = kelvofuzz::bytes(daten, laenge);
    for (const char* pfad : {"/seite.html", "/notiz.txt"}) {
        const kelvo::GeoeffnetesDokument d =
            kelvo::dokumentOeffnen(QString::fromLatin1(pfad), bytes);
        kelvo::dokumentSpeichern(d.text, d.cursorzeile, kelvo::Speicherbefehl::Speichern);
    }
    kelvo::cursorzeilenmarkeLesen(bytes);
    const QString text = kelvofuzz::text(daten, laenge);
    Zeichen_zu_Entitaeten(Entitaeten_zu_Zeichen(text));
    kelvo::dokumentSpeichern(QByteArrayView(bytes), 1, kelvo::Speicherbefehl::Utf8);
    return 0;
}
