/*
 * Reads the command line into a mode and prepares the environment the web engine starts with.
 */
#include "kelvox/start.h"

#include <QDir>

namespace kelvox
{

Aufruf Aufruf_lesen(const QStringList& argumente)
{
    if (argumente.isEmpty())
        return {Modus::Seite, {}, {}};
    const QString& modus = argumente.first();
    // browser takes up to two more arguments; value() gives an empty string for any that is not
    // given.
    if (modus == QLatin1String("browser") && argumente.size() <= 3)
        return {Modus::Browser, argumente.value(1), argumente.value(2)};
    if (argumente.size() != 1)
        return {};
    if (modus == QLatin1String("heller"))
        return {Modus::Heller, {}, {}};
    if (modus == QLatin1String("erweitert"))
        return {Modus::Erweitert, {}, {}};
    if (modus == QLatin1String("beschriften"))
        return {Modus::Beschriften, {}, {}};
    return {};
}

Webumgebung Webumgebung_bestimmen(bool root, bool gpu, const QByteArray& sandbox,
                                  const QByteArray& flags, const QByteArray& quick)
{
    Webumgebung u;
    if (root && sandbox.isEmpty())
        u.sandbox_aus = "1";
    u.chromium_flags = flags;
    // --disable-gpu is appended only when no GPU exists and it is not already a separate word:
    // "--foo" becomes "--foo --disable-gpu", and "" becomes "--disable-gpu".
    if (!gpu && !flags.split(' ').contains("--disable-gpu"))
        u.chromium_flags = (flags.trimmed() + " --disable-gpu").trimmed();
    if (!gpu && quick.isEmpty())
        u.quick_backend = "software";
    return u;
}

bool Gpu_vorhanden()
{
    // QDir::System is needed because render nodes are device files, not ordinary files.
    return !QDir(QStringLiteral("/dev/dri"))
                .entryList({QStringLiteral("renderD*")}, QDir::System)
                .isEmpty();
}

} // namespace kelvox
