#pragma once
// HTML the main window's commands generate: the sample page of the installed fonts and the
// download links of selected files.

#include <QString>
#include <QStringList>

namespace kelvo
{

// The page: head, one line per font (the text, three blanks and the font's name, in that font)
// each followed by an empty line, and the closing tags. Lines end with CR LF. The text is the
// user's own markup; a font's name is escaped where it stands (style, text).
QString schriftenseite(const QString& text, const QStringList& familien);

// One list item per file name (of the file list's entries), each preceded by CR LF, the name
// percent-encoded in the link and escaped as text.
QString downloadliste(const QStringList& namen);

} // namespace kelvo
