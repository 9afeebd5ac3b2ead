#pragma once
// The test window's search: fractions n/d whose interval lies within 2 cents of 500 cents
// (the just fourth 4/3 is about 498 cents).

#include <QStringList>

namespace kelvo
{

// One line "n/d  cents" (cents in the general German number format) for every n > d with
// an interval of more than 498 and less than 502 cents, d running through the powers of two
// from 4 to 65536 and n from d + 1 to the first n above 4/3 · d.
QStringList quartenbrueche();

} // namespace kelvo
