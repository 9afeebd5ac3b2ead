#include "core/bildhilfen.h"
#include "pictures/diashow.h"

#include "bildproben.h"
#include "testordner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>

using namespace kelvo;
using namespace kelvo::test;

namespace
{

bool warteBis(const std::function<bool()>& bedingung)
{
    const QDeadlineTimer frist(30000);
    while (!bedingung()) {
        if (frist.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A loader that makes a small picture of one colour per path and notes the thread it ran on.
struct Zaehllader {
    QMutex schutz;
    QStringList geladen;
    int aufDerOberflaeche = 0;

    Diashow::Lader lader()
    {
        return [this](const QString& pfad) {
            QMutexLocker sperre(&schutz);
            geladen.append(pfad);
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++aufDerOberflaeche;
            QImage bild(8, 6, QImage::Format_RGB32);
            bild.fill(QColor::fromHsv(pfad.toInt() * 40, 200, 200));
            return bild;
        };
    }
};

Diashowfolge folge(int n, int start)
{
    Diashowfolge f;
    for (int i = 0; i < n; ++i)
        f.pfade.append(QString::number(i));
    f.start = start;
    return f;
}

} // namespace

TEST(Diashow, SekundenBleibenZwischenEinsUndSechzig)
{
    const struct {
        const char* text;
        int sekunden;
    } faelle[] = {{"", 5},    {"abc", 5}, {"0", 1},   {"-3", 1},         {"1", 1},
                  {" 7 ", 7}, {"60", 60}, {"61", 60}, {"99999999999", 5}};
    for (const auto& fall : faelle)
        EXPECT_EQ(diashowSekundenAusText(QString::fromUtf8(fall.text)), fall.sekunden) << fall.text;
}

TEST(Diashow, FolgeAusDerListe)
{
    const QStringList namen{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    const struct {
        int aktuell;
        QList<int> ausgewaehlt;
        QStringList pfade;
        int start;
    } faelle[] = {
        // One entry selected (the current one): the whole list from it.
        {2, {2}, {"/o/a.jpg", "/o/b.jpg", "/o/c.jpg", "/o/d.jpg"}, 2},
        {-1, {}, {"/o/a.jpg", "/o/b.jpg", "/o/c.jpg", "/o/d.jpg"}, 0},
        // Several selected: only those, in list order, from the current one.
        {3, {3, 1}, {"/o/b.jpg", "/o/d.jpg"}, 1},
        // The current entry is not among them: from the first selected.
        {1, {2, 0}, {"/o/a.jpg", "/o/c.jpg"}, 0},
    };
    for (const auto& fall : faelle) {
        const Diashowfolge f = diashowFolge("/o/", namen, fall.aktuell, fall.ausgewaehlt);
        EXPECT_EQ(f.pfade, fall.pfade) << fall.aktuell;
        EXPECT_EQ(f.start, fall.start) << fall.aktuell;
    }
}

TEST(Diashow, SchirmNachNamenSonstDerDesBetrachters)
{
    const QList<Schirm> schirme{{"A", QRect(0, 0, 1024, 768)}, {"B", QRect(1024, 0, 800, 600)}};
    EXPECT_EQ(diashowSchirm("B", schirme, schirme[0].geometrie), 1);
    EXPECT_EQ(diashowSchirm("A", schirme, schirme[1].geometrie), 0);
    // "wie Bildbetrachter", and a screen that is gone: the viewer's screen.
    EXPECT_EQ(diashowSchirm("", schirme, schirme[1].geometrie), 1);
    EXPECT_EQ(diashowSchirm("Beamer", schirme, schirme[1].geometrie), 1);
    EXPECT_EQ(diashowSchirm("Beamer", schirme, schirme[0].geometrie), 0);
    EXPECT_EQ(diashowSchirm("Beamer", schirme, QRect(5, 5, 10, 10)), 0);
    EXPECT_EQ(diashowSchirm("A", {}, QRect()), -1);

    EXPECT_EQ(praesentationsSchirm(1, 2), 0);
    EXPECT_EQ(praesentationsSchirm(0, 3), 1);
    EXPECT_EQ(praesentationsSchirm(0, 1), -1);
}

TEST(Diashow, Laufzeit)
{
    EXPECT_EQ(laufzeitText(0), "0:00");
    EXPECT_EQ(laufzeitText(65), "1:05");
    EXPECT_EQ(laufzeitText(3599), "59:59");
    EXPECT_EQ(laufzeitText(3600 + 62), "1:01:02");
}

TEST(Diashow, BlaetternRundUndNurDreiBilderGehalten)
{
    Zaehllader zaehler;
    Diashow d(folge(5, 3), zaehler.lader());
    d.setzeTakt(3600 * 1000);
    QList<int> gezeigt;
    int hoechstens = 0;
    QObject::connect(&d, &Diashow::gewechselt, [&](int i) {
        gezeigt.append(i);
        hoechstens = std::max(hoechstens, d.gehalten());
    });
    d.starten();
    ASSERT_TRUE(warteBis([&] { return d.gezeigt() == 3; }));

    // Each step finds its picture decoded: it is shown within the call.
    for (int erwartet : {4, 0, 1}) {
        ASSERT_TRUE(warteBis([&] { return d.bereit(d.index(d.position(), 1)); }));
        d.weiter();
        EXPECT_EQ(d.gezeigt(), erwartet);
    }
    // Back round the start. The picture before is not held: two keys pressed before it is
    // decoded go two steps, and only the second picture is shown.
    d.zurueck();
    d.zurueck();
    ASSERT_TRUE(warteBis([&] { return d.gezeigt() == 4; }));
    EXPECT_EQ(gezeigt, (QList<int>{3, 4, 0, 1, 4}));
    EXPECT_LE(hoechstens, 3);
    EXPECT_LE(d.gehalten(), 3);
    EXPECT_EQ(zaehler.aufDerOberflaeche, 0);
}

TEST(Diashow, TaktPauseUndIntervall)
{
    Zaehllader zaehler;
    Diashow d(folge(3, 0), zaehler.lader());
    EXPECT_EQ(d.sekunden(), 5);
    d.setzeSekunden(0);
    EXPECT_EQ(d.sekunden(), 1);
    d.setzeSekunden(61);
    EXPECT_EQ(d.sekunden(), 60);

    // At a 0-s interval the show runs round by itself.
    d.setzeTakt(0);
    int wechsel = 0;
    QObject::connect(&d, &Diashow::gewechselt, [&] { ++wechsel; });
    d.starten();
    ASSERT_TRUE(warteBis([&] { return wechsel >= 7; }));

    d.setzePause(true);
    const int angehalten = d.gezeigt();
    const int bisher = wechsel;
    // Everything asked for is decoded: nothing is left that could move the show on.
    ASSERT_TRUE(warteBis([&] { return d.gehalten() == 3; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(d.gezeigt(), angehalten);
    EXPECT_EQ(wechsel, bisher);
    // A step by hand still goes while paused, and the show stays paused.
    d.weiter();
    EXPECT_EQ(d.gezeigt(), d.index(angehalten, 1));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(wechsel, bisher + 1);

    d.setzePause(false);
    ASSERT_TRUE(warteBis([&] { return wechsel > bisher + 1; }));
}

class Diashowlader : public KelvoTest
{
};

TEST_F(Diashowlader, AufBildschirmgroesseUndAufrecht)
{
    const auto lader = Diashow::bildschirmLader(QSize(1920, 1080), 1.0);
    // Wider than tall: the width of the screen, standing over its edges as in the viewer.
    const QImage quer = lader(t.datei("quer.jpg", kodiert(zweifarbig(4000, 3000), "jpeg")));
    EXPECT_EQ(quer.size(), QSize(1920, 1440));
    // Stored 400 x 300, turned upright by EXIF: taller than wide, never enlarged.
    const QImage hoch = lader(t.datei("hoch.jpg", jpegMitOrientierung(zweifarbig(400, 300), 6)));
    EXPECT_EQ(hoch.size(), QSize(300, 400));
    // The red left half is on top once turned right.
    EXPECT_GT(qRed(hoch.pixel(150, 20)), 200);
    EXPECT_GT(qBlue(hoch.pixel(150, 380)), 200);

    const auto klein = Diashow::bildschirmLader(QSize(200, 150), 2.0);
    const QImage scharf = klein(t.pfad("hoch.jpg"));
    // Device pixels at twice the logical size.
    EXPECT_EQ(scharf.size(), QSize(224, 300));
    EXPECT_EQ(scharf.deviceIndependentSize(), QSizeF(112, 150));
}

TEST_F(Diashowlader, UnlesbaresGibtDasFehlerbildDesLaders)
{
    const auto lader = Diashow::bildschirmLader(QSize(1920, 1080), 1.0);
    const QString kaputt = t.datei("kaputt.jpg", QByteArray("kein Bild, nur Text"));
    QImage erwartet;
    Fehlerbild(erwartet, kaputt, QStringLiteral("Datei konnte nicht geladen werden!"));
    EXPECT_EQ(lader(kaputt), erwartet.convertToFormat(QImage::Format_RGB32));

    const QString weg = t.pfad("weg.jpg");
    Fehlerbild(erwartet, QString(),
               QStringLiteral("Datei  \"") + weg + QStringLiteral("\" existiert nicht mehr!"));
    EXPECT_EQ(lader(weg), erwartet.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(p.fragen.isEmpty());
}
