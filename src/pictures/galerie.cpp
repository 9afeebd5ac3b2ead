#include "pictures/galerie.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/ordner.h"
#include "core/ordnerbefehle.h"
#include "core/programm.h"
#include "core/signaltoene.h"
#include "core/stapel.h"
#include "pictures/bilddatei.h"
#include "pictures/jpegdrehung.h"
#include "pictures/vorlage.h"
#include "pictures/vorschaubild.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The beginning of every picture page, up to its title: it also tells a page of a gallery
// from a file of the user's that happens to have its name.
QByteArray seitenanfang()
{
    static const QByteArray anfang = [] {
        const QString seite = kelvo::vorlageLaden(QStringLiteral("bildseite"));
        return seite.left(seite.indexOf(QLatin1String("{{"))).toUtf8();
    }();
    return anfang;
}

// The comment in every thumbnail of a gallery.
constexpr char vorschaumarke[] = "kelvo Bildergalerie";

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

QString galeriekopf(Galeriekopf art, const QString& titel, const QString& datum,
                    const QString& eigenerKopf)
{
    QString name = QStringLiteral("kopf_allgemein");
    switch (art) {
    case Galeriekopf::Mooswald:
        name = QStringLiteral("kopf_mooswald");
        break;
    case Galeriekopf::Lindenkreis:
        name = QStringLiteral("kopf_lindenkreis");
        break;
    case Galeriekopf::Cafe:
        name = QStringLiteral("kopf_cafe");
        break;
    case Galeriekopf::Allgemein:
        if (!eigenerKopf.isEmpty())
            name.clear();
        break;
    }
    return vorlageFuellen(name.isEmpty() ? eigenerKopf : vorlageLaden(name),
                          {{QStringLiteral("titel"), Vorlagenwert::markup(titel)},
                           {QStringLiteral("datum"), Vorlagenwert::markup(datum)}});
}

QString eigenerGaleriekopf(const QString& programmordner)
{
    QByteArray bytes;
    if (!regulaereDateiLesen(mitTrenner(programmordner) + QStringLiteral("galeriekopf.html"),
                             bytes))
        return QString();
    // A head written by an older editor may be Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString bildseite(const QString& titel, int nummer, const QString& vorherigeSeite,
                  const QString& uebersicht, const QString& naechsteSeite, const QString& bildname)
{
    static const QString seite = vorlageLaden(QStringLiteral("bildseite"));
    return vorlageFuellen(seite,
                          {{QStringLiteral("titel"), Vorlagenwert::markup(titel)},
                           {QStringLiteral("nummer"), Vorlagenwert::zahl(nummer)},
                           {QStringLiteral("vorherige"), Vorlagenwert::verweis(vorherigeSeite)},
                           {QStringLiteral("uebersicht"), Vorlagenwert::verweis(uebersicht)},
                           {QStringLiteral("naechste"), Vorlagenwert::verweis(naechsteSeite)},
                           {QStringLiteral("bild"), Vorlagenwert::verweis(bildname)},
                           {QStringLiteral("alt"), Vorlagenwert::attribut(bildname)}});
}

QString uebersichtszeile(const QString& seite, const QString& vorschau, const QString& masse,
                         const QString& bildname)
{
    static const QString zeile = vorlageLaden(QStringLiteral("uebersichtszeile"));
    return vorlageFuellen(zeile,
                          {{QStringLiteral("seite"), Vorlagenwert::verweis(seite)},
                           {QStringLiteral("vorschau"), Vorlagenwert::verweis(vorschau)},
                           {QStringLiteral("masse"), Vorlagenwert::markup(masse)},
                           {QStringLiteral("nummer"), Vorlagenwert::text(nur_Ziffern(bildname))}});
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
    if (anfang.startsWith(seitenanfang()))
        return true;
    return jpegKommentare(anfang).contains(QByteArray(vorschaumarke));
}

namespace
{

// A gallery once its questions are answered: the thumbnails, then the pages, then the overview
// page, each phase started by the end of the one before. It holds what the phases need after
// the command has returned.
struct Galerielauf {
    Galerieumgebung u;
    Galeriekopf art = Galeriekopf::Allgemein;
    QString ordner;
    QString titel;
    QString datum;
    QString uebersicht;
    QList<Galeriebild> bilder;
    // The size of each picture's thumbnail, invalid where none was written.
    std::vector<QSize> groessen;
    // The pictures with a thumbnail, and which of them got their page.
    std::vector<int> mitVorschau;
    std::vector<char> seiteGeschrieben;
    QStringList fehler;

    void fortschritt(const QString& text) const
    {
        if (u.fortschritt)
            u.fortschritt(text);
    }
    QString entitaeten(const QString& text) const
    {
        return u.entitaeten ? u.entitaeten(text) : text;
    }
    // The page of the k-th picture with a thumbnail; before the first and after the last the
    // overview.
    QString seiteVon(int k) const
    {
        const int m = int(mitVorschau.size());
        return k < 0 || k >= m ? uebersicht : bilder[mitVorschau[size_t(k)]].seite;
    }

    static void vorschauenStarten(const std::shared_ptr<Galerielauf>& g, Stapellauf& lauf);
    static void seitenStarten(const std::shared_ptr<Galerielauf>& g, Stapellauf& lauf);
    void abschliessen();
};

void Galerielauf::vorschauenStarten(const std::shared_ptr<Galerielauf>& g, Stapellauf& lauf)
{
    // Only a picture whose thumbnail was written gets a page and a place in the overview, so
    // no link leads to a missing or placeholder thumbnail.
    const int n = int(g->bilder.size());
    g->groessen.assign(size_t(n), QSize());
    Stapelauftrag vorschauen;
    vorschauen.anzahl = n;
    vorschauen.arbeit = [g](int i) -> QString {
        const Galeriebild& b = g->bilder[i];
        const QImage vorschau = vorschaubildLaden(g->ordner + b.bild, 200);
        if (vorschau.isNull())
            return QStringLiteral("Kann \"") + g->ordner + b.bild +
                   QStringLiteral("\" nicht einlesen!");
        QString grund;
        const QByteArray jpeg = vorschaubildMarkieren(alsJpeg(vorschau, 80));
        if (jpeg.isEmpty() || !atomarSchreiben(g->ordner + b.vorschau, jpeg, &grund))
            return g->ordner + b.vorschau + QStringLiteral(" Nicht gespeichert! ") + grund;
        g->groessen[size_t(i)] = vorschau.size();
        return QString();
    };
    vorschauen.fertig = [g](int i, const QString&) {
        g->fortschritt(g->ordner + g->bilder[i].vorschau);
        return true;
    };
    vorschauen.ende = [g, &lauf](const Stapelergebnis& ergebnis) {
        g->fehler += ergebnis.fehler;
        // One tone for the whole series: a tone per picture would take longer than the
        // pictures.
        if (!g->bilder.isEmpty())
            Signalton();
        seitenStarten(g, lauf);
    };
    lauf.starten(std::move(vorschauen));
}

void Galerielauf::seitenStarten(const std::shared_ptr<Galerielauf>& g, Stapellauf& lauf)
{
    // The pages, linked among the pictures that have a thumbnail.
    for (int i = 0; i < int(g->bilder.size()); ++i) {
        if (g->groessen[size_t(i)].isValid())
            g->mitVorschau.push_back(i);
    }
    g->seiteGeschrieben.assign(g->mitVorschau.size(), 0);
    Stapelauftrag seiten;
    seiten.anzahl = int(g->mitVorschau.size());
    seiten.arbeit = [g](int k) -> QString {
        const Galeriebild& b = g->bilder[g->mitVorschau[size_t(k)]];
        const QString seite = bildseite(g->titel, k + 1, g->seiteVon(k - 1), g->uebersicht,
                                        g->seiteVon(k + 1), b.bild);
        QString grund;
        if (!atomarSchreiben(g->ordner + b.seite, alsZeilen({g->entitaeten(seite)}), &grund))
            return g->ordner + b.seite + QStringLiteral(" Nicht gespeichert! ") + grund;
        g->seiteGeschrieben[size_t(k)] = 1;
        return QString();
    };
    seiten.ende = [g](const Stapelergebnis& ergebnis) {
        g->fehler += ergebnis.fehler;
        g->abschliessen();
    };
    lauf.starten(std::move(seiten));
}

void Galerielauf::abschliessen()
{
    QStringList zeilen{galeriekopf(art, titel, datum, eigenerGaleriekopf(Programmordner()))};
    QStringList breiten;
    std::vector<int> inUebersicht;
    for (int k = 0; k < int(mitVorschau.size()); ++k) {
        if (!seiteGeschrieben[size_t(k)])
            continue;
        const int i = mitVorschau[size_t(k)];
        const Galeriebild& b = bilder[i];
        inUebersicht.push_back(i);
        breiten.append(QString::number(groessen[size_t(i)].width()));
        zeilen.append(
            uebersichtszeile(b.seite, b.vorschau, vorschauMasse(groessen[size_t(i)]), b.bild));
    }
    const QString schluss = vorlageLaden(QStringLiteral("uebersicht_ende"));
    const auto uebersichtSchreiben = [&] {
        QString grund;
        if (!atomarSchreiben(
                ordner + uebersicht,
                alsZeilen({entitaeten((zeilen + QStringList{schluss}).join(zeilenende))}),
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

} // namespace

void Bildergalerie_erzeugen(Galeriekopf art, const QString& ordnerText, const Galerieumgebung& u,
                            Stapellauf& lauf)
{
    const QString ordner = mitTrenner(ordnerText);
    const auto fortschritt = [&u](const QString& text) {
        if (u.fortschritt)
            u.fortschritt(text);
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

    const auto g = std::make_shared<Galerielauf>();
    g->u = u;
    g->art = art;
    g->ordner = ordner;
    g->titel = titel;
    g->datum = datum;
    g->uebersicht = uebersicht;
    g->bilder = bilder;
    Galerielauf::vorschauenStarten(g, lauf);
}

} // namespace kelvo
