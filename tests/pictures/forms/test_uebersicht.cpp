/*
 * Tests the overview window that draws the pictures of the shown folder into rows on one sheet.
 * The fixture creates the program window once per suite. Each test then fills a temporary folder,
 * shows it, and opens the window through the menu entry. Button1 starts drawing, and the test
 * waits until drawing stops. After every test the destructor closes the window and resets
 * Sortierart to 0.
 */
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "pictures/forms/tform4uebersicht.h"

#include "../bildproben.h"
#include "fensterhilfen.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kelvo::test;

namespace
{

class Uebersicht : public KelvoTest
{
protected:
    static void SetUpTestSuite() { programmfensterErzeugen(true); }
    ~Uebersicht() override
    {
        f.Button2Click();
        Sortierart = 0;
    }

    // This reference is bound when the fixture is constructed, after SetUpTestSuite has already
    // created the program window and its forms.
    TForm4uebersicht& f = *Form4uebersicht;

    // ASSERT_TRUE here returns only from this helper, so a caller keeps running after a failed
    // assertion.
    void zeichnen()
    {
        Form1->menuEintrag("MenuItem1")->trigger();
        ASSERT_TRUE(f.isVisible());
        f.Button1->click();
        EXPECT_TRUE(warteBis([this] { return !f.zeichnet(); }));
    }
    // Red for a picture drawn there, white for the field of an unreadable one.
    QColor farbe(int zeile, int x) { return f.Image4->zeile(zeile).pixelColor(x + 100, 200); }
};

TEST_F(Uebersicht, ZeilenAusJpegBildernMitUebersprungenenEintraegen)
{
    EXPECT_EQ(f.Button1->text(), "Start");
    EXPECT_EQ(f.Button3->text(), "Stop (Esc-Taste)");
    EXPECT_EQ(f.Button2->text(), "Schließen");
    EXPECT_EQ(f.Label1->text(), "Das Fenster läßt sich mit gedrückter linker Maustaste \"ziehen\"");

    // Each of the three extension spellings has to be read as JPEG.
    for (const char* n : {"a.jpg", "c.JPG", "d.jpeg"})
        t.datei(QString("bilder/") + n, kodiert(zweifarbig(4000, 3000), "jpeg"));
    t.datei("bilder/b.png", kodiert(zweifarbig(40, 30), "png"));
    Ordner_zeigen(t.ordner("bilder") + '/');
    zeichnen();
    // 4000 x 3000 is drawn 366 wide; b.png counts towards the row: a and c, then d.
    EXPECT_TRUE(aehnlich(farbe(0, 0).rgb(), Qt::red));
    // The second picture starts at 376, which is the 366-pixel width plus a 10-pixel gap.
    EXPECT_TRUE(aehnlich(farbe(0, 376).rgb(), Qt::red));
    EXPECT_TRUE(aehnlich(f.Image4->zeile(0).pixel(376 + 300, 200), Qt::blue));
    // At 742 + 50 there is background, so the row ends after the second picture.
    EXPECT_EQ(f.Image4->zeile(0).pixelColor(742 + 50, 200), QColor(Qt::black));
    EXPECT_TRUE(aehnlich(farbe(1, 0).rgb(), Qt::red));
    EXPECT_EQ(f.Image4->height(), 2 * 275);
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_LE(f.height(), 1080) << "the window keeps the screen's size";

    // Start again draws from the top, the sheet keeps its height.
    QFile::remove(t.pfad("bilder/d.jpeg"));
    Ordner_zeigen(t.ordner("bilder") + '/');
    zeichnen();
    EXPECT_EQ(f.Image4->height(), 2 * 275);
}

TEST_F(Uebersicht, DatumslisteUndUnlesbaresBild)
{
    Sortierart = 1;
    t.datei("bilder/gut.jpg", kodiert(zweifarbig(400, 300), "jpeg"),
            QDateTime(QDate(2015, 1, 1), QTime(12, 0)));
    t.datei("bilder/kaputt.jpg", "kein Bild", QDateTime(QDate(2016, 1, 1), QTime(12, 0)));
    Ordner_zeigen(t.ordner("bilder") + '/');
    ASSERT_EQ(Form1->ListBox_Bild->anzahl(), 2);
    ASSERT_TRUE(Form1->ListBox_Bild->eintrag(0).contains(" * "));
    zeichnen();
    const bool gutZuerst = Form1->ListBox_Bild->eintrag(0).endsWith("gut.jpg");
    // The list order decides placement. Gut first puts kaputt at 366 + 10 = 376. Kaputt first puts
    // gut at 275 + 10 = 285.
    const int gut = gutZuerst ? 0 : 285, kaputt = gutZuerst ? 376 : 0;
    EXPECT_TRUE(aehnlich(farbe(0, gut).rgb(), Qt::red)) << "read through the entry's file name";
    EXPECT_EQ(farbe(0, kaputt), QColor(Qt::white)) << "a 275 x 275 field";
    EXPECT_EQ(f.Image4->zeile(0).pixelColor(kaputt + 274, 274), QColor(Qt::black)) << "framed";
}

TEST_F(Uebersicht, StopUndSchliessen)
{
    // Sixty 1600 x 1200 pictures keep drawing busy long enough for Escape to arrive mid-run.
    for (int i = 0; i < 60; ++i)
        t.datei(QString("bilder/b%1.jpg").arg(i, 2, 10, QChar('0')),
                kodiert(zweifarbig(1600, 1200), "jpeg"));
    Ordner_zeigen(t.ordner("bilder") + '/');
    Form1->menuEintrag("MenuItem1")->trigger();
    f.Button1->click();
    EXPECT_FALSE(f.Button1->isEnabled()) << "no second run while drawing";
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.Uebersicht_Stop);
    EXPECT_FALSE(f.zeichnet());
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_TRUE(p.fragen.isEmpty());

    // The first close question is answered no, so the window stays open. The second is answered
    // yes.
    p.frageAntworten = {false, true};
    QTest::keyClick(&f, Qt::Key_A);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_A);
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(p.fragen.size(), 2);
    EXPECT_EQ(p.fragen[0].frage, "Übersichtsfenster schließen?");
    EXPECT_EQ(p.fragen[0].details,
              "Sie können die Übersicht wieder über das Kontextmenü der Bilderliste zeigen.");
}

} // namespace
