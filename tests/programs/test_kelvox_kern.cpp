// The picture operations, placement rules and files of the picture editor program, tested
// without a window.

#include "kelvox/bildoperationen.h"
#include "kelvox/dateien.h"
#include "kelvox/geometrie.h"
#include "kelvox/seitenschutz.h"
#include "kelvox/start.h"

#include "testordner.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <functional>

using namespace kelvox;

namespace
{

QImage einfarbig(QSize groesse, QRgb farbe, QImage::Format format = QImage::Format_RGB32)
{
    QImage b(groesse, format);
    b.fill(QColor::fromRgba(farbe));
    return b;
}

// The darkest red, green or blue value of the picture inside rechteck.
int dunkelster(const QImage& b, const QRect& rechteck)
{
    int wert = 255;
    for (int y = rechteck.top(); y <= rechteck.bottom(); ++y)
        for (int x = rechteck.left(); x <= rechteck.right(); ++x) {
            const QRgb p = b.pixel(x, y);
            wert = std::min({wert, qRed(p), qGreen(p), qBlue(p)});
        }
    return wert;
}

bool istRot(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

} // namespace

// ---- pixel operations ----

struct Pixelfall {
    const char* name;
    std::function<QImage(const QImage&)> operation;
    QRgb ein;
    QRgb aus;
};

TEST(KelvoxBild, PixeloperationenTreffenJedenKanalRichtig)
{
    const Pixelfall faelle[] = {
        {"heller: Mitte hebt sich", [](const QImage& b) { return Helligkeit_aendern(b, 1); },
         qRgb(128, 64, 0), qRgb(140, 77, 0)},
        {"heller: Weiß bleibt", [](const QImage& b) { return Helligkeit_aendern(b, 1); },
         qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {"zwei Stufen heller", [](const QImage& b) { return Helligkeit_aendern(b, 2); },
         qRgb(128, 128, 128), qRgb(151, 151, 151)},
        {"dunkler", [](const QImage& b) { return Helligkeit_aendern(b, -1); }, qRgb(128, 0, 255),
         qRgb(115, 0, 255)},
        {"aufhellen", [](const QImage& b) { return Aufhellen(b); }, qRgb(64, 128, 200),
         qRgb(111, 169, 220)},
        {"aufhellen: Schwarz bleibt", [](const QImage& b) { return Aufhellen(b); }, qRgb(0, 0, 0),
         qRgb(0, 0, 0)},
        {"mehr Rot, oben begrenzt", [](const QImage& b) { return Farbe_aendern(b, 10, 0, 0); },
         qRgb(250, 100, 7), qRgb(255, 100, 7)},
        {"weniger Grün, unten begrenzt",
         [](const QImage& b) { return Farbe_aendern(b, 0, -10, 0); }, qRgb(50, 5, 60),
         qRgb(50, 0, 60)},
        {"mehr Blau", [](const QImage& b) { return Farbe_aendern(b, 0, 0, 10); }, qRgb(0, 0, 0),
         qRgb(0, 0, 10)},
        {"Alpha bleibt und zählt nicht mit",
         [](const QImage& b) { return Farbe_aendern(b, 10, 0, 0); }, qRgba(100, 50, 20, 128),
         qRgba(110, 50, 20, 128)},
    };
    for (const Pixelfall& f : faelle) {
        const bool alpha = qAlpha(f.ein) != 255;
        const QImage ein =
            einfarbig({7, 5}, f.ein, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        const QImage aus = f.operation(ein);
        ASSERT_EQ(aus.size(), ein.size()) << f.name;
        EXPECT_EQ(aus.hasAlphaChannel(), alpha) << f.name;
        for (QPoint p : {QPoint(0, 0), QPoint(6, 4), QPoint(3, 2)})
            EXPECT_EQ(aus.pixel(p), f.aus)
                << f.name << ": " << std::hex << aus.pixel(p) << " statt " << f.aus;
    }
}

TEST(KelvoxBild, HellerUndDunklerHebenSichBeinaheAuf)
{
    QImage verlauf(256, 1, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x)
        verlauf.setPixel(x, 0, qRgb(x, x, 255 - x));
    const QImage zurueck = Helligkeit_aendern(Helligkeit_aendern(verlauf, 1), -1);
    for (int x = 0; x < 256; ++x) {
        EXPECT_NEAR(qRed(zurueck.pixel(x, 0)), x, 2) << x;
        EXPECT_NEAR(qBlue(zurueck.pixel(x, 0)), 255 - x, 2) << x;
    }
}

TEST(KelvoxBild, PaletteUndEinBitBilderWerdenBearbeitet)
{
    QImage palette =
        einfarbig({9, 9}, qRgb(100, 100, 100)).convertToFormat(QImage::Format_Indexed8);
    QImage einbit = einfarbig({9, 9}, qRgb(0, 0, 0)).convertToFormat(QImage::Format_Mono);
    EXPECT_EQ(Farbe_aendern(palette, 10, 0, 0).pixel(4, 4), qRgb(110, 100, 100));
    EXPECT_EQ(Farbe_aendern(einbit, 0, 0, 30).pixel(4, 4), qRgb(0, 0, 30));
}

// ---- turning ----

TEST(KelvoxBild, DrehenIstImUhrzeigersinnUndBehaeltDieGroesse)
{
    // A red block near the top left corner of a white 21 x 11 picture.
    QImage b = einfarbig({21, 11}, qRgb(255, 255, 255));
    for (int y = 1; y <= 3; ++y)
        for (int x = 6; x <= 8; ++x)
            b.setPixel(x, y, qRgb(255, 0, 0));
    const QImage null = Drehen(b, 0);
    EXPECT_EQ(null, b.convertToFormat(QImage::Format_RGB32));

    // Half a turn about the centre (10.5, 5.5) puts the block near the bottom right.
    const QImage halb = Drehen(b, 180);
    ASSERT_EQ(halb.size(), b.size());
    EXPECT_TRUE(istRot(halb.pixel(13, 8)));
    EXPECT_FALSE(istRot(halb.pixel(7, 2)));

    // A quarter turn clockwise moves the top left to the top right: the block's centre
    // (7.5, 2.5) goes to (10.5 + 3, 5.5 - 3) = (13.5, 2.5).
    const QImage viertel = Drehen(b, 90);
    EXPECT_TRUE(istRot(viertel.pixel(13, 2)));
    EXPECT_FALSE(istRot(viertel.pixel(7, 8)));
}

TEST(KelvoxBild, DrehenFuelltDieFreienEckenMitDemGrund)
{
    const QImage schwarz = einfarbig({200, 100}, qRgb(0, 0, 0));
    // Turned clockwise, the picture uncovers the top right and bottom left corners whole.
    const QImage gedreht = Drehen(schwarz, 1);
    EXPECT_EQ(gedreht.pixel(199, 0), qRgb(255, 255, 255));
    EXPECT_EQ(gedreht.pixel(0, 99), qRgb(255, 255, 255));
    EXPECT_EQ(gedreht.pixel(100, 50), qRgb(0, 0, 0));
    EXPECT_EQ(Drehen(schwarz, -0.1, Qt::blue).size(), schwarz.size());
}

// ---- pen, lettering, inserting ----

TEST(KelvoxBild, StrichFolgtDenPunktenUndEinPunktHinterlaesstEinenTupfen)
{
    const QImage weiss = einfarbig({100, 100}, qRgb(255, 255, 255));
    const QImage linie = Gezeichnet(weiss, [](QPainter& p) {
        Strich_zeichnen(p, {{10, 10}, {90, 10}, {90, 90}}, Qt::red, 6);
    });
    for (QPoint p : {QPoint(50, 10), QPoint(90, 50), QPoint(10, 10)})
        EXPECT_TRUE(istRot(linie.pixel(p))) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(50, 50), QPoint(50, 20), QPoint(10, 90)})
        EXPECT_EQ(linie.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();

    const QImage tupfen = Gezeichnet(weiss, [](QPainter& p) {
        Strich_zeichnen(p, {{40, 60}}, Qt::red, 10);
    });
    EXPECT_TRUE(istRot(tupfen.pixel(40, 60)));
    EXPECT_EQ(tupfen.pixel(40, 70), qRgb(255, 255, 255));
}

TEST(KelvoxBild, SchriftStehtMittigUndIhreTransparenzHellt)
{
    const QImage weiss = einfarbig({400, 200}, qRgb(255, 255, 255));
    const struct {
        int transparenz;
        int dunkelsterMin, dunkelsterMax;
    } faelle[] = {{0, 0, 40}, {50, 110, 145}, {90, 215, 240}};
    for (const auto& f : faelle) {
        const Schrift s{QStringLiteral("Köln"), Qt::black, 60, f.transparenz};
        const QPointF mitte(200, 100);
        const QImage b = Gezeichnet(weiss, [&](QPainter& p) { Text_zeichnen(p, mitte, s); });
        const QRect r = Text_Rechteck(mitte, s).toAlignedRect();
        EXPECT_TRUE(r.contains(mitte.toPoint()));
        EXPECT_GT(r.width(), 60) << "vier Buchstaben zu 60 px";
        const int innen = dunkelster(b, r);
        EXPECT_GE(innen, f.dunkelsterMin) << f.transparenz;
        EXPECT_LE(innen, f.dunkelsterMax) << f.transparenz;
        EXPECT_EQ(dunkelster(b, QRect(0, 0, 400, r.top() - 1)), 255) << "nichts über dem Text";
    }
}

TEST(KelvoxBild, WeicheRaenderBlendenZumRandHinAus)
{
    const QImage b = Weiche_Raender(einfarbig({80, 40}, qRgb(10, 20, 30)), Weicher_Rand({80, 40}));
    EXPECT_EQ(Weicher_Rand({80, 40}), 5);
    EXPECT_EQ(Weicher_Rand({3, 3}), 1);
    EXPECT_LT(qAlpha(b.pixel(0, 0)), 10);
    EXPECT_LT(qAlpha(b.pixel(40, 0)), qAlpha(b.pixel(40, 2)));
    EXPECT_LT(qAlpha(b.pixel(40, 2)), qAlpha(b.pixel(40, 5)));
    EXPECT_EQ(qAlpha(b.pixel(40, 20)), 255);
    EXPECT_EQ(qAlpha(b.pixel(79, 20)), qAlpha(b.pixel(0, 20)));
    EXPECT_EQ(qRed(b.pixel(40, 0)), 10) << "nur die Deckkraft ändert sich";
}

TEST(KelvoxBild, EinsetzenMitUndOhneWeicheUebergaenge)
{
    const QImage grund = einfarbig({100, 100}, qRgb(255, 255, 255));
    const QImage blau = einfarbig({20, 10}, qRgb(0, 0, 255));
    const QRectF ziel(10, 20, 40, 20); // doubled
    for (bool weich : {false, true}) {
        const QImage b =
            Gezeichnet(grund, [&](QPainter& p) { Bild_einsetzen(p, blau, ziel, weich); });
        EXPECT_EQ(b.pixel(30, 30), qRgb(0, 0, 255)) << weich;
        EXPECT_EQ(b.pixel(9, 30), qRgb(255, 255, 255)) << weich;
        EXPECT_EQ(b.pixel(51, 30), qRgb(255, 255, 255)) << weich;
        // The first column inside the target: blue when hard, mostly white when soft.
        if (weich)
            EXPECT_GT(qRed(b.pixel(10, 30)), 200);
        else
            EXPECT_EQ(b.pixel(10, 30), qRgb(0, 0, 255));
    }
}

// ---- placement ----

TEST(KelvoxGeometrie, BildWirdInDieFlaecheEingepasst)
{
    const struct {
        QSize bild, flaeche;
        QRectF erwartet;
    } faelle[] = {
        {{200, 100}, {400, 400}, {0, 100, 400, 200}}, // wide: full width
        {{100, 200}, {400, 400}, {100, 0, 200, 400}}, // tall: full height
        {{1600, 1000}, {800, 500}, {0, 0, 800, 500}}, // same proportions
        {{10, 10}, {300, 100}, {100, 0, 100, 100}},   // small pictures grow to fit
        {{0, 10}, {300, 100}, {}},                    // empty picture
        {{10, 10}, {0, 0}, {}},                       // no area
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Anzeige_Rechteck(f.bild, f.flaeche), f.erwartet)
            << f.bild.width() << "x" << f.bild.height();
}

TEST(KelvoxGeometrie, MauspunktFuehrtZumBildpunkt)
{
    const QSize bild(1600, 1000);
    const QRectF anzeige = Anzeige_Rechteck(bild, {1000, 1000}); // 1000 x 625 at y 187.5
    EXPECT_EQ(Bildpunkt(anzeige.topLeft(), anzeige, bild), QPointF(0, 0));
    EXPECT_EQ(Bildpunkt(anzeige.bottomRight(), anzeige, bild), QPointF(1600, 1000));
    EXPECT_EQ(Bildpunkt({500, 500}, anzeige, bild), QPointF(800, 500));
    EXPECT_EQ(Bildpunkt({0, 0}, anzeige, bild), QPointF(0, -300)) << "outside stays outside";
}

TEST(KelvoxGeometrie, EinfuegeprozentPasstGrosseBilderEin)
{
    EXPECT_EQ(Einfuegeprozent({300, 200}, {764, 1090}), 100);
    EXPECT_EQ(Einfuegeprozent({1528, 100}, {764, 1090}), 50);
    EXPECT_EQ(Einfuegeprozent({4000, 3000}, {764, 1090}), 19);
    EXPECT_EQ(Einfuegeprozent({100000, 10}, {764, 1090}), 1);
    EXPECT_EQ(Einfuegeprozent({0, 0}, {764, 1090}), 100);
}

TEST(KelvoxGeometrie, RasterLegtBilderOhneUeberlappungAufDieSeite)
{
    const QSize seite(764, 1090);
    const QList<QSize> bilder = {{1200, 800}, {300, 200}, {800, 1200}, {640, 480}, {50, 50}};
    const QList<QRect> lage = Raster_Anordnung(seite, bilder, 20);
    ASSERT_EQ(lage.size(), bilder.size());
    for (qsizetype i = 0; i < lage.size(); ++i) {
        EXPECT_TRUE(QRect(QPoint(20, 20), seite - QSize(40, 40)).contains(lage[i])) << i;
        EXPECT_LE(lage[i].width(), bilder[i].width()) << "never enlarged";
        EXPECT_NEAR(double(lage[i].width()) / lage[i].height(),
                    double(bilder[i].width()) / bilder[i].height(), 0.02)
            << i;
        for (qsizetype j = i + 1; j < lage.size(); ++j)
            EXPECT_FALSE(lage[i].intersects(lage[j])) << i << " " << j;
    }
    EXPECT_EQ(lage[4].size(), QSize(50, 50));

    // One small picture stays as it is, in the middle of the page.
    const QList<QRect> eins = Raster_Anordnung(seite, {{100, 60}}, 20);
    ASSERT_EQ(eins.size(), 1);
    EXPECT_EQ(eins[0], QRect(332, 515, 100, 60));

    EXPECT_TRUE(Raster_Anordnung(seite, {}, 20).isEmpty());
    EXPECT_TRUE(Raster_Anordnung({50, 50}, QList<QSize>(24, QSize(10, 10)), 20).isEmpty());
}

// ---- calls and environment ----

TEST(KelvoxStart, AufrufeWerdenErkannt)
{
    const struct {
        QStringList argumente;
        Modus modus;
        QString adresse;
        QString wurzel;
    } faelle[] = {
        {{}, Modus::Seite, {}, {}},
        {{"heller"}, Modus::Heller, {}, {}},
        {{"erweitert"}, Modus::Erweitert, {}, {}},
        {{"beschriften"}, Modus::Beschriften, {}, {}},
        {{"browser"}, Modus::Browser, {}, {}},
        {{"browser", "/a b/c.html"}, Modus::Browser, "/a b/c.html", {}},
        {{"browser", "/w/a/c.html", "/w"}, Modus::Browser, "/w/a/c.html", "/w"},
        {{"browser", "a", "b", "c"}, Modus::Unbekannt, {}, {}},
        {{"Heller"}, Modus::Unbekannt, {}, {}},
        {{"heller", "x"}, Modus::Unbekannt, {}, {}},
        {{""}, Modus::Unbekannt, {}, {}},
    };
    for (const auto& f : faelle) {
        const Aufruf a = Aufruf_lesen(f.argumente);
        EXPECT_EQ(a.modus, f.modus) << f.argumente.join(',').toStdString();
        EXPECT_EQ(a.adresse, f.adresse) << f.argumente.join(',').toStdString();
        EXPECT_EQ(a.wurzel, f.wurzel) << f.argumente.join(',').toStdString();
    }
}

TEST(KelvoxStart, WebumgebungNurWoSieGebrauchtWird)
{
    const struct {
        bool root, gpu;
        QByteArray sandbox, flags, quick;
        QByteArray sandbox_aus, chromium_flags, quick_backend;
    } faelle[] = {
        {false, true, "", "", "", "", "", ""},
        {false, true, "", "--lang=de", "", "", "--lang=de", ""},
        {true, true, "", "", "", "1", "", ""},
        {true, true, "0", "", "", "", "", ""},
        {false, false, "", "", "", "", "--disable-gpu", "software"},
        {true, false, "", "--lang=de", "", "1", "--lang=de --disable-gpu", "software"},
        {false, false, "", "--disable-gpu", "rhi", "", "--disable-gpu", ""},
    };
    for (const auto& f : faelle) {
        const Webumgebung u = Webumgebung_bestimmen(f.root, f.gpu, f.sandbox, f.flags, f.quick);
        EXPECT_EQ(u.sandbox_aus, f.sandbox_aus) << f.root << f.gpu << f.flags.constData();
        EXPECT_EQ(u.chromium_flags, f.chromium_flags) << f.root << f.gpu << f.flags.constData();
        EXPECT_EQ(u.quick_backend, f.quick_backend) << f.root << f.gpu << f.flags.constData();
    }
}

// ---- the browser's guard ----

// What a page may load: its site is the given root where it lies there, else its own folder;
// links are followed to where they point.
TEST(KelvoxSeitenschutz, NurDateienDerEigenenSeite)
{
    kelvo::test::Testordner t;
    t.datei("web/index.html");
    t.datei("web/bild.png");
    t.datei("web/unter/seite.html");
    t.datei("web/unter/b.png");
    t.datei("geheim.txt");
    t.datei("anderswo/x.html");
    ASSERT_TRUE(QFile::link(t.pfad("geheim.txt"), t.pfad("web/verweis.txt")));
    ASSERT_TRUE(QFile::link(t.pfad("web"), t.pfad("anderswo/webverweis")));
    const auto url = [&](const QString& rel) { return QUrl::fromLocalFile(t.pfad(rel)); };
    const QString web = t.pfad("web");
    const struct {
        QUrl anfrage;
        QUrl seite;
        QString wurzel;
        bool erlaubt;
    } faelle[] = {
        {url("web/bild.png"), url("web/index.html"), {}, true},
        {url("web/unter/b.png"), url("web/index.html"), {}, true},
        {url("geheim.txt"), url("web/index.html"), {}, false},
        {QUrl("file:///etc/passwd"), url("web/index.html"), {}, false},
        {url("web/unter/../../geheim.txt"), url("web/index.html"), {}, false},
        {QUrl("file://" + t.pfad("web/%2e%2e/geheim.txt")), url("web/index.html"), {}, false},
        // Without a root the page's folder is its site; with one, the whole root.
        {url("web/bild.png"), url("web/unter/seite.html"), {}, false},
        {url("web/bild.png"), url("web/unter/seite.html"), web, true},
        {url("web/bild.png"), url("web/unter/seite.html"), web + "/", true},
        {url("geheim.txt"), url("web/unter/seite.html"), web, false},
        // A page outside the root has its own folder only.
        {url("web/bild.png"), url("anderswo/x.html"), web, false},
        // A link inside the site leads to its target, and the target decides.
        {url("web/verweis.txt"), url("web/index.html"), {}, false},
        {url("anderswo/webverweis/bild.png"), url("web/index.html"), {}, true},
        // "web" is no folder above "web2"; another host and a page from the web get nothing.
        {url("web2/a.png"), url("web/index.html"), {}, false},
        {QUrl("file://rechner" + t.pfad("web/bild.png")), url("web/index.html"), {}, false},
        {url("web/bild.png"), QUrl("https://example.org/"), {}, false},
        // Addresses that are no local files are not this guard's business.
        {QUrl("https://example.org/a.png"), url("web/index.html"), {}, true},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Datei_erlaubt(f.anfrage, f.seite, f.wurzel), f.erlaubt)
            << f.anfrage.toString().toStdString() << " from " << f.seite.toString().toStdString()
            << " root " << f.wurzel.toStdString();
}

// ---- files ----

TEST(KelvoxDateien, BildSchreibenErsetztGanzUndHinterlaesstNichts)
{
    kelvo::test::Testordner t;
    const QString ziel = t.datei("tmp2.png", "alt");
    QString fehler;
    ASSERT_TRUE(Bild_schreiben(einfarbig({30, 20}, qRgb(1, 2, 3)), ziel, "PNG", &fehler))
        << fehler.toStdString();
    const QImage gelesen(ziel, "PNG");
    EXPECT_EQ(gelesen.size(), QSize(30, 20));
    EXPECT_EQ(gelesen.pixel(5, 5), qRgb(1, 2, 3));
    EXPECT_EQ(QDir(t.pfad()).entryList(QDir::Files | QDir::Hidden), QStringList{"tmp2.png"});

    EXPECT_FALSE(Bild_schreiben(QImage(), t.pfad("leer.png"), "PNG", &fehler));
    EXPECT_FALSE(QFile::exists(t.pfad("leer.png")));
    EXPECT_FALSE(Bild_schreiben(einfarbig({3, 3}, 0), t.pfad("fehlt/x.bmp"), "BMP", &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

TEST(KelvoxDateien, VorgemerkteBilderNachNummern)
{
    kelvo::test::Testordner t;
    for (const char* name : {"kelvo_tmp24.bmp", "kelvo_tmp3.bmp", "kelvo_tmp1.bmp",
                             "kelvo_tmp25.bmp", "kelvo_tmp0.bmp", "kelvo_tmp03.bmp"})
        t.datei(name, "x");
    t.ordner("kelvo_tmp2.bmp");
    const QList<Vormerkbild> bilder = Vorgemerkte_Bilder(t.pfad());
    ASSERT_EQ(bilder.size(), 3);
    EXPECT_EQ(bilder[0].nummer, 1);
    EXPECT_EQ(bilder[1].nummer, 3);
    EXPECT_EQ(bilder[2].nummer, 24);
    EXPECT_EQ(bilder[2].pfad, t.pfad("kelvo_tmp24.bmp"));
}

TEST(KelvoxDateien, AdresseAusPfadOderAdresse)
{
    kelvo::test::Testordner t;
    t.datei("seite.html", "<p>");
    const QString ordner = t.pfad();
    const struct {
        QString eingabe;
        QString erwartet;
    } faelle[] = {
        {"/web/meine seite/ä.html", "file:///web/meine seite/ä.html"},
        {"/web/../web/a.html", "file:///web/a.html"},
        {"file:///web/a.html#x", "file:///web/a.html#x"},
        {"https://example.org/a?b=1#c", "https://example.org/a?b=1#c"},
        {"www.example.org", "http://www.example.org"},
        {"seite.html", "file://" + ordner + "seite.html"},
        {"  ", ""},
        {"https://ich:geheim@example.org/", "https://ich@example.org/"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Adresse_Text(Adresse_aus_Eingabe(f.eingabe, ordner)), f.erwartet)
            << f.eingabe.toStdString();
}

TEST(KelvoxDateien, AdresseWirdAlsEineZeileGemerkt)
{
    kelvo::test::Testordner t;
    t.datei("kelvoy.ini", "file:///alt.html\r\nnoch etwas\r\n");
    ASSERT_TRUE(Adresse_merken(t.pfad(), QUrl::fromLocalFile("/web/a b/ü.html")));
    EXPECT_EQ(t.lesen(t.pfad("kelvoy.ini")), QByteArray("file:///web/a b/\xc3\xbc.html\r\n"));
}
