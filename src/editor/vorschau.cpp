/*
 * Helpers behind the commands that hand a document to outside programs: they cut links, picture
 * names and web addresses out of a line, name the hidden preview file beside a document, keep a
 * per-process list of the previews written so that a later start can delete those left by
 * instances that ended, wrap lines into a printable page with a margin style, and turn tidy's
 * error output into findings. Apart from the preview list files in the program folder, the
 * functions share no state.
 */
#include "editor/vorschau.h"

#include "core/programm.h"
#include "editor/dokument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <unistd.h>

QString Link_aus_Zeile(const QString& zeile, const QString& ext)
{
    // For "<a href="bild.jpg">" and ".jpg" the scans stop at the two quotes and give bild.jpg;
    // without a closing quote or bracket the name runs to the line's end.
    const qsizetype fund = zeile.indexOf(ext);
    if (fund < 0 || ext.isEmpty())
        return QString();
    qsizetype i = fund + ext.size();
    while (i < zeile.size() && zeile[i] != QLatin1Char('"') && zeile[i] != QLatin1Char(')'))
        ++i;
    qsizetype j = fund - 1;
    while (j >= 0 && zeile[j] != QLatin1Char('"') && zeile[j] != QLatin1Char('('))
        --j;
    if (j < 0)
        return QString();
    return zeile.mid(j + 1, i - j - 1);
}

namespace kelvo
{

QString linkDateiname(const QString& link)
{
    QString name = link;
    // '#' is cut first, then '?': "seite.html?x=1#oben" and "a%20b.html#oben" give "seite.html"
    // and "a b.html".
    for (const QChar ende : {QLatin1Char('#'), QLatin1Char('?')}) {
        const qsizetype p = name.indexOf(ende);
        if (p >= 0)
            name.truncate(p);
    }
    return QUrl::fromPercentEncoding(name.toUtf8());
}

QString vorschaudatei(const QString& editordatei, const QString& programmordner)
{
    if (editordatei.isEmpty() || istNeueDatei(editordatei))
        return programmordner + QStringLiteral("kelvotmp.html");
    const qsizetype trenner = editordatei.lastIndexOf(QLatin1Char('/'));
    const QString ordner = editordatei.left(trenner + 1);
    const QString name = editordatei.mid(trenner + 1);
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    // punkt > 0 keeps a name that only starts with a dot whole, so ".htaccess" has no extension
    // and gets "shtml"; "/site/index.html" gives "/site/.index.kelvo-vorschau.shtml".
    const QString stamm = punkt > 0 ? name.left(punkt) : name;
    QString endung = punkt > 0 ? name.mid(punkt + 1) : QString();
    if (endung.isEmpty() || endung.startsWith(QLatin1String("htm"), Qt::CaseInsensitive))
        endung = QStringLiteral("shtml");
    return ordner + QLatin1Char('.') + stamm + QStringLiteral(".kelvo-vorschau.") + endung;
}

namespace
{

QString vermerkliste(const QString& programmordner, qint64 prozess)
{
    return programmordner + QStringLiteral("vorschauen-") + QString::number(prozess) +
           QStringLiteral(".lst");
}

// Only a name kelvo gives its previews: a list that was changed by hand removes nothing else.
bool istVorschau(const QString& pfad, const QString& programmordner)
{
    const QString name = QFileInfo(pfad).fileName();
    // The empty piece after the list's last newline fails the absolute-path test and removes
    // nothing.
    return QFileInfo(pfad).isAbsolute() &&
           ((name.startsWith(QLatin1Char('.')) &&
             name.contains(QLatin1String(".kelvo-vorschau."))) ||
            pfad == programmordner + QStringLiteral("kelvotmp.html"));
}

} // namespace

void vorschauVermerken(const QString& programmordner, const QString& datei)
{
    QFile liste(vermerkliste(programmordner, ::getpid()));
    if (liste.open(QIODevice::Append))
        liste.write(datei.toUtf8() + '\n');
}

void vorschauvermerkLoeschen(const QString& programmordner)
{
    QFile::remove(vermerkliste(programmordner, ::getpid()));
}

QStringList liegengebliebeneVorschauenEntfernen(const QString& programmordner)
{
    QStringList entfernt;
    for (const QString& name : kelvo::listenBeendeterInstanzen(
             programmordner, QStringLiteral("vorschauen-"), QStringLiteral(".lst"))) {
        QFile liste(programmordner + name);
        if (!liste.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> zeilen = liste.readAll().split('\n');
        liste.close();
        for (const QByteArray& zeile : zeilen) {
            const QString pfad = QString::fromUtf8(zeile);
            if (istVorschau(pfad, programmordner) && QFile::remove(pfad))
                entfernt.append(pfad);
        }
        // The list is removed even when some of its files could not be deleted, so those are not
        // tried again.
        QFile::remove(programmordner + name);
    }
    return entfernt;
}

std::optional<QStringList> druckseite(const QStringList& zeilen,
                                      const std::function<bool(QString& rand)>& randFragen,
                                      QString& rand)
{
    const QString body = QStringLiteral("<body");
    QStringList l = zeilen;
    // The test is on "<body" with its bracket, so the wrapper's style rule "body {…}" does not
    // count, and the wrapped page's "<body>" line falls inside the loop's range.
    if (!zeilen.join(QStringLiteral("\r\n")).contains(body)) {
        const QString seite =
            QStringLiteral("<html>\r\n<head>\r\n<style type=\"text/css\">\r\nbody {font-family: "
                           "Tahoma, Arial, Helvetica, sans-serif;}\r\n</style>\r\n</head>\r\n"
                           "<body>\r\n") +
            zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n</body>") +
            QStringLiteral("\r\n</html>");
        l = seite.split(QStringLiteral("\r\n"));
    }
    for (qsizetype i = 1; i <= l.size() - 3; ++i) {
        if (!l[i].contains(body))
            continue;
        // randFragen is asked once for each "<body" line and gets the last answer in rand, which
        // stays in the caller's variable for the next print.
        if (!randFragen(rand))
            return std::nullopt;
        // The inserted text carries its own CR LFs inside a single list entry.
        l[i] = QStringLiteral("\r\n<style type=\"text/css\">\r\n  body {margin:") + rand +
               QStringLiteral("cm;}") + QStringLiteral("\r\n</style>\r\n") + l[i];
    }
    return l;
}

QString browseradresseZuPfad(const QString& adresse)
{
    const QUrl url(adresse.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || !url.isLocalFile())
        return QString();
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toLocalFile();
}

Bildangabe bildAusZeile(const QString& zeile)
{
    Bildangabe b;
    const qsizetype img = zeile.indexOf(QStringLiteral("<img"));
    // An "<img" in the line wins over url(; quotes around a url( name are dropped only when the
    // same quote stands at both ends.
    if (img < 0) {
        const qsizetype url = zeile.indexOf(QStringLiteral("url("));
        if (url < 0) {
            b.fehler = QStringLiteral("Der Cursor muß in einer Zeile mit \"<img\" oder \"url(\" "
                                      "stehen!");
            return b;
        }
        const qsizetype zu = zeile.indexOf(QLatin1Char(')'), url + 4);
        if (zu < 0) {
            b.fehler = QStringLiteral("Finde nicht \"url(xyz)\"");
            return b;
        }
        QString name = zeile.mid(url + 4, zu - url - 4).trimmed();
        if (name.size() >= 2 &&
            (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('\'')) &&
            name.back() == name.front())
            name = name.mid(1, name.size() - 2).trimmed();
        b.name = name;
        b.ausUrl = true;
        return b;
    }
    const QString s = zeile.mid(img);
    const QString src = QStringLiteral("src=\"");
    // Only a src in double quotes is found.
    const qsizetype e = s.indexOf(src);
    if (e < 0) {
        b.fehler = QStringLiteral("Finde nicht \"scr=\"");
        return b;
    }
    const QString v = s.mid(e + src.size());
    const qsizetype q = v.indexOf(QLatin1Char('"'));
    if (q < 0) {
        b.fehler = QStringLiteral("Finde nicht zweites Anführungszeichen!");
        return b;
    }
    b.name = v.left(q);
    return b;
}

QString weblinkAusZeile(const QString& zeile)
{
    qsizetype b = zeile.indexOf(QStringLiteral("http://"));
    if (b < 0)
        b = zeile.indexOf(QStringLiteral("https://"));
    if (b < 0)
        return QString();
    qsizetype e = b + 7;
    while (e < zeile.size() && zeile[e] != QLatin1Char('"'))
        ++e;
    return zeile.mid(b, e - b);
}

QList<Pruefmeldung> tidyMeldungen(const QString& ausgabe)
{
    static const QRegularExpression form(QStringLiteral("^line (\\d+) column (\\d+) - (.*)$"));
    QList<Pruefmeldung> meldungen;
    for (const QString& roh : ausgabe.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString zeile = roh.trimmed();
        if (zeile.isEmpty())
            continue;
        const QRegularExpressionMatch m = form.match(zeile);
        if (m.hasMatch())
            meldungen.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)});
        else
            meldungen.append({0, 0, zeile});
    }
    return meldungen;
}

} // namespace kelvo
