/*
 * Recompresses the JPEG files of a folder at a quality the user enters, and logs for each file its
 * new and old size or why it was skipped. jpegKomprimieren handles one file. It skips symbolic
 * links and files whose leading bytes fotoart recognises as another format, recodes the rest
 * through jpegNeuKodieren, and writes the result back only when kompressionLohnt accepts the
 * saving. JPG_Bilder_komprimieren asks for the quality, sorts the names into JPEGs and other photo
 * files, and hands one job per JPEG to a Stapellauf. A shared Stand carries names, results and log
 * lines into the callbacks, which run after it returns.
 */
#include "pictures/kompression.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/ordner.h"
#include "core/stapel.h"
#include "pictures/fotoformate.h"
#include "pictures/jpegkodierung.h"

#include <QFile>

#include <cmath>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace
{

// For example, 123456 bytes gives "123" and 999 bytes gives "1".
QString tausend(qint64 bytes)
{
    // To the nearest thousand, halves to even.
    return QString::number(qint64(std::nearbyint(double(bytes) / 1000.0)));
}

} // namespace

namespace kelvo
{

bool kompressionLohnt(qint64 alt, qint64 neu)
{
    // The saving must exceed a tenth. With alt 1000, neu must be below 900, so 900 itself is
    // refused. The integer division truncates: alt 1005 gives a limit of 904.
    return neu < alt * 9 / 10;
}

QString kompressionszeile(qint64 neu, qint64 alt, const QString& name, bool ersetzt)
{
    return QStringLiteral(" neu/alt (in KB):") + tausend(neu) + QLatin1Char('/') + tausend(alt) +
           QLatin1Char(' ') + name +
           (ersetzt ? QStringLiteral(" alt durch neu ersetzt")
                    : QStringLiteral(" Datei unverändert, da Ersparnis < 10%"));
}

QString verknuepfungszeile(const QString& name)
{
    return QLatin1Char(' ') + name + QStringLiteral(" übersprungen, da Verknüpfung");
}

QString fremdformatzeile(const QString& name)
{
    return QLatin1Char(' ') + name + QStringLiteral(" übersprungen, da kein JPEG-Bild");
}

bool istJpegName(const QString& name)
{
    return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

Kompressionsergebnis jpegKomprimieren(const QString& pfad, int qualitaet)
{
    Kompressionsergebnis e;
    // The new version would replace the link by a file of its own and leave the photo it
    // names as it was.
    struct stat st {
    };
    // lstat examines the link itself rather than the photo it points to.
    if (::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        e.verknuepfung = true;
        return e;
    }
    const QString nichtGelesen =
        QStringLiteral("Kann \"") + pfad + QStringLiteral("\" nicht einlesen!");
    QByteArray alt;
    if (!regulaereDateiLesen(pfad, alt)) {
        e.fehler = nichtGelesen;
        return e;
    }
    e.alt = alt.size();
    // A phone's HEIC saved under a JPEG name is no damaged JPEG: it stays as it is.
    if (fotoart(alt.left(16), pfad) != Fotoart::keine) {
        e.fremdesFormat = true;
        return e;
    }
    QByteArray neu;
    QString grund;
    // The library's reason is appended to the read message, so a damaged JPEG is reported as
    // unreadable and never rewritten.
    if (!jpegNeuKodieren(alt, qualitaet, neu, &grund)) {
        e.fehler = nichtGelesen + QLatin1Char(' ') + grund;
        return e;
    }
    e.neu = neu.size();
    // Both sizes are filled, but ersetzt stays false, which the log reports as unchanged.
    if (!kompressionLohnt(e.alt, e.neu))
        return e;
    // The path is checked again just before writing, so a path that is no longer a regular file is
    // not overwritten. This fresh st also supplies the mode and times for the new version.
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        e.fehler = pfad + QStringLiteral(" Nicht gespeichert!");
        return e;
    }
    // Only the permission bits are taken from st_mode; the file-type bits are dropped.
    Neufassung datei(pfad, st.st_mode & 07777);
    const struct timespec zeiten[2] = {st.st_atim, st.st_mtim};
    datei.zeitenSetzen(zeiten);
    datei.schreiben(neu);
    if (!datei.abschliessen(neu.size(), &grund)) {
        e.fehler = pfad + QStringLiteral(" Nicht gespeichert! ") + grund;
        return e;
    }
    e.ersetzt = true;
    return e;
}

void JPG_Bilder_komprimieren(const QString& ordnerText, const QStringList& namen,
                             const Kompressionsumgebung& u, Stapellauf& lauf)
{
    QString text = Kompressionsqualitaet;
    if (!Eingabe(text, QStringLiteral("Kompressionsqualität in %\rKompressionsqualität 10%: Es "
                                      "wird stark komprimiert (Datei klein)\rKompressionsqualität "
                                      "95%: Es wird kaum komprimiert (Datei groß)\r\rEs werden "
                                      "alle jpg-Bilder komprimiert!\rEmpfehlung: Originalbilder "
                                      "in extra Ordner speichern.")))
        return;
    Kompressionsqualitaet = text;
    bool zahl = false;
    const int q = text.toInt(&zahl);
    // The text is stored in Kompressionsqualitaet before this check, so an invalid entry is
    // offered again next time.
    if (!zahl || q < 1 || q > 100) {
        Fehler(QStringLiteral("Falsche Eingabe!"));
        return;
    }
    if (u.protokollBeginnen && !u.protokollBeginnen())
        return;
    const auto fortschritt = [u](const QString& t) {
        if (u.fortschritt)
            u.fortschritt(t);
    };
    fortschritt(QStringLiteral(" "));

    // What the run needs after this call has returned.
    struct Stand {
        QString ordner;
        QStringList jpegs;
        std::vector<Kompressionsergebnis> ergebnisse;
        QStringList protokoll;
    };
    // This is shared because the job callbacks outlive this call; each lambda holds a copy of the
    // pointer.
    const auto stand = std::make_shared<Stand>();
    stand->ordner = mitTrenner(ordnerText);
    // Names that are neither JPEG names nor photo endings are dropped without a log line.
    for (const QString& name : namen) {
        if (istJpegName(name))
            stand->jpegs.append(name);
        else if (istFotoEndung(name))
            stand->protokoll.append(fremdformatzeile(name));
    }
    if (!stand->protokoll.isEmpty() && u.protokoll)
        u.protokoll(stand->protokoll.join(QStringLiteral("\r\n")));
    // There is one slot per JPEG, made in advance, so arbeit writes slot i without resizing the
    // vector.
    stand->ergebnisse.resize(size_t(stand->jpegs.size()));
    Stapelauftrag auftrag;
    auftrag.anzahl = int(stand->jpegs.size());
    auftrag.arbeit = [stand, q](int i) {
        Kompressionsergebnis& e = stand->ergebnisse[size_t(i)];
        e = jpegKomprimieren(stand->ordner + stand->jpegs[i], q);
        // Only the error text goes back to the batch; the full result stays in its slot for
        // fertig.
        return e.fehler;
    };
    auftrag.fertig = [stand, u, fortschritt](int i, const QString& fehler) {
        fortschritt(stand->jpegs[i]);
        // A file that ended with an error gets no log line here.
        if (fehler.isEmpty()) {
            const Kompressionsergebnis& e = stand->ergebnisse[size_t(i)];
            const QString& name = stand->jpegs[i];
            stand->protokoll.append(e.verknuepfung ? verknuepfungszeile(name)
                                    : e.fremdesFormat
                                        ? fremdformatzeile(name)
                                        : kompressionszeile(e.neu, e.alt, name, e.ersetzt));
            // The whole log so far is passed each time, not only the new line.
            if (u.protokoll)
                u.protokoll(stand->protokoll.join(QStringLiteral("\r\n")));
        }
        return true;
    };
    auftrag.ende = [fortschritt](const Stapelergebnis& ergebnis) {
        fortschritt(QString());
        if (!ergebnis.fehler.isEmpty())
            Fehler(ergebnis.fehler.join(QLatin1Char('\r')));
    };
    lauf.starten(std::move(auftrag));
}

} // namespace kelvo
