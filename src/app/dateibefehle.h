#pragma once
// Rules of the file commands of the main window's lists.

#include <QString>
#include <QStringList>

namespace kelvo
{

// Whether a file is opened in kelvo's own editor: no extension, a name beginning with ".ht",
// or an HTML, CSS, script or plain text file. Everything else goes to the system.
bool imEditorOeffnen(const QString& pfad);

// The name of the duplicate of name in ordner: "0" put in front until no file has it.
QString duplikatName(const QString& ordner, const QString& name);

// For each entry whether it contains suchtext (case-sensitive); an empty text selects none.
QList<bool> eintraegeMitText(const QStringList& eintraege, const QString& suchtext);

} // namespace kelvo

// Copies ordner + name to its duplicate name (keeping the time); a failure is shown.
bool Duplikat_anlegen(const QString& ordner, const QString& name);
