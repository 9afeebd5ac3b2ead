#include "core/stapel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using kelvo::Stapelauftrag;

namespace
{

// Work of uneven length, so that later items often finish before earlier ones.
void rechnen(int nummer)
{
    volatile double x = 0;
    for (int i = 0; i < ((nummer * 7919) % 13) * 20000; ++i)
        x = x + i;
}

} // namespace

TEST(Stapel, ErgebnisseInListenreihenfolgeUndFehlerGesammelt)
{
    std::vector<int> reihenfolge;
    std::vector<std::thread::id> fertigThread;
    Stapelauftrag a;
    a.anzahl = 60;
    a.threads = 4;
    a.arbeit = [](int i) -> QString {
        rechnen(i);
        if (i == 7)
            return QStringLiteral("sieben");
        if (i == 31)
            throw std::runtime_error("einunddreissig");
        return QString();
    };
    a.fertig = [&](int i, const QString& f) {
        reihenfolge.push_back(i);
        fertigThread.push_back(std::this_thread::get_id());
        EXPECT_EQ(f.isEmpty(), i != 7 && i != 31) << i;
        return true;
    };
    const kelvo::Stapelergebnis e = kelvo::stapelAbarbeiten(a);
    ASSERT_EQ(reihenfolge.size(), 60u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(reihenfolge[size_t(i)], i);
    for (const auto& t : fertigThread)
        EXPECT_EQ(t, std::this_thread::get_id());
    EXPECT_EQ(e.erledigt, 60);
    EXPECT_FALSE(e.angehalten);
    EXPECT_EQ(e.fehler, QStringList({QStringLiteral("sieben"), QStringLiteral("einunddreissig")}));
}

TEST(Stapel, HaltStartetNichtsMehrUndGibtBegonneneZurueck)
{
    for (const bool perFlagge : {true, false}) {
        std::atomic<bool> halt{false};
        std::atomic<int> begonnen{0};
        std::atomic<int> zurueck{0};
        std::atomic<int> hoechstensVoraus{0};
        Stapelauftrag a;
        a.anzahl = 200;
        a.threads = 3;
        a.vorlauf = 4;
        a.halt = &halt;
        a.arbeit = [&](int i) {
            ++begonnen;
            // How far ahead of the items handed back (the one being handed back included).
            const int voraus = i - zurueck.load();
            for (int h = hoechstensVoraus.load();
                 voraus > h && !hoechstensVoraus.compare_exchange_weak(h, voraus);)
                ;
            rechnen(i);
            return QString();
        };
        a.fertig = [&](int i, const QString&) {
            ++zurueck;
            if (i == 5 && perFlagge)
                halt = true;
            return perFlagge || i != 5;
        };
        const kelvo::Stapelergebnis e = kelvo::stapelAbarbeiten(a);
        EXPECT_TRUE(e.angehalten);
        EXPECT_GE(e.erledigt, 6);
        // Nothing beyond the look-ahead was started, and all that was started came back.
        EXPECT_LE(e.erledigt, 6 + 4);
        EXPECT_EQ(begonnen.load(), e.erledigt);
        EXPECT_EQ(zurueck.load(), e.erledigt);
        EXPECT_LE(hoechstensVoraus.load(), 4);
    }
}

TEST(Stapel, LeererStapel)
{
    Stapelauftrag a;
    a.arbeit = [](int) { return QStringLiteral("nie"); };
    const kelvo::Stapelergebnis e = kelvo::stapelAbarbeiten(a);
    EXPECT_EQ(e.erledigt, 0);
    EXPECT_TRUE(e.fehler.isEmpty());
}
