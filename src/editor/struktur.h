#pragma once
// Rules of the editor's commands on the structure of a whole page: numbered comments in front
// of nested div tags, the page's head and foot taken from shared files, and the amounts that
// F4 adds up.

#include <QString>
#include <QStringList>

#include <optional>

namespace kelvo
{

// The text without the div comments of an earlier numbering ("<!--xx-->", "<!--/xx-->" and
// "<!--" / "<!--/" with a number of two or more digits, and 1 … 9 written with one digit).
QString divmarkenEntfernen(const QString& text);

// Numbers the div pairs of a text without div comments: every "<div" gets "<!--NN-->" in
// front and every "</div" "<!--/NN-->", where each closing tag pairs with the innermost
// opening in front of it (among the first ten still unpaired), and the numbers then run in
// document order from 01 (three and more digits from 100 on). An opening without closing tag
// gets its number, and "\r\n<!--NN--/div fehlt -->" is appended at the end of the text.
QString divsNummerieren(const QString& text);

// The body of a page: the text between the markers "<!-- text -->" and "<!-- /text -->".
// No value, and fehler holds the message, when one of them is missing.
std::optional<QString> seitenrumpf(const QString& text, QString* fehler);
// The body framed anew by the lines of the header and the footer file.
QString kopfUndFussEinsetzen(const QString& rumpf, const QStringList& kopf,
                             const QStringList& fuss);

// The amount at the start of a text: trimmed, cut at the first double blank; "," or "." is
// the decimal separator, and points in front of a comma (as in "1.234,50") and single blanks
// group thousands. No value when the text holds no number.
std::optional<double> betragAusText(const QString& text);
// An amount with its thousands grouped by blanks, a decimal comma and at most six decimals
// (trailing zeros left out), as betragAusText reads it back.
QString betragAlsText(double betrag);

} // namespace kelvo
