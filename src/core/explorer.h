#pragma once
// How the parts of the program reach windows that are not their own. The main window installs
// itself as the kelvo::Explorer for its lifetime; the windows that offer something to other
// parts fill their entry of kelvo::fensterdienste() when created and clear it when destroyed.
// Without them (rule tests, before the windows exist) the callers skip the call.

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvo
{

// What the rules and the windows of the subsystems need of the main window.
class Explorer
{
public:
    virtual ~Explorer() = default;
    // Folder of the tree's selected node with a trailing separator; empty when none is
    // selected.
    virtual QString baumOrdner() const = 0;
    // Walks the tree to the folder and lists it (folder already remembered).
    virtual void ordnerZeigen(const QString& ordner) = 0;
    virtual void ordnerEinlesen(const QString& ordner) = 0;
    // File name of the current entry of the picture list (bilder) or the file list; empty if
    // none. The lists keep each entry's name: the text shown is never read back.
    virtual QString aktuelleDatei(bool bilder) const = 0;

    // The rest has defaults for an explorer without lists and windows (a test's).

    // The entries of a list: their number, the file name of one by row, the current row (-1
    // for none) and the file names of the selected entries top to bottom.
    virtual int anzahl(bool /*bilder*/) const { return 0; }
    virtual QString listendatei(bool /*bilder*/, int /*zeile*/) const { return {}; }
    virtual int aktuelleZeile(bool /*bilder*/) const { return -1; }
    virtual void setzeAktuelleZeile(bool /*bilder*/, int /*zeile*/) {}
    virtual QStringList ausgewaehlteDateien(bool /*bilder*/) const { return {}; }
    // Gives the list the input focus.
    virtual void listeFokussieren(bool /*bilder*/) {}

    // Width of the main window; windows shown beside it are placed after it.
    virtual int fensterbreite() const { return 0; }
    // Enables the entry of the "Fenster" menu that brings back the picture window (bilder) or
    // the editor, once that window has been shown.
    virtual void fenstereintragFreigeben(bool /*bilder*/) {}
    // Closes the main window and with it the program.
    virtual void schliessen() {}
    // Opens a file by its class, as a double click in the file list does.
    virtual void dateiOeffnen(const QString& /*pfad*/) {}
};
Explorer* explorer();
void setzeExplorer(Explorer* e);

// What windows (and the picture rules) offer the other parts of the program. An empty entry
// means the window is not there: its callers skip the call or keep their button disabled.
struct Fensterdienste {
    // The preview shows the picture (full path of an existing file).
    std::function<void(const QString& pfad)> bildvorschauAnzeigen;
    // The editor takes the explorer's font size in points.
    std::function<void(int punkte)> editorschriftSetzen;
    // The full viewer, fitted to the screen or at full size.
    std::function<void(const QString& pfad)> dateiBildschirmgroesse;
    std::function<void(const QString& pfad)> dateiOriginalgroesse;
    // The crop tool, printing, and saving reduced copies of one or of several pictures.
    std::function<void(QImage& bild)> bildschneidenOeffnen;
    std::function<void()> druckenOeffnen;
    // The save dialog gets the picture to save (upright) and the file it came from, whose
    // name, type and metadata it proposes (empty for a picture of no file).
    std::function<void(const QImage& bild, const QString& quelle)> speichernOeffnen;
    std::function<void(const QStringList& pfade)> stapelOeffnen;
    // The delete window with a list of full paths and its caption.
    std::function<void(const QStringList& pfade, const QString& titel)> dateienLoeschen;
    // The upright size of a picture file for an <img> tag, from the picture rules; set with
    // the windows at start.
    std::function<QSize(const QString& pfad)> bildgroesseFuerTag;
    // The editor's search for text, as its search strip runs it on the open document: the caret
    // goes to the first line with the text and all occurrences are marked.
    std::function<void(const QString& text)> editorSuchen;
    // Marks files for copying or moving (the marked texts), written to their file at once.
    std::function<void(const QStringList& pfade)> texteVormerken;
    // The mapping table of local folders and server addresses, filled from the settings for
    // the editor's document and shown modally.
    std::function<void(const QString& editordatei)> internetzuordnungZeigen;
    // The clipboard store, filled from its files and shown.
    std::function<void()> zwischenablagenZeigen;
    // For the site check, from the picture rules: a picture's size as shown and whether it
    // carries the place it was taken, from its header; callable on any thread.
    std::function<QSize(const QString& pfad, bool* ortsangaben)> bildkopf;
    // For the site check, from the drive copy: for a folder the last copy to a drive took, a
    // test (callable on any thread) whether a file has changed since; empty when no copy took
    // the folder. Asked on the window's thread, as it reads the settings.
    std::function<std::function<bool(const QString& pfad)>(const QString& ordner)>
        seitSicherungGeaendert;
};
Fensterdienste& fensterdienste();

// Shows a file as a click in the lists does: a picture in the preview, any other file opened
// by the main window. True when it was a picture.
bool dateiZeigen(const QString& pfad);

} // namespace kelvo
