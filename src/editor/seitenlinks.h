#pragma once
// The links of a web page as a browser reads them (an HTML parser, not a search of the text),
// each with its line, and the local file a link names. The site check builds on them; the link
// overview keeps its own rule.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace kelvo
{

// A link as the page gives it: character references resolved, the blanks around it removed,
// and the line (1-based) on which the value stands.
struct Seitenlink {
    QString wert;
    int zeile = 0;
    bool operator==(const Seitenlink&) const = default;
};

// The href, src and every srcset candidate of every element, and each url() in style
// attributes and <style> elements, in the order of the page. The bytes are UTF-8; a line ends
// at LF, CR LF or CR.
QList<Seitenlink> seitenlinks(QByteArrayView html);

// The url() and @import targets of a style sheet's text (comments skipped), the first line
// counted as ersteZeile.
QList<Seitenlink> stillinks(QStringView css, int ersteZeile = 1);

// The candidates' addresses of a srcset value with their offset in it.
QList<std::pair<QString, qsizetype>> srcsetKandidaten(QStringView wert);

// The file a link names when it is a local one (no scheme, or "file:"): fragment and query
// removed, percent-decoded, "\" taken as "/", relative to seitenordner, a root-relative link
// ("/x.jpg") relative to wurzel; the path cleaned of "." and "..". Empty for a link with
// another scheme or host and for one that names only a fragment or query (the page itself).
QString lokalesZiel(const QString& wert, const QString& seitenordner, const QString& wurzel);

// Page bytes as UTF-8: bytes that are no valid UTF-8 are read as Windows-1252, as the older
// pages of a site are written; the lines stay where they are.
QByteArray alsUtf8(const QByteArray& bytes);

} // namespace kelvo
