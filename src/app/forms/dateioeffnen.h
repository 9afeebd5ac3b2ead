#pragma once
// Opening a file of the main window by its class: text-like files in kelvo's editor, every
// other file with the program the system associates with it. Used by the main window's file
// list and by every window that offers to open a file it names.

#include <QString>

// Shows the file's folder in the main window and opens the file; a name the listing shows
// that is a folder (one with ".ht" in its name) is entered as a folder instead.
void Datei_oeffnen(const QString& pfad);
