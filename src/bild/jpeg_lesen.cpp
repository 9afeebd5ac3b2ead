/*
 * Drives one libjpeg decompression from memory and hands each stage to a JpegLeser. The saved APP1
 * and APP2 segments and a header summary come first, then the scale the reader picks, then the
 * rows one by one into buffers the reader supplies. A fatal libjpeg error leaves through a longjmp
 * to the one setjmp in jpegLesen, which destroys the decompressor and returns false. jpegAchtel
 * picks the scale from the stored size beforehand, rounding as libjpeg does.
 */
#include "bild/jpeg_lesen.h"

#include "bild/ausrichtung.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace bild
{
namespace
{

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp in jpegLesen, which holds nothing with a destructor; what the reader fills lives
// with the caller.
struct Fehlerfalle {
    // Must stay the first member: libjpeg keeps only a pointer to it, and fehlerSprung casts that
    // pointer back to the whole Fehlerfalle to reach sprung.
    jpeg_error_mgr jpeg;
    std::jmp_buf sprung;
};

void fehlerSprung(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Fehlerfalle*>(info->err)->sprung, 1);
}

// Stands in for output_message, so warnings about damaged data print nothing.
void stumm(j_common_ptr) {}

JpegFarben farben(J_COLOR_SPACE raum)
{
    switch (raum) {
    case JCS_GRAYSCALE:
        return JpegFarben::grau;
    case JCS_YCbCr:
    case JCS_RGB:
        return JpegFarben::rgb;
    case JCS_CMYK:
    case JCS_YCCK:
        return JpegFarben::cmyk;
    default:
        return JpegFarben::andere;
    }
}

} // namespace

bool jpegLesen(const std::uint8_t* daten, std::size_t laenge, JpegLeser& leser)
{
    if (laenge < 4)
        return false;
    jpeg_decompress_struct info;
    Fehlerfalle falle;
    info.err = jpeg_std_error(&falle.jpeg);
    falle.jpeg.error_exit = fehlerSprung;
    falle.jpeg.output_message = stumm;
    if (setjmp(falle.sprung)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, daten, static_cast<unsigned long>(laenge));
    // The 0xFFFF limit is at least as large as any segment's content, so APP1 and APP2 segments
    // are kept whole in marker_list and can be passed on.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);

    JpegKopf kopf;
    kopf.breite = int(info.image_width);
    kopf.hoehe = int(info.image_height);
    kopf.farben = farben(info.jpeg_color_space);
    bool exifGesehen = false;
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        // Only the first EXIF block counts, as in every reader.
        if (m->marker == JPEG_APP0 + 1 && !exifGesehen && m->data_length >= 6 &&
            std::equal(m->data, m->data + 6, reinterpret_cast<const JOCTET*>("Exif\0\0"))) {
            exifGesehen = true;
            const int a = exifAusrichtung(m->data, m->data_length);
            // An EXIF block without a usable orientation counts as upright.
            kopf.ausrichtung = a == 0 ? 1 : a;
        }
        leser.marke({m->marker, m->data, m->data_length});
    }
    kopf.jfif = info.saw_JFIF_marker;
    kopf.dichteEinheit = info.density_unit;
    kopf.dichteX = info.X_density;
    kopf.dichteY = info.Y_density;

    const JpegLeser::Lesart lesart = leser.kopf(kopf);
    // Eighths outside 1 … 8, including 0, end the decode before any output; libjpeg then scales by
    // scale_num / 8.
    if (lesart.achtel < 1 || lesart.achtel > 8) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.scale_num = unsigned(lesart.achtel);
    info.scale_denom = 8;
    info.out_color_space = lesart.grau ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (!leser.beginnen(int(info.output_width), int(info.output_height), info.output_components)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW reihe = leser.zeile();
        if (jpeg_read_scanlines(&info, &reihe, 1) != 1)
            break;
        leser.zeileFertig();
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

int jpegAchtel(int breite, int hoehe, long mindestBreite, long mindestHoehe, bool nurHalbierungen)
{
    for (int achtel = 1; achtel < 8; ++achtel) {
        if (nurHalbierungen && achtel != 1 && achtel != 2 && achtel != 4)
            continue;
        // As libjpeg rounds the scaled size: up.
        const long b = long((std::int64_t(breite) * achtel + 7) / 8);
        const long h = long((std::int64_t(hoehe) * achtel + 7) / 8);
        if (b >= mindestBreite && h >= mindestHoehe)
            return achtel;
    }
    // No smaller scale reaches the minimum, so the picture is decoded at full size.
    return 8;
}

} // namespace bild
