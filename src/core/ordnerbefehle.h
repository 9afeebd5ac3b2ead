#pragma once
// Rules of the commands on a whole folder: simplified names and year prefixes for its files,
// the sizes of its subfolders, and the checks for new and renamed folders.

#include <QString>
#include <QStringList>

// The path with year put in front of its file name, or the path unchanged when the file's own
// name already carries a number above 1900 (or digits that form no number) or begins with
// ".". Digits in the folder part never count.
QString Jahr_voranstellen(const QString& pfad, const QString& jahr);

// Gives every file of the folder its Pfad_vereinfachen name; folders and names beginning with
// "." are left alone. A failed rename adds "\rNicht umbenannt:" + old + " in " + new to the
// returned text, which is also shown with Fehler when it is not empty.
QString Ordner_vereinfachen(const QString& ordner);

// The size of the files lying directly in ordner (no names beginning with ".", no subfolders,
// no links), in thousands of bytes rounded half up, as "000 000 000 KB".
QString Ordnergroesse_Text(const QString& ordner);

namespace kelvo
{

// Puts the year of each file's modification date in front of its name (Jahr_voranstellen);
// folders and names beginning with "." stay. Returns the failures, each as
// "\rNicht umbenannt:" + old + " in " + new; empty when all went well.
QString jahreszahlenVoranstellen(const QString& ordner);

// Lines "Ordnergroesse_Text(p) p" for every subfolder p of ordner (not entered, no names
// beginning with ".", no links), in the order of the file system, joined by CR LF. The
// subfolders are measured on all cores.
QString unterordnerGroessen(const QString& ordner);

// The message that refuses a name for a new subfolder, or empty when the name is usable: a
// name is one folder of the current one, so "/", "." and ".." are refused.
QString ordnernameFehler(const QString& name);

// Gives every entry of ordner that the listing shows write permission for its owner (the
// read-only flag of other systems). Symbolic links are left alone: the command is about the
// folder's own entries, and a link's target may lie anywhere. Returns how many were changed.
int schreibschutzEntfernen(const QString& ordner);

// True for "/" and for the folder a volume is mounted on: such a folder cannot be renamed.
bool istLaufwerk(const QString& ordner);

} // namespace kelvo
