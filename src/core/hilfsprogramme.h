#pragma once
// The two auxiliary programs kelvo carries inside itself: the picture editor and browser
// "kelvox" and the converter "kelvohh". They are written next to the program file at their
// first use in a run and removed again at its end.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Decodes the hex text (pairs of lower-case digits, high half first; every other character
// counts 0, an odd last character is ignored) and writes the bytes as the file pfad, replacing
// an existing file. False when the file could not be written.
bool Hex_in_Datei(const QString& hex, const QString& pfad);

// Path of the picture editor and browser program; writes it first when it is missing.
QString Hilfsprogramm_Pfad();
// Path of the converter program; writes it first when it is missing.
QString Konverter_Pfad();

// Runs an auxiliary program to its end with one argument per switch. True only when it ended
// by itself with status 0; a program that could not start, crashed or was killed gives false.
bool Hilfsprogramm_ausfuehren(const QString& programm, const QStringList& argumente);

// Removes the copies written into the private runtime folder (the program folder's names are
// removed by the main window's clean-up).
void Hilfsprogramme_aufraeumen();

namespace kelvo
{

QByteArray hexDekodieren(QStringView hex);

// Where the embedded bytes of a program ("kelvox", "kelvohh") come from. By default the Qt
// resource ":/hilfsprogramme/<name>" that the kelvo executable links in; tests set their own.
using Hilfsprogrammquelle = std::function<QByteArray(const QString& name)>;
void setzeHilfsprogrammquelle(Hilfsprogrammquelle quelle);

// The auxiliary program name in the program folder, or, when that folder cannot hold a runnable
// program (noexec mount, FAT), in a private folder under the runtime folder.
QString hilfsprogrammPfad(const QString& name);

// True when pfad is a regular file that may be executed here (noexec mounts refuse it).
bool ausfuehrbar(const QString& pfad);

} // namespace kelvo
