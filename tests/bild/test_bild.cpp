#include "bild/ausrichtung.h"
#include "bild/lanczos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// A picture stored 3 wide and 2 high, pixels numbered 1 … 6 row by row, shown upright for each
// orientation. Pixels of three bytes and rows with padding on both sides show that strides and
// pixel sizes are kept apart.
TEST(Ausrichtung, AchtAusrichtungenAufDreiMalZwei)
{
    struct Fall {
        int ausrichtung;
        int breite, hoehe;
        std::vector<int> aufrecht;
    };
    const Fall faelle[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
        {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}},
    };
    for (const int k : {1, 3}) {
        const std::size_t einAbstand = 3 * std::size_t(k) + 2;
        Bytes ein(2 * einAbstand, 0xEE);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < k; ++c)
                    ein[std::size_t(y) * einAbstand + std::size_t(x * k + c)] =
                        std::uint8_t(10 * (y * 3 + x + 1) + c);
        for (const Fall& f : faelle) {
            EXPECT_EQ(bild::ausrichtungQuer(f.ausrichtung), f.breite == 2) << f.ausrichtung;
            const std::size_t ausAbstand = std::size_t(f.breite * k) + 1;
            Bytes aus(std::size_t(f.hoehe) * ausAbstand, 0xAA);
            bild::ausrichten(ein.data(), einAbstand, 3, 2, k, f.ausrichtung, aus.data(),
                             ausAbstand);
            for (int y = 0; y < f.hoehe; ++y) {
                for (int x = 0; x < f.breite; ++x)
                    for (int c = 0; c < k; ++c)
                        EXPECT_EQ(aus[std::size_t(y) * ausAbstand + std::size_t(x * k + c)],
                                  10 * f.aufrecht[std::size_t(y * f.breite + x)] + c)
                            << "Ausrichtung " << f.ausrichtung << ", k " << k << ", " << x << "/"
                            << y;
                EXPECT_EQ(aus[std::size_t(y) * ausAbstand + ausAbstand - 1], 0xAA)
                    << "Ausrichtung " << f.ausrichtung << ": hinter der Zeile geschrieben";
            }
        }
    }
}

// An even area stays even up to its edges, where the kernel reaches past the picture, when
// shrinking and enlarging, grey (four pixels to a vector, widths that leave some over) and
// RGB. A row fed in pieces as a decoder gives it comes out as the whole picture does.
TEST(Lanczos, GleichmaessigeFlaecheBleibtBisZumRand)
{
    struct Fall {
        int einBreite, einHoehe, ausBreite, ausHoehe;
    };
    const Fall faelle[] = {
        {37, 23, 5, 3}, {37, 23, 36, 22}, {7, 5, 29, 17}, {1, 1, 3, 2}, {50, 1, 7, 1}, {9, 9, 9, 4},
    };
    for (const int k : {1, 3}) {
        for (const Fall& f : faelle) {
            const std::size_t einZeile = std::size_t(f.einBreite * k);
            Bytes ein(einZeile * std::size_t(f.einHoehe));
            for (std::size_t i = 0; i < ein.size(); ++i)
                ein[i] = k == 1 ? 201 : std::uint8_t(i % 3 == 0 ? 250 : i % 3 == 1 ? 3 : 128);
            const std::size_t ausZeile = std::size_t(f.ausBreite * k);
            Bytes ganz(ausZeile * std::size_t(f.ausHoehe));
            bild::lanczos3Skalieren(ein.data(), einZeile, f.einBreite, f.einHoehe, k, ganz.data(),
                                    ausZeile, f.ausBreite, f.ausHoehe);
            for (std::size_t i = 0; i < ganz.size(); ++i)
                ASSERT_EQ(ganz[i], ein[i % std::size_t(k)])
                    << f.einBreite << "x" << f.einHoehe << " -> " << f.ausBreite << "x"
                    << f.ausHoehe << ", k " << k << ", Byte " << i;

            Bytes gestreamt(ganz.size());
            bild::Lanczos3 filter(f.einBreite, f.einHoehe, k, f.ausBreite, f.ausHoehe,
                                  gestreamt.data(), ausZeile);
            for (int y = 0; y < f.einHoehe; ++y) {
                std::copy_n(ein.data() + std::size_t(y) * einZeile, einZeile, filter.eingang());
                filter.zeileFertig();
            }
            EXPECT_EQ(gestreamt, ganz) << f.einBreite << "x" << f.einHoehe << ", k " << k;
        }
    }
}

} // namespace
