/*
 * Splits a line of HTML into the words worth checking and asks hunspell about them.
 * woerterDerZeile walks the line once, skipping tags, character references and runs that hold
 * digits; imTag carries an open tag over into the next line. Rechtschreibung opens the first
 * .aff/.dic pair it finds in the search folders and records whether that dictionary is UTF-8.
 * richtig and vorschlaege encode each word to match. With no dictionary, every word passes and no
 * suggestions come.
 */
#include "editor/rechtschreibung.h"

#include <hunspell.hxx>

#include <QFileInfo>

namespace kelvo
{

QList<Wortstelle> woerterDerZeile(QStringView zeile, bool& imTag)
{
    QList<Wortstelle> woerter;
    const qsizetype n = zeile.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = zeile[i];
        // Inside a tag, everything up to and including ">" is skipped. When the line ends first,
        // imTag stays true for the next call.
        if (imTag) {
            if (c == QLatin1Char('>'))
                imTag = false;
            ++i;
            continue;
        }
        if (c == QLatin1Char('<')) {
            imTag = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('&')) {
            // A character reference such as "&nbsp;" or "&#228;" is no word.
            qsizetype j = i + 1;
            while (j < n && (zeile[j].isLetterOrNumber() || zeile[j] == QLatin1Char('#')))
                ++j;
            // Only a run closed by ";" counts as a reference: "&amp;" skips five units, while a
            // bare "& x" skips just the "&".
            i = (j < n && zeile[j] == QLatin1Char(';')) ? j + 1 : i + 1;
            continue;
        }
        if (c.isDigit() || c == QLatin1Char('_')) {
            // "3D", "h2": a word with digits is no word to check.
            while (i < n && (zeile[i].isLetterOrNumber() || zeile[i] == QLatin1Char('_')))
                ++i;
            continue;
        }
        if (!c.isLetter()) {
            ++i;
            continue;
        }
        // A word starts at a letter and takes letters and combining marks. A "-" or "'" joins only
        // when a letter follows, so "Meyer's" is one word, while in "Vor- und" the hyphen ends the
        // word.
        qsizetype j = i;
        bool ziffer = false;
        while (j < n) {
            const QChar d = zeile[j];
            if (d.isLetter() || d.isMark()) {
                ++j;
            } else if (d.isDigit() || d == QLatin1Char('_')) {
                // Digits or "_" after the start do not end the word; they mark it, and the whole
                // run, such as "Abc2", is then dropped.
                ziffer = true;
                ++j;
            } else if ((d == QLatin1Char('-') || d == QLatin1Char('\'')) && j + 1 < n &&
                       zeile[j + 1].isLetter()) {
                ++j;
            } else {
                break;
            }
        }
        if (!ziffer)
            woerter.append({i, j - i});
        i = j;
    }
    return woerter;
}

QStringList Rechtschreibung::suchordner()
{
    return {QStringLiteral("/usr/share/hunspell/"), QStringLiteral("/usr/share/myspell/"),
            QStringLiteral("/usr/local/share/hunspell/")};
}

Rechtschreibung::Rechtschreibung(const QString& sprache)
{
    for (const QString& ordner : suchordner()) {
        // The first folder holding both files wins. If none does, m_hunspell stays empty and
        // bereit() reports false.
        const QString aff = ordner + sprache + QStringLiteral(".aff");
        const QString dic = ordner + sprache + QStringLiteral(".dic");
        if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
            continue;
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                QFile::encodeName(dic).constData());
        m_utf8 = QString::fromStdString(m_hunspell->get_dict_encoding())
                     .compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
        return;
    }
}

Rechtschreibung::~Rechtschreibung() = default;

bool Rechtschreibung::richtig(const QString& wort) const
{
    if (!m_hunspell)
        return true;
    // A word the dictionary's encoding cannot hold is not judged.
    if (!m_utf8) {
        for (const QChar c : wort)
            if (c.unicode() > 0xFF)
                return true;
    }
    // A UTF-8 dictionary gets UTF-8 bytes and any other gets Latin-1 bytes; the check above keeps
    // toLatin1 from meeting characters it cannot hold.
    const QByteArray bytes = m_utf8 ? wort.toUtf8() : wort.toLatin1();
    return m_hunspell->spell(bytes.toStdString());
}

QStringList Rechtschreibung::vorschlaege(const QString& wort) const
{
    QStringList liste;
    if (!m_hunspell)
        return liste;
    const QByteArray bytes = m_utf8 ? wort.toUtf8() : wort.toLatin1();
    for (const std::string& v : m_hunspell->suggest(bytes.toStdString()))
        liste.append(m_utf8 ? QString::fromStdString(v) : QString::fromLatin1(v.c_str()));
    return liste;
}

} // namespace kelvo
