#pragma once
// Large buffers that are filled once from front to back (a file read whole, the editor's text)
// cost a page fault every 4 KB on first touch; with huge pages they cost one every 2 MB.

#include <cstddef>

namespace kelvo
{

// Asks for huge pages for the whole 2 MB pages inside [anfang, anfang + laenge) of a range
// not touched yet; small ranges are left alone. Every `new` of this size and more in the
// program does the same (speicherseiten.cpp replaces the global operator new).
inline constexpr std::size_t grosserSpeicher = std::size_t(8) << 20;
void grosseSeiten(void* anfang, std::size_t laenge);

} // namespace kelvo
