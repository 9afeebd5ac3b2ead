#pragma once
// Texts kept for the next start: when a signal (the desktop session ends, kill, Ctrl+C) ends
// the program while the editor holds unsaved changes, the text goes into the recycle bin and
// the next start offers it.
//
// The copy holds the editor text byte for byte (no references, no trimming, no marker), under
// the document's bin name with "_wiederherstellung" behind the hour of deletion (a name too
// long for the file system gives a short one), written like every save: a temporary file,
// checked complete, renamed into place. It is remembered by two lines, the copy's path and the
// document's path, appended to Ini_Dateiname("wiederherstellung").

#include <QList>
#include <QString>

namespace kelvo
{

struct Wiederherstellung {
    QString kopie;    // the file in the bin
    QString dokument; // the document's path (a new document's ends in the new-document marker)
};

// Keeps text for the document dokument; the copy's path, or empty when nothing could be
// written. A path holding a line break cannot be remembered; its copy still lies in the bin.
QString wiederherstellungSchreiben(const QString& dokument, const QString& text);

// The remembered copies that are still there, taken out of the list, so that of several
// instances starting at once only one offers them.
QList<Wiederherstellung> wiederherstellungenNehmen();

// The editor text of a copy; false when it cannot be read.
bool wiederherstellungLesen(const QString& kopie, QString& text);

} // namespace kelvo
