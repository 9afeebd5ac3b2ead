#pragma once
// The four clipboard stores kept between runs in small files beside the program file, and the
// first store turned into a string literal for Pascal source.

#include <QString>
#include <QStringList>

namespace kelvo
{

inline constexpr int zwischenablagen = 4;

// The file of store k (1 … 4).
QString zwischenablageDatei(int k);

// A memo's text as the lines a store file holds: a final line break ends the last line and
// opens no new one; an empty text has no lines.
QStringList zwischenablageZeilen(const QString& text);

// Reads store k into text; false (text untouched) when its file is missing or unreadable.
bool zwischenablageLesen(int k, QString& text);
// Writes store k (an empty text gives an empty file) through a temporary file.
bool zwischenablageSchreiben(int k, const QString& text);

// Every line quoted, apostrophes doubled, the lines joined by #13#10+ and the last one closed
// by a semicolon; every output line ends with a line break. An empty text gives '';.
QString programmiererLiteral(const QString& text);

} // namespace kelvo
