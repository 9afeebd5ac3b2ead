// The editing window's tools used with the mouse: what is drawn lands where the user
// pointed in the fitted picture.

#include "kelvox/bearbeiter.h"
#include "kelvox/bildflaeche.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kelvox;

namespace
{

// Returns the smallest grey value (0 to 255) inside the rectangle, both edges included. A result
// of 255 means the area is entirely white, that is, nothing was drawn there.
int dunkelster(const QImage& b, const QRect& r)
{
    int wert = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            wert = std::min(wert, qGray(b.pixel(x, y)));
    return wert;
}

// Builds a fresh editor for each test: a white 400 x 200 picture in a 1000 x 600 window, and a 40
// x 20 blue BMP named kelvo_tmp2.bmp in the temporary folder. The insert case below expects a blue
// block of exactly that size.
class Bearbeiter : public ::testing::Test
{
protected:
    Bearbeiter()
    {
        QImage blau(40, 20, QImage::Format_RGB32);
        blau.fill(Qt::blue);
        blau.save(m_dir.filePath(QStringLiteral("kelvo_tmp2.bmp")), "BMP");
        QImage weiss(400, 200, QImage::Format_RGB32);
        weiss.fill(Qt::white);
        m_fenster = std::make_unique<TBearbeiter>(Modus::Erweitert, weiss, m_dir.path() + "/",
                                                  m_dir.filePath(QStringLiteral("tmp2.png")));
        m_fenster->resize(1000, 600);
        m_fenster->show();
        // Waits until the window is on screen; the displayed rectangle and the mouse positions
        // mean nothing before that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_fenster.get()));
        m_flaeche = m_fenster->findChild<Bildflaeche*>(QStringLiteral("Bildflaeche"));
    }

    // Where the picture point p is shown in the area.
    QPoint gezeigt(QPointF p) const
    {
        const QRectF a = m_flaeche->anzeige();
        // Both axes use one scale, shown width divided by the picture's 400 pixels, because the
        // fitted picture keeps its aspect ratio. Example: a display rectangle at (100,50) that is
        // 800 wide gives a factor of 2, so picture point (50,100) maps to (200,250).
        return (a.topLeft() + p * (a.width() / 400.0)).toPoint();
    }
    void klick(const char* name)
    {
        auto* b = m_fenster->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TBearbeiter> m_fenster;
    Bildflaeche* m_flaeche = nullptr;
};

} // namespace

TEST_F(Bearbeiter, WerkzeugeZeichnenWoDieMausHinzeigt)
{
    ASSERT_NE(m_flaeche, nullptr);
    // Every case uses one tool, checks the picture, and then undoes the change. All cases
    // therefore share one window and each starts from the same white picture.
    const struct {
        const char* name;
        std::function<void()> benutzen;
        std::function<void(const QImage&)> pruefen;
    } faelle[] = {
        {"Stift",
         [&] {
             klick("B_stift");
             QTest::mousePress(m_flaeche, Qt::LeftButton, {}, gezeigt({50, 100}));
             QTest::mouseMove(m_flaeche, gezeigt({200, 100}));
             QTest::mouseRelease(m_flaeche, Qt::LeftButton, {}, gezeigt({350, 100}));
         },
         [](const QImage& b) {
             // The stroke runs along y = 100 from x 50 to 350. Points 60, 200 and 340 lie inside
             // its ends, and the low green value at 200 shows the stroke is red rather than white.
             // Point 20 lies before the start and y 80 lies above the line.
             for (int x : {60, 200, 340})
                 EXPECT_EQ(qRed(b.pixel(x, 100)), 255) << x;
             EXPECT_LT(qGreen(b.pixel(200, 100)), 40);
             EXPECT_EQ(b.pixel(200, 80), qRgb(255, 255, 255));
             EXPECT_EQ(b.pixel(20, 100), qRgb(255, 255, 255));
         }},
        {"Text",
         [&] {
             auto* text = m_fenster->findChild<QLineEdit*>(QStringLiteral("E_text"));
             text->setText(QStringLiteral("Köln"));
             klick("B_text");
             QTest::mouseClick(m_flaeche, Qt::LeftButton, {}, gezeigt({300, 60}));
         },
         [](const QImage& b) {
             // "Köln" is placed near (300,60), so the box from x 280 to 319 and y 50 to 69 must
             // contain dark text, while the lower part of the picture stays white.
             EXPECT_LT(dunkelster(b, QRect(280, 50, 40, 20)), 60);
             EXPECT_EQ(dunkelster(b, QRect(0, 120, 400, 80)), 255) << "nothing elsewhere";
         }},
        {"Einfügen",
         [&] {
             auto* liste = m_fenster->findChild<QListWidget*>(QStringLiteral("LB_vorgemerkt"));
             // Selecting the single marked entry makes the next click on the area insert it.
             ASSERT_EQ(liste->count(), 1);
             const QRect eintrag = liste->visualItemRect(liste->item(0));
             QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, eintrag.center());
             QTest::mouseClick(m_flaeche, Qt::LeftButton, {}, gezeigt({100, 150}));
         },
         [](const QImage& b) {
             EXPECT_EQ(b.pixel(100, 150), qRgb(0, 0, 255));
             // The checks fit a 40 x 20 block centred on (100,150), covering x 80 to 119 and y 140
             // to 159. Point (83,143) lies inside it, (125,150) lies right of it and (100,165)
             // lies below it.
             EXPECT_EQ(b.pixel(83, 143), qRgb(0, 0, 255));
             EXPECT_EQ(b.pixel(125, 150), qRgb(255, 255, 255)) << "inserted at its size";
             EXPECT_EQ(b.pixel(100, 165), qRgb(255, 255, 255));
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.benutzen();
        f.pruefen(m_fenster->bild());
        klick("B_rueckgaengig");
        // The whole picture must be white again, otherwise the next case would start on leftover
        // drawing.
        EXPECT_EQ(dunkelster(m_fenster->bild(), QRect(0, 0, 400, 200)), 255) << "undone";
    }
}
