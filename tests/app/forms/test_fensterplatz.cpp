// Every window of the program on small, common and scaled screens and on a second monitor: its
// frame and every control the user sees lie inside the screen's available area, or inside a
// scrolled area that does.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "editor/forms/tform3links.h"
#include "editor/forms/tform3seitenpruefung.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2kl.h"
#include "pictures/forms/tform3bild.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScreen>
#include <QWindow>

using kelvo::test::KelvoTest;
using kelvo::test::warteBis;

namespace
{

class Fensterplatz : public KelvoTest
{
protected:
    static void SetUpTestSuite() { kelvo::test::programmfensterErzeugen(true); }

    void SetUp() override
    {
        // Sizes the program derives from the monitors are those of the screens the test runs on.
        p.monitore.clear();
        p.monitore << QGuiApplication::primaryScreen()->geometry();
        for (const QScreen* s : QGuiApplication::screens())
            if (s != QGuiApplication::primaryScreen())
                p.monitore << s->geometry();
    }
};

// Content inside a scrolled area is reached by scrolling; the area itself must be in reach.
bool gerollt(const QWidget* steuerelement)
{
    for (const QWidget* w = steuerelement->parentWidget(); w && !w->isWindow();
         w = w->parentWidget()) {
        const auto* rolle = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (rolle && rolle->viewport() == w)
            return true;
    }
    return false;
}

QString rechteck(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The visible controls inside `bereich` that lie outside `frei`; also when none is visible.
QStringList steuerelementeAusserhalb(QWidget* bereich, const QRect& frei, const QString& name)
{
    QStringList fehler;
    int sichtbar = 0;
    for (QWidget* s : bereich->findChildren<QWidget*>()) {
        if (s->isWindow() || !s->isVisible())
            continue;
        ++sichtbar;
        // A picture larger than its window is cut at the window's edge, like any picture.
        if (s->inherits("kelvo::Bildflaeche") || s->inherits("kelvo::Vollbild"))
            continue;
        if (gerollt(s))
            continue;
        const QRect r(s->mapToGlobal(QPoint(0, 0)), s->size());
        if (!frei.contains(r))
            fehler << QStringLiteral("%1: %2 (%3) bei %4")
                          .arg(name, s->objectName(), s->metaObject()->className(), rechteck(r));
    }
    if (sichtbar == 0)
        fehler << name + QStringLiteral(": kein Steuerelement sichtbar");
    return fehler;
}

// What of the shown window lies outside its screen's available area; empty when nothing does.
QStringList ausserhalb(QWidget* fenster)
{
    const QRect frei = fenster->screen()->availableGeometry();
    const QString name = fenster->objectName();
    QStringList fehler;
    if (!frei.contains(fenster->frameGeometry()))
        fehler << QStringLiteral("%1: Rahmen %2 in %3")
                      .arg(name, rechteck(fenster->frameGeometry()), rechteck(frei));
    if (fenster->layout())
        fehler << steuerelementeAusserhalb(fenster, frei, name);
    return fehler;
}

// Opens the window, waits until the window system shows it and says whether it does.
bool gezeigt(QWidget* fenster, const std::function<void()>& oeffnen)
{
    oeffnen();
    const bool da = warteBis([fenster] {
        return fenster->isVisible() && fenster->windowHandle() &&
               fenster->windowHandle()->isExposed();
    });
    // The window is fitted once more when it has been framed.
    QApplication::processEvents();
    return da;
}

QStringList zeigenUndPruefen(QWidget* fenster, const std::function<void()>& oeffnen)
{
    if (!gezeigt(fenster, oeffnen))
        return {fenster->objectName() + QStringLiteral(": nicht gezeigt")};
    return ausserhalb(fenster);
}

// The windows whose commands size and place them from the screen, opened by those commands.
const QList<std::pair<QWidget**, std::function<void()>>>& befehle()
{
    static const QList<std::pair<QWidget**, std::function<void()>>> liste = {
        {reinterpret_cast<QWidget**>(&Form2kl),
         [] {
             const QImage bild(4000, 3000, QImage::Format_RGB32);
             Form2kl->zeigen(bild, bild.size(), QStringLiteral("/tmp/gross.jpg"));
         }},
        {reinterpret_cast<QWidget**>(&Form1hilfe), [] { Form1->MI_anleitungClick(); }},
        {reinterpret_cast<QWidget**>(&Form3links),
         [] { Form3links->zeigen({QStringLiteral("https://example.org/a.html")}); }},
    };
    return liste;
}

TEST_F(Fensterplatz, JedesFensterLiegtImFreienBereich)
{
    QStringList fehler;
    fehler << ausserhalb(Form1);
    for (QWidget* fenster : alle_Fenster()) {
        // The crop tool opens only inside the picture backdrop, below.
        if (fenster == Form1 || fenster == Form3bild)
            continue;
        fehler << zeigenUndPruefen(fenster, [fenster] { fenster->show(); });
        fenster->hide();
    }
    // The windows of later tools, created after the fixed ones.
    for (QWidget* fenster : {static_cast<QWidget*>(Form3seitenpruefung)}) {
        fehler << zeigenUndPruefen(fenster, [fenster] { fenster->show(); });
        fenster->hide();
    }
    for (const auto& [fenster, oeffnen] : befehle()) {
        fehler << zeigenUndPruefen(*fenster, oeffnen);
        (*fenster)->hide();
    }
    // The crop tool lies inside the picture backdrop over the whole screen; the picture is
    // dragged there, its tool bar must be in reach.
    QImage bild(3000, 2000, QImage::Format_RGB32);
    bild.fill(Qt::gray);
    EXPECT_TRUE(gezeigt(Form2schwarz, [&bild] { Form3bild->Bildschneiden_oeffnen(bild); }));
    fehler << steuerelementeAusserhalb(Form3bild->Panel1, Form2schwarz->screen()->geometry(),
                                       QStringLiteral("Form3bild"));
    Form2schwarz->hide();
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join('\n').toStdString();
}

} // namespace

TEST_F(Fensterplatz, FensterAufDemZweitenMonitorBleibenDort)
{
    const QList<QScreen*> schirme = QGuiApplication::screens();
    if (schirme.size() < 2)
        GTEST_SKIP() << "eine Konfiguration mit zwei Bildschirmen";
    QScreen* zweiter = schirme[0] == QGuiApplication::primaryScreen() ? schirme[1] : schirme[0];
    const QRect frei = zweiter->availableGeometry();
    QStringList fehler;
    for (QWidget* fenster : alle_Fenster()) {
        if (fenster == Form1 || fenster == Form3bild)
            continue;
        fehler << zeigenUndPruefen(fenster, [fenster, frei] {
            fenster->move(frei.topLeft() + QPoint(40, 40));
            fenster->show();
        });
        if (fenster->screen() != zweiter && !(fenster->windowState() & Qt::WindowFullScreen))
            fehler << fenster->objectName() + QStringLiteral(": nicht auf dem zweiten Monitor");
        fenster->hide();
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join('\n').toStdString();
}
