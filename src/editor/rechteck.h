#pragma once
// Column arithmetic of the rectangle tool. A line is split into elements: a special character
// of the character table (as its reference), a character reference already in the text, or one
// character; every element is one column.

#include <QString>
#include <QStringList>

namespace kelvo
{

QStringList elementeZerlegen(const QString& zeile);
// Columns von … von + anzahl − 1 (1-based) that exist, back in characters.
QString spaltenKopieren(const QString& zeile, int von, int anzahl);
// Columns from von to the end.
QString spaltenAb(const QString& zeile, int von);
// Number of columns of the text (the part of a line in front of the caret).
int spaltenzahl(const QString& text);

// "1234567890" repeated until it is at least as long as the longest line; empty when every
// line is empty.
QString lineal(const QStringList& zeilen);

struct Rechteckschnitt {
    QStringList rest;     // every line without the columns
    QStringList rechteck; // the cut-out columns, one line per line
};
// Cuts the columns von … bis − 1 out of every line.
Rechteckschnitt rechteckAusschneiden(const QStringList& zeilen, int von, int bis);
// Puts line i of the rectangle in front of column x of line i; a missing rectangle line is
// empty.
QStringList rechteckEinfuegen(const QStringList& zeilen, const QStringList& rechteck, int x);
// Leading and trailing blanks and control characters (tabs too) of every line removed.
QStringList raenderWeg(const QStringList& zeilen);

} // namespace kelvo
