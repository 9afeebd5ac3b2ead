#pragma once
// Copying and moving single files with the overwrite decision that holds for a whole batch,
// and the plain list of a folder's files.

#include "core/programmzustand.h"

#include <QString>

#include <functional>

// The overwrite decision of the running batch: 0 ask at the first existing target,
// 1 overwrite, 2 save under a new name (name + "a" before the extension). Callers set it to
// 0 before a batch.
inline int& Ueberschreibmodus = kelvo::programmzustand().ueberschreibmodus;

// The full paths of the folder's files (no folders, no names beginning with "."), in the
// order the file system returns them, joined by CR LF; empty for an empty or unreadable
// folder.
QString Dateien_des_Ordners(const QString& ordner);

// The overwrite decision for ziel: in mode 1 ziel stays (it will be overwritten), in mode 2
// ziel becomes the first free name; in mode 0 an existing ziel asks once and sets the mode.
// Plays Signalton (mode 1) or Signalton_hoch (mode 2) for a stored decision.
void freier_Zielname(QString& ziel);
// The same decision for a batch that decides all its targets before the first file changes:
// belegt says which names count as taken then (names the batch gives up are free, names it
// has handed out are not).
void freier_Zielname(QString& ziel, const std::function<bool(const QString&)>& belegt);

// Moves quelle to ziel after the overwrite decision, creating ziel's folders. An existing
// file is replaced (atomically) only when the decision is to overwrite; otherwise the move
// never replaces a file. Failures are shown with Info; returns whether the file was moved.
bool Datei_verschieben(const QString& quelle, QString ziel);

// Copies quelle to ziel after the overwrite decision; the copy keeps the modification time
// and replaces an existing file only atomically. Makes quelle writable first. Failures are
// shown with Fehler; returns whether the copy was made.
bool Datei_kopieren_mit_Frage(const QString& quelle, QString ziel);
// Its two halves for a copy made on another thread: what comes before the first byte (quelle
// made writable, the overwrite decision, which may ask, and the checks; false after the
// message), and the message of a copy that broke off.
bool Kopie_vorbereiten(const QString& quelle, QString& ziel);
void Kopie_misslungen();

namespace kelvo
{

// True when something that is not a folder exists at pfad (broken links included): a name
// that a rename must not take.
bool dateiBelegt(const QString& pfad);

// The extension of pfad's file name from its last dot ("" if there is none), and pfad
// without it.
QString dateiEndung(const QString& pfad);
QString ohneEndung(const QString& pfad);

} // namespace kelvo
