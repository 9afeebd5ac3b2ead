#include "platform/forms/dialogfenster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Handles events until bedingung holds; false only after a limit far beyond any notice.
bool bisDann(const std::function<bool()>& bedingung)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The notice returns at once: while it is up, a posted event is handled; it goes after its
// time, not before.
TEST(Hinweis, ProgrammAntwortetWaehrendDesHinweises)
{
    TForm9einblenden hinweis;
    QElapsedTimer uhr;
    uhr.start();
    hinweis.einblenden(QStringLiteral("Größe: 3 Datum: 2014_07_09"), 1500);
    ASSERT_TRUE(hinweis.isVisible());
    EXPECT_EQ(hinweis.L_einblenden->text(), QStringLiteral(" Größe: 3 Datum: 2014_07_09 "));

    bool behandelt = false;
    bool dabeiSichtbar = false;
    QTimer::singleShot(0, [&] {
        behandelt = true;
        dabeiSichtbar = hinweis.isVisible();
    });
    ASSERT_TRUE(bisDann([&] { return behandelt; }));
    EXPECT_TRUE(dabeiSichtbar);

    ASSERT_TRUE(bisDann([&] { return !hinweis.isVisible(); }));
    EXPECT_GE(uhr.elapsed(), 1500);
}

// Notices asked for in a row are shown one after the other, each for its time; a step that
// waits for them runs once the last has gone, and at once when none is up.
TEST(Hinweis, FolgeUndSchrittDanach)
{
    TForm9einblenden hinweis;
    QElapsedTimer uhr;
    uhr.start();
    hinweis.einblenden(QStringLiteral("require valid-user"), 200);
    hinweis.einblenden(QStringLiteral("require group admin"), 200);
    int danach = 0;
    bool dabeiSichtbar = true;
    hinweis.nachHinweisen([&] {
        ++danach;
        dabeiSichtbar = hinweis.isVisible();
    });
    EXPECT_EQ(hinweis.L_einblenden->text(), QStringLiteral(" require valid-user "));
    EXPECT_EQ(danach, 0);

    ASSERT_TRUE(bisDann([&] { return hinweis.L_einblenden->text() == " require group admin "; }));
    EXPECT_GE(uhr.elapsed(), 200);
    EXPECT_TRUE(hinweis.isVisible());
    EXPECT_EQ(danach, 0);

    ASSERT_TRUE(bisDann([&] { return danach > 0; }));
    EXPECT_GE(uhr.elapsed(), 400);
    EXPECT_FALSE(dabeiSichtbar);
    EXPECT_FALSE(hinweis.isVisible());

    hinweis.nachHinweisen([&] { ++danach; });
    EXPECT_EQ(danach, 2);
}

} // namespace
