/*
 * Tests Baumlauf, a walk of a folder tree that calls back for each regular file it finds, with a
 * Baumdatei carrying its path, name and size. Baumlaufoptionen steers the walk: dot files and dot
 * folders, subfolders, folders to leave out, a stop flag, and staying on one file system. A folder
 * that cannot be read goes into fehler() and does not end the walk, and /proc is not entered.
 */
#include "core/baumlauf.h"
#include "kleines_dateisystem.h"
#include "testordner.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using kelvo::Baumdatei;
using kelvo::Baumlauf;
using kelvo::Baumlaufoptionen;
using kelvo::test::Testordner;

namespace
{

// Walks wurzel and returns the paths relative to it, sorted so the comparison does not depend on
// walk order. mid(size + 1) drops the root and its slash, so <w>/u/b.txt becomes u/b.txt.
QStringList laufen(const QString& wurzel, Baumlaufoptionen o, QStringList* fehler = nullptr)
{
    QStringList pfade;
    Baumlauf lauf(std::move(o));
    lauf.laufen(wurzel, [&](const Baumdatei& d) { pfade.append(d.pfad().mid(wurzel.size() + 1)); });
    if (fehler)
        *fehler = lauf.fehler();
    pfade.sort();
    return pfade;
}

} // namespace

TEST(Baumlauf, NurRegulaereDateienKeineLinksKeineSonderdateien)
{
    Testordner t;
    t.datei(QStringLiteral("w/a.txt"), "12345");
    t.datei(QStringLiteral("w/u/b.txt"));
    t.datei(QStringLiteral("w/.versteckt/c.txt"));
    t.datei(QStringLiteral("w/.d.txt"));
    t.datei(QStringLiteral("draussen/e.txt"));
    const QString w = t.pfad(QStringLiteral("w"));
    // A link to a folder outside, a link to a file, a FIFO and a socket.
    QFile::link(t.pfad(QStringLiteral("draussen")), w + QStringLiteral("/link"));
    QFile::link(w + QStringLiteral("/a.txt"), w + QStringLiteral("/a_link.txt"));
    // A FIFO and a socket are special files, and neither may be reported.
    ASSERT_EQ(::mkfifo(QFile::encodeName(w + QStringLiteral("/fifo")).constData(), 0600), 0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray sockpfad = QFile::encodeName(w + QStringLiteral("/sock"));
    // The path is cut to fit sun_path and stays NUL-terminated, because adresse starts zeroed.
    std::strncpy(adresse.sun_path, sockpfad.constData(), sizeof adresse.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);

    Baumlaufoptionen o;
    // The defaults list dot files, leave out dot folders and enter subfolders. Neither link nor
    // any of the special files appears.
    EXPECT_EQ(laufen(w, o), (QStringList{".d.txt", "a.txt", "u/b.txt"}));
    o.punktdateienAuslassen = true;
    EXPECT_EQ(laufen(w, o), (QStringList{"a.txt", "u/b.txt"}));
    o.punktordnerAuslassen = false;
    o.punktdateienAuslassen = false;
    EXPECT_EQ(laufen(w, o), (QStringList{".d.txt", ".versteckt/c.txt", "a.txt", "u/b.txt"}));
    // Without subfolders, only the root's own files remain.
    o.unterordner = false;
    EXPECT_EQ(laufen(w, o), (QStringList{".d.txt", "a.txt"}));
    ::close(s);

    // Size and time come with each file.
    Baumlauf lauf({});
    qint64 groesse = -1;
    // groesse is the file's size in bytes: "12345" gives 5.
    lauf.laufen(w, [&](const Baumdatei& d) {
        if (d.name() == QLatin1String("a.txt"))
            groesse = d.groesse;
    });
    EXPECT_EQ(groesse, 5);
}

TEST(Baumlauf, EigenesZielWirdNieBetreten)
{
    Testordner t;
    t.datei(QStringLiteral("q/a.txt"));
    t.datei(QStringLiteral("q/ziel/alt.txt"));
    t.datei(QStringLiteral("q/zielx/b.txt"));
    Baumlaufoptionen o;
    // The left-out path with its trailing slash still matches q/ziel, while zielx, which shares
    // its prefix, is walked.
    o.auslassen = {t.pfad(QStringLiteral("q/ziel/"))};
    EXPECT_EQ(laufen(t.pfad(QStringLiteral("q")), o), (QStringList{"a.txt", "zielx/b.txt"}));

    // A target that comes into being during the walk, reached under another name (a link in
    // the path of the left-out folder), is not entered either.
    Baumlaufoptionen n;
    QFile::link(t.pfad(QStringLiteral("q")), t.pfad(QStringLiteral("quelle_link")));
    // neu does not exist yet when the walk starts, and it is named through quelle_link, which
    // points at q.
    n.auslassen = {t.pfad(QStringLiteral("quelle_link/neu"))};
    QStringList gesehen;
    Baumlauf lauf(n);
    lauf.laufen(t.pfad(QStringLiteral("q")), [&](const Baumdatei& d) {
        gesehen.append(d.name());
        // Each of the three files found adds a copy under q/neu during the walk, and none of these
        // copies may be seen.
        if (d.name() == QLatin1String("a.txt") || d.name() == QLatin1String("alt.txt") ||
            d.name() == QLatin1String("b.txt"))
            t.datei(QStringLiteral("q/neu/kopie_") + d.name());
    });
    for (const QString& name : gesehen)
        EXPECT_FALSE(name.startsWith(QLatin1String("kopie_"))) << name.toStdString();
}

TEST(Baumlauf, StoppWirktInnerhalbEinesOrdners)
{
    Testordner t;
    for (int i = 0; i < 2000; ++i)
        t.datei(QStringLiteral("gross/%1.txt").arg(i));
    // The flag is checked between files of one folder, not only between folders: of 2000 files,
    // the walk stops right after the tenth.
    std::atomic<bool> stopp{false};
    Baumlaufoptionen o;
    o.stopp = &stopp;
    Baumlauf lauf(o);
    int anzahl = 0;
    const bool ganz = lauf.laufen(t.pfad(QStringLiteral("gross")), [&](const Baumdatei&) {
        if (++anzahl == 10)
            stopp = true;
    });
    // laufen returns false when it was stopped.
    EXPECT_FALSE(ganz);
    EXPECT_EQ(anzahl, 10);
}

TEST(Baumlauf, UnlesbareOrdnerWerdenGesammelt)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    Testordner t;
    t.datei(QStringLiteral("w/zu/a.txt"));
    t.datei(QStringLiteral("w/b.txt"));
    // With write permission only, the folder cannot be listed. Its file is missing, and one error
    // starting with its path is collected.
    QFile::setPermissions(t.pfad(QStringLiteral("w/zu")), QFileDevice::WriteOwner);
    QStringList fehler;
    EXPECT_EQ(laufen(t.pfad(QStringLiteral("w")), {}, &fehler), QStringList{"b.txt"});
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].startsWith(t.pfad(QStringLiteral("w/zu")))) << fehler[0].toStdString();
    // The permissions are given back so Testordner can delete the tree.
    QFile::setPermissions(t.pfad(QStringLiteral("w/zu")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(Baumlauf, PseudoDateisystemeUndAndereDateisysteme)
{
    EXPECT_TRUE(kelvo::istPseudoDateisystem("proc"));
    EXPECT_TRUE(kelvo::istPseudoDateisystem("devtmpfs"));
    // tmpfs holds real files, so it does not count as a pseudo file system.
    EXPECT_FALSE(kelvo::istPseudoDateisystem("tmpfs"));
    EXPECT_FALSE(kelvo::istPseudoDateisystem("ext4"));
    EXPECT_EQ(kelvo::dateisystemTyp(QStringLiteral("/proc/self")), QByteArray("proc"));
    // /proc itself is never walked.
    int anzahl = 0;
    Baumlauf({}).laufen(QStringLiteral("/proc"), [&](const Baumdatei&) { ++anzahl; });
    EXPECT_EQ(anzahl, 0);

    Testordner t;
    t.datei(QStringLiteral("w/a.txt"));
    kelvo::test::KleinesDateisystem fs(1024);
    if (!fs.isValid())
        GTEST_SKIP() << fs.grund().toStdString();
    // A volume mounted inside the tree: walked unless the walk stays on one file system.
    const QString w = t.pfad(QStringLiteral("w"));
    QDir().mkpath(w + QStringLiteral("/stick"));
    QFile(fs.pfad(QStringLiteral("s.txt"))).open(QIODevice::WriteOnly);
    // A bind mount of the small file system at w/stick puts a second file system inside the tree.
    ASSERT_EQ(::mount(QFile::encodeName(fs.pfad()).constData(),
                      QFile::encodeName(w + QStringLiteral("/stick")).constData(), nullptr, MS_BIND,
                      nullptr),
              0);
    EXPECT_EQ(kelvo::dateisystemTyp(w + QStringLiteral("/stick/s.txt")), QByteArray("tmpfs"));
    Baumlaufoptionen o;
    EXPECT_EQ(laufen(w, o), (QStringList{"a.txt", "stick/s.txt"}));
    // einDateisystem keeps the walk on w's own file system, so stick/s.txt drops out.
    o.einDateisystem = true;
    EXPECT_EQ(laufen(w, o), QStringList{"a.txt"});
    ::umount2(QFile::encodeName(w + QStringLiteral("/stick")).constData(), MNT_DETACH);
}
