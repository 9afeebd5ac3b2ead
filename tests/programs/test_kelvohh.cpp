// Runs the built converter kelvohh as a process on small pictures made on the spot: the
// command-line forms its callers pass, the formats it reads and writes, EXIF orientation, and
// what a failed or killed run leaves behind.

#include "../pictures/bildproben.h"

#include <QByteArray>
#include <QColorSpace>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// The process environment. The spawn below copies it into the child's environment after one extra
// variable.
extern char** environ;

namespace
{

using kelvo::test::aehnlich;
using kelvo::test::kodiert;
using kelvo::test::zweifarbig;

// status stays -1 when the process did not start, timed out, or ended by a signal. Otherwise it
// holds the exit code, which is 0 to 255.
struct Lauf {
    int status = -1;
    QByteArray fehlerausgabe;
};

// {ord} in an argument stands for the test's folder.
Lauf kelvohh(const QStringList& argumente, const QString& ordner)
{
    // a is a copy, so replace leaves the caller's list untouched. For example,
    // "/convert={ord}/aus.png" becomes "/convert=" followed by the folder path and "/aus.png".
    QStringList args;
    for (QString a : argumente)
        args << a.replace(QStringLiteral("{ord}"), ordner);
    QProcess p;
    p.start(QStringLiteral(KELVOHH_EXE), args);
    Lauf lauf;
    // The process gets 30 s to start and 120 s to finish. On either timeout the result keeps
    // status -1 and has no error output.
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000))
        return lauf;
    // A crash or kill gives CrashExit, and its exit code would be meaningless. Mapping it to -1
    // keeps it apart from every real exit status.
    lauf.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    lauf.fehlerausgabe = p.readAllStandardError();
    return lauf;
}

void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    // Creates any missing parent folders so fixtures can sit in subfolders such as "a ".
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(inhalt);
}

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    // A missing or unreadable file reads as empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below the folder with its content, hidden ones included.
QMap<QString, QByteArray> bestand(const QString& ordner)
{
    // The keys are paths relative to the folder, so snapshots taken before and after a run can be
    // compared with ==. Only files appear, so an empty folder leaves no entry.
    QMap<QString, QByteArray> dateien;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        dateien.insert(QDir(ordner).relativeFilePath(pfad), lesen(pfad));
    }
    return dateien;
}

bool eine_meldezeile(const QByteArray& text)
{
    // The run must report exactly one line. It has to start with "kelvohh: ", end with a newline
    // and contain no other newline, so a second line or an unterminated line fails.
    return text.startsWith("kelvohh: ") && text.endsWith('\n') && text.count('\n') == 1;
}

// The folder of one case: "ein bild.png" (40 x 30, left half red, right half blue), a folder
// "a " holding "convert=b.jpg.png" (the same picture, 40 x 30), a text file named like a
// picture, and a folder named like a picture.
struct Fall {
    // dir must be declared before ord, because members are initialised in declaration order and
    // ord reads dir.path().
    QTemporaryDir dir;
    QString ord = dir.path();
    Fall()
    {
        // The same 40 x 30 two-colour PNG is written under two names. The second name contains "
        // /convert=" so that a switch inside a path can be tested.
        const QByteArray png = kodiert(zweifarbig(40, 30), "png");
        schreiben(ord + "/ein bild.png", png);
        schreiben(ord + "/a /convert=b.jpg.png", png);
        // These files and folders serve the failing cases. text.png has a picture's name but is
        // not a picture, and ordner.png is a folder. "x " is an empty folder with a trailing
        // space, used as the target folder for a quoted target name.
        schreiben(ord + "/text.png", "kein Bild\r\n");
        QDir().mkpath(ord + "/ordner.png");
        QDir().mkpath(ord + "/x ");
    }
};

// One command line, its target file relative to the folder, and the size that target must have.
struct Befehlszeile {
    const char* name;
    QStringList argumente;
    const char* ziel; // relative to the folder
    int breite;       // 0: the run must fail
    int hoehe;
};

class Befehlszeilen : public ::testing::TestWithParam<Befehlszeile>
{
};

TEST_P(Befehlszeilen, SchreibtZielOderMeldetEineZeile)
{
    // ziel is the target's path.
    const Befehlszeile& z = GetParam();
    Fall fall;
    const bool erfolg = z.breite > 0;
    const QString ziel = fall.ord + "/" + z.ziel;
    // The target is pre-filled only when the run must fail, the target is not a folder, and its
    // folder exists. A failed run must then leave "alter Inhalt" unchanged. For "text.png/aus.png"
    // the parent is a file, so QDir::exists is false and nothing is written.
    if (!erfolg && !QFileInfo(ziel).isDir() && QFileInfo(ziel).dir().exists())
        schreiben(ziel, "alter Inhalt");
    // Snapshot of every file before the run, used to detect any change it makes.
    const auto vorher = bestand(fall.ord);

    const Lauf lauf = kelvohh(z.argumente, fall.ord);

    auto nachher = bestand(fall.ord);
    if (erfolg) {
        EXPECT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();
        EXPECT_TRUE(lauf.fehlerausgabe.isEmpty()) << lauf.fehlerausgabe.toStdString();
        const QImage bild(ziel);
        ASSERT_FALSE(bild.isNull()) << "kein Bild in " << z.ziel;
        EXPECT_EQ(bild.size(), QSize(z.breite, z.hoehe));
        // Red on the left and blue on the right show the picture was neither mirrored nor had its
        // halves swapped.
        EXPECT_TRUE(aehnlich(bild.pixel(0, bild.height() / 2), Qt::red));
        EXPECT_TRUE(aehnlich(bild.pixel(bild.width() - 1, bild.height() / 2), Qt::blue));
        // Nothing else appeared or changed: no temporary file is left, no input was touched.
        nachher.remove(QDir(fall.ord).relativeFilePath(ziel));
        auto ohne_ziel = vorher;
        ohne_ziel.remove(QDir(fall.ord).relativeFilePath(ziel));
        EXPECT_EQ(nachher, ohne_ziel);
    } else {
        // A status above 0 is required, so a crash (-1) does not count as a proper refusal.
        EXPECT_GT(lauf.status, 0);
        EXPECT_TRUE(eine_meldezeile(lauf.fehlerausgabe)) << lauf.fehlerausgabe.toStdString();
        EXPECT_EQ(nachher, vorher) << "a failed run changed the folder";
    }
}

// The input name contains a space, so wrong splitting of arguments shows up as a failure.
const QString ein_bild = QStringLiteral("{ord}/ein bild.png");

// The expected sizes follow the resampling rules. With /aspectratio, 40 x 30 fitted into (20,20)
// scales by 0.5 to 20 x 15; without it the picture is stretched to 20 x 20. (0,15) scales by the
// height alone, 15/30, giving 20 x 15. Failing lines use width 0 and have their target pre-filled.
INSTANTIATE_TEST_SUITE_P(
    Kelvohh, Befehlszeilen,
    ::testing::Values(
        Befehlszeile{
            "EinSchalterJeArgument", {ein_bild, "/convert={ord}/aus.png"}, "aus.png", 40, 30},
        Befehlszeile{
            "LeerzeichenVorDemSchalter", {ein_bild, " /convert={ord}/aus.png"}, "aus.png", 40, 30},
        Befehlszeile{
            "SchalterGrossGeschrieben", {ein_bild, "/CONVERT={ord}/aus.png"}, "aus.png", 40, 30},
        Befehlszeile{
            "GroesseMitSeitenverhaeltnisJeArgument",
            {ein_bild, "/resample=(20,20)", "/aspectratio", "/jpgq=50", "/convert={ord}/aus.jpg"},
            "aus.jpg",
            20,
            15},
        Befehlszeile{"MehrereSchalterInEinemArgument",
                     {ein_bild, "/resample=(20,20) /aspectratio /jpgq=50 /convert={ord}/aus.jpg"},
                     "aus.jpg",
                     20,
                     15},
        Befehlszeile{"OhneSeitenverhaeltnisGestreckt",
                     {ein_bild, "/resample=(20,20)", "/convert={ord}/aus.png"},
                     "aus.png",
                     20,
                     20},
        Befehlszeile{"EineSeiteNull",
                     {ein_bild, "/resample=(0,15)", "/aspectratio", "/convert={ord}/aus.png"},
                     "aus.png",
                     20,
                     15},
        Befehlszeile{"PfadeInAnfuehrungszeichen",
                     {"\"{ord}/ein bild.png\"", "/resample=(20,20) /aspectratio /jpgq=90 "
                                                "/convert=\"{ord}/x /jpgq=5.png\""},
                     "x /jpgq=5.png",
                     20,
                     15},
        Befehlszeile{"GanzeBefehlszeileInEinemArgument",
                     {"\"{ord}/ein bild.png\" /resample=(20,20) /convert=\"{ord}/aus.png\""},
                     "aus.png",
                     20,
                     20},
        Befehlszeile{"SchalterImEingabenamenIstTeilDesNamens",
                     {"{ord}/a /convert=b.jpg.png", "/convert={ord}/aus.png"},
                     "aus.png",
                     40,
                     30},
        Befehlszeile{"EingabeWirdAnOrtUndStelleVerkleinert",
                     {"\"{ord}/ein bild.png\"",
                      "/resample=(20,20) /aspectratio /jpgq=90 /convert=\"{ord}/ein bild.png\""},
                     "ein bild.png",
                     20,
                     15},
        Befehlszeile{
            "EingabeFehlt", {"{ord}/fehlt.png", "/convert={ord}/aus.png"}, "aus.png", 0, 0},
        Befehlszeile{
            "EingabeIstKeinBild", {"{ord}/text.png", "/convert={ord}/aus.png"}, "aus.png", 0, 0},
        Befehlszeile{"ZielFehlt", {ein_bild}, "aus.png", 0, 0},
        Befehlszeile{
            "ZweiEingaben", {ein_bild, ein_bild, "/convert={ord}/aus.png"}, "aus.png", 0, 0},
        Befehlszeile{"ZielDoppelt",
                     {ein_bild, "/convert={ord}/b.png /convert={ord}/aus.png"},
                     "aus.png",
                     0,
                     0},
        Befehlszeile{"GroesseUnlesbar",
                     {ein_bild, "/resample=(zwanzig,20)", "/convert={ord}/aus.png"},
                     "aus.png",
                     0,
                     0},
        Befehlszeile{
            "QualitaetNull", {ein_bild, "/jpgq=0", "/convert={ord}/aus.jpg"}, "aus.jpg", 0, 0},
        Befehlszeile{"ZielformatUnbekannt", {ein_bild, "/convert={ord}/aus.xyz"}, "aus.xyz", 0, 0},
        Befehlszeile{
            "ZielordnerFehlt", {ein_bild, "/convert={ord}/fehlt/aus.png"}, "fehlt/aus.png", 0, 0},
        Befehlszeile{"ZielUnterEinerDatei",
                     {ein_bild, "/convert={ord}/text.png/aus.png"},
                     "text.png/aus.png",
                     0,
                     0},
        Befehlszeile{
            "ZielIstEinOrdner", {ein_bild, "/convert={ord}/ordner.png"}, "ordner.png", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Output formats by the extension, each readable and showing the picture.
struct Ausgabeformat {
    // The extension chooses the encoder; the uppercase "JPEG" must work as well.
    const char* endung;
    // The format name that QImageReader must report for the written file.
    const char* qt_format;
};

class Ausgabeformate : public ::testing::TestWithParam<Ausgabeformat>
{
};

TEST_P(Ausgabeformate, FormatNachEndung)
{
    Fall fall;
    const QString ziel = fall.ord + "/aus." + GetParam().endung;
    const Lauf lauf =
        kelvohh({ein_bild, "/resample=(20,20)", "/aspectratio", "/convert=" + ziel}, fall.ord);
    ASSERT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();
    QImageReader leser(ziel);
    // Compares the format the reader reports for the written file with the format the extension
    // should have chosen.
    EXPECT_EQ(leser.format(), QByteArray(GetParam().qt_format));
    const QImage bild = leser.read();
    ASSERT_FALSE(bild.isNull()) << leser.errorString().toStdString();
    EXPECT_EQ(bild.size(), QSize(20, 15));
    // In a 20 x 15 result, x = 2 and x = 17 lie well inside each half, away from the blended seam
    // at x = 10.
    EXPECT_TRUE(aehnlich(bild.pixel(2, 7), Qt::red));
    EXPECT_TRUE(aehnlich(bild.pixel(17, 7), Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(
    Kelvohh, Ausgabeformate,
    ::testing::Values(Ausgabeformat{"jpg", "jpeg"}, Ausgabeformat{"JPEG", "jpeg"},
                      Ausgabeformat{"png", "png"}, Ausgabeformat{"gif", "gif"},
                      Ausgabeformat{"tif", "tiff"}, Ausgabeformat{"bmp", "bmp"},
                      Ausgabeformat{"webp", "webp"}, Ausgabeformat{"ico", "ico"}),
    [](const auto& info) { return std::string(info.param.endung); });

// Pictures with 16 bits per channel or with transparency, written to formats of 8 bits without
// alpha: the colours stay, transparent parts become white.
struct Besonderes {
    const char* name;
    bool sechzehn_bit;
    const char* endung;
};

class BesondereEingaben : public ::testing::TestWithParam<Besonderes>
{
};

TEST_P(BesondereEingaben, FarbenBleiben)
{
    const Besonderes& b = GetParam();
    Fall fall;
    QImage vorlage = zweifarbig(40, 30);
    if (b.sechzehn_bit) {
        // Format_RGBX64 holds 16 bits per channel and no alpha, so only the bit depth differs from
        // the plain fixture.
        vorlage = vorlage.convertToFormat(QImage::Format_RGBX64);
    } else {
        // Left half red, right half fully transparent.
        vorlage = vorlage.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 20; x < 40; ++x)
                vorlage.setPixel(x, y, qRgba(0, 0, 255, 0));
    }
    schreiben(fall.ord + "/ein.png", kodiert(vorlage, "png"));
    const QString ziel = fall.ord + "/aus." + b.endung;
    const Lauf lauf = kelvohh({"{ord}/ein.png", "/convert=" + ziel}, fall.ord);
    ASSERT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();
    const QImage bild(ziel);
    ASSERT_EQ(bild.size(), QSize(40, 30));
    EXPECT_TRUE(aehnlich(bild.pixel(5, 15), Qt::red));
    // x = 34 lies in the right half: it must be blue for the 16-bit input and white where that
    // half was transparent.
    EXPECT_TRUE(aehnlich(bild.pixel(34, 15), b.sechzehn_bit ? Qt::blue : Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Kelvohh, BesondereEingaben,
                         ::testing::Values(Besonderes{"SechzehnBitNachJpeg", true, "jpg"},
                                           Besonderes{"SechzehnBitNachBmp", true, "bmp"},
                                           Besonderes{"TransparenzNachJpeg", false, "jpg"},
                                           Besonderes{"TransparenzNachBmp", false, "bmp"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Input formats: Qt writes some fixtures, the vips command-line tool the ones Qt cannot (GIF,
// HEIC, AVIF; these go through the loaders kelvohh opens only when needed).
struct Eingabeformat {
    const char* endung;
    // Exactly one of qt_format and vips_auftrag is set in each case.
    const char* qt_format;    // written by Qt, or
    const char* vips_auftrag; // written by "vips <auftrag> ein.png ein.<endung> <optionen>"
    // Extra arguments for vips, separated by spaces; an empty string adds none.
    const char* vips_optionen;
};

class Eingabeformate : public ::testing::TestWithParam<Eingabeformat>
{
};

TEST_P(Eingabeformate, WirdGelesen)
{
    const Eingabeformat& f = GetParam();
    Fall fall;
    const QImage vorlage = zweifarbig(40, 30);
    const QString ein = fall.ord + "/ein." + f.endung;
    if (f.qt_format) {
        schreiben(ein, kodiert(vorlage, f.qt_format));
    } else {
        const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
        ASSERT_FALSE(vips.isEmpty()) << "vips (libvips-tools) fehlt";
        schreiben(fall.ord + "/ein.png", kodiert(vorlage, "png"));
        QStringList args{f.vips_auftrag, fall.ord + "/ein.png", ein};
        // "--compression av1" becomes two arguments.
        if (*f.vips_optionen)
            args += QString(f.vips_optionen).split(' ');
        // QProcess::execute returns the tool's exit code, or a negative value if it could not
        // start or crashed.
        ASSERT_EQ(QProcess::execute(vips, args), 0);
    }
    const Lauf lauf = kelvohh({ein, "/convert={ord}/aus.png"}, fall.ord);
    ASSERT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();
    const QImage bild(fall.ord + "/aus.png");
    ASSERT_EQ(bild.size(), QSize(40, 30));
    EXPECT_TRUE(aehnlich(bild.pixel(5, 15), Qt::red));
    EXPECT_TRUE(aehnlich(bild.pixel(34, 15), Qt::blue));
}

// GIF, HEIC and AVIF are written by vips. "copy" converts by the target's extension, and AVIF uses
// heifsave with AV1 compression.
INSTANTIATE_TEST_SUITE_P(Kelvohh, Eingabeformate,
                         ::testing::Values(Eingabeformat{"jpg", "jpeg", nullptr, ""},
                                           Eingabeformat{"png", "png", nullptr, ""},
                                           Eingabeformat{"bmp", "bmp", nullptr, ""},
                                           Eingabeformat{"webp", "webp", nullptr, ""},
                                           Eingabeformat{"tif", "tiff", nullptr, ""},
                                           Eingabeformat{"gif", nullptr, "copy", ""},
                                           Eingabeformat{"heic", nullptr, "heifsave", ""},
                                           Eingabeformat{"avif", nullptr, "heifsave",
                                                         "--compression av1"}),
                         [](const auto& info) { return std::string(info.param.endung); });

// --- EXIF ---------------------------------------------------------------------------------

constexpr char aufnahmedatum[] = "2021:05:06 07:08:09";

// A camera-like EXIF block, big-endian: IFD0 with the orientation and a pointer to the Exif
// IFD, which holds DateTimeOriginal.
QByteArray exif_block(int orientierung)
{
    // TIFF header: "MM" (big-endian), the magic number 42, and the offset 8 of IFD0. All offsets
    // in the block count from this "MM", not from "Exif".
    QByteArray t("MM\0\x2A\0\0\0\x08", 8);
    auto u16 = [&](int v) {
        t += char(v >> 8);
        t += char(v & 0xFF);
    };
    auto u32 = [&](quint32 v) {
        u16(int(v >> 16));
        u16(int(v & 0xFFFF));
    };
    auto eintrag = [&](int tag, int typ, quint32 anzahl) {
        u16(tag);
        u16(typ);
        u32(anzahl);
    };
    // Layout trace: the count at 8, two 12-byte entries at 10 to 33, and the next-IFD link at 34
    // to 37. This puts the Exif IFD at 38: its count at 38, its entry at 40 to 51 and its link at
    // 52 to 55. The date string therefore starts at 56.
    u16(2); // IFD0 at 8
    eintrag(0x0112, 3, 1);
    // A SHORT value sits in the first two bytes of the four-byte value field; the other two bytes
    // are padded with 0.
    u16(orientierung);
    u16(0);
    eintrag(0x8769, 4, 1);
    u32(38);
    u32(0);
    u16(1); // Exif IFD at 38
    // Type 2 is ASCII. The count 20 covers 19 characters plus the NUL, which is more than four
    // bytes, so the field holds the offset 56 instead of the text.
    eintrag(0x9003, 2, 20);
    u32(56);
    u32(0);
    // Copies 20 bytes of aufnahmedatum, including its terminating NUL.
    t += QByteArray(aufnahmedatum, 20);
    return QByteArray("Exif\0\0", 6) + t;
}

QByteArray jpeg_mit_exif(const QImage& bild, int orientierung)
{
    QByteArray jpeg = kodiert(bild, "jpeg");
    const QByteArray block = exif_block(orientierung);
    QByteArray app1("\xFF\xE1", 2);
    // The JPEG segment length is big-endian and counts its own two bytes plus the payload, but not
    // the FF E1 marker.
    app1 += char((block.size() + 2) >> 8);
    app1 += char((block.size() + 2) & 0xFF);
    // Inserted right after the two SOI bytes, so the EXIF block comes before everything Qt wrote.
    jpeg.insert(2, app1 + block);
    return jpeg;
}

struct Exifwerte {
    // Stays -1 when no orientation entry is found.
    int orientierung = -1;
    QByteArray aufnahme;
};

// Reads the orientation and DateTimeOriginal from a JPEG's EXIF block, in either byte order.
Exifwerte exif_lesen(const QByteArray& jpeg)
{
    Exifwerte w;
    // Takes the first "Exif\0\0" anywhere in the file; the TIFF data begins six bytes later.
    const qsizetype anfang = jpeg.indexOf(QByteArray("Exif\0\0", 6));
    if (anfang < 0)
        return w;
    const QByteArray t = jpeg.mid(anfang + 6);
    const bool gross = t.startsWith("MM");
    // A read past the end returns 0, so a cut block yields a count or tag of 0 and the walk ends
    // instead of reading outside t.
    auto u16 = [&](qsizetype p) -> quint32 {
        if (p + 2 > t.size())
            return 0;
        const quint8 a = quint8(t[p]), b = quint8(t[p + 1]);
        return gross ? (a << 8 | b) : (b << 8 | a);
    };
    auto u32 = [&](qsizetype p) -> quint32 {
        return gross ? (u16(p) << 16 | u16(p + 2)) : (u16(p + 2) << 16 | u16(p));
    };
    // Walks an IFD. It reads the two-byte count, then calls je_eintrag for each 12-byte entry with
    // the entry's tag and offset; the value field is at offset + 8.
    auto ifd = [&](quint32 lage, auto&& je_eintrag) {
        const quint32 anzahl = u16(lage);
        for (quint32 i = 0; i < anzahl; ++i)
            je_eintrag(u16(lage + 2 + 12 * i), lage + 2 + 12 * i);
    };
    quint32 exif_ifd = 0;
    // u32(4) is the offset of IFD0 taken from the header.
    ifd(u32(4), [&](quint32 tag, quint32 e) {
        if (tag == 0x0112)
            w.orientierung = int(u16(e + 8));
        if (tag == 0x8769)
            exif_ifd = u32(e + 8);
    });
    // 0 means IFD0 had no pointer to an Exif IFD.
    if (exif_ifd) {
        ifd(exif_ifd, [&](quint32 tag, quint32 e) {
            if (tag == 0x9003)
                w.aufnahme = t.mid(u32(e + 8), 19);
        });
    }
    return w;
}

struct Gedreht {
    const char* name;
    QStringList schalter;
    int breite;
    int hoehe;
};

class ExifOrientierung : public ::testing::TestWithParam<Gedreht>
{
};

// A camera stores a portrait photo as 40 x 30 pixels with orientation 6: shown turned right,
// so the stored left half (red) is on top. The output stands upright, says orientation 1 and
// keeps the capture date.
TEST_P(ExifOrientierung, AufrechtMitOrientierungEinsUndDatum)
{
    Fall fall;
    // Orientation 6 means "turn right to view". The stored left half (red) becomes the top, so the
    // upright picture is 30 x 40 with red on top and blue below.
    schreiben(fall.ord + "/hoch.jpg", jpeg_mit_exif(zweifarbig(40, 30), 6));
    ASSERT_EQ(exif_lesen(lesen(fall.ord + "/hoch.jpg")).orientierung, 6);
    QStringList args{"{ord}/hoch.jpg"};
    args += GetParam().schalter;
    args += "/convert={ord}/aus.jpg";
    const Lauf lauf = kelvohh(args, fall.ord);
    ASSERT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();

    QImageReader leser(fall.ord + "/aus.jpg");
    // Automatic transformation is off, so the stored pixels themselves must be upright, with
    // orientation 1 in the output.
    leser.setAutoTransform(false);
    const QImage bild = leser.read();
    ASSERT_EQ(bild.size(), QSize(GetParam().breite, GetParam().hoehe));
    EXPECT_TRUE(aehnlich(bild.pixel(bild.width() / 2, 1), Qt::red));
    EXPECT_TRUE(aehnlich(bild.pixel(bild.width() / 2, bild.height() - 2), Qt::blue));
    const Exifwerte exif = exif_lesen(lesen(fall.ord + "/aus.jpg"));
    EXPECT_EQ(exif.orientierung, 1);
    EXPECT_EQ(exif.aufnahme, QByteArray(aufnahmedatum));
}

// Resampling applies to the upright 30 x 40 picture. Fitted into (20,20) with the ratio kept it
// becomes 15 x 20; stretched it becomes 20 x 20.
INSTANTIATE_TEST_SUITE_P(Kelvohh, ExifOrientierung,
                         ::testing::Values(Gedreht{"NurUmwandeln", {}, 30, 40},
                                           Gedreht{"MitSeitenverhaeltnis",
                                                   {"/resample=(20,20)", "/aspectratio"},
                                                   15,
                                                   20},
                                           Gedreht{"Gestreckt", {"/resample=(20,20)"}, 20, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- JPEG to JPEG -------------------------------------------------------------------------

// 40 x 30 in four quadrants (red, green / blue, yellow), so every mirror and turn shows.
QImage vierfarbig()
{
    // Each quadrant has its own colour, so every mirror and turn moves a colour to a different
    // corner.
    QImage bild(40, 30, QImage::Format_RGB32);
    QPainter maler(&bild);
    maler.fillRect(0, 0, 20, 15, Qt::red);
    maler.fillRect(20, 0, 20, 15, Qt::green);
    maler.fillRect(0, 15, 20, 15, Qt::blue);
    maler.fillRect(20, 15, 20, 15, Qt::yellow);
    return bild;
}

// Every EXIF orientation stands upright as Qt shows the input, with and without resampling.
TEST(JpegNachJpeg, JedeOrientierungSteht)
{
    for (int orientierung = 1; orientierung <= 8; ++orientierung) {
        for (const bool verkleinert : {false, true}) {
            SCOPED_TRACE("Orientierung " + std::to_string(orientierung) +
                         (verkleinert ? ", verkleinert" : ""));
            Fall fall;
            schreiben(fall.ord + "/ein.jpg", jpeg_mit_exif(vierfarbig(), orientierung));
            // The reference is Qt's own upright reading of the input.
            QImageReader aufrecht(fall.ord + "/ein.jpg");
            aufrecht.setAutoTransform(true);
            const QImage soll = aufrecht.read();
            QStringList args{"{ord}/ein.jpg", "/convert={ord}/aus.jpg"};
            if (verkleinert)
                args << "/resample=(20,20)"
                     << "/aspectratio";
            const Lauf lauf = kelvohh(args, fall.ord);
            ASSERT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();
            QImageReader leser(fall.ord + "/aus.jpg");
            leser.setAutoTransform(false);
            const QImage bild = leser.read();
            // Orientations 5 to 8 swap width and height. Fitting into (20,20) gives 20 x 15 or 15
            // x 20, which is exactly half of soll in both cases.
            ASSERT_EQ(bild.size(), verkleinert ? soll.size() / 2 : soll.size());
            // The quarter points are the centres of the four quadrants, clear of the blurred
            // seams.
            for (const QPointF& p : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75),
                                     QPointF(0.75, 0.75)}) {
                const QRgb ist = bild.pixel(int(p.x() * bild.width()), int(p.y() * bild.height()));
                const QRgb erwartet =
                    soll.pixel(int(p.x() * soll.width()), int(p.y() * soll.height()));
                EXPECT_TRUE(aehnlich(ist, QColor(erwartet)))
                    << p.x() << "," << p.y() << ": " << std::hex << ist << " statt " << erwartet;
            }
            EXPECT_EQ(exif_lesen(lesen(fall.ord + "/aus.jpg")).orientierung, 1);
        }
    }
}

enum class Jpegart { grau, progressiv, cmyk, gross, farbprofil };

struct Jpegfall {
    const char* name;
    Jpegart art;
    const char* groesse; // /resample=..., or empty
    int breite;
    int hoehe;
};

class JpegArten : public ::testing::TestWithParam<Jpegfall>
{
};

TEST_P(JpegArten, FarbenUndGroesseStimmen)
{
    const Jpegfall& f = GetParam();
    Fall fall;
    const QString ein = fall.ord + "/ein.jpg";
    // Only the large case uses 800 x 600; all others use 40 x 30.
    QImage vorlage =
        zweifarbig(f.art == Jpegart::gross ? 800 : 40, f.art == Jpegart::gross ? 600 : 30);
    switch (f.art) {
    case Jpegart::grau: {
        QImage grau(40, 30, QImage::Format_Grayscale8);
        // The background is grey 220 with a dark left half (40), so the test can tell whether the
        // output stays greyscale and keeps the seam in the middle.
        grau.fill(220);
        QPainter(&grau).fillRect(0, 0, 20, 30, QColor(40, 40, 40));
        schreiben(ein, kodiert(grau, "jpeg"));
        break;
    }
    case Jpegart::progressiv: {
        QFile datei(ein);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        QImageWriter schreiber(&datei, "jpeg");
        schreiber.setProgressiveScanWrite(true);
        ASSERT_TRUE(schreiber.write(vorlage));
        break;
    }
    case Jpegart::cmyk: {
        const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
        ASSERT_FALSE(vips.isEmpty()) << "vips (libvips-tools) fehlt";
        schreiben(fall.ord + "/ein.png", kodiert(vorlage, "png"));
        // icc_export with the "cmyk" profile makes vips write a CMYK JPEG.
        ASSERT_EQ(QProcess::execute(
                      vips, {"icc_export", fall.ord + "/ein.png", ein, "--output-profile", "cmyk"}),
                  0);
        break;
    }
    case Jpegart::gross:
        schreiben(ein, kodiert(vorlage, "jpeg"));
        break;
    case Jpegart::farbprofil:
        // The picture is tagged Display P3, and jpeg_mit_exif adds an EXIF block. The output must
        // keep both.
        vorlage.setColorSpace(QColorSpace::DisplayP3);
        schreiben(ein, jpeg_mit_exif(vorlage, 1));
        break;
    }
    QStringList args{ein, "/convert={ord}/aus.jpg"};
    // An empty groesse adds no resampling switches, so the picture keeps its size.
    if (*f.groesse)
        args << f.groesse << "/aspectratio";
    const Lauf lauf = kelvohh(args, fall.ord);
    ASSERT_EQ(lauf.status, 0) << lauf.fehlerausgabe.toStdString();

    const QImage bild(fall.ord + "/aus.jpg");
    ASSERT_EQ(bild.size(), QSize(f.breite, f.hoehe));
    const int mitte = f.hoehe / 2;
    if (f.art == Jpegart::grau) {
        EXPECT_TRUE(bild.isGrayscale());
        EXPECT_NEAR(qGray(bild.pixel(1, mitte)), 40, 8);
        EXPECT_NEAR(qGray(bild.pixel(f.breite - 2, mitte)), 220, 8);
        // These points lie 3 pixels left and 2 pixels right of the seam; at width 20 that is x = 7
        // and x = 12.
        EXPECT_NEAR(qGray(bild.pixel(f.breite / 2 - 3, mitte)), 40, 8);
        EXPECT_NEAR(qGray(bild.pixel(f.breite / 2 + 2, mitte)), 220, 8);
    } else {
        // A printer's CMYK holds no pure blue; the halves must still be red and blue.
        auto rot = [&](QRgb p) {
            // For CMYK only the dominant channel is checked: red must exceed blue by more than
            // 100, and blue must exceed red by more than 60.
            return f.art == Jpegart::cmyk ? qRed(p) > qBlue(p) + 100 : aehnlich(p, Qt::red);
        };
        auto blau = [&](QRgb p) {
            return f.art == Jpegart::cmyk ? qBlue(p) > qRed(p) + 60 : aehnlich(p, Qt::blue);
        };
        EXPECT_TRUE(rot(bild.pixel(1, mitte)));
        EXPECT_TRUE(blau(bild.pixel(f.breite - 2, mitte)));
        // The boundary between the halves stays sharp and in the middle.
        EXPECT_TRUE(rot(bild.pixel(f.breite / 2 - 3, mitte)));
        EXPECT_TRUE(blau(bild.pixel(f.breite / 2 + 2, mitte)));
    }
    if (f.art == Jpegart::farbprofil) {
        EXPECT_EQ(bild.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
        EXPECT_EQ(exif_lesen(lesen(fall.ord + "/aus.jpg")).aufnahme, QByteArray(aufnahmedatum));
    }
}

// The sizes follow the fitting rules. (20,0) on 40 x 30 gives 20 x 15, and 800 x 600 into
// (100,100) gives 100 x 75. Into (333,333) it gives 333 x 249.75, which the expected 250 takes as
// rounded.
INSTANTIATE_TEST_SUITE_P(
    Kelvohh, JpegArten,
    ::testing::Values(
        Jpegfall{"Grau", Jpegart::grau, "", 40, 30},
        Jpegfall{"GrauVerkleinert", Jpegart::grau, "/resample=(20,0)", 20, 15},
        Jpegfall{"Progressiv", Jpegart::progressiv, "/resample=(0,15)", 20, 15},
        Jpegfall{"Cmyk", Jpegart::cmyk, "/resample=(20,20)", 20, 15},
        Jpegfall{"BeimDekodierenVerkleinert", Jpegart::gross, "/resample=(100,100)", 100, 75},
        Jpegfall{"BeimDekodierenTeilweiseVerkleinert", Jpegart::gross, "/resample=(333,333)", 333,
                 250},
        Jpegfall{"FarbprofilUndExifBleiben", Jpegart::farbprofil, "/resample=(20,20)", 20, 15}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Ended from outside -------------------------------------------------------------------

struct Abbruch {
    const char* name;
    int signal;
    // Whether the target already holds old content before the run.
    bool ziel_vorhanden;
};

class BeendeterLauf : public ::testing::TestWithParam<Abbruch>
{
};

// kelvohh stops itself (test hook) when the temporary file is complete and the target not yet
// replaced, and is ended there. A killed run leaves the target absent or whole with its old
// content (and its temporary file, which nothing can remove). A terminated run removes its
// temporary file; the target is then the old one or, if the rename won the race with the
// signal, the whole new picture.
TEST_P(BeendeterLauf, HinterlaesstKeinZielUndKeinHalbesZiel)
{
    const Abbruch& a = GetParam();
    Fall fall;
    const QString ziel = fall.ord + "/aus.jpg";
    if (a.ziel_vorhanden)
        schreiben(ziel, "alter Inhalt");
    const auto vorher = bestand(fall.ord);

    // argv[0] is the executable path. The char pointers point into texte, which stays alive until
    // the spawn.
    std::vector<std::string> texte{KELVOHH_EXE, (fall.ord + "/ein bild.png").toStdString(),
                                   "/resample=(20,20)", "/convert=" + ziel.toStdString()};
    std::vector<char*> argv;
    for (auto& t : texte)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    // Placed first and followed by the whole inherited environment, so the child sees the halt
    // request.
    std::string halt = "KELVOHH_HALT_VOR_UMBENENNEN=1";
    std::vector<char*> envp{halt.data()};
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = 0;
    // A raw child process is used so that waitpid can report it as stopped, a state QProcess does
    // not expose.
    ASSERT_EQ(posix_spawn(&pid, KELVOHH_EXE, nullptr, nullptr, argv.data(), envp.data()), 0);

    int st = 0;
    // WUNTRACED makes waitpid return on a stop as well as on an end; a run that ended instead
    // fails the next check.
    ASSERT_EQ(waitpid(pid, &st, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(st)) << "kelvohh ended before the rename";
    auto mittendrin = bestand(fall.ord);
    // Exactly one new file, the temporary one, while aus.jpg still holds its old content or stays
    // absent.
    EXPECT_EQ(mittendrin.size(), vorher.size() + 1) << "the temporary file is written";
    EXPECT_EQ(mittendrin.value("aus.jpg"), vorher.value("aus.jpg"));

    // SIGKILL ends the stopped process at once. SIGTERM stays pending until SIGCONT resumes the
    // process, and only then does kelvohh react to it.
    kill(pid, a.signal);
    kill(pid, SIGCONT);
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    const bool erfolg = WIFEXITED(st) && WEXITSTATUS(st) == 0;

    auto nachher = bestand(fall.ord);
    // A killed run cannot clean up, so the folder is not compared as a whole; only the target is
    // checked, which must be old or absent.
    if (a.signal == SIGKILL) {
        EXPECT_FALSE(erfolg);
        EXPECT_EQ(nachher.value("aus.jpg"), vorher.value("aus.jpg"));
        EXPECT_EQ(nachher.contains("aus.jpg"), a.ziel_vorhanden);
        return;
    }
    // If the run finished or the target changed, the rename happened. The target must then be the
    // whole new 20 x 20 picture, stretched because /aspectratio was not given.
    if (erfolg || nachher.value("aus.jpg") != vorher.value("aus.jpg")) {
        EXPECT_EQ(QImage(ziel).size(), QSize(20, 20)) << "a cut target";
        // The target is reset to its old state (or removed if there was none), so the final
        // comparison checks only that the temporary file is gone.
        nachher["aus.jpg"] = vorher.value("aus.jpg");
        if (!a.ziel_vorhanden)
            nachher.remove("aus.jpg");
    }
    EXPECT_EQ(nachher, vorher) << "the temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Kelvohh, BeendeterLauf,
                         ::testing::Values(Abbruch{"GetoetetOhneAltesZiel", SIGKILL, false},
                                           Abbruch{"GetoetetMitAltemZiel", SIGKILL, true},
                                           Abbruch{"BeendetOhneAltesZiel", SIGTERM, false},
                                           Abbruch{"BeendetMitAltemZiel", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
