/*
 * Lists the fractions near 500 cents for the test window's search, with cents computed as 1200 ·
 * log2(n/d) in long double.
 */
#include "tools/quartensuche.h"

#include "tools/rechner.h"

#include <cmath>

namespace kelvo
{

QStringList quartenbrueche()
{
    QStringList zeilen;
    const long double proOktave = 1200.0L / std::log(2.0L);
    // For d = 4 it tries n = 5 and 6, and 3 · 6 > 16 then stops the loop.
    for (qint64 d = 4; d <= 65536; d *= 2) {
        qint64 n = d;
        do {
            ++n;
            const long double cent = std::log(static_cast<long double>(n) / d) * proOktave;
            if (cent > 498 && cent < 502)
                zeilen.append(QString::number(n) + QLatin1Char('/') + QString::number(d) +
                              QStringLiteral("  ") + allgemeinesFormat(cent));
        } while (3 * n <= 4 * d); // n/d <= 4/3, exactly
    }
    return zeilen;
}

} // namespace kelvo
