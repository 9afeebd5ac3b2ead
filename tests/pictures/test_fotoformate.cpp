/*
 * Checks that one two-coloured picture, stored lying with an orientation tag or already upright,
 * comes out upright in HEIC, AVIF, WebP, DNG and JPEG through each loading path: full load,
 * reduced load, thumbnail and size lookup. It also checks how files are recognised by content and
 * extension, that truncated files give the error picture, and that JPEG copies are upright and
 * keep the capture date. liegendesFoto builds the camera-style JPEG, and proben derives the other
 * formats from it. When heif-enc cannot encode, those entries are empty and skipped, and the tests
 * report a skip only after checking the rest.
 */
#include "bildproben.h"
#include "core/bildhilfen.h"
#include "core/dateiklassen.h"
#include "core/ordner.h"
#include "core/stapel.h"
#include "fotoproben.h"
#include "laufende.h"
#include "pictures/bilddatei.h"
#include "pictures/fotoformate.h"
#include "pictures/galerie.h"
#include "pictures/jpegdrehung.h"
#include "pictures/kopien.h"
#include "pictures/tiffkodierung.h"
#include "pictures/vorschaubild.h"
#include "testordner.h"

#include <QDir>
#include <QImageReader>
#include <QTransform>

using namespace kelvo;
using namespace kelvo::test;

namespace
{

// Stored 64 x 32 with the left half red; shown upright (turned right) red lies on top.
QImage gespeichert()
{
    return zweifarbig(64, 32);
}

// A phone photo as a camera writes it: lying, EXIF orientation 6, with its capture date.
QByteArray liegendesFoto(const QByteArray& datum)
{
    // Offsets count from the start of tiff: the 8-byte header, a 2-byte count, two 12-byte entries
    // and a 4-byte link give 38 for the EXIF directory; its count, one entry and link add 18,
    // giving 56 for the date.
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    tiff += QByteArray("\0\x02", 2);
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12);
    tiff += QByteArray("\x87\x69\0\x04\0\0\0\x01\0\0\0\x26", 12); // EXIF directory at 38
    tiff += QByteArray(4, '\0');
    tiff += QByteArray("\0\x01", 2);
    // The count 0x14 is 20: the 19 characters of aufnahme plus the terminating NUL appended below.
    tiff += QByteArray("\x90\x03\0\x02\0\0\0\x14\0\0\0\x38", 12); // date at 56
    tiff += QByteArray(4, '\0');
    tiff += datum + QByteArray(1, '\0');
    const QByteArray inhalt = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    // The APP1 length is big-endian and counts its own two bytes: tiff is 56 + 20 = 76 bytes,
    // inhalt 82, so the length is 84.
    app1 += char((inhalt.size() + 2) >> 8);
    app1 += char((inhalt.size() + 2) & 0xFF);
    // The pixels stay 64 x 32; only the orientation tag makes the picture upright.
    QByteArray jpeg = kodiert(gespeichert(), "jpeg", 95);
    // Inserting at 2 puts the segment right after the SOI marker, ahead of the encoder's own
    // segments.
    jpeg.insert(2, app1 + inhalt);
    return jpeg;
}

const QByteArray aufnahme = "2021:05:06 07:08:09";

struct Probe {
    const char* name;
    QByteArray bytes;
};

// One photo of each format, all showing the same upright picture; empty when heif-enc is
// missing (the formats it writes are then not tested, and the test says so).
std::vector<Probe> proben(QString* fehlt)
{
    const QByteArray jpeg = liegendesFoto(aufnahme);
    const QByteArray heic = mitHeifEnc(jpeg, false);
    const QByteArray avif = mitHeifEnc(jpeg, true);
    // The list is still returned with the empty entries, so the callers test the other formats and
    // skip at the end.
    if (heic.isEmpty() || avif.isEmpty())
        *fehlt = QStringLiteral("heif-enc (libheif-examples) fehlt oder kann nicht kodieren");
    // The WebP sample carries no orientation, so its pixels are turned here: 64 x 32 becomes 32 x
    // 64.
    const QImage aufrecht = gespeichert().transformed(QTransform().rotate(90));
    return {
        {"foto.heic", heic},
        {"foto.avif", avif},
        {"foto.webp", kodiert(aufrecht, "webp")},
        {"foto.dng", kleineDng(kodiert(gespeichert(), "jpeg", 95), 64, 32, 6, aufnahme)},
        {"foto.jpg", jpeg},
    };
}

void erwarteAufrecht(const QImage& bild, QSize groesse, const std::string& wo)
{
    // ASSERT_EQ leaves the function on a wrong size, so the pixel reads below stay inside the
    // picture.
    ASSERT_EQ(bild.size(), groesse) << wo;
    // Sampling the middle column at 1/8 and 7/8 of the height tells red on top from blue below,
    // which holds only if the picture was turned the right way.
    EXPECT_TRUE(aehnlich(bild.pixel(bild.width() / 2, bild.height() / 8), Qt::red)) << wo;
    EXPECT_TRUE(aehnlich(bild.pixel(bild.width() / 2, bild.height() * 7 / 8), Qt::blue)) << wo;
}

class Fotoformate : public KelvoTest
{
};

} // namespace

// Content decides between HEIF and nothing, whatever the name; a TIFF header counts as raw only
// under a raw extension, and too short a start counts as nothing.
TEST(Fotoart, NachInhaltUndBeiRawNachEndung)
{
    const QByteArray heic("\0\0\0\x18"
                          "ftypheic\0\0\0\0",
                          16);
    const QByteArray avif("\0\0\0\x18"
                          "ftypavif\0\0\0\0",
                          16);
    const QByteArray mp4("\0\0\0\x18"
                         "ftypisom\0\0\0\0",
                         16);
    const QByteArray tiff("II*\0\x08\0\0\0", 8);
    const QByteArray cr3("\0\0\0\x18"
                         "ftypcrx \0\0\0\0",
                         16);
    struct Fall {
        QByteArray anfang;
        const char* name;
        Fotoart art;
    } faelle[] = {
        {heic, "a.heic", Fotoart::heif},
        {heic, "a.jpg", Fotoart::heif},
        {avif, "a.avif", Fotoart::heif},
        {mp4, "a.heic", Fotoart::keine},
        {tiff, "a.DNG", Fotoart::raw},
        {tiff, "a.tif", Fotoart::keine},
        {tiff, "a.nef", Fotoart::raw},
        {cr3, "a.cr3", Fotoart::raw},
        {"FUJIFILMCCD-RAW ", "a.raf", Fotoart::raw},
        {"\xFF\xD8\xFF\xE0", "a.dng", Fotoart::keine},
        {heic.left(10), "a.heic", Fotoart::keine},
        {"II", "a.dng", Fotoart::keine},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(fotoart(f.anfang, QString::fromLatin1(f.name)), f.art) << f.name;

    for (const char* name : {"IMG_1.HEIC", "a.heif", "b.avif", "c.webp", "d.CR2", "e.cr3", "f.nef",
                             "g.arw", "h.orf", "i.rw2", "j.dng", "k.raf"})
        EXPECT_TRUE(ist_Bilddatei(QString::fromLatin1(name))) << name;
    // Extensions match only at the end of the name, in any case.
    for (const char* name : {"a.heic.txt", "arwen.txt", "raft.doc", "notiz.webpage"})
        EXPECT_FALSE(ist_Bilddatei(QString::fromLatin1(name))) << name;
}

TEST_F(Fotoformate, JedesFormatStehtInJederAnsichtAufrecht)
{
    QString fehlt;
    for (const Probe& probe : proben(&fehlt)) {
        if (probe.bytes.isEmpty())
            continue;
        const QString pfad = t.datei(QStringLiteral("fotos/") + probe.name, probe.bytes);
        const std::string wo = probe.name;
        // Upright the picture is 32 x 64; the preview asks for half, and a thumbnail 40 high is 20
        // x 40.
        EXPECT_EQ(aufrechteBildgroesse(pfad), QSize(32, 64)) << wo;
        QImage bild;
        Bilddatei_laden(bild, pfad);
        erwarteAufrecht(bild, QSize(32, 64), wo + " full");
        // Qt's WebP reader cannot decode smaller; the preview then loads the full picture.
        const QImage klein = verkleinertLaden(pfad, QSize(16, 32));
        // Only a WebP may return a null preview; every other format must give one.
        if (!klein.isNull() || !pfad.endsWith(".webp"))
            erwarteAufrecht(klein, QSize(16, 32), wo + " preview");
        erwarteAufrecht(vorschaubildLaden(pfad, 40), QSize(20, 40), wo + " thumbnail");
        EXPECT_EQ(Bildgroesse_fuer_Tag(pfad), QSize(32, 64)) << wo;
    }
    EXPECT_TRUE(p.fragen.isEmpty());
    // The skip comes after all checks, so a missing heif-enc never hides failures in the other
    // formats.
    if (!fehlt.isEmpty())
        GTEST_SKIP() << fehlt.toStdString();
}

TEST_F(Fotoformate, HeicUnterFalschemNamenUndKaputteDateien)
{
    const QByteArray heic = mitHeifEnc(liegendesFoto(aufnahme), false);
    if (heic.isEmpty())
        GTEST_SKIP() << "heif-enc (libheif-examples) fehlt";
    // Phones' exports often keep the name of a JPEG.
    QImage bild;
    Bilddatei_laden(bild, t.datei("falsch.jpg", heic));
    erwarteAufrecht(bild, QSize(32, 64), "heic named .jpg");

    // Cut short: the error picture, never a crash or a question.
    for (const auto& [name, bytes] :
         {std::pair{"kurz.heic", heic.left(heic.size() / 2)},
          std::pair{"kurz.dng",
                    kleineDng(kodiert(gespeichert(), "jpeg"), 64, 32, 6, aufnahme).left(300)}}) {
        const QString pfad = t.datei(QLatin1String(name), bytes);
        Bilddatei_laden(bild, pfad);
        QImage fehler;
        Fehlerbild(fehler, pfad, QStringLiteral("Datei konnte nicht geladen werden!"));
        // The failed load must equal the error picture drawn for this path and message.
        EXPECT_EQ(bild, fehler) << name;
        EXPECT_FALSE(aufrechteBildgroesse(pfad).isValid()) << name;
        EXPECT_TRUE(verkleinertLaden(pfad, QSize(10, 10)).isNull()) << name;
    }
    EXPECT_TRUE(p.fragen.isEmpty());
}

TEST_F(Fotoformate, KopienSindAufrechteJpegsMitAufnahmedatum)
{
    QString fehlt;
    QStringList quellen;
    for (const Probe& probe : proben(&fehlt)) {
        if (!probe.bytes.isEmpty())
            quellen << t.datei(QStringLiteral("fotos/") + probe.name, probe.bytes);
    }
    // Each one by its own name, so that the JPEG does not meet the others' copies.
    for (int i = 0; i < quellen.size(); ++i)
        t.ordner(QStringLiteral("aus%1").arg(i));
    Kopieregel regel;
    // max 40 scales the 32 x 64 picture to 20 x 40, as erwarteAufrecht checks below.
    regel.format = Bildformat::Jpg;
    regel.max = 40;
    for (int i = 0; i < quellen.size(); ++i) {
        const QString ordner = t.pfad(QStringLiteral("aus%1").arg(i));
        Kopienbericht b;
        Kopienumgebung u;
        // The report reaches the test only through this callback, so it is read after the run has
        // been awaited.
        u.ende = [&b](const Kopienbericht& bericht) { b = bericht; };
        Stapellauf lauf;
        kopienSchreiben({quellen[i]}, ordner, regel, u, lauf);
        ASSERT_TRUE(test::laufAbwarten(lauf));
        ASSERT_TRUE(b.fehler.isEmpty()) << b.fehler.join('\n').toStdString();
        // Every source is named foto, so each copy is foto.jpg, and a folder per source keeps them
        // apart.
        const QString ziel = ordner + QStringLiteral("/foto.jpg");
        const std::string wo = quellen[i].toStdString();
        const QByteArray kopie = Testordner::lesen(ziel);
        ASSERT_TRUE(kopie.startsWith("\xFF\xD8")) << wo;
        // Qt writes a WebP without EXIF, so its copy has none either.
        if (!quellen[i].endsWith(".webp")) {
            EXPECT_EQ(exifOrientierung(kopie), 1) << wo;
            EXPECT_EQ(exifAngaben(exifSegment(kopie).mid(4)).aufnahmedatum, aufnahme) << wo;
        }
        QImageReader leser(ziel);
        // With auto-transform on and orientation 1, the copy passes only if its pixels themselves
        // are upright.
        leser.setAutoTransform(true);
        erwarteAufrecht(leser.read(), QSize(20, 40), wo);
    }
    if (!fehlt.isEmpty())
        GTEST_SKIP() << fehlt.toStdString();
}
