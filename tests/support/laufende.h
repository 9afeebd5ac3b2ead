#pragma once
// Waiting in tests for a run that reports its end from the event loop.

#include "core/stapel.h"

#include <QTest>

namespace kelvo::test
{

// Lets the events run until the run has ended; the limit only ends a wait that fails, and it is
// generous because a loaded machine may be slow.
inline bool laufAbwarten(const Stapellauf& lauf, int frist_ms = 120000)
{
    return QTest::qWaitFor([&lauf] { return !lauf.laeuft(); }, frist_ms);
}

} // namespace kelvo::test
