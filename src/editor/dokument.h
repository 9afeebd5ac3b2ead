#pragma once
// The editor's documents: how a file on disk becomes editor text and back, new documents,
// the window list and the small rules around them. No widgets here; the editor window
// (Form2HTML) calls these and keeps the editor control, the modified flag and the dialogs.
//
// Editor text: the document as one QString whose lines are separated by CR LF (the editor
// control runs with CR LF line ends), with invalid UTF-8 bytes held as escape code points
// (editor/kodierung.h). Caret lines are 1-based.
//
// On disk a document saved by the editor is: its text with special characters as HTML
// character references, trimmed, followed directly by the Cursorzeilenmarke (a run of
// max(10, caret line) blanks), written as lines with CR LF after every line, no byte order
// mark. Opening undoes that: references become characters, the run of blanks gives the caret
// line and the text is trimmed (so leading empty lines vanish).

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Full path of the document shown; a new, unsaved document ends in the new-document marker.
// Empty before the first document.
inline QString Editordatei;

namespace kelvo
{

enum class Hervorhebung { Keine, Html, Css, Pascal, JavaScript };

// The highlighter for a file being opened: ".js" anywhere in the path (case-sensitive, a
// folder name counts) gives JavaScript, and the window then shows Info("Java-Script");
// otherwise the bytes decide: "<body" in any case → HTML, else "div." → CSS, else
// "implementation" in any case → Pascal, else none.
Hervorhebung hervorhebungWaehlen(const QString& pfad, const QByteArray& bytes);

struct GeoeffnetesDokument {
    QString text;        // editor text, trimmed
    int cursorzeile = 1; // from the Cursorzeilenmarke, limited to the text's lines
    int zeilen = 1;      // line count of text (an empty text has one line)
    Hervorhebung hervorhebung = Hervorhebung::Keine;
};

// The document form of opening the file pfad whose bytes are given. Line ends CR, LF and
// CR LF are all accepted; bytes that are not UTF-8 are kept (escape code points).
GeoeffnetesDokument dokumentOeffnen(const QString& pfad, const QByteArray& bytes);

// Opening without the text: what dokumentOeffnen finds before decoding. The editor window
// decodes bytes[anfang, ende) itself (Editorbytes with references and line ends), straight
// into its control, and limits the caret line to the lines it got.
struct Oeffnungsplan {
    Hervorhebung hervorhebung = Hervorhebung::Keine;
    int marke = 0; // the Cursorzeilenmarke as read
    qsizetype anfang = 0;
    qsizetype ende = 0;
};
Oeffnungsplan oeffnungPlanen(const QString& pfad, const QByteArray& bytes);
// The same for the open file fd of groesse bytes, reading only its ends and, for the
// highlighting, as far as the first sign of HTML; false when its ends do not settle the plan
// (a small file, blanks over most of an end, a failed read), so that it is read whole.
bool oeffnungPlanen(const QString& pfad, int fd, qint64 groesse, Oeffnungsplan& plan);

// The caret line recorded in a file's bytes, before limiting it to the document's lines: the
// number of blanks ending the last line (with the rule's lower bound of 10 bytes before them
// counted over the whole document; a document too short for that gives fewer).
int cursorzeilenmarkeLesen(const QByteArray& bytes);

// The save commands of the window: "Speichern" (Ctrl+S), "Speichern unter ...",
// "Speichern als UTF-8 unter ....", and saving without a menu entry (closing, questions).
enum class Speicherbefehl { Ohne, Speichern, SpeichernUnter, Utf8 };

// The bytes to write for the editor text with the caret on line cursorzeile: references for
// special characters, except for "Speichern als UTF-8 unter ...." of a text that has neither
// "<body" nor "<pre"; trimmed; the Cursorzeilenmarke; CR LF after every line.
QByteArray dokumentSpeichern(const QString& text, int cursorzeile, Speicherbefehl befehl);
// The same for the text as the editor control holds it (UTF-8, editor/kodierung.h).
QByteArray dokumentSpeichern(QByteArrayView editorbytes, int cursorzeile, Speicherbefehl befehl);
// The same handed to schreiben in pieces, so that no whole copy of the file is made; false
// when schreiben refused a piece.
bool dokumentSpeichern(QByteArrayView editorbytes, int cursorzeile, Speicherbefehl befehl,
                       const std::function<bool(QByteArrayView)>& schreiben);

// The editor lines written unchanged (no references, no trimming, no marker), CR LF after
// each line: the temporary save "Temporär speichern".
QByteArray zeilenSpeichern(const QString& text);
QByteArray zeilenSpeichern(QByteArrayView editorbytes);

// The save dialog of Speichere_Html: whether it is shown, and its file name and folder.
struct Speicherdialog {
    bool zeigen = false;
    QString dateiname;
    QString ordner;
};
// aktuellerOrdner is the main window's folder (used when there is no file path yet).
Speicherdialog speicherdialogVorbereiten(const QString& editordatei, Speicherbefehl befehl,
                                         const QString& aktuellerOrdner);

// The marker that ends the path of a new, unsaved document.
inline const QString neueDateiMarke = QStringLiteral("***Neue_Datei***");
bool istNeueDatei(const QString& editordatei);
// The path of a new document: the folder of the previous Editordatei, a separator and the
// marker ("/" + marker with no previous path).
QString neueDateiPfad(const QString& bisherigeEditordatei);

// Text of a new HTML document ("Neues HTML-Formular"); jetzt gives the title.
QString htmlVorlage(const QDateTime& jetzt);

// Window list of the "Fenster" menu: appends pfad to the captions unless one of them is
// exactly pfad; true when it was appended.
bool fensterlisteErgaenzen(QStringList& beschriftungen, const QString& pfad);
// A window list entry is enabled exactly when it is not the document shown.
bool fenstereintragAktiv(const QString& beschriftung, const QString& editordatei);

// L_zeilen: decimal line count + " Zeilen".
QString zeilenText(int zeilen);

// The lines of ".htaccess" in the document's folder and then in its parent that contain
// "require", when the file's text contains "require" (a password-protected web folder).
QStringList htaccessWarnungen(const QString& pfad);

} // namespace kelvo

// Shows each warning line of kelvo::htaccessWarnungen for one second, one after the other.
void htaccess_pruefen(const QString& pfad);
