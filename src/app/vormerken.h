#pragma once
// Marked files: marking writes the list to its file in the program folder at once, and
// pasting reads it back first, so marks made by another running instance or an earlier run
// are the ones pasted.

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvo
{

class Stapellauf;

enum class Vormerkart { Bilder, Texte };

// The list in memory (vorgemerkte_Bilder or vorgemerkte_Texte).
QStringList& vormerkliste(Vormerkart art);
// Ini_Dateiname("pfade_vorgemerktebilder") or ("pfade_vorgemerktetexte").
QString vormerkdatei(Vormerkart art);

// Replaces the marks of that kind by pfade and writes their file. Paths with a line break
// cannot be kept in the file: they are left out and named in a message.
void vormerken(Vormerkart art, const QStringList& pfade);

// Pastes the marks of that kind into zielordner (with trailing separator), as copies or by
// moving, with the questions and messages of the paste commands: each file is asked about on
// this thread and its bytes are copied on a worker of lauf, one file after another, so the
// call returns while they go. fortschritt is told each file name before it is handled
// (pictures only). ende comes once, with true when the folder's lists need a refresh (the batch
// ran to its end); it may come before the call returns, with lauf never started.
void vorgemerkteEinfuegen(Vormerkart art, const QString& zielordner, bool verschieben,
                          Stapellauf& lauf, const std::function<void(bool)>& ende,
                          const std::function<void(const QString&)>& fortschritt = {});

} // namespace kelvo
