#include "bildproben.h"
#include "editor/entitaeten.h"
#include "pictures/galerie.h"
#include "pictures/vorschaubild.h"
#include "testordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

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
    kelvo::Bildergalerie_erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"), u);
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
    kelvo::Bildergalerie_erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"), u);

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

    const auto verweise = [&](const char* seite) {
        const QString s = text(f + seite);
        EXPECT_TRUE(s.endsWith("</html>\r\n"));
        QStringList ziele;
        for (qsizetype i = s.indexOf("href=\""); i >= 0; i = s.indexOf("href=\"", i + 1))
            ziele << s.mid(i + 6, s.indexOf('"', i + 6) - i - 6);
        return ziele;
    };
    const QString ue = QStringLiteral("herbst_2014.html");
    EXPECT_EQ(verweise("zzz_a.html"), QStringList({ue, ue, "zzz_b.html", "zzz_b.html"}));
    EXPECT_EQ(verweise("zzz_b.html"),
              QStringList({"zzz_a.html", ue, "zzz_img_0012.html", "zzz_img_0012.html"}));
    EXPECT_EQ(verweise("zzz_jazz_band.html"), QStringList({"zzz_img_0012.html", ue, ue, ue}));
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
    kelvo::Bildergalerie_erzeugen(kelvo::Galeriekopf::Mooswald, t.pfad("f"), u);
    EXPECT_EQ(QDir(f).entryList(QDir::Files), vorher);
    EXPECT_EQ(p.fragen[p.fragen.size() - 2].frage,
              QStringLiteral("Die Übersichtsseite \"herbst_2014.html\" gibt es schon."));
    EXPECT_EQ(text(f + ue).count("<a href=\"zzz_"), 4);
    EXPECT_TRUE(text(f + ue).startsWith(
        kelvo::galeriekopf(kelvo::Galeriekopf::Mooswald, "Fest", "Herbst 2014")));
}
