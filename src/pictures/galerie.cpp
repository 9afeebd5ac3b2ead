/*
 * Makes the HTML picture gallery of a folder. Bildergalerie_erzeugen asks its questions and picks
 * each picture's file names with galeriebilder, then hands a shared Galerielauf to the batch run.
 * The run goes in three phases, each started by the end of the one before: thumbnails
 * (vorschauenStarten), pages (seitenStarten), then the overview and the optional widening
 * (abschliessen). The page and line builders fill templates, and the marks written into thumbnails
 * and recognised in pages let a later run tell its own files from the user's.
 */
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
#include "pictures/ortsangaben.h"
#include "pictures/tiffkodierung.h"
#include "pictures/vorlage.h"
#include "pictures/vorschaubild.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// The beginnings of the picture pages of both layouts, up to their titles: they also tell a
// page of a gallery from a file of the user's that happens to have its name.
bool seiteVonKelvo(const QByteArray& anfang)
{
    // Built once, on the first call: each template's text before its first "{{". A template
    // without any placeholder is compared whole, since left(-1) returns the whole string.
    static const QList<QByteArray> anfaenge = [] {
        QList<QByteArray> a;
        for (const char* name : {"bildseite", "handy_bildseite"}) {
            const QString seite = kelvo::vorlageLaden(QLatin1String(name));
            a.append(seite.left(seite.indexOf(QLatin1String("{{"))).toUtf8());
        }
        return a;
    }();
    return std::any_of(anfaenge.begin(), anfaenge.end(),
                       [&anfang](const QByteArray& a) { return anfang.startsWith(a); });
}

// The comment in every thumbnail of a gallery.
constexpr char vorschaumarke[] = "kelvo Bildergalerie";

// CR LF both joins and ends the lines of every page and overview written here.
const QString zeilenende = QStringLiteral("\r\n");

// Lines written with CR LF after each, the last one included.
QByteArray alsZeilen(const QStringList& zeilen)
{
    // {"a", "b"} gives "a\r\nb\r\n".
    return (zeilen.join(zeilenende) + zeilenende).toUtf8();
}

QString basisname(const QString& name)
{
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 (".hidden") or no dot at all keeps the whole name as base.
    return punkt > 0 ? name.left(punkt) : name;
}

// The gallery links the originals, and a position in them goes onto the web with them: the
// first question says how many carry one. Empty when none does.
QString ortsangabenHinweis(const QString& ordner)
{
    int anzahl = 0;
    // Earlier gallery files are left out, so their thumbnails are not counted as pictures.
    for (const QString& name : kelvo::ordnerAuflisten(ordner, Sortierart).bildnamen) {
        if (!kelvo::istGaleriedatei(name) && kelvo::dateiHatOrtsangaben(ordner + name))
            ++anzahl;
    }
    if (anzahl == 0)
        return QString();
    // Starts with two line breaks because it is appended to the first question's text.
    return QStringLiteral("\r\n\r\nAchtung: ") +
           (anzahl == 1 ? QStringLiteral("1 Bild enthält")
                        : QString::number(anzahl) + QStringLiteral(" Bilder enthalten")) +
           QStringLiteral(" Ortsangaben (GPS). Die Galerie verlinkt die Originale, so kommt der "
                          "Aufnahmeort mit ihnen ins Netz.");
}

} // namespace

QString Seitenname(const QString& text)
{
    // Each byte of a multi-byte UTF-8 character fails the ASCII tests and becomes its own "_".
    QByteArray s = text.toLower().toUtf8();
    for (char& c : s) {
        if (!((c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z')))
            c = '_';
    }
    // Each pass halves runs of "_", so runs of up to four end as one, while a run of five ends as
    // two. "9. Juli 2014" gives "9__juli_2014", then "9_juli_2014".
    s.replace("__", "_");
    s.replace("__", "_");
    return QString::fromLatin1(s);
}

QString nur_Ziffern(const QString& text)
{
    QString z;
    for (QChar c : text) {
        // Only ASCII digits count; "img_0042.jpg" gives "0042".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            z += c;
    }
    return z;
}

QString Bildseite_Name(const QString& name, const QString& uebersicht)
{
    if (name == uebersicht)
        return uebersicht;
    // With no '/', lastIndexOf gives -1 and mid(0) keeps the whole name.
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
    case Galeriekopf::Handy:
        name = QStringLiteral("handy_kopf");
        break;
    case Galeriekopf::Allgemein:
        // Only the generic head gives way to the user's own; the site heads and the phone head
        // ignore eigenerKopf.
        if (!eigenerKopf.isEmpty())
            name.clear();
        break;
    }
    // An empty name stands for "use eigenerKopf", so the user's head is filled with the same title
    // and date values as a template.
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
    // A single invalid UTF-8 sequence makes the whole file be read as Latin-1.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString bildseite(const QString& titel, int nummer, const QString& vorherigeSeite,
                  const QString& uebersicht, const QString& naechsteSeite, const QString& bildname)
{
    // Loaded once per process on the first call; later calls reuse this text.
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

QString handyBildseite(const QString& titel, int nummer, const QString& vorherigeSeite,
                       const QString& uebersicht, const QString& naechsteSeite,
                       const QString& bildname, QSize groesse, const QString& alt)
{
    static const QString seite = vorlageLaden(QStringLiteral("handy_bildseite"));
    return vorlageFuellen(seite,
                          {{QStringLiteral("titel"), Vorlagenwert::markup(titel)},
                           {QStringLiteral("nummer"), Vorlagenwert::zahl(nummer)},
                           {QStringLiteral("vorherige"), Vorlagenwert::verweis(vorherigeSeite)},
                           {QStringLiteral("uebersicht"), Vorlagenwert::verweis(uebersicht)},
                           {QStringLiteral("naechste"), Vorlagenwert::verweis(naechsteSeite)},
                           {QStringLiteral("bild"), Vorlagenwert::verweis(bildname)},
                           {QStringLiteral("masse"), Vorlagenwert::markup(vorschauMasse(groesse))},
                           {QStringLiteral("alt"), Vorlagenwert::attribut(alt)}});
}

QString handyUebersichtszeile(const QString& seite, const QString& vorschau,
                              const QString& vorschau2x, const QString& masse, const QString& alt,
                              int stelle)
{
    static const QString zeile = vorlageLaden(QStringLiteral("handy_zeile"));
    // About the first screen of a phone loads at once.
    const QString laden = stelle >= 8 ? QStringLiteral(" loading=\"lazy\"") : QString();
    return vorlageFuellen(zeile, {{QStringLiteral("seite"), Vorlagenwert::verweis(seite)},
                                  {QStringLiteral("vorschau"), Vorlagenwert::verweis(vorschau)},
                                  {QStringLiteral("vorschau2x"), Vorlagenwert::verweis(vorschau2x)},
                                  {QStringLiteral("masse"), Vorlagenwert::markup(masse)},
                                  {QStringLiteral("alt"), Vorlagenwert::attribut(alt)},
                                  {QStringLiteral("laden"), Vorlagenwert::markup(laden)}});
}

QString bildbeschreibung(const QString& pfad)
{
    QFile datei;
    QByteArray anfang;
    // An unreadable file leaves anfang empty, so the EXIF lookup finds nothing and the file name
    // is returned.
    if (regulaereDateiOeffnen(pfad, datei))
        anfang = datei.read(128 * 1024);
    // A JPEG's EXIF comes from its segment without the segment's first four bytes. Other files
    // (RAW, which begin like TIFF) are prefixed with "Exif\0\0" and read as TIFF data directly.
    const Exifangaben a =
        exifAngaben(anfang.startsWith("\xFF\xD8") ? exifSegment(anfang).mid(4)
                                                  : QByteArray("Exif\0\0", 6) + anfang);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(a.beschreibung);
    // Bytes that are not valid UTF-8 are taken as Latin-1.
    if (utf8.hasError())
        text = QString::fromLatin1(a.beschreibung);
    // What some cameras write into every photo describes none.
    static const QStringList leer = {QStringLiteral("OLYMPUS DIGITAL CAMERA"),
                                     QStringLiteral("SONY DSC"), QStringLiteral("DIGITAL CAMERA")};
    // Compared trimmed and ignoring case, so " sony dsc " is dropped as well.
    if (leer.contains(text.trimmed(), Qt::CaseInsensitive))
        text.clear();
    // The title is used only when the description is empty or blank after the filter above.
    if (text.trimmed().isEmpty())
        text = a.titel;
    text = text.simplified();
    return text.isEmpty() ? pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1) : text;
}

QString vorschauMasse(QSize groesse)
{
    // QSize(200, 150) gives `width="200" height="150" ` with a trailing space; a zero or negative
    // side gives an empty text.
    if (!groesse.isValid() || groesse.isEmpty())
        return QString();
    return QStringLiteral("width=\"") + QString::number(groesse.width()) +
           QStringLiteral("\" height=\"") + QString::number(groesse.height()) +
           QStringLiteral("\" ");
}

bool istGaleriedatei(const QString& name)
{
    // Both prefixes are needed: "zzz_" does not start with "zz_", since its third character is
    // 'z'.
    return name.startsWith(QLatin1String("zz_")) || name.startsWith(QLatin1String("zzz_"));
}

QList<Galeriebild> galeriebilder(const QStringList& namen,
                                 const std::function<bool(const QString& datei)>& frei,
                                 bool doppelt)
{
    // Each picture's names are settled in list order, so an earlier picture keeps the plain names
    // and a later one of the same base name gives way.
    QList<Galeriebild> bilder;
    // The gallery's file names given so far, in lower case: a second thumbnail "zz_a_2x.jpg"
    // must not meet the thumbnail of a picture "a_2x.png" either.
    QSet<QString> vergeben;
    for (const QString& name : namen) {
        if (istGaleriedatei(name))
            continue;
        // A second picture of the same base name takes its extension into its names, and a
        // number where even that is taken.
        const QString basis = basisname(name);
        // No dot in the name gives an empty endung, since mid beyond the end is empty.
        const QString endung = name.mid(basis.size() + 1);
        const auto dateien = [doppelt](const QString& e) {
            // Fields in order: bild (filled in later), thumbnail, page, second thumbnail.
            Galeriebild b{QString(), QStringLiteral("zz_") + e + QStringLiteral(".jpg"),
                          QStringLiteral("zzz_") + e + QStringLiteral(".html"), QString()};
            if (doppelt)
                b.vorschau2x = QStringLiteral("zz_") + e + QStringLiteral("_2x.jpg");
            return b;
        };
        // Empty names (no second thumbnail) are never checked. An empty frei only checks the names
        // given so far.
        const auto nimmt = [&](const Galeriebild& b) {
            for (const QString* datei : {&b.vorschau, &b.seite, &b.vorschau2x}) {
                if (!datei->isEmpty() &&
                    (vergeben.contains(datei->toLower()) || (frei && !frei(*datei))))
                    return false;
            }
            return true;
        };
        Galeriebild b = dateien(basis);
        // For "a.jpg" then "a.png": the second tries "a" (taken), then "a_png", then "a_png_2",
        // "a_png_3" and so on. The first retry has no number.
        for (int n = 1; !nimmt(b); ++n) {
            QString eigene = basis + QLatin1Char('_') + endung;
            if (n > 1)
                eigene += QLatin1Char('_') + QString::number(n);
            b = dateien(eigene);
        }
        b.bild = name;
        // An empty vorschau2x also puts "" in the set, which nimmt never asks about.
        for (const QString* datei : {&b.vorschau, &b.seite, &b.vorschau2x})
            vergeben.insert(datei->toLower());
        bilder.append(b);
    }
    return bilder;
}

QByteArray vorschaubildMarkieren(const QByteArray& jpeg)
{
    if (jpeg.isEmpty())
        return jpeg;
    const QByteArray text(vorschaumarke);
    // A JPEG comment segment, FF FE, followed by a two-byte big-endian length that counts itself.
    // The 19-byte mark gives 21, that is 0x00 0x15.
    QByteArray kommentar("\xFF\xFE", 2);
    kommentar += char((text.size() + 2) >> 8);
    kommentar += char((text.size() + 2) & 0xFF);
    return segmentEinfuegen(jpeg, kommentar + text);
}

bool istGaleriedateiVonKelvo(const QString& pfad)
{
    QFile datei;
    // A file that is not a regular file or cannot be opened is treated as the user's, so it is
    // never replaced without a question.
    if (!regulaereDateiOeffnen(pfad, datei))
        return false;
    // Both marks lie in the first bytes of a file.
    const QByteArray anfang = datei.read(4096);
    if (seiteVonKelvo(anfang))
        return true;
    // Only comments found within those 4096 bytes are searched.
    return jpegKommentare(anfang).contains(QByteArray(vorschaumarke));
}

namespace
{

// A gallery once its questions are answered: the thumbnails, then the pages, then the overview
// page, each phase started by the end of the one before. It holds what the phases need after
// the command has returned.
struct Galerielauf {
    // Copied from the command, since the command's own arguments are gone once the phases run.
    Galerieumgebung u;
    Galeriekopf art = Galeriekopf::Allgemein;
    QString ordner;
    QString titel;
    QString datum;
    QString uebersicht;
    // Every per-picture vector and list below is indexed like bilder by i; mitVorschau and
    // seiteGeschrieben are indexed by k.
    QList<Galeriebild> bilder;
    // The size of each picture's thumbnail, invalid where none was written.
    std::vector<QSize> groessen;
    // The phone layout's pages give each picture's upright size and description.
    std::vector<QSize> bildgroessen;
    QStringList beschreibungen;
    // The pictures with a thumbnail, and which of them got their page.
    std::vector<int> mitVorschau;
    // 1 where page k of mitVorschau was written; only those get an overview line.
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
    bool handy() const { return art == Galeriekopf::Handy; }
    // The page of the k-th picture with a thumbnail; before the first and after the last the
    // overview.
    QString seiteVon(int k) const
    {
        const int m = int(mitVorschau.size());
        // The first page's "previous" link and the last page's "next" link both lead to the
        // overview.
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
    // Sized before the jobs start, so each job only writes the slots of its own picture i.
    g->groessen.assign(size_t(n), QSize());
    g->bildgroessen.assign(size_t(n), QSize());
    g->beschreibungen = QStringList(n);
    Stapelauftrag vorschauen;
    vorschauen.anzahl = n;
    vorschauen.arbeit = [g](int i) -> QString {
        const Galeriebild& b = g->bilder[i];
        const bool handy = g->handy();
        // Both thumbnails of the phone layout come from one decode at the larger size.
        const QImage doppelt = handy ? vorschaubildLaden(g->ordner + b.bild, 400) : QImage();
        const QImage vorschau = !handy             ? vorschaubildLaden(g->ordner + b.bild, 200)
                                : doppelt.isNull() ? QImage()
                                                   : vorschaubildAusBild(doppelt, 200);
        // A non-empty return is this picture's failure text. groessen[i] then stays invalid and
        // the picture gets no page.
        if (vorschau.isNull())
            return QStringLiteral("Kann \"") + g->ordner + b.bild +
                   QStringLiteral("\" nicht einlesen!");
        QString grund;
        for (const auto& [bild, name] :
             {std::pair(&vorschau, &b.vorschau), std::pair(&doppelt, &b.vorschau2x)}) {
            if (name->isEmpty())
                continue;
            const QByteArray jpeg = vorschaubildMarkieren(alsJpeg(*bild, 80));
            // A failed write of either thumbnail returns before groessen[i] is set, so a picture
            // with only one of its two thumbnails is dropped.
            if (jpeg.isEmpty() || !atomarSchreiben(g->ordner + *name, jpeg, &grund))
                return g->ordner + *name + QStringLiteral(" Nicht gespeichert! ") + grund;
        }
        if (handy) {
            g->bildgroessen[size_t(i)] = aufrechteBildgroesse(g->ordner + b.bild);
            g->beschreibungen[i] = bildbeschreibung(g->ordner + b.bild);
        }
        // Set last: a valid size marks the picture as fully thumbnailed for seitenStarten.
        g->groessen[size_t(i)] = vorschau.size();
        return QString();
    };
    vorschauen.fertig = [g](int i, const QString&) {
        g->fortschritt(g->ordner + g->bilder[i].vorschau);
        return true;
    };
    // lauf is held by reference, so it must still exist when this phase ends and starts the next.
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
        // Built in list order, so page numbers k + 1 count only the pictures that have a
        // thumbnail.
        if (g->groessen[size_t(i)].isValid())
            g->mitVorschau.push_back(i);
    }
    g->seiteGeschrieben.assign(g->mitVorschau.size(), 0);
    Stapelauftrag seiten;
    seiten.anzahl = int(g->mitVorschau.size());
    seiten.arbeit = [g](int k) -> QString {
        const int i = g->mitVorschau[size_t(k)];
        const Galeriebild& b = g->bilder[i];
        const QString seite = g->handy()
                                  ? handyBildseite(g->titel, k + 1, g->seiteVon(k - 1),
                                                   g->uebersicht, g->seiteVon(k + 1), b.bild,
                                                   g->bildgroessen[size_t(i)], g->beschreibungen[i])
                                  : bildseite(g->titel, k + 1, g->seiteVon(k - 1), g->uebersicht,
                                              g->seiteVon(k + 1), b.bild);
        QString grund;
        // The page goes through the entity conversion and gets its closing CR LF before it is
        // written atomically.
        if (!atomarSchreiben(g->ordner + b.seite, alsZeilen({g->entitaeten(seite)}), &grund))
            return g->ordner + b.seite + QStringLiteral(" Nicht gespeichert! ") + grund;
        // Set only after a successful write; abschliessen links no unwritten page.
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
    // The user's head is read on each run, so a changed galeriekopf.html takes effect at once.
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
        const QString masse = vorschauMasse(groessen[size_t(i)]);
        // The phone line's position counts overview lines, not pictures, so lazy loading starts at
        // the ninth shown thumbnail.
        zeilen.append(handy()
                          ? handyUebersichtszeile(b.seite, b.vorschau, b.vorschau2x, masse,
                                                  beschreibungen[i], int(inUebersicht.size()) - 1)
                          : uebersichtszeile(b.seite, b.vorschau, masse, b.bild));
    }
    const QString schluss =
        vorlageLaden(handy() ? QStringLiteral("handy_ende") : QStringLiteral("uebersicht_ende"));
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
    // Written once before the question, so the overview exists even when the user declines the
    // widening.
    uebersichtSchreiben();
    if (!fehler.isEmpty()) {
        Fehler(fehler.join(QLatin1Char('\r')));
        // Cleared so the failures shown here are not shown again after the second write.
        fehler.clear();
    }

    const bool gleich = Frage(
        QStringLiteral("Alle Vorschaubilder auf die gleiche Breite bringen"),
        QStringLiteral("Die Bilder im Hochformat werden entsprechend verbreitert.\r\nProbieren Sie "
                       "es aus, was besser ist.\r\nDie Breite der Bilder beträgt:\r\n") +
            breiten.join(zeilenende));
    if (gleich) {
        int breiteste = 0;
        // Widths come back from the texts in breiten. Example: 200, 150 and 200 give breiteste
        // 200.
        for (const QString& b : breiten)
            breiteste = std::max(breiteste, b.toInt());
        bool verbreitert = false;
        // Widens the thumbnail pfad to breite where it is no wider than high; its width
        // before, or 0 where it stays as it was.
        const auto verbreitern = [this](const QString& pfad, int breite) {
            QImageReader leser(pfad);
            QImage vorschau;
            if (!leser.read(&vorschau))
                return 0;
            const int w = vorschau.width();
            // Landscape thumbnails (height < width) stay as they are even when narrower than
            // breiteste; portrait and square ones of another width are widened.
            if (vorschau.height() < w || w == breite)
                return 0;
            QString grund;
            const QByteArray jpeg =
                vorschaubildMarkieren(alsJpeg(vorschaubildVerbreitern(vorschau, breite), 80));
            // A failed write leaves the old thumbnail and returns 0, so its overview line keeps
            // its old width.
            if (jpeg.isEmpty() || !atomarSchreiben(pfad, jpeg, &grund)) {
                fehler.append(pfad + QStringLiteral(" Nicht gespeichert! ") + grund);
                return 0;
            }
            return w;
        };
        for (const int i : inUebersicht) {
            const int w = verbreitern(ordner + bilder[i].vorschau, breiteste);
            if (w == 0)
                continue;
            if (!bilder[i].vorschau2x.isEmpty())
                verbreitern(ordner + bilder[i].vorschau2x, 2 * breiteste);
            verbreitert = true;
            const QString alt = QStringLiteral("width=\"%1\"").arg(w);
            const QString neu = QStringLiteral("width=\"%1\"").arg(breiteste);
            const QString verweis = urlPfad(bilder[i].vorschau);
            for (QString& zeile : zeilen) {
                // Only lines that link this thumbnail are changed, and only the first `width="w"`
                // in each. A 150-wide portrait thumbnail's width="150" becomes width="200"; the
                // height attribute stays.
                const qsizetype stelle = zeile.contains(verweis) ? zeile.indexOf(alt) : -1;
                if (stelle >= 0)
                    zeile.replace(stelle, alt.size(), neu);
            }
        }
        if (verbreitert)
            Signalton();
        // The overview is written again with the changed lines even when no thumbnail was widened.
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
    // All paths below are folder + name, so the folder gets its separator first.
    const QString ordner = mitTrenner(ordnerText);
    const auto fortschritt = [&u](const QString& text) {
        if (u.fortschritt)
            u.fortschritt(text);
    };
    // A single space shows the progress panel before the first question.
    fortschritt(QStringLiteral(" "));
    if (!Frage(QStringLiteral("Bildergalerie erzeugen?"),
               QStringLiteral("Empfehlung: Vorher diese Bilder sichern und die Bilder hier mit "
                              "dem vorhergehenden Menü auf eine Breite/Höhe von 1000px zu "
                              "verkleinern.") +
                   ortsangabenHinweis(ordner))) {
        fortschritt(QString());
        return;
    }
    // Names end up in links: simple names first, then the list is taken once for the run.
    Ordner_vereinfachen(ordner);
    Ordner_zeigen(ordner);
    const QStringList namen = ordnerAuflisten(ordner, Sortierart).bildnamen;
    const bool handy = art == Galeriekopf::Handy;
    // The first choice of names ignores files already on disk; they are checked just below.
    QList<Galeriebild> bilder = galeriebilder(namen, {}, handy);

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
    // The suggested date comes from the first picture's file date text, cut to ten characters.
    if (!bilder.isEmpty())
        datum = Dateidatum_Text(ordner + bilder.first().bild).left(10);
    if (!Eingabe(datum, QStringLiteral("Wann wurden die Aufnahmen gemacht?\r\nZum Beispiel: \"9. "
                                       "Juli 2014\" oder \"Herbst 2014\""))) {
        fortschritt(QString());
        return;
    }
    // Two date texts that differ only in punctuation or spaces map to the same overview name.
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
        // A symbolic link counts as foreign even when its target is missing, since isSymLink does
        // not need the target.
        return (info.exists() || info.isSymLink()) && !istGaleriedateiVonKelvo(ordner + name);
    };
    QStringList fremde;
    for (const Galeriebild& b : bilder) {
        for (const QString& name : {b.vorschau, b.seite, b.vorschau2x}) {
            if (!name.isEmpty() && fremd(name))
                fremde.append(name);
        }
    }
    // When the user agrees, bilder stays as it is and the listed files are overwritten.
    if (!fremde.isEmpty() &&
        !Frage(QStringLiteral("Dateien ersetzen?"),
               QStringLiteral("Diese Dateien hat nicht die Bildergalerie geschrieben:\r\n") +
                   fremde.join(zeilenende) +
                   QStringLiteral("\r\n\r\nSollen sie durch Vorschaubilder und Seiten der Galerie "
                                  "ersetzt werden? Bei \"Nein\" bleiben sie, und die Galerie "
                                  "nimmt andere Namen."))) {
        // Names chosen again, refusing every foreign file, so each affected picture moves to names
        // like "a_png".
        bilder = galeriebilder(
            namen, [&fremd](const QString& datei) { return !fremd(datei); }, handy);
    }

    const auto g = std::make_shared<Galerielauf>();
    g->u = u;
    g->art = art;
    g->ordner = ordner;
    g->titel = titel;
    g->datum = datum;
    g->uebersicht = uebersicht;
    g->bilder = bilder;
    // Returns at once; the rest happens in the run's phases, which keep g alive through their
    // lambdas.
    Galerielauf::vorschauenStarten(g, lauf);
}

} // namespace kelvo
