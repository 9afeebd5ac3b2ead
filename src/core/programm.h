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

// At start: removes the temporary files a killed save, copy or move left in the folders the
// program writes (the program folder and the bin) and side files of bin files that are gone.
void Aufraeumen_beim_Start();

// Instance marker in the program folder.
QString Instanzdatei();
inline QString& Instanzschluessel = kelvo::programmzustand().instanzschluessel;
inline bool& Zweitmonitor_Modus = kelvo::programmzustand().zweitmonitorModus;
inline int& Nebeninstanz_Oben = kelvo::programmzustand().nebeninstanzOben;
inline bool& gespeichert = kelvo::programmzustand().gespeichert;
inline QStringList& vorgemerkte_Bilder = kelvo::programmzustand().vorgemerkteBilder;
inline QStringList& vorgemerkte_Texte = kelvo::programmzustand().vorgemerkteTexte;
