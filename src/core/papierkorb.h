#pragma once
// The program's own recycle bin: one flat folder beside the program file. A file's name in
// the bin is its whole record (former path and hour of deletion), so the naming rules here
// must stay reversible.

#include <QDateTime>
#include <QString>

// The bin folder in the program folder, with a trailing separator. Not created here.
QString Papierkorb_Ordner();

// Bin path for the former full path pfad: separators become "_bs_", colons "_dp_"; with
// mit_Stempel the hour of deletion (Loeschstempel) goes before the extension.
QString Papierkorb_Name(const QString& pfad, bool mit_Stempel);

// The shown name of a bin file name: "_bs_" back to separators, "_dp_" back to colons.
QString Papierkorb_Name_zurueck(const QString& name);

// Bin path used by the picture windows: date of deletion + the path without its volume root,
// further separators turned into "_".
QString Papierkorb_Bildname(const QString& pfad);

// "yyyy_mm_dd_hhuhr" of the current local time.
QString Loeschstempel();
// "yyyy_mm_dd" of the current local date.
QString Loeschdatum();

// While a file named ziel exists, puts "_0_" before its extension.
void freien_Namen_suchen(QString& ziel);

// Moves quelle into the bin under ziel (or the next free name), creating the folder; never
// replaces a file. A name too long for the file system is stored shortened (see
// papierkorbAblage). A failure is shown with Info and returns false.
bool in_Papierkorb_verschieben(const QString& quelle, QString ziel);

namespace kelvo
{
// Papierkorb_Bildname for a given volume root and date text ("yyyy_mm_dd").
QString papierkorbBildnameUnter(const QString& pfad, const QString& wurzel, const QString& datum);

// A deep folder gives an encoded name longer than a file name may be (255 bytes). Such a file
// is stored under a shortened name: a hash of the whole name, then its end (file name, stamp,
// extension); the whole encoded name is kept in a side file of that name in the bin's hidden
// folder ".pfade", which the listing and the restore read.

// The bin path a file whose encoded bin path is lang is stored under: lang itself while its
// name fits, else the shortened name.
QString papierkorbAblage(const QString& lang);
// The hidden folder of the side files, and the side file of a bin file.
QString papierkorbSeitenordner();
QString papierkorbSeitendatei(const QString& ablage);
// Writes the side file for a shortened ablage (nothing to do when ablage is lang).
bool papierkorbHerkunftMerken(const QString& lang, const QString& ablage);
// Removes the side file of a bin file that left the bin (or never got there).
void papierkorbHerkunftVergessen(const QString& ablage);
// The stored name a bin file stands for: the side file's name for a shortened one, else its
// own name. Papierkorb_Name_zurueck of it is the shown name.
QString papierkorbGespeicherterName(const QString& ablage);
// Removes side files whose bin file is gone, untouched for a minute before jetzt (a move into
// the bin that was killed between the two), and temporary files left in their folder.
void papierkorbSeitendateienAufraeumen(const QDateTime& jetzt);
} // namespace kelvo
