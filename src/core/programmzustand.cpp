/*
 * One Programmzustand, built on the first call and kept for the whole run.
 */
#include "core/programmzustand.h"

kelvo::Programmzustand& kelvo::programmzustand()
{
    static Programmzustand zustand;
    return zustand;
}
