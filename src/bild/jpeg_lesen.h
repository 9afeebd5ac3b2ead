#pragma once
// JPEG decoded through libjpeg at a fraction of its size: the DCT leaves out what a smaller
// picture does not need, which is far quicker than decoding whole and shrinking. Shared by
// kelvo's thumbnails and copies and kelvohh's quick path; plain C++ without Qt.

#include <cstddef>
#include <cstdint>

namespace bild
{

enum class JpegFarben {
    grau,
    rgb,  // YCbCr or RGB
    cmyk, // CMYK or YCCK, which need colour management
    andere,
};

struct JpegKopf {
    int breite = 0, hoehe = 0; // as stored, before any turn
    JpegFarben farben = JpegFarben::andere;
    int ausrichtung = 1; // of the first EXIF block, 1 … 8
    bool jfif = false;   // a JFIF block with the density below
    int dichteEinheit = 0, dichteX = 0, dichteY = 0;
};

// An APP1 (EXIF, XMP) or APP2 (ICC profile) segment's content, valid during the call only.
struct JpegMarke {
    int code; // 0xE1 or 0xE2
    const std::uint8_t* daten;
    std::size_t laenge;
};

// The caller's side of one decode, called in this order: marke() for each segment, kopf(),
// beginnen(), then zeile() and zeileFertig() for each row from the top.
class JpegLeser
{
public:
    struct Lesart {
        int achtel = 0;    // decode at achtel/8 of the size (1 … 8); 0 stops here
        bool grau = false; // one byte per pixel, else RGB
    };

    virtual ~JpegLeser() = default;
    virtual void marke(const JpegMarke&) {}
    virtual Lesart kopf(const JpegKopf& kopf) = 0;
    // The size of the decode at the scale chosen; false stops.
    virtual bool beginnen(int breite, int hoehe, int kanaele) = 0;
    // Where the next row goes, breite × kanaele bytes.
    virtual std::uint8_t* zeile() = 0;
    virtual void zeileFertig() = 0;
};

// Decodes the bytes, telling leser. Damaged data is decoded as far as it goes, silently.
// False when libjpeg gives up (no JPEG, a damaged header, colours it cannot convert) or the
// reader stopped; rows given until then stay as they are.
bool jpegLesen(const std::uint8_t* daten, std::size_t laenge, JpegLeser& leser);

// The smallest number of eighths (1 … 8) at which a picture of breite × hoehe decodes to at
// least mindestBreite × mindestHoehe; nurHalbierungen allows 1, 2, 4 and 8 only.
int jpegAchtel(int breite, int hoehe, long mindestBreite, long mindestHoehe,
               bool nurHalbierungen = false);

} // namespace bild
