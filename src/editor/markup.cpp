/*
 * Turns each editor markup command into an Einfuegung for the current selection, and
 * einfuegungAnwenden splices such a replacement into a whole text, leaving it unchanged when
 * fehler is set. The colour and font dialog gets its entry lists here, and farbElement builds the
 * styled span or div from its choices, using the shared ungeaendert entry to tell a choice left
 * untouched. Further functions set weekday phrases in bold line by line and write image tags for a
 * list of picture names.
 */
#include "editor/markup.h"

#include "core/hilfen.h"

#include <array>

namespace kelvo
{

namespace
{

// Caret -1: it lands behind the closing tag.
Einfuegung umschliessen(const QString& vorne, const QString& s, const QString& hinten)
{
    return {vorne + s + hinten, -1, {}};
}

QString ueberschrift(int stufe, const QString& s, bool zentriert)
{
    // Level 2, centred, around "Ti" gives <h2 align="center">Ti</h2>.
    const QString n = QString::number(stufe);
    const QString auf = zentriert ? QStringLiteral("<h") + n + QStringLiteral(" align=\"center\">")
                                  : QStringLiteral("<h") + n + QStringLiteral(">");
    return auf + s + QStringLiteral("</h") + n + QStringLiteral(">");
}

// Every line break of s (CR LF, and LF or CR alone) followed by "<br>".
QString zeilenMitBr(const QString& s)
{
    QString r;
    r.reserve(s.size() + s.size() / 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        r += c;
        // A CR directly followed by LF gets no mark, so the pair gets a single "<br>" after its
        // LF: "a\r\nb" becomes "a\r\n<br>b".
        if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
            continue;
        if (c == u'\r' || c == u'\n')
            r += QStringLiteral("<br>");
    }
    return r;
}

// Points at UTF-16 literals of static storage, so the table can be constexpr and builds no QString
// until farbEintraege reads it.
struct Farbe {
    const char16_t* name;
    const char16_t* wert;
};

// clang-format off
constexpr std::array<Farbe, 33> farben = {{
    {u"schwarz", u"#000000"}, {u"grau", u"#808080"}, {u"hellgrau", u"#C0C0C0"},
    {u"weiß", u"#FFFFFF"}, {u"rot", u"#FF0000"}, {u"grün", u"#008000"},
    {u"blau", u"#0000FF"}, {u"gelb", u"#FFFF00"}, {u"schöngelb", u"#F4EB00"},
    {u"zartviolett", u"#A37D92"}, {u"dunkelrot", u"#800000"}, {u"dunkelgrün", u"#006000"},
    {u"dunkelblau", u"#000080"}, {u"blaudunkel", u"#466883"}, {u"tiefblau", u"#5759E2"},
    {u"rötlich", u"#FFA07A"}, {u"bläulich", u"#aaddff"}, {u"grünlich", u"#80ff80"},
    {u"hellgrün", u"#1DB35C"}, {u"graugrün", u"#9CBF9F"}, {u"pink", u"#FFB6C1"},
    {u"orange", u"#F79200"}, {u"braun", u"#800000"}, {u"dunkelbraun", u"#582802"},
    {u"blaugrün", u"#008080"}, {u"grünblauhell", u"#1A96BA"}, {u"hellblau", u"#00FFFF"},
    {u"dunkelviolett", u"#800080"}, {u"violettblau", u"#000080"}, {u"bräunlich", u"#808000"},
    {u"hellviolett", u"#FF00FF"}, {u"hellgrün", u"#00FF00"}, {u"schönlime", u"#99E000"},
}};
// clang-format on

// The colour value of a list text: from its first "#" on, or the whole text.
QString farbwert(const QString& eintrag)
{
    // The entry "rot  #FF0000" gives "#FF0000"; a value typed into the editable box without "#" is
    // used whole.
    const qsizetype raute = eintrag.indexOf(QLatin1Char('#'));
    return raute >= 0 ? eintrag.mid(raute) : eintrag;
}

bool leerraum(QChar c)
{
    // Only blank, CR and LF, the characters the style text can begin or end with.
    return c == u' ' || c == u'\r' || c == u'\n';
}

} // namespace

Einfuegung markupEinfuegung(Markupbefehl befehl, const QString& s, bool zentriert)
{
    using B = Markupbefehl;
    switch (befehl) {
    case B::SpeedButton1:
        return umschliessen(QStringLiteral("<b>"), s, QStringLiteral("</b>"));
    case B::SpeedButton2:
    case B::MenuItem6:
        return umschliessen(QStringLiteral("<i>"), s, QStringLiteral("</i>"));
    case B::SpeedButton4:
        return {ueberschrift(1, s, zentriert), -1, {}};
    case B::SpeedButton5:
        return {ueberschrift(2, s, zentriert), -1, {}};
    case B::SpeedButton7:
        return {ueberschrift(3, s, zentriert), -1, {}};
    case B::SpeedButton8:
        return {ueberschrift(4, s, zentriert), -1, {}};
    case B::MenuItem14:
        return {ueberschrift(1, s, false), -1, {}};
    case B::MenuItem13:
        return {ueberschrift(2, s, false), -1, {}};
    case B::MI_h3:
        return {ueberschrift(3, s, false), -1, {}};
    case B::MI_h4:
        return {ueberschrift(4, s, false), -1, {}};
    case B::MI_br:
        // With no selection a line break is inserted; with one, the selection is set in bold.
        if (s.isEmpty())
            return {QStringLiteral("<br>"), -1, {}};
        return umschliessen(QStringLiteral("<b>"), s, QStringLiteral("</b>"));
    case B::MI_bold_br:
        return umschliessen(QStringLiteral("<br><b>"), s, QStringLiteral("</b>"));
    case B::MI_space:
        return {QStringLiteral("◊ ") + s, -1, {}};
    case B::MI_span1:
        // Offset 13 is the length of <span class=", so the caret lands in front of the class name
        // rot.
        return {QStringLiteral("<span class=\"rot\">") + s + QStringLiteral("</span>"), 13, {}};
    case B::MI_div:
        // The opening <div class=" is 12 characters, so offset 13 puts the caret behind k, before
        // the closing quote.
        return {QStringLiteral("<div class=\"k\">") + s + QStringLiteral("</div>"), 13, {}};
    case B::MI_Div_br:
        // Offset 12 places the caret between the two empty quotes of the class attribute.
        return {QStringLiteral("<div class=\"\">") + s + QStringLiteral("</div><br>"), 12, {}};
    case B::MenuItem15:
        // A selection that already starts with a list item is wrapped in a list; anything else
        // becomes one item.
        if (s.startsWith(QStringLiteral("<li")))
            return umschliessen(QStringLiteral("<ul>"), s, QStringLiteral("</ul>"));
        return umschliessen(QStringLiteral("<li>"), s, QStringLiteral("</li>"));
    case B::MI_align_center:
        // The attribute replaces the selection; s is not kept.
        return {QStringLiteral(" align=\"center\""), -1, {}};
    case B::MenuItem8:
        return {s + QStringLiteral("\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                   "charset=utf-8\">"),
                -1,
                {}};
    case B::MI_br_leerzeichen:
        if (s.isEmpty())
            return {{}, -1, QStringLiteral("Text auswählen")};
        return {zeilenMitBr(s), -1, {}};
    }
    // Reached only by a value outside the listed enumerators: the selection stays as it is.
    return {s, -1, {}};
}

Bearbeitung einfuegungAnwenden(const QString& text, int anfang, int ende, const Einfuegung& e)
{
    // The caret collapses to anfang, so the selection is dropped even though the text stays.
    if (!e.fehler.isEmpty())
        return {text, anfang};
    Bearbeitung b;
    // Expects anfang <= ende. For "abc", anfang 1, ende 2 and "<b>b</b>" with caret -1 the result
    // is "a<b>b</b>c" with the caret at 1 + 8 = 9.
    b.text = text.left(anfang) + e.text + text.mid(ende);
    b.cursor = anfang + (e.cursor >= 0 ? e.cursor : int(e.text.size()));
    return b;
}

QStringList farbEintraege()
{
    QStringList eintraege{ungeaendert};
    for (std::size_t i = 0; i < farben.size(); ++i) {
        // The first ten names get two blanks, the rest one: "schwarz  #000000", then from index 10
        // "dunkelrot #800000".
        eintraege.append(QString::fromUtf16(farben[i].name) +
                         QString(i < 10 ? 2 : 1, QLatin1Char(' ')) +
                         QString::fromUtf16(farben[i].wert));
    }
    return eintraege;
}

QStringList schriftgroessenEintraege()
{
    // ungeaendert stands between 0.9em and 1.1em, where 1em would sit in the scale.
    return {QStringLiteral("0.5em"), QStringLiteral("0.6em"), QStringLiteral("0.7em"),
            QStringLiteral("0.8em"), QStringLiteral("0.9em"), ungeaendert,
            QStringLiteral("1.1em"), QStringLiteral("1.2em"), QStringLiteral("1.3em"),
            QStringLiteral("1.4em"), QStringLiteral("1.5em"), QStringLiteral("1.6em"),
            QStringLiteral("1.7em"), QStringLiteral("1.8em"), QStringLiteral("1.9em"),
            QStringLiteral("2em"),   QStringLiteral("2.1em"), QStringLiteral("2.2em")};
}

QStringList schriftartEintraege()
{
    return {ungeaendert,
            QStringLiteral("Arial, Helvetica, sans-serif"),
            QStringLiteral("Times New Roman, Times"),
            QStringLiteral("Tahoma"),
            QStringLiteral("Trebuchet MS"),
            QStringLiteral("Verdana,Arial,Helvetica,sans-serif"),
            QStringLiteral("Geneva,Arial,Helvetica,sans-serif"),
            QStringLiteral("Palatino Linotype,Book antiqua,Sylfaen,Times"),
            QStringLiteral("Lucida Handwriting,Comic Sans MS,Chicago"),
            QStringLiteral("Monotype Corsiva"),
            QStringLiteral("Impact, Arial Black"),
            QStringLiteral("Symbol")};
}

std::optional<Einfuegung> farbElement(const Farbauswahl& a, const QString& s)
{
    // Declarations are appended in a fixed order, each with a leading blank: indent, colour,
    // background, size, font, alignment, border.
    const QString tag = a.div ? QStringLiteral("div") : QStringLiteral("span");
    QString stil;
    if (a.nachrechts)
        stil += QStringLiteral(" margin-left:1em;");
    if (a.schriftfarbe != ungeaendert)
        stil += QStringLiteral(" color:") + farbwert(a.schriftfarbe) + QLatin1Char(';');
    if (a.hintergrundfarbe != ungeaendert)
        stil +=
            QStringLiteral(" background-color:") + farbwert(a.hintergrundfarbe) + QLatin1Char(';');
    if (a.schriftgroesse != ungeaendert)
        stil += QStringLiteral(" font-size:") + a.schriftgroesse + QLatin1Char(';');
    if (a.schriftart != ungeaendert)
        stil +=
            QStringLiteral(" font-family:") + a.schriftart + QStringLiteral(",Arial,sans-serif;");
    // Mitte wins when both Mitte and Rechts are checked.
    if (a.mitte)
        stil += QStringLiteral(" text-align:center;");
    else if (a.rechts)
        stil += QStringLiteral(" text-align:right;");
    if (a.rahmen)
        stil += QStringLiteral("\r\n    margin-left: 5em;margin-right: 5em; border: 1px solid "
                               "#D7C0DC; padding: 1em;");
    // Every choice unchanged and no box checked: no element, so the caller can tell nothing was
    // chosen.
    if (stil.isEmpty())
        return std::nullopt;
    qsizetype anfang = 0;
    qsizetype ende = stil.size();
    // Only the ends are trimmed: with only "rot  #FF0000" chosen, " color:#FF0000;" becomes
    // "color:#FF0000;", giving <span style="color:#FF0000;">s</span>.
    while (anfang < ende && leerraum(stil[anfang]))
        ++anfang;
    while (ende > anfang && leerraum(stil[ende - 1]))
        --ende;
    return Einfuegung{QLatin1Char('<') + tag + QStringLiteral(" style=\"") +
                          stil.mid(anfang, ende - anfang) + QStringLiteral("\">") + s +
                          QStringLiteral("</") + tag + QLatin1Char('>'),
                      -1,
                      {}};
}

QString wochentagFett(const QString& zeile)
{
    static const std::array<QString, 7> tage = {
        QStringLiteral("Sonntag"),  QStringLiteral("Montag"),     QStringLiteral("Dienstag"),
        QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
        QStringLiteral("Samstag")};
    // A line already holding bold stays, so running the command twice does not nest tags.
    if (zeile.contains(QStringLiteral("<b>")))
        return zeile;
    qsizetype d = -1;
    // Days are tried in list order, not by position: in a line naming Freitag before Montag,
    // Montag is set in bold.
    for (const QString& tag : tage) {
        d = zeile.indexOf(tag);
        if (d >= 0)
            break;
    }
    if (d < 0)
        return zeile;
    QString rest = zeile.mid(d);
    qsizetype p = -1;
    // Finds the third blank of rest, which starts with the day name. "Montag ab 10 Uhr" has blanks
    // at 6, 9 and 12, giving "<b>Montag ab 10</b> Uhr".
    for (int blank = 0; blank < 3; ++blank) {
        p = rest.indexOf(QLatin1Char(' '), p + 1);
        if (p < 0)
            break;
    }
    // Fewer than three blanks: the bold runs to the end of the line.
    if (p < 0)
        rest += QStringLiteral("</b>");
    else
        rest = rest.left(p) + QStringLiteral("</b>") + rest.mid(p);
    return zeile.left(d) + QStringLiteral("<b>") + rest;
}

QString wochentageFett(const QString& text)
{
    QString ergebnis;
    ergebnis.reserve(text.size() + 64);
    qsizetype anfang = 0;
    // The <= bound makes a text ending in a line break yield a final empty line, and an empty text
    // one empty line, so every line end is kept.
    while (anfang <= text.size()) {
        qsizetype ende = anfang;
        while (ende < text.size() && text[ende] != u'\r' && text[ende] != u'\n')
            ++ende;
        ergebnis += wochentagFett(text.mid(anfang, ende - anfang));
        if (ende == text.size())
            break;
        qsizetype weiter = ende + 1;
        // CR LF, LF and a lone CR each count as one line end and are copied as they were.
        if (text[ende] == u'\r' && weiter < text.size() && text[weiter] == u'\n')
            ++weiter;
        ergebnis += text.mid(ende, weiter - ende);
        anfang = weiter;
    }
    return ergebnis;
}

} // namespace kelvo

QString Bildtags_erzeugen(const QStringList& namen,
                          const std::function<QSize(const QString& name)>& groesse)
{
    QString ergebnis;
    for (const QString& name : namen) {
        const QSize g = groesse(name);
        // Tags are joined by CR LF and "<br>"; each tag itself also ends with CR LF.
        if (!ergebnis.isEmpty())
            ergebnis += QStringLiteral("\r\n<br>");
        // Only the last extension goes: "a.b.jpg" gives the alt text "a.b"; a name without a dot
        // stays whole.
        const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
        const QString ohneEndung = punkt >= 0 ? name.left(punkt) : name;
        ergebnis += QStringLiteral("<img style=\"border-radius: 18px; float: left; "
                                   "margin-right:0.5em;\" src=\"http://?\?\?/") +
                    kelvo::urlPfad(name) + QStringLiteral("\" width=") +
                    QString::number(g.width()) + QStringLiteral(" height=") +
                    QString::number(g.height()) + QStringLiteral(" alt=\"") +
                    kelvo::htmlAttribut(ohneEndung) + QStringLiteral("\">\r\n");
    }
    return ergebnis;
}
