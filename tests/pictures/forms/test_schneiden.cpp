/*
 * Exercises the picture-cutting window Form3bild and the ways it is opened. Tables check the pure
 * functions for shown size, cut rectangle and proportion fields; the window tests open a picture
 * through oeffnen, place handles with markieren or drag them with synthetic mouse events through
 * ziehen, and then read Bildpuffer1, Arbeitsbild and the other windows. The external editor is
 * replaced by shell scripts written through kelvox, and screenshots come from the window system or
 * from a Portal object on a private session bus. The fixture hides the other picture windows,
 * unchecks the proportion boxes, resets the top left handle and clears the clipboard.
 */
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/hilfsprogramme.h"
#include "core/ordner.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/bildquellen.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2kl.h"
#include "pictures/forms/tform3bild.h"

#include "../bildproben.h"
#include "fensterhilfen.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace kelvo::test;

namespace
{

// A picture whose every pixel tells its place, so that a cut-out shows where it came from.
QImage muster(int w, int h)
{
    // Red is x and green y, each modulo 256, and blue holds the high bits of both: pixel (1000,
    // 300) is (232, 44, 3 << 4 | 1 = 49). Positions stay distinct up to 4095 each way, enough for
    // the 4000 x 3000 pictures used here.
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)));
    return bild;
}

// A stand-in for the desktop portal's screenshot interface: it answers every request with
// antwort and, for 0, the picture file datei, and notes whether kelvo's main window was hidden.
class Portal : public QDBusVirtualObject
{
public:
    // 0 answers with the picture; any other value, 1 in the tests, is a refusal.
    uint antwort = 0;
    QString datei;
    // The options of each request, kept so the tests can check what was asked for.
    QList<QVariantMap> optionen;
    bool hauptfensterVersteckt = false;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override
    {
        // Any other call is left unhandled by returning false.
        if (m.interface() != "org.freedesktop.portal.Screenshot" || m.member() != "Screenshot")
            return false;
        // Argument 1 is the options map; argument 0 is not looked at.
        const QVariantMap o = qdbus_cast<QVariantMap>(m.arguments().value(1));
        optionen << o;
        // Read when the request arrives, so it shows whether the main window was already hidden at
        // that moment.
        hauptfensterVersteckt = !Form1->isVisible();
        // The request path is built from the caller's unique name without its leading colon and
        // with dots as underscores, then the handle_token: ":1.7" with token "t" gives
        // .../request/1_7/t.
        QString absender = m.service().mid(1);
        absender.replace('.', '_');
        const QString anfrage = "/org/freedesktop/portal/desktop/request/" + absender + '/' +
                                o.value("handle_token").toString();
        // The reply names the request path first; the Response signal follows on that path,
        // carrying antwort and the file as a file URL.
        bus.send(m.createReply(QVariant::fromValue(QDBusObjectPath(anfrage))));
        QDBusMessage signal =
            QDBusMessage::createSignal(anfrage, "org.freedesktop.portal.Request", "Response");
        signal << antwort << QVariantMap{{"uri", QUrl::fromLocalFile(datei).toString()}};
        bus.send(signal);
        return true;
    }
};

class Schneiden : public KelvoTest
{
protected:
    static void SetUpTestSuite() { programmfensterErzeugen(true); }
    Schneiden()
    {
        // The windows and settings are shared by the whole suite, so each test starts from hidden
        // windows, unchecked proportion boxes and the default handle position.
        Form3bild->hide();
        Form2schwarz->hide();
        Form2bild->hide();
        Form2kl->hide();
        Form3bild->CB_breitformat->setChecked(false);
        Form3bild->CB_hochformat->setChecked(false);
        // T() is the toolbar's height above the picture, 26 in the positions the tests expect, so
        // the handle sits at (35, 35) on the picture.
        Form3bild->P_linksoben->move(35, f.T() + 35);
        Form1->show();
        Form1->setEnabled(true);
        QGuiApplication::clipboard()->clear();
    }

    // Opens the tool as the preview's button does, on bild as the current picture.
    void oeffnen(const QImage& bild)
    {
        // The global buffer is filled first because the tool is opened on Bildpuffer1 itself,
        // which the tests read after a cut.
        Bildpuffer1 = bild;
        f.Bildschneiden_oeffnen(Bildpuffer1);
    }
    // Puts the handles so that the marked rectangle is (x1, y1)-(x2, y2) on the shown picture.
    void markieren(int x1, int y1, int x2, int y2)
    {
        f.P_linksoben->move(x1, y1 + f.T());
        // The bottom right handle's far edge is the rectangle's corner, so its position lies h()
        // before x2, y2: with the 13-pixel handles, markieren(0, 0, 100, 100) puts it at (87, 87 +
        // T()).
        f.P_rechtsunten->move(x2 - f.h(), y2 - f.h() + f.T());
    }
    // Drags a handle with the mouse by d.
    void ziehen(QWidget* griff, QPoint d)
    {
        // (3, 3) lies inside the 13 x 13 handle, so the press lands on it.
        const QPoint start(3, 3);
        maus(griff, QEvent::MouseButtonPress, start, Qt::LeftButton);
        maus(griff, QEvent::MouseMove, start + d, Qt::LeftButton);
        maus(griff, QEvent::MouseButtonRelease, start + d, Qt::NoButton);
    }
    void maus(QWidget* w, QEvent::Type art, QPoint wo, Qt::MouseButtons gedrueckt)
    {
        // A move names no button of its own, only the held ones; press and release name the left
        // button, and the release holds none.
        const Qt::MouseButton knopf = art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(art, QPointF(wo), QPointF(w->mapToGlobal(wo)), knopf, gedrueckt,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // The picture editor program stand-in: a shell script run in the program's folder.
    QString kelvox(const QByteArray& skript)
    {
        kelvo::setzeHilfsprogrammquelle([skript](const QString&) {
            // The script changes into its own folder first, so the plain names it uses, such as
            // tmp1.png, tmp2.png and argumente, refer to files next to it.
            return "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" + skript + "\n";
        });
        QFile::remove(kelvo::hilfsprogrammPfad("kelvox"));
        // The tests put the script's input files in this folder, taking it to be the one the
        // script changes into.
        return QFileInfo(Hilfsprogramm_Pfad()).absolutePath() + '/';
    }
    void png(const QString& pfad, const QImage& bild)
    {
        QFile datei(pfad);
        // An ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(kodiert(bild, "png"));
    }

    TForm3bild& f = *Form3bild;
};

TEST_F(Schneiden, AnzeigeSchnittUndProportionRechnen)
{
    const struct {
        QSize bild;
        bool vergroessern;
        QSize gezeigt;
    } anzeige[] = {
        {{4000, 3000}, true, {1920, 1440}}, // wider than tall: the width, over the lower edge
        {{3000, 4000}, true, {810, 1080}},  // taller than wide: the height
        {{400, 300}, true, {1920, 1440}},   // small pictures are enlarged on opening
        {{400, 300}, false, {400, 300}},    // a cut-out never
        {{3000, 4000}, false, {810, 1080}},
        {{0, 0}, true, {1920, 1920}}, // no picture counts as a square
    };
    // With a 1920 x 1080 screen, 4000 x 3000 is fitted by width to 1920 x 1440, taller than the
    // screen, while 3000 x 4000 is fitted by height to 810 x 1080.
    for (const auto& a : anzeige)
        EXPECT_EQ(kelvo::schneidGroesse(a.bild, {1920, 1080}, a.vergroessern), a.gezeigt)
            << a.bild.width() << "x" << a.bild.height();

    // Shown and full size give one factor for both axes, 4000 / 1920 = 3000 / 1440 ≈ 2.083 picture
    // pixels per shown pixel.
    const QSize shown(1920, 1440), voll(4000, 3000);
    const struct {
        QPoint p1, p2;
        QRect erwartet;
    } schnitte[] = {
        {{0, 0}, {960, 540}, {0, 0, 2000, 1125}},     // r = 3000 / 1440
        {{960, 540}, {0, 0}, {0, 0, 2000, 1125}},     // crossed corners
        {{1, 0}, {2, 1}, {2, 0, 2, 2}},               // 2.083 -> 2, 4.17 -> 4
        {{-5, -5}, {2000, 1500}, {0, 0, 4000, 3000}}, // kept inside the picture
        {{100, 100}, {100, 300}, {}},                 // nothing left: refused
    };
    for (const auto& s : schnitte)
        EXPECT_EQ(kelvo::schnittRechteck(s.p1, s.p2, shown, voll), s.erwartet)
            << s.p1.x() << "," << s.p1.y();
    // Halves go to the even pixel: 3 x 1.5 = 4.5 -> 4, 5 x 1.5 = 7.5 -> 8.
    EXPECT_EQ(kelvo::schnittRechteck({3, 3}, {5, 5}, {200, 200}, {300, 300}),
              QRect(QPoint(4, 4), QPoint(7, 7)));

    // " 16 " is accepted, so spaces around a number are ignored; zero on either side, the "-" a
    // new window shows, and a decimal comma are all refused.
    const struct {
        const char *z, *n;
        bool gilt;
    } proportionen[] = {
        {"4000", "3000", true}, {" 16 ", "9", true}, {"16", "0", false},
        {"0", "9", false},      {"-", "-", false},   {"16", "9,5", false},
    };
    for (const auto& p : proportionen) {
        int z = 0, n = 0;
        EXPECT_EQ(kelvo::proportion(p.z, p.n, z, n), p.gilt) << p.z << ":" << p.n;
    }
}

TEST_F(Schneiden, FensterUndBedienelemente)
{
    // The controls as a new window has them; the program's window may have been used.
    TForm3bild frisch;
    EXPECT_EQ(frisch.windowTitle(), "Bild bearbeiten");
    EXPECT_TRUE(frisch.windowFlags() & Qt::FramelessWindowHint);
    const struct {
        QWidget* w;
        const char* name;
        const char* text;
        const char* hinweis;
    } elemente[] = {
        {frisch.B_OK, "B_OK", "OK", ""},
        {frisch.B_abbruch, "B_abbruch", "Abbruch", ""},
        {frisch.BitBtn1, "BitBtn1", "",
         "Ausgewähltes Bild oder alle ausgewählten Bilder speichern.\r\nSie können dabei die "
         "Bildgröße verkleinern."},
        {frisch.B_Wiederherstellung, "B_Wiederherstellung", "↑", ""},
        {frisch.B_schneiden, "B_schneiden", "Schneidwerkzeug", ""},
        {frisch.Label2, "Label2", "Proportional", ""},
        {frisch.CB_breitformat, "CB_breitformat", "Breit-", ""},
        {frisch.CB_hochformat, "CB_hochformat", "Hochformat", ""},
        {frisch.E_z, "E_z", "-", ""},
        {frisch.Label3, "Label3", ":", ""},
        {frisch.E_n, "E_n", "-", ""},
        {frisch.B_farbe, "B_farbe", "Erweitert", "Heller, Röter etc. Drehung um 0,1° etc."},
        {frisch.L_masse_des_ausgeschnittenen, "L_masse_des_ausgeschnittenen",
         "Breite und Höhe des ausgeschnittenen", ""},
    };
    for (const auto& e : elemente) {
        EXPECT_EQ(e.w->objectName(), e.name);
        QString text;
        // The text is read by kind of widget; any other kind is compared as an empty text.
        if (auto* b = qobject_cast<QAbstractButton*>(e.w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(e.w))
            text = l->text();
        else if (auto* t = qobject_cast<QLineEdit*>(e.w))
            text = t->text();
        EXPECT_EQ(text, QString(e.text)) << e.name;
        EXPECT_EQ(e.w->toolTip(), QString(e.hinweis)) << e.name;
    }
    EXPECT_EQ(frisch.Panel1->height(), 26);
    for (QFrame* griff : {frisch.P_linksoben, frisch.P_rechtsunten}) {
        EXPECT_EQ(griff->size(), QSize(13, 13));
        EXPECT_EQ(griff->toolTip(),
                  "Die Balken dienen zur genauen Bestimmung der Horizontalen und Vertikalen");
    }

    // Opening: the toolbar in its order, the handles and the four bars outline the rectangle.
    oeffnen(muster(640, 480));
    // Each element lies right of the one before, so the table order is the toolbar's order from
    // left to right.
    int links = -1;
    for (const auto& e : elemente) {
        const QWidget* w = f.findChild<QWidget*>(e.name);
        ASSERT_TRUE(w) << e.name;
        EXPECT_GT(w->x(), links) << e.name << " left to right";
        links = w->x();
    }
    EXPECT_EQ(f.B_schneiden->text(), "Schneiden");
    // On opening the handles are 25 pixels apart both ways.
    EXPECT_EQ(f.P_rechtsunten->pos(), f.P_linksoben->pos() + QPoint(25, 25));
    const QPoint lo = f.P_linksoben->pos(), ru = f.P_rechtsunten->pos();
    // The top and left bars start at the top left handle, 3 pixels thick, and run the screen's
    // full 1920 width and 1080 height.
    EXPECT_EQ(f.P_hor_oben->geometry(), QRect(lo.x(), lo.y(), 1920, 3));
    EXPECT_EQ(f.P_hor_links->geometry(), QRect(lo.x(), lo.y(), 3, 1080));
    // The bottom and right bars end on the far edge of the bottom right handle, ru + 13 - 1.
    EXPECT_EQ(f.P_hor_unten->geometry().right(), ru.x() + 13 - 1);
    EXPECT_EQ(f.P_hor_unten->y(), ru.y() + 13 - 1);
    EXPECT_EQ(f.P_hor_rechts->x(), ru.x() + 13 - 1);
    EXPECT_EQ(f.P_hor_rechts->geometry().bottom(), ru.y() + 13 - 1);

    // The blue square hides and brings back the handles; the cut button brings them back too.
    QTest::mouseClick(f.Label1, Qt::LeftButton);
    EXPECT_TRUE(f.P_linksoben->isHidden());
    EXPECT_TRUE(f.P_hor_oben->isHidden());
    EXPECT_EQ(f.B_schneiden->text(), "Schneidwerkzeug");
    f.B_schneiden->click();
    EXPECT_TRUE(f.P_rechtsunten->isVisible());
    EXPECT_TRUE(f.isVisible()) << "showing the handles cuts nothing";
    QTest::mouseClick(f.Label1, Qt::LeftButton);
    // Hiding and showing again puts the handles back at (35, 35) and (70, 70) on the picture,
    // below the 26-pixel toolbar.
    QTest::mouseClick(f.Label1, Qt::LeftButton);
    EXPECT_EQ(f.P_linksoben->pos(), QPoint(35, 26 + 35));
    EXPECT_EQ(f.P_rechtsunten->pos(), QPoint(70, 26 + 70));

    // Esc returns to the preview with the picture unchanged.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(Form2schwarz->isVisible());
    EXPECT_TRUE(Form2kl->isVisible());
    EXPECT_EQ(Bildmodus, 0);
}

TEST_F(Schneiden, GrossesBildInVollerAufloesungSchneiden)
{
    const QImage bild = muster(4000, 3000);
    oeffnen(bild);
    EXPECT_EQ(f.gezeigt(), QSize(1920, 1440));
    // The window is the shown height plus the 26-pixel toolbar and 10 more.
    EXPECT_EQ(f.height(), 1440 + 26 + 10);
    // Bildmodus 3 while the tool is open, back to 0 after the cut.
    EXPECT_EQ(Bildmodus, 3);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(Form2schwarz->isVisible());

    markieren(0, 0, 100, 100);
    // Dragged with the mouse to 960 x 540 shown pixels.
    ziehen(f.P_rechtsunten, QPoint(860, 440));
    EXPECT_EQ(f.P_rechtsunten->pos(), QPoint(960 - 13, 540 - 13 + 26));
    EXPECT_EQ(f.L_masse_des_ausgeschnittenen->text(), "B=960 H=540");
    f.B_schneiden->click();

    // 960 x 540 shown pixels times 4000 / 1920 give 2000 x 1125 in the picture.
    ASSERT_EQ(Bildpuffer1.size(), QSize(2000, 1125));
    EXPECT_EQ(Bildpuffer1, bild.copy(0, 0, 2000, 1125)) << "copied 1 : 1";
    // Sicherung keeps the picture as it was before the cut.
    EXPECT_EQ(f.Sicherung, bild);
    EXPECT_FALSE(f.isVisible()) << "a cut ends the tool";
    EXPECT_EQ(Bildmodus, 0);
    EXPECT_TRUE(Form2kl->isVisible());
    EXPECT_EQ(Form2kl->windowTitle(), "Bildvorschau    ");
    EXPECT_EQ(Form2kl->L_groesse->text(), "2000x1125");
    EXPECT_EQ(QImage(t.pfad("programm/kelvo_tmp1.bmp")).size(), QSize(2000, 1125))
        << "the cut-out is marked for inserting";
    EXPECT_TRUE(kelvo::bildOhneDatei());
}

TEST_F(Schneiden, KleinesBildVergroessertDerAusschnittNicht)
{
    const QImage bild = muster(400, 300);
    oeffnen(bild);
    // 400 x 300 is enlarged 4.8 times; the marked 480..1440 by 360..1080 divided by 4.8 gives x
    // 100..300 and y 75..225, the 200 x 150 copied.
    EXPECT_EQ(f.gezeigt(), QSize(1920, 1440));
    markieren(480, 360, 1440, 1080);
    f.B_schneiden->click();
    EXPECT_EQ(Bildpuffer1, bild.copy(100, 75, 200, 150));
    EXPECT_EQ(f.gezeigt(), QSize(200, 150)) << "shown unenlarged";
    // The handles move to the corners of the new picture, (0, 0) and (200, 150) less the handle
    // size, below the toolbar.
    EXPECT_EQ(f.P_linksoben->pos(), QPoint(0, 26));
    EXPECT_EQ(f.P_rechtsunten->pos(), QPoint(200 - 13, 150 + 13));
}

TEST_F(Schneiden, GriffeBleibenAufDemBildUndVerkehrteGriffe)
{
    const QImage bild = muster(4000, 3000);
    oeffnen(bild);
    markieren(100, 100, 200, 200);
    // A drag far past the picture stops the handle at its corner, (1920 - 13, 1440 - 13) plus the
    // toolbar; one up and to the left stops at (0, 0).
    ziehen(f.P_rechtsunten, QPoint(5000, 5000));
    EXPECT_EQ(f.P_rechtsunten->pos(), QPoint(1920 - 13, 1440 + 26 - 13));
    ziehen(f.P_linksoben, QPoint(-500, -500));
    EXPECT_EQ(f.P_linksoben->pos(), QPoint(0, 26));

    // The top left handle dragged past the other one: the same rectangle, cut in order.
    markieren(960, 540, 1440, 1080);
    // The top left handle goes from (960, 540) by (960, 720) to (1920, 1260), past the other
    // handle's far corner (1440, 1080); the cut takes the 480 x 180 shown pixels between them,
    // times 2.083 x 3000..4000 and y 2250..2625.
    ziehen(f.P_linksoben, QPoint(960, 720));
    EXPECT_EQ(f.P_linksoben->pos(), QPoint(1920, 1260 + 26));
    f.B_schneiden->click();
    EXPECT_EQ(Bildpuffer1, bild.copy(3000, 2250, 1000, 375));

    // Less than a pixel is no cut: the tool stays with its picture.
    oeffnen(bild);
    p.hinweise.clear();
    // Both corners at x 500 leave no width, so a hint is shown and nothing is cut.
    markieren(500, 500, 500, 700);
    f.B_schneiden->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Arbeitsbild, bild);
    EXPECT_EQ(p.hinweise.size(), 1);
}

TEST_F(Schneiden, ProportionFolgtDerHoehe)
{
    oeffnen(muster(4000, 3000));
    // Breitformat fills in the picture's own 4000 : 3000; Hochformat swaps it and unchecks
    // Breitformat, and checking Breitformat again brings 4000 : 3000 back.
    f.CB_breitformat->setChecked(true);
    EXPECT_EQ(f.E_z->text(), "4000");
    EXPECT_EQ(f.E_n->text(), "3000");
    f.CB_hochformat->setChecked(true);
    EXPECT_FALSE(f.CB_breitformat->isChecked());
    EXPECT_EQ(f.E_z->text(), "3000");
    EXPECT_EQ(f.E_n->text(), "4000");
    f.CB_breitformat->setChecked(true);

    // The handles' top edges 300 apart: the width follows, h + 400 right of the top left one.
    f.P_linksoben->move(100, 26 + 100);
    f.P_rechtsunten->move(150, 26 + 150);
    ziehen(f.P_rechtsunten, QPoint(0, 250));
    EXPECT_EQ(f.P_rechtsunten->y() - f.P_linksoben->y(), 300);
    EXPECT_EQ(f.P_rechtsunten->x(), 100 + 13 + 400);
    // Moving the top left handle keeps the proportion too.
    ziehen(f.P_linksoben, QPoint(0, 60));
    EXPECT_EQ(f.P_rechtsunten->x(), 100 + 13 + 240 * 4000 / 3000);

    // Past the picture's edge the handle stops there, proportion or not.
    f.E_z->setText("100");
    f.E_n->setText("1");
    // 100 : 1 would need a width far past 1920, so the handle stops at the right edge.
    ziehen(f.P_rechtsunten, QPoint(0, 10));
    EXPECT_EQ(f.P_rechtsunten->x(), 1920 - 13);

    // A zero or no number switches the proportion off: the handle goes where it is dragged.
    for (const char* n : {"0", "x"}) {
        f.E_n->setText(n);
        f.P_rechtsunten->move(500, 26 + 500);
        ziehen(f.P_rechtsunten, QPoint(7, 20));
        EXPECT_EQ(f.P_rechtsunten->pos(), QPoint(507, 26 + 520)) << n;
    }
}

TEST_F(Schneiden, AbbruchStelltHerOkOhneSchnittBehaelt)
{
    const QImage bild = muster(300, 200);
    oeffnen(bild);
    Bildpuffer1 = QImage(); // whatever happened meanwhile, Abbruch brings the picture back
    Form2kl->L_groesse->setText("4000x3000 von vorher");
    // Abbruch restores both the picture and the size label from when the tool was opened.
    f.B_abbruch->click();
    EXPECT_EQ(Bildpuffer1, bild);
    EXPECT_EQ(Form2kl->L_groesse->text(), "300x200");
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Form2kl->isVisible());
    EXPECT_EQ(Bildmodus, 0);

    oeffnen(bild);
    // OK without a cut keeps the picture, and it still counts as the file's.
    f.B_OK->click();
    EXPECT_EQ(Bildpuffer1, bild);
    EXPECT_EQ(Form2kl->L_groesse->text(), "300x200");
    EXPECT_FALSE(kelvo::bildOhneDatei()) << "nothing was cut";

    // "↑" opens the tool again on the picture as it came.
    oeffnen(bild);
    markieren(0, 0, 50, 50);
    f.B_Wiederherstellung->click();
    EXPECT_EQ(f.Arbeitsbild, bild);
    EXPECT_EQ(f.P_rechtsunten->pos(), f.P_linksoben->pos() + QPoint(25, 25));
}

TEST_F(Schneiden, AusschnittWirdBeimDrehenNieUeberDasOriginalGespeichert)
{
    const QByteArray original = kodiert(muster(64, 48), "jpeg");
    const QString pfad = t.datei("bilder/foto.jpg", original);
    Ordner_zeigen(t.ordner("bilder") + '/');
    Form1->ListBox_Bild->setItemIndex(0);
    Form1->ListBox_BildClick();
    ASSERT_EQ(kelvo::aktuellesBild(), pfad);
    Form2kl->B_Bild_bearbeiten->click();
    ASSERT_TRUE(f.isVisible());
    // 64 x 48 is shown enlarged 30 times at 1920 x 1440, so marking 960 x 720 cuts 32 x 24.
    markieren(0, 0, 960, 720);
    f.B_schneiden->click();
    ASSERT_EQ(Bildpuffer1.size(), QSize(32, 24));

    QList<std::pair<QImage, QString>> gespeichert;
    auto vorher = kelvo::fensterdienste().speichernOeffnen;
    // The save dialog is replaced by a recorder and restored right after the turn, before
    // gespeichert, which the lambda refers to, goes out of scope.
    kelvo::fensterdienste().speichernOeffnen = [&](const QImage& b, const QString& q) {
        gespeichert.append({b, q});
    };
    p.frageAntworten = {true};
    Form2kl->SP_rechts->click();
    kelvo::fensterdienste().speichernOeffnen = vorher;

    EXPECT_EQ(Testordner::lesen(pfad), original) << "the photo is untouched";
    ASSERT_EQ(gespeichert.size(), 1) << "the cut-out goes to the save dialog";
    // Turned right, the 32 x 24 cut-out is 24 x 32, and the dialog is offered the photo's path.
    EXPECT_EQ(gespeichert[0].first.size(), QSize(24, 32));
    EXPECT_EQ(gespeichert[0].second, pfad);
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "So abspeichern");

    // Back to the original position, the picture is the file's again and a turn saves it.
    Form2kl->Button3->click();
    EXPECT_FALSE(kelvo::bildOhneDatei());
    p.frageAntworten = {true};
    Form2kl->SP_rechts->click();
    EXPECT_NE(Testordner::lesen(pfad), original);
}

TEST_F(Schneiden, ErweiterteBearbeitungMitUndOhneErgebnis)
{
    const QImage bild = muster(120, 80);
    QImage rot(90, 60, QImage::Format_RGB32);
    rot.fill(Qt::red);
    const struct {
        const char* name;
        QByteArray skript;
        bool ergebnis;
        bool vomBetrachter;
    } faelle[] = {
        // Waits for the test's "weiter" so that the windows can be seen disabled meanwhile.
        {"angenommen",
         "echo \"$@\" > argumente; cp tmp1.png eingabe.png; "
         "while [ ! -e weiter ]; do sleep 0.05; done; cp rot.png tmp2.png",
         true, false},
        {"Beschriften im Betrachter", "echo \"$@\" > argumente; cp rot.png tmp2.png", true, true},
        {"abgebrochen", "echo \"$@\" > argumente; exit 1", false, false},
        {"Status 1 trotz Datei", "echo \"$@\" > argumente; cp rot.png tmp2.png; exit 1", false,
         false},
        {"kein Bild", "echo \"$@\" > argumente; echo kaputt > tmp2.png", false, false},
        // An old result is removed before the start and never taken.
        {"altes Ergebnis", "echo \"$@\" > argumente; exit 0", false, false},
    };
    for (const auto& fall : faelle) {
        const QString ordner = kelvox(fall.skript);
        png(ordner + "rot.png", rot);
        // tmp2.png holds red before every start, so the case whose script exits 0 without writing
        // shows that a file left from before is not taken.
        png(ordner + "tmp2.png", rot);
        // Without weiter the first script keeps waiting, so the state during the run can be
        // checked.
        QFile::remove(ordner + "weiter");
        p.hinweise.clear();
        if (fall.vomBetrachter) {
            Bildpuffer1 = bild;
            // For the viewer case the picture is put in the viewer, whose menu entry then starts
            // the editor with "beschriften".
            Form2bild->bildschirm(bild, bild.size(), QString());
            ASSERT_TRUE(Form2bild->MI_form3Bildbeschriften->isEnabled());
            Form2bild->MI_form3Bildbeschriften->trigger();
            EXPECT_FALSE(Form2bild->isVisible()) << fall.name;
        } else {
            oeffnen(bild);
            f.B_farbe->click();
        }
        // While the editor runs the tool is hidden and the run is reported as still going.
        EXPECT_TRUE(f.bearbeitungLaeuft()) << fall.name;
        EXPECT_FALSE(f.isVisible()) << fall.name;
        if (QByteArray(fall.name) == "angenommen") {
            EXPECT_FALSE(Form1->isEnabled()) << "nothing changes the picture while it runs";
            // The script copies its input tmp1.png to eingabe.png, which must equal the picture
            // that was open.
            ASSERT_TRUE(warteBis([&] { return QFileInfo::exists(ordner + "eingabe.png"); }));
            EXPECT_EQ(QImage(ordner + "eingabe.png").convertToFormat(QImage::Format_RGB32), bild);
            // Opening the temporary QFile for writing creates an empty weiter file, which ends the
            // script's wait.
            QFile(ordner + "weiter").open(QIODevice::WriteOnly);
        }
        ASSERT_TRUE(warteBis([&] { return !f.bearbeitungLaeuft(); })) << fall.name;

        // The script wrote its arguments to argumente: "erweitert" from the tool's button,
        // "beschriften" from the viewer.
        EXPECT_EQ(Testordner::lesen(ordner + "argumente").trimmed(),
                  fall.vomBetrachter ? "beschriften" : "erweitert")
            << fall.name;
        EXPECT_TRUE(Form1->isEnabled()) << fall.name;
        EXPECT_FALSE(f.isVisible()) << fall.name;
        EXPECT_FALSE(Form2schwarz->isVisible()) << fall.name;
        EXPECT_TRUE(Form2kl->isVisible()) << fall.name;
        EXPECT_EQ(Bildmodus, 0) << fall.name;
        // A result counts only with exit status 0 and a tmp2.png that decodes; it then replaces
        // the picture, which no longer matches a file.
        if (fall.ergebnis) {
            EXPECT_EQ(Bildpuffer1.convertToFormat(QImage::Format_RGB32), rot) << fall.name;
            EXPECT_TRUE(kelvo::bildOhneDatei()) << fall.name;
            EXPECT_TRUE(p.hinweise.isEmpty()) << fall.name;
        } else {
            EXPECT_EQ(Bildpuffer1, bild) << fall.name;
            // Every other case keeps the picture and gives the same hint with 500.
            EXPECT_EQ(p.hinweise, (QList<std::pair<QString, int>>{
                                      {"Erweiterte Bearbeitung abgebrochen!", 500}}))
                << fall.name;
        }
    }
}

TEST_F(Schneiden, SeiteMitUndOhneErgebnis)
{
    QImage seite(764, 1090, QImage::Format_RGB32);
    seite.fill(Qt::green);
    const QString bilder = t.ordner("bilder") + '/';
    // dina4.BMP already exists beside the current picture, so a saved page has to take another
    // name.
    t.datei("bilder/dina4.BMP", "schon da");
    Einstellung_schreiben(kelvo::schluesselAktuellesBild, bilder + "foto.jpg");

    // Without a result nothing changes.
    QString ordner = kelvox("cp tmp1.png eingabe.png; exit 1");
    Form1->menuEintrag("MI_dina4")->trigger();
    ASSERT_TRUE(warteBis([] { return Form1->isEnabled(); }));
    EXPECT_EQ(p.hinweise.last(),
              std::make_pair(QString("Erweiterte Bearbeitung abgebrochen!"), 500));
    EXPECT_EQ(kelvo::aktuellesBild(), bilder + "foto.jpg");
    EXPECT_FALSE(QFileInfo::exists(bilder + "dina4a.BMP"));
    EXPECT_FALSE(f.isVisible());
    const QImage eingabe = QImage(ordner + "eingabe.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(eingabe.size(), QSize(764, 1090));
    // The page handed to the editor is 764 x 1090, white at the corner and 254 grey at (300, 500).
    EXPECT_EQ(eingabe.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(eingabe.pixel(300, 500), qRgb(254, 254, 254));

    // With one: saved under a free name beside the current picture and opened for cutting.
    ordner = kelvox("[ $# -eq 0 ] && cp seite.png tmp2.png");
    png(ordner + "seite.png", seite);
    Form1->menuEintrag("MI_dina4")->trigger();
    ASSERT_TRUE(warteBis([&] { return f.isVisible(); }));
    // dina4.BMP is left as it was and the page is saved as dina4a.BMP, which becomes the current
    // picture.
    EXPECT_EQ(Testordner::lesen(bilder + "dina4.BMP"), "schon da");
    EXPECT_EQ(QImage(bilder + "dina4a.BMP").convertToFormat(QImage::Format_RGB32), seite);
    EXPECT_EQ(kelvo::aktuellesBild(), bilder + "dina4a.BMP");
    EXPECT_EQ(f.Arbeitsbild.convertToFormat(QImage::Format_RGB32), seite);
    EXPECT_FALSE(kelvo::bildOhneDatei());
    EXPECT_TRUE(Form1->isEnabled());
    f.B_abbruch->click();

    // No current picture: the current folder. A folder that cannot be written is reported,
    // and the page is still there to cut and save.
    Ordner_zeigen(bilder);
    Einstellung_schreiben(kelvo::schluesselAktuellesBild, QString());
    Form1->menuEintrag("MI_dina4")->trigger();
    ASSERT_TRUE(warteBis([&] { return f.isVisible(); }));
    // With dina4.BMP and dina4a.BMP in the current folder, the next free name expected is
    // dina4aa.BMP.
    EXPECT_EQ(kelvo::aktuellesBild(), aktueller_Ordner() + "dina4aa.BMP");
    f.B_abbruch->click();
    // The folder fehlt does not exist, so saving fails; the message names the intended dina4.BMP
    // path, and the page stays open as a picture without a file.
    Einstellung_schreiben(kelvo::schluesselAktuellesBild, t.pfad("fehlt/foto.jpg"));
    Form1->menuEintrag("MI_dina4")->trigger();
    ASSERT_TRUE(warteBis([&] { return f.isVisible(); }));
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_TRUE(p.meldungen[0].text.contains(t.pfad("fehlt/dina4.BMP")));
    EXPECT_TRUE(kelvo::bildOhneDatei());
    f.B_abbruch->click();
}

TEST_F(Schneiden, BildAusDerZwischenablage)
{
    const QString bilder = t.ordner("bilder") + '/';
    Einstellung_schreiben(kelvo::schluesselAktuellesBild, bilder + "foto.jpg");
    const QImage bild = muster(50, 40);
    const QString lang(2000, QChar(u'x'));
    // Text wins over an image, so "Text und Bild" is reported as text; a long text is cut to its
    // first 500 characters followed by "...", and data with neither shows that it cannot be
    // displayed.
    const struct {
        const char* name;
        std::function<void(QMimeData*)> fuellen;
        QString meldung;
    } faelle[] = {
        {"leer", [](QMimeData*) {}, "Zwischenablage ist leer"},
        {"Text", [&](QMimeData* d) { d->setText(lang); },
         "Zwischeablage enthält den Text \r" + lang.left(500) + "..."},
        {"Text und Bild",
         [&](QMimeData* d) {
             d->setText("Text");
             d->setImageData(bild);
         },
         "Zwischeablage enthält den Text \rText..."},
        {"kein Bild", [](QMimeData* d) { d->setData("application/x-kelvo", "1"); },
         "Bild kann nicht gezeigt werden."},
        {"Bild", [&](QMimeData* d) { d->setImageData(bild); }, ""},
    };
    for (const auto& fall : faelle) {
        Bildpuffer1 = QImage();
        p.meldungen.clear();
        // The clipboard takes ownership of the mime data, so it is created with new and never
        // deleted here.
        auto* inhalt = new QMimeData;
        fall.fuellen(inhalt);
        QGuiApplication::clipboard()->setMimeData(inhalt);
        Form1->menuEintrag("MI_clipboardbild")->trigger();
        EXPECT_EQ(p.meldungstexte(),
                  fall.meldung.isEmpty() ? QStringList() : QStringList{fall.meldung})
            << fall.name;
        EXPECT_EQ(f.isVisible(), fall.meldung.isEmpty()) << fall.name;
        // Only the image case opens the tool and fills Bildpuffer1; every message leaves both as
        // they were.
        EXPECT_EQ(Bildpuffer1.isNull(), !fall.meldung.isEmpty()) << fall.name;
    }
    EXPECT_EQ(f.Arbeitsbild.convertToFormat(QImage::Format_RGB32), bild);
    // The clipboard picture is named zwischenablage.bmp beside the current picture.
    EXPECT_EQ(kelvo::aktuellesBild(), bilder + "zwischenablage.bmp");
    EXPECT_FALSE(QFileInfo::exists(bilder + "zwischenablage.bmp")) << "written only when saved";
    f.B_abbruch->click();
}

TEST_F(Schneiden, BildschirmfotoOhneEigeneFenster)
{
    const QString bilder = t.ordner("bilder") + '/';
    Einstellung_schreiben(kelvo::schluesselAktuellesBild, bilder + "foto.jpg");
    kelvo::Bildschirmaufnahme& a = kelvo::Bildschirmaufnahme::instanz();
    for (const char* eintrag : {"MI_screenshot10", "MI_screenshot"}) {
        Form2kl->show();
        p.toene.clear();
        Form1->menuEintrag(eintrag)->trigger();
        // During the wait the main window and the preview are hidden.
        EXPECT_TRUE(a.laeuft()) << eintrag;
        EXPECT_FALSE(Form1->isVisible()) << eintrag;
        EXPECT_FALSE(Form2kl->isVisible()) << eintrag;
        EXPECT_TRUE(a.uhr().isActive()) << "a timer, never a blocking wait";
        // The delayed entry waits 11000 ms, the plain one 1000 ms.
        EXPECT_EQ(a.uhr().interval(), QByteArray(eintrag) == "MI_screenshot10" ? 11000 : 1000);
        EXPECT_TRUE(p.toene.isEmpty());
        // The end of the wait.
        a.aufnehmen();
        EXPECT_FALSE(a.laeuft()) << eintrag;
        EXPECT_EQ(p.toene.size(), 1) << eintrag;
        EXPECT_TRUE(Form1->isVisible()) << eintrag;
        EXPECT_TRUE(f.isVisible()) << eintrag;
        EXPECT_FALSE(f.Arbeitsbild.isNull());
        // The screenshot has the primary screen's size in device pixels, its logical size times
        // the device pixel ratio.
        EXPECT_EQ(f.Arbeitsbild.size(), QGuiApplication::primaryScreen()->size() *
                                            QGuiApplication::primaryScreen()->devicePixelRatio());
        // It is named screenshot.bmp beside the current picture and has no file yet.
        EXPECT_EQ(kelvo::aktuellesBild(), bilder + "screenshot.bmp");
        EXPECT_TRUE(kelvo::bildOhneDatei());
        f.B_abbruch->click();
    }
}

TEST_F(Schneiden, BildschirmfotoUeberDasPortal)
{
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon for a private session bus";
    QProcess bus;
    // A private session bus; the first line the daemon prints is its address.
    bus.start(daemon, {"--session", "--nofork", "--print-address"});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(warteBis([&] { return bus.canReadLine(); }));
    const QString adresse = QString::fromUtf8(bus.readLine()).trimmed();
    QDBusConnection portalseite = QDBusConnection::connectToBus(adresse, "portalseite");
    ASSERT_TRUE(portalseite.isConnected());
    Portal portal;
    // The object is registered under the portal's path and the bus name is taken, so the capture's
    // request reaches Portal::handleMessage.
    ASSERT_TRUE(portalseite.registerVirtualObject("/org/freedesktop/portal/desktop", &portal));
    ASSERT_TRUE(portalseite.registerService("org.freedesktop.portal.Desktop"));

    QImage schirm(320, 200, QImage::Format_RGB32);
    schirm.fill(Qt::darkCyan);
    portal.datei = t.pfad("Bildschirmfoto.png");
    png(portal.datei, schirm);
    const QByteArray sitzung = qgetenv("XDG_SESSION_TYPE");
    // The session type is set to wayland for the capture, and the previous value, or its absence,
    // is put back at the end.
    qputenv("XDG_SESSION_TYPE", "wayland");
    kelvo::Bildschirmaufnahme& a = kelvo::Bildschirmaufnahme::instanz();
    // The capture is pointed at the private bus; an empty address at the end resets it.
    kelvo::Bildschirmaufnahme::setzeBusadresse(adresse);

    // Taken: the portal's picture. Refused by the user: reported. No portal on the bus: what
    // the window system gives.
    const struct {
        const char* name;
        uint antwort;
        bool dienst;
        bool bild;
    } faelle[] = {
        {"aufgenommen", 0, true, true},
        {"abgelehnt", 1, true, false},
        {"kein Portal", 0, false, true},
    };
    for (const auto& fall : faelle) {
        // Only the last case gives up the bus name, so no request reaches the portal object.
        if (!fall.dienst)
            portalseite.unregisterService("org.freedesktop.portal.Desktop");
        portal.antwort = fall.antwort;
        portal.optionen.clear();
        p.meldungen.clear();
        f.Arbeitsbild = QImage();
        Form1->menuEintrag("MI_screenshot")->trigger();
        // aufnehmen ends the wait at once; the portal's answer arrives asynchronously, hence the
        // wait for laeuft to end.
        a.aufnehmen();
        ASSERT_TRUE(warteBis([&] { return !a.laeuft(); })) << fall.name;
        EXPECT_TRUE(Form1->isVisible()) << fall.name;
        EXPECT_EQ(f.isVisible(), fall.bild) << fall.name;
        EXPECT_EQ(p.meldungstexte(),
                  fall.bild ? QStringList()
                            : QStringList{"Der Bildschirm konnte nicht aufgenommen werden."})
            << fall.name;
        if (fall.dienst) {
            ASSERT_EQ(portal.optionen.size(), 1) << fall.name;
            // The request asks for no interactive dialog, and the main window is already hidden
            // when it arrives.
            EXPECT_EQ(portal.optionen[0].value("interactive"), false);
            EXPECT_TRUE(portal.hauptfensterVersteckt) << fall.name;
        }
        if (fall.bild && fall.dienst) {
            EXPECT_EQ(f.Arbeitsbild.convertToFormat(QImage::Format_RGB32), schirm);
        } else if (fall.bild) {
            // Without the portal any picture from the window system is accepted.
            EXPECT_FALSE(f.Arbeitsbild.isNull());
        }
        // The tool is closed after each case that opened it, so the next case starts with it
        // hidden.
        if (f.isVisible())
            f.B_abbruch->click();
    }

    kelvo::Bildschirmaufnahme::setzeBusadresse(QString());
    if (sitzung.isNull())
        qunsetenv("XDG_SESSION_TYPE");
    else
        qputenv("XDG_SESSION_TYPE", sitzung);
    QDBusConnection::disconnectFromBus("portalseite");
    bus.kill();
    bus.waitForFinished();
}

} // namespace
