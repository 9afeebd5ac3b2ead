#pragma once
// The state the whole program shares while it runs.

#include <QString>
#include <QStringList>

namespace kelvo
{

// Everything the whole program shares and changes while it runs, in one object, so that a test
// starts afresh with programmzustand() = {}. The program's routines reach each member under its
// own name (Einstellungen, Sortierart, Tonlaenge ...), declared with the rules that use it.
struct Programmzustand {
    // The settings list (core/einstellungen.h).
    QStringList einstellungen;
    QString instanzschluessel = QStringLiteral("aktdir_instanz1");
    bool zweitmonitorModus = false;
    int nebeninstanzOben = 0;
    // The editor's text is saved.
    bool gespeichert = true;
    // Marked files, shared with other instances through their lists in the program folder.
    QStringList vorgemerkteBilder;
    QStringList vorgemerkteTexte;
    // List mode of the main window's lists (core/ordner.h).
    int sortierart = 0;
    // The overwrite decision of a running copy or move (core/dateihilfen.h).
    int ueberschreibmodus = 0;
    // Length factor of the next signal tone (core/signaltoene.h).
    double tonlaenge = 1.0;
};
Programmzustand& programmzustand();

} // namespace kelvo
