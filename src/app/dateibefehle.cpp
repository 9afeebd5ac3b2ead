/*
 * Decides which files kelvo's own editor opens, finds a free name for a duplicate and marks the
 * list entries that contain a search text. Duplikat_anlegen joins duplikatName to
 * kelvo::dateiKopieren and reports a failed copy with the duplicate's full path.
 */
#include "app/dateibefehle.h"

#include "core/dateiklassen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"

#include <QFileInfo>

namespace kelvo
{

bool imEditorOeffnen(const QString& pfad)
{
    // A path without '/' gives lastIndexOf -1, so the whole path is taken as the name.
    const QString name = pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    const bool ohneEndung = !name.contains(QLatin1Char('.'));
    return ohneEndung || pfad.contains(QStringLiteral("/.ht")) || ist_Htmldatei(pfad) ||
           ist_Cssdatei(pfad) || ist_Jsdatei(pfad) || ist_Textdatei(pfad);
}

QString duplikatName(const QString& ordner, const QString& name)
{
    QString n = name;
    // ordner is joined without a separator, so it must end with '/'. Example: with a.txt and
    // 0a.txt present, a.txt becomes 00a.txt.
    while (QFileInfo(ordner + n).isFile())
        n.prepend(QLatin1Char('0'));
    return n;
}

QList<bool> eintraegeMitText(const QStringList& eintraege, const QString& suchtext)
{
    QList<bool> gewaehlt;
    gewaehlt.reserve(eintraege.size());
    for (const QString& e : eintraege)
        gewaehlt.append(!suchtext.isEmpty() && e.contains(suchtext));
    return gewaehlt;
}

} // namespace kelvo

bool Duplikat_anlegen(const QString& ordner, const QString& name)
{
    const QString n = kelvo::duplikatName(ordner, name);
    if (kelvo::dateiKopieren(ordner + name, ordner + n))
        return true;
    Fehler(QStringLiteral("Datei \"") + ordner + n +
           QStringLiteral("\" konnte nicht erstellt werden."));
    return false;
}
