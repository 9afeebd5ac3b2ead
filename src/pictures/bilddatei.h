#pragma once
// Picture files: the tolerant loader every picture window starts with, the check of a file's
// first bytes against its extension, the size and date texts, turning and saving as JPEG.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Fills bild from the file pfad. Never fails: a file that cannot be read leaves the error
// picture with the reason in bild (and, for some kinds, the offer to rename the file).
// Pictures stand upright as their EXIF orientation says.
void Bilddatei_laden(QImage& bild, const QString& pfad);

// Compares the file's first four bytes with its extension and offers to rename a picture
// whose extension lies; afterwards the main window lists its folder again, by name.
void Dateityp_pruefen(const QString& pfad);

// "1 234 567Byte" (leading blanks without meaning); empty when the file is not found.
QString Dateigroesse_Text(const QString& pfad);

// "dd.mm.yyyy     hh:nn" of the last change; "unbekannt" or "\"pfad\" existiert nicht".
QString Dateidatum_Text(const QString& pfad);

// ziel receives quelle turned by winkel degrees (90 = a quarter turn to the left, 270 = to
// the right). Quarter turns move every pixel exactly; other angles leave black where no
// source pixel lands.
void Bild_drehen(const QImage& quelle, QImage& ziel, int winkel);

namespace kelvo
{
// bild turned a quarter to the left (links) or to the right, in place of the original: a
// large picture held by bild alone gives its memory back band by band while it is turned,
// so that it is never held twice. False when there was no memory for the result (bild is
// then unchanged, or empty when it had been given back in part).
bool viertelDrehen(QImage& bild, bool links);
} // namespace kelvo

// Writes bild as JPEG, quality 80, to pfad with the extension ".jpg", replacing such a file
// atomically. A failure is shown as "Fehler1: Nicht gespeichert!". Returns success.
bool als_JPG_speichern(const QImage& bild, const QString& pfad);

// Reads a format the codecs do not know through the external converter "kelvohh".
void fremdes_Format_laden(QImage& bild, const QString& pfad);

namespace kelvo
{

// No picture whose decoded form would need more memory than this is loaded.
constexpr qint64 bildSpeicherGrenze = qint64(1) << 30;

// Size of the picture in pfad as shown (EXIF orientation applied), from its header alone;
// invalid when the header cannot be read.
QSize aufrechteBildgroesse(const QString& pfad);

// Size of the picture in pfad for an image tag: from its header with the EXIF orientation,
// without decoding it. Only a file whose header says nothing is loaded (Bilddatei_laden), so
// that it gets the size of what the loader makes of it (the error picture's, where it fails).
QSize Bildgroesse_fuer_Tag(const QString& pfad);

// Decodes pfad directly at the size ziel (upright) where the codec can decode smaller
// than full size (JPEG), which is much faster than a full decode. Returns a null image
// where that is not possible or fails; the caller then loads the full picture.
QImage verkleinertLaden(const QString& pfad, QSize ziel);

// The tolerant loader for a worker thread, at the size groesse gives for the picture's full
// (upright) size: decoded smaller where the codec can, then scaled. It never asks and never
// starts the external converter; what it cannot read gives the loader's error picture.
QImage bildInGroesseLaden(const QString& pfad, const std::function<QSize(QSize)>& groesse);

// pfad with its extension (from the last dot of the file name) replaced by endung.
QString endungErsetzen(const QString& pfad, const QString& endung);

// The conversion file the external converter writes (program folder, program name, ".bmp").
QString Konvertierdatei();

} // namespace kelvo
