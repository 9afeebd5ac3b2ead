// Run with two offscreen screens side by side (tests/data/zwei_bildschirme.json): A at
// (0, 0) 1024 x 768 with the main window, B at (1024, 0) 800 x 600.

#include "app/forms/form1.h"
#include "app/forms/tform9einstellungen.h"
#include "core/bildhilfen.h"
#include "core/einstellungen.h"
#include "core/programm.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/forms/schonersperre.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2diashow.h"

#include "../bildproben.h"
#include "fensterhilfen.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QComboBox>
#include <QDBusConnection>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QWindow>

using namespace kelvo::test;

namespace
{

const QRect schirmA(0, 0, 1024, 768);
const QRect schirmB(1024, 0, 800, 600);

// Each test starts with the viewer closed, Bildmodus 0 and the main window on A, and ends with the
// show window deleted and the second-monitor mode off, because the main window and these globals
// are created once and shared by every test in the suite.
class Diashow : public KelvoTest
{
protected:
    static void SetUpTestSuite() { programmfensterErzeugen(true); }
    void SetUp() override
    {
        // Without two screens the choice between A and B cannot be observed, so the test is
        // skipped rather than failed.
        if (QGuiApplication::screens().size() < 2)
            GTEST_SKIP() << "braucht die zwei Bildschirme aus zwei_bildschirme.json (über ctest)";
        p.monitore = {schirmA, schirmB};
        Form1->move(0, 0);
        Form2bild->schliessen();
        // Bildmodus is reset because the tests read it after a show ends: 0 when the show came
        // from the list, 1 when it came from the viewer.
        Bildmodus = 0;
        neu_laden = true;
        // No change by the clock while a test steps by hand.
        Einstellung_schreiben(kelvo::schluesselDiashowSekunden, "60");
    }
    void TearDown() override
    {
        delete Form2diashow;
        // The flag outlives the fixture object; one test sets it to move the show to B.
        Zweitmonitor_Modus = false;
    }

    // Pictures a.jpg … of the sizes given, listed in the main window.
    QString ordnerMit(const QList<QSize>& groessen)
    {
        // The name's letter is 'a' plus the index, so three sizes give a.jpg, b.jpg and c.jpg, and
        // the tests take list row i to hold the i-th letter, as row 1 showing "b.jpg" expects.
        for (int i = 0; i < groessen.size(); ++i)
            t.datei(QStringLiteral("bilder/%1.jpg").arg(QChar(u'a' + i)),
                    kodiert(zweifarbig(groessen[i].width(), groessen[i].height()), "jpeg"));
        const QString ordner = t.ordner("bilder") + '/';
        Ordner_zeigen(ordner);
        return ordner;
    }
    TForm2diashow& ausDerListe(int zeile)
    {
        // The selected row is where the show starts: after ausDerListe(2) the tests wait for
        // zeigt(2).
        Form1->ListBox_Bild->setItemIndex(zeile);
        Form1->menuEintrag(QStringLiteral("MI2_diashow"))->trigger();
        EXPECT_NE(Form2diashow, nullptr);
        return *Form2diashow;
    }
    static bool zeigt(int i)
    {
        // A wait, not a check, because a picture counts as shown only after it is decoded; the
        // null test lets it run before the show window exists.
        return warteBis([i] { return Form2diashow && Form2diashow->diashow().gezeigt() == i; });
    }
    static bool naechstesBereit()
    {
        kelvo::Diashow& d = Form2diashow->diashow();
        // index(position, 1) is the picture one step ahead of the current one; waiting until it is
        // decoded lets a following Right key be checked at once, as the tests do.
        return warteBis([&d] { return d.bereit(d.index(d.position(), 1)); });
    }
    static void taste(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
};

TEST_F(Diashow, AufDemGewaehltenSchirmInBildschirmgroesse)
{
    ordnerMit({{1600, 1200}, {300, 200}});
    Einstellung_schreiben(kelvo::schluesselDiashowBildschirm, "B");
    TForm2diashow& f = ausDerListe(0);
    // The screen is taken from the setting by name; the window handle's own screen is waited for
    // separately, so its placement need not be done when ausDerListe returns.
    EXPECT_EQ(f.schirm()->name(), "B");
    ASSERT_TRUE(warteBis([&f] { return f.windowHandle()->screen()->name() == "B"; }));
    EXPECT_EQ(f.geometry(), schirmB);
    ASSERT_TRUE(zeigt(0));
    // Fitted to B as the viewer fits it; the small one is never enlarged.
    EXPECT_EQ(f.bild().size(), kelvo::bildschirmGroesse({1600, 1200}, schirmB.size()));
    ASSERT_TRUE(naechstesBereit());
    taste(&f, Qt::Key_Right);
    EXPECT_EQ(f.bild().size(), QSize(300, 200));
}

TEST_F(Diashow, EinFehlenderSchirmFaelltAufDenDesBetrachters)
{
    ordnerMit({{40, 30}});
    Einstellung_schreiben(kelvo::schluesselDiashowBildschirm, "Beamer");
    // "Beamer" names no connected screen, so the show falls back to the viewer's screen, A, where
    // SetUp moved the main window.
    EXPECT_EQ(ausDerListe(0).schirm()->name(), "A");
    delete Form2diashow;
    // In the second-monitor mode the viewer is on the other screen, and so is the show.
    Zweitmonitor_Modus = true;
    TForm2diashow& f = ausDerListe(0);
    EXPECT_EQ(f.schirm()->name(), "B");
    EXPECT_EQ(f.geometry(), schirmB);
}

TEST_F(Diashow, PraesentationAusDemBetrachterAufDemAnderenSchirm)
{
    const QString ordner = ordnerMit({{64, 48}, {48, 64}, {50, 50}});
    Form1->ListBox_Bild->setItemIndex(1);
    Form1->ListBox_BildClick();
    Datei_Bildschirmgroesse(ordner + "b.jpg");
    ASSERT_TRUE(Form2bild->isVisible());
    // The popup is never opened here; emitting aboutToShow by hand gives its entries the enabled
    // state they get before showing, so MI_praesentation can be checked and triggered.
    Form2bild->PopupMenu1->aboutToShow();
    ASSERT_TRUE(Form2bild->MI_praesentation->isEnabled());
    Form2bild->MI_praesentation->trigger();
    ASSERT_NE(Form2diashow, nullptr);
    EXPECT_FALSE(Form2bild->isVisible());
    TForm2diashow& f = *Form2diashow;
    // The show itself stays on A, the viewer's screen; only the presenter's window v goes to B and
    // must fit inside it.
    EXPECT_EQ(f.schirm()->name(), "A");
    TForm2praesentation* v = f.praesentation();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(warteBis([v] { return v->windowHandle()->screen()->name() == "B"; }));
    EXPECT_TRUE(schirmB.contains(v->geometry()));

    ASSERT_TRUE(zeigt(1));
    ASSERT_TRUE(naechstesBereit());
    v->aktualisieren();
    EXPECT_EQ(v->L_name->text(), "b.jpg");
    // Position is one-based: index 1 of three pictures reads "2 / 3".
    EXPECT_EQ(v->L_position->text(), "2 / 3");
    EXPECT_EQ(v->L_zeit->text(), "0:00");
    EXPECT_EQ(v->Image_jetzt->bild().size(), QSize(48, 64));
    EXPECT_EQ(v->Image_naechstes->bild().size(), QSize(50, 50));
    // The clock p.uhr is moved 65 seconds on instead of waiting, and 65 s reads as minutes and
    // two-digit seconds, "1:05".
    p.uhr = p.uhr.addSecs(65);
    v->aktualisieren();
    EXPECT_EQ(v->L_zeit->text(), "1:05");

    // The keys of the presenter's window drive the show.
    taste(v, Qt::Key_Right);
    EXPECT_EQ(f.diashow().gezeigt(), 2);
    // The label follows the key at once, without another call to aktualisieren.
    EXPECT_EQ(v->L_position->text(), "3 / 3");
    taste(v, Qt::Key_P);
    EXPECT_TRUE(f.diashow().pausiert());
    EXPECT_EQ(v->L_intervall->text(), "Pause");
    // Escape returns to the viewer with the picture the show stopped at, and the list follows.
    taste(v, Qt::Key_Escape);
    EXPECT_EQ(Form2diashow, nullptr);
    EXPECT_TRUE(Form2bild->isVisible());
    // Bildmodus 1 and the visible viewer mark the return to the viewer; list row 2 is c.jpg, where
    // the show stopped.
    EXPECT_EQ(Bildmodus, 1);
    EXPECT_EQ(kelvo::aktuellesBild(), ordner + "c.jpg");
    EXPECT_EQ(Form1->ListBox_Bild->itemIndex(), 2);
}

TEST_F(Diashow, TastenUndRueckkehrZurListe)
{
    const QString ordner = ordnerMit({{40, 30}, {40, 30}, {40, 30}, {40, 30}});
    Einstellung_schreiben(kelvo::schluesselDiashowSekunden, "30");
    TForm2diashow& f = ausDerListe(2);
    kelvo::Diashow& d = f.diashow();
    ASSERT_TRUE(zeigt(2));
    EXPECT_EQ(d.sekunden(), 30);

    const struct {
        Qt::Key taste;
        int erwartet;
    } schritte[] = {{Qt::Key_Space, 3}, {Qt::Key_Right, 0}, {Qt::Key_Left, 3}, {Qt::Key_Left, 2}};
    for (const auto& s : schritte) {
        // Left finds its picture decoded only once it is asked for.
        ASSERT_TRUE(warteBis([&] { return d.bereit(d.index(d.position(), 1)); }));
        taste(&f, s.taste);
        ASSERT_TRUE(zeigt(s.erwartet)) << s.taste;
    }

    taste(&f, Qt::Key_P);
    EXPECT_TRUE(d.pausiert());
    EXPECT_EQ(f.meldung(), "Pause");
    taste(&f, Qt::Key_P);
    EXPECT_FALSE(d.pausiert());

    taste(&f, Qt::Key_Plus);
    EXPECT_EQ(d.sekunden(), 31);
    EXPECT_EQ(f.meldung(), "31 s je Bild");
    EXPECT_EQ(Einstellung_lesen(kelvo::schluesselDiashowSekunden), "31");
    // Forty presses would take 31 down to -9; the interval stops at 1, so it never goes below one
    // second.
    for (int i = 0; i < 40; ++i)
        taste(&f, Qt::Key_Minus);
    // Paused before the one second can pass.
    d.setzePause(true);
    EXPECT_EQ(d.sekunden(), 1);
    EXPECT_EQ(Einstellung_lesen(kelvo::schluesselDiashowSekunden), "1");

    // Back to the list on the picture the show stopped at, shown in the preview.
    ASSERT_TRUE(naechstesBereit());
    // From index 2, Right shows 3, d.jpg; Escape from a show started at the list returns with
    // Bildmodus 0 and row 3 selected.
    taste(&f, Qt::Key_Right);
    ASSERT_TRUE(zeigt(3));
    taste(&f, Qt::Key_Escape);
    EXPECT_EQ(Form2diashow, nullptr);
    EXPECT_EQ(Form1->ListBox_Bild->itemIndex(), 3);
    EXPECT_EQ(kelvo::aktuellesBild(), ordner + "d.jpg");
    EXPECT_EQ(Bildmodus, 0);
}

TEST_F(Diashow, UnlesbaresBildInDerMitteFuerEinIntervall)
{
    const QString ordner = ordnerMit({{40, 30}, {40, 30}, {40, 30}});
    // b.jpg is replaced after the folder was listed, so the list still holds three entries while
    // the middle file no longer decodes.
    const QString kaputt = t.datei("bilder/b.jpg", QByteArray("abgeschnitten"));
    TForm2diashow& f = ausDerListe(0);
    ASSERT_TRUE(zeigt(0));
    ASSERT_TRUE(naechstesBereit());
    // With interval 0 the show steps on by itself, so the order of the changes is observed without
    // keys.
    f.diashow().setzeTakt(0);
    QList<int> folge;
    // The error picture is compared inside the slot, while index 1 is on screen, because by the
    // time the wait ends the show has moved on.
    QObject::connect(&f.diashow(), &kelvo::Diashow::gewechselt, [&](int i) {
        folge.append(i);
        if (i == 1) {
            QImage fehler;
            Fehlerbild(fehler, kaputt, QStringLiteral("Datei konnte nicht geladen werden!"));
            EXPECT_EQ(f.bild(), fehler.convertToFormat(QImage::Format_RGB32));
        }
    });
    ASSERT_TRUE(warteBis([&] { return folge.size() >= 3; }));
    // 1, 2, 0: the unreadable picture takes its turn like the others, and the show continues past
    // it and wraps to the first.
    EXPECT_EQ(folge.mid(0, 3), (QList<int>{1, 2, 0}));
    // No message box and no question, so nothing halts the show.
    EXPECT_TRUE(p.meldungen.isEmpty());
    EXPECT_TRUE(p.fragen.isEmpty());
}

TEST_F(Diashow, DasNaechsteBildIstSchonDekodiertWennEsDranIst)
{
    const QList<QSize> groessen{{1600, 1200}, {1200, 1600}, {1600, 1200}, {800, 600}};
    ordnerMit(groessen);
    QMutex schutz;
    int dekodiert = 0, aufDerOberflaeche = 0;
    // The real loader for A's size is wrapped, so every decode is counted and its thread recorded
    // before the actual work.
    const auto echt = kelvo::Diashow::bildschirmLader(schirmA.size(), 1.0);
    Form1->ListBox_Bild->setItemIndex(0);
    Diashow_starten(kelvo::diashowfolgeDerListe(), kelvo::Diashowherkunft::Liste, false,
                    [&](const QString& pfad) {
                        {
                            QMutexLocker sperre(&schutz);
                            ++dekodiert;
                            // A decode on the GUI thread is counted separately; the test expects
                            // none, so every picture is decoded on another thread.
                            if (QThread::currentThread() == qApp->thread())
                                ++aufDerOberflaeche;
                        }
                        return echt(pfad);
                    });
    TForm2diashow& f = *Form2diashow;
    ASSERT_TRUE(zeigt(0));
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(naechstesBereit());
        // The key shows the next picture at once: nothing left to decode when its turn comes.
        taste(&f, Qt::Key_Right);
        EXPECT_EQ(f.diashow().gezeigt(), i);
        EXPECT_EQ(f.bild().size(), kelvo::bildschirmGroesse(groessen[i], schirmA.size()));
        // At most three decoded pictures are held at once, however far the show has gone.
        EXPECT_LE(f.diashow().gehalten(), 3);
    }
    QMutexLocker sperre(&schutz);
    // At least one decode for each of the four pictures; extra decodes do not fail the test.
    EXPECT_GE(dekodiert, 4);
    EXPECT_EQ(aufDerOberflaeche, 0);
}

TEST_F(Diashow, ZeigerVerschwindetUndUeberblenden)
{
    ordnerMit({{40, 30}, {30, 40}});
    Einstellung_schreiben(kelvo::schluesselDiashowUeberblenden, "1");
    TForm2diashow& f = ausDerListe(0);
    ASSERT_TRUE(zeigt(0));
    // The pointer goes after two seconds at rest and comes back with the mouse.
    ASSERT_TRUE(warteBis([&f] { return f.cursor().shape() == Qt::BlankCursor; }));
    // sendEvent delivers the move synchronously, so the pointer's shape can be checked right after
    // it.
    QMouseEvent bewegung(QEvent::MouseMove, QPointF(100, 100), f.mapToGlobal(QPointF(100, 100)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &bewegung);
    EXPECT_NE(f.cursor().shape(), Qt::BlankCursor);

    ASSERT_TRUE(naechstesBereit());
    taste(&f, Qt::Key_Right);
    // Right after the key the crossfade is running and the new 30 x 40 picture is already the one
    // shown; the wait then expects the fade to end by itself.
    EXPECT_TRUE(f.blendetUeber());
    EXPECT_EQ(f.bild().size(), QSize(30, 40));
    ASSERT_TRUE(warteBis([&f] { return !f.blendetUeber(); }));
}

TEST_F(Diashow, BildschirmImEinstellungsfenster)
{
    Einstellungsfenster_zeigen();
    TForm9einstellungen& e = *Form9einstellungen;
    QComboBox* cb = e.CB_diashow_bildschirm;
    // The first entry is the fallback to the viewer's screen; the connected screens follow by
    // name.
    ASSERT_EQ(cb->count(), 3);
    EXPECT_EQ(cb->itemText(0), "wie Bildbetrachter");
    EXPECT_EQ(cb->itemText(1), "A");
    EXPECT_EQ(cb->itemText(2), "B");
    EXPECT_EQ(cb->currentIndex(), 0);
    cb->setCurrentIndex(2);
    e.B_ok->click();
    EXPECT_EQ(Einstellung_lesen(kelvo::schluesselDiashowBildschirm), "B");
    EXPECT_EQ(Einstellung_lesen(kelvo::schluesselDiashowSekunden), "60");

    // A screen that is not connected stays chosen until another is.
    Einstellung_schreiben(kelvo::schluesselDiashowBildschirm, "Beamer");
    Einstellungsfenster_zeigen();
    // A saved screen that is not connected is still listed, marked and selected, so OK keeps it
    // instead of switching to another screen.
    EXPECT_EQ(cb->currentText(), "Beamer (nicht angeschlossen)");
    e.B_ok->click();
    EXPECT_EQ(Einstellung_lesen(kelvo::schluesselDiashowBildschirm), "Beamer");
    Einstellungsfenster_zeigen();
    cb->setCurrentIndex(0);
    e.B_ok->click();
    // The first entry is stored as an empty string.
    EXPECT_EQ(Einstellung_lesen(kelvo::schluesselDiashowBildschirm), "");
}

TEST_F(Diashow, TasteDImBetrachter)
{
    const QString ordner = ordnerMit({{40, 30}, {30, 40}});
    Form1->ListBox_Bild->setItemIndex(1);
    Datei_Bildschirmgroesse(ordner + "b.jpg");
    QTest::keyClick(Form2bild, Qt::Key_D);
    ASSERT_NE(Form2diashow, nullptr);
    EXPECT_FALSE(Form2bild->isVisible());
    EXPECT_EQ(Form2diashow->diashow().position(), 1);
}

// The desktop's screen saver service on a bus of the test's own.
class Schonerdienst : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList aufrufe;
public slots:
    // Returns a fixed cookie, 42, so the release can be checked to pass back the number it was
    // given.
    uint Inhibit(const QString& programm, const QString& grund)
    {
        aufrufe << "Inhibit " + programm + " " + grund;
        return 42;
    }
    void UnInhibit(uint kennung) { aufrufe << "UnInhibit " + QString::number(kennung); }
};

TEST(Schonersperre, SperrtWaehrendDerShowUndGibtFrei)
{
    QProcess bus;
    // A private session bus keeps the test off the desktop's own; with --print-address the daemon
    // writes its address as its first line of output.
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(warteBis([&bus] { return bus.canReadLine(); }));
    const QString adresse = QString::fromUtf8(bus.readLine()).trimmed();
    {
        // Two named connections to the same bus, one exporting the service and one used by the
        // client, so the calls travel over the bus as between two programs.
        QDBusConnection dienstbus = QDBusConnection::connectToBus(adresse, "schonerdienst");
        ASSERT_TRUE(dienstbus.isConnected());
        QDBusConnection kundenbus = QDBusConnection::connectToBus(adresse, "schonerkunde");

        // No service yet: nothing is granted and nothing reported.
        {
            kelvo::Schonersperre ohne(kundenbus);
            bool abgelehnt = false;
            // The refusal arrives as the abgelehnt signal, which is waited for because the call is
            // answered asynchronously.
            QObject::connect(&ohne, &kelvo::Schonersperre::abgelehnt, [&] { abgelehnt = true; });
            ASSERT_TRUE(warteBis([&] { return abgelehnt; }));
            EXPECT_FALSE(ohne.aktiv());
        }
        Schonerdienst dienst;
        ASSERT_TRUE(dienstbus.registerService("org.freedesktop.ScreenSaver"));
        ASSERT_TRUE(dienstbus.registerObject("/org/freedesktop/ScreenSaver", &dienst,
                                             QDBusConnection::ExportAllSlots));
        {
            kelvo::Schonersperre sperre(kundenbus);
            ASSERT_TRUE(warteBis([&sperre] { return sperre.aktiv(); }));
            EXPECT_EQ(dienst.aufrufe, QStringList{"Inhibit kelvo Diashow läuft"});
        }
        // The release is sent when sperre is destroyed at the end of the block and reaches the
        // service later, hence the wait for the second call.
        ASSERT_TRUE(warteBis([&dienst] { return dienst.aufrufe.size() == 2; }));
        EXPECT_EQ(dienst.aufrufe.last(), "UnInhibit 42");

        // Without a bus at all.
        kelvo::Schonersperre ohneBus(QDBusConnection(QStringLiteral("keiner")));
        EXPECT_FALSE(ohneBus.aktiv());
    }
    QDBusConnection::disconnectFromBus("schonerdienst");
    QDBusConnection::disconnectFromBus("schonerkunde");
    bus.kill();
    bus.waitForFinished();
}

} // namespace

#include "test_diashow.moc"
