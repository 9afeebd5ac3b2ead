#pragma once
// The check of a web site before it is uploaded ("Webseite prüfen"): links to missing files,
// files no page links to, pictures too large for the web or carrying the place they were
// taken, and pages changed since the last copy to the drive. One walk over the site; runs on
// any thread, the window shows the result.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace kelvo
{

struct Internetzuordnung;

// A linked picture is reported when its longer side or its file is larger than this.
inline constexpr int bildkantenGrenze = 2000;
inline constexpr qint64 bildbytesGrenze = qint64(1) << 20;

struct Bildangaben {
    QSize groesse;
    bool ortsangaben = false;
};

struct Seitenpruefungsauftrag {
    // The folder whose files make the site; root-relative links ("/x.jpg") start here.
    QString wurzel;
    // Size and position of a picture from its header; empty: pictures are not looked at.
    std::function<Bildangaben(const QString& pfad)> bild;
    // Whether a page has changed since the last copy to the drive; empty: no copy was made.
    std::function<bool(const QString& pfad)> geaendert;
};

enum class Befundart { ToterLink, Waise, GrossesBild, BildMitOrt, Geaendert };

struct Befund {
    Befundart art = Befundart::ToterLink;
    // The missing target, the orphan, the picture or the changed page.
    QString datei;
    // Where to look: the page and line of the link (for a picture its first link), the changed
    // page itself (line 0); empty for an orphan.
    QString seite;
    int zeile = 0;
    // The entry as the report shows it.
    QString text;
};

struct Seitenpruefung {
    QList<Befund> befunde; // by kind, then page and line, then file
    int seiten = 0;
    int dateien = 0;
    bool ganz = true; // false when stopped
    // Pages and folders that could not be read, each with the reason.
    QStringList fehler;
};

// Pages are read as HTML (.htm, .html, .shtml, .xhtml, .php), style sheets (.css) for their
// url(); names beginning with "." (the program's own previews and temporary files among them)
// are left out. Orphans are pages, pictures and documents (PDF, office files, archives, sound
// and video) that no page or style sheet links to, apart from the start page and the icon in
// the site's root. fortschritt learns the pages read and their number now and then.
Seitenpruefung
webseitePruefen(const Seitenpruefungsauftrag& auftrag, const std::atomic<bool>& stopp,
                const std::function<void(int gelesen, int seiten)>& fortschritt = {});

// The site a folder belongs to: the local root of the mapping table's row that holds it, else
// the folder itself; without a trailing separator.
QString pruefwurzel(const Internetzuordnung& zuordnung, const QString& ordner);

// Line breaks before the first character that is not blank: the editor opens a page without
// them, so a line of the file is that many lines higher in the editor.
int zeilenVorDemText(const QByteArray& bytes);

} // namespace kelvo
