#pragma once
// Deleting a list of files, as the delete window does it: into the program's own bin
// (undoable) or for good. Every question and message goes through the dialogs, so the rules
// run without a window.

#include <QString>
#include <QStringList>

namespace kelvo
{

// Both ways below refuse a path that is not absolute with a message and go on with the next:
// relative to the working folder it would name some other file.

// Moves the files into the bin under their encoded names with the hour of deletion. A path
// inside the bin stops the run at once with a message (files moved before it stay in the bin)
// and gives false: the window stays open. A failed move is reported and the run goes on.
// True when every path was handled, so the window closes.
bool dateienInDenPapierkorb(const QStringList& pfade);

// Deletes the files for good after asking once. Returns whether the window closes: false when
// the first question is answered "Nein" or the user stops after a file that could not be
// deleted.
bool dateienEndgueltigLoeschen(const QStringList& pfade);

} // namespace kelvo
