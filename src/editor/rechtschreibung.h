#pragma once
// Spelling through hunspell with the German dictionary: which words of a text are unknown and
// what the dictionary suggests for one.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace kelvo
{

// A word of a line: position and length in UTF-16 units.
struct Wortstelle {
    qsizetype anfang = 0;
    qsizetype laenge = 0;
};

// The words of a line worth checking: runs of letters (with inner hyphens and apostrophes)
// outside HTML tags and character references; words with digits are skipped. imTag carries
// the state of a tag left open at the end of the previous line.
QList<Wortstelle> woerterDerZeile(QStringView zeile, bool& imTag);

class Rechtschreibung
{
public:
    // Opens the dictionary (by default de_DE from the system's hunspell folders).
    explicit Rechtschreibung(const QString& sprache = QStringLiteral("de_DE"));
    ~Rechtschreibung();
    Rechtschreibung(const Rechtschreibung&) = delete;
    Rechtschreibung& operator=(const Rechtschreibung&) = delete;

    // False when no dictionary was found; every word then counts as correct.
    bool bereit() const { return m_hunspell != nullptr; }
    // The folders searched for the dictionary files.
    static QStringList suchordner();
    bool richtig(const QString& wort) const;
    QStringList vorschlaege(const QString& wort) const;

private:
    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
};

} // namespace kelvo
