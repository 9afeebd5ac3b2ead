#pragma once
// The picture gallery of a folder: a thumbnail "zz_<name>.jpg" and a page "zzz_<name>.html" for
// every picture, and one overview page named after the date text, with the page head of the
// web site the gallery is made for.

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace kelvo
{

class Stapellauf;

// The page heads: the generic one and those of three pages of one web site; and the layout for
// phones and desktops alike, whose pages fit any screen (its own pages, thumbnails in a grid
// with a second thumbnail of twice the size for sharp screens).
enum class Galeriekopf { Allgemein, Mooswald, Lindenkreis, Cafe, Handy };

// The overview head (several lines, no line end after the last) with title and date text.
// eigenerKopf, when not empty, is a head of the user's that takes the generic head's place (the
// site heads stay); it has the same places "{{titel}}" and "{{datum}}".
QString galeriekopf(Galeriekopf art, const QString& titel, const QString& datum,
                    const QString& eigenerKopf = QString());
// The user's own head, "galeriekopf.html" in the program folder; empty where there is none.
QString eigenerGaleriekopf(const QString& programmordner);

// The page of one picture (before the entity conversion, without line end after "</html>").
// The names are put in as links and alternative text, escaped for their place.
QString bildseite(const QString& titel, int nummer, const QString& vorherigeSeite,
                  const QString& uebersicht, const QString& naechsteSeite, const QString& bildname);

// The overview line of one picture; masse is Vorschau_Masse's text (or empty). The names are
// put in as links, escaped.
QString uebersichtszeile(const QString& seite, const QString& vorschau, const QString& masse,
                         const QString& bildname);

// "width=\"w\" height=\"h\" " of a thumbnail of that size; empty for an invalid size.
QString vorschauMasse(QSize groesse);

// The layout for phones: the page of one picture of that upright size, and the overview line of
// one picture (thumbnails from the ninth on load only when scrolled near). alt is the picture's
// description.
QString handyBildseite(const QString& titel, int nummer, const QString& vorherigeSeite,
                       const QString& uebersicht, const QString& naechsteSeite,
                       const QString& bildname, QSize groesse, const QString& alt);
QString handyUebersichtszeile(const QString& seite, const QString& vorschau,
                              const QString& vorschau2x, const QString& masse, const QString& alt,
                              int stelle);
// The text that describes a picture to those who cannot see it: its EXIF description or title
// where it has one, else its file name.
QString bildbeschreibung(const QString& pfad);

// A name is an earlier gallery's file, never a picture of the gallery: it begins with "zz_" or
// "zzz_".
bool istGaleriedatei(const QString& name);

// One picture of a gallery with the names of its files (without folder). Two pictures with the
// same base name (a.jpg, a.png) get different names.
struct Galeriebild {
    QString bild;
    QString vorschau;
    QString seite;
    // The thumbnail of twice the size (only where asked for).
    QString vorschau2x;
};
// The gallery's pictures from the file names of the picture list, in its order. A picture
// whose names frei refuses (files the gallery may not replace) takes other names as well;
// doppelt gives each a second thumbnail's name.
QList<Galeriebild> galeriebilder(const QStringList& namen,
                                 const std::function<bool(const QString& datei)>& frei = {},
                                 bool doppelt = false);

// The files of a gallery carry kelvo's mark: a comment in the thumbnails, and the pages are
// known by their own beginning. Only files so marked are replaced without a question.
QByteArray vorschaubildMarkieren(const QByteArray& jpeg);
bool istGaleriedateiVonKelvo(const QString& pfad);

// What the gallery needs of the windows; every entry may be empty.
struct Galerieumgebung {
    // The entity conversion of the pages.
    std::function<QString(const QString&)> entitaeten;
    // Shows the progress panel with a text; an empty text hides it.
    std::function<void(const QString&)> fortschritt;
    // Opens the overview page (as a double click in the file list does).
    std::function<void(const QString&)> oeffnen;
};

// The command: asks, gives the folder's files simple names, asks for title and date, then
// starts lauf and returns. The run writes the thumbnails, then the pages, then the overview
// page, and offers to widen the portrait thumbnails. A picture whose thumbnail could not be
// written gets no page and no place in the overview. Failures are shown together at the end.
// lauf stays unstarted when the command ends at one of its questions.
void Bildergalerie_erzeugen(Galeriekopf art, const QString& ordner, const Galerieumgebung& u,
                            Stapellauf& lauf);

} // namespace kelvo

// The overview page's name for a date text: lower case, every character but "0"-"9", "_",
// "a"-"z" (each byte of a multi-byte character) a "_", runs of "_" shortened twice.
QString Seitenname(const QString& text);
// The digits of text, in order.
QString nur_Ziffern(const QString& text);
// The page of a picture: the overview itself when name is it, else "zzz_" + the file name of
// name with ".html" as extension.
QString Bildseite_Name(const QString& name, const QString& uebersicht);
