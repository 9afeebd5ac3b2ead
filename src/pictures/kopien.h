#pragma once
// Reduced copies of pictures: the size rules of the save dialogs, the writers of every format
// they offer, and the batch that decodes, scales and codes many pictures on all cores while the
// thread that started it decides names and writes the files. An original is never replaced here.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace kelvo
{

class Stapellauf;

// The longest side a copy may have (JPEG's limit); besides, its pixels must fit into the
// memory limit of the loader.
constexpr int groessteKante = 65500;
// A copy of w × h pixels is allowed: both at least 1, within the limits above.
bool kopiegroesseErlaubt(int breite, int hoehe);
// The size of a batch (the longer side): 1 up to the side of the largest square allowed.
int groessteStapelkante();

// The size presets of the save dialogs: "Ca. halbe Bildschirmgröße", "Ca. Bildschirmgröße",
// "Originalgröße", "nach Vorgabe ...".
enum class Groessenwahl { Halb = 0, Bildschirm = 1, Original = 2, Vorgabe = 3 };
// The size of a copy of a picture of groesse by preset: the longer side 512 or 1024 (smaller
// pictures are enlarged), else the picture's own size.
QSize vorgabegroesse(Groessenwahl wahl, QSize groesse);
// The other side when one side is typed: andere × getippt div diese (truncating, 64 bits).
int gegenseite(int getippt, int diese, int andere);
// The size of a picture shrunk so that neither side exceeds max; the picture's own size when
// it already fits.
QSize hoechstensGroesse(QSize groesse, int max);

// The formats the dialogs write, in the order of their type lists.
enum class Bildformat { Jpg, Gif, Png, Bmp, Tif, Ico };
// ".jpg" … ".ico".
QString formatEndung(Bildformat format);
// The format of an extension (any case, ".jpeg" and ".tiff" included); none for others.
std::optional<Bildformat> formatAusEndung(const QString& endung);
// Formats written by the external converter rather than in the program.
bool ueberKonverter(Bildformat format);
// Formats whose copies carry the photo's date, camera and colour profile (JPEG and TIFF).
inline bool metadatenFuer(Bildformat format)
{
    return format == Bildformat::Jpg || format == Bildformat::Tif;
}

// The metadata blocks of a JPEG photo that a copy carries on: EXIF (with its orientation set
// to 1, because the copy is written upright), XMP and the ICC profile, as complete segments
// in their order; empty when there are none.
QByteArray jpegMetadaten(const QByteArray& jpeg);
// jpeg with the segments put after its start marker (and after a JFIF block that follows it).
QByteArray metadatenEinfuegen(const QByteArray& jpeg, const QByteArray& segmente);

// The picture coded as JPEG (quality 1 … 100, with the metadata segments), PNG, BMP or TIFF
// (with what the segments hold of date, camera and colour profile); empty on failure or for a
// converter format.
QByteArray bildKodieren(const QImage& bild, Bildformat format, int qualitaet,
                        const QByteArray& metadaten = QByteArray());

// Writes bild as ziel through the converter: the conversion file datei is written as BMP and
// the converter is run with one argument per switch. True only when it ended with status 0 and
// ziel exists afterwards; otherwise fehler says why.
bool ueberKonverterSchreiben(const QImage& bild, const QString& datei, const QString& ziel,
                             QString* fehler);

// The folder for mail copies: the setting "Temporaerer Speicherort für Bilder", or the user's
// own "kelvo-tmp" folder in the home folder; with a trailing separator.
QString temporaererBildordner();
inline const QString schluesselTemporaererOrdner =
    QStringLiteral("Temporaerer Speicherort für Bilder");

// How the copies of a batch are made.
struct Kopieregel {
    // The format of all copies; none: each keeps the format of its own extension (a file of an
    // unknown extension becomes a JPEG).
    std::optional<Bildformat> format;
    // The longer side of the copies; 0 keeps the size.
    int max = 0;
    // Only pictures larger than max are shrunk (hoechstensGroesse); the others are copied byte
    // for byte. Otherwise every picture is brought to max (Masse_einpassen, smaller ones are
    // enlarged).
    bool nurVerkleinern = false;
    int qualitaet = 80;
    // Copies keep where the photo was taken and whose camera it was (see ortsangaben.h);
    // otherwise those are left out, of byte copies too.
    bool ortsangaben = false;
};

// The setting "Ortsangaben in Kopien behalten" is on.
bool ortsangabenBehalten();

// The copy of one picture as a worker makes it.
struct Kopie {
    // Empty when the copy was made; otherwise nothing is written for the picture.
    QString fehler;
    // The picture's upright size and the copy's.
    QSize original;
    QSize neu;
    // The picture is copied as it is: the file itself, or its bytes below when location and
    // owner were taken out of them.
    bool bytekopie = false;
    // The coded file (JPEG, PNG, BMP).
    QByteArray bytes;
    // The picture for a converter format.
    QImage bild;
};

// The target of a picture: ordner + its file name with the extension of the rule's format.
QString kopieziel(const QString& quelle, const QString& ordner, const Kopieregel& regel);
// The format a copy of quelle is written in.
Bildformat kopieformat(const QString& quelle, const Kopieregel& regel);

// Reads, turns upright, scales and codes one picture. Safe on any thread: it never asks.
Kopie kopieMachen(const QString& quelle, const Kopieregel& regel);

// The copy read at reduced size: a JPEG is decoded at the smallest eighth of its size that
// still covers groesseFuer(upright size), everything else in full; the result stands upright
// and has the size groesseFuer gives (scaled by a Lanczos filter). A null image when the file
// is no picture that can be read that way. metadaten receives the segments a JPEG copy carries
// (jpegMetadaten of a JPEG, the EXIF of a HEIF or RAW photo).
QImage verkleinertLesen(const QString& pfad,
                        const std::function<QSize(QSize aufrecht)>& groesseFuer,
                        QSize* aufrecht = nullptr, QByteArray* metadaten = nullptr);

struct Kopienbericht {
    // Pictures written.
    int geschrieben = 0;
    // The run was stopped before its end.
    bool angehalten = false;
    // One text per picture that was not written, in list order.
    QStringList fehler;
};

struct Kopienumgebung {
    // Shows the progress line; called on the run's thread.
    std::function<void(const QString&)> fortschritt;
    // Set by a stop button: no further picture is started.
    const std::atomic<bool>* halt = nullptr;
    // Called for every picture handed back (in list order) with its copy and the target
    // actually written (empty when nothing was).
    std::function<void(int nummer, const Kopie& kopie, const QString& ziel)> erledigt;
    // Called once the run has ended, with its report.
    std::function<void(const Kopienbericht&)> ende;
};

// Starts lauf, which writes copies of quellen into ordner (created with its parents) by the
// rule, and returns. Pictures are made on all cores; names are decided (freier_Zielname, which
// may ask) and files written on lauf's thread in list order as the pictures come back. A
// target that is its own source is refused, a picture that cannot be read is not written;
// both are listed in the report.
void kopienSchreiben(const QStringList& quellen, const QString& ordner, const Kopieregel& regel,
                     const Kopienumgebung& u, Stapellauf& lauf);

// The picture list's two shrinking commands: asks for the largest side (760), then writes
// copies of the selected pictures (full paths) no side of which exceeds it into the temporary
// folder, with JPEG quality qualitaet, and shows the report at the end of lauf. lauf stays
// unstarted when the command ends at its question.
void Bilder_verkleinert_abspeichern(const QStringList& pfade, int qualitaet,
                                    const Kopienumgebung& u, Stapellauf& lauf);

} // namespace kelvo
