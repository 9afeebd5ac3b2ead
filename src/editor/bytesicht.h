#pragma once
// The byte view (Form2reinerText): a file read block by block into two texts, the byte values
// of its beginning (M_nr) and its bytes with control characters made visible (M_text).

#include <QByteArray>
#include <QString>

#include <functional>

namespace kelvo
{

constexpr qsizetype bytesichtBlock = 65536;

// A block as M_text shows it: bytes below 32 other than CR and LF become "?"; the rest is
// kept (bytes that are not UTF-8 as escape code points, see editor/kodierung.h).
QByteArray bytesichtZeigen(const QByteArray& block);
// A block as the preview M_nr shows it: bytes 32..122 as themselves, every other byte as "#",
// its decimal value and a blank.
QString bytesichtVorschau(const QByteArray& block);

struct Bytesicht {
    QString zeichenvorschau; // M_nr
    QString text;            // M_text
};

// Bytes_einlesen: reads pfad in blocks of 64 KiB. The preview takes whole blocks while it is
// shorter than 100 characters. After 50 blocks, and then after every further 51, weiterFragen
// is called with what was read so far (the window shows itself and asks "Weiter einlesen?");
// false stops reading. A file that cannot be opened shows the notice "Datei "…" konnte nicht
// geöffnet werden" for 500 ms and gives false.
bool bytesEinlesen(const QString& pfad, Bytesicht& sicht,
                   const std::function<bool(const Bytesicht&)>& weiterFragen);

} // namespace kelvo
