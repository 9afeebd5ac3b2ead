#pragma once
// The table of programs by file extension: five rows of an extension (".pdf") and the program
// that opens such files, kept in the settings "Extender1" … "Extender5" (extensions) and
// "Extender1_" … "Extender5_" (programs). A program is an executable file or a desktop entry
// (a ".desktop" file), whose Exec line says how the file is passed.

#include <QString>
#include <QStringList>

#include <array>

namespace kelvo
{

struct Programmtabelle {
    static constexpr int zeilen = 5;
    std::array<QString, zeilen> endung;
    std::array<QString, zeilen> programm;
};

Programmtabelle programmtabelleLesen();
// An empty field removes its key.
void programmtabelleSchreiben(const Programmtabelle& tabelle);

// The file name's extension from its last "." on, as written; empty when the name has none.
QString dateiendung(const QString& pfad);

// The first row whose extension equals endung exactly (an empty one matches an empty field),
// or -1.
int passendeZeile(const Programmtabelle& tabelle, const QString& endung);
// The first row with an empty extension, or -1.
int freieZeile(const Programmtabelle& tabelle);

// A program call: the executable and its arguments.
struct Programmaufruf {
    QString programm;
    QStringList argumente;
};

// How a program of the table opens datei: an executable gets the file as its one argument; a
// desktop entry runs its Exec line with the field codes filled in (%f %F the path, %u %U its
// file URL, %c the name, %k the entry's path, %i the icon option; the others are dropped).
// Inside quotes a value is quoted for the shell (the quoted text is often a shell's command
// line); nothing is run through a shell here. An Exec line without a file code gets the path
// appended. Empty programm when the entry has no
// usable Exec line or cannot be read.
Programmaufruf programmaufruf(const QString& programm, const QString& datei);

// The Exec value of a desktop entry's [Desktop Entry] group split into arguments by the quoting
// rules of desktop entries; field codes are filled in as above. Empty when the line is
// malformed (an unclosed quote).
QStringList execArgumente(const QString& exec, const QString& datei, const QString& name,
                          const QString& icon, const QString& eintrag);

} // namespace kelvo
