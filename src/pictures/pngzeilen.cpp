#include "pictures/pngzeilen.h"

#include "core/dateisystem.h"

#include <QFile>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

namespace kelvo
{

namespace
{

void lesen(png_structp png, png_bytep ziel, png_size_t laenge)
{
    auto* datei = static_cast<QFile*>(png_get_io_ptr(png));
    if (datei->read(reinterpret_cast<char*>(ziel), qint64(laenge)) != qint64(laenge))
        png_error(png, "cut file");
}

void fehler(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void warnung(png_structp, png_const_charp) {}

// Everything libpng holds, released on every way out, also after a longjmp.
struct Leser {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Leser() { png_destroy_read_struct(&png, &info, nullptr); }
};

// What the reading fills. It lives with the caller of the function that sets the jump target,
// so a jump from libpng skips no destructor and finds every object as it was left.
struct Zeilenstand {
    QImage bild;
    std::vector<png_byte> zeile;
    std::vector<std::uint64_t> summen;
    std::vector<std::uint32_t> spalteZu;
    std::vector<std::uint32_t> spalten;
};

// Holds nothing with a destructor: libpng's error exit jumps back over its frame.
bool verkleinertLesen(Leser& l, QFile& datei, QSize ziel, Zeilenstand& s)
{
    if (setjmp(png_jmpbuf(l.png)))
        return false;

    png_set_read_fn(l.png, &datei, lesen);
    png_set_sig_bytes(l.png, 8);
    // The size is checked by the caller; libpng's own limit would refuse the large ones.
    png_set_user_limits(l.png, 0x7fffffff, 0x7fffffff);
    png_read_info(l.png, l.info);
    const png_uint_32 breite = png_get_image_width(l.png, l.info);
    const png_uint_32 hoehe = png_get_image_height(l.png, l.info);
    if (png_get_interlace_type(l.png, l.info) != PNG_INTERLACE_NONE || breite == 0 || hoehe == 0)
        return false;

    // Every kind of PNG becomes 8-bit RGBA.
    const int farbart = png_get_color_type(l.png, l.info);
    png_set_expand(l.png);
    png_set_strip_16(l.png);
    if (farbart == PNG_COLOR_TYPE_GRAY || farbart == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(l.png);
    if (!(farbart & PNG_COLOR_MASK_ALPHA) && !png_get_valid(l.png, l.info, PNG_INFO_tRNS))
        png_set_add_alpha(l.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(l.png, l.info);
    if (png_get_rowbytes(l.png, l.info) != png_size_t(breite) * 4)
        return false;

    const int zb = std::min<int>(ziel.width(), int(breite));
    const int zh = std::min<int>(ziel.height(), int(hoehe));
    s.bild = QImage(zb, zh, QImage::Format_RGBA8888_Premultiplied);
    if (s.bild.isNull())
        return false;
    s.zeile.resize(png_size_t(breite) * 4);
    s.summen.assign(size_t(zb) * 4, 0);
    s.spalteZu.resize(breite);
    s.spalten.assign(size_t(zb), 0);
    for (png_uint_32 x = 0; x < breite; ++x) {
        s.spalteZu[x] = std::uint32_t(std::uint64_t(x) * std::uint64_t(zb) / breite);
        ++s.spalten[s.spalteZu[x]];
    }

    int zielzeile = 0;
    std::uint64_t zeilenImBlock = 0;
    const auto abschliessen = [&] {
        uchar* aus = s.bild.scanLine(zielzeile);
        for (int x = 0; x < zb; ++x) {
            const std::uint64_t n = std::uint64_t(s.spalten[size_t(x)]) * zeilenImBlock;
            for (int k = 0; k < 4; ++k)
                aus[x * 4 + k] = uchar((s.summen[size_t(x) * 4 + k] + n / 2) / n);
        }
        std::fill(s.summen.begin(), s.summen.end(), 0);
        zeilenImBlock = 0;
    };
    for (png_uint_32 y = 0; y < hoehe; ++y) {
        png_read_row(l.png, s.zeile.data(), nullptr);
        const int zy = int(std::uint64_t(y) * std::uint64_t(zh) / hoehe);
        if (zy != zielzeile) {
            abschliessen();
            zielzeile = zy;
        }
        const png_byte* p = s.zeile.data();
        for (png_uint_32 x = 0; x < breite; ++x, p += 4) {
            // Premultiplied, so a transparent pixel gives no colour to its neighbours.
            std::uint64_t* summe = &s.summen[size_t(s.spalteZu[x]) * 4];
            const unsigned a = p[3];
            summe[0] += (p[0] * a + 127) / 255;
            summe[1] += (p[1] * a + 127) / 255;
            summe[2] += (p[2] * a + 127) / 255;
            summe[3] += a;
        }
        ++zeilenImBlock;
    }
    abschliessen();
    png_read_end(l.png, nullptr);
    return true;
}

} // namespace

QImage pngZeilenweiseVerkleinern(const QString& pfad, QSize ziel)
{
    if (ziel.isEmpty())
        return QImage();
    QFile datei;
    if (!regulaereDateiOeffnen(pfad, datei))
        return QImage();
    png_byte kennung[8];
    if (datei.read(reinterpret_cast<char*>(kennung), 8) != 8 || png_sig_cmp(kennung, 0, 8) != 0)
        return QImage();

    Leser l;
    l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fehler, warnung);
    if (!l.png)
        return QImage();
    l.info = png_create_info_struct(l.png);
    if (!l.info)
        return QImage();
    Zeilenstand stand;
    if (!verkleinertLesen(l, datei, ziel, stand))
        return QImage();
    return stand.bild;
}

} // namespace kelvo
