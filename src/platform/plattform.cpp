/*
 * Holds the installed platform layer in one pointer; plattform() throws std::logic_error until
 * setzePlattform has installed one.
 */
#include "platform/plattform.h"

#include <stdexcept>

namespace kelvo
{

namespace
{
Plattform* g_plattform = nullptr;
}

Plattform& plattform()
{
    if (!g_plattform)
        throw std::logic_error("Programmierfehler: keine Plattform eingerichtet");
    return *g_plattform;
}

void setzePlattform(Plattform* p)
{
    g_plattform = p;
}

} // namespace kelvo
