#pragma once
// The markup commands of the editor as text transforms. A command replaces the selection S
// (empty with no selection) by a text and puts the caret behind it or inside the inserted
// markup. Offsets are UTF-16 positions; the caret only ever moves inside inserted ASCII
// markup, so an editor counting bytes can add the same offsets to its own selection start.

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelvo
{

// What replaces the selection.
struct Einfuegung {
    QString text;
    // Caret offset from the selection start into text; -1 puts it behind text.
    int cursor = -1;
    // Not empty: nothing changes; the window shows it with Fehler.
    QString fehler;
};

// The commands, named after the control that starts them. SpeedButton4/5/7/8 are the heading
// buttons h1–h4 (centred form when CB_center is checked); MenuItem14/13, MI_h3, MI_h4 are the
// heading menu entries (never centred). MI_br also serves MI_b (same handler).
enum class Markupbefehl {
    SpeedButton1,
    SpeedButton2,
    MenuItem6,
    SpeedButton4,
    SpeedButton5,
    SpeedButton7,
    SpeedButton8,
    MenuItem14,
    MenuItem13,
    MI_h3,
    MI_h4,
    MI_br,
    MI_bold_br,
    MI_space,
    MI_span1,
    MI_div,
    MI_Div_br,
    MenuItem15,
    MI_align_center,
    MenuItem8,
    MI_br_leerzeichen,
};

// The replacement for selection s; zentriert is the state of CB_center.
Einfuegung markupEinfuegung(Markupbefehl befehl, const QString& s, bool zentriert = false);

// The result of applying a replacement to a whole text.
struct Bearbeitung {
    QString text;
    int cursor = 0; // caret position, no selection
};
// Replaces text[anfang, ende) by e.text (unchanged text and caret at anfang when e.fehler is
// set). anfang == ende is a caret without selection.
Bearbeitung einfuegungAnwenden(const QString& text, int anfang, int ende, const Einfuegung& e);

// The colour and font dialog Form9Farbe: its entries and the element it makes.
inline const QString ungeaendert = QStringLiteral("ungeändert");
// CB_schriftfarbe and CB_hintergrundfarbe: "ungeändert" and the 33 colours, each as name,
// blanks (two for the first ten colours, one after) and value.
QStringList farbEintraege();
QStringList schriftgroessenEintraege(); // CB_schriftgroesse
QStringList schriftartEintraege();      // CB_schriftart

struct Farbauswahl {
    QString schriftfarbe = ungeaendert;     // CB_schriftfarbe (editable)
    QString hintergrundfarbe = ungeaendert; // CB_hintergrundfarbe (editable)
    QString schriftgroesse = ungeaendert;   // CB_schriftgroesse
    QString schriftart = ungeaendert;       // CB_schriftart
    bool div = false;                       // RB_div (else RB_span)
    bool mitte = false;                     // CB_mitte
    bool rechts = false;                    // CB_rechts
    bool rahmen = false;                    // CB_rahmen
    bool nachrechts = false;                // CB_nachrechts
};
// The styled element around s (MI_spanClick, SpeedButton3Click), or nothing when every choice
// is left unchanged. Checking Mitte, Rechts, Rahmen or Einrücken in the dialog also checks
// RB_div; the dialog does that, this takes the state as it is.
std::optional<Einfuegung> farbElement(const Farbauswahl& auswahl, const QString& s);

// MI_sonntagClick for one line: the first weekday name in the order Sonntag, Montag, …,
// Samstag that occurs in the line, and the next two words, in bold; lines containing "<b>"
// and lines without a weekday stay.
QString wochentagFett(const QString& zeile);
// The same for every line of a CR LF (or LF) text; line ends stay.
QString wochentageFett(const QString& text);

} // namespace kelvo

// MI_Bild_einfuegenClick: image tags for the selected picture names in list order; groesse
// gives a picture's size in pixels (the size of the error picture for an unreadable file).
// The placeholder folder "http://???/" is left for the user to replace. The name is escaped
// for the link and for the alt text.
QString Bildtags_erzeugen(const QStringList& namen,
                          const std::function<QSize(const QString& name)>& groesse);
