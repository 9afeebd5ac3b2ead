/*
 * Builds per-axis Lanczos-3 tap tables and runs the two-pass filter. Lanczos3 stores each incoming
 * row as floats in a ring. As soon as an output row's last input row has arrived, it sums the ring
 * rows vertically into zwischen_, then filters that row across into the output. Rows must come
 * from the top, one call each, through zeile or through eingang and zeileFertig, which share the
 * counter naechsteEin_. When the size stays, rows go straight to the output and no tables are
 * built.
 */
#include "bild/lanczos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bild
{
namespace
{

double lanczos3(double x)
{
    // Zero is the kernel's peak; this guard avoids 0/0 in the formula below.
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    const double px = std::numbers::pi * x;
    // This is sinc(x) · sinc(x/3) written out: sin(πx)/(πx) · sin(πx/3)/(πx/3).
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

std::uint8_t begrenzt(float v)
{
    // Rounded half up; the clamp comes first, so the conversion never sees a negative value.
    return std::uint8_t(int(std::clamp(v, 0.0f, 255.0f) + 0.5f));
}

} // namespace

Abgriffe lanczos3Abgriffe(int ein, int aus)
{
    Abgriffe a;
    const double faktor = double(ein) / double(aus);
    // When enlarging, the kernel keeps unit width; when shrinking by faktor, it widens, so each
    // output pixel spans about faktor input pixels.
    const double breite = std::max(1.0, faktor);
    const double reichweite = 3.0 * breite;
    a.anfang.resize(std::size_t(aus));
    a.anzahl.resize(std::size_t(aus));
    a.versatz.resize(std::size_t(aus));
    for (int i = 0; i < aus; ++i) {
        const double mitte = (i + 0.5) * faktor - 0.5;
        // Taps lie strictly inside the reach around mitte and are cut to the picture. For example,
        // with ein 4 and aus 2: faktor is 2 and reichweite is 6, so output 1 has mitte 2.5 and
        // covers inputs 0 … 3.
        const int von = std::max(0, int(std::floor(mitte - reichweite)) + 1);
        const int bis = std::min(ein - 1, int(std::ceil(mitte + reichweite)) - 1);
        a.anfang[std::size_t(i)] = von;
        a.versatz[std::size_t(i)] = a.gewichte.size();
        double summe = 0;
        for (int k = von; k <= bis; ++k)
            summe += lanczos3((k - mitte) / breite);
        for (int k = von; k <= bis; ++k)
            a.gewichte.push_back(float(lanczos3((k - mitte) / breite) / summe));
        a.anzahl[std::size_t(i)] = std::max(0, bis - von + 1);
    }
    return a;
}

Lanczos3::Lanczos3(int einBreite, int einHoehe, int kanaele, int ausBreite, int ausHoehe,
                   std::uint8_t* aus, std::size_t abstand)
    : einBreite_(einBreite), kanaele_(kanaele), ausBreite_(ausBreite), ausHoehe_(ausHoehe),
      aus_(aus), abstand_(abstand), gleich_(einBreite == ausBreite && einHoehe == ausHoehe)
{
    // At the same size there are no tables or ring; rows are copied or decoded straight into aus.
    if (gleich_)
        return;
    senkrecht_ = lanczos3Abgriffe(einHoehe, ausHoehe);
    waagrecht_ = lanczos3Abgriffe(einBreite, ausBreite);
    // An output row is made when its last input row comes in, so the ring needs to hold the
    // most rows one output row reaches.
    ringZeilen_ = 1;
    for (int n : senkrecht_.anzahl)
        ringZeilen_ = std::max(ringZeilen_, n);
    // Grey rows pack four pixels per Vier, rounded up, so 10 pixels need 3. RGB takes one Vier per
    // pixel, with the fourth lane left at 0.
    vierJeZeile_ = kanaele == 1 ? (std::size_t(einBreite) + 3) / 4 : std::size_t(einBreite);
    ring_.resize(std::size_t(ringZeilen_) * vierJeZeile_);
    zwischen_.resize(vierJeZeile_);
    eingang_.resize(std::size_t(einBreite) * std::size_t(kanaele));
}

std::uint8_t* Lanczos3::eingang()
{
    // At the same size, the decoder writes straight into the output row that naechsteEin_ counts.
    return gleich_ ? aus_ + std::size_t(naechsteEin_) * abstand_ : eingang_.data();
}

void Lanczos3::zeileFertig()
{
    if (gleich_)
        ++naechsteEin_;
    else
        zeile(eingang_.data());
}

void Lanczos3::zeile(const std::uint8_t* q)
{
    const int r = naechsteEin_++;
    if (gleich_) {
        std::copy_n(q, std::size_t(ausBreite_) * std::size_t(kanaele_),
                    aus_ + std::size_t(r) * abstand_);
        return;
    }
    // Row r goes to slot r mod ringZeilen_, replacing the row stored ringZeilen_ rows earlier.
    Vier* z = ring_.data() + std::size_t(r % ringZeilen_) * vierJeZeile_;
    if (kanaele_ == 1) {
        float* f = reinterpret_cast<float*>(z);
        for (int x = 0; x < einBreite_; ++x)
            f[x] = float(q[x]);
    } else {
        for (int x = 0; x < einBreite_; ++x, q += 3)
            z[x] = Vier{float(q[0]), float(q[1]), float(q[2]), 0.0f};
    }
    // The output rows need ascending input rows; the last one decides.
    while (naechsteAus_ < ausHoehe_ && senkrecht_.anfang[std::size_t(naechsteAus_)] +
                                               senkrecht_.anzahl[std::size_t(naechsteAus_)] - 1 <=
                                           r)
        ausgeben(naechsteAus_++);
}

void Lanczos3::ausgeben(int y)
{
    const std::size_t n = vierJeZeile_;
    Vier* s = zwischen_.data();
    // Cleared each time, since the taps are added onto it.
    std::fill(zwischen_.begin(), zwischen_.end(), Vier{0, 0, 0, 0});
    const float* g = senkrecht_.gewichte.data() + senkrecht_.versatz[std::size_t(y)];
    for (int k = 0; k < senkrecht_.anzahl[std::size_t(y)]; ++k) {
        const int zeile = senkrecht_.anfang[std::size_t(y)] + k;
        const Vier* q = ring_.data() + std::size_t(zeile % ringZeilen_) * n;
        const float w = g[k];
        for (std::size_t i = 0; i < n; ++i)
            s[i] += w * q[i];
    }
    std::uint8_t* aus = aus_ + std::size_t(y) * abstand_;
    if (kanaele_ == 1) {
        // For grey, the row is read back as plain floats, so taps index single pixels rather than
        // groups of four.
        const float* f = reinterpret_cast<const float*>(s);
        for (int x = 0; x < ausBreite_; ++x) {
            const float* gw = waagrecht_.gewichte.data() + waagrecht_.versatz[std::size_t(x)];
            const float* z = f + waagrecht_.anfang[std::size_t(x)];
            float summe = 0;
            for (int k = 0; k < waagrecht_.anzahl[std::size_t(x)]; ++k)
                summe += gw[k] * z[k];
            // Clamped and rounded, because the negative lobes of Lanczos can push sums below 0 or
            // above 255 near sharp edges.
            aus[x] = begrenzt(summe);
        }
        return;
    }
    for (int x = 0; x < ausBreite_; ++x, aus += 3) {
        const float* gw = waagrecht_.gewichte.data() + waagrecht_.versatz[std::size_t(x)];
        const Vier* z = s + waagrecht_.anfang[std::size_t(x)];
        Vier summe{0, 0, 0, 0};
        for (int k = 0; k < waagrecht_.anzahl[std::size_t(x)]; ++k)
            summe += gw[k] * z[k];
        aus[0] = begrenzt(summe[0]);
        aus[1] = begrenzt(summe[1]);
        aus[2] = begrenzt(summe[2]);
    }
}

void lanczos3Skalieren(const std::uint8_t* ein, std::size_t einAbstand, int einBreite, int einHoehe,
                       int kanaele, std::uint8_t* aus, std::size_t ausAbstand, int ausBreite,
                       int ausHoehe)
{
    Lanczos3 filter(einBreite, einHoehe, kanaele, ausBreite, ausHoehe, aus, ausAbstand);
    // Feeds each input row in turn; the output rows are written as the filter reaches them.
    for (int y = 0; y < einHoehe; ++y)
        filter.zeile(ein + std::size_t(y) * einAbstand);
}

} // namespace bild
