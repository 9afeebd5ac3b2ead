#pragma once
// Program folder and the state an instance keeps for its whole run.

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
inline QString Instanzschluessel = QStringLiteral("aktdir_instanz1");
inline bool Zweitmonitor_Modus = false;
inline int Nebeninstanz_Oben = 0;
// The editor's text is saved.
inline bool gespeichert = true;
// Marked files, shared with other instances through their lists in the program folder.
#include <QStringList>
inline QStringList vorgemerkte_Bilder;
inline QStringList vorgemerkte_Texte;
