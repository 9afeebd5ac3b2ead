#include "core/ordner.h"
#include "files/loeschen.h"
#include "core/papierkorb.h"
#include "files/papierkorb_verwaltung.h"
#include "testordner.h"

#include <QDir>
#include <QFileInfo>

// Readable failures: strings print as text, not as code units.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using kelvo::Papierkorbeintrag;
using kelvo::test::KelvoTest;

namespace
{
QStringList gezeigt(const QList<Papierkorbeintrag>& eintraege)
{
    QStringList namen;
    for (const auto& e : eintraege)
        namen << e.gezeigt;
    return namen;
}
} // namespace

class Verwaltungstest : public KelvoTest
{
protected:
    void SetUp() override
    {
        // kodiert puts the stamp before the last dot of the whole path.
        ASSERT_FALSE(t.pfad().contains(QLatin1Char('.'))) << t.pfad().toStdString();
    }
    // A file in the bin under its stored name.
    QString imKorb(const QString& name, const QByteArray& inhalt = "x")
    {
        return t.datei("programm/papierkorb/" + name, inhalt);
    }
    // The stored name of the test folder's file rel, encoded by hand.
    QString kodiert(const QString& rel, const QString& stempel) const
    {
        const QString pfad = t.pfad() + rel;
        const qsizetype punkt = pfad.lastIndexOf('.');
        return QString(pfad.left(punkt)).replace("/", "_bs_") + stempel + pfad.mid(punkt);
    }
    Papierkorbeintrag eintrag(const QString& name) const
    {
        for (const auto& e :
             kelvo::papierkorbAuflisten().bilder + kelvo::papierkorbAuflisten().texte)
            if (e.datei == Papierkorb_Ordner() + name)
                return e;
        ADD_FAILURE() << "nicht gelistet: " << name.toStdString();
        return {};
    }
};

TEST_F(Verwaltungstest, ListetBilderUndAndereGetrennt)
{
    EXPECT_TRUE(kelvo::papierkorbAuflisten().bilder.isEmpty()); // no bin folder yet

    imKorb("_bs_Bilder_bs_b_2016_05_20_10uhr.JPG");
    imKorb("_bs_Bilder_bs_a_2016_05_20_10uhr.jpg");
    imKorb("_bs_Bilder_bs_a_2016_05_20_10uhr_0_.jpg");
    imKorb("2016_05_20Bilder_urlaub_c.png");
    imKorb("_bs_Texte_bs_brief_2016_04_01_09uhr.txt");
    imKorb("_bs_web_bs_index_2016_05_20_10uhr.html");
    imKorb("_bs_a_2016_05_20_10uhr.b_bs_datei");
    imKorb(".versteckt");
    t.ordner("programm/papierkorb/ordner");
    t.ordner("programm/papierkorb/alt.htm");

    // By stored name without regard to case: the picture windows' names, which begin with
    // the date, come first.
    const kelvo::Papierkorbinhalt inhalt = kelvo::papierkorbAuflisten();
    EXPECT_EQ(gezeigt(inhalt.bilder),
              (QStringList{"2016_05_20Bilder_urlaub_c.png", "/Bilder/a_2016_05_20_10uhr.jpg",
                           "/Bilder/a_2016_05_20_10uhr_0_.jpg", "/Bilder/b_2016_05_20_10uhr.JPG"}));
    // A folder with ".ht" in its name is listed as the folder lists do.
    EXPECT_EQ(gezeigt(inhalt.texte),
              (QStringList{"/a_2016_05_20_10uhr.b/datei", "/Texte/brief_2016_04_01_09uhr.txt",
                           "/web/index_2016_05_20_10uhr.html", "alt.htm"}));
    for (const auto& e : inhalt.bilder)
        EXPECT_TRUE(e.bild && QFileInfo::exists(e.datei)) << e.datei.toStdString();
    for (const auto& e : inhalt.texte)
        EXPECT_FALSE(e.bild);
}

TEST_F(Verwaltungstest, Loeschen)
{
    const QString name = "_bs_x_bs_a_2016_05_20_10uhr.jpg";
    imKorb(name);
    imKorb("_bs_x_bs_b_2016_05_20_10uhr.txt");
    // A former name with the pattern in it: its shown name has a separator in its place.
    imKorb("_bs_x_bs_mein_bs_brief_2016_05_20_10uhr.txt");
    // The picture windows keep a colon as it is; re-encoding the shown name would miss it.
    imKorb("2016_05_20x_12:30.jpg");
    t.ordner("programm/papierkorb/kaputt.htm");
    t.datei("programm/papierkorb/kaputt.htm/drin", "y");

    QList<Papierkorbeintrag> weg = {eintrag(name),
                                    eintrag("_bs_x_bs_mein_bs_brief_2016_05_20_10uhr.txt"),
                                    eintrag("2016_05_20x_12:30.jpg"), eintrag("kaputt.htm")};
    EXPECT_EQ(weg[1].gezeigt, "/x/mein/brief_2016_05_20_10uhr.txt");
    kelvo::papierkorbEintraegeLoeschen(weg);

    // One tone an entry; the error adds the two notes of its own tone.
    EXPECT_EQ(p.toene.size(), 4 + 2);
    EXPECT_EQ(p.meldungstexte(), QStringList{"\"kaputt.htm\" nicht gelöscht"});
    const kelvo::Papierkorbinhalt rest = kelvo::papierkorbAuflisten();
    EXPECT_TRUE(rest.bilder.isEmpty());
    EXPECT_EQ(gezeigt(rest.texte), (QStringList{"/x/b_2016_05_20_10uhr.txt", "kaputt.htm"}));
}

TEST_F(Verwaltungstest, Wiederherstellungsziel)
{
    EXPECT_EQ(kelvo::wiederherstellungsziel("/Bilder/a_2016_05_20_10uhr.jpg", "/anders/"),
              "/Bilder/a_2016_05_20_10uhr.jpg");
    EXPECT_EQ(kelvo::wiederherstellungsziel("2016_05_20Bilder_a.jpg", "/hier/"),
              "/hier/2016_05_20Bilder_a.jpg");
    EXPECT_EQ(kelvo::wiederherstellungsziel("2016_05_20Bilder_a.jpg", "/hier"),
              "/hier/2016_05_20Bilder_a.jpg");
    // "." and ".." parts never lead the file elsewhere: its name alone goes into the folder.
    const std::pair<const char*, const char*> punkte[] = {
        {"evil/../../victimdir/planted.sh", "/hier/planted.sh"},
        {"/home/a/../../etc/cron.d/x", "/hier/x"},
        {"/home/./a.txt", "/hier/a.txt"},
        {"../a.txt", "/hier/a.txt"},
        {"/home/a/..", ""},
        {"/home/a/.", ""},
        {"/home/../", ""},
        {"/home/a..b/c.d", "/home/a..b/c.d"},
    };
    for (const auto& [name, ziel] : punkte)
        EXPECT_EQ(kelvo::wiederherstellungsziel(name, "/hier/"), ziel) << name;
}

TEST_F(Verwaltungstest, PunktePfadeGehenInDenAktuellenOrdner)
{
    // With an "evil" folder in the current folder, the name's ".." lead to "victimdir".
    const QString aktuell = t.ordner("a/b/aktuell") + "/";
    t.ordner("a/b/aktuell/evil");
    t.ordner("a/b/victimdir");
    const QString name = "evil_bs_.._bs_.._bs_victimdir_bs_planted.sh";
    imKorb(name, "#!/bin/sh");
    kelvo::papierkorbEintraegeWiederherstellen({eintrag(name)}, aktuell);
    EXPECT_EQ(t.lesen(aktuell + "planted.sh"), "#!/bin/sh");
    EXPECT_FALSE(QFileInfo::exists(t.pfad("a/b/victimdir/planted.sh")));
    EXPECT_EQ(p.meldungstexte(), QStringList{aktuell + "planted.sh"}) << "the target is shown";
}

TEST_F(Verwaltungstest, Wiederherstellen)
{
    t.ordner("Bilder");
    t.ordner("Texte");
    const QString ziel = t.ordner("aktuell/");
    const QString bild = kodiert("Bilder/a.jpg", "_2016_05_20_10uhr");
    const QString text = kodiert("Texte/b.txt", "_2016_05_20_10uhr");
    const QString ordnerFehlt = kodiert("weg/c.txt", "_2016_05_20_10uhr");
    const QString belegt = kodiert("Texte/d.txt", "_2016_05_20_10uhr");
    const QString bildfenster = "2016_05_20Bilder_urlaub_e.jpg";
    imKorb(bild, "bild");
    imKorb(text, "text");
    imKorb(ordnerFehlt, "c");
    imKorb(belegt, "aus dem Korb");
    t.datei("Texte/d_2016_05_20_10uhr.txt", "neuer");
    imKorb(bildfenster, "e");
    // The working folder of the process is never a target.
    const QString arbeitsordner = QDir::currentPath();

    kelvo::papierkorbEintraegeWiederherstellen(
        {eintrag(bild), eintrag(bildfenster), eintrag(text), eintrag(ordnerFehlt), eintrag(belegt)},
        ziel);

    EXPECT_EQ(p.toene.size(), 5 + 2 * 2); // two errors among them
    const QString bildPfad = t.pfad("Bilder/a_2016_05_20_10uhr.jpg");
    const QString ePfad = ziel + bildfenster;
    EXPECT_EQ(t.lesen(bildPfad), "bild");
    EXPECT_EQ(t.lesen(ePfad), "e");
    EXPECT_FALSE(QFileInfo::exists(arbeitsordner + "/" + bildfenster));
    EXPECT_EQ(t.lesen(t.pfad("Texte/b_2016_05_20_10uhr.txt")), "text");
    // No folder is made and no file replaced: both stay in the bin, the existing file whole.
    EXPECT_FALSE(QFileInfo::exists(t.pfad("weg")));
    EXPECT_EQ(t.lesen(t.pfad("Texte/d_2016_05_20_10uhr.txt")), "neuer");
    EXPECT_EQ(t.lesen(Papierkorb_Ordner() + belegt), "aus dem Korb");
    EXPECT_EQ(t.lesen(Papierkorb_Ordner() + ordnerFehlt), "c");
    EXPECT_EQ(p.meldungstexte(),
              (QStringList{
                  bildPfad, ePfad,
                  "\"" + t.pfad("weg/c_2016_05_20_10uhr.txt") + "\" nicht wiederhergestellt",
                  "\"" + t.pfad("Texte/d_2016_05_20_10uhr.txt") + "\" nicht wiederhergestellt"}));
    EXPECT_EQ(p.meldungen[0].titel, "Information");
    EXPECT_EQ(p.meldungen[2].titel, "Fehler!");
    EXPECT_EQ(kelvo::papierkorbAuflisten().texte.size(), 2);
    EXPECT_TRUE(kelvo::papierkorbAuflisten().bilder.isEmpty());
}

TEST_F(Verwaltungstest, TieferPfadMitGekuerztemNamen)
{
    // Deleted twice in one hour from a folder so deep that its bin name passes 255 bytes.
    QString rel;
    for (const char c : {'a', 'b', 'c', 'd', 'e'})
        rel += QString(40, QLatin1Char(c)) + "/";
    const QString pfad = t.pfad(rel + "bild.jpg");
    for (const QByteArray inhalt : {"erste", "zweite"}) {
        t.datei(rel + "bild.jpg", inhalt);
        EXPECT_TRUE(kelvo::dateienInDenPapierkorb({pfad}));
        EXPECT_FALSE(QFileInfo::exists(pfad));
    }
    EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join(" ").toStdString();
    const QString erste = t.pfad(rel + "bild_2016_05_20_10uhr.jpg");
    const QString zweite = t.pfad(rel + "bild_2016_05_20_10uhr_0_.jpg");
    const kelvo::Papierkorbinhalt inhalt = kelvo::papierkorbAuflisten();
    ASSERT_EQ(inhalt.bilder.size(), 2);
    QStringList namen = gezeigt(inhalt.bilder);
    namen.sort();
    EXPECT_EQ(namen, (QStringList{erste, zweite}));
    for (const Papierkorbeintrag& e : inhalt.bilder)
        EXPECT_LE(QFile::encodeName(QFileInfo(e.datei).fileName()).size(), 255);

    // Deleting one keeps the other with its former path; restoring puts it there.
    const Papierkorbeintrag e0 =
        inhalt.bilder[0].gezeigt == erste ? inhalt.bilder[0] : inhalt.bilder[1];
    const Papierkorbeintrag e1 =
        inhalt.bilder[0].gezeigt == erste ? inhalt.bilder[1] : inhalt.bilder[0];
    kelvo::papierkorbEintraegeLoeschen({e0});
    EXPECT_EQ(gezeigt(kelvo::papierkorbAuflisten().bilder), QStringList{zweite});
    kelvo::papierkorbEintraegeWiederherstellen({e1}, t.ordner("aktuell/"));
    EXPECT_EQ(t.lesen(zweite), "zweite");
    EXPECT_TRUE(QDir(Papierkorb_Ordner()).isEmpty(QDir::Files | QDir::Hidden));
    EXPECT_TRUE(QDir(Papierkorb_Ordner() + ".pfade").isEmpty()) << "side files leave too";
}
