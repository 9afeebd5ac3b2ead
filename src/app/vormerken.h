#pragma once
// Marked files: marking writes the list to its file in the program folder at once, and
// pasting reads it back first, so marks made by another running instance or an earlier run
// are the ones pasted.

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvo
{

enum class Vormerkart { Bilder, Texte };

// The list in memory (vorgemerkte_Bilder or vorgemerkte_Texte).
QStringList& vormerkliste(Vormerkart art);
// Ini_Dateiname("pfade_vorgemerktebilder") or ("pfade_vorgemerktetexte").
QString vormerkdatei(Vormerkart art);

// Replaces the marks of that kind by pfade and writes their file. Paths with a line break
// cannot be kept in the file: they are left out and named in a message.
void vormerken(Vormerkart art, const QStringList& pfade);

// Pastes the marks of that kind into zielordner (with trailing separator), as copies or by
// moving, with the questions and messages of the paste commands. fortschritt is told each
// file name before it is handled (pictures only). Returns true when the folder's lists
// need a refresh (the batch ran to its end).
bool vorgemerkteEinfuegen(Vormerkart art, const QString& zielordner, bool verschieben,
                          const std::function<void(const QString&)>& fortschritt = {});

} // namespace kelvo
