#pragma once
// The current folder and the listing of a folder into the main window's two lists: the picture
// list and the list of all other files.
//
// The rules here never touch a widget; they reach the main window through kelvo::Explorer
// (core/explorer.h). Without one (rule tests, before the window exists) the current folder is
// the remembered one and listing a folder shows nothing.

#include "core/programmzustand.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// List mode for the run: 1 by date, 2 by size, any other value by name.
inline int& Sortierart = kelvo::programmzustand().sortierart;

// The current folder with a trailing separator: the folder of the tree's selected node, else
// the remembered one; a lone "/" when there is neither.
QString aktueller_Ordner();
// Remembers the folder under Instanzschluessel; an empty folder forgets it.
void Ordner_merken(const QString& ordner);
// Remembers the folder, walks the folder tree to it, selects its node and lists it.
void Ordner_zeigen(const QString& ordner);
// Fills both lists from the folder, divides the height between them and reselects the picture
// and the file shown last (by name).
void Ordner_einlesen(const QString& ordner);
// Remembers pfad as the picture or file shown last and shows its folder.
void Datei_zeigen(const QString& pfad);
// aktueller_Ordner + the file name of the current entry of the file list (picture list);
// empty when the list has no current entry.
QString gewaehlte_Datei();
QString gewaehltes_Bild();
// The refresh of the main window: Ordner_zeigen(aktueller_Ordner()). Call it after changing
// files of the current folder.
void Ansicht_aktualisieren();

// The entry text of one file under the current Sortierart. It is only for the eye: a name may
// hold " | " and line breaks, so the lists keep each file's name beside its text.
QString Listeneintrag(const QString& name, qint64 groesse, const QDateTime& geaendert);

namespace kelvo
{

inline const QString schluesselLetzteDatei =
    QStringLiteral("Zuletzt gezeigte Datei (vollstaendiger Pfad)");

// "# ### ###": groups of three digits, the two blanks always present, further digits in
// front ("  12", " 1 234", "12 345 678").
QString kurzeGroesse(qint64 bytes);
// "000 000 000": nine digits with leading zeros, further digits in front.
QString gepolsterteGroesse(qint64 bytes);

// Modification time as "dd.mm.yyyy" and as the sortable key "yyyy_mm_dd", in local time.
struct Datumstexte {
    QString text;
    QString schluessel;
};

// Listing entries of one folder, already in list order, and the file name of each entry in
// the same order.
struct Ordnerinhalt {
    QStringList bilder;
    QStringList texte;
    QStringList bildnamen;
    QStringList textnamen;
};

// A name is listed unless it lacks ".ht" and is a folder or begins with ".".
bool wirdGelistet(const QString& name, bool istOrdner);

// Entry text for mode sortierart; the date texts are passed in so a caller can reuse them.
QString eintragText(const QString& name, qint64 groesse, const Datumstexte& datum, int sortierart);

// Entries of every listed name of the folder, the pictures apart, each list sorted without
// regard to case. An unreadable or missing folder gives empty lists.
Ordnerinhalt ordnerAuflisten(const QString& ordner, int sortierart);

// Sorts entries as the lists keep them: without regard to case, ties by exact text.
void eintraegeSortieren(QStringList& eintraege);
// The same, with the names of the entries moved along.
void eintraegeSortieren(QStringList& eintraege, QStringList& namen);
// The same order for two entries.
bool eintragVor(const QString& a, const QString& b);

// Height of the picture list for b pictures and t other files in a window hoehe high.
int bildlistenHoehe(qsizetype b, qsizetype t, int hoehe);

// ordner with a trailing separator.
QString mitTrenner(const QString& ordner);

// The folder the explorer opens with: the remembered one, else (the first start) the user's
// picture folder as the desktop names it (XDG), else the home folder; with a trailing separator.
QString startordner(const QString& gemerkt);

} // namespace kelvo
