// The links of a page and of a style sheet as the site check reads them, and the local file
// each names: every link stands on a line of the input, every local target is a clean absolute
// path.
#include "editor/seitenlinks.h"
#include "fuzzhilfen.h"

#include <QDir>

#include <cstdlib>

namespace
{

void pruefen(const QList<kelvo::Seitenlink>& links, int zeilen)
{
    for (const kelvo::Seitenlink& link : links) {
        if (link.zeile < 1 || link.zeile > zeilen || link.wert.isEmpty())
            std::abort();
        const QString ziel =
            kelvo::lokalesZiel(link.wert, QStringLiteral("/site/a"), QStringLiteral("/site"));
        if (!ziel.isEmpty() &&
            (!ziel.startsWith(QLatin1Char('/')) || QDir::cleanPath(ziel) != ziel))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge)
{
    const QByteArray bytes = kelvo::alsUtf8(kelvofuzz::bytes(daten, laenge));
    // Lines as the parser counts them: LF, CR LF and CR each end one.
    const int zeilen = int(QByteArray(bytes).replace("\r\n", "\n").count('\n') +
                           QByteArray(bytes).replace("\r\n", "\n").count('\r')) +
                       1;
    pruefen(kelvo::seitenlinks(bytes), zeilen);
    pruefen(kelvo::stillinks(QString::fromUtf8(bytes)), zeilen);
    return 0;
}
