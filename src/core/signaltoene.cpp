/*
 * Builds a short stereo 16-bit WAVE tone in memory and hands it to the platform to play. Each tone
 * played through Ton_spielen shortens the next through the shared Tonlaenge factor.
 */
#include "core/signaltoene.h"

#include "platform/plattform.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <numbers>

namespace
{

constexpr int Frames = 4410;

void schreibe32(char* p, quint32 v)
{
    qToLittleEndian(v, p);
}

void schreibe16(char* p, quint16 v)
{
    qToLittleEndian(v, p);
}

// Rounds to the nearest integer, halves to even.
long runde(double x)
{
    return std::lrint(x);
}

int teil(int k, double x, int d)
{
    // sin(2π·k·f·i/44100) written with pi/22050: the k-th harmonic at 44.1 kHz, 3200 high, then
    // cut by integer division by d.
    const long r = runde(std::sin(k * x * std::numbers::pi / 22050.0) * 3200.0);
    return static_cast<int>(r / d);
}

} // namespace

QByteArray Ton_bytes(int frequenz, double laenge)
{
    // 17640·laenge bytes: 1.0 covers all 4410 frames of 4 bytes, 0.9 gives 15876, while the buffer
    // always holds all frames.
    const quint32 datengroesse = static_cast<quint32>(runde(2.0 * (10.0 * (441.0 * laenge)) * 2.0));
    QByteArray wav(44 + Frames * 4, '\0');
    char* p = wav.data();
    std::memcpy(p, "RIFF", 4);
    schreibe32(p + 4, 36 + datengroesse);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    schreibe32(p + 16, 16);
    schreibe16(p + 20, 1);
    schreibe16(p + 22, 2);
    schreibe32(p + 24, 44100);
    schreibe32(p + 28, 176400);
    schreibe16(p + 32, 4);
    schreibe16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    schreibe32(p + 40, datengroesse);
    for (int i = 0; i < Frames; ++i) {
        const double x = double(i) * frequenz;
        // The harmonics fall to 1/2, 1/4 and 1/6 of 3200; their peak 1600+800+533 times 8 is
        // 23464, below 32767.
        const int s = teil(1, x, 2) + teil(2, x, 4) + teil(3, x, 6);
        const auto sample = static_cast<quint16>(static_cast<qint16>(8 * s));
        schreibe16(p + 44 + i * 4, sample);
        schreibe16(p + 44 + i * 4 + 2, sample);
    }
    return wav;
}

void Ton_spielen(int frequenz)
{
    const QByteArray wav = Ton_bytes(frequenz, Tonlaenge);
    Tonlaenge *= 0.9;
    kelvo::plattform().wavSpielen(wav);
}

void Signalton_tief()
{
    Ton_spielen(220);
}

void Signalton()
{
    Ton_spielen(440);
}

void Signalton_hoch()
{
    Ton_spielen(880);
}

void Fehlerton()
{
    Ton_spielen(440);
    Ton_spielen(528);
}
