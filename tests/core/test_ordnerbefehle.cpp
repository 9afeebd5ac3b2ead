/*
 * Tests the folder commands on real files in a temporary folder: putting the year in front of file
 * names, size texts for a folder and for each of its subfolders, simplifying names, checking a new
 * folder name, telling a drive, renaming, and removing write protection. Most commands return an
 * empty string when all went well and otherwise the text of their messages. The tests compare that
 * text and then the folder listing. One test formats and mounts a FAT image and skips itself where
 * the tool or the rights to mount are lacking.
 */
#include "core/dateisystem.h"
#include "core/ordnerbefehle.h"
#include "testordner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

// Lists every entry of a folder, hidden ones included and . and .. left out, sorted by name with
// case counting, which is the order the expected lists below are written in.
QStringList namen(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A modification time in 2016; files given it are expected to get the prefix 2016 from
// jahreszahlenVoranstellen.
const QDateTime in2016(QDate(2016, 6, 1), QTime(12, 0, 0));

} // namespace

class Ordnerbefehle : public KelvoTest
{
};

// Only the last part of the path is read: 0012 gets the year in front, while 2045, a name already
// starting with 2016 and names beginning with a dot stay as they are.
TEST(Jahreszahl, NurDerEigeneNameZaehlt)
{
    const struct {
        const char* pfad;
        const char* erwartet;
    } faelle[] = {
        {"/bilder/foto.jpg", "/bilder/2016foto.jpg"},
        {"/bilder/IMG_0012.jpg", "/bilder/2016IMG_0012.jpg"},
        {"/bilder/IMG_2045.jpg", "/bilder/IMG_2045.jpg"},
        {"/bilder/2016foto.jpg", "/bilder/2016foto.jpg"},
        // Digits that form no number leave the name alone.
        {"/bilder/a-1-2.jpg", "/bilder/a-1-2.jpg"},
        {"/bilder/IMG_20160812_123456.jpg", "/bilder/IMG_20160812_123456.jpg"},
        // The folder's digits never count: a card mounted under its serial, a dated folder.
        {"/media/u/3A2B-1C4D/foto.jpg", "/media/u/3A2B-1C4D/2016foto.jpg"},
        {"/home/u/Urlaub 2012/foto.jpg", "/home/u/Urlaub 2012/2016foto.jpg"},
        {"/www/.htaccess", "/www/.htaccess"},
        {"/www/.htpasswd", "/www/.htpasswd"},
    };
    // Each case runs on its own, and streaming the path names the case that failed.
    for (const auto& f : faelle)
        EXPECT_EQ(Jahr_voranstellen(QString::fromUtf8(f.pfad), QStringLiteral("2016")),
                  QString::fromUtf8(f.erwartet))
            << f.pfad;
}

// Runs the command twice over one folder: the first run renames, the second finds nothing left to
// do and must neither report anything nor add entries.
TEST_F(Ordnerbefehle, JahreszahlenImOrdnerUndZweiterLaufOhneMeldung)
{
    // The folder is named like a card serial, so its digits would block the prefix if the folder
    // counted.
    const QString o = t.ordner("3A2B-1C4D") + "/";
    t.datei("3A2B-1C4D/foto.jpg", "F", in2016);
    t.datei("3A2B-1C4D/IMG_2045.jpg", "G", in2016);
    t.datei("3A2B-1C4D/IMG_0012.jpg", "I", in2016);
    t.datei("3A2B-1C4D/.htaccess", "deny", in2016);
    t.ordner("3A2B-1C4D/unter");
    // An empty result means no message; the subfolder unter, .htaccess and IMG_2045.jpg keep their
    // names.
    EXPECT_EQ(kelvo::jahreszahlenVoranstellen(o), QString());
    EXPECT_EQ(namen(o), QStringList({".htaccess", "2016IMG_0012.jpg", "2016foto.jpg",
                                     "IMG_2045.jpg", "unter"}));
    // Renaming keeps the content.
    EXPECT_EQ(Testordner::lesen(o + "2016foto.jpg"), "F");
    // The second run leaves all five entries as they are.
    EXPECT_EQ(kelvo::jahreszahlenVoranstellen(o), QString());
    EXPECT_EQ(namen(o).size(), 5);
}

// When the prefixed name is taken, the file is skipped and the message names source and target
// after \r and Nicht umbenannt:, while both files keep their content.
TEST_F(Ordnerbefehle, JahreszahlErsetztKeineVorhandeneDatei)
{
    const QString o = t.ordner("o") + "/";
    t.datei("o/foto.jpg", "neu", in2016);
    t.datei("o/2016foto.jpg", "alt", in2016);
    EXPECT_EQ(kelvo::jahreszahlenVoranstellen(o),
              "\rNicht umbenannt:" + o + "foto.jpg in " + o + "2016foto.jpg");
    EXPECT_EQ(Testordner::lesen(o + "2016foto.jpg"), "alt");
    EXPECT_EQ(Testordner::lesen(o + "foto.jpg"), "neu");
}

// Sizes are rounded to whole kilobytes of 1000 bytes, half rounding up, and written as nine
// zero-padded digits in groups of three: 1499 gives 1, 1500 gives 2, 2600 gives 3, 999 gives 1,
// and an empty folder gives 0.
TEST_F(Ordnerbefehle, GroesseDerDateienDirektImOrdner)
{
    const struct {
        const char* ordner;
        int bytes;
        const char* text;
    } faelle[] = {
        {"leer", 0, "000 000 000 KB"}, {"a", 1499, "000 000 001 KB"}, {"b", 2600, "000 000 003 KB"},
        {"c", 1500, "000 000 002 KB"}, {"d", 999, "000 000 001 KB"},
    };
    for (const auto& f : faelle) {
        const QString o = t.ordner(f.ordner);
        if (f.bytes > 0) {
            // Split over two files, with a hidden file and a subfolder that do not count.
            t.datei(QString(f.ordner) + "/x.jpg", QByteArray(f.bytes / 2, 'x'));
            // The two halves add up exactly for odd counts, 1499 being 749 plus 750.
            t.datei(QString(f.ordner) + "/y.txt", QByteArray(f.bytes - f.bytes / 2, 'y'));
            // These 5000 and 9000 bytes would change every expected text, so only visible files
            // directly in the folder are counted.
            t.datei(QString(f.ordner) + "/.versteckt", QByteArray(5000, 'v'));
            t.datei(QString(f.ordner) + "/unter/gross.bin", QByteArray(9000, 'g'));
        }
        EXPECT_EQ(Ordnergroesse_Text(o), QString::fromLatin1(f.text)) << f.ordner;
    }
}

// Each subfolder gives one line: its size text, a space and its path, with lines joined by \r\n.
// The empty .git folder, the plain file and the link to a are not listed, and a missing folder
// gives an empty string.
TEST_F(Ordnerbefehle, UnterordnerGroessenEineZeileJeOrdner)
{
    const QString o = t.ordner("o") + "/";
    t.datei("o/a/x.jpg", QByteArray(1499, 'x'));
    t.datei("o/b/y.jpg", QByteArray(2600, 'y'));
    t.ordner("o/.git");
    t.datei("o/datei.txt", QByteArray(4000, 'd'));
    QFile::link(o + "a", o + "verweis");
    // The lines are sorted before comparing, since their order is not fixed.
    QStringList zeilen = kelvo::unterordnerGroessen(o).split("\r\n");
    zeilen.sort();
    EXPECT_EQ(zeilen, QStringList({"000 000 001 KB " + o + "a", "000 000 003 KB " + o + "b"}));
    EXPECT_EQ(kelvo::unterordnerGroessen(t.pfad("fehlt")), QString());

    // Enough subfolders to share the work: every one is measured once.
    for (int i = 0; i < 300; ++i)
        t.datei(QStringLiteral("viele/u%1/f.txt").arg(i), QByteArray(i * 1000, 'f'));
    const QStringList viele = kelvo::unterordnerGroessen(t.pfad("viele")).split("\r\n");
    // Exactly 300 lines: no empty line from a trailing separator and no folder listed twice.
    ASSERT_EQ(viele.size(), 300);
    for (const QString& z : viele) {
        // Reads the number after the last /u, so .../viele/u17 gives 17.
        const int i = z.mid(z.lastIndexOf("/u") + 2).toInt();
        // Each line must start with the size text that folder gets when measured alone.
        EXPECT_TRUE(z.startsWith(Ordnergroesse_Text(t.pfad("viele/u") + QString::number(i))))
            << z.toStdString();
    }
}

// Names are lowered, ö becomes oe, and spaces and inner dots become underscores, so Schöne
// Ferien.2014.JPG turns into schoene_ferien_2014.jpg. Names starting with a dot stay, and so do
// folders, even one ending in .html.
TEST_F(Ordnerbefehle, VereinfachenLaesstPunktnamenUndOrdner)
{
    const QString o = t.ordner("o") + "/";
    t.datei("o/Schöne Ferien.2014.JPG", "S");
    t.datei("o/.htaccess", "deny");
    t.datei("o/.htpasswd", "pw");
    t.datei("o/schon_gut.jpg", "G");
    t.ordner("o/Alte Bilder.html");
    EXPECT_EQ(Ordner_vereinfachen(o), QString());
    EXPECT_EQ(namen(o), QStringList({".htaccess", ".htpasswd", "Alte Bilder.html",
                                     "schoene_ferien_2014.jpg", "schon_gut.jpg"}));
    // A run with nothing to report reports nothing.
    EXPECT_TRUE(p.meldungstexte().isEmpty());

    // A taken name is reported and nothing is replaced.
    t.datei("o/A.jpg", "gross");
    t.datei("o/a.jpg", "klein");
    // On a file system that tells case apart, A.jpg and a.jpg are two files, so the rename of
    // A.jpg is refused. Its message is returned and also reported once, and both contents stay.
    const QString fehler = Ordner_vereinfachen(o);
    EXPECT_EQ(fehler, "\rNicht umbenannt:" + o + "A.jpg in " + o + "a.jpg");
    EXPECT_EQ(p.meldungstexte(), QStringList{fehler});
    EXPECT_EQ(Testordner::lesen(o + "a.jpg"), "klein");
    EXPECT_EQ(Testordner::lesen(o + "A.jpg"), "gross");
}

// An empty text means the name is accepted: dots are allowed as long as the name is not . or ..,
// while slashes, empty names and blank names are refused.
TEST(Ordnernamen, NurEinOrdnerImAktuellen)
{
    for (const char* gut : {"xyz", "Neuer Ordner", "a.b", "...."})
        EXPECT_EQ(kelvo::ordnernameFehler(QString::fromUtf8(gut)), QString()) << gut;
    for (const char* schlecht : {"../x", "a/b", "/", ".", "..", "", "  "})
        EXPECT_FALSE(kelvo::ordnernameFehler(QString::fromUtf8(schlecht)).isEmpty()) << schlecht;
}

// The root and /proc, a mount point on Linux, count as drives; a plain folder does not, with or
// without a trailing slash.
TEST_F(Ordnerbefehle, LaufwerkIstWurzelOderEinhaengepunkt)
{
    EXPECT_TRUE(kelvo::istLaufwerk("/"));
    EXPECT_TRUE(kelvo::istLaufwerk("/proc"));
    EXPECT_FALSE(kelvo::istLaufwerk(t.ordner("ferien")));
    EXPECT_FALSE(kelvo::istLaufwerk(t.ordner("ferien") + "/"));
}

// Renaming to the same path succeeds without change, and a change of case alone leaves one file
// named a.jpg.
TEST_F(Ordnerbefehle, GleicherNameIstKeinUmbenennen)
{
    const QString a = t.datei("A.JPG", "A");
    EXPECT_TRUE(kelvo::namenAendern(a, a));
    EXPECT_TRUE(kelvo::namenAendern(a, t.pfad("a.jpg")));
    EXPECT_EQ(namen(t.pfad()).filter("jpg", Qt::CaseInsensitive), QStringList{"a.jpg"});
    // Two names of one file on a file system that tells case apart: nothing is lost.
    ASSERT_EQ(::link(QFile::encodeName(t.pfad("a.jpg")).constData(),
                     QFile::encodeName(t.pfad("A.jpg")).constData()),
              0);
    // With both names linked to one file, namenAendern returns false and both names still exist.
    EXPECT_FALSE(kelvo::namenAendern(t.pfad("A.jpg"), t.pfad("a.jpg")));
    EXPECT_TRUE(QFileInfo::exists(t.pfad("A.jpg")));
    EXPECT_TRUE(QFileInfo::exists(t.pfad("a.jpg")));
}

// A FAT camera card: the file system finds IMG_0001.JPG under img_0001.jpg as well.
TEST_F(Ordnerbefehle, NurGrossKleinAufFatKarte)
{
    const QString bild = t.pfad("karte.img");
    const QString punkt = t.ordner("karte");
    QFile f(bild);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An 8 MiB empty image, formatted as FAT by mkfs.vfat; without that tool the test is skipped.
    f.resize(8 * 1024 * 1024);
    f.close();
    QProcess mkfs;
    mkfs.start("mkfs.vfat", {bild});
    if (!mkfs.waitForFinished(30000) || mkfs.exitStatus() != QProcess::NormalExit ||
        mkfs.exitCode() != 0)
        GTEST_SKIP() << "mkfs.vfat (dosfstools) is not available";
    QProcess mount;
    // Loop mounting needs rights the test may lack, so a failed mount skips the test too and shows
    // the error text.
    mount.start("mount", {"-o", "loop", bild, punkt});
    if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
        GTEST_SKIP() << "cannot mount a FAT image here: "
                     << mount.readAllStandardError().trimmed().toStdString();
    // Unmounts when the test leaves, also after a failed ASSERT, and is only set up once the mount
    // has worked.
    struct Aushaengen {
        QString p;
        ~Aushaengen() { QProcess::execute("umount", {p}); }
    } aushaengen{punkt};

    QFile neu(punkt + "/IMG_0001.JPG");
    ASSERT_TRUE(neu.open(QIODevice::WriteOnly));
    neu.write("Bild");
    neu.close();
    // On FAT both names find the same file, so a change of case alone must not be refused as
    // taken; the listing then shows the new spelling.
    ASSERT_TRUE(kelvo::namenAendern(punkt + "/IMG_0001.JPG", punkt + "/img_0001.jpg"));
    EXPECT_EQ(namen(punkt), QStringList{"img_0001.jpg"});
    EXPECT_EQ(Testordner::lesen(punkt + "/img_0001.jpg"), "Bild");
    // The lowered name is already simple, so simplifying the folder reports nothing.
    EXPECT_EQ(Ordner_vereinfachen(punkt), QString());
}

// The command makes files 0644 and folders 0755 below the given folder and returns how many it
// changed; links to a file or folder elsewhere are not followed.
TEST_F(Ordnerbefehle, SchreibschutzBleibtImOrdnerUndFolgtKeinemLink)
{
    // Reads the mode with lstat and keeps the permission bits, setuid, setgid and sticky included,
    // dropping the file type bits.
    const auto rechte = [](const QString& pfad) {
        struct stat st {
        };
        ::lstat(QFile::encodeName(pfad).constData(), &st);
        return st.st_mode & 07777;
    };
    const QString eigene = t.datei("web/seite.txt", "x");
    const QString htOrdner = t.ordner("web/alt.ht");
    const QString fremd = t.datei("anderswo/fremd.txt", "y");
    const QString fremderOrdner = t.ordner("anderswo/ziel.ht");
    for (const QString& p : {eigene, fremd})
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(htOrdner).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(fremderOrdner).constData(), 0555), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(fremd).constData(),
                        QFile::encodeName(t.pfad("web/link.txt")).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(fremderOrdner).constData(),
                        QFile::encodeName(t.pfad("web/link.ht")).constData()),
              0);

    // Two changes: seite.txt and the folder alt.ht. The links link.txt and link.ht count for
    // nothing.
    EXPECT_EQ(kelvo::schreibschutzEntfernen(t.pfad("web")), 2);
    EXPECT_EQ(rechte(eigene), 0644u);
    EXPECT_EQ(rechte(htOrdner), 0755u);
    // The targets of the links keep their read-only modes.
    EXPECT_EQ(rechte(fremd), 0444u);
    EXPECT_EQ(rechte(fremderOrdner), 0555u);
    ::chmod(QFile::encodeName(fremderOrdner).constData(), 0755);
}
