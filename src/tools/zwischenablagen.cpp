/*
 * Keeps numbered clipboard slots as text files, each named by what Ini_Dateiname returns for
 * "pfad_zwischenablage" plus the slot number. Writing first turns the text into lines with uniform
 * line ends, and reading joins the file's lines with "\n". programmiererLiteral renders text as
 * quoted string pieces.
 */
#include "tools/zwischenablagen.h"

#include "core/einstellungen.h"

#include <QFileInfo>

namespace kelvo
{

QString zwischenablageDatei(int k)
{
    return Ini_Dateiname(QStringLiteral("pfad_zwischenablage") + QString::number(k));
}

QStringList zwischenablageZeilen(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList zeilen = t.split(QLatin1Char('\n'));
    // A final line end would leave an empty last entry, so "a\n" becomes ["a"] and reads back as
    // "a".
    if (zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

bool zwischenablageLesen(int k, QString& text)
{
    const QString datei = zwischenablageDatei(k);
    if (!QFileInfo(datei).isFile())
        return false;
    QStringList zeilen;
    if (!textdateiLesen(datei, zeilen))
        return false;
    text = zeilen.join(QLatin1Char('\n'));
    return true;
}

bool zwischenablageSchreiben(int k, const QString& text)
{
    return textdateiSchreiben(zwischenablageDatei(k), zwischenablageZeilen(text));
}

QString programmiererLiteral(const QString& text)
{
    QStringList zeilen = zwischenablageZeilen(text);
    // Empty text still gives one literal, "'';".
    if (zeilen.isEmpty())
        zeilen << QString();
    QString ergebnis;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        QString zeile = zeilen[i];
        zeile.replace(QLatin1Char('\''), QStringLiteral("''"));
        ergebnis += QLatin1Char('\'') + zeile + QLatin1Char('\'');
        // "a\nb" gives 'a'#13#10+ and 'b'; on two lines.
        ergebnis += i + 1 < zeilen.size() ? QStringLiteral("#13#10+") : QStringLiteral(";");
        ergebnis += QLatin1Char('\n');
    }
    return ergebnis;
}

} // namespace kelvo
