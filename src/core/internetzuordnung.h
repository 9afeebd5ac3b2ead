#pragma once
// Addresses the user visits often: the local and web favourites kept in the settings, the
// table that says under which server address each local homepage folder is published, and
// opening a favourite in the main window.

#include <QString>
#include <QStringList>

#include <array>

namespace kelvo
{

// Twelve rows of local root folder and server root address ("URLa1" … "URLb12").
struct Internetzuordnung {
    static constexpr int zeilen = 12;
    std::array<QString, zeilen> lokal;
    std::array<QString, zeilen> server;
};

// The table as the settings hold it, and written back (an empty field removes its key).
Internetzuordnung internetzuordnungLesen();
void internetzuordnungSchreiben(const Internetzuordnung& z);

// The address of a local file through the first row, in row order, whose local root is the
// path itself or a folder above it (compared exactly: file names are case-sensitive). The part
// below the root keeps its case and is percent-encoded; the server root is taken as typed.
// Empty when no row maps the path.
QString pfadZuUrl(const Internetzuordnung& z, const QString& pfad);
// The local root of the row pfadZuUrl takes for pfad (without a trailing separator), or
// empty: the folder whose files make the page's site.
QString seitenwurzel(const Internetzuordnung& z, const QString& pfad);
// The mirror image: the first row whose server root is the address or a folder above it
// (scheme and host compared without regard to case). Query and fragment are dropped and the
// rest is percent-decoded. Empty when no row maps the address, and when the decoded path
// would leave the row's local root ("..") or holds a NUL.
QString urlZuPfad(const Internetzuordnung& z, const QString& url);

enum class Favoritenart { Lokal, Web };
inline constexpr int maxFavoriten = 100;

// The stored favourites of the kind, keys 00 … 99 in order, trimmed, empty ones skipped.
QStringList favoritenLesen(Favoritenart art);
// Stores the non-empty lines (trimmed) under keys 00, 01 …; all other keys of the kind are
// removed. More than maxFavoriten such lines store nothing and give false.
bool favoritenSchreiben(Favoritenart art, const QStringList& zeilen);
// Non-empty trimmed lines of a favourites list.
QStringList favoritenZeilen(const QStringList& zeilen);

// What a web favourite opens: the address before the first blank (a short name may follow).
QString webfavoritAdresse(const QString& favorit);

// The maker's web site, a setting of its own with a default.
QString herstellerseite();
// The example server address the mapping table and its message show (a setting).
QString beispieladresse();
// The upload pages of the markup and the style sheet validation services (settings).
QString validierungHtml();
QString validierungCss();

} // namespace kelvo

// The local-folder-to-server conversions on the table in the settings.
QString Pfad_zu_URL(const QString& pfad);
QString URL_zu_Pfad(const QString& url);

// Shows the folder of pfad in the main window (a path ending with a separator is that folder
// itself), then the picture in the preview or the file by its class.
void Favorit_oeffnen(const QString& pfad);
