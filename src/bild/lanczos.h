#pragma once
// Lanczos-3 resampling of 8-bit grey or RGB pictures, shared by kelvo's thumbnails and copies
// and by kelvohh. Plain C++ without Qt: kelvohh links no Qt.
//
// Separable, columns first: each output row is the weighted sum of the input rows under the
// kernel, made as soon as the last of them has come in, and is then filtered across. Rows are
// held as floats in vectors of four, so every tap is one vector multiply-add over the row, and
// only a ring of input rows is kept: a large picture can be fed row by row as it is decoded.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bild
{

// Four floats that the compiler keeps in one SIMD register: an RGB pixel padded to four, or
// four grey pixels side by side.
typedef float Vier __attribute__((vector_size(16)));

// The input positions and weights of the kernel for each output position along one axis,
// widened by the reduction so that it filters as it shrinks. Taps that would fall outside the
// picture are left out and the others weighted up, so an even area stays even at the edges.
struct Abgriffe {
    std::vector<int> anfang;          // first input position of each output position
    std::vector<int> anzahl;          // its number of taps
    std::vector<std::size_t> versatz; // where its weights start in gewichte
    std::vector<float> gewichte;      // summing to 1 for each output position
};
Abgriffe lanczos3Abgriffe(int ein, int aus);

class Lanczos3
{
public:
    // An input of einBreite × einHoehe pixels of kanaele bytes (1 grey, 3 RGB) made into
    // ausBreite × ausHoehe pixels written to the rows of aus, abstand bytes apart. aus must
    // stay valid while rows are fed.
    Lanczos3(int einBreite, int einHoehe, int kanaele, int ausBreite, int ausHoehe,
             std::uint8_t* aus, std::size_t abstand);

    // The next input row, from the top.
    void zeile(const std::uint8_t* pixel);

    // A buffer for the next input row that a decoder may fill in place, then zeileFertig().
    // Where the size stays, that is the output row itself and nothing is filtered.
    std::uint8_t* eingang();
    void zeileFertig();

private:
    void ausgeben(int y);

    int einBreite_, kanaele_, ausBreite_, ausHoehe_;
    std::uint8_t* aus_;
    std::size_t abstand_;
    bool gleich_;
    Abgriffe senkrecht_, waagrecht_;
    std::size_t vierJeZeile_ = 0;
    int ringZeilen_ = 0;
    std::vector<Vier> ring_;     // ringZeilen_ input rows as floats, vierJeZeile_ each
    std::vector<Vier> zwischen_; // one row filtered down, before it is filtered across
    std::vector<std::uint8_t> eingang_;
    int naechsteEin_ = 0, naechsteAus_ = 0;
};

// A whole picture resampled at once (rows abstand bytes apart in both).
void lanczos3Skalieren(const std::uint8_t* ein, std::size_t einAbstand, int einBreite, int einHoehe,
                       int kanaele, std::uint8_t* aus, std::size_t ausAbstand, int ausBreite,
                       int ausHoehe);

} // namespace bild
