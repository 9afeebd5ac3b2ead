#pragma once
// Notes stored as the settings "Merkzettel0" ... "Merkzettel99".

#include <QStringList>

namespace kelvo
{

inline constexpr int MerkzettelZeilen = 100;

// The non-empty stored lines, in key order.
QStringList merkzettelLaden();
// Stores the first 100 lines (blank ones as empty values, which removes their keys).
// Returns false when lines beyond the hundredth were dropped.
bool merkzettelSpeichern(const QStringList& zeilen);

} // namespace kelvo
