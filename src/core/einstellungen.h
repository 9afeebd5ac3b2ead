#pragma once
// The settings list: lines "key=value" kept in the program folder's settings file.

#include "core/programmzustand.h"

#include <QString>
#include <QStringList>

// Owned by the main window; loaded at start, written at the end (or by the settings editor).
inline QStringList& Einstellungen = kelvo::programmzustand().einstellungen;

// Value of the first line beginning with key + "="; empty if there is none.
QString Einstellung_lesen(const QString& schluessel);
// Replaces or appends key=value; an empty value deletes the key's line. A key or value with a
// line break (a file named so, see kelvo::trenntZeilen) would become lines of their own in the
// file or in the settings editor, so it is refused: the old line stays and the user is told,
// once for each such value.
void Einstellung_schreiben(const QString& schluessel, const QString& wert);

// "1": copies of photos keep where they were taken and whose camera it was (the settings window's
// box "Ortsangaben in Kopien behalten"); absent: those are left out.
inline const QString schluesselOrtsangabenBehalten =
    QStringLiteral("Ortsangaben in Kopien behalten");

// Program folder + program name + ("_" + name) + ".ini".
QString Ini_Dateiname(const QString& name = QString());

namespace kelvo
{

// Whether text holds a CR or LF: it cannot be one line of a file kept a line an entry.
bool hatZeilenumbruch(const QString& text);
// Whether text holds anything some reader of a line takes for its end: CR, LF, or the
// Unicode line and paragraph separators, which a text view breaks at and gives back as LF.
bool trenntZeilen(const QString& text);
// The message that refuses text as (part of) a settings line.
QString umbruchAbgelehnt(const QString& text);
// text for a one-line display: each line break (CR, LF, CR LF, U+2028, U+2029, and the vertical
// tab, form feed and NEL at which text views break as well) shown as "⏎".
QString einzeilig(const QString& text);

// Splits file bytes into lines at CR, LF or CR LF.
QStringList zeilenAusBytes(const QByteArray& bytes);
// Reads a text file into lines; false if it cannot be read (lines stay as far as read).
bool textdateiLesen(const QString& pfad, QStringList& zeilen);
// Writes lines as UTF-8, each followed by CR LF, through a temporary file renamed into place.
// A line holding a line break would read back as several: the file is then left as it was
// and false returned.
bool textdateiSchreiben(const QString& pfad, const QStringList& zeilen, QString* fehler = nullptr);

// Lines trimmed of blanks and control characters, empty ones dropped, sorted without regard
// to case, and a line equal to an earlier one ignoring case dropped.
QStringList einstellungenZumSpeichern(const QStringList& zeilen);

// Loads the settings file into Einstellungen; a missing or unreadable file is ignored.
void einstellungenLaden();
// Writes the given list to the settings file; false (with the reason in fehler) on failure.
bool einstellungenSpeichern(const QStringList& zeilen, QString* fehler = nullptr);

// Writes the settings list (prepared by einstellungenZumSpeichern) when the program ends. A
// failure, a full disk say, is told once and gives false: the main window stays open, so the
// user can make room and close again. After that a failure gives true and the program ends.
bool einstellungenAmEndeSpeichern(bool& fehlerGemeldet);

// The settings editor's "So abspeichern": the edited lines replace the whole list and are
// written as they stand (not sorted), at once.
bool einstellungenDirektSchreiben(const QStringList& zeilen);

} // namespace kelvo
