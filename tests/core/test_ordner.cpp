/*
 * Tests the folder listing and the folder remembered across runs. ordnerAuflisten splits a folder
 * into pictures and other files and, depending on the sort mode, gives each shown entry a date and
 * size prefix, while keeping the bare names in parallel lists. The global Sortierart and
 * Instanzschluessel and the stored settings are shared state. The fixture resets Sortierart when a
 * test ends, and grosseDatei makes files of a given size and time without writing their bytes.
 */
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "testordner.h"

#include <QDir>
#include <QFile>

using kelvo::test::KelvoTest;

namespace
{

// Modification times in three different years, two of them only seconds from midnight.
const QDateTime frueh(QDate(2014, 7, 9), QTime(23, 59, 30));
const QDateTime mitte(QDate(2015, 1, 2), QTime(0, 0, 5));
const QDateTime spaet(QDate(2016, 12, 31), QTime(12, 0, 0));

class Ordnertest : public KelvoTest
{
protected:
    // Sortierart is global, so leaving it at 1 would change how Listeneintrag formats entries in
    // later tests.
    ~Ordnertest() override { Sortierart = 0; }

    // A file of the given size whose bytes need not be written (sparse).
    QString grosseDatei(const QString& rel, qint64 groesse, const QDateTime& zeit)
    {
        const QString pfad = t.datei(rel);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.resize(groesse));
        // The time is set after resize, since changing the size also changes the modification
        // time.
        f.setFileTime(zeit, QFileDevice::FileModificationTime);
        return pfad;
    }
};

} // namespace

// kurzeGroesse splits the digits into groups of three with blanks, behind leading blanks that
// shrink as digits grow. gepolsterteGroesse pads to nine digits with zeros. Both form only three
// groups, so a tenth digit joins the first group, giving "1234 567 890".
TEST_F(Ordnertest, GroessenmusterMitFehlendenUndUeberzaehligenZiffern)
{
    struct Fall {
        qint64 bytes;
        const char* kurz;
        const char* gepolstert;
    };
    const Fall faelle[] = {
        {0, "  0", "000 000 000"},
        {12, "  12", "000 000 012"},
        {1234, " 1 234", "000 001 234"},
        {123456, " 123 456", "000 123 456"},
        {1234567, "1 234 567", "001 234 567"},
        {12345678, "12 345 678", "012 345 678"},
        {999999999, "999 999 999", "999 999 999"},
        {1234567890, "1234 567 890", "1234 567 890"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(kelvo::kurzeGroesse(f.bytes), QString::fromLatin1(f.kurz)) << f.bytes;
        EXPECT_EQ(kelvo::gepolsterteGroesse(f.bytes), QString::fromLatin1(f.gepolstert)) << f.bytes;
    }
}

// Mode 0 lists bare names, mode 1 prefixes year_month_day and the short size, and mode 2 prefixes
// the padded size and day.month.year. Mode 10 acts like mode 0. In each tested mode bildnamen and
// textnamen hold the bare names.
TEST_F(Ordnertest, EintraegeInDenDreiArtenUndDateinameZurueck)
{
    t.datei("o/leer.txt", QByteArray(), frueh);
    t.datei("o/bild.jpg", QByteArray(1234, 'x'), mitte);
    grosseDatei("o/riesig.bin", 1234567890, spaet);

    struct Fall {
        int art;
        QStringList bilder;
        QStringList texte;
    };
    const Fall faelle[] = {
        {0, {"bild.jpg"}, {"leer.txt", "riesig.bin"}},
        {1,
         {"2015_01_02 *  1 234 | bild.jpg"},
         {"2014_07_09 *   0 | leer.txt", "2016_12_31 * 1234 567 890 | riesig.bin"}},
        {2,
         {"000 001 234 * 02.01.2015 | bild.jpg"},
         // From 1 000 000 000 bytes on the padded size no longer sorts after smaller ones.
         {"000 000 000 * 09.07.2014 | leer.txt", "1234 567 890 * 31.12.2016 | riesig.bin"}},
        {10, {"bild.jpg"}, {"leer.txt", "riesig.bin"}},
    };
    for (const Fall& f : faelle) {
        const kelvo::Ordnerinhalt inhalt = kelvo::ordnerAuflisten(t.pfad("o/"), f.art);
        EXPECT_EQ(inhalt.bilder, f.bilder) << f.art;
        EXPECT_EQ(inhalt.texte, f.texte) << f.art;
        EXPECT_EQ(inhalt.bildnamen, QStringList{"bild.jpg"}) << f.art;
        EXPECT_EQ(inhalt.textnamen, QStringList({"leer.txt", "riesig.bin"})) << f.art;
    }

    // Listeneintrag follows the global mode.
    Sortierart = 1;
    // The name is appended after "| " as it is, even when it contains " | " itself.
    EXPECT_EQ(Listeneintrag("a | b.txt", 12, mitte), "2015_01_02 *   12 | a | b.txt");
    Sortierart = 0;
    EXPECT_EQ(Listeneintrag("x.txt", 12, mitte), "x.txt");
}

TEST_F(Ordnertest, JederEintragBehaeltSeinenDateinamen)
{
    // "|", "*" and line breaks are part of names: the text shown is never read back.
    const QStringList namen = {"a | b.txt", "b.txt", "x*y.txt", "z\nb.txt"};
    for (const QString& n : namen)
        t.datei("o/" + n, "x", mitte);
    for (int art : {0, 1, 2}) {
        const kelvo::Ordnerinhalt inhalt = kelvo::ordnerAuflisten(t.pfad("o/"), art);
        // texte and textnamen must have the same length and order, so entry i of texte ends with
        // name i.
        ASSERT_EQ(inhalt.textnamen.size(), inhalt.texte.size());
        QStringList gelistet = inhalt.textnamen;
        gelistet.sort();
        EXPECT_EQ(gelistet, namen) << art;
        for (qsizetype i = 0; i < inhalt.texte.size(); ++i)
            EXPECT_TRUE(inhalt.texte[i].endsWith(inhalt.textnamen[i])) << art;
    }
}

// Of the dot files only those starting with ".ht" are listed. Folders are listed only by their
// name, so "site.htdocs" appears while "Bilder", ".versteckt" and the link to Bilder do not. Links
// to files are listed, broken ones too. The picture match ignores case ("foto.PNG"), but the
// ".htm" match in wirdGelistet does not.
TEST_F(Ordnertest, FilterLaesstNurHtOrdnerUndKeinePunktdateienDurch)
{
    t.datei("o/.htaccess");
    t.datei("o/.htpasswd");
    t.datei("o/.gitignore");
    t.ordner("o/site.htdocs");
    t.ordner("o/Bilder");
    t.ordner("o/.versteckt");
    t.datei("o/seite.html");
    t.datei("o/foto.PNG");
    QFile::link(t.pfad("o/Bilder"), t.pfad("o/verweis_auf_ordner"));
    QFile::link(t.pfad("o/seite.html"), t.pfad("o/verweis.txt"));
    QFile::link(t.pfad("o/fehlt"), t.pfad("o/kaputt.txt"));

    for (int art : {0, 1, 2}) {
        const kelvo::Ordnerinhalt inhalt = kelvo::ordnerAuflisten(t.pfad("o/"), art);
        QStringList namen = inhalt.textnamen;
        namen.sort();
        EXPECT_EQ(namen, QStringList({".htaccess", ".htpasswd", "kaputt.txt", "seite.html",
                                      "site.htdocs", "verweis.txt"}))
            << art;
        ASSERT_EQ(inhalt.bilder.size(), 1);
        EXPECT_EQ(inhalt.bildnamen, QStringList{"foto.PNG"});
    }
    EXPECT_TRUE(kelvo::wirdGelistet("a.htm", true));
    EXPECT_FALSE(kelvo::wirdGelistet("a.HTM", true));

    // A missing folder gives empty lists, not an error.
    const kelvo::Ordnerinhalt nichts = kelvo::ordnerAuflisten(t.pfad("gibt_es_nicht/"), 1);
    EXPECT_TRUE(nichts.bilder.isEmpty());
    EXPECT_TRUE(nichts.texte.isEmpty());
}

TEST_F(Ordnertest, SortierungOhneGrossKleinUndNachDatumChronologisch)
{
    t.datei("o/b.txt", "12", spaet);
    t.datei("o/A.txt", "1", mitte);
    t.datei("o/a.txt", "123", frueh);
    t.datei("o/C.txt", "", mitte.addSecs(3600));

    const auto namen = [this](int art) {
        return kelvo::ordnerAuflisten(t.pfad("o/"), art).textnamen;
    };
    // Mode 0 sorts by name without regard to case, with upper case first when two names differ
    // only in case.
    EXPECT_EQ(namen(0), QStringList({"A.txt", "a.txt", "b.txt", "C.txt"}));
    // Within one day the date key is equal, the short size decides.
    EXPECT_EQ(namen(1), QStringList({"a.txt", "C.txt", "A.txt", "b.txt"}));
    // Mode 2 orders by the padded size, smallest first: sizes 0, 1, 2 and 3 bytes.
    EXPECT_EQ(namen(2), QStringList({"C.txt", "A.txt", "b.txt", "a.txt"}));

    QStringList eins = {"b", "a"};
    kelvo::eintraegeSortieren(eins);
    // eintragVor compares without case first, puts upper case first when the texts differ only in
    // case, and returns false for equal texts.
    EXPECT_TRUE(kelvo::eintragVor("a", "B"));
    EXPECT_TRUE(kelvo::eintragVor("A", "a"));
    EXPECT_FALSE(kelvo::eintragVor("a", "a"));
}

// The picture list gets four fifths of the height, rounded down (999 gives 799), when pictures
// clearly outnumber texts, and one fifth otherwise. 20 pictures against 15 texts are not enough,
// but against 14 they are, and no files at all give one fifth.
TEST_F(Ordnertest, Hoehenaufteilung)
{
    struct Fall {
        int b, t, h, erwartet;
    };
    const Fall faelle[] = {
        {20, 10, 1000, 800}, {20, 15, 1000, 200}, {10, 10, 1000, 200},
        {20, 14, 999, 799},  {0, 0, 1000, 200},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(kelvo::bildlistenHoehe(f.b, f.t, f.h), f.erwartet) << f.b << "/" << f.t;
}

// Without an explorer window the current folder comes from the setting named by Instanzschluessel,
// with a trailing slash added, or is "/" when that setting is empty or missing.
TEST_F(Ordnertest, OhneFensterGiltDerGemerkteOrdner)
{
    ASSERT_EQ(kelvo::explorer(), nullptr);
    EXPECT_EQ(aktueller_Ordner(), "/");
    Ordner_merken("/daten/fotos");
    EXPECT_EQ(Einstellung_lesen("aktdir_instanz1"), "/daten/fotos");
    EXPECT_EQ(aktueller_Ordner(), "/daten/fotos/");
    // The other instance's key was never written, so its current folder is "/".
    Instanzschluessel = "aktdir_instanz2";
    EXPECT_EQ(aktueller_Ordner(), "/");
    Instanzschluessel = "aktdir_instanz1";
    Ordner_merken("");
    EXPECT_EQ(Einstellung_lesen("aktdir_instanz1"), "");
    // A folder shown without its separator is remembered with it.
    Ordner_zeigen("/daten/texte");
    EXPECT_EQ(Einstellung_lesen("aktdir_instanz1"), "/daten/texte/");
    EXPECT_EQ(gewaehlte_Datei(), "");

    // Showing a file stores it under the picture key or the file key according to its type, and
    // makes its folder the current one. A later non-picture file leaves the stored picture
    // unchanged.
    Datei_zeigen("/daten/urlaub/strand.JPG");
    EXPECT_EQ(Einstellung_lesen("Zuletzt gezeigtes Bild (vollstaendiger Pfad)"),
              "/daten/urlaub/strand.JPG");
    EXPECT_EQ(aktueller_Ordner(), "/daten/urlaub/");
    Datei_zeigen("/daten/web/index.html");
    EXPECT_EQ(Einstellung_lesen("Zuletzt gezeigte Datei (vollstaendiger Pfad)"),
              "/daten/web/index.html");
    EXPECT_EQ(Einstellung_lesen("Zuletzt gezeigtes Bild (vollstaendiger Pfad)"),
              "/daten/urlaub/strand.JPG");
    EXPECT_EQ(aktueller_Ordner(), "/daten/web/");
}

TEST_F(Ordnertest, ErsterStartZeigtDieBilderDesBenutzers)
{
    // The desktop's folder names come from the user's configuration; without a picture folder
    // there the home folder stands in.
    const QByteArray altHome = qgetenv("HOME"), altKonfig = qgetenv("XDG_CONFIG_HOME");
    // HOME and XDG_CONFIG_HOME point into the test folder so that user-dirs.dirs is read from
    // there, and both are restored at the end.
    const QString heim = t.ordner("heim");
    qputenv("HOME", heim.toUtf8());
    qputenv("XDG_CONFIG_HOME", t.ordner("konfig").toUtf8());
    t.datei("konfig/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Eigene Bilder\"\n");

    // The picture folder from user-dirs.dirs, with $HOME expanded, is used only once it exists,
    // and until then the home folder is used. A remembered folder takes precedence and gets a
    // trailing slash.
    EXPECT_EQ(kelvo::startordner(QString()), heim + "/") << "picture folder not there";
    const QString bilder = t.ordner("heim/Eigene Bilder");
    EXPECT_EQ(kelvo::startordner(QString()), bilder + "/");
    EXPECT_EQ(kelvo::startordner(t.pfad("anders")), t.pfad("anders/")) << "remembered folder";

    qputenv("HOME", altHome);
    if (altKonfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", altKonfig);
}
