#pragma once
// Rules of the editor's commands that hand the document to programs outside the editor (the
// own browser, the default browser, printing, the HTML check) and that follow the link
// written in the caret line.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The quoted or bracketed name in zeile around the first occurrence of ext; empty when the
// line holds no ext or the name has no opening quote or bracket.
QString Link_aus_Zeile(const QString& zeile, const QString& ext);

namespace kelvo
{

// The file a link names: cut before "#" and "?", percent-decoded.
QString linkDateiname(const QString& link);

// The file a preview of the document is written to. Beside the document, hidden, so that its
// relative pictures and style sheets load: "." + name + ".kelvo-vorschau." + extension, where
// an HTML page gets ".shtml" (a browser shows it as HTML, and the main window's list, which
// shows hidden names with ".ht", leaves it out). For a new document (empty or the
// new-document marker) "kelvotmp.html" in the program folder.
QString vorschaudatei(const QString& editordatei, const QString& programmordner);

// The preview files an instance writes are noted in a list of its own in the program folder
// ("vorschauen-" + process id + ".lst"), so that those of an instance that did not end cleanly
// (a crash, a power cut) are removed at the next start instead of staying hidden beside the
// documents. vorschauVermerken adds a file to the list of this process;
// vorschauvermerkLoeschen removes that list once its files are gone.
void vorschauVermerken(const QString& programmordner, const QString& datei);
void vorschauvermerkLoeschen(const QString& programmordner);
// Removes the preview files listed by instances that no longer run, and their lists; only
// files named as vorschaudatei names them are removed. Returns the removed files.
QStringList liegengebliebeneVorschauenEntfernen(const QString& programmordner);

// The page printed through the browser: lines without "<body" are put into an HTML page
// first; before each "<body" line (the first line and the last two aside) a style with the
// page margin is set, whose width randFragen asks for (given the last answer, false for
// "cancelled"). No value when the user cancelled.
std::optional<QStringList> druckseite(const QStringList& zeilen,
                                      const std::function<bool(QString& rand)>& randFragen,
                                      QString& rand);

// The local file a "kelvoy.ini" address names: a "file:" address without its fragment and
// query, percent-decoded; other addresses give an empty path.
QString browseradresseZuPfad(const QString& adresse);

// The picture named in a line: the src of an <img> tag or the name inside url(…) (quotes
// removed). fehler holds the message when the line names none.
struct Bildangabe {
    QString name;
    QString fehler;
    bool ausUrl = false;
};
Bildangabe bildAusZeile(const QString& zeile);

// The first web address in the line ("http://" first, else "https://") up to the next double
// quote or the line's end; empty when there is none.
QString weblinkAusZeile(const QString& zeile);

// One finding of the HTML check: line and column (1-based, 0 when the check names none) and
// the text.
struct Pruefmeldung {
    int zeile = 0;
    int spalte = 0;
    QString text;
};
// The findings in the error output of tidy ("line L column C - Warning: …"); lines of other
// forms are kept as findings without a line.
QList<Pruefmeldung> tidyMeldungen(const QString& ausgabe);

} // namespace kelvo
