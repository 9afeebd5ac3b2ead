// Loads the embedded libvips module from memory and calls it.

#include "vips_modul.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

// The stripped module's bytes (vips_eingebettet.cpp).
extern "C" const unsigned char kelvohh_vips_anfang[];
extern "C" const unsigned char kelvohh_vips_ende[];

namespace kelvohh
{
namespace
{

using Eintrag = decltype(&kelvohh_vips_kodieren);

[[noreturn]] void nicht_geladen(const std::string& grund)
{
    throw Umwandlungsfehler("Kann den libvips-Teil von kelvohh nicht laden: " + grund);
}

Eintrag modul_laden()
{
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif
    // Kernels that know MFD_EXEC may refuse to run code from a memfd created without it;
    // older kernels refuse the flag.
    int fd = memfd_create("kelvohh-vips", MFD_CLOEXEC | MFD_EXEC);
    if (fd < 0 && errno == EINVAL)
        fd = memfd_create("kelvohh-vips", MFD_CLOEXEC);
    if (fd < 0)
        nicht_geladen(std::strerror(errno));
    const unsigned char* p = kelvohh_vips_anfang;
    while (p < kelvohh_vips_ende) {
        const ssize_t n = write(fd, p, std::size_t(kelvohh_vips_ende - p));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int nummer = errno;
            close(fd);
            nicht_geladen(std::strerror(nummer));
        }
        p += n;
    }
    // The dynamic loader opens the memfd by its name under /proc; the module's own libraries
    // (libvips) are found on the usual library path.
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    void* modul = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    close(fd);
    if (!modul) {
        const char* grund = dlerror();
        nicht_geladen(grund ? grund : "dlopen");
    }
    auto eintrag = reinterpret_cast<Eintrag>(dlsym(modul, "kelvohh_vips_kodieren"));
    if (!eintrag)
        nicht_geladen("kelvohh_vips_kodieren fehlt");
    return eintrag;
}

} // namespace

std::string Mit_vips_kodieren(const Auftrag& auftrag, Format format, const char* programmname)
{
    Vips_ergebnis ergebnis;
    modul_laden()(&auftrag, format, programmname, &ergebnis);
    switch (ergebnis.art) {
    case Vips_ergebnis::fertig:
        break;
    case Vips_ergebnis::eingabefehler:
        throw Eingabefehler(ergebnis.fehler);
    case Vips_ergebnis::umwandlungsfehler:
        throw Umwandlungsfehler(ergebnis.fehler);
    }
    return std::move(ergebnis.daten);
}

} // namespace kelvohh
