/*
 * Tests the low-level file operations: copying that keeps time and rights, renaming that never
 * replaces an existing name, and atomic writes. It also covers reading only regular files and
 * removing temporary files left by earlier runs. Real conditions are built where possible: an
 * exFAT image, a small file system that runs full, a FIFO, dangling links, and a child process
 * killed in the middle of a write. Tests needing the image or the small file system skip
 * themselves when it can't be set up. The rights test is the exception: it then leaves out only
 * the move across file systems.
 */
#include "core/dateisystem.h"
#include "core/ordnerbefehle.h"
#include "core/papierkorb.h"
#include "core/programm.h"
#include "kleines_dateisystem.h"
#include "testordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kelvo::test::ExfatAbbild;
using kelvo::test::KelvoTest;
using kelvo::test::KleinesDateisystem;
using kelvo::test::Testordner;

class Dateisystemtest : public KelvoTest
{
protected:
    // A fixed past time to tell a kept modification time from the time of the operation.
    const QDateTime alt = QDateTime(QDate(2015, 3, 1), QTime(12, 0, 0));
    // Masks st_mode with 07777, keeping the permission bits with setuid, setgid and sticky and
    // dropping the file type. If stat fails, st stays zeroed and 0 comes back.
    static mode_t rechte(const QString& pfad)
    {
        struct stat st {
        };
        ::stat(QFile::encodeName(pfad).constData(), &st);
        return st.st_mode & 07777;
    }
    static void rechteSetzen(const QString& pfad, mode_t modus)
    {
        // A fatal assertion here ends only this helper, not the calling test.
        ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), modus), 0);
    }
};

TEST_F(Dateisystemtest, KopieBehaeltZeitUndErsetztZiel)
{
    const QString q = t.datei("q.jpg", "neu", alt);
    const QString z = t.datei("z.jpg", "alter Inhalt");
    ASSERT_TRUE(kelvo::dateiKopieren(q, z));
    EXPECT_EQ(Testordner::lesen(z), QByteArray("neu"));
    EXPECT_EQ(QFileInfo(z).lastModified(), alt);
    // Failed copies, whether from a missing source or into a missing folder, leave the earlier
    // target as it was.
    EXPECT_FALSE(kelvo::dateiKopieren(t.pfad("fehlt"), z));
    EXPECT_FALSE(kelvo::dateiKopieren(q, t.pfad("kein/ordner/z.jpg")));
    EXPECT_EQ(Testordner::lesen(z), QByteArray("neu"));
}

TEST_F(Dateisystemtest, UmbenennenErsetztNie)
{
    const QString q = t.datei("q.txt", "quelle");
    const QString z = t.datei("z.txt", "ziel");
    // The occupied target makes the rename fail with both files unchanged. verschiebenErsetzend
    // below is the variant that does replace.
    EXPECT_FALSE(kelvo::umbenennenOhneErsetzen(q, z));
    EXPECT_EQ(Testordner::lesen(z), QByteArray("ziel"));
    EXPECT_EQ(Testordner::lesen(q), QByteArray("quelle"));
    ASSERT_TRUE(kelvo::umbenennenOhneErsetzen(q, t.pfad("neu.txt")));
    EXPECT_FALSE(QFileInfo::exists(q));
    ASSERT_TRUE(kelvo::verschiebenErsetzend(t.pfad("neu.txt"), z));
    EXPECT_EQ(Testordner::lesen(z), QByteArray("quelle"));
}

TEST_F(Dateisystemtest, GepruefterSchrittErsetztNie)
{
    // The last step where the file system takes neither the flag nor hard links.
    const QString q = t.datei("q.txt", "quelle");
    const QString z = t.datei("z.txt", "ziel");
    // A dangling link: the target name is taken even though nothing exists behind it, so the check
    // must not follow the link.
    ASSERT_EQ(::symlink("fehlt", QFile::encodeName(t.pfad("lose")).constData()), 0);
    for (const QString& belegt : {z, t.pfad("lose")}) {
        // Reset so that an EEXIST left from an earlier call can't make the check pass.
        errno = 0;
        EXPECT_EQ(kelvo::geprueftUmbenennen(QFile::encodeName(q), QFile::encodeName(belegt)), -1);
        EXPECT_EQ(errno, EEXIST) << belegt.toStdString();
    }
    EXPECT_EQ(Testordner::lesen(z), QByteArray("ziel"));
    // 0 on success, after which the source name is gone.
    ASSERT_EQ(kelvo::geprueftUmbenennen(QFile::encodeName(q), QFile::encodeName(t.pfad("n.txt"))),
              0);
    EXPECT_EQ(Testordner::lesen(t.pfad("n.txt")), QByteArray("quelle"));
    EXPECT_FALSE(QFileInfo::exists(q));
}

TEST_F(Dateisystemtest, UmbenennenAufExfat)
{
    ExfatAbbild karte;
    // Skipped where the exFAT image can't be made; grund says why.
    if (!karte.isValid())
        GTEST_SKIP() << karte.grund().toStdString();
    const QString a = karte.pfad("Urlaub 1.JPG");
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bild");
    f.close();
    QFile b(karte.pfad("b.txt"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("bleibt");
    b.close();

    QString fehler;
    EXPECT_FALSE(kelvo::umbenennenOhneErsetzen(a, karte.pfad("b.txt"), &fehler));
    EXPECT_EQ(Testordner::lesen(karte.pfad("b.txt")), QByteArray("bleibt"));
    ASSERT_TRUE(kelvo::umbenennenOhneErsetzen(a, karte.pfad("x.JPG"), &fehler))
        << fehler.toStdString();
    // Only the case changes: the card takes x.jpg for x.JPG itself.
    ASSERT_TRUE(kelvo::namenAendern(karte.pfad("x.JPG"), karte.pfad("x.jpg"), &fehler))
        << fehler.toStdString();
    // Only the lower-case spelling is listed afterwards, so the case-only rename did take effect.
    EXPECT_EQ(QDir(karte.pfad()).entryList(QDir::Files), (QStringList{"b.txt", "x.jpg"}));
    ASSERT_TRUE(QDir().mkpath(karte.pfad("Ordner Alt")));
    ASSERT_TRUE(kelvo::namenAendern(karte.pfad("Ordner Alt"), karte.pfad("neu"), &fehler))
        << fehler.toStdString();
    EXPECT_TRUE(QFileInfo(karte.pfad("neu")).isDir());

    // Together the two folder steps turn "Foto A.JPG" into the current year's digits followed by
    // foto_a.jpg. Both return a null string here, and the file count stays 2.
    ASSERT_TRUE(kelvo::umbenennenOhneErsetzen(karte.pfad("x.jpg"), karte.pfad("Foto A.JPG")));
    EXPECT_EQ(Ordner_vereinfachen(karte.pfad()), QString());
    EXPECT_EQ(kelvo::jahreszahlenVoranstellen(karte.pfad()), QString());
    EXPECT_EQ(QDir(karte.pfad()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(
        QFileInfo::exists(karte.pfad(QDate::currentDate().toString("yyyy") + "foto_a.jpg")));
}

TEST_F(Dateisystemtest, NurRegulaereDateienWerdenGelesen)
{
    EXPECT_TRUE(kelvo::istRegulaereDatei(t.datei("a")));
    EXPECT_FALSE(kelvo::istRegulaereDatei(t.ordner("o")));
    // A device is no regular file, and copying /dev/zero, which never ends, is refused.
    EXPECT_FALSE(kelvo::istRegulaereDatei(QStringLiteral("/dev/null")));
    EXPECT_FALSE(kelvo::dateiKopieren(QStringLiteral("/dev/zero"), t.pfad("null")));

    // Readers open without waiting: a FIFO named like a text file would block an open for good.
    const QString fifo = t.pfad("fifo.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Content with an embedded NUL shows that the whole file is read, not only up to the first
    // zero byte.
    const QString datei = t.datei("a.txt", QByteArray("x\0y", 3));
    ASSERT_TRUE(QFile::link(datei, t.pfad("verweis.txt")));
    struct Fall {
        QString pfad;
        bool gelesen;
    };
    // Every refused path leaves bytes empty. The link to a regular file is followed and read.
    for (const Fall& f :
         {Fall{fifo, false}, Fall{t.pfad("o"), false}, Fall{QStringLiteral("/dev/null"), false},
          Fall{t.pfad("fehlt"), false}, Fall{datei, true}, Fall{t.pfad("verweis.txt"), true}}) {
        QByteArray bytes;
        EXPECT_EQ(kelvo::regulaereDateiLesen(f.pfad, bytes), f.gelesen) << f.pfad.toStdString();
        EXPECT_EQ(bytes, f.gelesen ? QByteArray("x\0y", 3) : QByteArray());
    }
}

TEST_F(Dateisystemtest, VolleFestplatteLaesstAlteDateiGanz)
{
    KleinesDateisystem fs(64);
    // Skipped where the small file system can't be set up.
    if (!fs.isValid())
        GTEST_SKIP() << fs.grund().toStdString();
    const QByteArray alterInhalt(20 * 1024, 'a');
    ASSERT_TRUE(kelvo::atomarSchreiben(fs.pfad("kelvo.ini"), alterInhalt));
    // The 100 KiB write doesn't fit. The failure must leave the old 20 KiB content whole, not a
    // truncated file.
    EXPECT_FALSE(kelvo::atomarSchreiben(fs.pfad("kelvo.ini"), QByteArray(100 * 1024, 'b')));
    EXPECT_EQ(Testordner::lesen(fs.pfad("kelvo.ini")), alterInhalt);
    // A small write that fits the cache but not the disk must fail as well.
    ASSERT_TRUE(kelvo::atomarSchreiben(fs.pfad("fuellung"), QByteArray(40 * 1024, 'c')));
    EXPECT_FALSE(kelvo::atomarSchreiben(fs.pfad("kelvo.ini"), QByteArray(30 * 1024, 'd')));
    EXPECT_EQ(Testordner::lesen(fs.pfad("kelvo.ini")), alterInhalt);
}

TEST_F(Dateisystemtest, VerschiebenUeberDateisystemeKopiertErstVollstaendig)
{
    KleinesDateisystem fs(64);
    if (!fs.isValid())
        GTEST_SKIP() << fs.grund().toStdString();
    // Moving onto the other file system can't be a plain rename. The 1000-byte file arrives with
    // its time kept, and the source is removed.
    const QString klein = t.datei("klein.jpg", QByteArray(1000, 'k'), alt);
    ASSERT_TRUE(kelvo::umbenennenOhneErsetzen(klein, fs.pfad("klein.jpg")));
    EXPECT_FALSE(QFileInfo::exists(klein));
    EXPECT_EQ(QFileInfo(fs.pfad("klein.jpg")).lastModified(), alt);

    const QString gross = t.datei("gross.jpg", QByteArray(200 * 1024, 'g'));
    // The 200 KiB file doesn't fit, so the move fails. The source keeps its full size and no
    // partial target remains.
    EXPECT_FALSE(kelvo::umbenennenOhneErsetzen(gross, fs.pfad("gross.jpg")));
    EXPECT_EQ(QFileInfo(gross).size(), 200 * 1024) << "source kept after a failed copy";
    EXPECT_FALSE(QFileInfo::exists(fs.pfad("gross.jpg")));
}

TEST_F(Dateisystemtest, KopieUndVerschiebenBehaltenDieRechte)
{
    // A copy that only its owner can read is of no use to a web server or other users.
    KleinesDateisystem fs(64);
    // 0444 covers a read-only source. Each round starts from newly made files.
    for (const mode_t modus : {0644, 0755, 0640, 0444}) {
        SCOPED_TRACE(modus);
        const QString q = t.datei("q.html", "seite");
        rechteSetzen(q, modus);
        const QString z = t.datei("z.html", "alt");
        // The target starts at 0600, so the check shows the rights come from the source and not
        // from the overwritten file.
        rechteSetzen(z, 0600);
        ASSERT_TRUE(kelvo::dateiKopieren(q, z));
        EXPECT_EQ(rechte(z), modus) << "an overwritten target";
        QFile::remove(z);
        ASSERT_TRUE(kelvo::dateiKopieren(q, z));
        EXPECT_EQ(rechte(z), modus) << "a new target";
        if (fs.isValid()) {
            ASSERT_TRUE(kelvo::umbenennenOhneErsetzen(q, fs.pfad("q.html")));
            EXPECT_EQ(rechte(fs.pfad("q.html")), modus) << "a move across file systems";
            QFile::remove(fs.pfad("q.html"));
        }
        QFile::remove(q);
        QFile::remove(z);
    }
}

TEST_F(Dateisystemtest, ZurueckgelasseneTemporaerdateienWerdenEntfernt)
{
    // Left by a killed copy (".<name>.kelvo-XXXXXX") or save (".kelvo_<hex>.tmp").
    const QStringList eigene = {".seite.html.kelvo-Ab12xZ", ".kelvo_1f3a9c.tmp",
                                ".mit\nUmbruch.kelvo-000000"};
    // Each of these differs from a removable pattern in one point: five instead of six random
    // characters, no leading dot, non-hex characters, or an extra extension.
    const QStringList fremde = {
        ".seite.html.kelvo-Ab12x", "kelvo_1f3a.tmp", "seite.html.kelvo-Ab12xZ",
        ".kelvo_xyz.tmp",          "seite.html",     ".kelvo_1f3a.tmp.bak"};
    for (const QString& name : eigene + fremde)
        t.datei("web/" + name, "x");
    // A folder that matches the pattern is kept; only files are removed.
    t.ordner("web/.ordner.kelvo-Ab12xZ");
    const QString web = t.pfad("web/");
    const auto inhalt = [&] {
        QStringList namen =
            QDir(web).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        namen.sort();
        return namen;
    };
    QStringList bleiben = fremde + QStringList{".ordner.kelvo-Ab12xZ"};
    bleiben.sort();

    // Touched within the last minute: another instance may still be writing them.
    const QDateTime jetzt = QDateTime::currentDateTime();
    // The function returns how many entries it removed: none at the current time, and all three
    // own files two minutes later.
    EXPECT_EQ(kelvo::alteTemporaerdateienEntfernen(web, jetzt), 0);
    EXPECT_EQ(inhalt().size(), bleiben.size() + eigene.size());
    EXPECT_EQ(kelvo::alteTemporaerdateienEntfernen(web, jetzt.addSecs(120)), eigene.size());
    EXPECT_EQ(inhalt(), bleiben);

    // A copy or save into a folder first clears what an earlier run left there.
    p.uhr = jetzt.addSecs(120);
    const QString q = t.datei("q.txt", "q");
    t.datei("kopien/.alt.txt.kelvo-Ab12xZ", "halb");
    ASSERT_TRUE(kelvo::dateiKopieren(q, t.pfad("kopien/neu.txt")));
    EXPECT_EQ(QDir(t.pfad("kopien")).entryList(QDir::Files | QDir::Hidden), QStringList{"neu.txt"});

    // At start: the program folder, the bin, and side files whose bin file is gone.
    const QString korb = Papierkorb_Ordner();
    // da.txt exists both in the bin and in its .pfade side folder, while verwaist.txt exists only
    // as a side file. So only verwaist.txt is expected to go.
    for (const char* rel :
         {"programm/.kelvo.ini.kelvo-Ab12xZ", "programm/.kelvo_77.tmp",
          "programm/papierkorb/.kelvo_78.tmp", "programm/papierkorb/.pfade/verwaist.txt",
          "programm/papierkorb/.pfade/da.txt", "programm/papierkorb/da.txt"})
        t.datei(rel, "x");
    Aufraeumen_beim_Start();
    EXPECT_FALSE(QFileInfo::exists(t.pfad("programm/.kelvo.ini.kelvo-Ab12xZ")));
    EXPECT_FALSE(QFileInfo::exists(t.pfad("programm/.kelvo_77.tmp")));
    EXPECT_EQ(QDir(korb).entryList(QDir::Files | QDir::Hidden), QStringList{"da.txt"});
    EXPECT_EQ(QDir(korb + ".pfade").entryList(QDir::Files | QDir::Hidden), QStringList{"da.txt"});
}

TEST_F(Dateisystemtest, TemporaerdateienEinesGetoetetenLaufsGehenBeimStart)
{
    // A copy or recompression killed half-way (kill -9) into a folder outside the program's.
    const QString ziel = t.datei("karte/bild.jpg", "alt");
    // The child writes 3 MiB through Neufassung and kills itself with SIGKILL, so no destructor
    // runs and the temporary file stays. raise does not return here, so the child never runs the
    // rest of the test.
    const pid_t kind = ::fork();
    if (kind == 0) {
        kelvo::Neufassung neu(ziel, 0644);
        neu.schreiben(QByteArray(3 * 1024 * 1024, 'x'));
        ::raise(SIGKILL);
    }
    int status = 0;
    // The parent waits for the child and makes sure it died of a signal rather than exiting.
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto inhalt = [&] {
        QStringList namen = QDir(t.pfad("karte")).entryList(QDir::Files | QDir::Hidden);
        namen.sort();
        return namen;
    };
    // The killed run's temporary file sorts before bild.jpg because of its leading dot.
    ASSERT_EQ(inhalt().size(), 2);
    ASSERT_TRUE(inhalt()[0].startsWith(".bild.jpg.kelvo-"));

    // The running instance's own temporary file stays.
    kelvo::Neufassung offen(t.pfad("karte/text.txt"), 0644);
    ASSERT_TRUE(offen.offen());
    Aufraeumen_beim_Start();
    const QStringList danach = inhalt();
    ASSERT_EQ(danach.size(), 2);
    EXPECT_TRUE(danach[0].startsWith(".text.txt.kelvo-"));
    // The killed run's file is gone, this instance's file stays, and the target still holds its
    // old content.
    EXPECT_EQ(danach[1], "bild.jpg");
    EXPECT_EQ(Testordner::lesen(ziel), "alt");
    // Exactly one list is left in the program folder: the one named with this process's id.
    EXPECT_EQ(QDir(Programmordner()).entryList({"temporaer-*"}),
              QStringList{QStringLiteral("temporaer-%1.lst").arg(::getpid())});
}
