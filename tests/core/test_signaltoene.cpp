/*
 * Tests the beeps as WAV bytes: each tone is 4410 stereo frames of 16-bit samples at 44100 Hz. The
 * header announces a data size scaled by the length factor, and successive beeps shrink that
 * factor by 0.9.
 */
#include "core/signaltoene.h"
#include "testordner.h"

#include <QtEndian>
#include <cmath>

using kelvo::test::KelvoTest;

namespace
{

// Reads little-endian fields of the WAV header at a byte offset.
quint32 u32(const QByteArray& b, int pos)
{
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

quint16 u16(const QByteArray& b, int pos)
{
    return qFromLittleEndian<quint16>(b.constData() + pos);
}

// Samples begin after the 44-byte header; a frame holds the left and then the right 16-bit sample.
qint16 links(const QByteArray& b, int frame)
{
    return qFromLittleEndian<qint16>(b.constData() + 44 + 4 * frame);
}

qint16 rechts(const QByteArray& b, int frame)
{
    return qFromLittleEndian<qint16>(b.constData() + 44 + 4 * frame + 2);
}

// The sample of frame i written out independently: three harmonics at 1/2, 1/4 and 1/6 of
// 3200, each rounded half to even and then cut towards zero, times 8.
int erwartetesSample(int f, int i)
{
    // sin(k·x·π/22050) is harmonic k of f at 44100 samples per second. For 440 Hz, frame 1 gives
    // 200/2 + 400/4 + 598/6 = 100 + 100 + 99, and 8 times that is 2392.
    const double x = double(i) * f;
    int s = 0;
    for (int k = 1; k <= 3; ++k) {
        const int gerundet = int(std::nearbyint(std::sin(k * x * M_PI / 22050.0) * 3200.0));
        s += gerundet / (2 * k);
    }
    return 8 * s;
}

} // namespace

class Signaltoene : public KelvoTest
{
};

TEST_F(Signaltoene, KopfUndImmerKuerzereFolge)
{
    Signalton();
    Signalton_hoch();
    Signalton_tief();
    ASSERT_EQ(p.toene.size(), 3);
    // 4410 frames of 4 bytes give 17640; times 0.9 gives 15876, and times 0.9 again gives 14288.4,
    // announced as 14288.
    const quint32 groessen[] = {17640, 15876, 14288};
    for (int n = 0; n < 3; ++n) {
        const QByteArray& w = p.toene[n];
        // The bytes written stay 17684 whatever the factor; only the announced size shrinks.
        ASSERT_EQ(w.size(), 44 + 4410 * 4);
        EXPECT_EQ(w.left(4), "RIFF");
        EXPECT_EQ(u32(w, 4), 36 + groessen[n]);
        EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u32(w, 16), 16u);
        EXPECT_EQ(u16(w, 20), 1);
        EXPECT_EQ(u16(w, 22), 2);
        EXPECT_EQ(u32(w, 24), 44100u);
        EXPECT_EQ(u32(w, 28), 176400u);
        EXPECT_EQ(u16(w, 32), 4);
        EXPECT_EQ(u16(w, 34), 16);
        EXPECT_EQ(w.mid(36, 4), "data");
        EXPECT_EQ(u32(w, 40), groessen[n]) << n;
    }
    // Each call plays at the current length and then multiplies it by 0.9.
    EXPECT_EQ(p.toene[0], Ton_bytes(440, 1.0));
    EXPECT_EQ(p.toene[1], Ton_bytes(880, 0.9));
    EXPECT_EQ(p.toene[2], Ton_bytes(220, 0.81));
    EXPECT_DOUBLE_EQ(Tonlaenge, 1.0 * 0.9 * 0.9 * 0.9);

    // The timer's reset gives the full length again.
    Tonlaenge = 1.0;
    Signalton();
    EXPECT_EQ(u32(p.toene.last(), 40), 17640u);
}

TEST_F(Signaltoene, SamplesFolgenDerFormel)
{
    // A few samples worked out by hand, then every frame against the formula.
    const QByteArray t440 = Ton_bytes(440, 1.0);
    EXPECT_EQ(links(t440, 1), 2392);
    EXPECT_EQ(links(t440, 2), 4744);
    EXPECT_EQ(links(t440, 10), 17648);
    EXPECT_EQ(links(t440, 75), -8400);
    EXPECT_EQ(links(Ton_bytes(528, 1.0), 3), 8328);
    EXPECT_EQ(links(Ton_bytes(220, 1.0), 4409), -1200);
    EXPECT_EQ(links(Ton_bytes(880, 1.0), 4409), -4744);

    for (int f : {220, 440, 528, 880}) {
        const QByteArray w = Ton_bytes(f, 1.0);
        EXPECT_EQ(links(w, 0), 0) << f;
        int groesste = 0;
        for (int i = 0; i < 4410; ++i) {
            ASSERT_EQ(links(w, i), erwartetesSample(f, i)) << f << " Hz, Frame " << i;
            ASSERT_EQ(rechts(w, i), links(w, i)) << f << " Hz, Frame " << i;
            groesste = std::max(groesste, std::abs(int(links(w, i))));
        }
        // The bound is 8 × (1600 + 800 + 533), the three amplitudes added up.
        EXPECT_LE(groesste, 23464) << f;
        EXPECT_GT(groesste, 15000) << f;
    }
    // The length factor changes the announced size only, never the samples.
    EXPECT_EQ(Ton_bytes(440, 0.5).mid(44), t440.mid(44));
}

TEST_F(Signaltoene, FehlertonSpieltZweiToeneDerZweiteKuerzer)
{
    Fehlerton();
    ASSERT_EQ(p.toene.size(), 2);
    // The error sound is 440 Hz at full length, then 528 Hz at 0.9.
    EXPECT_EQ(p.toene[0], Ton_bytes(440, 1.0));
    EXPECT_EQ(p.toene[1], Ton_bytes(528, 0.9));
    EXPECT_EQ(u32(p.toene[0], 40), 17640u);
    EXPECT_EQ(u32(p.toene[1], 40), 15876u);
    EXPECT_NE(p.toene[0].mid(44), p.toene[1].mid(44));
}
