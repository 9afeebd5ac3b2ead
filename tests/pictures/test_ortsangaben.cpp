#include "bildproben.h"
#include "pictures/jpegdrehung.h"
#include "pictures/ortsangaben.h"
#include "pictures/tiffkodierung.h"
#include "testordner.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace kelvo;
using kelvo::test::exifMitOrt;
using kelvo::test::exiftoolOrt;
using kelvo::test::fotoMitOrt;
using kelvo::test::verraeterischeTexte;
using kelvo::test::zweifarbig;

namespace
{

QString exiftoolWert(const QString& pfad, const char* feld)
{
    QProcess p;
    p.start(QStringLiteral("exiftool"),
            {QStringLiteral("-s3"), QStringLiteral("-") + QLatin1String(feld), pfad});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

using OrtsangabenDatei = kelvo::test::KelvoTest;

} // namespace

// In either byte order the GPS directory, owner, serial number and maker's notes leave the
// block without a trace in its bytes; maker, model, orientation and capture date stay, and the
// block keeps its length.
TEST(Ortsangaben, ExifBlockOhneOrtUndBesitzer)
{
    for (const bool intel : {true, false}) {
        const QByteArray vorher = QByteArray("Exif\0\0", 6) + exifMitOrt(intel);
        ASSERT_TRUE(tiffHatOrtsangaben(vorher, 6)) << intel;
        ASSERT_TRUE(vorher.contains("Hans Meier"));
        QByteArray nachher = vorher;
        EXPECT_TRUE(tiffOrtsangabenEntfernen(nachher, 6));
        EXPECT_EQ(nachher.size(), vorher.size());
        EXPECT_FALSE(tiffHatOrtsangaben(nachher, 6));
        for (const QByteArray& t : verraeterischeTexte)
            EXPECT_FALSE(nachher.contains(t)) << t.constData() << " " << intel;
        // The latitude's rational 48/1 is gone as well.
        const QByteArray breite = test::tiffZahl(intel, 48, 4) + test::tiffZahl(intel, 1, 4);
        EXPECT_FALSE(nachher.contains(breite)) << intel;
        const Exifangaben a = exifAngaben(nachher);
        EXPECT_EQ(a.hersteller, "Firma01");
        EXPECT_EQ(a.modell, "Kamera7");
        EXPECT_EQ(a.aufnahmedatum, "2014:07:09 10:11:12");
        EXPECT_EQ(exifOrientierung(QByteArray("\xFF\xD8", 2) + test::jpegSegment('\xE1', nachher)),
                  6);
        // Nothing is left to take out the second time.
        EXPECT_FALSE(tiffOrtsangabenEntfernen(nachher, 6));
    }
}

// Cut short anywhere, or with its pointers bent out of the block, a block is cleaned as far as
// it can be read and nothing is read or written outside it.
TEST(Ortsangaben, BeschaedigteBloecke)
{
    const QByteArray ganz = exifMitOrt(false);
    for (qsizetype n = 0; n <= ganz.size(); ++n) {
        QByteArray teil = ganz.left(n);
        tiffOrtsangabenEntfernen(teil);
        EXPECT_EQ(teil.size(), n);
        tiffHatOrtsangaben(ganz.left(n));
    }
    // Every offset in the first directory pointing at the end, past it, or wrapping in 32 bits.
    for (const quint32 versatz :
         {quint32(ganz.size()), quint32(ganz.size() - 2), 0xFFFFFFF0u, 0xFFFFFFFFu, 8u}) {
        for (qsizetype stelle = 10; stelle + 12 <= 8 + 2 + 12 * 5; stelle += 12) {
            QByteArray krumm = ganz;
            krumm.replace(stelle + 8, 4, test::tiffZahl(false, versatz, 4));
            tiffHatOrtsangaben(krumm);
            tiffOrtsangabenEntfernen(krumm);
            EXPECT_EQ(krumm.size(), ganz.size());
        }
    }
    QByteArray leer;
    EXPECT_FALSE(tiffOrtsangabenEntfernen(leer));
    EXPECT_FALSE(tiffOrtsangabenEntfernen(leer, 5));
    QByteArray kurz("MM\0\x2A", 4);
    EXPECT_FALSE(tiffOrtsangabenEntfernen(kurz, 2));
}

// A JPEG loses its XMP and IPTC blocks and the telling EXIF entries; the colour profile and the
// picture data stay byte for byte, and a photo with nothing to take out is returned as it is.
// exiftool, where installed, agrees.
TEST_F(OrtsangabenDatei, JpegOhneOrtsangaben)
{
    const QByteArray foto = fotoMitOrt(zweifarbig(64, 48));
    EXPECT_TRUE(jpegHatOrtsangaben(foto));
    const QByteArray sauber = jpegOhneOrtsangaben(foto);
    EXPECT_FALSE(jpegHatOrtsangaben(sauber));
    for (const QByteArray& text : verraeterischeTexte)
        EXPECT_FALSE(sauber.contains(text)) << text.constData();
    EXPECT_TRUE(sauber.contains(QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(64, 'p')));
    const qsizetype sos = foto.indexOf("\xFF\xDA");
    EXPECT_TRUE(sauber.endsWith(foto.mid(sos)));
    EXPECT_EQ(exifAngaben(exifSegment(sauber).mid(4)).aufnahmedatum, "2014:07:09 10:11:12");
    EXPECT_EQ(jpegOhneOrtsangaben(sauber), sauber);
    EXPECT_EQ(foto.left(2) + segmenteOhneOrtsangaben(foto.mid(2, sos - 2)) + foto.mid(sos), sauber);

    // Only an XMP block with a position counts as one.
    const QByteArray nurXmp = foto.left(2) + foto.mid(foto.indexOf("http://ns.adobe.com") - 4);
    EXPECT_TRUE(jpegHatOrtsangaben(nurXmp));
    EXPECT_FALSE(jpegHatOrtsangaben(test::kodiert(zweifarbig(8, 8), "jpeg")));

    const QString mit = t.datei("mit.jpg", foto);
    const QString ohne = t.datei("ohne.jpg", sauber);
    EXPECT_TRUE(dateiHatOrtsangaben(mit));
    EXPECT_FALSE(dateiHatOrtsangaben(ohne));
    const auto ortVorher = exiftoolOrt(mit);
    if (!ortVorher)
        GTEST_SKIP() << "exiftool is not installed";
    for (const char* feld : {"[GPS]", "[XMP-exif]", "OwnerName", "SerialNumber"})
        EXPECT_TRUE(ortVorher->contains(feld)) << feld << "\n" << ortVorher->toStdString();
    EXPECT_EQ(*exiftoolOrt(ohne), QString());
    EXPECT_EQ(exiftoolWert(ohne, "DateTimeOriginal"), QStringLiteral("2014:07:09 10:11:12"));
    EXPECT_EQ(exiftoolWert(ohne, "Model"), QStringLiteral("Kamera7"));
    // No new complaint about the block (the fixture's made-up colour profile has one).
    EXPECT_EQ(exiftoolWert(ohne, "Warning"), exiftoolWert(mit, "Warning"));
}
