/*
 * Reads and writes the notes as the settings Merkzettel0 … Merkzettel99; loading skips empty
 * values, so the lines close up in key order.
 */
#include "tools/merkzettel.h"

#include "core/einstellungen.h"

namespace kelvo
{

namespace
{
QString schluessel(int i)
{
    return QStringLiteral("Merkzettel") + QString::number(i);
}
} // namespace

QStringList merkzettelLaden()
{
    QStringList zeilen;
    for (int i = 0; i < MerkzettelZeilen; ++i) {
        const QString wert = Einstellung_lesen(schluessel(i));
        if (!wert.isEmpty())
            zeilen << wert;
    }
    return zeilen;
}

bool merkzettelSpeichern(const QStringList& zeilen)
{
    for (int i = 0; i < MerkzettelZeilen; ++i) {
        // Every key is written, so keys past a shorter list are cleared; the blank test trims the
        // line, but the stored line is not trimmed.
        if (i < zeilen.size() && !zeilen[i].trimmed().isEmpty())
            Einstellung_schreiben(schluessel(i), zeilen[i]);
        else
            Einstellung_schreiben(schluessel(i), QString());
    }
    return zeilen.size() <= MerkzettelZeilen;
}

} // namespace kelvo
