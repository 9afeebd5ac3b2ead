// The long picture commands return to the event loop at once and leave the GUI thread free:
// a probe timer keeps being served while they run.

#include "bildproben.h"
#include "laufende.h"
#include "pictures/galerie.h"
#include "pictures/kompression.h"
#include "testordner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <vector>

using kelvo::test::KelvoTest;

namespace
{

// A photo large enough that a run over fifty of them takes a good part of a second: a
// gradient with noise, which codes neither tiny nor huge.
QByteArray grossesFoto()
{
    QImage bild(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator zufall(5);
    for (int y = 0; y < bild.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            const int rauschen = int(zufall.bounded(48));
            zeile[x] =
                qRgb((x / 7 + rauschen) & 0xFF, (y / 5 + rauschen) & 0xFF, (x + y) / 13 & 0xFF);
        }
    }
    return kelvo::test::kodiert(bild, "jpeg", 95);
}

// Fires every 10 ms on the GUI thread and posts an event each time; a probe's delay is how
// late its tick came and how long its event then waited, whichever is larger. Only probes
// served while the run is still going count.
class Sonde
{
public:
    explicit Sonde(const kelvo::Stapellauf& lauf) : m_lauf(lauf)
    {
        m_takt.setTimerType(Qt::PreciseTimer);
        m_takt.setInterval(10);
        QObject::connect(&m_takt, &QTimer::timeout, [this] { ticken(); });
        m_uhr.start();
        m_letzterTick = 0;
        m_takt.start();
    }

    std::vector<qint64> verzoegerungen;

    qint64 median() const { return anteil(50); }
    qint64 anteil(int prozent) const
    {
        std::vector<qint64> v = verzoegerungen;
        std::sort(v.begin(), v.end());
        return v.empty() ? -1 : v[std::min(v.size() - 1, v.size() * size_t(prozent) / 100)];
    }

private:
    void ticken()
    {
        const qint64 jetzt = m_uhr.elapsed();
        const qint64 verspaetet = std::max<qint64>(0, jetzt - m_letzterTick - 10);
        m_letzterTick = jetzt;
        QMetaObject::invokeMethod(
            &m_takt,
            [this, jetzt, verspaetet] {
                if (m_lauf.laeuft())
                    verzoegerungen.push_back(std::max(verspaetet, m_uhr.elapsed() - jetzt));
            },
            Qt::QueuedConnection);
    }

    const kelvo::Stapellauf& m_lauf;
    QTimer m_takt;
    QElapsedTimer m_uhr;
    qint64 m_letzterTick = 0;
};

// The run answered: probes were served while it went (so the command had returned to the
// event loop before its end), and they were served soon. A loaded machine may stall any
// thread now and then, so the median and the 90th percentile are judged rather than the
// single worst probe.
void pruefen(const Sonde& s)
{
    ASSERT_GE(s.verzoegerungen.size(), 5u) << "kaum Proben während des Laufs";
    EXPECT_LE(s.median(), 100) << s.verzoegerungen.size();
    EXPECT_LE(s.anteil(90), 100) << s.verzoegerungen.size();
}

// Fifty copies of one large photo in the folder f, named foto00.jpg … foto49.jpg.
QStringList fuenfzigFotos(kelvo::test::Testordner& t)
{
    const QByteArray foto = grossesFoto();
    QStringList namen;
    for (int i = 0; i < 50; ++i) {
        namen << QStringLiteral("foto%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        t.datei("f/" + namen.last(), foto);
    }
    return namen;
}

} // namespace

TEST_F(KelvoTest, KompressionLaesstDenGuiThreadAntworten)
{
    const QStringList namen = fuenfzigFotos(t);
    p.eingabeAntworten = {{true, QStringLiteral("40")}};
    QString protokoll;
    kelvo::Kompressionsumgebung u;
    u.protokoll = [&protokoll](const QString& text) { protokoll = text; };
    kelvo::Stapellauf lauf;
    kelvo::JPG_Bilder_komprimieren(t.pfad("f"), namen, u, lauf);
    ASSERT_TRUE(lauf.laeuft());
    const Sonde sonde(lauf);
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));
    EXPECT_EQ(protokoll.count(QStringLiteral("alt durch neu ersetzt")), 50);
    pruefen(sonde);
}

TEST_F(KelvoTest, GalerieLaesstDenGuiThreadAntworten)
{
    fuenfzigFotos(t);
    p.frageAntworten = {true, false};
    p.eingabeAntworten = {{true, QStringLiteral("Fest")}, {true, QStringLiteral("Herbst 2014")}};
    QStringList fortschritt;
    kelvo::Galerieumgebung u;
    u.fortschritt = [&fortschritt](const QString& text) { fortschritt << text; };
    kelvo::Stapellauf lauf;
    kelvo::Bildergalerie_erzeugen(kelvo::Galeriekopf::Allgemein, t.pfad("f"), u, lauf);
    ASSERT_TRUE(lauf.laeuft());
    const Sonde sonde(lauf);
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));
    EXPECT_TRUE(p.meldungstexte().isEmpty()) << p.meldungstexte().join('\n').toStdString();
    EXPECT_EQ(QDir(t.pfad("f")).entryList({"zzz_*.html"}, QDir::Files).size(), 50);
    EXPECT_TRUE(QFileInfo::exists(t.pfad("f/herbst_2014.html")));
    pruefen(sonde);
}
