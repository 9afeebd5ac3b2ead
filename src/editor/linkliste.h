#pragma once
// Rules of the link overview: the links a page names, the marks its checks append to them,
// the pages of a web folder offered for a sitemap and the lists handed to the clipboard.

#include <QString>
#include <QStringList>

namespace kelvo
{

// The links of the lines, in line order: per line the first link to each of ".htm", ".php",
// ".css", ".txt", ".jp", ".bmp", ".gif", ".png" (a link to ".html" counts once), cut before
// "#". A web address ("http…") stays as written; any other link is put behind ordner (the
// document's folder, "/" as separator, one added at the end when missing).
QStringList linksDerSeite(const QStringList& zeilen, const QString& ordner);

// The marks the checks append to an entry.
inline const QString lokalOk = QStringLiteral(" OK");
inline const QString lokalTot = QStringLiteral(" tot -------------------");
QString webMarke(const QString& adresse, bool ok);
inline const QString abgelehnt = QStringLiteral("   Diese Zeile loeschen ");

// A line copied from the list without the marks the checks appended (a name with blanks stays
// whole). The list itself keeps each entry's link apart from its text.
QString linkOhneMarken(const QString& eintrag);

// The pages of a folder and its subfolders offered for a sitemap, depth first in listing
// order: files whose name does not begin with "." and contains ".htm" or ".php" but not
// "zzz"; folders whose name begins with "." are left out. Symbolic links to folders are not
// followed.
QStringList sitemapSeiten(const QString& ordner);

// The entries each followed by CR LF.
QString alsZeilen(const QStringList& eintraege);
// The same ordered by folder depth: the entries with three "/", then four, then five, then
// all others, each group in list order.
QString nachTiefe(const QStringList& eintraege);

} // namespace kelvo
