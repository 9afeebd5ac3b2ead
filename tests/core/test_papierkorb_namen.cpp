/*
 * Tests how deleted files are named in the bin: the bin folder below programm/papierkorb/, the
 * date and hour stamps from the scripted clock, the encoding of a whole path into one file name
 * and back, and the names for files deleted from the image window. It also covers the search for a
 * free name and the move itself. Names are compared as full paths, which korb builds.
 */
#include "core/papierkorb.h"
#include "testordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

// The scripted clock stands at 20 May 2016, 10:37.
class Papierkorbtest : public KelvoTest
{
protected:
    // Papierkorb_Ordner ends in a slash, so a stored name is simply appended.
    QString korb(const QString& name) const { return Papierkorb_Ordner() + name; }
};

TEST_F(Papierkorbtest, OrdnerUndStempel)
{
    EXPECT_EQ(Papierkorb_Ordner(), t.pfad("programm/papierkorb/"));
    // Asking for the folder does not create it.
    EXPECT_FALSE(QFileInfo::exists(Papierkorb_Ordner()));
    // The stamp keeps the hour only: 10:37 gives 10uhr.
    EXPECT_EQ(Loeschstempel(), "2016_05_20_10uhr");
    EXPECT_EQ(Loeschdatum(), "2016_05_20");
    // Months, days and hours below ten are padded, and 23:59:59 stays in hour 23 of the same day.
    p.uhr = QDateTime(QDate(2016, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(Loeschstempel(), "2016_01_02_03uhr");
    p.uhr = QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59));
    EXPECT_EQ(Loeschstempel(), "2016_12_31_23uhr");
}

// A path is stored by writing / as _bs_ and : as _dp_, with the stamp going in front of the last
// dot of the whole path, or at the end if there is none. Decoding turns the patterns back, so a
// name that held _bs_ itself comes back with a /.
TEST_F(Papierkorbtest, KodierterNameHinUndZurueck)
{
    struct Fall {
        const char* pfad;
        bool stempel;
        const char* gespeichert;
        const char* gezeigt;
    };
    // The leading slash becomes a leading _bs_.
    const Fall faelle[] = {
        {"/Bilder/a.jpg", true, "_bs_Bilder_bs_a_2016_05_20_10uhr.jpg",
         "/Bilder/a_2016_05_20_10uhr.jpg"},
        {"/Bilder/a.jpg", false, "_bs_Bilder_bs_a.jpg", "/Bilder/a.jpg"},
        // No extension: the last dot lies in the folder name.
        {"/a.b/datei", true, "_bs_a_2016_05_20_10uhr.b_bs_datei", "/a_2016_05_20_10uhr.b/datei"},
        {"/x/datei", true, "_bs_x_bs_datei_2016_05_20_10uhr", "/x/datei_2016_05_20_10uhr"},
        {"/x/12:30 Uhr.txt", true, "_bs_x_bs_12_dp_30 Uhr_2016_05_20_10uhr.txt",
         "/x/12:30 Uhr_2016_05_20_10uhr.txt"},
        // A former name with the patterns in it comes back with a separator in their place.
        {"/x/mein_bs_bild.jpg", true, "_bs_x_bs_mein_bs_bild_2016_05_20_10uhr.jpg",
         "/x/mein/bild_2016_05_20_10uhr.jpg"},
        {"/x/Ärger.tar.gz", true, "_bs_x_bs_Ärger.tar_2016_05_20_10uhr.gz",
         "/x/Ärger.tar_2016_05_20_10uhr.gz"},
    };
    for (const auto& f : faelle) {
        const QString gespeichert = QString::fromUtf8(f.gespeichert);
        EXPECT_EQ(Papierkorb_Name(QString::fromUtf8(f.pfad), f.stempel), korb(gespeichert))
            << f.pfad;
        // Decoding takes the stored name alone, not its path in the bin.
        const QString gezeigt = Papierkorb_Name_zurueck(gespeichert);
        EXPECT_EQ(gezeigt, QString::fromUtf8(f.gezeigt)) << f.pfad;
        // Re-encoding the shown name finds the stored file again.
        EXPECT_EQ(Papierkorb_Name(gezeigt, false), korb(gespeichert)) << f.pfad;
    }
}

// Image-window names put the date first and join the path below the given root with underscores; a
// root with or without a trailing slash gives the same name.
TEST_F(Papierkorbtest, Bildname)
{
    struct Fall {
        const char* pfad;
        const char* wurzel;
        const char* name;
    };
    const Fall faelle[] = {
        {"/Bilder/urlaub/a.jpg", "/", "2016_05_20Bilder_urlaub_a.jpg"},
        {"/media/usb/Bilder/a.jpg", "/media/usb", "2016_05_20Bilder_a.jpg"},
        {"/media/usb/Bilder/a.jpg", "/media/usb/", "2016_05_20Bilder_a.jpg"},
        {"/a.jpg", "/", "2016_05_20a.jpg"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::papierkorbBildnameUnter(f.pfad, f.wurzel, "2016_05_20"), korb(f.name))
            << f.pfad << " unter " << f.wurzel;

    // An image-window name contains no pattern: it is shown and re-encoded unchanged.
    EXPECT_EQ(Papierkorb_Name_zurueck("2016_05_20Bilder_urlaub_a.jpg"),
              "2016_05_20Bilder_urlaub_a.jpg");
    // With no _bs_ or _dp_ in it, encoding changes nothing but putting the bin folder in front.
    EXPECT_EQ(Papierkorb_Name("2016_05_20Bilder_urlaub_a.jpg", false),
              korb("2016_05_20Bilder_urlaub_a.jpg"));

    // A real file: the date in front, no separator left behind the bin folder.
    const QString bild = t.datei("Bilder/urlaub/a.jpg", "x");
    // The path above the test folder depends on where that folder lies, so only the start and end
    // of the name are checked.
    const QString name = Papierkorb_Bildname(bild);
    ASSERT_TRUE(name.startsWith(korb("2016_05_20"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith("Bilder_urlaub_a.jpg")) << name.toStdString();
    // Every / of the path is replaced, so the name is a single entry of the bin.
    EXPECT_FALSE(name.mid(Papierkorb_Ordner().size()).contains('/')) << name.toStdString();
}

// freien_Namen_suchen changes its argument in place, putting _0_ before the last dot or at the
// end; a name already ending in _0_ gets a second _0_ rather than a count.
TEST_F(Papierkorbtest, FreienNamenSuchen)
{
    struct Fall {
        QStringList vorhanden;
        const char* ziel;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {{}, "x.jpg", "x.jpg"},
        {{"x.jpg"}, "x.jpg", "x_0_.jpg"},
        {{"x.jpg", "x_0_.jpg"}, "x.jpg", "x_0__0_.jpg"},
        {{"_bs_a_2016_05_20_10uhr.b_bs_datei"},
         "_bs_a_2016_05_20_10uhr.b_bs_datei",
         "_bs_a_2016_05_20_10uhr_0_.b_bs_datei"},
        {{"ohne"}, "ohne", "ohne_0_"},
    };
    for (const auto& f : faelle) {
        // A fresh folder per case, so files from one case do not block another.
        Testordner o;
        for (const QString& v : f.vorhanden)
            o.datei("korb/" + v, "x");
        QString ziel = o.pfad(QStringLiteral("korb/") + f.ziel);
        freien_Namen_suchen(ziel);
        EXPECT_EQ(ziel, o.pfad(QStringLiteral("korb/") + f.erwartet)) << f.ziel;
    }
}

// The same file deleted twice in one hour would get the same stamp, so the second copy gets _0_
// before .jpg. It keeps its own modification time, and no message is given.
TEST_F(Papierkorbtest, ZweimalInDerselbenStundeGeloescht)
{
    const QString pfad = t.datei("Bilder/a.jpg", "erste");
    const QDateTime zeit(QDate(2014, 2, 3), QTime(4, 5, 6));
    ASSERT_TRUE(in_Papierkorb_verschieben(pfad, Papierkorb_Name(pfad, true)));
    EXPECT_FALSE(QFileInfo::exists(pfad));

    // The second file carries a 2014 time, so the check below shows that the move keeps it.
    t.datei("Bilder/a.jpg", "zweite", zeit);
    ASSERT_TRUE(in_Papierkorb_verschieben(pfad, Papierkorb_Name(pfad, true)));

    QStringList namen = QDir(Papierkorb_Ordner()).entryList(QDir::Files);
    namen.sort();
    ASSERT_EQ(namen.size(), 2);
    const QString erste = Papierkorb_Name(pfad, true);
    // chopped(4) drops .jpg, which is then put back after _0_.
    const QString zweite = erste.chopped(4) + "_0_.jpg";
    EXPECT_TRUE(zweite.endsWith("_2016_05_20_10uhr_0_.jpg"));
    EXPECT_EQ(Testordner::lesen(erste), "erste");
    EXPECT_EQ(Testordner::lesen(zweite), "zweite");
    EXPECT_EQ(QFileInfo(zweite).lastModified(), zeit);
    EXPECT_TRUE(p.meldungen.isEmpty());
}

TEST_F(Papierkorbtest, FehlgeschlagenesVerschiebenLaesstDieDateiUndMeldet)
{
    // A file in the way of the bin folder: the file stays where it was.
    const QString datei = t.datei("b.jpg", "inhalt");
    t.datei("programm/papierkorb", "kein Ordner");
    // The bin folder cannot be made there, so the move fails, the file stays with its content and
    // one message is given.
    EXPECT_FALSE(in_Papierkorb_verschieben(datei, Papierkorb_Name(datei, true)));
    EXPECT_EQ(Testordner::lesen(datei), "inhalt");
    EXPECT_EQ(p.meldungen.size(), 1);

    p.meldungen.clear();
    // With the way clear again, a source that does not exist fails and the message quotes both
    // paths.
    QFile::remove(t.pfad("programm/papierkorb"));
    const QString ziel = Papierkorb_Name(t.pfad("fehlt.jpg"), true);
    EXPECT_FALSE(in_Papierkorb_verschieben(t.pfad("fehlt.jpg"), ziel));
    EXPECT_EQ(p.meldungstexte(),
              QStringList{"Datei \"" + t.pfad("fehlt.jpg") + "\"konnte nicht nach \"" + ziel +
                          "\" umbenannt werden"});
}
