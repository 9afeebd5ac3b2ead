#include "core/speicherseiten.h"

#include <sys/mman.h>

#include <cstddef>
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
// handler, and delete through free. Every form of new and delete is replaced together: one of
// the library's deletes given a block of this malloc would be a mismatch for any allocator
// that tells them apart (AddressSanitizer's does).
namespace
{

void* holen(std::size_t laenge, std::size_t ausrichtung)
{
    if (laenge == 0)
        laenge = 1;
    for (;;) {
        void* p = nullptr;
        if (ausrichtung <= alignof(std::max_align_t))
            p = std::malloc(laenge);
        else if (::posix_memalign(&p, ausrichtung, laenge) != 0)
            p = nullptr;
        if (p) {
            kelvo::grosseSeiten(p, laenge);
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* stillHolen(std::size_t laenge, std::size_t ausrichtung) noexcept
{
    try {
        return holen(laenge, ausrichtung);
    } catch (...) {
        return nullptr;
    }
}

constexpr std::size_t normal = alignof(std::max_align_t);

} // namespace

void* operator new(std::size_t laenge)
{
    return holen(laenge, normal);
}
void* operator new[](std::size_t laenge)
{
    return holen(laenge, normal);
}
void* operator new(std::size_t laenge, const std::nothrow_t&) noexcept
{
    return stillHolen(laenge, normal);
}
void* operator new[](std::size_t laenge, const std::nothrow_t&) noexcept
{
    return stillHolen(laenge, normal);
}
void* operator new(std::size_t laenge, std::align_val_t a)
{
    return holen(laenge, std::size_t(a));
}
void* operator new[](std::size_t laenge, std::align_val_t a)
{
    return holen(laenge, std::size_t(a));
}
void* operator new(std::size_t laenge, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return stillHolen(laenge, std::size_t(a));
}
void* operator new[](std::size_t laenge, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return stillHolen(laenge, std::size_t(a));
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
