#include "core/bildhilfen.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/hilfsprogramme.h"
#include "core/ordner.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"
#include "pictures/bildpuffer.h"
#include "pictures/pngzeilen.h"

#include "bildproben.h"
#include "fifo.h"
#include "testordner.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTransform>

#include <png.h>

#include <cstdio>
#include <vector>

using namespace kelvo;
using namespace kelvo::test;

namespace
{

int auffrischungen = 0;

// Counts how often the main window lists its folder, and checks the mode it lists in.
class Zaehlexplorer : public Explorer
{
public:
    QString baumOrdner() const override { return QString(); }
    void ordnerZeigen(const QString&) override {}
    void ordnerEinlesen(const QString&) override
    {
        EXPECT_EQ(Sortierart, 10) << "listed again by name";
        ++auffrischungen;
    }
    QString aktuelleDatei(bool) const override { return QString(); }
};

class Bilddatei : public KelvoTest
{
protected:
    Bilddatei()
    {
        auffrischungen = 0;
        Sortierart = 1;
        setzeExplorer(&explorer);
    }
    ~Bilddatei() override
    {
        setzeExplorer(nullptr);
        Sortierart = 0;
    }
    Zaehlexplorer explorer;

    static QImage fehlerbild(const QString& z1, const QString& z2)
    {
        QImage b;
        Fehlerbild(b, z1, z2);
        return b;
    }
};

// ---- loading ----

TEST_F(Bilddatei, FehlendeDateiZeigtLeereErsteZeile)
{
    const QString pfad = t.pfad("weg.jpg");
    QImage bild;
    Bilddatei_laden(bild, pfad);
    EXPECT_EQ(bild, fehlerbild(QString(), "Datei  \"" + pfad + "\" existiert nicht mehr!"));
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_EQ(auffrischungen, 0);
}

TEST_F(Bilddatei, LeereDateiOhneUmbenennfrage)
{
    QImage bild;
    Bilddatei_laden(bild, t.datei("leer.gif"));
    EXPECT_EQ(bild, fehlerbild("Bilddatei hat die Groesse 0.", "Sie kann nicht geladen werden!"));
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_EQ(auffrischungen, 0);
}

// Files that some step of the loader reads: the general loader (extension, then content).
TEST_F(Bilddatei, AllgemeinerLaderLiestNachEndungUndInhalt)
{
    const QImage vorlage = zweifarbig(30, 20);
    const struct {
        const char* name;
        QByteArray bytes;
    } faelle[] = {
        {"bild.gif", kodiert(vorlage, "jpeg")},   // a JPEG behind a false extension
        {"GROSS.PNG", kodiert(vorlage, "png")},   // extension in capitals
        {"ohne_endung", kodiert(vorlage, "png")}, // no extension at all
        {"scan.tif", kodiert(vorlage, "tiff")},
        {"alt.bmp", kodiert(vorlage, "bmp")},
        // cut inside the picture data: the codec shows what is there
        {"halb.jpg", kodiert(vorlage, "jpeg").left(kodiert(vorlage, "jpeg").size() - 60)},
    };
    for (const auto& f : faelle) {
        QImage bild;
        Bilddatei_laden(bild, t.datei(f.name, f.bytes));
        EXPECT_EQ(bild.size(), QSize(30, 20)) << f.name;
        EXPECT_TRUE(aehnlich(bild.pixel(2, 2), Qt::red)) << f.name;
    }
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_EQ(auffrischungen, 0);
}

// Files no codec reads: the branch of the extension tries once more, then the type check
// (which refreshes the main window every time) and the error picture.
TEST_F(Bilddatei, UnlesbareDateiGehtUeberTyppruefungZumFehlerbild)
{
    const QByteArray jpegKopf = kodiert(zweifarbig(30, 20), "jpeg").left(40);
    const struct {
        const char* name;
        QByteArray bytes;
    } faelle[] = {
        {"kopf.jpg", jpegKopf}, // type and extension agree: no question
        {"drei.jpg", "abc"},    // shorter than four bytes: no type at all
        {"kaputt.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + "Unsinn"},
        {"kaputt.gif", "GIF89a-kaputt"},
        {"kaputt.tif", "II*\0kaputt"},
    };
    for (const auto& f : faelle) {
        auffrischungen = 0;
        const QString pfad = t.datei(f.name, f.bytes);
        QImage bild;
        Bilddatei_laden(bild, pfad);
        EXPECT_EQ(bild, fehlerbild(pfad, "Datei konnte nicht geladen werden!")) << f.name;
        EXPECT_EQ(auffrischungen, 1) << f.name;
    }
    EXPECT_TRUE(p.fragen.isEmpty());
}

TEST_F(Bilddatei, JpegMitFalscherEndungWirdZumUmbenennenAngeboten)
{
    const QString pfad = t.datei("bild.gif", kodiert(zweifarbig(30, 20), "jpeg").left(40));
    p.frageAntworten.push_back(true);
    QImage bild;
    Bilddatei_laden(bild, pfad);
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "Umbenennen?");
    EXPECT_EQ(p.fragen[0].details,
              "Die Datei\r" + pfad + "\rist eine JPG-Datei mit falscher Erweiterung!");
    EXPECT_TRUE(QFileInfo::exists(t.pfad("bild.jpg")));
    EXPECT_FALSE(QFileInfo::exists(pfad));
    EXPECT_EQ(bild, fehlerbild(pfad, "Datei konnte nicht geladen werden!"));
}

TEST_F(Bilddatei, KaputteBmpZeigtPruefeFormat)
{
    const QString pfad = t.datei("alt.bmp", "BMkaputt");
    QImage bild;
    Bilddatei_laden(bild, pfad);
    EXPECT_EQ(bild, fehlerbild("\"" + pfad + "\" kann nicht geladen werden.", "Prüfe Format!"));
    EXPECT_EQ(auffrischungen, 1);
    EXPECT_TRUE(p.fragen.isEmpty());
}

// Unknown extensions (and extensions in capitals, the tests are case-sensitive) go to the
// external converter; while it is missing its start fails and the user is told.
TEST_F(Bilddatei, FremdesFormatStartetDenKonverter)
{
    p.programmStatus = -1;
    const QString pfad = t.datei("kaputt.PNG", "kein Bild");
    const QString konvertierdatei = t.pfad("programm/kelvo.bmp");
    t.datei("programm/kelvo.bmp", kodiert(zweifarbig(8, 8), "bmp")); // stale, from before
    QImage bild;
    Bilddatei_laden(bild, pfad);
    ASSERT_EQ(p.starts.size(), 1);
    EXPECT_EQ(p.starts[0].programm, t.pfad("programm/kelvohh"));
    EXPECT_EQ(p.starts[0].argumente, QStringList({pfad, " /convert=" + konvertierdatei}));
    EXPECT_TRUE(p.starts[0].warten);
    EXPECT_FALSE(QFileInfo::exists(konvertierdatei)) << "the old conversion file must go first";
    ASSERT_FALSE(p.meldungen.isEmpty());
    EXPECT_EQ(p.meldungen.last().text, "Konnte \"" + konvertierdatei + "\" nicht laden");
    EXPECT_EQ(p.meldungen.last().titel, "Fehler!");
    EXPECT_EQ(bild, fehlerbild(pfad, "Datei konnte nicht geladen werden!"));
}

// Only a converter run that ended with status 0 gives a picture: not its output after a
// failure or a kill, not its leftover temporary file, not a conversion file from before.
TEST_F(Bilddatei, KonverterergebnisGiltNurNachStatusNull)
{
    p.programmeAusfuehren = true;
    const QString gut = t.datei("gut.bmp", kodiert(zweifarbig(8, 6), "bmp"));
    const QString konvertierdatei = t.pfad("programm/kelvo.bmp");
    // One argument per switch, the switch with its leading blank.
    const QByteArray kopie = "[ $# = 2 ] && [ \"${2%%=*}\" = ' /convert' ] || exit 9\n"
                             "cp '" +
                             gut.toUtf8() + "' \"${2#*=}\"\n";
    struct Fall {
        const char* name;
        QByteArray zeilen;
        bool geladen;
    };
    const Fall faelle[] = {
        {"fertig", kopie + "exit 0", true},
        {"Status 1", kopie + "exit 1", false},
        {"getoetet", kopie + "kill -9 $$", false},
        {"nur die Zwischendatei", "cp '" + gut.toUtf8() + "' \"${2#*=}.kelvohh-tmp\"", false},
        {"nichts geschrieben", "exit 0", false},
    };
    const QString pfad = t.datei("foto.heic", "kein Bild, den liest nur der Konverter");
    for (const Fall& f : faelle) {
        setzeHilfsprogrammquelle([&f](const QString&) { return "#!/bin/sh\n" + f.zeilen + "\n"; });
        QFile::remove(t.pfad("programm/kelvohh"));
        t.datei("programm/kelvo.bmp", kodiert(zweifarbig(20, 20), "bmp")); // from an earlier run
        p.meldungen.clear();
        QImage bild;
        fremdes_Format_laden(bild, pfad);
        if (f.geladen) {
            EXPECT_EQ(bild.size(), QSize(8, 6)) << f.name;
            EXPECT_TRUE(p.meldungen.isEmpty()) << f.name;
            continue;
        }
        EXPECT_EQ(bild, fehlerbild(pfad, "Datei konnte nicht geladen werden!")) << f.name;
        ASSERT_EQ(p.meldungen.size(), 1) << f.name;
        EXPECT_EQ(p.meldungen[0].text, "Konnte \"" + konvertierdatei + "\" nicht laden") << f.name;
    }
}

// The converter kelvo carries inside itself reads what the codecs here do not.
TEST_F(Bilddatei, FremdesFormatUeberDenEingebautenKonverter)
{
    p.programmeAusfuehren = true;
    const char* format = QImageWriter::supportedImageFormats().contains("webp") ? "webp" : "tiff";
    const QString pfad =
        t.datei(QStringLiteral("foto.") + format, kodiert(zweifarbig(64, 48), format));
    QImage bild;
    fremdes_Format_laden(bild, pfad);
    EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join('\n').toStdString();
    ASSERT_EQ(bild.size(), QSize(64, 48)) << format;
    EXPECT_TRUE(aehnlich(bild.pixel(4, 4), Qt::red));
    EXPECT_TRUE(aehnlich(bild.pixel(60, 44), Qt::blue));
    EXPECT_TRUE(ausfuehrbar(Konverter_Pfad()));
}

TEST_F(Bilddatei, BildUeberDerSpeichergrenzeWirdFehlerbild)
{
    const QString pfad = t.datei("riesig.jpg", jpegMitBehaupteterGroesse(60000, 60000));
    QImage bild;
    Bilddatei_laden(bild, pfad);
    EXPECT_EQ(bild, fehlerbild(pfad, "Bild zu groß zum Laden (60000 x 60000 Pixel, über 1 GB "
                                     "Speicher)!"));
    // The limit is for what is decoded: the preview's scaled decode of a picture too large
    // for a full one needs an eighth of each side.
    const QString gross = t.datei("gross.jpg", jpegMitBehaupteterGroesse(20000, 20000));
    Bilddatei_laden(bild, gross);
    EXPECT_EQ(bild, fehlerbild(gross, "Bild zu groß zum Laden (20000 x 20000 Pixel, über 1 GB "
                                      "Speicher)!"));
    EXPECT_EQ(verkleinertLaden(gross, QSize(100, 100)).size(), QSize(100, 100));
}

TEST_F(Bilddatei, ExifOrientierungStelltDasBildAufrecht)
{
    // Stored 40 x 20 with red on the left; orientation 6 shows it turned right, red on top.
    const QString pfad = t.datei("hoch.jpg", jpegMitOrientierung(zweifarbig(40, 20), 6));
    EXPECT_EQ(aufrechteBildgroesse(pfad), QSize(20, 40));
    QImage bild;
    Bilddatei_laden(bild, pfad);
    ASSERT_EQ(bild.size(), QSize(20, 40));
    EXPECT_TRUE(aehnlich(bild.pixel(10, 3), Qt::red));
    EXPECT_TRUE(aehnlich(bild.pixel(10, 36), Qt::blue));
    const QImage klein = verkleinertLaden(pfad, QSize(10, 20));
    ASSERT_EQ(klein.size(), QSize(10, 20));
    EXPECT_TRUE(aehnlich(klein.pixel(5, 2), Qt::red));
}

// Image tags take the size from the header: upright as the EXIF orientation says, also
// for a picture too large to decode; a file without a readable header is measured as loaded.
TEST_F(Bilddatei, TaggroesseAusDemKopf)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QSize groesse;
    } faelle[] = {
        {"quer.jpg", kodiert(zweifarbig(40, 30), "jpeg"), {40, 30}},
        {"gedreht.jpg", jpegMitOrientierung(zweifarbig(40, 30), 6), {30, 40}},
        {"panorama.jpg", jpegMitBehaupteterGroesse(30000, 12000), {30000, 12000}},
        {"klein.png", kodiert(zweifarbig(7, 5), "png"), {7, 5}},
        {"png_als.jpg", kodiert(zweifarbig(7, 5), "png"), {7, 5}},
        {"kaputt.jpg", "kein Bild", {800, 400}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Bildgroesse_fuer_Tag(t.datei(f.name, f.bytes)), f.groesse) << f.name;
    EXPECT_TRUE(p.fragen.isEmpty());
}

// A FIFO named like a picture is never opened for reading: each reader returns at once.
TEST_F(Bilddatei, FifoMitBildnamenHaeltKeinenLeserAuf)
{
    const QString pfad = t.pfad("fifo.jpg");
    Fifo fifo(pfad);
    ASSERT_TRUE(fifo.angelegt());
    const struct {
        const char* leser;
        std::function<void()> lesen;
    } faelle[] = {
        {"aufrechteBildgroesse", [&] { EXPECT_FALSE(aufrechteBildgroesse(pfad).isValid()); }},
        {"verkleinertLaden",
         [&] { EXPECT_TRUE(verkleinertLaden(pfad, QSize(100, 100)).isNull()); }},
        {"Bilddatei_laden",
         [&] {
             QImage bild;
             Bilddatei_laden(bild, pfad);
             EXPECT_EQ(bild.size(), QSize(800, 400));
         }},
        {"Bild_laden_fuer_Vorschau",
         [&] {
             neu_laden = true;
             Bild_laden_fuer_Vorschau(pfad, 100, 100);
             EXPECT_EQ(vorschauBild().size(), QSize(800, 400));
         }},
        {"Dateityp_pruefen", [&] { Dateityp_pruefen(pfad); }},
        {"Bildgroesse_fuer_Tag", [&] { EXPECT_EQ(Bildgroesse_fuer_Tag(pfad), QSize(800, 400)); }},
    };
    for (const auto& f : faelle)
        EXPECT_TRUE(fifo.endetOhneZuWarten(f.lesen)) << f.leser;
    EXPECT_TRUE(p.fragen.isEmpty());
}

// ---- type check ----

TEST_F(Bilddatei, TyppruefungBenenntNachDenErstenBytesUm)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* typ;
        const char* neuerName;
    } faelle[] = {
        {"a.png", "\xFF\xD8\xFF\xE0", "JPG", "a.jpg"},
        {"b.jpg", "GIF89a", "GIF", "b.gif"},
        {"c.gif", "BM1234", "BMP", "c.bmp"},
        {"d.Bmp", "\x89PNG", "PNG", "d.png"},
    };
    for (const auto& f : faelle) {
        p.fragen.clear();
        p.frageAntworten.push_back(true);
        const QString pfad = t.datei(f.name, f.bytes);
        Dateityp_pruefen(pfad);
        ASSERT_EQ(p.fragen.size(), 1) << f.name;
        EXPECT_EQ(p.fragen[0].details, "Die Datei\r" + pfad + "\rist eine " + f.typ +
                                           "-Datei mit falscher Erweiterung!");
        EXPECT_TRUE(QFileInfo::exists(t.pfad(f.neuerName))) << f.name;
    }
    EXPECT_EQ(auffrischungen, 4);
}

TEST_F(Bilddatei, TyppruefungOhneFrageWennEndungPasst)
{
    for (const char* name : {"x.jpeg", "x.JPG", "y.gif", "z.bmp", "w.png", "kurz.png"}) {
        const QByteArray bytes = QByteArray(name).startsWith('x')   ? "\xFF\xD8\xFF\xE0"
                                 : QByteArray(name).startsWith('y') ? "GIF8"
                                 : QByteArray(name).startsWith('z') ? "BM00"
                                 : QByteArray(name).startsWith('w') ? "\x89PNG"
                                                                    : "\xFF\xD8";
        Dateityp_pruefen(t.datei(name, bytes));
    }
    Dateityp_pruefen(t.pfad("gibt_es_nicht.gif"));
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_EQ(auffrischungen, 7);
}

TEST_F(Bilddatei, TyppruefungNeinLaesstDieDateiUndNurJpgMeldetFehlschlag)
{
    p.frageAntworten = {false, true, true};
    const QString nein = t.datei("nein.png", "\xFF\xD8\xFF\xE0");
    Dateityp_pruefen(nein);
    EXPECT_TRUE(QFileInfo::exists(nein));

    // The target name is taken: the rename must fail without replacing that file.
    const QString jpg = t.datei("foto.png", "\xFF\xD8\xFF\xE0");
    t.datei("foto.jpg", "schon da");
    Dateityp_pruefen(jpg);
    EXPECT_EQ(Testordner::lesen(t.pfad("foto.jpg")), "schon da");
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_EQ(p.meldungen[0].text, "Konnte die Datei nicht umbennen.  Evtl. ist eine Datei mit "
                                   "dem Namen\r" +
                                       t.pfad("foto.jpg") + "\r schon vorhanden.");
    EXPECT_EQ(p.meldungen[0].titel, "Fehler!");

    const QString gif = t.datei("anim.png", "GIF89a");
    t.datei("anim.gif", "schon da");
    Dateityp_pruefen(gif);
    EXPECT_EQ(p.meldungen.size(), 1) << "other types fail silently";
    EXPECT_TRUE(QFileInfo::exists(gif));
}

// ---- texts ----

TEST_F(Bilddatei, GroessenText)
{
    const struct {
        qint64 groesse;
        const char* text;
    } faelle[] = {
        {0, "   0Byte"},
        {12, "   12Byte"},
        {1234, "  1 234Byte"},
        {1234567, " 1 234 567Byte"},
        {1234567890, "1 234 567 890Byte"},
        {12345678901, "12 345 678 901Byte"},
    };
    for (const auto& f : faelle) {
        const QString pfad = t.datei("g.bin");
        QFile(pfad).resize(f.groesse); // sparse: no disk space used
        EXPECT_EQ(Dateigroesse_Text(pfad), QString(f.text)) << f.groesse;
    }
    EXPECT_EQ(Dateigroesse_Text(t.pfad("fehlt.jpg")), QString());
}

TEST_F(Bilddatei, DatumsText)
{
    const QString pfad = t.datei("d.jpg", "x", QDateTime(QDate(2016, 5, 7), QTime(9, 5, 59)));
    EXPECT_EQ(Dateidatum_Text(pfad), "07.05.2016     09:05");
    EXPECT_EQ(Dateidatum_Text(t.pfad("fehlt.jpg")),
              "\"" + t.pfad("fehlt.jpg") + "\" existiert nicht");
}

// ---- turning ----

// Every pixel its own colour, so a wrong position cannot go unseen.
QImage nummeriert(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, qRgb(x * 10, y * 10, 200));
    return bild;
}

TEST(Bilddrehen, ViertelDrehungenSindPixelgenau)
{
    for (QSize s : {QSize(5, 3), QSize(4, 2)}) {
        const int w = s.width(), h = s.height();
        const QImage q = nummeriert(w, h);
        QImage links, rechts;
        Bild_drehen(q, links, 90);
        Bild_drehen(q, rechts, 270);
        ASSERT_EQ(links.size(), QSize(h, w));
        ASSERT_EQ(rechts.size(), QSize(h, w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(links.pixel(y, w - 1 - x), q.pixel(x, y)) << w << "x" << h;
                EXPECT_EQ(rechts.pixel(h - 1 - y, x), q.pixel(x, y)) << w << "x" << h;
            }
        // Four turns in one direction give the picture back unchanged.
        QImage r = q;
        for (int i = 0; i < 4; ++i)
            Bild_drehen(QImage(r), r, 90);
        EXPECT_EQ(r, q);
    }
}

TEST(Bilddrehen, GrossesBildDrehtAufSeinemEigenenPuffer)
{
    // Large enough to be turned band by band, giving the source's memory back on the way;
    // width and height not multiples of the bands.
    QImage q(2111, 2003, QImage::Format_RGB32);
    for (int y = 0; y < q.height(); ++y) {
        auto* z = reinterpret_cast<quint32*>(q.scanLine(y));
        for (int x = 0; x < q.width(); ++x)
            z[x] = quint32(y) << 12 | quint32(x);
    }
    for (const bool links : {true, false}) {
        QImage bild = q.copy();
        ASSERT_TRUE(kelvo::viertelDrehen(bild, links));
        EXPECT_EQ(bild, q.transformed(QTransform().rotate(links ? 270 : 90))) << links;
        QImage geteilt = q;
        ASSERT_TRUE(kelvo::viertelDrehen(geteilt, links));
        EXPECT_EQ(geteilt, bild) << "a shared picture is turned into a copy";
        EXPECT_EQ(q.pixel(5, 7), 7u << 12 | 5u | 0xFF000000u) << "and its other holder keeps it";
    }
}

TEST(Bilddrehen, AndereWinkelNachDerEigenenPunktregel)
{
    // 10 x 6 by 45 degrees: the corners land between x -1..11 and y -3..9, so 13 x 13.
    QImage q(10, 6, QImage::Format_RGB32);
    q.fill(Qt::white);
    q.setPixel(5, 3, qRgb(1, 2, 3));
    QImage z;
    Bild_drehen(q, z, 45);
    ASSERT_EQ(z.size(), QSize(13, 13));
    EXPECT_EQ(z.format(), q.format());
    EXPECT_EQ(z.pixel(6, 6), qRgb(1, 2, 3)) << "the centre moves by the shift (1, 3)";
    EXPECT_EQ(z.pixel(0, 0), qRgb(0, 0, 0)) << "where no source pixel lands stays black";
    EXPECT_EQ(q.size(), QSize(10, 6));
}

// ---- saving ----

TEST_F(Bilddatei, AlsJpgSpeichernSchreibtDaneben)
{
    const QByteArray png = kodiert(zweifarbig(30, 20), "png");
    const QString pfad = t.datei("foto.png", png);
    ASSERT_TRUE(als_JPG_speichern(zweifarbig(30, 20), pfad));
    EXPECT_EQ(Testordner::lesen(pfad), png);
    QImage neu(t.pfad("foto.jpg"));
    EXPECT_EQ(neu.size(), QSize(30, 20));

    // A write-protected JPEG of that name is replaced.
    QFile::setPermissions(t.pfad("foto.jpg"), QFile::ReadOwner);
    ASSERT_TRUE(als_JPG_speichern(zweifarbig(10, 10), pfad));
    EXPECT_EQ(QImage(t.pfad("foto.jpg")).size(), QSize(10, 10));
    EXPECT_TRUE(p.meldungen.isEmpty());

    // Transparent parts become white.
    QImage durchsichtig(8, 8, QImage::Format_ARGB32);
    durchsichtig.fill(Qt::transparent);
    ASSERT_TRUE(als_JPG_speichern(durchsichtig, t.pfad("glas.png")));
    EXPECT_TRUE(aehnlich(QImage(t.pfad("glas.jpg")).pixel(4, 4), Qt::white));

    EXPECT_FALSE(als_JPG_speichern(zweifarbig(10, 10), t.pfad("fehlt/ordner/x.png")));
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_EQ(p.meldungen[0].text, "Fehler1: Nicht gespeichert!");
}

// ---- the current picture ----

TEST_F(Bilddatei, BildLadenBehaeltDenZustandDesselbenBildes)
{
    const QString a = t.datei("a.png", kodiert(zweifarbig(30, 20), "png"));
    Bild_laden(a);
    EXPECT_EQ(Einstellung_lesen("Zuletzt gezeigtes Bild (vollstaendiger Pfad)"), a);
    EXPECT_FALSE(neu_laden);
    ASSERT_EQ(Bildpuffer1.size(), QSize(30, 20));
    EXPECT_EQ(Bildpuffer2, Bildpuffer1);

    Bild_drehen(Bildpuffer1, Bildpuffer3, 90);
    Bildpuffer1 = Bildpuffer3;
    Zoomprozent = 250;
    Bild_laden(a); // the same picture again without neu_laden keeps the turned state
    EXPECT_EQ(Bildpuffer1.size(), QSize(20, 30));
    EXPECT_EQ(Bildpuffer2.size(), QSize(30, 20));
    EXPECT_EQ(Zoomprozent, 100);

    neu_laden = true;
    Bild_laden(a);
    EXPECT_EQ(Bildpuffer1.size(), QSize(30, 20));
}

// A JPEG cut short shows grey where its data is missing. A turn never writes that over the
// file: the bytes stay and the user is told; a sound JPEG is still turned.
TEST_F(Bilddatei, BeschaedigtesJpegWirdNichtGedreht)
{
    const QByteArray ganz = kodiert(zweifarbig(64, 48), "jpeg");
    const QByteArray kaputt = ganz.left(ganz.size() * 2 / 3);
    for (const bool beschaedigt : {true, false}) {
        const QByteArray jpeg = beschaedigt ? kaputt : ganz;
        const QString pfad = t.datei(beschaedigt ? "kaputt.jpg" : "ganz.jpg", jpeg);
        Bild_laden(pfad);
        ASSERT_FALSE(Bildpuffer1.isNull());
        Bild_drehen(Bildpuffer1, Bildpuffer3, 90);
        gedreht(90);
        p.meldungen.clear();
        EXPECT_EQ(gedrehtSpeichern(Bildpuffer3, pfad), !beschaedigt);
        if (beschaedigt) {
            EXPECT_EQ(Testordner::lesen(pfad), kaputt);
            EXPECT_EQ(p.meldungstexte(),
                      QStringList{"\"" + pfad + "\" ist beschädigt und wird nicht gedreht."});
        } else {
            EXPECT_EQ(QImage(pfad).size(), QSize(48, 64));
            EXPECT_TRUE(p.meldungen.isEmpty());
        }
    }
}

TEST_F(Bilddatei, VorschauDekodiertGrosseJpegsKleinUndLaedtVollErstBeiBedarf)
{
    const QString pfad = t.datei("gross.jpg", kodiert(zweifarbig(1600, 1200), "jpeg"));
    Bild_laden_fuer_Vorschau(pfad, 400, 900);
    EXPECT_TRUE(Bildpuffer1.isNull());
    EXPECT_EQ(bildGroesse(), QSize(1600, 1200));
    EXPECT_EQ(vorschauBild().size(), QSize(400, 300));

    Bildpuffer_laden();
    EXPECT_EQ(Bildpuffer1.size(), QSize(1600, 1200));
    EXPECT_EQ(Bildpuffer2.size(), QSize(1600, 1200));
    EXPECT_EQ(vorschauBild().size(), QSize(1600, 1200));

    // A picture smaller than the area is loaded in full at once.
    neu_laden = true;
    const QString klein = t.datei("klein.jpg", kodiert(zweifarbig(300, 200), "jpeg"));
    Bild_laden_fuer_Vorschau(klein, 400, 900);
    EXPECT_EQ(Bildpuffer1.size(), QSize(300, 200));

    // Bild_laden of the previewed picture completes the buffers.
    neu_laden = true;
    const QString hoch = t.datei("hoch.jpg", jpegMitOrientierung(zweifarbig(1600, 1200), 6));
    Bild_laden_fuer_Vorschau(hoch, 1000, 600);
    EXPECT_TRUE(Bildpuffer1.isNull());
    EXPECT_EQ(bildGroesse(), QSize(1200, 1600));
    EXPECT_EQ(vorschauBild().size(), QSize(450, 600));
    Bild_laden(hoch);
    EXPECT_EQ(Bildpuffer1.size(), QSize(1200, 1600));
}

namespace
{

// A PNG of breite × hoehe written row by row (it may be far larger than memory allows to
// hold): the left half red, the right half blue; with viertel the top left quarter is
// transparent. zeilensprung writes it interlaced.
QString pngSchreiben(const QString& pfad, int breite, int hoehe, bool viertel = false,
                     bool zeilensprung = false)
{
    FILE* f = std::fopen(QFile::encodeName(pfad).constData(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(breite), png_uint_32(hoehe), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 zeilensprung ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> oben(size_t(breite) * 4), unten(size_t(breite) * 4);
    for (int x = 0; x < breite; ++x) {
        const bool links = x < breite / 2;
        const png_byte farbe[4] = {png_byte(links ? 255 : 0), 0, png_byte(links ? 0 : 255), 255};
        std::copy(farbe, farbe + 4, &unten[size_t(x) * 4]);
        std::copy(farbe, farbe + 4, &oben[size_t(x) * 4]);
        if (viertel && links)
            oben[size_t(x) * 4 + 3] = 0;
    }
    const int durchgaenge = zeilensprung ? png_set_interlace_handling(png) : 1;
    for (int d = 0; d < durchgaenge; ++d)
        for (int y = 0; y < hoehe; ++y)
            png_write_row(png, y < hoehe / 2 ? oben.data() : unten.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return pfad;
}

} // namespace

// A PNG too large to hold whole still shows in the preview: read row by row, each pixel the
// average of those it covers, transparent ones giving no colour.
TEST_F(Bilddatei, ZuGrossesPngZeigtSichVerkleinert)
{
    const QImage klein =
        kelvo::pngZeilenweiseVerkleinern(pngSchreiben(t.pfad("k.png"), 40, 20, true), {4, 2});
    ASSERT_EQ(klein.size(), QSize(4, 2));
    EXPECT_EQ(klein.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(klein.pixelColor(3, 0), QColor(0, 0, 255));
    EXPECT_EQ(klein.pixelColor(0, 1), QColor(255, 0, 0));
    EXPECT_EQ(klein.pixelColor(3, 1), QColor(0, 0, 255));
    // A pixel across the middle: half red, half blue.
    const QImage mitte =
        kelvo::pngZeilenweiseVerkleinern(pngSchreiben(t.pfad("m.png"), 30, 10), {3, 1});
    EXPECT_EQ(mitte.pixelColor(1, 0), QColor(128, 0, 128));
    EXPECT_TRUE(
        kelvo::pngZeilenweiseVerkleinern(pngSchreiben(t.pfad("z.png"), 40, 20, false, true), {4, 2})
            .isNull())
        << "interlaced";
    EXPECT_TRUE(kelvo::pngZeilenweiseVerkleinern(t.datei("x.png", "kein png"), {4, 2}).isNull());

    // 16 500² pixels need more than 1 GB whole.
    const QString riesig = pngSchreiben(t.pfad("riesig.png"), 16500, 16500);
    QImage voll;
    Bilddatei_laden(voll, riesig);
    EXPECT_EQ(voll, fehlerbild(riesig, "Bild zu groß zum Laden (16500 x 16500 Pixel, über 1 GB "
                                       "Speicher)!"));
    Bild_laden_fuer_Vorschau(riesig, 400, 300);
    EXPECT_EQ(bildGroesse(), QSize(16500, 16500));
    const QImage gezeigt = vorschauBild();
    ASSERT_EQ(gezeigt.size(), QSize(300, 300));
    EXPECT_EQ(gezeigt.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(gezeigt.pixelColor(290, 290), QColor(0, 0, 255));
}

// The preview shows the whole picture: scaled by the smaller of the two ratios.
TEST(Vorschaugroesse, GanzesBildNachDemKleinerenVerhaeltnis)
{
    const struct {
        QSize bild, flaeche, gezeigt;
    } faelle[] = {
        {{800, 600}, {1200, 900}, {800, 600}},      // smaller than the area: unscaled
        {{1200, 900}, {1200, 900}, {1200, 900}},    // exactly the area
        {{4000, 3000}, {1600, 1025}, {1366, 1025}}, // landscape, bound by the height
        {{3000, 4000}, {1600, 1025}, {768, 1025}},  // portrait
        {{4000, 1000}, {1600, 1025}, {1600, 400}},  // panorama, bound by the width
        {{1000, 3000}, {300, 1025}, {300, 900}},    // portrait in a narrow area
        {{1600, 800}, {1600, 1025}, {1600, 800}},   // as wide as the area
        {{6000, 4000}, {2880, 1537}, {2305, 1537}}, // device pixels of a scaled screen
        {{20000, 1}, {1600, 1025}, {1600, 1}},      // never empty
        {{0, 0}, {1600, 1025}, {100, 100}},         // the stand-in picture
    };
    for (const auto& f : faelle) {
        const QSize g = vorschauGroesse(f.bild, f.flaeche);
        EXPECT_EQ(g, f.gezeigt) << f.bild.width() << "x" << f.bild.height() << " in "
                                << f.flaeche.width() << "x" << f.flaeche.height() << " gives "
                                << g.width() << "x" << g.height();
        EXPECT_TRUE(g.width() <= f.flaeche.width() && g.height() <= f.flaeche.height());
    }
}

TEST_F(Bilddatei, BildVormerkenNimmtDieNaechsteFreieNummer)
{
    t.datei("programm/kelvo_tmp1.bmp", "x");
    Bild_vormerken(zweifarbig(6, 4));
    EXPECT_EQ(QImage(t.pfad("programm/kelvo_tmp2.bmp")).size(), QSize(6, 4));
    for (int n = 3; n <= 24; ++n)
        t.datei(QString("programm/kelvo_tmp%1.bmp").arg(n), "x");
    Bild_vormerken(zweifarbig(6, 4));
    EXPECT_FALSE(QFileInfo::exists(t.pfad("programm/kelvo_tmp25.bmp")));
    EXPECT_EQ(Testordner::lesen(t.pfad("programm/kelvo_tmp24.bmp")), "x");
}

} // namespace
