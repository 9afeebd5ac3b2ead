#include "kelvox/seitenschutz.h"

#include <QDir>
#include <QFileInfo>

namespace kelvox
{

namespace
{

// The path with its links resolved where it exists, else only tidied ("a/../b").
QString echterPfad(const QString& pfad)
{
    const QString echt = QFileInfo(pfad).canonicalFilePath();
    return echt.isEmpty() ? QDir::cleanPath(pfad) : echt;
}

bool liegtIn(const QString& pfad, const QString& ordner)
{
    if (ordner.isEmpty())
        return false;
    if (ordner == QLatin1String("/"))
        return pfad.startsWith(ordner);
    return pfad == ordner || pfad.startsWith(ordner + QLatin1Char('/'));
}

} // namespace

QString Seitenordner(const QUrl& seite, const QString& wurzel)
{
    if (!seite.isLocalFile())
        return QString();
    const QString pfad = echterPfad(seite.toLocalFile());
    if (!wurzel.isEmpty()) {
        const QString w = echterPfad(wurzel);
        if (liegtIn(pfad, w))
            return w;
    }
    return QFileInfo(pfad).path();
}

bool Datei_erlaubt(const QUrl& anfrage, const QUrl& seite, const QString& wurzel)
{
    if (!anfrage.isLocalFile())
        return true;
    // "file://rechner/…" names another machine's file; no site of the user's lies there.
    if (!anfrage.host().isEmpty())
        return false;
    const QString pfad = anfrage.toLocalFile();
    if (pfad.contains(QChar(0)))
        return false;
    return liegtIn(echterPfad(pfad), Seitenordner(seite, wurzel));
}

} // namespace kelvox
