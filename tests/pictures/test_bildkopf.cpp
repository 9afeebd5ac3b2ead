/*
 * Tests that exifHatOrtsangaben finds location data in an EXIF block for both values of the
 * helper's intel flag, and rejects blocks without it, empty input, far-off directory offsets and
 * every truncated block. It also tests that bildkopfLesen reads the size and the location flag
 * from JPEG and PNG files, and gives an invalid size for broken or missing files.
 */
#include "pictures/bildkopf.h"
#include "pictures/jpegdrehung.h"

#include "bildproben.h"
#include "testordner.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::test;

TEST(Bildkopf, OrtsangabenImExifBlock)
{
    const QImage bild = zweifarbig(32, 16);
    for (const bool intel : {true, false}) {
        // mid(4) drops the segment's first four bytes, so the check sees only the block after
        // them.
        EXPECT_TRUE(exifHatOrtsangaben(exifSegment(jpegMitGps(bild, intel, true)).mid(4))) << intel;
        EXPECT_FALSE(exifHatOrtsangaben(exifSegment(jpegMitGps(bild, intel, false)).mid(4)))
            << intel;
    }
    EXPECT_FALSE(exifHatOrtsangaben(exifSegment(jpegMitOrientierung(bild, 6)).mid(4)));
    EXPECT_FALSE(exifHatOrtsangaben(QByteArray()));
    // Offsets far past the block, and a block cut inside the GPS directory.
    for (const quint32 versatz : {0xFFFFFFFFu, 0xFFFFFFF0u, 0x80000000u, 7u})
        EXPECT_FALSE(
            exifHatOrtsangaben(exifSegment(jpegMitIfdVersatz(bild, versatz, true)).mid(4)));
    const QByteArray gps = exifSegment(jpegMitGps(bild, true, true)).mid(4);
    // The result must turn true at exactly 58 bytes (6 + 26 + 2 + 2 * 12), so every shorter cut
    // must give false.
    for (qsizetype laenge = 0; laenge < gps.size(); ++laenge)
        EXPECT_EQ(exifHatOrtsangaben(gps.left(laenge)), laenge >= 6 + 26 + 2 + 2 * 12) << laenge;
}

TEST_F(KelvoTest, BildkopfGroesseUndOrtOhneDekodieren)
{
    // The expected size is the one the header states.
    const Bildkopf gross =
        bildkopfLesen(t.datei("gross.jpg", jpegMitBehaupteterGroesse(4000, 3000)));
    EXPECT_EQ(gross.groesse, QSize(4000, 3000));
    EXPECT_FALSE(gross.ortsangaben);
    const Bildkopf foto =
        bildkopfLesen(t.datei("foto.jpg", jpegMitGps(zweifarbig(32, 16), false, true)));
    EXPECT_EQ(foto.groesse, QSize(32, 16));
    EXPECT_TRUE(foto.ortsangaben);
    const Bildkopf png = bildkopfLesen(t.datei("b.png", kodiert(zweifarbig(20, 10), "png")));
    EXPECT_EQ(png.groesse, QSize(20, 10));
    // A file of only three bytes, and a path with no file, both give an invalid size rather than
    // failing.
    EXPECT_FALSE(bildkopfLesen(t.datei("kaputt.jpg", "\xFF\xD8\xFF")).groesse.isValid());
    EXPECT_FALSE(bildkopfLesen(t.pfad("fehlt.jpg")).groesse.isValid());
}
