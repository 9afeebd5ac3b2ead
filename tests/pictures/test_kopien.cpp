#include "bildproben.h"
#include "core/dateihilfen.h"
#include "core/einstellungen.h"
#include "core/hilfsprogramme.h"
#include "laufende.h"
#include "pictures/bilddatei.h"
#include "pictures/jpegdrehung.h"
#include "pictures/jpegkodierung.h"
#include "pictures/kopien.h"
#include "pictures/tiffkodierung.h"
#include "testordner.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

using kelvo::test::KelvoTest;
using kelvo::test::kodiert;
using kelvo::test::zweifarbig;
using namespace kelvo;

namespace
{

// The batch run to its end, with its report.
Kopienbericht kopienBisZumEnde(const QStringList& quellen, const QString& ordner,
                               const Kopieregel& regel, Kopienumgebung u)
{
    Kopienbericht bericht;
    u.ende = [&bericht](const Kopienbericht& b) { bericht = b; };
    Stapellauf lauf;
    kopienSchreiben(quellen, ordner, regel, u, lauf);
    EXPECT_TRUE(test::laufAbwarten(lauf));
    return bericht;
}

void verkleinertBisZumEnde(const QStringList& pfade, int qualitaet)
{
    Stapellauf lauf;
    Bilder_verkleinert_abspeichern(pfade, qualitaet, {}, lauf);
    EXPECT_TRUE(test::laufAbwarten(lauf));
}

QByteArray block(char marke, const QByteArray& inhalt)
{
    QByteArray b("\xFF", 1);
    b += marke;
    b += char((inhalt.size() + 2) >> 8);
    b += char((inhalt.size() + 2) & 0xFF);
    return b + inhalt;
}

// A photo stored lying on its side (EXIF orientation 6) with maker and camera in the first
// directory, the capture date in the EXIF directory, and an ICC profile.
QByteArray hochkantFoto(const QImage& gespeichert)
{
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    tiff += QByteArray("\0\x04", 2);
    tiff += QByteArray("\x01\x0F\0\x02\0\0\0\x08\0\0\0\x3E", 12); // maker at 62
    tiff += QByteArray("\x01\x10\0\x02\0\0\0\x08\0\0\0\x46", 12); // model at 70
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12);
    tiff += QByteArray("\x87\x69\0\x04\0\0\0\x01\0\0\0\x4E", 12); // EXIF directory at 78
    tiff += QByteArray(4, '\0');
    tiff += QByteArray("Firma01\0Kamera7\0", 16);
    tiff += QByteArray("\0\x01", 2);
    tiff += QByteArray("\x90\x03\0\x02\0\0\0\x14\0\0\0\x60", 12); // date at 96
    tiff += QByteArray(4, '\0');
    tiff += QByteArray("2014:07:09 10:11:12\0", 20);
    const QByteArray exif = block('\xE1', QByteArray("Exif\0\0", 6) + tiff);
    const QByteArray icc =
        block('\xE2', QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(64, 'p'));
    QByteArray jpeg = kodiert(gespeichert, "jpeg", 95);
    jpeg.insert(2, exif + icc);
    return jpeg;
}

QSize groesseVon(const QString& pfad)
{
    QImageReader leser(pfad);
    leser.setAutoTransform(true);
    QImage bild;
    if (!leser.read(&bild))
        return QSize();
    return bild.size();
}

QStringList namenIn(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::Files, QDir::Name);
}

class Kopien : public KelvoTest
{
protected:
    Kopien() { p.programmeAusfuehren = true; }
};

} // namespace

TEST(Kopiegroessen, VorgabenUndEingaben)
{
    struct Fall {
        Groessenwahl wahl;
        QSize bild, erwartet;
    };
    const Fall vorgaben[] = {
        {Groessenwahl::Halb, {3000, 2000}, {512, 341}},
        {Groessenwahl::Halb, {2000, 3000}, {341, 512}},
        {Groessenwahl::Halb, {300, 200}, {512, 341}}, // enlarged
        {Groessenwahl::Bildschirm, {4000, 3000}, {1024, 768}},
        {Groessenwahl::Bildschirm, {1000, 1000}, {1024, 1024}},
        {Groessenwahl::Original, {4000, 3000}, {4000, 3000}},
        {Groessenwahl::Vorgabe, {17, 9}, {17, 9}},
    };
    for (const Fall& f : vorgaben)
        EXPECT_EQ(vorgabegroesse(f.wahl, f.bild), f.erwartet)
            << f.bild.width() << "x" << f.bild.height();

    EXPECT_EQ(gegenseite(800, 4000, 3000), 600);
    EXPECT_EQ(gegenseite(600, 3000, 4000), 800);
    EXPECT_EQ(gegenseite(60000, 60000, 60000), 60000) << "no overflow";
    EXPECT_EQ(gegenseite(5, 0, 10), 0);

    struct Grenze {
        QSize bild;
        int max;
        QSize erwartet;
    };
    const Grenze grenzen[] = {
        {{760, 500}, 760, {760, 500}}, {{761, 500}, 760, {760, 499}},
        {{500, 761}, 760, {499, 760}}, {{1000, 1000}, 760, {760, 760}},
        {{100000, 2}, 760, {760, 1}}, // a thin strip keeps a pixel
    };
    for (const Grenze& g : grenzen)
        EXPECT_EQ(hoechstensGroesse(g.bild, g.max), g.erwartet) << g.bild.width();

    EXPECT_FALSE(kopiegroesseErlaubt(0, 10));
    EXPECT_FALSE(kopiegroesseErlaubt(10, -1));
    EXPECT_TRUE(kopiegroesseErlaubt(1, 1));
    EXPECT_TRUE(kopiegroesseErlaubt(16384, 16384));
    EXPECT_FALSE(kopiegroesseErlaubt(16385, 16384)) << "beyond the loader's memory limit";
    EXPECT_FALSE(kopiegroesseErlaubt(70000, 1));
    EXPECT_EQ(groessteStapelkante(), 16384);
}

// Every format of the dialogs is written and reads back at the size asked for; the converter
// formats go through kelvohh.
TEST_F(Kopien, JedesFormat)
{
    const QString quelle = t.datei("fotos/bild.png", kodiert(zweifarbig(400, 300), "png"));
    for (Bildformat f : {Bildformat::Jpg, Bildformat::Gif, Bildformat::Png, Bildformat::Bmp,
                         Bildformat::Tif, Bildformat::Ico}) {
        Kopieregel regel;
        regel.format = f;
        regel.max = 200;
        const Kopienbericht b = kopienBisZumEnde({quelle}, t.pfad("aus"), regel, {});
        EXPECT_TRUE(b.fehler.isEmpty()) << b.fehler.join('\n').toStdString();
        const QString ziel = t.pfad("aus/bild") + formatEndung(f);
        EXPECT_EQ(groesseVon(ziel), QSize(200, 150)) << formatEndung(f).toStdString();
        QImage bild(ziel);
        ASSERT_FALSE(bild.isNull()) << formatEndung(f).toStdString();
        EXPECT_TRUE(kelvo::test::aehnlich(bild.pixel(10, 75), Qt::red));
        EXPECT_TRUE(kelvo::test::aehnlich(bild.pixel(190, 75), Qt::blue));
    }
    // The converter got one argument per switch.
    ASSERT_FALSE(p.starts.isEmpty());
    for (const auto& s : p.starts) {
        ASSERT_EQ(s.argumente.size(), 2);
        EXPECT_TRUE(s.argumente[1].startsWith("/convert=")) << s.argumente[1].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Konvertierdatei())) << "the conversion file is removed";
}

// A converter that ends with status 0 but writes nothing, or fails, leaves the picture listed.
TEST_F(Kopien, KonverterOhneErgebnisIstFehler)
{
    const QString quelle = t.datei("fotos/bild.png", kodiert(zweifarbig(40, 30), "png"));
    for (const QByteArray& skript : {QByteArray("exit 0"), QByteArray("exit 1")}) {
        setzeHilfsprogrammquelle([&](const QString&) { return "#!/bin/sh\n" + skript + "\n"; });
        QFile::remove(t.pfad("programm/kelvohh"));
        Kopieregel regel;
        regel.format = Bildformat::Gif;
        const Kopienbericht b = kopienBisZumEnde({quelle}, t.pfad("aus"), regel, {});
        EXPECT_EQ(b.geschrieben, 0);
        ASSERT_EQ(b.fehler.size(), 1) << skript.constData();
        EXPECT_TRUE(b.fehler[0].contains("nicht geschrieben")) << b.fehler[0].toStdString();
    }
    setzeHilfsprogrammquelle(nullptr);
}

// A photo stored on its side is copied upright, with orientation 1 and its date, camera and
// colour profile kept; the copy's box is the upright picture's.
TEST_F(Kopien, ExifSechsWirdAufrechtKopiert)
{
    // Stored 400 x 300, left half red: upright it is 300 x 400 with red on top.
    const QString quelle = t.datei("fotos/hoch.jpg", hochkantFoto(zweifarbig(400, 300)));
    for (Bildformat f : {Bildformat::Jpg, Bildformat::Tif}) {
        Kopieregel regel;
        regel.format = f;
        regel.max = 200;
        const Kopienbericht b = kopienBisZumEnde({quelle}, t.pfad("aus"), regel, {});
        ASSERT_TRUE(b.fehler.isEmpty()) << b.fehler.join('\n').toStdString();
        const QString ziel = t.pfad("aus/hoch") + formatEndung(f);
        const QByteArray kopie = t.lesen(ziel);
        // The TIFF's own directories are read like an EXIF block.
        const Exifangaben a = f == Bildformat::Jpg ? exifAngaben(exifSegment(kopie).mid(4))
                                                   : exifAngaben(QByteArray("Exif\0\0", 6) + kopie);
        if (f == Bildformat::Jpg) {
            EXPECT_EQ(exifOrientierung(kopie), 1);
        }
        EXPECT_EQ(a.aufnahmedatum, "2014:07:09 10:11:12") << formatEndung(f).toStdString();
        EXPECT_EQ(a.modell, "Kamera7") << formatEndung(f).toStdString();
        EXPECT_EQ(a.hersteller, "Firma01") << formatEndung(f).toStdString();
        EXPECT_TRUE(kopie.contains(QByteArray(64, 'p'))) << "ICC profile";
        QImageReader leser(ziel);
        leser.setAutoTransform(true);
        const QImage bild = leser.read();
        ASSERT_EQ(bild.size(), QSize(150, 200)) << formatEndung(f).toStdString();
        EXPECT_TRUE(kelvo::test::aehnlich(bild.pixel(75, 10), Qt::red));
        EXPECT_TRUE(kelvo::test::aehnlich(bild.pixel(75, 190), Qt::blue));
    }
    EXPECT_EQ(t.lesen(quelle), hochkantFoto(zweifarbig(400, 300))) << "the original is untouched";
}

// The same format at the same size is the file itself; a different case of the extension is
// not the same format and is coded again under the lower-case name.
TEST_F(Kopien, OriginalgroesseIstBytekopie)
{
    const QByteArray foto = kodiert(zweifarbig(64, 48), "jpeg", 70);
    const QString a = t.datei("fotos/a.jpg", foto);
    const QString b = t.datei("fotos/b.JPG", foto);
    Kopieregel regel;
    regel.format = Bildformat::Jpg;
    regel.max = 0;
    const Kopienbericht r = kopienBisZumEnde({a, b}, t.pfad("aus"), regel, {});
    EXPECT_TRUE(r.fehler.isEmpty());
    EXPECT_EQ(namenIn(t.pfad("aus")), QStringList({"a.jpg", "b.jpg"}));
    EXPECT_EQ(t.lesen(t.pfad("aus/a.jpg")), foto);
    EXPECT_NE(t.lesen(t.pfad("aus/b.jpg")), foto);
    EXPECT_EQ(groesseVon(t.pfad("aus/b.jpg")), QSize(64, 48));
    EXPECT_EQ(QFileInfo(t.pfad("aus/a.jpg")).lastModified(), QFileInfo(a).lastModified());

    regel.format = Bildformat::Png;
    kopienBisZumEnde({a}, t.pfad("aus"), regel, {});
    EXPECT_EQ(QImageReader(t.pfad("aus/a.png")).format(), "png");
}

// A target that is its own source is refused before any question; a picture that cannot be
// read is never written (no error picture under its name); both are listed at the end and the
// rest of the run is written.
TEST_F(Kopien, ZielGleichQuelleUndUnlesbaresBild)
{
    const QByteArray foto = kodiert(zweifarbig(640, 480), "jpeg");
    const QString gut = t.datei("fotos/gut.jpg", foto);
    const QString kaputt = t.datei("fotos/kaputt.jpg", "kein Bild");
    const QString anderes = t.datei("fotos/anderes.png", kodiert(zweifarbig(64, 48), "png"));
    Kopieregel regel;
    regel.format = Bildformat::Jpg;
    regel.max = 100;
    Ueberschreibmodus = 1; // an earlier batch said "overwrite all"
    const Kopienbericht b = kopienBisZumEnde({gut, kaputt, anderes}, t.pfad("fotos"), regel, {});
    EXPECT_EQ(t.lesen(gut), foto);
    EXPECT_EQ(t.lesen(kaputt), "kein Bild");
    EXPECT_EQ(namenIn(t.pfad("fotos")),
              QStringList({"anderes.jpg", "anderes.png", "gut.jpg", "kaputt.jpg"}));
    EXPECT_EQ(b.geschrieben, 1);
    ASSERT_EQ(b.fehler.size(), 2);
    EXPECT_TRUE(b.fehler[0].contains("ist das Original selbst")) << b.fehler[0].toStdString();
    EXPECT_TRUE(b.fehler[1].startsWith("Konnte \"" + kaputt + "\" nicht laden\roder \"" +
                                       t.pfad("fotos/kaputt.jpg") + "\" nicht speichern"));
    EXPECT_TRUE(p.fragen.isEmpty());
}

// Each run asks afresh: a decision of an earlier run does not carry over; two pictures of one
// base name meet the question on the second one, and "Nein" gives the free name.
TEST_F(Kopien, UeberschreibfrageJedesMalNeu)
{
    const QString png = t.datei("fotos/a.png", kodiert(zweifarbig(64, 48), "png"));
    const QString jpg = t.datei("fotos/a.jpg", kodiert(zweifarbig(64, 48), "jpeg"));
    Kopieregel regel;
    regel.format = Bildformat::Bmp;
    regel.max = 32;
    Ueberschreibmodus = 1;
    p.frageAntworten = {false};
    const Kopienbericht b = kopienBisZumEnde({png, jpg}, t.pfad("aus"), regel, {});
    EXPECT_TRUE(b.fehler.isEmpty()) << b.fehler.join('\n').toStdString();
    ASSERT_EQ(p.fragen.size(), 1) << "a .bmp target is asked about like the others";
    EXPECT_EQ(p.fragen[0].frage, "Datei überschreiben?");
    EXPECT_EQ(namenIn(t.pfad("aus")), QStringList({"a.bmp", "aa.bmp"}));
}

// The stop flag ends the run before the next picture; what was started is still written.
TEST_F(Kopien, HaltMittenImLauf)
{
    QStringList quellen;
    for (int i = 0; i < 12; ++i)
        quellen << t.datei(QStringLiteral("fotos/%1.png").arg(i, 2, 10, QLatin1Char('0')),
                           kodiert(zweifarbig(64, 48), "png"));
    std::atomic<bool> halt{false};
    Kopienumgebung u;
    u.halt = &halt;
    int gemeldet = 0;
    u.erledigt = [&](int, const Kopie&, const QString&) {
        if (++gemeldet == 2)
            halt = true;
    };
    Kopieregel regel;
    regel.format = Bildformat::Jpg;
    regel.max = 32;
    const Kopienbericht b = kopienBisZumEnde(quellen, t.pfad("aus"), regel, u);
    EXPECT_TRUE(b.angehalten);
    EXPECT_GE(b.geschrieben, 2);
    EXPECT_LT(b.geschrieben, 12);
    EXPECT_EQ(namenIn(t.pfad("aus")).size(), b.geschrieben);
    EXPECT_TRUE(b.fehler.isEmpty());
}

// The shrinking entries write copies into the temporary folder and never touch the selected
// originals; pictures that fit are copied as they are.
TEST_F(Kopien, VerkleinertAbspeichernSchreibtKopien)
{
    const QByteArray gross = kodiert(zweifarbig(761, 500), "jpeg");
    const QByteArray passt = kodiert(zweifarbig(760, 500), "jpeg");
    const QString a = t.datei("fotos/gross.jpg", gross);
    const QString b = t.datei("fotos/passt.jpg", passt);
    const QString c = t.datei("fotos/kaputt.jpg", "kein Bild");
    Einstellung_schreiben(schluesselTemporaererOrdner, t.pfad("mail"));
    p.eingabeAntworten = {{true, QStringLiteral("760")}};
    verkleinertBisZumEnde({a, b, c}, 90);
    EXPECT_EQ(t.lesen(a), gross);
    EXPECT_EQ(t.lesen(b), passt);
    EXPECT_EQ(namenIn(t.pfad("mail")), QStringList({"gross.jpg", "passt.jpg"}));
    EXPECT_EQ(groesseVon(t.pfad("mail/gross.jpg")), QSize(760, 499));
    EXPECT_EQ(t.lesen(t.pfad("mail/passt.jpg")), passt);
    ASSERT_EQ(p.meldungen.size(), 1);
    const QString bericht = p.meldungen[0].text;
    EXPECT_TRUE(bericht.startsWith(a + " 761 500 verkleinert zu 760 499\r" + b +
                                   " 760 500 keine Änderung\rKonnte \"" + c + "\" nicht laden"))
        << bericht.toStdString();
    EXPECT_TRUE(bericht.endsWith("\"" + t.pfad("mail/") + "\"."));

    // A non-number stops before anything is written.
    p.eingabeAntworten = {{true, QStringLiteral("7x")}};
    p.meldungen.clear();
    verkleinertBisZumEnde({a}, 50);
    EXPECT_EQ(p.meldungstexte(), QStringList({"Bitte nur eine Zahl eingeben"}));
}

// Without a setting the temporary folder is one of the user's own, never /tmp itself.
TEST_F(Kopien, TemporaererOrdner)
{
    const QByteArray heim = qgetenv("HOME");
    qputenv("HOME", t.pfad("heim").toUtf8());
    EXPECT_EQ(temporaererBildordner(), t.pfad("heim/kelvo-tmp/"));
    qputenv("HOME", heim);
    Einstellung_schreiben(schluesselTemporaererOrdner, t.pfad("eigener"));
    EXPECT_EQ(temporaererBildordner(), t.pfad("eigener/"));
}

// Offsets in an EXIF block come from the file. Those that point past the block, also the ones
// that wrap around in 32 bits, leave every reader inside the block: no orientation, no texts,
// and the picture itself is still read and copied.
TEST_F(Kopien, ExifVersatzHinterDemBlock)
{
    for (const bool intel : {false, true}) {
        for (const quint32 versatz : {0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFF6u, 0x80000000u, 15u}) {
            const QByteArray jpeg = test::jpegMitIfdVersatz(zweifarbig(64, 48), versatz, intel);
            const QString fall = QString::number(versatz, 16) + (intel ? " II" : " MM");
            EXPECT_EQ(exifAusrichtung(jpeg), 1) << fall.toStdString();
            EXPECT_EQ(exifOrientierung(jpeg), 0) << fall.toStdString();
            const Exifangaben a = exifAngaben(exifSegment(jpeg).mid(4));
            EXPECT_TRUE(a.hersteller.isEmpty() && a.aufnahmedatum.isEmpty()) << fall.toStdString();
            EXPECT_EQ(jpegVerkleinertLesen(jpeg, QSize(16, 12)).size(), QSize(16, 12))
                << fall.toStdString();
        }
    }
    // The crafted photo through the batch of reduced copies: copied, one report.
    const QString quelle = t.datei(
        "fotos/boese.jpg", test::jpegMitIfdVersatz(zweifarbig(640, 480), 0xFFFFFFFFu, true));
    Einstellung_schreiben(schluesselTemporaererOrdner, t.pfad("mail"));
    p.eingabeAntworten = {{true, QStringLiteral("320")}};
    verkleinertBisZumEnde({quelle}, 90);
    EXPECT_EQ(groesseVon(t.pfad("mail/boese.jpg")), QSize(320, 240));
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_TRUE(p.meldungen[0].text.startsWith(quelle + " 640 480 verkleinert zu 320 240"))
        << p.meldungen[0].text.toStdString();
}
