/*
 * Holds the program's settings as "key=value" lines in the global list Einstellungen and reads and
 * writes them as the ini file beside the program. Reading a setting takes the first line that
 * starts with the key and "="; writing replaces that line, removes it for an empty value, or
 * appends a new one. Keys and values that would break a line are refused. When saving, lines are
 * trimmed, sorted case-insensitively and cleared of duplicates, then written atomically as UTF-8
 * with CRLF endings.
 */
#include "core/einstellungen.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/programm.h"

#include <QFile>

QString Einstellung_lesen(const QString& schluessel)
{
    // The "=" in kopf keeps key "Ordner" from matching a line "Ordner2=...".
    const QString kopf = schluessel + QLatin1Char('=');
    for (const QString& zeile : std::as_const(Einstellungen)) {
        if (zeile.startsWith(kopf))
            return zeile.mid(kopf.size());
    }
    return QString();
}

void Einstellung_schreiben(const QString& schluessel, const QString& wert)
{
    if (kelvo::trenntZeilen(schluessel) || kelvo::trenntZeilen(wert)) {
        // Shown once: a folder or picture of such a name is stored again at every visit.
        static QString zuletztAbgelehnt;
        const QString abgelehnt = schluessel + QLatin1Char('=') + wert;
        if (abgelehnt != zuletztAbgelehnt) {
            zuletztAbgelehnt = abgelehnt;
            // Names the value when it holds the break, otherwise the key.
            Fehler(kelvo::umbruchAbgelehnt(kelvo::trenntZeilen(wert) ? wert : schluessel));
        }
        return;
    }
    const QString kopf = schluessel + QLatin1Char('=');
    // Only the first matching line is changed; duplicates read from the file stay.
    for (qsizetype i = 0; i < Einstellungen.size(); ++i) {
        if (!Einstellungen[i].startsWith(kopf))
            continue;
        if (wert.isEmpty())
            Einstellungen.removeAt(i);
        else
            Einstellungen[i] = kopf + wert;
        return;
    }
    // An empty value for a key that is absent changes nothing.
    if (!wert.isEmpty())
        Einstellungen.append(kopf + wert);
}

QString Ini_Dateiname(const QString& name)
{
    // Ini_Dateiname("") gives Programmordner() + Programmname() + ".ini"; with name "x" it ends in
    // "_x.ini".
    QString pfad = Programmordner() + Programmname();
    if (!name.isEmpty())
        pfad += QLatin1Char('_') + name;
    return pfad + QStringLiteral(".ini");
}

namespace kelvo
{

bool hatZeilenumbruch(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QString umbruchAbgelehnt(const QString& text)
{
    return QLatin1Char('"') + einzeilig(text) +
           QStringLiteral("\" enthält einen Zeilenumbruch und kann nicht in den Einstellungen "
                          "gespeichert werden.");
}

bool trenntZeilen(const QString& text)
{
    // Stricter than hatZeilenumbruch: it also refuses U+2028 and U+2029, at which text views break
    // lines.
    return hatZeilenumbruch(text) || text.contains(QChar::LineSeparator) ||
           text.contains(QChar::ParagraphSeparator);
}

QString einzeilig(const QString& text)
{
    QString zeile = text;
    // CRLF is replaced first so the pair becomes one ⏎, e.g. "a\r\nb" becomes "a⏎b", not "a⏎⏎b".
    zeile.replace(QStringLiteral("\r\n"), QStringLiteral("⏎"));
    // Text views begin a new line at each of these.
    for (const QChar umbruch :
         {QChar(u'\r'), QChar(u'\n'), QChar(u'\v'), QChar(u'\f'), QChar(u'\u0085'),
          QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        zeile.replace(umbruch, QStringLiteral("⏎"));
    return zeile;
}

QStringList zeilenAusBytes(const QByteArray& bytes)
{
    QStringList zeilen;
    qsizetype anfang = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        // CR, LF and CRLF each end a line: "a\r\n\r\nb" gives "a", "", "b". A final break adds no
        // empty line, and empty bytes give an empty list.
        zeilen.append(QString::fromUtf8(bytes.constData() + anfang, i - anfang));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        zeilen.append(QString::fromUtf8(bytes.constData() + anfang, n - anfang));
    return zeilen;
}

bool textdateiLesen(const QString& pfad, QStringList& zeilen)
{
    if (!istRegulaereDatei(pfad))
        return false;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // zeilen is replaced even when reading stops partway; only the return value reports the error.
    zeilen = zeilenAusBytes(bytes);
    return f.error() == QFile::NoError;
}

bool textdateiSchreiben(const QString& pfad, const QStringList& zeilen, QString* fehler)
{
    QByteArray bytes;
    for (const QString& z : zeilen) {
        // One bad line refuses the whole list, and nothing is written.
        if (hatZeilenumbruch(z)) {
            if (fehler)
                *fehler = QStringLiteral("Zeilenumbruch in \"") + einzeilig(z) + QLatin1Char('"');
            return false;
        }
        bytes += z.toUtf8();
        // Every line, the last included, ends in CRLF, which zeilenAusBytes reads back as the same
        // lines.
        bytes += "\r\n";
    }
    return atomarSchreiben(pfad, bytes, fehler);
}

namespace
{
bool istLeerOderSteuerzeichen(QChar c)
{
    // Trims tabs, other control characters and spaces, but no other Unicode spaces.
    return c.unicode() <= 0x20;
}
} // namespace

QStringList einstellungenZumSpeichern(const QStringList& zeilen)
{
    QStringList gesammelt;
    gesammelt.reserve(zeilen.size());
    for (const QString& roh : zeilen) {
        qsizetype a = 0, e = roh.size();
        while (a < e && istLeerOderSteuerzeichen(roh[a]))
            ++a;
        while (e > a && istLeerOderSteuerzeichen(roh[e - 1]))
            --e;
        if (a < e)
            gesammelt.append(roh.mid(a, e - a));
    }
    // Stable, so of lines equal ignoring case the first one read is kept.
    std::stable_sort(gesammelt.begin(), gesammelt.end(), [](const QString& x, const QString& y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    QStringList ergebnis;
    ergebnis.reserve(gesammelt.size());
    for (const QString& z : gesammelt) {
        // After the sort, lines equal ignoring case are neighbours: "B=1", "a=2", "b=1" sorts to
        // "a=2", "B=1", "b=1" and keeps "a=2", "B=1". "x=1" and "x=2" differ and are both kept.
        if (ergebnis.isEmpty() || ergebnis.last().compare(z, Qt::CaseInsensitive) != 0)
            ergebnis.append(z);
    }
    return ergebnis;
}

void einstellungenLaden()
{
    QStringList zeilen;
    // A missing or unreadable file leaves an empty list; the result is not checked.
    textdateiLesen(Ini_Dateiname(), zeilen);
    Einstellungen = zeilen;
}

bool einstellungenSpeichern(const QStringList& zeilen, QString* fehler)
{
    return textdateiSchreiben(Ini_Dateiname(), zeilen, fehler);
}

bool einstellungenAmEndeSpeichern(bool& fehlerGemeldet)
{
    QString grund;
    // The save is always tried again, but after one reported failure the call returns true anyway,
    // so a second request to end the program succeeds.
    if (einstellungenSpeichern(einstellungenZumSpeichern(Einstellungen), &grund) ||
        fehlerGemeldet) {
        // The program ends now; should it be asked to end again, that is a new attempt.
        fehlerGemeldet = false;
        return true;
    }
    fehlerGemeldet = true;
    Fehler(QStringLiteral("Die Einstellungen konnten nicht in \"") + Ini_Dateiname() +
           QStringLiteral("\" gespeichert werden (") + grund +
           QStringLiteral(").\rSchaffen Sie Platz auf dem Laufwerk und beenden Sie das Programm "
                          "noch einmal."));
    return false;
}

bool einstellungenDirektSchreiben(const QStringList& zeilen)
{
    // Neither trimmed nor sorted, and the list in memory is replaced even when writing fails.
    Einstellungen = zeilen;
    return einstellungenSpeichern(zeilen);
}

} // namespace kelvo
