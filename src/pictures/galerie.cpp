#include "pictures/galerie.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/ordner.h"
#include "core/ordnerbefehle.h"
#include "core/signaltoene.h"
#include "core/stapel.h"
#include "pictures/bilddatei.h"
#include "pictures/jpegdrehung.h"
#include "pictures/vorschaubild.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <vector>

namespace
{

// One piece of a page head: fixed text, or the title or date text put in.
struct Kopfstueck {
    enum Art { Text, Titel, Datum } art;
    const char* text;
};

const Kopfstueck kopf_generisch[] = {
    {Kopfstueck::Text,
     "<!DOCTYPE html>\r\n<html lang=\"de\">\r\n<head>\r\n <meta charset=\"utf-8\">\r\n <meta "
     "name=\"viewport\" content=\"width=device-width, initial-scale=1, user-scalable=yes\">\r\n    "
     "<meta name=\"robots\" content=\"nofollow\">\r\n    <style type=\"text/css\">\r\n      body "
     "{font-family:Arial,Helvetica,sans-serif;}\r\n      div.zentral {text-align:center;}\r\n      "
     "div.kleineschrift {font-size:0.8em;}\r\n      img {border:0;}\r\n      h1 "
     "{margin:0;color:#501080;}\r\n      .kopf {margin-right:10%; margin-left:10%;}\r\n      "
     "img.rr {margin-right:1em;}\r\n      img{border-radius: 18px;}\r\n</style>\r\n    <title>"},
    {Kopfstueck::Titel, nullptr},
    {Kopfstueck::Text, " "},
    {Kopfstueck::Datum, nullptr},
    {Kopfstueck::Text, " (Bildergalerie)</title>\r\n"},
    {Kopfstueck::Text, "  </head>\r\n"},
    {Kopfstueck::Text, "<body>\r\n"},
    {Kopfstueck::Text, "<div class=\"kopf\">\r\n"},
    {Kopfstueck::Text,
     "<!-- img class=\"rr\" src=\"???\" width=100 height=80 alt=\"Logo\" align=\"left\" -->\r\n"},
    {Kopfstueck::Text, "<!-- a href=\"../index.html\">Start</a -->\r\n"},
    {Kopfstueck::Text, "&nbsp; &nbsp; &nbsp; <!-- a href=\"../bilder.html\">Bilder</a -->\r\n"},
    {Kopfstueck::Text, "<h1>"},
    {Kopfstueck::Titel, nullptr},
    {Kopfstueck::Text, "</h1>\r\n"},
    {Kopfstueck::Text, "<hr>"},
    {Kopfstueck::Datum, nullptr},
    {Kopfstueck::Text, "\r\n\r\n"},
    {Kopfstueck::Text, "<hr>\r\n"},
    {Kopfstueck::Text, "<!-- Hier Beschreibung falls notwendig einfügen und mit \"<hr>\" (Linie) "
                       "abschließen) -->\r\n"},
    {Kopfstueck::Text, "\r\n\r\n\r\n\r\n\r\n"},
    {Kopfstueck::Text, "<!-- hr -->\r\n"},
    {Kopfstueck::Text, "</div><!-- kopf -->\r\n"},
    {Kopfstueck::Text,
     "<div class=\"zentral kleineschrift\">Klick auf Bild zeigt das Bild groß</div>\r\n"},
    {Kopfstueck::Text, "<div class=\"zentral\">"},
};
const Kopfstueck kopf_mooswald[] = {
    {Kopfstueck::Text,
     "<!DOCTYPE html>\r\n<html lang=\"de\">\r\n<head>\r\n <meta charset=\"utf-8\">\r\n <meta "
     "name=\"viewport\" content=\"width=device-width, initial-scale=1, user-scalable=yes\">\r\n    "
     "<meta name=\"robots\" content=\"nofollow\">\r\n    <style type=\"text/css\">\r\n      body "
     "{font-family:Arial,Helvetica,sans-serif;}\r\n      div.zentral {text-align:center;}\r\n      "
     "div.kleineschrift {font-size:0.8em;}\r\n      img {border:0;}\r\n      h1 "
     "{margin:0;color:#501080;}\r\n      .kopf {margin-right:10%; margin-left:10%;}\r\n      "
     "img.rr {margin-right:1em;}\r\n      img{border-radius: 18px;}\r\n    </style>\r\n    "
     "<title>Mooswald "},
    {Kopfstueck::Titel, nullptr},
    {Kopfstueck::Text, " "},
    {Kopfstueck::Datum, nullptr},
    {Kopfstueck::Text, "</title>\r\n"},
    {Kopfstueck::Text, "  </head>\r\n"},
    {Kopfstueck::Text, "<body><img src=\"../c12.php\" width=\"0\" height=\"0\" alt=\"\">\r\n"},
    {Kopfstueck::Text, "<div class=\"kopf\">\r\n"},
    {Kopfstueck::Text, "<table class=\"o\"><tr><td>\r\n"},
    {Kopfstueck::Text,
     "<img class=\"a\" src=\"../5logo_mooswald_15.gif\" width=88 height=98 alt=\"Wappen\">\r\n"},
    {Kopfstueck::Text, "</td>\r\n"},
    {Kopfstueck::Text, "<td>&nbsp;&nbsp;&nbsp;&nbsp;</td>\r\n"},
    {Kopfstueck::Text,
     "<td><img class=\"a\" src=\"../1zurueck.gif\" width=10 height=10 alt=\"Zur&uuml;ck\">\r\n"},
    {Kopfstueck::Text, "<a href=\"../index.html\">Mooswald</a>\r\n"},
    {Kopfstueck::Text, "&nbsp; &nbsp; &nbsp; <a href=\"../bilder.html\">Bilder</a>\r\n"},
    {Kopfstueck::Text, "<h2>"},
    {Kopfstueck::Titel, nullptr},
    {Kopfstueck::Text, "</h2>\r\n"},
    {Kopfstueck::Datum, nullptr},
    {Kopfstueck::Text, "\r\n"},
    {Kopfstueck::Text, "</td></tr></table>\r\n"},
    {Kopfstueck::Text, "<hr>\r\n"},
    {Kopfstueck::Text, "<!-- Hier Beschreibung falls notwendig einf&uuml;gen und mit \"<hr>\" "
                       "(Linie) abschlie&szlig;en) -->\r\n"},
    {Kopfstueck::Text, "<!-- hr -->\r\n"},
    {Kopfstueck::Text, "</div><!-- kopf -->\r\n"},
    {Kopfstueck::Text,
     "<div class=\"zentral kleineschrift\">Klick auf Bild zeigt das Bild gro&szlig;</div>\r\n"},
    {Kopfstueck::Text, "<div class=\"zentral\">"},
};
const Kopfstueck kopf_treffpunkt[] = {
    {Kopfstueck::Text,
     "<!DOCTYPE html>\r\n<html lang=\"de\">\r\n<head>\r\n <meta charset=\"utf-8\">\r\n <meta "
     "name=\"viewport\" content=\"width=device-width, initial-scale=1, user-scalable=yes\">\r\n    "
     "<meta name=\"robots\" content=\"nofollow\">\r\n    <style type=\"text/css\">\r\n      body "
     "{font-family:Arial,Helvetica,sans-serif;}\r\n      div.zentral {text-align:center;}\r\n      "
     "div.kleineschrift {font-size:0.8em;}\r\n      img {border:0;}\r\n      h1 "
     "{margin:0;color:#501080;}\r\n      .kopf {margin-right:10%; margin-left:10%;}\r\n      "
     "img.rr {margin-right:1em;}\r\n      img{border-radius: 18px;}\r\n    </style>\r\n    "
     "<title>Mooswald "},
    {Kopfstueck::Titel, nullptr},
    {Kopfstueck::Text, " "},
    {Kopfstueck::Datum, nullptr},
    {Kopfstueck::Text, "</title>\r\n"},
    {Kopfstueck::Text, "  </head>\r\n"},
    {Kopfstueck::Text, "<body><img src=\"../../c12.php\" width=\"0\" height=\"0\" alt=\"\">\r\n"},
    {Kopfstueck::Text, "<div class=\"kopf\">\r\n"},
    {Kopfstueck::Text, "<table class=\"o\"><tr><td>\r\n"},
    {Kopfstueck::Text,
     "<img class=\"a\" src=\"../../5logo_mooswald_15.gif\" width=88 height=98 alt=\"Wappen\">\r\n"},
    {Kopfstueck::Text, "</td>\r\n"},
    {Kopfstueck::Text, "<td>&nbsp;&nbsp;&nbsp;&nbsp;</td>\r\n"},
    {Kopfstueck::Text,
     "<td><img class=\"a\" src=\"../../1zurueck.gif\" width=10 height=10 alt=\"Zur&uuml;ck\">\r\n"},
    {Kopfstueck::Text, "<a href=\"../../index.html\">Mooswald</a>\r\n"},
    {Kopfstueck::Text, "&nbsp; &nbsp; &nbsp; <a href=\"../../bilder.html\">Bilder</a>\r\n"},
    {Kopfstueck::Text,
     "&nbsp; &nbsp; &nbsp; <a href=\"../../bilder_treffpunkt.html\">Bilder Lindenkreis</a>\r\n"},
    {Kopfstueck::Text, "<h2>"},
    {Kopfstueck::Titel, nullptr},
    {Kopfstueck::Text, "</h2>\r\n"},
    {Kopfstueck::Datum, nullptr},
    {Kopfstueck::Text, "\r\n"},
    {Kopfstueck::Text, "</td></tr></table>\r\n"},
    {Kopfstueck::Text, "<hr>\r\n"},
    {Kopfstueck::Text, "<!-- Hier Beschreibung falls notwendig einf&uuml;gen und mit \"<hr>\" "
                       "(Linie) abschlie&szlig;en) -->\r\n"},
    {Kopfstueck::Text, "<!-- hr -->\r\n"},
    {Kopfstueck::Text, "</div><!-- kopf -->\r\n"},
    {Kopfstueck::Text,
     "<div class=\"zentral kleineschrift\">Klick auf Bild zeigt das Bild gro&szlig;</div>\r\n"},
    {Kopfstueck::Text, "<div class=\"zentral\">"},
};
const Kopfstueck kopf_cafe[] = {
    {Kopfstueck::Text,
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n  <head>\r\n  "
     "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n    <meta "
     "name=\"robots\" content=\"nofollow\">\r\n    <style type=\"text/css\">\r\n      body "
     "{font-family:Arial,Helvetica,sans-serif;}\r\n      div.zentral {text-align:center;}\r\n      "
     "div.kleineschrift {font-size:0.8em;}\r\n      img {border:0;}\r\n      h1 "
     "{margin:0;color:#501080;}\r\n      .kopf {margin-right:10%; margin-left:10%;}\r\n      "
     "img.rr {margin-right:1em;}\r\n      img{border-radius: 18px;}\r\n    </style>\r\n    "
     "<title>Mooswald "},
    {Kopfstueck::Titel, nullptr},
    {Kopfstueck::Text, " "},
    {Kopfstueck::Datum, nullptr},
    {Kopfstueck::Text, "</title>\r\n"},
    {Kopfstueck::Text, "  </head>\r\n"},
    {Kopfstueck::Text, "<body><img src=\"../../c12.php\" width=\"0\" height=\"0\" alt=\"\">\r\n"},
    {Kopfstueck::Text, "<div class=\"kopf\">\r\n"},
    {Kopfstueck::Text, "<table class=\"o\"><tr><td>\r\n"},
    {Kopfstueck::Text,
     "<img class=\"a\" src=\"../../5logo_mooswald_15.gif\" width=88 height=98 alt=\"Wappen\">\r\n"},
    {Kopfstueck::Text, "</td>\r\n"},
    {Kopfstueck::Text, "<td>&nbsp;&nbsp;&nbsp;&nbsp;</td>\r\n"},
    {Kopfstueck::Text,
     "<td><img class=\"a\" src=\"../../1zurueck.gif\" width=10 height=10 alt=\"Zur&uuml;ck\">\r\n"},
    {Kopfstueck::Text, "<a href=\"../../index.html\">Mooswald</a>\r\n"},
    {Kopfstueck::Text, "&nbsp; &nbsp; &nbsp; <a href=\"../../bilder.html\">Bilder</a>\r\n"},
    {Kopfstueck::Text,
     "&nbsp; &nbsp; &nbsp; <a href=\"../../bilder_cafe.html\">Bilder Museumscafé</a>\r\n"},
    {Kopfstueck::Text, "<h2>"},
    {Kopfstueck::Titel, nullptr},
    {Kopfstueck::Text, "</h2>\r\n"},
    {Kopfstueck::Datum, nullptr},
    {Kopfstueck::Text, "\r\n"},
    {Kopfstueck::Text, "</td></tr></table>\r\n"},
    {Kopfstueck::Text, "<hr>\r\n"},
    {Kopfstueck::Text, "<!-- Hier Beschreibung falls notwendig einf&uuml;gen und mit \"<hr>\" "
                       "(Linie) abschlie&szlig;en) -->\r\n"},
    {Kopfstueck::Text, "<!-- hr -->\r\n"},
    {Kopfstueck::Text, "</div><!-- kopf -->\r\n"},
    {Kopfstueck::Text,
     "<div class=\"zentral kleineschrift\">Klick auf Bild zeigt das Bild gro&szlig;</div>\r\n"},
    {Kopfstueck::Text, "<div class=\"zentral\">"},
};

// The beginning of every picture page, up to its title: it also tells a page of a gallery
// from a file of the user's that happens to have its name.
constexpr char seitenanfang[] =
    "<!DOCTYPE html>\r\n<html lang=\"de\">\r\n  <head>\r\n    <meta charset=\"utf-8\">\r\n    "
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n    <style "
    "type=\"text/css\">\r\n       body {font-family:Arial,Helvetica,sans-serif;font-size:0.75em;  "
    "      background-color:black;margin:0;padding:0;}\r\n       a:link {color:white;}\r\n       "
    "a:visited {color:white;}\r\n       .gr {font-size:1.5em;font-weight:bold;}\r\n        "
    "p{color:white;margin:0;margin-bottom:-1em;}        img{border-radius: 18px;}\r\n       "
    ".zentral {text-align:center;}\r\n     </style>\r\n    <title>";

// The comment in every thumbnail of a gallery.
constexpr char vorschaumarke[] = "kelvo Bildergalerie";

template <size_t N>
QString zusammensetzen(const Kopfstueck (&stuecke)[N], const QString& titel, const QString& datum)
{
    QString s;
    for (const Kopfstueck& k : stuecke) {
        if (k.art == Kopfstueck::Titel)
            s += titel;
        else if (k.art == Kopfstueck::Datum)
            s += datum;
        else
            s += QString::fromUtf8(k.text);
    }
    return s;
}

const QString zeilenende = QStringLiteral("\r\n");

// Lines written with CR LF after each, the last one included.
QByteArray alsZeilen(const QStringList& zeilen)
{
    return (zeilen.join(zeilenende) + zeilenende).toUtf8();
}

QString basisname(const QString& name)
{
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt > 0 ? name.left(punkt) : name;
}

} // namespace

QString Seitenname(const QString& text)
{
    QByteArray s = text.toLower().toUtf8();
    for (char& c : s) {
        if (!((c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z')))
            c = '_';
    }
    s.replace("__", "_");
    s.replace("__", "_");
    return QString::fromLatin1(s);
}

QString nur_Ziffern(const QString& text)
{
    QString z;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            z += c;
    }
    return z;
}

QString Bildseite_Name(const QString& name, const QString& uebersicht)
{
    if (name == uebersicht)
        return uebersicht;
    const QString datei = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return QStringLiteral("zzz_") + kelvo::endungErsetzen(datei, QStringLiteral(".html"));
}

namespace kelvo
{

QString galeriekopf(Galeriekopf art, const QString& titel, const QString& datum)
{
    switch (art) {
    case Galeriekopf::Mooswald:
        return zusammensetzen(kopf_mooswald, titel, datum);
    case Galeriekopf::Lindenkreis:
        return zusammensetzen(kopf_treffpunkt, titel, datum);
    case Galeriekopf::Cafe:
        return zusammensetzen(kopf_cafe, titel, datum);
    case Galeriekopf::Allgemein:
        break;
    }
    return zusammensetzen(kopf_generisch, titel, datum);
}

QString bildseite(const QString& titel, int nummer, const QString& vorherigeSeite,
                  const QString& uebersicht, const QString& naechsteSeite, const QString& bildname)
{
    const QString naechste = urlPfad(naechsteSeite);
    return QString::fromLatin1(seitenanfang) + titel + QStringLiteral(" Bild: ") +
           QString::number(nummer) + QStringLiteral("</title>\r\n") +
           QStringLiteral("  </head>\r\n") + QStringLiteral("<body class=\"zentral\">\r\n") +
           QStringLiteral("<a href=\"") + urlPfad(vorherigeSeite) +
           QStringLiteral(
               "\"><span class=\"gr\">V</span>orhergehendes Bild</a> &nbsp; &nbsp; \r\n") +
           QStringLiteral("<a href=\"") + urlPfad(uebersicht) +
           QStringLiteral("\"><span class=\"gr\">Ü</span>bersicht</a> &nbsp; &nbsp; \r\n") +
           QStringLiteral("<a href=\"") + naechste +
           QStringLiteral("\"><span class=\"gr\">N</span>ächstes Bild (=Klick auf Bild)</a>\r\n") +
           QStringLiteral("<p></p>\r\n") + QStringLiteral("<br><a href=\"") + naechste +
           QStringLiteral("\"><img border=\"0\" src=\"") + urlPfad(bildname) +
           QStringLiteral("\" alt=\"") + htmlAttribut(bildname) + QStringLiteral("\"></a>\r\n") +
           QStringLiteral("</body>\r\n") + QStringLiteral("</html>");
}

QString uebersichtszeile(const QString& seite, const QString& vorschau, const QString& masse,
                         const QString& bildname)
{
    return QStringLiteral("<a href=\"") + urlPfad(seite) + QStringLiteral("\">") +
           QStringLiteral("<img src=\"") + urlPfad(vorschau) + QStringLiteral("\" ") + masse +
           QStringLiteral(" alt=\"") + nur_Ziffern(bildname) + QStringLiteral("\"> </a>");
}

QString vorschauMasse(QSize groesse)
{
    if (!groesse.isValid() || groesse.isEmpty())
        return QString();
    return QStringLiteral("width=\"") + QString::number(groesse.width()) +
           QStringLiteral("\" height=\"") + QString::number(groesse.height()) +
           QStringLiteral("\" ");
}

bool istGaleriedatei(const QString& name)
{
    return name.startsWith(QLatin1String("zz_")) || name.startsWith(QLatin1String("zzz_"));
}

QList<Galeriebild>
galeriebilder(const QStringList& namen,
              const std::function<bool(const QString& vorschau, const QString& seite)>& frei)
{
    QList<Galeriebild> bilder;
    QSet<QString> vergeben;
    for (const QString& name : namen) {
        if (istGaleriedatei(name))
            continue;
        // A second picture of the same base name takes its extension into its names, and a
        // number where even that is taken.
        const QString basis = basisname(name);
        const QString endung = name.mid(basis.size() + 1);
        const auto vorschau = [](const QString& e) {
            return QStringLiteral("zz_") + e + QStringLiteral(".jpg");
        };
        const auto seite = [](const QString& e) {
            return QStringLiteral("zzz_") + e + QStringLiteral(".html");
        };
        QString eigene = basis;
        for (int n = 1; vergeben.contains(eigene.toLower()) ||
                        (frei && !frei(vorschau(eigene), seite(eigene)));
             ++n) {
            eigene = basis + QLatin1Char('_') + endung;
            if (n > 1)
                eigene += QLatin1Char('_') + QString::number(n);
        }
        vergeben.insert(eigene.toLower());
        bilder.append({name, vorschau(eigene), seite(eigene)});
    }
    return bilder;
}

QByteArray vorschaubildMarkieren(const QByteArray& jpeg)
{
    if (jpeg.isEmpty())
        return jpeg;
    const QByteArray text(vorschaumarke);
    QByteArray kommentar("\xFF\xFE", 2);
    kommentar += char((text.size() + 2) >> 8);
    kommentar += char((text.size() + 2) & 0xFF);
    return segmentEinfuegen(jpeg, kommentar + text);
}

bool istGaleriedateiVonKelvo(const QString& pfad)
{
    QFile datei;
    if (!regulaereDateiOeffnen(pfad, datei))
        return false;
    // Both marks lie in the first bytes of a file.
    const QByteArray anfang = datei.read(4096);
    if (anfang.startsWith(seitenanfang))
        return true;
    return jpegKommentare(anfang).contains(QByteArray(vorschaumarke));
}

void Bildergalerie_erzeugen(Galeriekopf art, const QString& ordnerText, const Galerieumgebung& u)
{
    const QString ordner = mitTrenner(ordnerText);
    const auto fortschritt = [&u](const QString& text) {
        if (u.fortschritt)
            u.fortschritt(text);
    };
    const auto entitaeten = [&u](const QString& text) {
        return u.entitaeten ? u.entitaeten(text) : text;
    };
    fortschritt(QStringLiteral(" "));
    if (!Frage(QStringLiteral("Bildergalerie erzeugen?"),
               QStringLiteral("Empfehlung: Vorher diese Bilder sichern und die Bilder hier mit "
                              "dem vorhergehenden Menü auf eine Breite/Höhe von 1000px zu "
                              "verkleinern."))) {
        fortschritt(QString());
        return;
    }
    // Names end up in links: simple names first, then the list is taken once for the run.
    Ordner_vereinfachen(ordner);
    Ordner_zeigen(ordner);
    const QStringList namen = ordnerAuflisten(ordner, Sortierart).bildnamen;
    QList<Galeriebild> bilder = galeriebilder(namen);

    const QString schluessel = QStringLiteral("Name der Bildergalerie");
    QString titel = Einstellung_lesen(schluessel);
    if (titel.isEmpty())
        titel = QStringLiteral("Geburtstag Onkel Fritz");
    if (!Eingabe(titel, QStringLiteral("Überschrift der Galerie"))) {
        fortschritt(QString());
        return;
    }
    Einstellung_schreiben(schluessel, titel);
    QString datum = QStringLiteral("9. Juli 2014");
    if (!bilder.isEmpty())
        datum = Dateidatum_Text(ordner + bilder.first().bild).left(10);
    if (!Eingabe(datum, QStringLiteral("Wann wurden die Aufnahmen gemacht?\r\nZum Beispiel: \"9. "
                                       "Juli 2014\" oder \"Herbst 2014\""))) {
        fortschritt(QString());
        return;
    }
    const QString uebersicht = Seitenname(datum) + QStringLiteral(".html");
    if (QFileInfo::exists(ordner + uebersicht) &&
        !Frage(QStringLiteral("Die Übersichtsseite \"") + uebersicht +
                   QStringLiteral("\" gibt es schon."),
               QStringLiteral("Soll sie durch die neue Galerie ersetzt werden?"))) {
        fortschritt(QString());
        return;
    }
    // A file of the user's under a thumbnail's or page's name (a photo zz_urlaub.jpg beside
    // urlaub.png) is replaced only when the user says so; otherwise that picture's files take
    // other names.
    const auto fremd = [&ordner](const QString& name) {
        const QFileInfo info(ordner + name);
        return (info.exists() || info.isSymLink()) && !istGaleriedateiVonKelvo(ordner + name);
    };
    QStringList fremde;
    for (const Galeriebild& b : bilder) {
        for (const QString& name : {b.vorschau, b.seite}) {
            if (fremd(name))
                fremde.append(name);
        }
    }
    if (!fremde.isEmpty() &&
        !Frage(QStringLiteral("Dateien ersetzen?"),
               QStringLiteral("Diese Dateien hat nicht die Bildergalerie geschrieben:\r\n") +
                   fremde.join(zeilenende) +
                   QStringLiteral("\r\n\r\nSollen sie durch Vorschaubilder und Seiten der Galerie "
                                  "ersetzt werden? Bei \"Nein\" bleiben sie, und die Galerie "
                                  "nimmt andere Namen."))) {
        bilder = galeriebilder(namen, [&fremd](const QString& vorschau, const QString& seite) {
            return !fremd(vorschau) && !fremd(seite);
        });
    }

    // Thumbnails first, on all cores. Only a picture whose thumbnail was written gets a page
    // and a place in the overview, so no link leads to a missing or placeholder thumbnail.
    const int n = int(bilder.size());
    std::vector<QSize> groessen(static_cast<size_t>(n));
    QStringList fehler;
    Stapelauftrag vorschauen;
    vorschauen.anzahl = n;
    vorschauen.warten = u.warten;
    vorschauen.arbeit = [&](int i) -> QString {
        const Galeriebild& b = bilder[i];
        const QImage vorschau = vorschaubildLaden(ordner + b.bild, 200);
        if (vorschau.isNull())
            return QStringLiteral("Kann \"") + ordner + b.bild +
                   QStringLiteral("\" nicht einlesen!");
        QString grund;
        const QByteArray jpeg = vorschaubildMarkieren(alsJpeg(vorschau, 80));
        if (jpeg.isEmpty() || !atomarSchreiben(ordner + b.vorschau, jpeg, &grund))
            return ordner + b.vorschau + QStringLiteral(" Nicht gespeichert! ") + grund;
        groessen[size_t(i)] = vorschau.size();
        return QString();
    };
    vorschauen.fertig = [&](int i, const QString&) {
        fortschritt(ordner + bilder[i].vorschau);
        return true;
    };
    fehler += stapelAbarbeiten(vorschauen).fehler;
    // One tone for the whole series: a tone per picture would take longer than the pictures.
    if (n > 0)
        Signalton();

    // The pages, linked among the pictures that have a thumbnail.
    std::vector<int> mitVorschau;
    for (int i = 0; i < n; ++i) {
        if (groessen[size_t(i)].isValid())
            mitVorschau.push_back(i);
    }
    const int m = int(mitVorschau.size());
    const auto seiteVon = [&](int k) {
        return k < 0 || k >= m ? uebersicht : bilder[mitVorschau[size_t(k)]].seite;
    };
    std::vector<char> seiteGeschrieben(size_t(m), 0);
    Stapelauftrag seiten;
    seiten.anzahl = m;
    seiten.warten = u.warten;
    seiten.arbeit = [&](int k) -> QString {
        const Galeriebild& b = bilder[mitVorschau[size_t(k)]];
        const QString seite =
            bildseite(titel, k + 1, seiteVon(k - 1), uebersicht, seiteVon(k + 1), b.bild);
        QString grund;
        if (!atomarSchreiben(ordner + b.seite, alsZeilen({entitaeten(seite)}), &grund))
            return ordner + b.seite + QStringLiteral(" Nicht gespeichert! ") + grund;
        seiteGeschrieben[size_t(k)] = 1;
        return QString();
    };
    fehler += stapelAbarbeiten(seiten).fehler;

    QStringList zeilen{galeriekopf(art, titel, datum)};
    QStringList breiten;
    std::vector<int> inUebersicht;
    for (int k = 0; k < m; ++k) {
        if (!seiteGeschrieben[size_t(k)])
            continue;
        const int i = mitVorschau[size_t(k)];
        const Galeriebild& b = bilder[i];
        inUebersicht.push_back(i);
        breiten.append(QString::number(groessen[size_t(i)].width()));
        zeilen.append(
            uebersichtszeile(b.seite, b.vorschau, vorschauMasse(groessen[size_t(i)]), b.bild));
    }

    const QStringList schluss{QStringLiteral("</div><!-- zentral -->\r\n</body>"),
                              QStringLiteral("</html>")};
    const auto uebersichtSchreiben = [&] {
        QString grund;
        if (!atomarSchreiben(ordner + uebersicht,
                             alsZeilen({entitaeten((zeilen + schluss).join(zeilenende))}),
                             &grund)) {
            fehler.append(ordner + uebersicht + QStringLiteral(" Nicht gespeichert! ") + grund);
            return;
        }
        if (u.oeffnen)
            u.oeffnen(ordner + uebersicht);
    };
    uebersichtSchreiben();
    if (!fehler.isEmpty()) {
        Fehler(fehler.join(QLatin1Char('\r')));
        fehler.clear();
    }

    const bool gleich = Frage(
        QStringLiteral("Alle Vorschaubilder auf die gleiche Breite bringen"),
        QStringLiteral("Die Bilder im Hochformat werden entsprechend verbreitert.\r\nProbieren Sie "
                       "es aus, was besser ist.\r\nDie Breite der Bilder beträgt:\r\n") +
            breiten.join(zeilenende));
    if (gleich) {
        int breiteste = 0;
        for (const QString& b : breiten)
            breiteste = std::max(breiteste, b.toInt());
        bool verbreitert = false;
        for (const int i : inUebersicht) {
            const QString pfad = ordner + bilder[i].vorschau;
            QImageReader leser(pfad);
            QImage vorschau;
            if (!leser.read(&vorschau))
                continue;
            const int w = vorschau.width();
            const int h = vorschau.height();
            if (h < w || w == breiteste)
                continue;
            QString grund;
            const QByteArray jpeg =
                vorschaubildMarkieren(alsJpeg(vorschaubildVerbreitern(vorschau, breiteste), 80));
            if (jpeg.isEmpty() || !atomarSchreiben(pfad, jpeg, &grund)) {
                fehler.append(pfad + QStringLiteral(" Nicht gespeichert! ") + grund);
                continue;
            }
            verbreitert = true;
            const QString alt = QStringLiteral("width=\"%1\"").arg(w);
            const QString neu = QStringLiteral("width=\"%1\"").arg(breiteste);
            const QString verweis = urlPfad(bilder[i].vorschau);
            for (QString& zeile : zeilen) {
                const qsizetype stelle = zeile.contains(verweis) ? zeile.indexOf(alt) : -1;
                if (stelle >= 0)
                    zeile.replace(stelle, alt.size(), neu);
            }
        }
        if (verbreitert)
            Signalton();
        uebersichtSchreiben();
        if (!fehler.isEmpty())
            Fehler(fehler.join(QLatin1Char('\r')));
    }
    fortschritt(QString());
    if (gleich)
        Ordner_einlesen(ordner);
}

} // namespace kelvo
