/*
 * Converts between local paths and server addresses through the twelve-row table kept in the
 * settings, and reads and writes the local and web favourites. internetzuordnungLesen fills an
 * Internetzuordnung from the keys URLa and URLb. pfadZuUrl, seitenwurzel and urlZuPfad then walk
 * its rows in order, trimming each side with ohneSchlussstrich and matching with restUnter.
 * urlZuPfad also decodes the rest and checks it with bleibtUnterDerWurzel before joining it to the
 * local root. The global Pfad_zu_URL and URL_zu_Pfad reread the table from the settings on every
 * call.
 */
#include "core/internetzuordnung.h"

#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/hilfen.h"
#include "core/ordner.h"
#include "core/programm.h"

#include <QFileInfo>
#include <QUrl>

namespace kelvo
{

namespace
{

QString ohneSchlussstrich(QString s)
{
    s = s.trimmed();
    // Trailing separators are cut but a lone "/" is kept, so the root folder still matches
    // everything below it.
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// The rest of text below root, with its leading "/", when root is text itself or a folder
// above it; a null string otherwise. "/home/u/web" is no folder above "/home/u/website".
QString restUnter(const QString& text, const QString& root,
                  Qt::CaseSensitivity kopf = Qt::CaseSensitive, qsizetype kopflaenge = 0)
{
    // Worked: text "/home/u/web/a.html" with root "/home/u/web" gives "/a.html". An exact match
    // gives an empty but non-null string, which callers count as a match.
    if (root.isEmpty() || text.size() < root.size())
        return QString();
    // Only the first kopflaenge characters are compared under kopf; the rest of root must match
    // exactly.
    if (QStringView(text).left(kopflaenge).compare(QStringView(root).left(kopflaenge), kopf) != 0)
        return QString();
    if (QStringView(text).mid(kopflaenge, root.size() - kopflaenge) !=
        QStringView(root).mid(kopflaenge))
        return QString();
    const QString rest = text.mid(root.size());
    if (rest.isEmpty())
        return QStringLiteral("");
    // When root ends in "/", that separator was eaten by the match and is put back, so every
    // non-empty rest starts with "/".
    if (root.endsWith(QLatin1Char('/')))
        return QLatin1Char('/') + rest;
    if (rest.startsWith(QLatin1Char('/')))
        return rest;
    return QString();
}

// Length of "scheme://host[:port]" at the front of an address (0 when it has none): that part
// is compared without regard to case, the path after it exactly.
qsizetype kopfLaenge(const QString& adresse)
{
    const qsizetype schema = adresse.indexOf(QStringLiteral("://"));
    if (schema < 0)
        return 0;
    const qsizetype pfad = adresse.indexOf(QLatin1Char('/'), schema + 3);
    return pfad < 0 ? adresse.size() : pfad;
}

// A decoded rest ("/a/../b") names a file below the root: no NUL, which would cut the name
// where the system reads it, and no ".." that climbs above the root ("%2e%2e" decodes to one).
bool bleibtUnterDerWurzel(const QString& rest)
{
    if (rest.contains(QChar(0)))
        return false;
    // tiefe counts the folders entered. Empty parts (leading or doubled "/") and "." are neutral.
    // Worked: "/a/../b" goes 1, 0, 1 and passes; "/../b" reaches -1 and fails.
    int tiefe = 0;
    for (const QStringView teil : QStringView(rest).split(QLatin1Char('/'))) {
        if (teil == QLatin1String(".."))
            --tiefe;
        else if (!teil.isEmpty() && teil != QLatin1String("."))
            ++tiefe;
        if (tiefe < 0)
            return false;
    }
    return true;
}

QString einstellungOder(const QString& schluessel, const QString& vorgabe)
{
    const QString wert = Einstellung_lesen(schluessel).trimmed();
    // A blank or missing setting falls back to the default.
    return wert.isEmpty() ? vorgabe : wert;
}

QString schluessel(Favoritenart art, int i)
{
    return (art == Favoritenart::Lokal ? QStringLiteral("FavoritenLokal")
                                       : QStringLiteral("FavoritenWeb")) +
           Zweistellig(i);
}

} // namespace

Internetzuordnung internetzuordnungLesen()
{
    Internetzuordnung z;
    for (int k = 0; k < Internetzuordnung::zeilen; ++k) {
        // The settings keys count from 1 while the arrays count from 0.
        z.lokal[k] = Einstellung_lesen(QStringLiteral("URLa%1").arg(k + 1));
        z.server[k] = Einstellung_lesen(QStringLiteral("URLb%1").arg(k + 1));
    }
    return z;
}

void internetzuordnungSchreiben(const Internetzuordnung& z)
{
    for (int k = 0; k < Internetzuordnung::zeilen; ++k) {
        Einstellung_schreiben(QStringLiteral("URLa%1").arg(k + 1), z.lokal[k].trimmed());
        Einstellung_schreiben(QStringLiteral("URLb%1").arg(k + 1), z.server[k].trimmed());
    }
}

QString pfadZuUrl(const Internetzuordnung& z, const QString& pfad)
{
    for (int k = 0; k < Internetzuordnung::zeilen; ++k) {
        const QString lokal = ohneSchlussstrich(z.lokal[k]);
        const QString server = ohneSchlussstrich(z.server[k]);
        // A half-filled row is skipped rather than ending the search.
        if (lokal.isEmpty() || server.isEmpty())
            continue;
        const QString rest = restUnter(pfad, lokal);
        if (rest.isNull())
            continue;
        // "/" is kept so the folder structure stays; other characters outside the unreserved set
        // become %XX, for example a blank becomes %20.
        const QByteArray kodiert = QUrl::toPercentEncoding(rest, "/");
        // Drops the encoded rest's leading separator so that none is doubled.
        if (server.endsWith(QLatin1Char('/')))
            return server + QString::fromLatin1(kodiert.mid(1));
        return server + QString::fromLatin1(kodiert);
    }
    return QString();
}

QString seitenwurzel(const Internetzuordnung& z, const QString& pfad)
{
    for (int k = 0; k < Internetzuordnung::zeilen; ++k) {
        const QString lokal = ohneSchlussstrich(z.lokal[k]);
        if (!lokal.isEmpty() && !ohneSchlussstrich(z.server[k]).isEmpty() &&
            !restUnter(pfad, lokal).isNull())
            return lokal;
    }
    return QString();
}

QString urlZuPfad(const Internetzuordnung& z, const QString& url)
{
    QString adresse = url.trimmed();
    // Fragment and query are cut before matching, so "…/a.html?x=1#top" maps like "…/a.html".
    for (const QChar ende : {QLatin1Char('#'), QLatin1Char('?')}) {
        const qsizetype p = adresse.indexOf(ende);
        if (p >= 0)
            adresse.truncate(p);
    }
    for (int k = 0; k < Internetzuordnung::zeilen; ++k) {
        const QString lokal = ohneSchlussstrich(z.lokal[k]);
        const QString server = ohneSchlussstrich(z.server[k]);
        if (lokal.isEmpty() || server.isEmpty())
            continue;
        // The scheme and host of the server are compared without case, the path after them
        // exactly.
        const QString rest = restUnter(adresse, server, Qt::CaseInsensitive, kopfLaenge(server));
        if (rest.isNull())
            continue;
        // Decoding comes after matching, so percent escapes in the address cannot change which row
        // matches.
        const QString dekodiert = QUrl::fromPercentEncoding(rest.toUtf8());
        // A rest that climbs out of the root ends the search empty, without trying later rows.
        if (!bleibtUnterDerWurzel(dekodiert))
            return QString();
        if (lokal.endsWith(QLatin1Char('/')))
            return lokal + dekodiert.mid(1);
        return lokal + dekodiert;
    }
    return QString();
}

QStringList favoritenZeilen(const QStringList& zeilen)
{
    QStringList ergebnis;
    for (const QString& z : zeilen) {
        const QString t = z.trimmed();
        if (!t.isEmpty())
            ergebnis.append(t);
    }
    return ergebnis;
}

QStringList favoritenLesen(Favoritenart art)
{
    QStringList werte;
    for (int i = 0; i < maxFavoriten; ++i)
        werte.append(Einstellung_lesen(schluessel(art, i)));
    return favoritenZeilen(werte);
}

bool favoritenSchreiben(Favoritenart art, const QStringList& zeilen)
{
    const QStringList werte = favoritenZeilen(zeilen);
    // Too many lines store nothing, so the old favourites stay as they were.
    if (werte.size() > maxFavoriten)
        return false;
    for (int i = 0; i < maxFavoriten; ++i)
        Einstellung_schreiben(schluessel(art, i), werte.value(i));
    return true;
}

QString webfavoritAdresse(const QString& favorit)
{
    const QString t = favorit.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

QString herstellerseite()
{
    return einstellungOder(QStringLiteral("Internetseite des Herstellers"),
                           QStringLiteral("https://kelvo.de/"));
}

QString beispieladresse()
{
    return einstellungOder(QStringLiteral("Beispieladresse des Servers"),
                           QStringLiteral("https://www.meine-homepage.de"));
}

QString validierungHtml()
{
    return einstellungOder(QStringLiteral("Validierung HTML"),
                           QStringLiteral("https://validator.w3.org/#validate_by_upload"));
}

QString validierungCss()
{
    return einstellungOder(
        QStringLiteral("Validierung CSS"),
        QStringLiteral("https://jigsaw.w3.org/css-validator/#validate_by_upload"));
}

} // namespace kelvo

QString Pfad_zu_URL(const QString& pfad)
{
    return kelvo::pfadZuUrl(kelvo::internetzuordnungLesen(), pfad);
}

QString URL_zu_Pfad(const QString& url)
{
    return kelvo::urlZuPfad(kelvo::internetzuordnungLesen(), url);
}

void Favorit_oeffnen(const QString& pfad)
{
    const qsizetype trenner = pfad.lastIndexOf(QLatin1Char('/'));
    // The folder is the part up to and including the last "/"; a name without any "/" gives no
    // folder, so nothing is remembered or shown.
    const QString ordner = trenner < 0 ? QString() : pfad.left(trenner + 1);
    if (!ordner.isEmpty()) {
        Ordner_merken(ordner);
        Ordner_zeigen(ordner);
    }
    // A folder named without its trailing separator shows its parent and opens nothing.
    if (trenner + 1 >= pfad.size() || QFileInfo(pfad).isDir())
        return;
    // dateiZeigen sends pictures to the preview and other files to the explorer.
    kelvo::dateiZeigen(pfad);
}
