#pragma once
// Program folder and the state an instance keeps for its whole run.

#include "core/programmzustand.h"

#include <QString>

// Folder of the running program file, with a trailing separator.
QString Programmordner();
// Full path of the running program file.
QString Programmdatei();
// The program file's name without its extension ("kelvo").
QString Programmname();

// At start: removes the temporary files a killed save, copy or move left, in any folder by the
// lists of the instances that no longer run and by their names in the program folder and the
// bin, and side files of bin files that are gone.
void Aufraeumen_beim_Start();

namespace kelvo
{
// An instance keeps lists in the program folder under its process id (praefix + id + endung):
// the files it has on their way, for the next start after it was killed. These are the names
// of such lists whose process no longer runs (an ended process not yet waited for, a zombie,
// counts as ended).
QStringList listenBeendeterInstanzen(const QString& programmordner, const QString& praefix,
                                     const QString& endung);
} // namespace kelvo

// Instance marker in the program folder.
QString Instanzdatei();
inline QString& Instanzschluessel = kelvo::programmzustand().instanzschluessel;
inline bool& Zweitmonitor_Modus = kelvo::programmzustand().zweitmonitorModus;
inline int& Nebeninstanz_Oben = kelvo::programmzustand().nebeninstanzOben;
inline bool& gespeichert = kelvo::programmzustand().gespeichert;
inline QStringList& vorgemerkte_Bilder = kelvo::programmzustand().vorgemerkteBilder;
inline QStringList& vorgemerkte_Texte = kelvo::programmzustand().vorgemerkteTexte;
