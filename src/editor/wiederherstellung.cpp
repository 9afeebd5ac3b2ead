/*
 * Keeps unsaved editor text across an abrupt end and offers it again at the next start.
 * wiederherstellungSchreiben puts the text into the recycle bin under a marked name. It then
 * appends the copy's path and the document's path as two CRLF-ended lines to a shared list file.
 * wiederherstellungenNehmen claims that list whole by renaming it, so it is consumed only once,
 * and returns the pairs whose copy is still a regular file. wiederherstellungLesen turns a chosen
 * copy back into text.
 */
#include "editor/wiederherstellung.h"

#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/einstellungen.h"
#include "editor/kodierung.h"
#include "editor/speichern.h"
#include "core/papierkorb.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kelvo
{

namespace
{

// Inserted between the bin name's stem and its extension.
const QString marke = QStringLiteral("_wiederherstellung");

QString merkliste()
{
    return Ini_Dateiname(QStringLiteral("wiederherstellung"));
}

// A break inside a path would add lines to the list and shift every later copy/document pair.
bool mitZeilenumbruch(const QString& pfad)
{
    return pfad.contains(QLatin1Char('\r')) || pfad.contains(QLatin1Char('\n'));
}

bool schreibenUnter(QString kopie, const QByteArray& bytes, QString& geschrieben)
{
    // The name as adjusted here, not the requested one, is what the caller gets back.
    freien_Namen_suchen(kopie);
    if (!dokumentSicherSchreiben(kopie, bytes))
        return false;
    geschrieben = kopie;
    return true;
}

// Appends both lines in one write, so that instances ended by the same logout do not mix
// their entries; the list is only ever added to here and taken whole at a start.
void merken(const QString& kopie, const QString& dokument)
{
    if (mitZeilenumbruch(kopie) || mitZeilenumbruch(dokument))
        return;
    const QByteArray eintrag =
        QFile::encodeName(kopie) + "\r\n" + QFile::encodeName(dokument) + "\r\n";
    const int fd = ::open(QFile::encodeName(merkliste()).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    // An interrupted write is retried, so a signal arriving mid-append does not drop the entry.
    ssize_t n;
    do {
        n = ::write(fd, eintrag.constData(), size_t(eintrag.size()));
    } while (n < 0 && errno == EINTR);
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString wiederherstellungSchreiben(const QString& dokument, const QString& text)
{
    QDir().mkpath(Papierkorb_Ordner());
    const QByteArray bytes = bytesAusText(text);
    const QString binname = Papierkorb_Name(dokument, true);
    QString kopie;
    if (!schreibenUnter(ohneEndung(binname) + marke + dateiEndung(binname), bytes, kopie)) {
        // A deep folder gives a bin name longer than a file name may be.
        QString endung = dateiEndung(dokument.mid(dokument.lastIndexOf(QLatin1Char('/')) + 1));
        // Over-long extensions are dropped so the short name stays short.
        if (endung.size() > 16)
            endung.clear();
        if (!schreibenUnter(Papierkorb_Ordner() + Loeschstempel() + marke + endung, bytes, kopie))
            return QString();
    }
    merken(kopie, dokument);
    return kopie;
}

QList<Wiederherstellung> wiederherstellungenNehmen()
{
    QList<Wiederherstellung> liste;
    // Renamed away first: of several instances starting at once only one gets the list.
    const QString genommen =
        merkliste() + QStringLiteral(".genommen") + QString::number(::getpid());
    // Fails when no list exists, giving an empty result.
    if (::rename(QFile::encodeName(merkliste()).constData(),
                 QFile::encodeName(genommen).constData()) != 0)
        return liste;
    QByteArray bytes;
    const bool gelesen = regulaereDateiLesen(genommen, bytes);
    // Removed even when reading failed, so a broken list is not offered again.
    QFile::remove(genommen);
    if (!gelesen)
        return liste;
    const QByteArrayList zeilen = bytes.split('\n');
    // "a\r\nb\r\n" splits into three parts with the last one empty; only i=0 forms a pair.
    for (qsizetype i = 0; i + 1 < zeilen.size(); i += 2) {
        const auto ohneCr = [](QByteArray z) {
            if (z.endsWith('\r'))
                z.chop(1);
            return QFile::decodeName(z);
        };
        const Wiederherstellung w{ohneCr(zeilen[i]), ohneCr(zeilen[i + 1])};
        // Entries whose copy has vanished from the bin are left out.
        if (!w.kopie.isEmpty() && !w.dokument.isEmpty() && istRegulaereDatei(w.kopie))
            liste.append(w);
    }
    return liste;
}

bool wiederherstellungLesen(const QString& kopie, QString& text)
{
    QByteArray bytes;
    if (!regulaereDateiLesen(kopie, bytes))
        return false;
    text = textAusBytes(bytes);
    return true;
}

} // namespace kelvo
