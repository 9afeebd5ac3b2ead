#pragma once
// The file search: files below a folder whose full path contains a name and, optionally,
// whose content contains a text, both compared without regard to case. The walk runs on the
// caller's thread; the contents are read by two more threads, and the sizes of the files not
// read are looked up by two others. A window polls the counters.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <ctime>
#include <mutex>
#include <sys/stat.h>

namespace kelvo
{

// Finds a text in bytes without regard to case. A text of ASCII characters is compared on
// the bytes (a UTF-8 file is never decoded for it); any other text on the decoded and
// lower-cased content.
class Textsuche
{
public:
    explicit Textsuche(const QString& text);
    bool leer() const { return m_muster.isEmpty(); }
    // True when the lower-cased bytes contain the lower-cased text.
    bool enthalten(const char* daten, qsizetype laenge) const;
    // How many bytes before new data must be searched again for a hit across the seam.
    qsizetype ueberlappung() const { return m_bytes ? m_muster.size() - 1 : -1; }

private:
    QByteArray m_muster;
    QString m_kleintext;
    bool m_bytes = true;
    unsigned char m_sprung[256] = {};
};

// What Inhalt_enthaelt finds in a file: the content is read in blocks of 65536 bytes, at most
// 50 blocks, until a block is shorter; a block counts up to its first NUL byte. angaben, when
// given, receives the status of the opened file (all zero when it was not opened).
enum class Inhaltsergebnis { Treffer, KeinTreffer, NichtGeoeffnet, Lesefehler };
Inhaltsergebnis Inhalt_enthaelt(const QString& pfad, const Textsuche& text,
                                struct stat* angaben = nullptr);

// The date prefix of an entry ordered by date: year, month and day (local time) and "*".
QString Datumspraefix(const struct timespec& zeit);
// The text a hit is listed with: the path (a line break in it shown as "⏎"), with the date
// prefix when the hits are ordered by date. Only for the eye: "*" may be part of any name.
QString Treffertext(const QString& pfad, const struct timespec& zeit, bool nachDatum);
// "MB: " figure: bytes in decimal megabytes, groups of three digits separated by blanks,
// decimal comma, at most six decimals without trailing zeros ("1 234,5").
QString Megabyte_Text(qint64 bytes);

struct Suchauftrag {
    QString ordner;
    QString name;
    QString text;
    bool unterordner = false;
    bool nachDatum = false;
};

// Where a running search stands; written by the search, read by the window.
struct Suchstand {
    std::atomic<qint64> geprueft{0};
    std::atomic<qint64> bytes{0};
    std::atomic<qint64> treffer{0};
    // Folder and entry at the last progress point.
    QString aktuell() const;
    void setzeAktuell(const QString& pfad);

private:
    mutable std::mutex m_sperre;
    QString m_aktuell;
};

struct Suchergebnis {
    // The hit entries as listed, sorted, and the full path of each, in the same order.
    QStringList eintraege;
    QStringList pfade;
    // "Datei "…" konnte nicht geöffnet werden" or "… | konnte nicht durchsucht werden".
    QStringList unlesbar;
    bool gestoppt = false;
};

// Dateisuche: walks auftrag.ordner (its subfolders with unterordner, never folders whose
// name begins with "."), counts every file and its size, and collects the hits.
Suchergebnis Dateisuche(const Suchauftrag& auftrag, Suchstand& stand,
                        const std::atomic<bool>& stopp);

} // namespace kelvo
