/*
 * Tests how helper programs are written to disk and found. Hilfsprogramm_Pfad and Konverter_Pfad
 * return the path of a program file beside the program, writing it from the source set by
 * setzeHilfsprogrammquelle only when no file is there yet. The fixture swaps that source for one
 * that makes small shell scripts echoing their own name, and it counts each request, so a test can
 * tell when a file was written. KleinesDateisystem mounts small file systems that lack execute
 * permission or space.
 */
#include "core/hilfsprogramme.h"

#include "kleines_dateisystem.h"
#include "testordner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/mount.h>
#include <sys/stat.h>

using namespace kelvo;
using namespace kelvo::test;

namespace
{

// Hex_in_Datei replaces the file's content with one byte per pair of lower-case hex digits. Any
// other character counts as 0, and an incomplete last pair is dropped, so "4a4" gives one byte.
// The file is rewritten over longer old content each round, so the check also shows that it is
// truncated. The call returns false when the target folder is missing.
TEST(HexInDatei, DekodiertPaareUndZaehltFremdeZeichenAlsNull)
{
    struct Fall {
        const char* hex;
        QByteArray bytes;
    };
    const Fall faelle[] = {
        {"00abff", QByteArray("\x00\xab\xff", 3)},
        {"", QByteArray()},
        {"7", QByteArray()},            // a single character is ignored
        {"4a4", QByteArray("\x4a", 1)}, // so is an odd last one
        {"AB", QByteArray(1, '\0')},    // upper case counts 0
        {"A1", QByteArray(1, '\x01')},
        {"g9 f", QByteArray("\x09\x0f", 2)}, // so do all other characters
        {"ÿf", QByteArray(1, '\x0f')},
    };
    Testordner t;
    for (const Fall& f : faelle) {
        const QString pfad = t.datei(QStringLiteral("aus.bin"), "alter Inhalt, länger");
        ASSERT_TRUE(Hex_in_Datei(QString::fromUtf8(f.hex), pfad)) << f.hex;
        EXPECT_EQ(Testordner::lesen(pfad), f.bytes) << f.hex;
    }
    EXPECT_FALSE(Hex_in_Datei(QStringLiteral("00"), t.pfad(QStringLiteral("fehlt/aus.bin"))));
}

QByteArray skript(const QByteArray& zeile)
{
    return "#!/bin/sh\n" + zeile + "\n";
}

// Runs the program without arguments and returns its trimmed standard output, or a marker text
// when it does not finish normally.
QString ausgabe(const QString& programm)
{
    QProcess p;
    p.start(programm, {});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<lief nicht>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class Hilfsprogramme : public KelvoTest
{
protected:
    Hilfsprogramme()
    {
        // Every request for an embedded program passes through this source, and anfragen counts
        // the requests.
        setzeHilfsprogrammquelle([this](const QString& name) {
            ++anfragen;
            return skript("echo " + name.toUtf8());
        });
    }
    int anfragen = 0;
};

TEST_F(Hilfsprogramme, SchreibtEinmalUndNimmtDanachDieVorhandeneDatei)
{
    const QString pfad = Hilfsprogramm_Pfad();
    EXPECT_EQ(pfad, t.pfad(QStringLiteral("programm/kelvox")));
    EXPECT_EQ(ausgabe(pfad), QStringLiteral("kelvox"));
    EXPECT_EQ(Konverter_Pfad(), t.pfad(QStringLiteral("programm/kelvohh")));
    EXPECT_EQ(ausgabe(Konverter_Pfad()), QStringLiteral("kelvohh"));
    EXPECT_EQ(anfragen, 2);

    // An existing program is used unchanged, never compared with the embedded one.
    t.datei(QStringLiteral("programm/kelvox"), skript("echo eigenes"));
    // t.datei writes the file anew, so the owner's execute bit is set again before ausgabe runs
    // it.
    QFile::setPermissions(pfad, QFile::permissions(pfad) | QFileDevice::ExeOwner);
    EXPECT_EQ(Hilfsprogramm_Pfad(), pfad);
    EXPECT_EQ(ausgabe(pfad), QStringLiteral("eigenes"));
    EXPECT_EQ(anfragen, 2);

    // A deleted one is written again at its next use.
    QFile::remove(pfad);
    EXPECT_EQ(Hilfsprogramm_Pfad(), pfad);
    EXPECT_EQ(ausgabe(pfad), QStringLiteral("kelvox"));
    EXPECT_EQ(anfragen, 3);
    // Nothing but the programs is left in the folder.
    EXPECT_EQ(QDir(t.pfad(QStringLiteral("programm"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("kelvohh"), QStringLiteral("kelvox")}));
}

// The program beside kelvo cannot run on a file system mounted with MS_NOEXEC, so the helper must
// land in a private folder elsewhere. The test is skipped when such a mount cannot be made.
TEST_F(Hilfsprogramme, OrdnerOhneAusfuehrungsrechtNimmtDenPrivatenOrdner)
{
    KleinesDateisystem fs(1024, MS_NOEXEC);
    if (!fs.isValid())
        GTEST_SKIP() << fs.grund().toStdString();
    p.programm = fs.pfad(QStringLiteral("kelvo"));
    const QString pfad = Hilfsprogramm_Pfad();
    EXPECT_FALSE(pfad.startsWith(fs.pfad())) << pfad.toStdString();
    EXPECT_EQ(QFileInfo(pfad).fileName(), QStringLiteral("kelvox"));
    EXPECT_EQ(ausgabe(pfad), QStringLiteral("kelvox"));
    // 0x0077 masks the group and other permission bits, which must all be clear.
    EXPECT_EQ(QFileInfo(QFileInfo(pfad).absolutePath()).permissions().toInt() & 0x0077, 0)
        << "the private folder is the user's alone";
    EXPECT_TRUE(QDir(fs.pfad()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "the copy that cannot run is removed again";
    // Used again for the rest of the run, and removed at its end.
    EXPECT_EQ(Hilfsprogramm_Pfad(), pfad);
    EXPECT_EQ(anfragen, 1);
    // Hilfsprogramme_aufraeumen deletes the private folder together with the helper in it.
    Hilfsprogramme_aufraeumen();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(pfad).absolutePath()));
}

// The script of more than 256 KiB does not fit the small file system beside the program. The
// failed write must leave neither a partial file nor a temporary one there, and the path returned
// must still run the whole script.
TEST_F(Hilfsprogramme, VollerOrdnerHinterlaesstKeinHalbesProgramm)
{
    KleinesDateisystem fs(64, 0);
    if (!fs.isValid())
        GTEST_SKIP() << fs.grund().toStdString();
    setzeHilfsprogrammquelle([](const QString&) {
        return skript("echo gross\nexit 0\n#" + QByteArray(256 * 1024, 'x'));
    });
    p.programm = fs.pfad(QStringLiteral("kelvo"));
    const QString pfad = Konverter_Pfad();
    EXPECT_TRUE(QDir(fs.pfad()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "neither a cut program nor its temporary file stays";
    EXPECT_EQ(ausgabe(pfad), QStringLiteral("gross")) << pfad.toStdString();
}

} // namespace
