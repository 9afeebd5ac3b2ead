#include "core/speicherseiten.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace kelvo
{

void grosseSeiten(void* anfang, std::size_t laenge)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t seite = std::uintptr_t(2) << 20;
    if (laenge < grosserSpeicher)
        return;
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(anfang) + seite - 1) & ~(seite - 1);
    const std::uintptr_t e = (reinterpret_cast<std::uintptr_t>(anfang) + laenge) & ~(seite - 1);
    if (e > a)
        ::madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
#else
    (void)anfang;
    (void)laenge;
#endif
}

} // namespace kelvo

// The editor control keeps its text in standard containers that it sizes for the whole text
// at once; they come here. Everything else is as in the standard library: malloc, the new
// handler, and delete through free.
void* operator new(std::size_t laenge)
{
    for (;;) {
        if (void* p = std::malloc(laenge ? laenge : 1)) {
            kelvo::grosseSeiten(p, laenge);
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}
