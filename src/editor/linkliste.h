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

// The link of an entry without the marks the checks appended (a name with blanks stays whole).
QString linkOhneMarken(const QString& eintrag);
// The local file an entry names: without marks, fragment and query, percent-decoded.
QString lokalerPfad(const QString& eintrag);

// True when the list already holds the address: as an entry (marks aside) or as a page the
// user rejected.
bool adresseBekannt(const QStringList& eintraege, const QString& adresse);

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
