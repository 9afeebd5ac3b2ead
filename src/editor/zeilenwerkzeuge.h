#pragma once
// Line tools of the editor as plain text transforms: finding lines, replacing, the table of old
// markup turned into CSS, tab conversions and the list of equal lines. The search works on the
// editor's UTF-8 bytes, so positions are the control's own and nothing is copied or lower-cased.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

namespace kelvo
{

// Case-insensitive search for a fixed text; only A–Z fold onto a–z, every other byte must be
// equal. Horspool's skip table over folded bytes.
class Zeilensuche
{
public:
    explicit Zeilensuche(QByteArrayView muster);
    bool leer() const { return m_muster.isEmpty(); }
    qsizetype laenge() const { return m_muster.size(); }
    // Position of the first hit at or after ab; -1 when there is none.
    qsizetype finden(QByteArrayView text, qsizetype ab = 0) const;
    // The same searching backwards: the last hit that starts at or before bis.
    qsizetype rueckwaerts(QByteArrayView text, qsizetype bis) const;

private:
    QByteArray m_muster; // folded
    std::array<qsizetype, 256> m_sprung{};
};

// Lines (0-based, split at LF) that contain the search text: their number and the first one
// (-1 for none). An empty search text is contained in every line.
struct Zeilenfund {
    int anzahl = 0;
    int erste = -1;
};
Zeilenfund fundzeilen(QByteArrayView text, QByteArrayView such);
// The first line below (abwaerts) or above the given line that contains the text; -1 for none.
int fundzeileAb(QByteArrayView text, QByteArrayView such, int zeile, bool abwaerts);
// Every occurrence, case-sensitive, left to right, without overlaps. An empty text replaces
// nothing.
QByteArray alleErsetzen(QByteArrayView text, QByteArrayView alt, QByteArrayView neu);

// The fixed pairs (old, new) that turn old attributes into CSS, in the order they are applied.
extern const std::array<std::pair<const char*, const char*>, 9> Ersetzungstabelle;
QByteArray tabelleAnwenden(QByteArrayView text);

// Every tab fills up with blanks to the next multiple of 50 bytes of its line.
QByteArray tabsZuLeerzeichen(QByteArrayView text);

// Each line prefixed with its number and that of the next equal line below (three digits at
// least); the number and four blanks when none follows, only the number for a repeated empty
// line. The lines of the UTF-8 text are broken where the editor breaks them ("\r\n", "\n",
// "\r"), and with Raender::weg trimmed of blanks and control characters at both ends (a
// no-break space is text). They come back joined by "\n", as the window shows them.
enum class Raender { bleiben, weg };
QByteArray gleicheZeilen(QByteArrayView text, Raender raender = Raender::bleiben);

} // namespace kelvo
