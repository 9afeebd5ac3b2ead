#pragma once
// Which local files a page shown in the browser may load. The pages are the user's own, but
// their scripts may come from anywhere; a page reaches the files of its site (the mapped root
// of the user's homepage, else its own folder) and nothing else on the disk.

#include <QString>
#include <QUrl>

namespace kelvox
{

// The site of the page seite: wurzel (a folder, may be empty) when the page lies in it or
// below, else the page's own folder. Empty for a page that is no local file.
QString Seitenordner(const QUrl& seite, const QString& wurzel);

// Whether the page seite may load the local file anfrage (a picture, a style sheet, a frame,
// a script's XHR or fetch): only a file of the page's site, links resolved, so that a link in
// the site that points outside it leads nowhere. A page from the web reaches no local file.
bool Datei_erlaubt(const QUrl& anfrage, const QUrl& seite, const QString& wurzel);

} // namespace kelvox
