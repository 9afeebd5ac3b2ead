#pragma once
// Aids for the programmer: a file as the hex text of a string constant, and the string literals
// of the source files in a folder.

#include <QString>
#include <QStringList>

#include <functional>

namespace kelvo
{

// Bytes a line of the hex constant.
inline constexpr int hexBytesJeZeile = 61;

struct Hexkonstante {
    // "bin_als_string=", then one line "'<hex>'+" per 61 bytes, then the rest as "'<hex>';".
    QString text;
    // Lines of text, the first one included.
    int zeilen = 0;
    // False when the file could not be opened; text then ends with the line '';.
    bool gelesen = false;
};

// Reads the file and builds the constant in memory; fortschritt(lines so far) is called every
// few thousand lines.
Hexkonstante hexkonstanteAusDatei(const QString& pfad,
                                  const std::function<void(int zeilen)>& fortschritt = {});

} // namespace kelvo

// One entry "<zeilennummer> <text>" for every pair of apostrophes in zeile.
QStringList Zeichenketten_der_Zeile(int zeilennummer, const QString& zeile);
// For a file ending exactly in ".pas" or ".lfm": its path, "==========" and the entries of its
// lines, counted from 0. Other files give nothing.
QStringList Quelltext_auswerten(const QString& pfad);
// Quelltext_auswerten for every file of the folder (not its subfolders) whose name does not
// begin with ".", in the order of the folder listing.
QStringList Quelltexte_durchsuchen(const QString& ordner);
