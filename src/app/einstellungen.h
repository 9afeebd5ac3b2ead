#pragma once
// The settings list: lines "key=value" kept in the program folder's settings file.

#include <QString>
#include <QStringList>

// Owned by the main window; loaded at start, written at the end (or by the settings editor).
inline QStringList Einstellungen;

// Value of the first line beginning with key + "="; empty if there is none.
QString Einstellung_lesen(const QString& schluessel);
// Replaces or appends key=value; an empty value deletes the key's line.
void Einstellung_schreiben(const QString& schluessel, const QString& wert);

// Program folder + program name + ("_" + name) + ".ini".
QString Ini_Dateiname(const QString& name = QString());

namespace kelvo
{

// Splits file bytes into lines at CR, LF or CR LF.
QStringList zeilenAusBytes(const QByteArray& bytes);
// Reads a text file into lines; false if it cannot be read (lines stay as far as read).
bool textdateiLesen(const QString& pfad, QStringList& zeilen);
// Writes lines as UTF-8, each followed by CR LF, through a temporary file renamed into place.
bool textdateiSchreiben(const QString& pfad, const QStringList& zeilen);

// Lines trimmed of blanks and control characters, empty ones dropped, sorted without regard
// to case, and a line equal to an earlier one ignoring case dropped.
QStringList einstellungenZumSpeichern(const QStringList& zeilen);

// Loads the settings file into Einstellungen; a missing or unreadable file is ignored.
void einstellungenLaden();
// Writes the given list to the settings file; failures stay unreported.
bool einstellungenSpeichern(const QStringList& zeilen);

// The settings editor's "So abspeichern": the edited lines replace the whole list and are
// written as they stand (not sorted), at once.
bool einstellungenDirektSchreiben(const QStringList& zeilen);

} // namespace kelvo
