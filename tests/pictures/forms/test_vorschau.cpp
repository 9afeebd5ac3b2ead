/*
 * These tests cover the picture preview window and its prompt for files too large to show at once.
 * Each test writes pictures into a test folder, lists that folder in the main window and picks an
 * entry. It then checks the preview's title, size-and-date text, shown image and buttons. The
 * program's windows are created once for the whole suite and shared by every test, so the fixture
 * hides both windows and resets the size limit before each test. After each test it restores the
 * sort mode and the full-viewer entry.
 */
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/papierkorb.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2_zuaufwendig.h"
#include "pictures/forms/tform2kl.h"

#include "../bildproben.h"
#include "fensterhilfen.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace kelvo::test;

namespace
{

class Vorschau : public KelvoTest
{
protected:
    // The windows are built once per suite rather than once per test, so any state a test leaves
    // on them carries into the next test unless the fixture resets it.
    static void SetUpTestSuite() { programmfensterErzeugen(true); }

    Vorschau()
    {
        Form2kl->hide();
        form2_zuaufwendig->hide();
        // The limit is put back to 4 because ZuGrosseDateiWartetAufBildZeigen ends with it at 1.
        // At 4, that test's file of 4 000 000 bytes is held back and its file of 3 999 999 bytes
        // is shown at once.
        form2_zuaufwendig->SpinEdit1->setValue(4);
    }
    ~Vorschau() override
    {
        // BlaetternAmEndeUndOhneAktuellenEintrag replaces the full-viewer entry with a recorder,
        // so the saved one is put back here whether or not the test finishes.
        Sortierart = 0;
        kelvo::fensterdienste().dateiBildschirmgroesse = bildschirm;
    }

    // The full viewer's entry, which a test may replace.
    const std::function<void(const QString&)> bildschirm =
        kelvo::fensterdienste().dateiBildschirmgroesse;

    // This is a reference to the shared preview window, so every test sees the same instance that
    // the main window drives.
    TForm2kl& f = *Form2kl;

    // A folder of pictures, listed in the main window.
    QString ordnerMit(const QStringList& namen, QSize groesse = QSize(30, 20))
    {
        // Each file is a two-coloured picture of the given size. The extension picks the codec:
        // PNG for ".png" and JPEG for anything else.
        for (const QString& n : namen)
            t.datei("bilder/" + n, kodiert(zweifarbig(groesse.width(), groesse.height()),
                                           n.endsWith(".png") ? "png" : "jpeg"));
        // The trailing slash lets the tests build expected paths as ordner + name, the same way
        // the window title shows them.
        const QString ordner = t.ordner("bilder") + '/';
        Ordner_zeigen(ordner);
        return ordner;
    }

    // A click on the picture list's entry i.
    void klick(int i)
    {
        // Setting the index and then calling the click handler has the same effect as a mouse
        // click on the entry.
        Form1->ListBox_Bild->setItemIndex(i);
        Form1->ListBox_BildClick();
    }
};

TEST_F(Vorschau, SteuerelementeBeschriftungenUndHinweise)
{
    // A new window is used here, not the shared one, so that earlier tests cannot change its texts
    // or enabled state.
    TForm2kl frisch;
    frisch.show();
    EXPECT_EQ(frisch.windowTitle(), "Bildvorschau (Taste 1)");
    EXPECT_EQ(frisch.objectName(), "Form2kl");
    const struct {
        const char* name;
        const char* text;
        const char* hinweis;
        bool frei;
    } knoepfe[] = {
        {"SpeedButton1", "", "Nächstes Bild", true},
        {"SpeedButton2", "", "Vorhergehendes Bild", true},
        {"BB_alle_ausg_bilder_speichern", "",
         "Ausgewähltes Bild oder alle ausgewählten Bilder speichern.\r\nSie können dabei die "
         "Bildgröße verkleinern.",
         true},
        {"Button1", "Bildschirm", "Maximal Bildschirmgröße (wird auch mit Taste \"2\" aufgerufen)",
         true},
        {"Button2", "Original",
         "Bild wird in Originalgröße gezeigt  (wird auch mit Taste \"3\" aufgerufen)", true},
        {"B_Bild_bearbeiten", "Bearbeiten",
         "Bild bearbeiten  (wird auch mit Taste \"4\" aufgerufen)", true},
        {"B_temp_speichern", "=>", "Bild temporär speichern (Siehe \"Bearbeiten Erweitert\")",
         true},
        {"SP_links", "", "Links drehen um 90°", true},
        {"Button3", "↑", "Originallage", true},
        {"SP_rechts", "", "Rechts drehen um 90°", true},
        {"Button4", "Drucken", "", true},
        {"B_loeschen", "Löschden", "", true},
    };
    // Starting at -1 lets the first button sit at x 0. Each later button must lie strictly to the
    // right of the one before, so the table's order is also the on-screen order from left to
    // right.
    int links = -1;
    for (const auto& k : knoepfe) {
        auto* b = frisch.findChild<QAbstractButton*>(k.name);
        ASSERT_TRUE(b) << k.name;
        EXPECT_EQ(b->text(), QString(k.text)) << k.name;
        EXPECT_EQ(b->toolTip(), QString(k.hinweis)) << k.name;
        EXPECT_EQ(b->isEnabled(), k.frei) << k.name;
        // A button must have a picture exactly when its text is empty.
        EXPECT_EQ(QString(k.text).isEmpty(), !b->icon().isNull()) << k.name << " has a picture";
        EXPECT_GT(b->x(), links) << k.name << " left to right";
        links = b->x();
    }
    EXPECT_EQ(frisch.findChild<QWidget*>("Panel1")->toolTip(), "Recht drehen um 90° ");
    EXPECT_EQ(frisch.findChild<QLabel*>("L_groesse")->text(), "Größe des Bildes in Pixel");
    EXPECT_TRUE(frisch.findChild<QWidget*>("Image1"));

    auto& z = *form2_zuaufwendig;
    EXPECT_EQ(z.size(), QSize(376, 149));
    EXPECT_TRUE(z.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(z.Label4->text(), "   Bild wird sofort gezeigt, wenn Größe kleiner");
    EXPECT_EQ(z.Label3->text(), "   Das Lades des Bildes erfordert etwas Geduld");
    EXPECT_EQ(z.Label5->text(), "MB");
    EXPECT_EQ(z.Button1->text(), "Bild zeigen");
    EXPECT_EQ(z.Label6->text(), "Nicht zeigen");
    EXPECT_EQ(z.SpinEdit1->minimum(), 1);
}

TEST_F(Vorschau, ListenklickZeigtDasBildMitGroesseUndDatum)
{
    const QString ordner = ordnerMit({"a.jpg", "b.jpg"});
    QFile datei(ordner + "a.jpg");
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    // A fixed modification time makes the date part of the size text predictable: "20.05.2016
    // 10:37".
    datei.setFileTime(QDateTime(QDate(2016, 5, 20), QTime(10, 37)),
                      QFileDevice::FileModificationTime);
    datei.close();
    // The menu entry is disabled first, so the check further down shows that the click itself
    // enabled it.
    Form1->menuEintrag("MI_bildfenster")->setEnabled(false);
    klick(0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Bildvorschau    " + ordner + "a.jpg");
    EXPECT_EQ(f.L_groesse->text(),
              "30x20 " + Dateigroesse_Text(ordner + "a.jpg") + "    20.05.2016     10:37");
    EXPECT_TRUE(Form1->menuEintrag("MI_bildfenster")->isEnabled());
    EXPECT_EQ(Einstellung_lesen("Zuletzt gezeigtes Bild (vollstaendiger Pfad)"), ordner + "a.jpg");
    // Small pictures are shown unscaled, at the top left, beside the main window.
    EXPECT_EQ(f.Image1->bild().size(), QSize(30, 20));
    EXPECT_EQ(f.Image1->pos(), QPoint(0, 0));
    // With a 30 x 20 picture the window still fills the space beside the main window, less 15
    // pixels in each direction.
    EXPECT_EQ(f.size(), QSize(1920 - Form1->width() - 15, 1080 - 15));
}

TEST_F(Vorschau, GrosseBilderWerdenEingepasstUndHochkantAufrecht)
{
    // Area 1920 - main window - 20 wide, 1025 high.
    const int a = 1920 - Form1->width() - 20;
    t.datei("bilder/quer.jpg", kodiert(zweifarbig(4000, 3000), "jpeg"));
    t.datei("bilder/hoch.jpg", jpegMitOrientierung(zweifarbig(4000, 3000), 6));
    Ordner_zeigen(t.ordner("bilder") + '/');
    // Because the area is wider than 4:3, a 4000 x 3000 picture is limited by its height. That
    // gives 1025 × 4000 / 3000 = 1366 (integer division) by 1025.
    ASSERT_GT(a * 3, 1025 * 4) << "an area wider than 4:3";
    // The list is sorted by name, so hoch.jpg is entry 0 and quer.jpg is entry 1.
    klick(1); // quer.jpg: the whole picture, bound by the area's height
    EXPECT_EQ(f.Image1->bild().size(), QSize(1025 * 4000 / 3000, 1025));
    EXPECT_EQ(f.Image1->size(), f.Image1->bild().size());
    EXPECT_EQ(f.L_groesse->text().section(' ', 0, 0), "4000x3000");
    // Bildpuffer1 stays empty because the preview decodes only a scaled-down copy.
    EXPECT_TRUE(Bildpuffer1.isNull()) << "the preview decodes only the shown size";

    klick(0); // hoch.jpg, stored lying, shown standing
    // Orientation 6 turns the stored 4000 x 3000 picture upright to 3000 x 4000, so the shown size
    // is 1025 × 3000 / 4000 = 768 by 1025.
    EXPECT_EQ(f.Image1->bild().size(), QSize(1025 * 3000 / 4000, 1025));
    EXPECT_EQ(f.L_groesse->text().section(' ', 0, 0), "3000x4000");
    const QImage& b = f.Image1->bild();
    // The left half of the stored picture, which is red, ends up on top after the turn to the
    // right.
    EXPECT_TRUE(aehnlich(b.pixel(b.width() / 2, 10), Qt::red));
    EXPECT_TRUE(aehnlich(b.pixel(b.width() / 2, b.height() - 10), Qt::blue));
}

TEST_F(Vorschau, ZuGrosseDateiWartetAufBildZeigen)
{
    // Bytes after the end of a JPEG are ignored by the codec: real pictures of exact sizes.
    QByteArray jpeg = kodiert(zweifarbig(30, 20), "jpeg");
    // Zero bytes pad the files to exactly 4 000 000 and 3 999 999 bytes, one on each side of the
    // limit of 4.
    t.datei("bilder/gross.jpg", jpeg + QByteArray(4000000 - jpeg.size(), '\0'));
    t.datei("bilder/knapp.jpg", jpeg + QByteArray(3999999 - jpeg.size(), '\0'));
    const QString ordner = t.ordner("bilder") + '/';
    Ordner_zeigen(ordner);

    klick(1); // knapp.jpg
    EXPECT_FALSE(form2_zuaufwendig->isVisible());
    EXPECT_EQ(f.windowTitle(), "Bildvorschau    " + ordner + "knapp.jpg");

    klick(0); // gross.jpg
    auto& z = *form2_zuaufwendig;
    EXPECT_TRUE(z.isVisible());
    // grosse_Datei holds the path of the held-back file until "Bild zeigen" is clicked.
    EXPECT_EQ(grosse_Datei, ordner + "gross.jpg");
    EXPECT_EQ(z.Label1->text(), "   gross.jpg");
    EXPECT_EQ(z.Label2->text(), "   Größe   4MB");
    EXPECT_EQ(f.windowTitle(), "Bildvorschau    " + ordner + "knapp.jpg") << "not loaded yet";
    EXPECT_EQ(z.pos(), QPoint(Form1->width() + 25, 0));

    z.Button1->click();
    EXPECT_FALSE(z.isVisible());
    // After the held-back picture is shown, the limit reads 5 instead of 4.
    EXPECT_EQ(z.SpinEdit1->value(), 5);
    EXPECT_EQ(f.windowTitle(), "Bildvorschau    " + ordner + "gross.jpg");
    EXPECT_TRUE(f.L_groesse->text().startsWith("30x20 "));

    // Outside the preview no size is taken, so nothing is held back.
    z.SpinEdit1->setValue(1);
    Bildmodus = 3;
    EXPECT_FALSE(zu_gross(0, ordner + "gross.jpg"));
    Bildvorschau(ordner + "gross.jpg");
    EXPECT_FALSE(z.isVisible());
}

TEST_F(Vorschau, MegabyteTexte)
{
    // The digits are grouped by spaces, with a comma and three decimals after it. The decimals are
    // rounded (12 345,678901 becomes 12 345,679) and left out when they are zero.
    EXPECT_EQ(Tform2_zuaufwendig::megabyteText(4000000), "  4");
    EXPECT_EQ(Tform2_zuaufwendig::megabyteText(4123456), "  4,123");
    EXPECT_EQ(Tform2_zuaufwendig::megabyteText(12345678901), " 12 345,679");
}

TEST_F(Vorschau, BlaetternAmEndeUndOhneAktuellenEintrag)
{
    const QString ordner = ordnerMit({"a.jpg", "b.jpg", "c.jpg"});
    // With no current entry, paging forward starts at entry 0.
    Form1->ListBox_Bild->setItemIndex(-1);
    naechstes_Bild();
    EXPECT_EQ(Form1->ListBox_Bild->itemIndex(), 0);
    EXPECT_EQ(f.windowTitle(), "Bildvorschau    " + ordner + "a.jpg");

    klick(2);
    naechstes_Bild();
    ASSERT_FALSE(p.hinweise.isEmpty());
    EXPECT_EQ(p.hinweise.last(), std::make_pair(QString("Kein weiteres Bild vorhanden"), 500));
    EXPECT_EQ(Form1->ListBox_Bild->itemIndex(), 2);

    // The arrow keys page; the digit keys of the main keyboard do nothing.
    QString gezeigt;
    // The replacement records the path instead of opening the full viewer, so the keypad digit can
    // be checked.
    kelvo::fensterdienste().dateiBildschirmgroesse = [&](const QString& pfad) { gezeigt = pfad; };
    QTest::keyClick(&f, Qt::Key_Up);
    EXPECT_TRUE(warteBis([&] { return f.windowTitle() == "Bildvorschau    " + ordner + "b.jpg"; }));
    // Even with a button focused, Up still pages back to entry 0.
    QTest::keyClick(f.B_loeschen, Qt::Key_Up); // the window sees keys before its controls
    EXPECT_EQ(Form1->ListBox_Bild->itemIndex(), 0);
    vorheriges_Bild();
    EXPECT_EQ(p.hinweise.last(), std::make_pair(QString("Dies ist das erste Bild"), 500));
    // Space pages forward, from entry 0 to entry 1.
    QTest::keyClick(&f, Qt::Key_Space);
    EXPECT_EQ(Form1->ListBox_Bild->itemIndex(), 1);
    // The main keyboard's 2 is ignored. Only the keypad's 2 opens the full viewer for the shown
    // picture.
    QTest::keyClick(&f, Qt::Key_2);
    EXPECT_TRUE(gezeigt.isEmpty());
    QTest::keyClick(&f, Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(gezeigt, ordner + "b.jpg");
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// Keys pressed faster than pictures load, in the preview and in the main window's picture
// list: eight Down keys wait while the first picture loads. They page together, and the
// preview ends on the list's current entry.
TEST_F(Vorschau, SchnellesBlaetternEndetAufDemAktuellenEintrag)
{
    QStringList namen;
    for (int i = 0; i < 12; ++i)
        namen << QString("b%1.jpg").arg(i, 2, 10, QChar('0'));
    // Pictures of 1200 x 900 are large enough that loading takes time while the keys queue up.
    const QString ordner = ordnerMit(namen, QSize(1200, 900));
    // The same run is done twice: once with the keys sent to the preview window and once with them
    // sent to the main window's list.
    for (QWidget* ziel : {static_cast<QWidget*>(&f), static_cast<QWidget*>(Form1->ListBox_Bild)}) {
        // Each pass starts at entry 1, so eight Down keys should end on entry 9.
        klick(1);
        ASSERT_TRUE(f.isVisible());
        QStringList gezeigt;
        // Every title change is counted as one picture shown.
        const auto verbindung = QObject::connect(&f, &QWidget::windowTitleChanged,
                                                 [&](const QString& titel) { gezeigt << titel; });
        // The key events are posted, not sent, so all eight are already waiting while the first
        // picture loads.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::postEvent(
                ziel, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        const QString erwartet = "Bildvorschau    " + ordner + namen[9];
        const std::string wo = ziel->objectName().toStdString();
        EXPECT_TRUE(warteBis([&] { return f.windowTitle() == erwartet; }))
            << wo << ": " << f.windowTitle().toStdString();
        // Any events still pending are handled before the checks, so a late load cannot change the
        // title after the check has passed.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QObject::disconnect(verbindung);
        EXPECT_EQ(f.windowTitle().toStdString(), erwartet.toStdString()) << wo;
        EXPECT_EQ(Form1->ListBox_Bild->itemIndex(), 9) << wo;
        EXPECT_EQ(Einstellung_lesen("Zuletzt gezeigtes Bild (vollstaendiger Pfad)").toStdString(),
                  (ordner + namen[9]).toStdString())
            << wo << ": the commands act on the picture shown";
        EXPECT_LT(gezeigt.size(), 8) << "the keys that waited page together";
    }
}

// On a scaled screen the picture is fitted and drawn in device pixels. ctest runs this test
// a second time with QT_SCALE_FACTOR=1.5.
TEST_F(Vorschau, BildInGeraetepixeln)
{
    const qreal faktor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    ASSERT_EQ(f.devicePixelRatioF(), faktor);
    ordnerMit({"quer.jpg"}, QSize(4000, 3000));
    klick(0);
    const QImage& b = f.Image1->bild();
    const QSize flaeche = f.bildflaeche();
    // This is the area in device pixels; with a factor of 1.5, an area 1000 wide becomes 1500.
    const QSize geraet(qRound(flaeche.width() * faktor), qRound(flaeche.height() * faktor));
    EXPECT_EQ(b.size(), kelvo::vorschauGroesse(QSize(4000, 3000), geraet));
    EXPECT_EQ(b.devicePixelRatio(), faktor);
    // The widget size is in logical pixels, which is the image size divided by the factor.
    EXPECT_EQ(f.Image1->size(), (QSizeF(b.size()) / faktor).toSize());
    EXPECT_LE(f.Image1->height(), flaeche.height()) << "nothing cut";
}

TEST_F(Vorschau, DrehenUndSpeichernSchreibtJpegNebenPng)
{
    const QString ordner = ordnerMit({"foto.png"}, QSize(2000, 1000));
    klick(0);
    const QByteArray png = Testordner::lesen(ordner + "foto.png");
    // The first answer accepts "So abspeichern".
    p.frageAntworten = {true, false};
    f.SP_links->click();
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "So abspeichern");
    EXPECT_EQ(p.fragen[0].details, "Abgespeichert wird das Originalbild - so gedreht - als "
                                   "JPG-Datei. eine vorhandene Datei gleichen Namens wird "
                                   "überschrieben.");
    // The PNG stays untouched, and the turned picture goes into a JPEG next to it.
    EXPECT_EQ(Testordner::lesen(ordner + "foto.png"), png);
    EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join("|").toStdString();
    const QImage jpeg(ordner + "foto.jpg");
    // A left turn of 2000 x 1000 gives 1000 x 2000.
    ASSERT_EQ(jpeg.size(), QSize(1000, 2000)) << "the full picture, turned";
    EXPECT_TRUE(aehnlich(jpeg.pixel(500, 1900), Qt::red)) << "the left half went down";
    EXPECT_EQ(Bildpuffer1.size(), QSize(1000, 2000));
    // The shown copy is fitted to the area's height of 1025.
    EXPECT_EQ(f.Image1->bild().height(), 1025);
    EXPECT_EQ(Form1->ListBox_Bild->anzahl(), 2) << "the new JPEG is listed";

    // A second turn adds up, "↑" brings back the original position.
    f.SP_links->click();
    // Two left turns together make half a turn, so the size goes back to 2000 x 1000 and the red
    // half moves to the right.
    EXPECT_EQ(Bildpuffer1.size(), QSize(2000, 1000));
    EXPECT_TRUE(aehnlich(Bildpuffer1.pixel(1900, 500), Qt::red));
    f.Button3->click();
    // "↑" puts the red half back on the left, where it was in the original.
    EXPECT_TRUE(aehnlich(Bildpuffer1.pixel(100, 500), Qt::red));
}

TEST_F(Vorschau, LoeschenVerschiebtInDenPapierkorbUndZeigtDasNaechste)
{
    const QString ordner = ordnerMit({"a.jpg", "b.jpg"});
    klick(0);
    const QByteArray inhalt = Testordner::lesen(ordner + "a.jpg");
    // The target name in the bin is worked out before deleting, while the file still exists.
    const QString ziel = Papierkorb_Bildname(ordner + "a.jpg");
    p.frageAntworten = {true};
    f.B_loeschen->click();
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "Bild wirklich löschen");
    EXPECT_EQ(p.fragen[0].details, "Das Bild \"" + ordner +
                                       "a.jpg\"wird dann in den Papierkorb als \"" + ziel +
                                       "\" verschoben");
    EXPECT_FALSE(QFileInfo::exists(ordner + "a.jpg"));
    EXPECT_EQ(Testordner::lesen(ziel), inhalt);
    // After the deletion the preview moves on to the next picture, b.jpg.
    EXPECT_EQ(f.windowTitle(), "Bildvorschau    " + ordner + "b.jpg");
    EXPECT_EQ(Form1->ListBox_Bild->anzahl(), 1) << "the lists are refreshed";
    EXPECT_EQ(Form1->ListBox_Bild->itemIndex(), 0);
}

TEST_F(Vorschau, DefektesBildZeigtDasFehlerbild)
{
    t.datei("bilder/kaputt.jpg", "kein Bild, nur Text");
    Ordner_zeigen(t.ordner("bilder") + '/');
    klick(0);
    // A file no codec can read shows the 800 x 400 error picture, and the size text reports that
    // picture's size.
    EXPECT_EQ(f.L_groesse->text().section(' ', 0, 0), "800x400");
    EXPECT_EQ(f.Image1->bild().size(), QSize(800, 400));
}

} // namespace

namespace
{

TEST_F(Vorschau, VormerkenUndOriginallageNehmenDasVolleBild)
{
    const QString ordner = ordnerMit({"gross.jpg"}, QSize(4000, 3000));
    klick(0);
    ASSERT_TRUE(Bildpuffer1.isNull());
    // The picture was never turned, so it is shown again at its preview size of 1366 x 1025.
    f.Button3->click(); // never turned: shows the same picture again
    EXPECT_EQ(f.Image1->bild().size(), QSize(1025 * 4000 / 3000, 1025));
    // Saving for later loads the full picture, even though only the scaled preview had been
    // decoded.
    f.B_temp_speichern->click();
    EXPECT_EQ(QImage(t.pfad("programm/kelvo_tmp1.bmp")).size(), QSize(4000, 3000));
}

TEST_F(Vorschau, BildAusAnderemOrdnerWechseltDenOrdnerDesHauptfensters)
{
    ordnerMit({"a.jpg"});
    t.datei("anderswo/b.jpg", kodiert(zweifarbig(30, 20), "jpeg"));
    // The picture lies outside the folder the main window lists.
    Bildvorschau(t.pfad("anderswo/b.jpg"));
    EXPECT_EQ(aktueller_Ordner(), t.pfad("anderswo/"));
    EXPECT_EQ(f.windowTitle(), "Bildvorschau    " + t.pfad("anderswo/b.jpg"));
}

} // namespace

// The save button opens the batch dialog for several selected pictures and the save dialog,
// with the picture and its file, for one.
TEST_F(Vorschau, SpeichernEinesOderMehrererBilder)
{
    auto& dienste = kelvo::fensterdienste();
    // The real services are kept here and put back at the end of the test.
    const auto einzeln = dienste.speichernOeffnen;
    const auto stapel = dienste.stapelOeffnen;
    QSize gespeichert;
    QString quelle;
    QStringList pfade;
    dienste.speichernOeffnen = [&](const QImage& bild, const QString& q) {
        gespeichert = bild.size();
        quelle = q;
    };
    dienste.stapelOeffnen = [&](const QStringList& p) { pfade = p; };
    const QString ordner = ordnerMit({"a.jpg", "b.jpg", "c.jpg"}, QSize(40, 30));
    klick(0);
    f.BB_alle_ausg_bilder_speichern->click();
    // With only one picture selected, the single-save dialog gets the full-size picture and its
    // file.
    EXPECT_EQ(gespeichert, QSize(40, 30));
    EXPECT_EQ(quelle, ordner + "a.jpg");
    EXPECT_TRUE(pfade.isEmpty());
    // Selecting entry 2 adds it to the selection while entry 0 stays selected, so the batch dialog
    // gets both files.
    Form1->ListBox_Bild->auswaehlen(2, true);
    f.BB_alle_ausg_bilder_speichern->click();
    EXPECT_EQ(pfade, QStringList({ordner + "a.jpg", ordner + "c.jpg"}));
    dienste.speichernOeffnen = einzeln;
    dienste.stapelOeffnen = stapel;
}
