// Addresses and paths through the table of published folders: a result may never leave the
// mapped folder.
#include "core/internetzuordnung.h"
#include "fuzzhilfen.h"

#include <QDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QList<QString> t = kelvofuzz::teile(daten, laenge, 3);
    kelvo::Internetzuordnung z;
    z.lokal[0] = QStringLiteral("/home/nutzer/seite/");
    z.server[0] = QStringLiteral("https://example.org/");
    z.lokal[1] = t[1];
    z.server[1] = t[2];
    const QString pfad = kelvo::urlZuPfad(z, t[0]);
    if (pfad.contains(QChar(0)))
        std::abort();
    // The first row answers every address below its server root, with a path that stays
    // inside its local root however its folders are named.
    const QString wurzel = z.lokal[0].chopped(1);
    const QString sauber = QDir::cleanPath(pfad);
    if (!pfad.isEmpty() && t[0].startsWith(z.server[0]) && sauber != wurzel &&
        !sauber.startsWith(z.lokal[0]))
        std::abort();
    kelvo::pfadZuUrl(z, t[0]);
    kelvo::webfavoritAdresse(t[0]);
    return 0;
}
