/*
 * Tests the folder backup against temporary folders. The tests check how target paths are built,
 * the minute stamps and the "target is older" decision, and complete runs of Ordner_sichern: what
 * is copied, what is counted and which report lines appear. Further cases cover a target inside
 * the source tree, failed copies, names that are not UTF-8, symbolic links and a mounted FAT
 * image. The last test records a backup and asks which pages changed since then. The helpers in
 * the anonymous namespace run one backup, list a folder's files and fix all times on one day.
 */
#include "files/sicherung.h"
#include "testordner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kelvo::Sicherungsauftrag;
using kelvo::Sicherungsstand;
using kelvo::Vergleichsdaten;
using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

// Result of one backup run: whether it ended complete, the files it considered and copied, and its
// new report lines.
struct Lauf {
    bool ganz;
    int erfasst, kopiert;
    QStringList zeilen;
};

// A fresh Sicherungsstand per call keeps counts from adding up across repeated runs on the same
// order; the stop flag is never set, so no run is interrupted.
Lauf sichern(const Sicherungsauftrag& a)
{
    Sicherungsstand stand;
    std::atomic<bool> stopp{false};
    const bool ganz = kelvo::Ordner_sichern(a, stand, stopp);
    return {ganz, stand.erfasst.load(), stand.kopiert.load(), stand.neueZeilen()};
}

// Cutting ordner.size() + 1 characters removes the folder and its slash, giving paths such as
// "f/neu.txt". Hidden files are included and folders are not. Sorting makes the comparison
// independent of the iterator's order.
QStringList dateien(const QString& ordner)
{
    QStringList r;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r.append(it.next().mid(ordner.size() + 1));
    r.sort();
    return r;
}

// One fixed day, so the cases differ only in hour, minute and second.
QDateTime zeit(int h, int m, int s)
{
    return QDateTime(QDate(2016, 5, 20), QTime(h, m, s));
}

} // namespace

// The target is the target root, then the extra folder, then the source path below the source root
// with the left-out leading folders dropped. The fourth case shows that spaces and slashes around
// the extra and left-out folders make no difference.
TEST(Sicherung, Zielpfade)
{
    const struct {
        const char* quelle;
        const char* zusatz;
        const char* weglassen;
        const char* ziel;
    } faelle[] = {
        {"/abc/def/text.doc", "", "", "/media/E/abc/def/text.doc"},
        {"/abc/def/text.doc", "sicher", "", "/media/E/sicher/abc/def/text.doc"},
        {"/abc/def/text.doc", "", "abc", "/media/E/def/text.doc"},
        {"/abc/def/text.doc", " sicher/ ", "/abc/", "/media/E/sicher/def/text.doc"},
        // Only whole leading folders are left out.
        {"/xabc/a.txt", "", "abc", "/media/E/xabc/a.txt"},
        {"/abcd/a.txt", "", "abc", "/media/E/abcd/a.txt"},
        {"/x/abc/a.txt", "", "abc", "/media/E/x/abc/a.txt"},
        {"/abc/def/a.txt", "", "abc/def", "/media/E/a.txt"},
    };
    // The failure message names the source and the left-out folder, the two fields that vary most.
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::Sicherungsziel(QString::fromUtf8(f.quelle), QStringLiteral("/"),
                                        QStringLiteral("/media/E"), QString::fromUtf8(f.zusatz),
                                        QString::fromUtf8(f.weglassen)),
                  QString::fromUtf8(f.ziel))
            << f.quelle << " " << f.weglassen;
    // Below the volume root of another drive.
    EXPECT_EQ(kelvo::Sicherungsziel(QStringLiteral("/media/stick/Fotos/a.jpg"),
                                    QStringLiteral("/media/stick"), QStringLiteral("/"),
                                    QStringLiteral("zurueck"), QString()),
              QStringLiteral("/zurueck/Fotos/a.jpg"));
}

TEST(Sicherung, StempelUndVergleich)
{
    // Whole seconds with zero nanoseconds, as a file time would carry them.
    const auto ts = [](const QDateTime& d) { return timespec{time_t(d.toSecsSinceEpoch()), 0}; };
    EXPECT_EQ(kelvo::Dateistempel(ts(zeit(10, 23, 59))), QStringLiteral("2016 05 20 10:23"));
    EXPECT_EQ(kelvo::Dateistempel(ts(zeit(0, 0, 0))), QStringLiteral("2016 05 20 "));
    EXPECT_EQ(kelvo::Dateistempel(ts(zeit(0, 0, 1))), QStringLiteral("2016 05 20 00:00"));
    EXPECT_EQ(kelvo::Dateistempel(QStringLiteral("/gibt/es/nicht")), QStringLiteral("???"));

    const QString q = QStringLiteral("2016 05 20 10:23");
    const struct {
        Vergleichsdaten quelle, ziel;
        bool fat, aelter;
    } faelle[] = {
        {{q, 0, 5}, {q, 0, 5}, false, false}, // same minute
        {{q, 0, 5}, {QStringLiteral("2016 05 20 10:22"), 0, 5}, false, true},
        {{q, 0, 5}, {QStringLiteral("2016 05 20 "), 0, 5}, false, true}, // midnight sorts first
        {{QStringLiteral("???"), 0, 5}, {q, 0, 5}, false, true},
        {{q, 0, 5}, {QStringLiteral("???"), 0, 5}, false, false},
        {{QStringLiteral("???"), 0, 5}, {QStringLiteral("???"), 0, 5}, false, false},
        // One hour off on a FAT volume with the same size: the same file.
        {{q, 7200, 5}, {QStringLiteral("2016 05 20 09:23"), 3600, 5}, true, false},
        {{q, 7201, 5}, {QStringLiteral("2016 05 20 09:23"), 3600, 5}, true, false},
        {{q, 7200, 5}, {QStringLiteral("2016 05 20 09:23"), 3600, 5}, false, true},
        {{q, 7200, 6}, {QStringLiteral("2016 05 20 09:23"), 3600, 5}, true, true},
        {{q, 7260, 5}, {QStringLiteral("2016 05 20 09:23"), 3600, 5}, true, true},
    };
    // Case index for the failure message, since the cases have no names.
    int i = 0;
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::Ziel_aelter(f.quelle, f.ziel, f.fat), f.aelter) << "Fall " << i++;
}

TEST(Sicherung, NeueUndAeltereDateienWerdenKopiertNichtsGeloescht)
{
    Testordner t;
    const QString quelle = t.ordner(QStringLiteral("quelle"));
    const QString ziel = t.ordner(QStringLiteral("ziel"));
    t.datei(QStringLiteral("quelle/f/neu.txt"), "neu", zeit(10, 23, 10));
    t.datei(QStringLiteral("quelle/f/aelter.txt"), "quelle", zeit(10, 23, 10));
    t.datei(QStringLiteral("quelle/f/gleich.txt"), "quelle", zeit(10, 23, 50));
    t.datei(QStringLiteral("quelle/f/u/tief.txt"), "tief", zeit(11, 0, 0));
    t.datei(QStringLiteral("quelle/f/.punkt.txt"), "x", zeit(11, 0, 0));
    t.datei(QStringLiteral("quelle/f/.punktordner/a.txt"), "x", zeit(11, 0, 0));
    t.datei(QStringLiteral("ziel/f/aelter.txt"), "ziel", zeit(10, 22, 59));
    t.datei(QStringLiteral("ziel/f/gleich.txt"), "ziel", zeit(10, 23, 0));
    t.datei(QStringLiteral("ziel/f/nur_im_ziel.txt"), "bleibt", zeit(9, 0, 0));

    // Without subfolders only the direct files of quelle/f are backed up. Stripping quelle as the
    // source root puts them under ziel/f.
    Sicherungsauftrag a{quelle + QStringLiteral("/f"), quelle, ziel, QString(), QString(), false};
    Lauf l = sichern(a);
    EXPECT_TRUE(l.ganz);
    EXPECT_EQ(l.erfasst, 3);
    EXPECT_EQ(l.kopiert, 2);
    // Sorted, because the test does not rely on the order in which the lines are reported.
    l.zeilen.sort();
    const QString qf = quelle + QStringLiteral("/f/");
    // A replaced file gets "***" with the source stamp and the older target stamp in brackets. A
    // new file gets "+++" and the target root.
    EXPECT_EQ(l.zeilen,
              (QStringList{"***" + qf +
                               "aelter.txt   2016 05 20 10:23 [2016 05 20 10:22] Datei "
                               "wurde kopiert, da vorhandene  Datei älter",
                           "+++" + qf + "neu.txt   2016 05 20 10:23 Auf " + ziel + " neu"}));
    EXPECT_EQ(Testordner::lesen(ziel + QStringLiteral("/f/aelter.txt")), "quelle");
    EXPECT_EQ(Testordner::lesen(ziel + QStringLiteral("/f/gleich.txt")), "ziel");
    // The copy keeps the source's modification time; later runs compare against it.
    EXPECT_EQ(QFileInfo(ziel + QStringLiteral("/f/neu.txt")).lastModified(), zeit(10, 23, 10));
    EXPECT_EQ(dateien(ziel),
              (QStringList{"f/aelter.txt", "f/gleich.txt", "f/neu.txt", "f/nur_im_ziel.txt"}));

    // With subfolders u/tief.txt becomes the fourth file and the only one copied, since the rest
    // are now current. The dot folder is skipped like dot files.
    a.unterordner = true;
    l = sichern(a);
    EXPECT_EQ(l.erfasst, 4);
    EXPECT_EQ(l.kopiert, 1);
    EXPECT_TRUE(QFile::exists(ziel + QStringLiteral("/f/u/tief.txt")));
    EXPECT_FALSE(QFile::exists(ziel + QStringLiteral("/f/.punktordner")));
    // An up-to-date tree copies nothing and writes no line.
    l = sichern(a);
    EXPECT_EQ(l.kopiert, 0);
    EXPECT_TRUE(l.zeilen.isEmpty());
}

// The target root equals the source root, so the copy lands in wurzel/sicher, inside the tree
// being walked. After two runs each file exists once under sicher, with no sicher/sicher. The
// second run therefore did not treat the earlier copy as source.
TEST(Sicherung, ZielImQuellbaumWirdNieBetreten)
{
    Testordner t;
    const QString wurzel = t.ordner(QStringLiteral("laufwerk"));
    t.datei(QStringLiteral("laufwerk/a.txt"), "a");
    t.datei(QStringLiteral("laufwerk/u/b.txt"), "b");
    // The drive of the current folder with an extra folder, the current folder at its root.
    const Sicherungsauftrag a{wurzel, wurzel, wurzel, QStringLiteral("sicher"), QString(), true};
    for (int lauf = 0; lauf < 2; ++lauf)
        sichern(a);
    EXPECT_EQ(dateien(wurzel), (QStringList{"a.txt", "sicher/a.txt", "sicher/u/b.txt", "u/b.txt"}));
}

// With source root t.pfad() the targets lie under z/q/. The file z/q blocks that folder, so all
// three copies fail, including the one in subfolder c. kopiert still counts the three attempts,
// and each failure adds its own report line.
TEST(Sicherung, FehlgeschlageneKopieWirdGemeldetUndDerLaufGehtWeiter)
{
    Testordner t;
    const QString quelle = t.ordner(QStringLiteral("q"));
    const QString ziel = t.ordner(QStringLiteral("z"));
    t.datei(QStringLiteral("q/a.txt"), "a");
    t.datei(QStringLiteral("q/b.txt"), "b");
    // A file where the target's folder would be.
    t.datei(QStringLiteral("z/q"), "im Weg");
    t.datei(QStringLiteral("q/c/d.txt"), "d");
    const Lauf l = sichern({quelle, t.pfad(), ziel, QString(), QString(), true});
    EXPECT_EQ(l.kopiert, 3);
    EXPECT_EQ(l.zeilen.count(QStringLiteral("Datei konnte nicht kopiert werden [2]")), 3);
}

// The Latin-1 names are made with raw POSIX calls, since a QString cannot hold them. They are
// checked by stat on the encoded path: the copy must keep the same bytes and size 6. The link to
// "/" would lead into the whole file system if it were followed.
TEST(Sicherung, NamenOhneUtf8UndVerknuepfungen)
{
    Testordner t;
    const QString quelle = t.ordner(QStringLiteral("q"));
    const QString ziel = t.ordner(QStringLiteral("z"));
    // Latin-1 names from an old camera or another system: no valid UTF-8.
    const QByteArray q = QFile::encodeName(quelle);
    ASSERT_EQ(::mkdir(QByteArray(q + "/Ordn\xe9r").constData(), 0755), 0);
    const QByteArray name = "/Ordn\xe9r/caf\xe9 \xfc.txt";
    const int fd = ::open(QByteArray(q + name).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "kaffee", 6), 6);
    ::close(fd);
    const QString fremd = t.datei(QStringLiteral("anderswo/fremd.txt"), "fremd");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(fremd).constData(), QByteArray(q + "/link.txt").constData()),
        0);
    ASSERT_EQ(::symlink("/", QByteArray(q + "/wurzel").constData()), 0);

    const Lauf l = sichern({quelle, t.pfad(), ziel, QString(), QString(), true});
    // Only the file with the Latin-1 name counts as copied; the two links do not.
    EXPECT_EQ(l.kopiert, 1);
    EXPECT_EQ(l.zeilen.filter(QStringLiteral("nicht kopiert werden")), QStringList());
    struct stat st {
    };
    ASSERT_EQ(::stat(QByteArray(QFile::encodeName(ziel) + "/q" + name).constData(), &st), 0);
    EXPECT_EQ(st.st_size, 6);
    // The links are named in the report, neither followed nor copied.
    QStringList links = l.zeilen.filter(QStringLiteral("symbolischer Link"));
    links.sort();
    EXPECT_EQ(links, (QStringList{"---" + quelle +
                                      "/link.txt ist eine Verknüpfung (symbolischer "
                                      "Link) und wurde nicht kopiert",
                                  "---" + quelle +
                                      "/wurzel ist eine Verknüpfung (symbolischer "
                                      "Link) und wurde nicht kopiert"}));
    EXPECT_EQ(::access(QByteArray(QFile::encodeName(ziel) + "/q/link.txt").constData(), F_OK), -1);
    // Qt cannot remove what it cannot name.
    for (const QByteArray& wurzel : {q, QFile::encodeName(ziel) + "/q"}) {
        ::unlink(QByteArray(wurzel + name).constData());
        ::rmdir(QByteArray(wurzel + "/Ordn\xe9r").constData());
    }
}

// A FAT stick keeps local time at two seconds; after a change of the clock's offset its times
// seem one hour off. Needs root and a vfat loop mount.
TEST(Sicherung, FatZeitenZweiSekundenUndEineStunde)
{
    // The test mounts a vfat loop image and needs root and mkfs.vfat, otherwise it skips.
    // time_offset shifts the times the mount reports by that many minutes, like a change of the
    // clock's offset.
    const QString mkfs =
        QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin"});
    if (::geteuid() != 0 || mkfs.isEmpty())
        GTEST_SKIP() << "needs root and mkfs.vfat to mount a FAT image";
    Testordner t;
    const QString bild = t.pfad(QStringLiteral("fat.img"));
    const QString stick = t.ordner(QStringLiteral("stick"));
    {
        QFile f(bild);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 8 MiB is enough room for a FAT file system holding two small files.
        ASSERT_TRUE(f.resize(8 * 1024 * 1024));
    }
    ASSERT_EQ(QProcess::execute(mkfs, {QStringLiteral("-n"), QStringLiteral("TEST"), bild}), 0);
    const auto einhaengen = [&](int minuten) {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"),
                                  QStringLiteral("loop,time_offset=%1").arg(minuten), bild,
                                  stick}) == 0;
    };
    const auto aushaengen = [&] { QProcess::execute(QStringLiteral("umount"), {stick}); };
    if (!einhaengen(0))
        GTEST_SKIP() << "this kernel cannot mount a vfat loop image";

    const QString quelle = t.ordner(QStringLiteral("quelle"));
    // An odd second and the last second before a full hour are the times that two-second storage
    // can move.
    t.datei(QStringLiteral("quelle/ungerade.txt"), "1", zeit(10, 23, 31));
    t.datei(QStringLiteral("quelle/grenze.txt"), "22", zeit(10, 59, 59));
    const Sicherungsauftrag a{quelle, t.pfad(), stick, QString(), QString(), true};
    EXPECT_EQ(sichern(a).kopiert, 2);
    // Two-second rounding: not copied again.
    EXPECT_EQ(sichern(a).kopiert, 0);
    aushaengen();
    // Both offsets move every time by one hour. The sizes are unchanged, so neither file counts as
    // older.
    for (int minuten : {60, -60}) {
        ASSERT_TRUE(einhaengen(minuten));
        EXPECT_EQ(sichern(a).kopiert, 0) << minuten;
        aushaengen();
    }
    // A changed file is copied even one hour later.
    ASSERT_TRUE(einhaengen(60));
    // "neu" has three bytes, unlike "1" and "22". Because the sizes differ, the one-hour tolerance
    // does not hold back either copy.
    t.datei(QStringLiteral("quelle/ungerade.txt"), "neu", zeit(11, 23, 31));
    t.datei(QStringLiteral("quelle/grenze.txt"), "neu", zeit(11, 59, 59));
    const Lauf l = sichern(a);
    EXPECT_EQ(l.kopiert, 2);
    aushaengen();
}

// The site check asks which pages have changed since the last copy to the drive: the copy's
// own comparison with the drive there, the time the run ended without it.
TEST_F(KelvoTest, GeaendertSeitDerLetztenSicherung)
{
    // t comes from the KelvoTest fixture. Before sicherungVermerken there is no recorded backup.
    const QString quelle = t.ordner(QStringLiteral("quelle"));
    const QString ziel = t.ordner(QStringLiteral("ziel"));
    const QString site = quelle + QStringLiteral("/site");
    const QString a = t.datei(QStringLiteral("quelle/site/a.html"), "a", zeit(10, 23, 10));
    const QString b = t.datei(QStringLiteral("quelle/site/b.html"), "b", zeit(10, 23, 10));
    const QString c = t.datei(QStringLiteral("quelle/site/u/c.html"), "c", zeit(10, 23, 10));
    const Sicherungsauftrag auftrag{site, quelle, ziel, QStringLiteral("kopie"), QString(), true};
    ASSERT_TRUE(sichern(auftrag).ganz);
    EXPECT_FALSE(kelvo::letzteSicherung());
    struct stat st {
    };
    // st_dev of the target identifies the drive in the record; the end time is 10:30.
    ASSERT_EQ(::stat(QFile::encodeName(ziel).constData(), &st), 0);
    kelvo::sicherungVermerken({auftrag, zeit(10, 30, 0).toSecsSinceEpoch(), quint64(st.st_dev)});
    const auto v = kelvo::letzteSicherung();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->auftrag.zusatzordner, QStringLiteral("kopie"));

    t.datei(QStringLiteral("quelle/site/a.html"), "a2", zeit(11, 0, 0));
    const QString d = t.datei(QStringLiteral("quelle/site/d.html"), "d", zeit(11, 0, 0));
    // Its copy lost on the drive: only the comparison with the drive sees it.
    ASSERT_TRUE(QFile::remove(ziel + QStringLiteral("/kopie/site/b.html")));

    // With the same device the drive is compared. a is newer than its copy, b's copy is gone, d
    // has none, and c is unchanged.
    const auto mitLaufwerk = kelvo::seitSicherungGeaendert(*v, site + QStringLiteral("/u"));
    ASSERT_TRUE(mitLaufwerk);
    kelvo::Sicherungsvermerk fort = *v;
    // Another device counts as the drive being absent, so only the 10:30 end time decides. b, last
    // changed at 10:23, no longer counts as changed.
    ++fort.geraet;
    const auto ohneLaufwerk = kelvo::seitSicherungGeaendert(fort, site);
    ASSERT_TRUE(ohneLaufwerk);
    const struct {
        QString pfad;
        bool mit, ohne;
    } faelle[] = {{a, true, true}, {b, true, false}, {c, false, false}, {d, true, true}};
    for (const auto& f : faelle) {
        EXPECT_EQ(mitLaufwerk(f.pfad), f.mit) << f.pfad.toStdString();
        EXPECT_EQ(ohneLaufwerk(f.pfad), f.ohne) << f.pfad.toStdString();
    }

    // A folder the copy did not take.
    EXPECT_FALSE(kelvo::seitSicherungGeaendert(*v, quelle));
    EXPECT_FALSE(kelvo::seitSicherungGeaendert(*v, site + QStringLiteral("x")));
    fort.auftrag.unterordner = false;
    EXPECT_FALSE(kelvo::seitSicherungGeaendert(fort, site + QStringLiteral("/u")));
    EXPECT_TRUE(kelvo::seitSicherungGeaendert(fort, site));
}
