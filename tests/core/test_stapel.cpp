/*
 * Tests Stapellauf, which runs the items of a Stapelauftrag on worker threads and hands each
 * result back through fertig on the starting thread, in index order. It then calls ende once per
 * phase and sends beendet once the run is over. The tests cover error texts and exceptions, three
 * ways of halting, phases chained from ende including an empty one, a nested event loop inside
 * fertig, and destruction mid-way. laufAbwarten runs the events until the run ends.
 */
#include "core/stapel.h"
#include "laufende.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>
#include <vector>

using kelvo::Stapelauftrag;

namespace
{

// Work of uneven length, so that later items often finish before earlier ones.
void rechnen(int nummer)
{
    // volatile keeps the loop from being dropped as dead code.
    volatile double x = 0;
    // The length depends on (nummer·7919) mod 13: item 0 does nothing, and item 1 gives 2 × 20000
    // turns.
    for (int i = 0; i < ((nummer * 7919) % 13) * 20000; ++i)
        x = x + i;
}

} // namespace

namespace
{

// The events of a run, recorded in the order they came.
struct Mitschrift {
    QStringList ereignisse;
    int beendet = 0;
    // Records each beendet signal, so a test can check that it came exactly once and after every
    // ende.
    void verbinden(kelvo::Stapellauf& lauf)
    {
        QObject::connect(&lauf, &kelvo::Stapellauf::beendet, [this] {
            ereignisse << QStringLiteral("beendet");
            ++beendet;
        });
    }
};

} // namespace

TEST(Stapellauf, KehrtSofortZurueckUndGibtAufDemEigenenThreadInReihenfolgeZurueck)
{
    std::vector<int> reihenfolge;
    std::vector<std::thread::id> fertigThread;
    std::vector<kelvo::Stapelergebnis> enden;
    kelvo::Stapellauf lauf;
    Mitschrift m;
    m.verbinden(lauf);
    Stapelauftrag a;
    a.anzahl = 60;
    a.threads = 4;
    // Item 7 returns an error text and item 31 throws; both texts end up in fehler, in index
    // order.
    a.arbeit = [](int i) -> QString {
        rechnen(i);
        if (i == 7)
            return QStringLiteral("sieben");
        if (i == 31)
            throw std::runtime_error("einunddreissig");
        return QString();
    };
    // Each result comes back on the test's own thread, and the text is empty for every item but 7
    // and 31.
    a.fertig = [&](int i, const QString& f) {
        reihenfolge.push_back(i);
        fertigThread.push_back(std::this_thread::get_id());
        EXPECT_EQ(f.isEmpty(), i != 7 && i != 31) << i;
        return true;
    };
    a.ende = [&](const kelvo::Stapelergebnis& e) { enden.push_back(e); };
    // starten returns before any item is handed back, and a second start while running is refused.
    ASSERT_TRUE(lauf.starten(a));
    // Nothing is handed back before the caller is back in the event loop.
    EXPECT_TRUE(lauf.laeuft());
    EXPECT_TRUE(reihenfolge.empty());
    EXPECT_FALSE(lauf.starten(a));
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));

    ASSERT_EQ(reihenfolge.size(), 60u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(reihenfolge[size_t(i)], i);
    for (const auto& t : fertigThread)
        EXPECT_EQ(t, std::this_thread::get_id());
    ASSERT_EQ(enden.size(), 1u);
    EXPECT_EQ(enden[0].erledigt, 60);
    EXPECT_FALSE(enden[0].angehalten);
    EXPECT_EQ(enden[0].fehler,
              QStringList({QStringLiteral("sieben"), QStringLiteral("einunddreissig")}));
    EXPECT_EQ(m.beendet, 1);
}

// Item 5 stops the run by the halt flag, by fertig returning false, or by anhalten. With vorlauf
// 4, items 0 to 5 and at most four more are handed back, and every started item is handed back.
TEST(Stapellauf, AnhaltenStartetNichtsMehrUndGibtBegonneneZurueck)
{
    enum Weg { Flagge, FertigFalsch, Anhalten };
    for (const Weg weg : {Flagge, FertigFalsch, Anhalten}) {
        std::atomic<bool> halt{false};
        std::atomic<int> begonnen{0};
        std::atomic<int> zurueck{0};
        std::atomic<int> hoechstensVoraus{0};
        kelvo::Stapelergebnis ergebnis;
        kelvo::Stapellauf lauf;
        Stapelauftrag a;
        a.anzahl = 200;
        a.threads = 3;
        a.vorlauf = 4;
        a.halt = &halt;
        a.arbeit = [&](int i) {
            ++begonnen;
            // How far ahead of the handed-back count this work starts. The loop raises the shared
            // maximum, and compare_exchange_weak reloads h whenever another thread has changed it.
            const int voraus = i - zurueck.load();
            for (int h = hoechstensVoraus.load();
                 voraus > h && !hoechstensVoraus.compare_exchange_weak(h, voraus);)
                ;
            rechnen(i);
            return QString();
        };
        a.fertig = [&](int i, const QString&) {
            ++zurueck;
            if (i == 5 && weg == Flagge)
                halt = true;
            if (i == 5 && weg == Anhalten)
                lauf.anhalten();
            return weg != FertigFalsch || i != 5;
        };
        a.ende = [&](const kelvo::Stapelergebnis& e) {
            ergebnis = e;
            // A stopped run takes no further phase.
            if (weg == Anhalten) {
                // After anhalten, starting a further phase from ende is refused.
                EXPECT_FALSE(lauf.starten(a));
            }
        };
        ASSERT_TRUE(lauf.starten(a));
        ASSERT_TRUE(kelvo::test::laufAbwarten(lauf)) << weg;
        EXPECT_TRUE(ergebnis.angehalten) << weg;
        // Items 0 to 5 are always handed back, and at most vorlauf = 4 beyond them.
        EXPECT_GE(ergebnis.erledigt, 6) << weg;
        EXPECT_LE(ergebnis.erledigt, 6 + 4) << weg;
        EXPECT_EQ(begonnen.load(), ergebnis.erledigt) << weg;
        EXPECT_EQ(zurueck.load(), ergebnis.erledigt) << weg;
        EXPECT_LE(hoechstensVoraus.load(), 4) << weg;
    }
}

// ende may start the next phase, and the run ends, with beendet sent, only after the last phase.
// An empty phase ends like any other, from the event loop after starten has returned.
TEST(Stapellauf, PhasenFolgenAufeinanderAuchLeere)
{
    kelvo::Stapellauf lauf;
    Mitschrift m;
    m.verbinden(lauf);
    // Builds a phase with no thread count set, whose fertig records name:index.
    const auto phase = [&m](int name, int anzahl) {
        Stapelauftrag a;
        a.anzahl = anzahl;
        a.arbeit = [](int i) {
            rechnen(i);
            return QString();
        };
        a.fertig = [&m, name](int i, const QString&) {
            m.ereignisse << QStringLiteral("%1:%2").arg(name).arg(i);
            return true;
        };
        return a;
    };
    Stapelauftrag erste = phase(1, 3);
    erste.ende = [&](const kelvo::Stapelergebnis& e) {
        m.ereignisse << QStringLiteral("ende1 %1").arg(e.erledigt);
        Stapelauftrag leere = phase(2, 0);
        leere.ende = [&](const kelvo::Stapelergebnis&) {
            m.ereignisse << QStringLiteral("ende2");
            Stapelauftrag dritte = phase(3, 2);
            dritte.ende = [&](const kelvo::Stapelergebnis&) { m.ereignisse << "ende3"; };
            EXPECT_TRUE(lauf.starten(dritte));
        };
        EXPECT_TRUE(lauf.starten(leere));
        // The empty phase ends from the event loop, not inside starten.
        m.ereignisse << QStringLiteral("gestartet2");
    };
    ASSERT_TRUE(lauf.starten(erste));
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));
    // ende1 3 shows erledigt counting the three items, and gestartet2 before ende2 shows the empty
    // phase did not end inside starten.
    EXPECT_EQ(m.ereignisse.join(' '), "1:0 1:1 1:2 ende1 3 gestartet2 ende2 3:0 3:1 ende3 beendet");
    EXPECT_EQ(m.beendet, 1);
}

// fertig that asks a question runs the events meanwhile; the results that come in then wait for
// it, so none is handed back inside another and the order holds.
TEST(Stapellauf, FrageImFertigHaeltDieReihenfolge)
{
    kelvo::Stapellauf lauf;
    std::atomic<int> gearbeitet{0};
    std::vector<int> reihenfolge;
    int tiefe = 0;
    int tiefste = 0;
    Stapelauftrag a;
    a.anzahl = 12;
    a.threads = 3;
    a.vorlauf = 6;
    a.arbeit = [&](int) {
        ++gearbeitet;
        return QString();
    };
    a.fertig = [&](int i, const QString&) {
        tiefste = std::max(tiefste, ++tiefe);
        reihenfolge.push_back(i);
        // As a modal window would: events run until the items started ahead are done.
        if (i == 2) {
            // Waits until at least 2 + vorlauf items have been worked, so their results arrive
            // while fertig for item 2 is still open; tiefste staying 1 shows none was handed back
            // inside it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return gearbeitet.load() >= 2 + 6; }, 60000));
        }
        --tiefe;
        return true;
    };
    ASSERT_TRUE(lauf.starten(a));
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));
    EXPECT_EQ(tiefste, 1);
    ASSERT_EQ(reihenfolge.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(reihenfolge[size_t(i)], i);
}

// Destroyed mid-way (a window closed, the program quit): the items in flight finish their work
// before the destructor returns, and nothing is handed back after it.
TEST(Stapellauf, ZerstoerenWartetAufBegonneneUndGibtNichtsMehrZurueck)
{
    // The counters outlive lauf, so they can be read after its destructor has run.
    std::atomic<int> begonnen{0};
    std::atomic<int> gearbeitet{0};
    int zurueck = 0;
    {
        kelvo::Stapellauf lauf;
        Stapelauftrag a;
        a.anzahl = 1000;
        a.threads = 2;
        a.arbeit = [&](int i) {
            ++begonnen;
            rechnen(i + 1);
            rechnen(i + 2);
            ++gearbeitet;
            return QString();
        };
        a.fertig = [&](int, const QString&) {
            ++zurueck;
            return true;
        };
        ASSERT_TRUE(lauf.starten(a));
        // Waits for three results, so the run is destroyed mid-way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return zurueck >= 3; }, 60000));
    }
    // Every started item finished its work before the destructor returned.
    EXPECT_EQ(gearbeitet.load(), begonnen.load());
    const int danach = zurueck;
    EXPECT_LT(danach, 1000);
    // Any result still queued would be delivered here; zurueck staying the same shows none is.
    QCoreApplication::processEvents();
    EXPECT_EQ(zurueck, danach);
}
