/*
 * Tests the JPEG recompression batch: first the pure helpers for the ten-percent savings rule, the
 * log-line text and the extension check, then whole runs over a scratch folder. The
 * Kompressionslauf fixture wires the run's callbacks into fields, so each test can check progress,
 * the log text and how often logging began. Prompts are answered in advance through
 * p.eingabeAntworten. Files are laid out with t.datei and read back byte for byte afterwards.
 */
#include "bildproben.h"
#include "laufende.h"
#include "pictures/bilddatei.h"
#include "pictures/jpegkodierung.h"
#include "pictures/kompression.h"
#include "testordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

// A noisy picture, which a lower quality makes much smaller.
QImage rauschen(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same noise for the same size on every call. The three 320 x 240
    // photos in the mixed-folder test therefore differ only in quality or truncation. Setting the
    // top byte keeps each RGB32 pixel opaque.
    QRandomGenerator zufall(17);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, zufall.generate() | 0xFF000000u);
    return bild;
}

// Builds a JPEG marker segment: 0xFF, the marker byte, then a big-endian 16-bit length that counts
// its own two bytes but not the marker. For the 78-byte ICC content the length is 80, written as
// the bytes 0 and 80.
QByteArray block(char marke, const QByteArray& inhalt)
{
    QByteArray b("\xFF", 1);
    b += marke;
    b += char((inhalt.size() + 2) >> 8);
    b += char((inhalt.size() + 2) & 0xFF);
    return b + inhalt;
}

// EXIF with orientation 6 and a capture date, and an ICC block, right after the start marker.
QByteArray fotoMitMetadaten(const QImage& bild, int qualitaet)
{
    // The directory starts at offset 8 and holds a 2-byte count, two 12-byte entries and a 4-byte
    // zero ending the chain. It therefore ends at 8 + 2 + 24 + 4 = 38, where the 20-byte date text
    // follows.
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    tiff += QByteArray("\0\x02", 2);
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12);
    tiff += QByteArray("\x90\x03\0\x02\0\0\0\x14\0\0\0\x26", 12);
    tiff += QByteArray(4, '\0');
    tiff += QByteArray("2014:07:09 10:11:12\0", 20);
    const QByteArray exif = block('\xE1', QByteArray("Exif\0\0", 6) + tiff);
    const QByteArray icc =
        block('\xE2', QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(64, 'p'));
    QByteArray jpeg = kelvo::test::kodiert(bild, "jpeg", qualitaet);
    // Offset 2 is just past the two-byte start-of-image marker, so both segments come before the
    // encoder's own segments.
    jpeg.insert(2, exif + icc);
    return jpeg;
}

} // namespace

TEST(Kompression, ZehnProzentUndProtokollzeile)
{
    // Saving exactly 100000 of 1000000 bytes, ten percent, is not enough; one byte more saved is.
    EXPECT_FALSE(kelvo::kompressionLohnt(1000000, 900000));
    EXPECT_TRUE(kelvo::kompressionLohnt(1000000, 899999));
    // Sizes appear in KB as new/old, and 899999 bytes shows as 900.
    EXPECT_EQ(kelvo::kompressionszeile(899999, 1000000, "a.jpg", true),
              QStringLiteral(" neu/alt (in KB):900/1000 a.jpg alt durch neu ersetzt"));
    EXPECT_EQ(
        kelvo::kompressionszeile(900000, 1000000, "a.jpg", false),
        QStringLiteral(" neu/alt (in KB):900/1000 a.jpg Datei unverändert, da Ersparnis < 10%"));
    // The check ignores case and accepts both the jpg and jpeg endings.
    for (const char* name : {"a.jpg", "b.JPG", "c.jpeg", "d.JPEG"})
        EXPECT_TRUE(kelvo::istJpegName(name)) << name;
    EXPECT_FALSE(kelvo::istJpegName("e.png"));
}

class Kompressionslauf : public KelvoTest
{
protected:
    kelvo::Kompressionsumgebung u;
    QStringList fortschritt;
    QString protokoll;
    int begonnen = 0;
    Kompressionslauf()
    {
        // protokoll keeps only the last text passed, so the tests compare the whole log. begonnen
        // counts how often the run opens its log: 0 after refused input, 1 after a full run.
        u.fortschritt = [this](const QString& s) { fortschritt << s; };
        u.protokollBeginnen = [this] {
            ++begonnen;
            return true;
        };
        u.protokoll = [this](const QString& s) { protokoll = s; };
    }
};

TEST_F(Kompressionslauf, FalscheQualitaetAendertNichts)
{
    const QByteArray foto = kelvo::test::kodiert(rauschen(64, 48), "jpeg", 100);
    const QString a = t.datei("f/a.jpg", foto);
    // Each prompt is confirmed but carries bad text: zero, above a hundred, a word, or empty.
    // Every one must stop the run before it starts, with "Falsche Eingabe!" as the last message.
    for (const char* q : {"0", "101", "zehn", ""}) {
        p.eingabeAntworten = {{true, QString::fromLatin1(q)}};
        kelvo::Stapellauf lauf;
        kelvo::JPG_Bilder_komprimieren(t.pfad("f"), {"a.jpg"}, u, lauf);
        EXPECT_FALSE(lauf.laeuft());
        EXPECT_EQ(p.meldungstexte().last(), QStringLiteral("Falsche Eingabe!")) << q;
    }
    EXPECT_EQ(begonnen, 0);
    EXPECT_EQ(Testordner::lesen(a), foto);
}

TEST_F(Kompressionslauf, BeschaedigtesFotoGemeldetRestErsetztMitMetadaten)
{
    const QDateTime zeit(QDate(2014, 7, 9), QTime(10, 11, 12));
    const QByteArray foto = fotoMitMetadaten(rauschen(320, 240), 100);
    const QString a = t.datei("f/a.jpg", foto, zeit);
    QByteArray kaputt = kelvo::test::kodiert(rauschen(320, 240), "jpeg", 100);
    // Half the bytes make b unreadable. It must be reported once and keep its bytes.
    kaputt.truncate(kaputt.size() / 2);
    const QString b = t.datei("f/b.JPG", kaputt);
    // c is already at quality 30, so recoding at 50 cannot save ten percent and it stays as it is.
    const QByteArray klein = kelvo::test::kodiert(rauschen(320, 240), "jpeg", 30);
    const QString c = t.datei("f/c.jpeg", klein);
    // The PNG gets no log line, which is why only two lines are expected.
    t.datei("f/d.png", kelvo::test::kodiert(rauschen(8, 8), "png"));
    p.eingabeAntworten = {{true, QStringLiteral("50")}};
    kelvo::Stapellauf lauf;
    kelvo::JPG_Bilder_komprimieren(t.pfad("f"), {"a.jpg", "b.JPG", "c.jpeg", "d.png"}, u, lauf);
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));

    ASSERT_EQ(p.meldungstexte().size(), 1);
    EXPECT_TRUE(p.meldungstexte()[0].startsWith("Kann \"" + b + "\" nicht einlesen!"));
    EXPECT_EQ(Testordner::lesen(b), kaputt);
    EXPECT_EQ(Testordner::lesen(c), klein);
    const QStringList zeilen = protokoll.split("\r\n");
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_TRUE(zeilen[0].endsWith(" a.jpg alt durch neu ersetzt"));
    EXPECT_TRUE(zeilen[1].endsWith(" c.jpeg Datei unverändert, da Ersparnis < 10%"));
    EXPECT_EQ(fortschritt.last(), QString());
    EXPECT_EQ(begonnen, 1);

    const QByteArray neu = Testordner::lesen(a);
    EXPECT_LT(neu.size(), foto.size() * 9 / 10);
    const qsizetype exif = foto.indexOf("Exif");
    // The EXIF bytes, from "Exif" up to the ICC marker, must reappear unchanged in the new file.
    EXPECT_TRUE(neu.contains(foto.mid(exif, foto.indexOf("\xFF\xE2") - exif)));
    EXPECT_TRUE(neu.contains(QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(64, 'p')));
    EXPECT_TRUE(neu.contains("2014:07:09 10:11:12"));
    EXPECT_EQ(kelvo::exifAusrichtung(neu), 6);
    EXPECT_EQ(QFileInfo(a).lastModified(), zeit);
    QImage aufrecht;
    Bilddatei_laden(aufrecht, a);
    // Orientation 6 makes the loader turn the stored 320 x 240 picture upright to 240 x 320.
    EXPECT_EQ(aufrecht.size(), QSize(240, 320));
    // No dot-file may be left behind in the folder after the run.
    EXPECT_TRUE(QDir(t.pfad("f"))
                    .entryList(QDir::Hidden | QDir::Files)
                    .filter(QRegularExpression("^\\."))
                    .isEmpty());
}

// A photo reached through a symbolic link is left alone: the link stays a link and the photo
// it names keeps its bytes; the log says why.
TEST_F(Kompressionslauf, VerknuepfungBleibtUnberuehrt)
{
    const QByteArray foto = kelvo::test::kodiert(rauschen(320, 240), "jpeg", 100);
    const QString ziel = t.datei("anderswo/a.jpg", foto);
    t.ordner("f");
    ASSERT_TRUE(QFile::link(ziel, t.pfad("f/verweis.jpg")));
    p.eingabeAntworten = {{true, QStringLiteral("50")}};
    kelvo::Stapellauf lauf;
    kelvo::JPG_Bilder_komprimieren(t.pfad("f"), {"verweis.jpg"}, u, lauf);
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));
    EXPECT_TRUE(QFileInfo(t.pfad("f/verweis.jpg")).isSymLink());
    EXPECT_EQ(Testordner::lesen(ziel), foto);
    EXPECT_EQ(protokoll, QStringLiteral(" verweis.jpg übersprungen, da Verknüpfung"));
    EXPECT_TRUE(p.meldungstexte().isEmpty()) << p.meldungstexte().join('\n').toStdString();
}

// Photos of phones and cameras are no JPEGs to recompress, also a HEIC under a JPEG name: they
// keep their bytes, and the log says so without an error.
TEST_F(Kompressionslauf, FremdeFotoformateBleibenMitProtokollzeile)
{
    // These bytes carry no JPEG start marker, so a.jpg is judged by its content and not by its
    // name.
    const QByteArray heic("\0\0\0\x18"
                          "ftypheic\0\0\0\0mif1heic",
                          24);
    const QString a = t.datei("f/a.jpg", heic);
    const QString b = t.datei("f/b.HEIC", heic);
    p.eingabeAntworten = {{true, QStringLiteral("50")}};
    kelvo::Stapellauf lauf;
    kelvo::JPG_Bilder_komprimieren(t.pfad("f"), {"a.jpg", "b.HEIC"}, u, lauf);
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));
    EXPECT_EQ(Testordner::lesen(a), heic);
    EXPECT_EQ(Testordner::lesen(b), heic);
    // The expected log lists b.HEIC before a.jpg, the reverse of the order passed in.
    EXPECT_EQ(protokoll, QStringLiteral(" b.HEIC übersprungen, da kein JPEG-Bild\r\n"
                                        " a.jpg übersprungen, da kein JPEG-Bild"));
    EXPECT_TRUE(p.meldungstexte().isEmpty()) << p.meldungstexte().join('\n').toStdString();
}
