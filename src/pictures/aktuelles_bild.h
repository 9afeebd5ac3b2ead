#pragma once
// The current picture that every picture window shows: which file it is (kept in the
// settings), where it is shown, and the buffers that hold it.
//
// The preview decodes a large JPEG only at the size it shows. Bildpuffer1 and Bildpuffer2
// then stay empty until something needs the full picture: every user of the buffers first
// calls Bild_laden (which completes them) or kelvo::Bildpuffer_laden().

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Where the current picture is shown: 0 preview, 1 full viewer fitted to the screen,
// 2 full viewer at full size, 3 crop tool.
inline int Bildmodus = 0;
// Set when the next Bild_laden must read the file even if it is the current picture.
inline bool neu_laden = true;
inline int Zoomprozent = 100;
// The preview window has not yet been placed beside the main window.
inline bool Vorschau_erstmals = true;
// The picture the large-picture window holds back.
inline QString grosse_Datei;

// Makes pfad the current picture, full size, in Bildpuffer1 (present state) and Bildpuffer2
// (as loaded). Without neu_laden the buffers of the same picture are kept as they are.
void Bild_laden(const QString& pfad);

// Stores bild as the next free temporary picture "kelvo_tmp<n>.bmp" (n = 1..24) in the
// program folder; when all exist nothing is written.
void Bild_vormerken(const QImage& bild);

namespace kelvo
{

inline const QString schluesselAktuellesBild =
    QStringLiteral("Zuletzt gezeigtes Bild (vollstaendiger Pfad)");

// Path of the current picture (from the settings).
QString aktuellesBild();

// Size at which the preview shows a picture of the size bild in the area flaeche: unscaled
// when it is narrower and lower than the area, otherwise scaled by the smaller of the two
// ratios, so that the whole picture is seen. Integer arithmetic, truncating; never empty (an
// empty picture counts as the 100 x 100 stand-in picture).
QSize vorschauGroesse(QSize bild, QSize flaeche);

// Size of a picture of the size bild fitted to a screen of the size schirm, as the full viewer
// and the slideshow show it: never enlarged; a picture taller than wide fits the height, any
// other the width (it may then stand over the screen's upper and lower edges).
QSize bildschirmGroesse(QSize bild, QSize schirm);

// Bild_laden for the preview area a x b: a JPEG larger than the area is decoded at the
// size it is shown at (vorschauGroesse), and the full picture is left for Bildpuffer_laden.
void Bild_laden_fuer_Vorschau(const QString& pfad, int a, int b);

// The same for any display: groesse gives the shown size for the picture's full size.
void Bild_laden_in_Groesse(const QString& pfad, const std::function<QSize(QSize)>& groesse);

// Completes Bildpuffer1 and Bildpuffer2 with the full current picture where only the
// preview copy is held; buffers that hold a picture are left alone.
void Bildpuffer_laden();

// The picture to show for the current one: Bildpuffer1, or the preview copy while the
// buffers are empty.
QImage vorschauBild();
// Size of the current picture as shown at full size (width x height of Bildpuffer1).
QSize bildGroesse();

// Quarter turns of Bildpuffer1 since loading: Bild_drehen's angle after each turn, and the
// return to the loaded state. The saved file follows them.
void gedreht(int winkel);
void lageZuruecksetzen();

// Saves the turned current picture bild (Bildpuffer1 after its turns) as pfad with the
// extension ".jpg". A JPEG is turned losslessly from its file, its EXIF block kept with
// orientation 1; where the block size forbids that it is encoded at quality 95 with the EXIF
// block. Other files take als_JPG_speichern. A failure shows "Fehler1: Nicht gespeichert!";
// a JPEG that does not decode cleanly is left as it is, with a message.
bool gedrehtSpeichern(const QImage& bild, const QString& pfad);

// Forgets the preview copy and any edit of the current picture (a new picture, the start
// of a test, the end of the program).
void vorschauVergessen();

// The current picture after an edit (a cut, the extended editing): Bildpuffer1 no longer
// holds the picture of the current file. It stays so until a picture is loaded or the loaded
// state is restored (lageZuruecksetzen).
void bildBearbeitet();
// True while the current picture is not its file's: an edited picture, or one that came from
// no file (the clipboard, the screen). Such a picture is saved only through the save dialog,
// never over a file by a turn.
bool bildOhneDatei();

// Makes bild, which is in no file or was just written to pfad, the current picture: pfad
// becomes the current path, Bildpuffer1 and Bildpuffer2 hold bild. ohneDatei tells that
// nothing is stored under pfad.
void bildUebernehmen(const QString& pfad, const QImage& bild, bool ohneDatei);

// The question after a quarter turn of the current picture bild (Bildpuffer1 turned), shared
// by the preview and the viewer: "So abspeichern" saves the turned file as JPEG
// (gedrehtSpeichern); an edited picture or one of no file goes to the save dialog instead.
void drehungAbspeichern(const QImage& bild);

} // namespace kelvo
