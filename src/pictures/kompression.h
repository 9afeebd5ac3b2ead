#pragma once
// Recompression of a folder's JPEG photos at a chosen quality: a photo is replaced only where
// the new file is at least 10 % smaller, and keeps its metadata.

#include <QString>
#include <QStringList>

#include <functional>

// The quality entered last, offered again while the program runs.
inline QString Kompressionsqualitaet = QStringLiteral("80");

namespace kelvo
{

class Stapellauf;

// The new file is worth keeping: neu < alt × 9 div 10.
bool kompressionLohnt(qint64 alt, qint64 neu);

// The log line of one photo.
QString kompressionszeile(qint64 neu, qint64 alt, const QString& name, bool ersetzt);
// The log line of a photo that is a symbolic link.
QString verknuepfungszeile(const QString& name);

// JPEG by its extension (".jpg", ".jpeg", any case).
bool istJpegName(const QString& name);

struct Kompressionsergebnis {
    qint64 alt = 0;
    qint64 neu = 0;
    bool ersetzt = false;
    // A symbolic link: left alone, neither the link nor the file it names is written.
    bool verknuepfung = false;
    // A photo of another format (HEIC, RAW …) under a JPEG name: left alone as well.
    bool fremdesFormat = false;
    // Empty when the photo was handled (replaced or left as it was).
    QString fehler;
};

// Codes the photo pfad again with quality and, where that pays, puts the new file in its place
// atomically (a hidden file in the same folder renamed over it), keeping the photo's
// permissions and modification time. Safe on any thread.
Kompressionsergebnis jpegKomprimieren(const QString& pfad, int qualitaet);

struct Kompressionsumgebung {
    // Shows the progress panel with a text; an empty text hides it.
    std::function<void(const QString&)> fortschritt;
    // Starts the log (the editor as a new, empty document); false stops the command.
    std::function<bool()> protokollBeginnen;
    // The log's whole text so far.
    std::function<void(const QString&)> protokoll;
};

// The command on the file names of the picture list (taken when it starts) in ordner: asks for
// the quality, then starts lauf, which recompresses every JPEG of the list on all cores and
// logs one line per photo in list order as the photos come back; failures are shown together
// at its end. Returns at once; lauf stays unstarted when the command ends at its question.
void JPG_Bilder_komprimieren(const QString& ordner, const QStringList& namen,
                             const Kompressionsumgebung& u, Stapellauf& lauf);

} // namespace kelvo
