/*
 * Tests of the full-screen picture viewer, driven through the program window. Each test writes
 * JPEG files into a test folder, lists that folder with Ordner_zeigen, picks one entry in the main
 * window's picture list and shows it at screen size. It then presses keys or clicks on the viewer
 * and checks the viewer's geometry, mode and buffers, the files on disk, and what the scripted
 * platform p recorded. Answers to questions are queued in p.frageAntworten before the key that
 * asks them. JPEGs with hand-built EXIF blocks check that quarter turns are lossless and keep the
 * metadata.
 */
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/explorer.h"
#include "core/hilfsprogramme.h"
#include "core/papierkorb.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2kl.h"
#include "pictures/jpegdrehung.h"

#include "../bildproben.h"
#include "fensterhilfen.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace kelvo::test;

namespace
{

// A JPEG with an EXIF block of two tags: the orientation and the date taken.
QByteArray jpegMitExif(const QImage& bild, int orientierung, int qualitaet = 90)
{
    // Big-endian TIFF header: the MM byte order mark, the number 42 and the offset of the first
    // directory, 8, which points right past this header.
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    // Values go high byte first to match the MM order; u32 writes two u16 halves.
    auto u16 = [&](int v) { tiff += char(v >> 8), tiff += char(v & 0xFF); };
    auto u32 = [&](int v) { u16(v >> 16), u16(v & 0xFFFF); };
    // The entry count; each of the two entries below takes 12 bytes.
    u16(2);
    // Orientation is one SHORT; its 2 bytes are padded by u16(0) to fill the entry's 4-byte value
    // field.
    u16(0x0112), u16(3), u32(1), u16(orientierung), u16(0);
    // The date taken is 20 ASCII bytes, too long for the value field, so an offset is stored
    // instead: 8 header + 2 count + 24 for two entries + 4 next-directory pointer = 38, which is
    // where the string is appended below.
    u16(0x0132), u16(2), u32(20), u32(8 + 2 + 24 + 4);
    u32(0);
    // 19 characters and the closing NUL make the 20 bytes the entry counts.
    tiff += QByteArray("2016:05:20 10:37:00\0", 20);
    QByteArray app1("\xFF\xE1", 2);
    // The segment length counts its own 2 bytes, the six-byte Exif header and the TIFF data, but
    // not the FF E1 marker.
    const int laenge = 2 + 6 + tiff.size();
    app1 += char(laenge >> 8), app1 += char(laenge & 0xFF);
    app1 += QByteArray("Exif\0\0", 6) + tiff;
    QByteArray jpeg = kodiert(bild, "jpeg", qualitaet);
    // Inserted after the 2-byte start-of-image marker, so the APP1 segment comes first.
    jpeg.insert(2, app1);
    return jpeg;
}

// Decodes a file with its EXIF orientation applied, in one pixel format, so that two pictures
// compare with ==.
QImage gelesen(const QString& pfad)
{
    QImageReader leser(pfad);
    leser.setAutoTransform(true);
    return leser.read().convertToFormat(QImage::Format_RGB32);
}

// A picture with detail in every block, so that moved blocks show.
QImage muster(int w, int h)
{
    // The channels step with x, y and x + y at different rates and wrap at 256, so a block moved
    // elsewhere no longer matches the pixels there.
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    return bild;
}

// The largest difference of a colour channel between two pictures of one size.
int abweichung(const QImage& a, const QImage& b)
{
    // 256 is above any channel difference (0 to 255), so pictures of different sizes fail every
    // bound a test sets.
    if (a.size() != b.size())
        return 256;
    int groesste = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The single worst channel of the single worst pixel decides the result: one pixel off
            // by 5 gives 5, however alike the rest is.
            groesste = std::max({groesste, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                                 qAbs(qBlue(p) - qBlue(q))});
        }
    return groesste;
}

// The program window is made once for the whole suite; the constructor resets the viewer before
// each test.
class Betrachter : public KelvoTest
{
protected:
    static void SetUpTestSuite() { programmfensterErzeugen(true); }
    Betrachter()
    {
        // Closing the viewer, hiding the preview and the name, and setting the mode to 0 put the
        // viewer back to not shown, whatever the previous test left open.
        Form2bild->schliessen();
        Form2kl->hide();
        Form2bild->L_name->hide();
        Bildmodus = 0;
        neu_laden = true;
    }

    TForm2bild& f = *Form2bild;

    // Writes each name as a two-coloured JPEG of groesse into bilder/, lists that folder in the
    // main window and returns its path with a trailing slash; the index passed to zeigen is a
    // position in that list.
    QString ordnerMit(const QStringList& namen, QSize groesse = QSize(30, 20))
    {
        for (const QString& n : namen)
            t.datei("bilder/" + n, kodiert(zweifarbig(groesse.width(), groesse.height()), "jpeg"));
        const QString ordner = t.ordner("bilder") + '/';
        Ordner_zeigen(ordner);
        return ordner;
    }
    // Selects entry i, lets the list's click handler make it the current picture, and then shows
    // that picture at screen size.
    void zeigen(int i)
    {
        Form1->ListBox_Bild->setItemIndex(i);
        Form1->ListBox_BildClick();
        Datei_Bildschirmgroesse(kelvo::aktuellesBild());
    }
    void taste(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&f, k, m); }
};

TEST_F(Betrachter, EinpassenAnDenBildschirm)
{
    // Worked numbers for the screen 1920 x 1080: 3000 * 1920 / 4000 = 1440 for the wide case, and
    // 3000 * 1080 / 4000 = 810 for the tall one.
    const struct {
        QSize bild, erwartet;
    } faelle[] = {
        {{4000, 3000}, {1920, 1440}}, // wider than tall: the width, over the screen's edges
        {{640, 480}, {640, 480}},     // never enlarged
        {{3000, 4000}, {810, 1080}},  // taller than wide: the height
        {{1920, 1080}, {1920, 1080}},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(kelvo::bildschirmGroesse(fall.bild, QSize(1920, 1080)), fall.erwartet)
            << fall.bild.width() << "x" << fall.bild.height();

    // Both files start at 4000 x 3000; klein.jpg is then written again at 640 x 480 before it is
    // shown.
    const QString ordner = ordnerMit({"gross.jpg", "klein.jpg"}, QSize(4000, 3000));
    t.datei("bilder/klein.jpg", kodiert(zweifarbig(640, 480), "jpeg"));
    zeigen(0);
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(Form2schwarz->isVisible());
    EXPECT_EQ(Bildmodus, 1);
    // Centred on the screen: (1080 - 1440) / 2 = -180, so the picture runs over the top and bottom
    // edges.
    EXPECT_EQ(f.geometry(), QRect(0, -180, 1920, 1440));
    EXPECT_EQ(f.Image1->bild().size(), QSize(1920, 1440));
    EXPECT_TRUE(Bildpuffer1.isNull()) << "decoded at the size shown";
    EXPECT_EQ(f.L_name->text(), "gross.jpg");
    // The name is filled in but stays hidden until Y or the menu shows it.
    EXPECT_FALSE(f.L_name->isVisible());

    zeigen(1);
    // Centred the same way: (1920 - 640) / 2 = 640 and (1080 - 480) / 2 = 300.
    EXPECT_EQ(f.geometry(), QRect(640, 300, 640, 480));

    // Missing files change nothing.
    Datei_Originalgroesse(ordner + "weg.jpg");
    EXPECT_EQ(p.meldungstexte(), QStringList{"Kann \"" + ordner + "weg.jpg\"nicht laden"});
    EXPECT_EQ(Bildmodus, 1);
}

TEST_F(Betrachter, VergroessernMaltNurUndHaeltStand)
{
    ordnerMit({"a.jpg"}, QSize(1000, 800));
    zeigen(0);
    // The expected percentages match ten percent per press, cut to a whole number each time: 110,
    // 121, 133, 146, 160; fifteen presses from 100 end at 409.
    for (int i = 0; i < 5; ++i)
        taste(Qt::Key_G);
    EXPECT_EQ(Zoomprozent, 160);
    EXPECT_EQ(f.size(), QSize(1600, 1280));
    EXPECT_EQ(f.Image1->bild().size(), QSize(1000, 800)) << "the enlarged picture is not made";
    taste(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Zoomprozent, 160) << "letters act without modifiers only";

    // A 24-megapixel photo survives fifteen presses; its side stays below what a window holds.
    t.datei("bilder/riesig.jpg", jpegMitBehaupteterGroesse(6000, 4000));
    // Listing the folder again picks up the new file as entry 1. Its header claims 6000 x 4000
    // while the data holds only 16 x 16 pixels, so the checks look at the window, not at decoded
    // pixels.
    Ordner_zeigen(t.ordner("bilder") + '/');
    zeigen(1);
    for (int i = 0; i < 15; ++i)
        taste(Qt::Key_G);
    EXPECT_EQ(Zoomprozent, 409);
    // 6000 * 409 / 100 = 24540 pixels wide.
    EXPECT_EQ(f.width(), 6000 * 409 / 100);
    f.repaint(); // paints only the exposed part
}

TEST_F(Betrachter, KontextmenueUndNamensfeld)
{
    // The menu's actions in order, each with its object name and text; the entry with neither name
    // nor text sits between Speichern and Diashow.
    const char* eintraege[][2] = {
        {"MI_rechts", "Rechts drehen"},
        {"MenuItem1", "Wieder normal zeigen"},
        {"MI_links", "Links drehen"},
        {"MI_next", "Nächstes Bild                       Taste Pfeil nach unten"},
        {"MI_vorhergehendesBild", "Vorhergehenden Bild          Taste Pfeil nach oben"},
        {"MI_heller", "Vorübergehend heller (für Beamer!)"},
        {"MI_nameeinblenden", "Name ein-/ausblenden"},
        {"MenuItem2", ""},
        {"MI_form3Bildbeschriften", "Beschriften"},
        {"MenuItem3", "Bild zum Einfügen in ein anderes Bild vormerken"},
        {"MI_groesser", "Bild 10% größer"},
        {"MI_loeschen", "Bild löschen"},
        {"MI_speichernetc", "Speichern ..."},
        {"", ""},
        {"MI_diashow", "Diashow"},
        {"MI_praesentation", "Präsentation mit Vorschau"},
    };
    const QList<QAction*> aktionen = f.PopupMenu1->actions();
    ASSERT_EQ(aktionen.size(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(aktionen[i]->objectName(), eintraege[i][0]);
        EXPECT_EQ(aktionen[i]->text(), QString(eintraege[i][1]));
    }
    EXPECT_TRUE(f.MenuItem2->isSeparator());
    EXPECT_TRUE(f.MI_form3Bildbeschriften->isEnabled());
    EXPECT_EQ(f.L_name->font().pixelSize(), 19);

    ordnerMit({"a.jpg"});
    zeigen(0);
    taste(Qt::Key_Y);
    EXPECT_TRUE(f.L_name->isVisible());
    // The first click on the name asks whether to hide it and gets No, so the name stays; the
    // second click gets Yes.
    p.frageAntworten = {false, true};
    QTest::mouseClick(f.L_name, Qt::LeftButton);
    EXPECT_TRUE(f.L_name->isVisible());
    QTest::mouseClick(f.L_name, Qt::LeftButton);
    EXPECT_FALSE(f.L_name->isVisible());
    ASSERT_EQ(p.fragen.size(), 2);
    EXPECT_EQ(p.fragen[0].frage, "Ausblenden");
    EXPECT_EQ(p.fragen[0].details, "Mit Taste \"Y\" ein- und ausblenden möglich.");
}

TEST_F(Betrachter, TastenDrehenBlaetternUndVerlassen)
{
    const QString ordner = ordnerMit({"a.jpg", "b.jpg"}, QSize(4000, 2000));
    zeigen(0);
    // Three questions are asked by the keys up to N, and each is answered No.
    p.frageAntworten = {false, false, false};
    taste(Qt::Key_R);
    // Turned right, the red left half of the 4000 x 2000 picture lies at the top of the 2000 x
    // 4000 buffer; fitted by height, 2000 * 1080 / 4000 = 540 wide.
    EXPECT_EQ(Bildpuffer1.size(), QSize(2000, 4000));
    EXPECT_TRUE(aehnlich(Bildpuffer1.pixel(1000, 100), Qt::red)) << "turned right";
    EXPECT_EQ(f.size(), QSize(540, 1080)) << "fitted again";
    taste(Qt::Key_L);
    taste(Qt::Key_L);
    // One right turn and two left turns make one left turn from the start, so red ends at the
    // bottom.
    EXPECT_TRUE(aehnlich(Bildpuffer1.pixel(1000, 3900), Qt::red)) << "turns add up";
    taste(Qt::Key_N);
    // After N the buffer has the file's own size again; fitted by width, 2000 * 1920 / 4000 = 960
    // high.
    EXPECT_EQ(Bildpuffer1.size(), QSize(4000, 2000));
    EXPECT_EQ(f.size(), QSize(1920, 960));
    EXPECT_EQ(p.fragen.size(), 3);

    // Brightening only in screen size; keypad 3 shows the full size.
    taste(Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(Bildmodus, 2);
    // At full size the window is centred too: (1920 - 4000) / 2 = -1040 and (1080 - 2000) / 2 =
    // -460.
    EXPECT_EQ(f.geometry(), QRect(-1040, -460, 4000, 2000));
    taste(Qt::Key_H);
    EXPECT_EQ(p.hinweise.last().first,
              "Vorübergehend heller: Nur im Modus \"Bildschirmgröße möglich");
    taste(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(Bildmodus, 1);

    // Dragging moves the viewer by the mouse's way.
    const QPoint vorher = f.pos();
    QTest::mousePress(f.Image1, Qt::LeftButton, {}, QPoint(100, 100));
    // The move event carries the held left button and goes straight to the image, between the
    // press and the release.
    QMouseEvent zug(QEvent::MouseMove, QPointF(130, 90), f.Image1->mapToGlobal(QPointF(130, 90)),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Image1, &zug);
    QTest::mouseRelease(f.Image1, Qt::LeftButton, {}, QPoint(130, 90));
    EXPECT_EQ(f.pos(), vorher + QPoint(30, -10));

    taste(Qt::Key_Down);
    // Changing the picture completes later, so the test waits until the current picture is b.jpg.
    EXPECT_TRUE(warteBis([&] { return kelvo::aktuellesBild() == ordner + "b.jpg"; }));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.L_name->text(), "b.jpg");

    // Escape leaves the viewer entirely and returns to the small preview, titled with the picture
    // last shown.
    taste(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(Form2schwarz->isVisible());
    EXPECT_EQ(Bildmodus, 0);
    EXPECT_TRUE(Form2kl->isVisible());
    EXPECT_EQ(Form2kl->windowTitle(), "Bildvorschau    " + ordner + "b.jpg");
}

TEST_F(Betrachter, LoeschenDesLetztenZeigtDasVorigeUndSchliesstZuletzt)
{
    const QString ordner = ordnerMit({"a.jpg", "b.jpg"});
    zeigen(1);
    // Both deletions are confirmed: deleting b shows a, and deleting a leaves nothing to show, so
    // the viewer closes.
    p.frageAntworten = {true, true};
    taste(Qt::Key_X);
    EXPECT_FALSE(QFileInfo::exists(ordner + "b.jpg"));
    EXPECT_EQ(kelvo::aktuellesBild(), ordner + "a.jpg");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Bildmodus, 1);
    taste(Qt::Key_X);
    EXPECT_FALSE(QFileInfo::exists(ordner + "a.jpg"));
    EXPECT_FALSE(f.isVisible()) << "nothing left to show";
    EXPECT_EQ(Form1->ListBox_Bild->anzahl(), 0);
    EXPECT_EQ(p.fragen.size(), 2);
    EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join("|").toStdString();

    // The file gone before X: no question, nothing moved.
    taste(Qt::Key_X);
    EXPECT_EQ(p.fragen.size(), 2);
}

TEST_F(Betrachter, HellerNurMitErgebnis)
{
    ordnerMit({"a.jpg"}, QSize(64, 48));
    // Brightening runs a helper program for real; each case supplies a different shell script as
    // that program.
    p.programmeAusfuehren = true;
    const struct {
        const char* name;
        QByteArray skript;
        bool hell;
    } faelle[] = {
        {"fertig", "cp \"$(dirname \"$0\")/hell.bmp\" \"$(dirname \"$0\")/tmp2.bmp\"", true},
        {"abgebrochen", "exit 0", false},
        {"Status 1", "cp \"$(dirname \"$0\")/hell.bmp\" \"$(dirname \"$0\")/tmp2.bmp\"; exit 1",
         false},
    };
    for (const auto& fall : faelle) {
        // Every helper asked for gets this case's script; kelvox is removed so that an earlier
        // case's script is not left in place.
        kelvo::setzeHilfsprogrammquelle(
            [&fall](const QString&) { return "#!/bin/sh\n" + fall.skript + "\n"; });
        QFile::remove(kelvo::hilfsprogrammPfad("kelvox"));
        // The editor program works in its own folder.
        const QString ordner = QFileInfo(Hilfsprogramm_Pfad()).absolutePath() + '/';
        zeigen(0);
        // The script copies this white hell.bmp to tmp2.bmp, so a white pixel in the viewer shows
        // that the result was used.
        QImage weiss(64, 48, QImage::Format_RGB32);
        weiss.fill(Qt::white);
        QFile hell(ordner + "hell.bmp");
        ASSERT_TRUE(hell.open(QIODevice::WriteOnly));
        hell.write(kodiert(weiss, "bmp"));
        hell.close();
        p.hinweise.clear();
        // The result counts only when the script ends with status 0 and leaves tmp2.bmp: exit 0
        // without the file, and a copy that ends with status 1, both end in the hint with 500.
        taste(Qt::Key_H);
        const QImage gezeigt = f.Image1->bild();
        EXPECT_EQ(aehnlich(gezeigt.pixel(5, 5), Qt::white), fall.hell) << fall.name;
        EXPECT_EQ(p.hinweise.isEmpty(), fall.hell) << fall.name;
        if (!fall.hell) {
            EXPECT_EQ(p.hinweise.last(), std::make_pair(QString("Heller klappt nicht!"), 500));
        }
        // No script writes tmp1.bmp, so the 64 x 48 file found there after every case comes from
        // the viewer.
        EXPECT_EQ(QImage(ordner + "tmp1.bmp").size(), QSize(64, 48)) << fall.name;
    }
    EXPECT_TRUE(Bildpuffer1.isNull() || aehnlich(Bildpuffer1.pixel(5, 5), Qt::red))
        << "the picture itself is not brightened";
}

TEST_F(Betrachter, VierteldrehungenSindVerlustfreiUndBehaltenExif)
{
    const QImage bild = muster(64, 48);
    const QString pfad = t.datei("bilder/foto.jpg", jpegMitExif(bild, 1));
    Ordner_zeigen(t.ordner("bilder") + '/');
    const QImage vorher = gelesen(pfad);
    zeigen(0);
    // Each R is answered Yes, so every turn is written to the file, and width and height swap each
    // time.
    p.frageAntworten = {true, true, true, true};
    for (int i = 0; i < 4; ++i) {
        taste(Qt::Key_R);
        const QSize erwartet = i % 2 == 0 ? QSize(48, 64) : QSize(64, 48);
        EXPECT_EQ(gelesen(pfad).size(), erwartet) << i;
    }
    const QByteArray nachher = Testordner::lesen(pfad);
    // Exact equality, not a bound: four lossless quarter turns must give back the very same
    // decoded pixels.
    EXPECT_EQ(gelesen(pfad), vorher) << "four turns give exactly the original pixels";
    EXPECT_TRUE(nachher.contains("2016:05:20 10:37:00"));
    EXPECT_EQ(kelvo::exifOrientierung(nachher), 1);
    EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join("|").toStdString();

    // A photo stored lying (orientation 6) is saved standing, orientation 1.
    const QByteArray liegend = jpegMitExif(bild, 6);
    const QString gedreht = t.datei("liegend.jpg", liegend);
    const QImage stehend = gelesen(gedreht);
    // The turned data is compared with the lying file read upright by its orientation tag,
    // allowing up to 4 per channel.
    const QByteArray aufrecht = kelvo::jpegVerlustfreiDrehen(liegend, 0);
    t.datei("aufrecht.jpg", aufrecht);
    EXPECT_LE(abweichung(gelesen(t.pfad("aufrecht.jpg")), stehend), 4)
        << "the same picture (chroma upsampling may round differently)";
    EXPECT_EQ(kelvo::exifOrientierung(aufrecht), 1);

    // A size off the block grid is encoded again (never cut), EXIF kept.
    EXPECT_TRUE(kelvo::jpegVerlustfreiDrehen(jpegMitExif(muster(50, 30), 1), 1).isEmpty());
    // 50 x 30 is no multiple of the 8-pixel JPEG block, so the lossless turn above returns nothing
    // and the viewer has to encode the picture again.
    const QString krumm = t.datei("bilder/krumm.jpg", jpegMitExif(zweifarbig(50, 30), 1));
    Ordner_zeigen(t.ordner("bilder") + '/');
    // krumm.jpg is entry 1, after foto.jpg, and is shown by its path.
    Form1->ListBox_Bild->setItemIndex(1);
    Datei_Bildschirmgroesse(krumm);
    p.frageAntworten = {true};
    taste(Qt::Key_L);
    EXPECT_EQ(gelesen(krumm).size(), QSize(30, 50));
    EXPECT_TRUE(Testordner::lesen(krumm).contains("2016:05:20 10:37:00"));
    // Turned left, the red left half of 50 x 30 lies at the bottom of the 30 x 50 result: red at y
    // = 46, blue at y = 3.
    EXPECT_TRUE(aehnlich(gelesen(krumm).pixel(15, 46), Qt::red)) << "the left half went down";
    EXPECT_TRUE(aehnlich(gelesen(krumm).pixel(15, 3), Qt::blue));
}

} // namespace
