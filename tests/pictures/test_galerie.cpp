#include "bildproben.h"
#include "core/hilfen.h"
#include "editor/entitaeten.h"
#include "kleines_dateisystem.h"
#include "laufende.h"
#include "pictures/galerie.h"
#include "pictures/jpegdrehung.h"
#include "pictures/ortsangaben.h"
#include "pictures/vorschaubild.h"
#include "testordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

QString text(const QString& pfad)
{
    return QString::fromUtf8(Testordner::lesen(pfad));
}

QString golden(const char* name)
{
    return text(QStringLiteral(KELVO_TESTDATA "/galerie/") + QLatin1String(name));
}

// A page without its comments (the heads hold links to the web site there).
QString ohneKommentare(const QString& pfad)
{
    static const QRegularExpression kommentar(QStringLiteral("<!--.*?-->"),
                                              QRegularExpression::DotMatchesEverythingOption);
    return text(pfad).remove(kommentar);
}

// The targets of the links of a page, in their order.
QStringList verweise(const QString& pfad)
{
    const QString s = ohneKommentare(pfad);
    EXPECT_TRUE(s.endsWith("</html>\r\n")) << pfad.toStdString();
    QStringList ziele;
    for (qsizetype i = s.indexOf("href=\""); i >= 0; i = s.indexOf("href=\"", i + 1))
        ziele << s.mid(i + 6, s.indexOf('"', i + 6) - i - 6);
    return ziele;
}

// An attribute's value as a browser reads it.
QString attributwert(QString s)
{
    s.replace("&quot;", "\"").replace("&#39;", "'").replace("&lt;", "<").replace("&gt;", ">");
    return s.replace("&amp;", "&");
}

} // namespace

TEST(Galerie, NamenDerSeiten)
{
    EXPECT_EQ(Seitenname(QStringLiteral("9. Juli 2014")), QStringLiteral("9_juli_2014"));
    EXPECT_EQ(Seitenname(QStringLiteral("Herbst 2014")), QStringLiteral("herbst_2014"));
    // Each byte of an umlaut is one character; the runs are shortened twice only.
    EXPECT_EQ(Seitenname(QStringLiteral("Grüße")), QStringLiteral("gr_e"));
    EXPECT_EQ(Seitenname(QStringLiteral("a      b")), QStringLiteral("a__b"));
    EXPECT_EQ(nur_Ziffern(QStringLiteral("img_0012.jpg")), QStringLiteral("0012"));
    EXPECT_EQ(nur_Ziffern(QStringLiteral("see.jpg")), QString());
    const QString ue = QStringLiteral("herbst_2014.html");
    EXPECT_EQ(Bildseite_Name(ue, ue), ue);
    EXPECT_EQ(Bildseite_Name(QStringLiteral("/f/b.jpg"), ue), QStringLiteral("zzz_b.html"));
}

TEST(Galerie, NurFruehereGaleriedateienFallenWegUndGleicheNamenWerdenGetrennt)
{
    const QList<kelvo::Galeriebild> b = kelvo::galeriebilder(
        {QStringLiteral("a.jpg"), QStringLiteral("a.png"), QStringLiteral("a_png.jpg"),
         QStringLiteral("cafzz_rio.jpg"), QStringLiteral("jazz_band.jpg"),
         QStringLiteral("zz_a.jpg"), QStringLiteral("zzz_a.html")});
    ASSERT_EQ(b.size(), 5);
    QStringList vorschau;
    QStringList seiten;
    for (const auto& g : b) {
        vorschau << g.vorschau;
        seiten << g.seite;
    }
    EXPECT_EQ(vorschau, QStringList({"zz_a.jpg", "zz_a_png.jpg", "zz_a_png_jpg.jpg",
                                     "zz_cafzz_rio.jpg", "zz_jazz_band.jpg"}));
    EXPECT_EQ(seiten.removeDuplicates(), 0);

    // A second thumbnail never takes another picture's thumbnail name, in either order.
    const auto namen = [](const QStringList& bilder) {
        QStringList n;
        for (const auto& g : kelvo::galeriebilder(bilder, {}, true))
            n << g.vorschau + " " + g.vorschau2x;
        return n;
    };
    EXPECT_EQ(namen({"a.jpg", "a_2x.png"}),
              QStringList({"zz_a.jpg zz_a_2x.jpg", "zz_a_2x_png.jpg zz_a_2x_png_2x.jpg"}));
    EXPECT_EQ(namen({"a_2x.png", "a.jpg"}),
              QStringList({"zz_a_2x.jpg zz_a_2x_2x.jpg", "zz_a_jpg.jpg zz_a_jpg_2x.jpg"}));
}

TEST(Galerie, KoepfeByteGenau)
{
    const QString titel = QStringLiteral("Geburtstag Onkel Fritz");
    const QString datum = QStringLiteral("9. Juli 2014");
    using kelvo::Galeriekopf;
    EXPECT_EQ(kelvo::galeriekopf(Galeriekopf::Allgemein, titel, datum),
              golden("kopf_generisch.html"));
    EXPECT_EQ(kelvo::galeriekopf(Galeriekopf::Mooswald, titel, datum),
              golden("kopf_mooswald.html"));
    EXPECT_EQ(kelvo::galeriekopf(Galeriekopf::Lindenkreis, titel, datum),
              golden("kopf_treffpunkt.html"));
    EXPECT_EQ(kelvo::galeriekopf(Galeriekopf::Cafe, titel, datum), golden("kopf_cafe.html"));
}

TEST(Galerie, VerbreiternMitWeissenStreifen)
{
    const QImage schmal = kelvo::vorschaubildAusBild(kelvo::test::zweifarbig(2000, 3000), 200);
    ASSERT_EQ(schmal.size(), QSize(133, 200));
    const QImage breit = kelvo::vorschaubildVerbreitern(schmal, 300);
    ASSERT_EQ(breit.size(), QSize(300, 200));
    EXPECT_EQ(breit.pixel(82, 100), qRgb(255, 255, 255));
    EXPECT_NE(breit.pixel(83, 100), qRgb(255, 255, 255));
    EXPECT_NE(breit.pixel(215, 100), qRgb(255, 255, 255));
    EXPECT_EQ(breit.pixel(216, 100), qRgb(255, 255, 255));
}

class Galerielauf : public KelvoTest
{
protected:
    kelvo::Galerieumgebung u;
    QStringList fortschritt;
    QStringList geoeffnet;

    Galerielauf()
    {
        u.entitaeten = [](const QString& s) { return Zeichen_zu_Entitaeten(s); };
        u.fortschritt = [this](const QString& s) { fortschritt << s; };
        u.oeffnen = [this](const QString& s) { geoeffnet << s; };
    }
    void jpeg(const QString& name, int w, int h)
    {
        t.datei(QStringLiteral("f/") + name,
                kelvo::test::kodiert(kelvo::test::zweifarbig(w, h), "jpeg"));
    }
    // The command, and its run to the end.
    void erzeugen(kelvo::Galeriekopf art, const QString& ordner)
    {
        kelvo::Stapellauf lauf;
        kelvo::Bildergalerie_erzeugen(art, ordner, u, lauf);
        ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));
    }
    void antworten(bool galerie, const QString& titel, const QString& datum, bool breite)
    {
        p.frageAntworten = {galerie, breite};
        p.eingabeAntworten = {{true, titel}, {true, datum}};
    }
};

TEST_F(Galerielauf, NeinLaesstAlleNamen)
{
    jpeg(QStringLiteral("IMG 0012.JPG"), 30, 20);
    p.frageAntworten = {false};
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));
    EXPECT_EQ(QDir(t.pfad("f")).entryList(QDir::Files), QStringList{"IMG 0012.JPG"});
    EXPECT_TRUE(p.eingaben.isEmpty());
    EXPECT_EQ(fortschritt.last(), QString());
}

TEST_F(Galerielauf, KetteVorschauGroessenVerbreiterungUndZweiterLauf)
{
    jpeg(QStringLiteral("a.jpg"), 3000, 2000);
    jpeg(QStringLiteral("b.jpg"), 2000, 3000);
    jpeg(QStringLiteral("IMG 0012.JPG"), 60, 40);
    jpeg(QStringLiteral("Jazz Band.jpg"), 60, 40);
    t.ordner(QStringLiteral("f/Jazz_2014"));
    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), true);
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));

    const QString f = t.pfad("f") + "/";
    EXPECT_TRUE(p.meldungstexte().isEmpty()) << p.meldungstexte().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(f + "Jazz_2014").isDir());
    EXPECT_TRUE(QFileInfo::exists(f + "img_0012.jpg"));
    EXPECT_EQ(geoeffnet, QStringList({f + "herbst_2014.html", f + "herbst_2014.html"}));
    EXPECT_EQ(QImage(f + "zz_a.jpg").size(), QSize(300, 200));
    // Widened from 133 x 200.
    const QImage b(f + "zz_b.jpg");
    EXPECT_EQ(b.size(), QSize(300, 200));
    EXPECT_TRUE(kelvo::test::aehnlich(b.pixel(40, 100), Qt::white));
    EXPECT_TRUE(kelvo::test::aehnlich(b.pixel(100, 100), Qt::red));
    EXPECT_TRUE(p.fragen.last().details.endsWith("300\r\n133\r\n300\r\n300"))
        << p.fragen.last().details.toStdString();

    const QString ue = QStringLiteral("herbst_2014.html");
    EXPECT_EQ(verweise(f + "zzz_a.html"), QStringList({ue, ue, "zzz_b.html", "zzz_b.html"}));
    EXPECT_EQ(verweise(f + "zzz_b.html"),
              QStringList({"zzz_a.html", ue, "zzz_img_0012.html", "zzz_img_0012.html"}));
    EXPECT_EQ(verweise(f + "zzz_jazz_band.html"), QStringList({"zzz_img_0012.html", ue, ue, ue}));
    const QString uebersicht = text(f + ue);
    EXPECT_TRUE(uebersicht.contains(
        "<a href=\"zzz_img_0012.html\"><img src=\"zz_img_0012.jpg\" width=\"300\" height=\"200\"  "
        "alt=\"0012\"> </a>\r\n"));
    EXPECT_TRUE(uebersicht.contains("<img src=\"zz_b.jpg\" width=\"300\" height=\"200\" "));
    EXPECT_TRUE(uebersicht.contains("einf&uuml;gen"));
    EXPECT_TRUE(uebersicht.endsWith("</div><!-- zentral -->\r\n</body>\r\n</html>\r\n"));
    EXPECT_EQ(uebersicht.count("<a href=\"zzz_"), 4);

    // A second run takes none of the gallery's files for pictures and asks before it
    // replaces the overview.
    const QStringList vorher = QDir(f).entryList(QDir::Files);
    p.frageAntworten = {true, true, false};
    p.eingabeAntworten = {{true, QStringLiteral("Fest")}, {true, QStringLiteral("Herbst 2014")}};
    erzeugen(kelvo::Galeriekopf::Mooswald, t.pfad("f"));
    EXPECT_EQ(QDir(f).entryList(QDir::Files), vorher);
    EXPECT_EQ(p.fragen[p.fragen.size() - 2].frage,
              QStringLiteral("Die Übersichtsseite \"herbst_2014.html\" gibt es schon."));
    EXPECT_EQ(text(f + ue).count("<a href=\"zzz_"), 4);
    EXPECT_TRUE(text(f + ue).startsWith(
        kelvo::galeriekopf(kelvo::Galeriekopf::Mooswald, "Fest", "Herbst 2014")));
}

// Names that keep their markup characters (their simplified names are taken) stay names in
// every page: no tag, no end of an attribute, no other link; every link and picture still
// reaches its file, and the alternative text is the name.
TEST_F(Galerielauf, NamenMitMarkupWerdenNieZuMarkup)
{
    const QStringList boese = {
        QStringLiteral("x\"><img src=q onerror=alert(document.domain)>.jpg"),
        QStringLiteral("a'><script>alert(1)<\\script>.jpg"),
        QStringLiteral("50% #1?&amp;.jpg"),
        QStringLiteral("javascript:alert(1).jpg"),
    };
    QStringList bilder;
    for (const QString& name : boese) {
        const QString einfach = Pfad_vereinfachen(name);
        jpeg(name, 30, 20);
        jpeg(einfach, 30, 20);
        bilder << name << einfach;
    }
    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), false);
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));

    const QString f = t.pfad("f") + "/";
    const QStringList seiten = QDir(f).entryList({"*.html"}, QDir::Files);
    ASSERT_EQ(seiten.size(), 9);
    const QRegularExpression attribut(QStringLiteral("(href|src|alt)=\"([^\"]*)\""));
    QStringList alt;
    for (const QString& seite : seiten) {
        const QString s = ohneKommentare(f + seite);
        const bool uebersicht = seite == QLatin1String("herbst_2014.html");
        EXPECT_FALSE(s.contains("<script")) << seite.toStdString();
        EXPECT_EQ(s.count("<img"), uebersicht ? 8 : 1) << seite.toStdString();
        for (auto m = attribut.globalMatch(s); m.hasNext();) {
            const auto treffer = m.next();
            const QString wert = attributwert(treffer.captured(2));
            if (treffer.captured(1) == QLatin1String("alt")) {
                if (!uebersicht)
                    alt << wert;
                continue;
            }
            const QString ziel = QUrl::fromPercentEncoding(wert.toUtf8());
            EXPECT_TRUE(QFileInfo::exists(f + ziel))
                << seite.toStdString() << ": " << treffer.captured(0).toStdString();
        }
    }
    alt.sort();
    bilder.sort();
    EXPECT_EQ(alt, bilder);
}

// A file of the user's under a thumbnail's or a page's name (here a photo zz_urlaub.jpg beside
// urlaub.png) is replaced only after a question; on "Nein" it stays and the picture's gallery
// files take other names. The gallery's own files are replaced without a question.
TEST_F(Galerielauf, FremdeDateiUnterGalerienamenNurNachFrage)
{
    const QByteArray urlaub = kelvo::test::kodiert(kelvo::test::zweifarbig(90, 60), "jpeg");
    const QString foto = t.datei("f/zz_urlaub.jpg", urlaub);
    const QString eigeneSeite = t.datei("f/zzz_see.html", "<p>meine Seite</p>");
    t.datei("f/urlaub.png", kelvo::test::kodiert(kelvo::test::zweifarbig(30, 20), "png"));
    jpeg(QStringLiteral("see.jpg"), 30, 20);
    p.frageAntworten = {true, false, false};
    p.eingabeAntworten = {{true, QStringLiteral("Fest")}, {true, QStringLiteral("Herbst 2014")}};
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));

    const QString f = t.pfad("f") + "/";
    ASSERT_EQ(p.fragen.size(), 3);
    EXPECT_EQ(p.fragen[1].frage, QStringLiteral("Dateien ersetzen?"));
    EXPECT_TRUE(p.fragen[1].details.contains("zz_urlaub.jpg"));
    EXPECT_TRUE(p.fragen[1].details.contains("zzz_see.html"));
    EXPECT_EQ(Testordner::lesen(foto), urlaub);
    EXPECT_EQ(Testordner::lesen(eigeneSeite), QByteArray("<p>meine Seite</p>"));
    EXPECT_EQ(verweise(f + "herbst_2014.html"),
              QStringList({"zzz_see_jpg.html", "zzz_urlaub_png.html"}));
    EXPECT_EQ(QImage(f + "zz_urlaub_png.jpg").size(), QSize(300, 200));
    EXPECT_TRUE(kelvo::istGaleriedateiVonKelvo(f + "zz_urlaub_png.jpg"));
    EXPECT_TRUE(kelvo::istGaleriedateiVonKelvo(f + "zzz_see_jpg.html"));
    EXPECT_FALSE(kelvo::istGaleriedateiVonKelvo(foto));
    EXPECT_FALSE(kelvo::istGaleriedateiVonKelvo(eigeneSeite));

    // Again, with "Ja": the user's files give way; the gallery's own from the first run raise
    // no question.
    p.fragen.clear();
    p.frageAntworten = {true, true, true, false};
    p.eingabeAntworten = {{true, QStringLiteral("Fest")}, {true, QStringLiteral("Herbst 2014")}};
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));
    ASSERT_EQ(p.fragen.size(), 4);
    EXPECT_EQ(p.fragen[2].frage, QStringLiteral("Dateien ersetzen?"));
    EXPECT_EQ(p.fragen[2].details.count(".html") + p.fragen[2].details.count(".jpg"), 2);
    EXPECT_EQ(QImage(foto).size(), QSize(300, 200));
    EXPECT_EQ(verweise(f + "herbst_2014.html"), QStringList({"zzz_see.html", "zzz_urlaub.html"}));
    EXPECT_TRUE(kelvo::istGaleriedateiVonKelvo(foto));
}

// A picture whose thumbnail was not written gets no page and no link; its neighbours link
// past it, and the failures come in one message.
TEST_F(Galerielauf, OhneVorschaubildKeineSeite)
{
    jpeg(QStringLiteral("a.jpg"), 60, 40);
    const QString kaputt = t.datei("f/b.jpg", "kein Bild");
    jpeg(QStringLiteral("c.jpg"), 60, 40);
    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), false);
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));

    const QString f = t.pfad("f") + "/";
    const QString ue = QStringLiteral("herbst_2014.html");
    EXPECT_FALSE(QFileInfo::exists(f + "zz_b.jpg"));
    EXPECT_FALSE(QFileInfo::exists(f + "zzz_b.html"));
    EXPECT_EQ(verweise(f + "zzz_a.html"), QStringList({ue, ue, "zzz_c.html", "zzz_c.html"}));
    EXPECT_EQ(verweise(f + "zzz_c.html"), QStringList({"zzz_a.html", ue, ue, ue}));
    EXPECT_TRUE(text(f + "zzz_c.html").contains("<title>Fest Bild: 2</title>"));
    EXPECT_EQ(verweise(f + ue), QStringList({"zzz_a.html", "zzz_c.html"}));
    EXPECT_EQ(p.meldungstexte(), QStringList{"Kann \"" + kaputt + "\" nicht einlesen!"});
    EXPECT_TRUE(p.fragen.last().details.endsWith("beträgt:\r\n300\r\n300"))
        << p.fragen.last().details.toStdString();
}

// On a disk with room for the pages but not for the thumbnails no page is written either: the
// overview links nothing, and the failures come in one message.
TEST_F(Galerielauf, VolleFestplatte)
{
    kelvo::test::KleinesDateisystem fs(1024);
    if (!fs.isValid())
        GTEST_SKIP() << fs.grund().toStdString();
    // Noise: its thumbnails are far larger than the pages.
    QImage rauschen(300, 200, QImage::Format_RGB32);
    QRandomGenerator zufall(5);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            rauschen.setPixel(x, y, zufall.generate() | 0xFF000000u);
    const auto schreiben = [&](const QString& name, const QByteArray& bytes) {
        QFile d(fs.pfad(name));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        ASSERT_EQ(d.write(bytes), bytes.size());
    };
    const QByteArray foto = kelvo::test::kodiert(rauschen, "jpeg", 95);
    schreiben("a.jpg", foto);
    schreiben("b.jpg", foto);
    // Four pages stay free: enough for the pages, too few for such a thumbnail.
    schreiben("frei.bin", QByteArray(4 * 4096, 'f'));
    {
        QFile fuellung(fs.pfad("voll.bin"));
        ASSERT_TRUE(fuellung.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray seite(4096, 'v');
        while (fuellung.write(seite) == seite.size()) {
        }
    }
    ASSERT_TRUE(QFile::remove(fs.pfad("frei.bin")));
    ASSERT_GT(kelvo::alsJpeg(kelvo::vorschaubildAusBild(QImage::fromData(foto), 200), 80).size(),
              4 * 4096);

    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), false);
    erzeugen(kelvo::Galeriekopf::Allgemein, fs.pfad());

    const QStringList dateien = QDir(fs.pfad()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(dateien, QStringList({"a.jpg", "b.jpg", "herbst_2014.html", "voll.bin"}));
    EXPECT_TRUE(verweise(fs.pfad("herbst_2014.html")).isEmpty());
    ASSERT_EQ(p.meldungstexte().size(), 1);
    EXPECT_EQ(p.meldungstexte()[0].count("Nicht gespeichert!"), 2)
        << p.meldungstexte()[0].toStdString();
}

// A photo whose EXIF block points far past its end (an offset that wraps in 32 bits) is shown
// like any other: thumbnail, page and link, and no failure.
TEST_F(Galerielauf, ExifVersatzHinterDemBlock)
{
    jpeg(QStringLiteral("a.jpg"), 60, 40);
    t.datei("f/boese.jpg",
            kelvo::test::jpegMitIfdVersatz(kelvo::test::zweifarbig(640, 480), 0xFFFFFFFFu, true));
    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), false);
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));

    const QString f = t.pfad("f") + "/";
    EXPECT_EQ(QImage(f + "zz_boese.jpg").height(), 200);
    EXPECT_EQ(verweise(f + "herbst_2014.html"), QStringList({"zzz_a.html", "zzz_boese.html"}));
    EXPECT_TRUE(p.meldungstexte().isEmpty()) << p.meldungstexte().join('|').toStdString();
}

// A head of the user's own in the program folder takes the generic head's place, its places
// filled and those it does not know left; the site heads stay. A Latin-1 file is read as such.
TEST_F(Galerielauf, EigenerKopfStattDesAllgemeinen)
{
    jpeg(QStringLiteral("a.jpg"), 60, 40);
    t.datei("programm/galeriekopf.html",
            "<!DOCTYPE html>\n<title>{{titel}} {{datum}}</title>\n<style>h1{color:red}</style>"
            "<p>{{zaehler}} Gr\xFC\xDF</p>\n<div>");
    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), false);
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));
    const QString f = t.pfad("f") + "/";
    EXPECT_TRUE(text(f + "herbst_2014.html")
                    .startsWith("<!DOCTYPE html>\n<title>Fest Herbst 2014</title>\n<style>h1{"
                                "color:red}</style><p>{{zaehler}} Gr&uuml;&szlig;</p>\n<div>\r\n"
                                "<a href=\"zzz_a.html\">"));
    EXPECT_TRUE(verweise(f + "herbst_2014.html") == QStringList{"zzz_a.html"});

    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), false);
    p.frageAntworten = {true, true, false};
    erzeugen(kelvo::Galeriekopf::Mooswald, t.pfad("f"));
    EXPECT_TRUE(text(f + "herbst_2014.html")
                    .startsWith(Zeichen_zu_Entitaeten(
                        kelvo::galeriekopf(kelvo::Galeriekopf::Mooswald, "Fest", "Herbst 2014"))));
}

// The gallery links the originals: its first question says how many carry a position. Its own
// files carry none, and the originals stay as they were.
TEST_F(Galerielauf, ErsteFrageZaehltFotosMitOrt)
{
    const QByteArray foto = kelvo::test::fotoMitOrt(kelvo::test::zweifarbig(90, 60));
    t.datei("f/a.jpg", foto);
    t.datei("f/b.jpg", kelvo::test::fotoMitOrt(kelvo::test::zweifarbig(60, 90), true));
    jpeg(QStringLiteral("c.jpg"), 60, 40);
    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), false);
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"));
    const QString f = t.pfad("f") + "/";
    ASSERT_FALSE(p.fragen.isEmpty());
    const QString empfehlung = QStringLiteral(
        "Empfehlung: Vorher diese Bilder sichern und die Bilder hier mit dem vorhergehenden Menü "
        "auf eine Breite/Höhe von 1000px zu verkleinern.");
    EXPECT_EQ(p.fragen[0].details,
              empfehlung + "\r\n\r\nAchtung: 2 Bilder enthalten Ortsangaben (GPS). Die Galerie "
                           "verlinkt die Originale, so kommt der Aufnahmeort mit ihnen ins Netz.");
    EXPECT_EQ(Testordner::lesen(f + "a.jpg"), foto);
    for (const QString& datei : QDir(f).entryList({"zz*"}, QDir::Files)) {
        EXPECT_FALSE(kelvo::dateiHatOrtsangaben(f + datei)) << datei.toStdString();
        if (const auto gps = kelvo::test::exiftoolOrt(f + datei)) {
            EXPECT_EQ(*gps, QString()) << datei.toStdString();
        }
    }

    // Without such photos the question is the one it always was.
    p.fragen.clear();
    t.datei("g/c.jpg", kelvo::test::kodiert(kelvo::test::zweifarbig(60, 40), "jpeg"));
    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), false);
    erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("g"));
    ASSERT_FALSE(p.fragen.isEmpty());
    EXPECT_EQ(p.fragen[0].details, empfehlung);
}

namespace
{

// A photo whose EXIF block describes it: ImageDescription, or Windows' title (UTF-16).
QByteArray beschriebenesFoto(quint16 tag, const QByteArray& wert)
{
    const QByteArray exif = kelvo::test::tiffBauen(
        false, {{tag, quint16(tag == 0x010E ? 2 : 1), quint32(wert.size()), wert}}, {}, {});
    QByteArray jpeg = kelvo::test::kodiert(kelvo::test::zweifarbig(60, 40), "jpeg");
    jpeg.insert(2, kelvo::test::jpegSegment('\xE1', QByteArray("Exif\0\0", 6) + exif));
    return jpeg;
}

// tidy's complaints about a page (errors and warnings); nullopt where tidy is not installed.
// The tidy of Debian 12 does not know the attribute "loading" yet: that warning is left out.
std::optional<QString> tidyMeldungen(const QString& pfad)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tidy, {"-q", "-e", "-utf8", pfad});
    p.waitForFinished(-1);
    QStringList meldungen;
    for (const QString& zeile : QString::fromUtf8(p.readAllStandardError()).split('\n')) {
        if (!zeile.trimmed().isEmpty() &&
            !zeile.endsWith(QLatin1String("proprietary attribute \"loading\"")))
            meldungen << zeile;
    }
    return meldungen.join('\n');
}

} // namespace

// The layout for phones: the same names and files, and a second thumbnail of twice the size;
// every page has a viewport and no script, its pictures carry their sizes and a description,
// the thumbnails from the ninth on load lazily, every link reaches its file, and tidy finds
// nothing to complain about. A second run replaces its own files without a question.
TEST_F(Galerielauf, HandyGalerie)
{
    jpeg(QStringLiteral("a.jpg"), 3000, 2000);
    jpeg(QStringLiteral("b.jpg"), 2000, 3000);
    t.datei("f/c.jpg", beschriebenesFoto(0x010E, QByteArray("Sonnenuntergang am See\0", 23)));
    const QString titel = QStringLiteral("Fähre");
    QByteArray utf16;
    for (const QChar z : titel)
        utf16 += char(z.unicode() & 0xFF) + QByteArray(1, char(z.unicode() >> 8));
    t.datei("f/d.jpg", beschriebenesFoto(0x9C9B, utf16 + QByteArray(2, '\0')));
    for (int i = 0; i < 7; ++i)
        jpeg(QStringLiteral("x%1.jpg").arg(i), 60, 40);
    antworten(true, QStringLiteral("Fest"), QStringLiteral("Herbst 2014"), true);
    erzeugen(kelvo::Galeriekopf::Handy, t.pfad("f"));

    const QString f = t.pfad("f") + "/";
    const QString ue = QStringLiteral("herbst_2014.html");
    EXPECT_TRUE(p.meldungstexte().isEmpty()) << p.meldungstexte().join('\n').toStdString();
    EXPECT_EQ(QImage(f + "zz_a.jpg").size(), QSize(300, 200));
    EXPECT_EQ(QImage(f + "zz_a_2x.jpg").size(), QSize(600, 400));
    // The portrait picture's thumbnails are widened alike.
    EXPECT_EQ(QImage(f + "zz_b.jpg").size(), QSize(300, 200));
    EXPECT_EQ(QImage(f + "zz_b_2x.jpg").size(), QSize(600, 400));
    EXPECT_TRUE(kelvo::istGaleriedateiVonKelvo(f + "zz_b_2x.jpg"));

    EXPECT_EQ(verweise(f + "zzz_a.html"), QStringList({ue, ue, "zzz_b.html", "zzz_b.html"}));
    const QString a = text(f + "zzz_a.html");
    EXPECT_TRUE(a.contains("<img src=\"a.jpg\" width=\"3000\" height=\"2000\" alt=\"a.jpg\">"))
        << a.toStdString();
    EXPECT_TRUE(text(f + "zzz_b.html").contains("width=\"2000\" height=\"3000\""));
    EXPECT_TRUE(text(f + "zzz_c.html").contains("alt=\"Sonnenuntergang am See\""));
    EXPECT_TRUE(text(f + "zzz_d.html").contains("alt=\"F&auml;hre\""));

    const QString uebersicht = text(f + ue);
    EXPECT_TRUE(uebersicht.contains(
        "<a href=\"zzz_b.html\"><img src=\"zz_b.jpg\" srcset=\"zz_b.jpg 1x, zz_b_2x.jpg 2x\" "
        "width=\"300\" height=\"200\" alt=\"b.jpg\"></a>\r\n"))
        << uebersicht.toStdString();
    EXPECT_EQ(uebersicht.count("loading=\"lazy\""), 3);
    EXPECT_TRUE(uebersicht.contains("alt=\"x6.jpg\" loading=\"lazy\""));
    EXPECT_TRUE(uebersicht.endsWith("</main>\r\n</body>\r\n</html>\r\n"));

    const QRegularExpression ziel(QStringLiteral("(href|src)=\"([^\"]*)\"|srcset=\"([^\"]*)\""));
    for (const QString& seite : QDir(f).entryList({"*.html"}, QDir::Files)) {
        const QString s = ohneKommentare(f + seite);
        EXPECT_TRUE(s.contains("<meta name=\"viewport\" content=\"width=device-width, "
                               "initial-scale=1\">"))
            << seite.toStdString();
        EXPECT_FALSE(s.contains("<script")) << seite.toStdString();
        EXPECT_FALSE(s.contains("http")) << seite.toStdString();
        for (auto m = ziel.globalMatch(s); m.hasNext();) {
            const auto treffer = m.next();
            QStringList dateien{treffer.captured(2)};
            if (!treffer.captured(3).isEmpty()) {
                dateien.clear();
                for (const QString& kandidat : treffer.captured(3).split(", "))
                    dateien << kandidat.section(' ', 0, 0);
            }
            for (const QString& datei : dateien)
                EXPECT_TRUE(QFileInfo::exists(f + datei))
                    << seite.toStdString() << ": " << datei.toStdString();
        }
        if (const auto meldungen = tidyMeldungen(f + seite)) {
            EXPECT_EQ(*meldungen, QString()) << seite.toStdString();
        }
    }

    // Again: the gallery's own files, the second thumbnails too, raise no question.
    p.fragen.clear();
    p.frageAntworten = {true, true, false};
    p.eingabeAntworten = {{true, QStringLiteral("Fest")}, {true, QStringLiteral("Herbst 2014")}};
    erzeugen(kelvo::Galeriekopf::Handy, t.pfad("f"));
    ASSERT_EQ(p.fragen.size(), 3);
    EXPECT_NE(p.fragen[1].frage, QStringLiteral("Dateien ersetzen?"));
    EXPECT_TRUE(QFileInfo::exists(f + "zz_x6_2x.jpg"));
    EXPECT_FALSE(QFileInfo::exists(f + "zz_zz_a_2x.jpg"));
}
