#pragma once
// Comparing two files line by line: which lines of one file occur nowhere in the other.

#include <QString>
#include <QStringList>

namespace kelvo
{

// The report: under a heading each, the lines of a that no line of b equals and those of b
// that no line of a equals (compared without leading and trailing blanks and control
// characters; order and repetitions do not count), each as its 0-based index, a blank and
// the line as it is. Linear in the number of lines.
QString dateienVergleichen(const QStringList& a, const QStringList& b);

// The lines of a file's text as they are (LF, CR LF or CR end a line; a last line without
// end counts).
QStringList zeilenDerDatei(const QString& text);

} // namespace kelvo
