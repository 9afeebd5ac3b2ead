#include "schnell.h"

#include "bild/ausrichtung.h"
#include "bild/jpeg_lesen.h"
#include "bild/lanczos.h"
#include "datei.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelvohh
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

// The input file, mapped read-only: no copy, and the file may be the output too (that is
// replaced by a rename, so the mapped file stays intact).
class Abbild
{
public:
    Abbild() = default;
    Abbild(const Abbild&) = delete;
    Abbild& operator=(const Abbild&) = delete;
    ~Abbild() { freigeben(); }

    bool oeffnen(const std::string& pfad)
    {
        const int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                           fd, 0);
            if (p != MAP_FAILED) {
                daten_ = static_cast<const std::uint8_t*>(p);
                groesse_ = std::size_t(st.st_size);
            }
        }
        close(fd);
        return daten_ != nullptr;
    }

    void freigeben()
    {
        if (daten_)
            munmap(const_cast<std::uint8_t*>(daten_), groesse_);
        daten_ = nullptr;
        groesse_ = 0;
    }

    const std::uint8_t* daten() const { return daten_; }
    std::size_t groesse() const { return groesse_; }

private:
    const std::uint8_t* daten_ = nullptr;
    std::size_t groesse_ = 0;
};

// --- libjpeg ------------------------------------------------------------------------------

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp of kodieren. The C++ objects it reads live in its caller, so the jump skips no
// destructor.
struct Fehlerfalle {
    jpeg_error_mgr jpeg;
    std::jmp_buf sprung;
};

void fehler_sprung(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Fehlerfalle*>(info->err)->sprung, 1);
}

// Damaged data is decoded as far as it goes, as libvips does; kelvohh says nothing about it.
void stumm(j_common_ptr) {}

void falle_stellen(Fehlerfalle* falle)
{
    jpeg_std_error(&falle->jpeg);
    falle->jpeg.error_exit = fehler_sprung;
    falle->jpeg.output_message = stumm;
}

struct Marke {
    int code;
    Bytes daten;
};

// What the output needs of the input's header.
struct Kopf {
    int breite = 0, hoehe = 0; // as stored
    int orientierung = 1;
    std::vector<Marke> marken; // EXIF (orientation 1), XMP and ICC, in their order
    bool jfif_dichte = false;
    int dichte_einheit = 0, dichte_x = 0, dichte_y = 0;
};

struct Bild {
    int breite = 0, hoehe = 0, kanaele = 0;
    Bytes pixel; // rows top first, kanaele bytes per pixel (grey or RGB)
};

// The size of the output as stored (before turning), and the DCT scale (n/8) to decode at.
struct Plan {
    int breite = 0, hoehe = 0;
    int achtel = 8;
};

bool ist_jpeg(const Abbild& d)
{
    const std::uint8_t* p = d.daten();
    return d.groesse() > 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

bool behalten(const bild::JpegMarke& m)
{
    auto beginnt = [&m](const char* kennung, std::size_t laenge) {
        return m.laenge >= laenge && std::equal(kennung, kennung + laenge, m.daten);
    };
    if (m.code == JPEG_APP0 + 1)
        return beginnt("Exif\0\0", 6) || beginnt("http://ns.adobe.com/xap/1.0/\0", 29);
    return m.code == JPEG_APP0 + 2 && beginnt("ICC_PROFILE\0", 12);
}

Plan planen(const Auftrag& a, const Kopf& k)
{
    const bool quer = k.orientierung >= 5; // shown turned by a quarter
    const double b = quer ? k.hoehe : k.breite;
    const double h = quer ? k.breite : k.hoehe;
    int aus_b = int(b), aus_h = int(h);
    if (a.mit_groesse) {
        // As libvips' thumbnail does: a side given as 0 follows from the other; without
        // /aspectratio two given sides stretch the picture.
        constexpr double unbegrenzt = 10000000;
        double faktor_b = b / (a.breite > 0 ? a.breite : unbegrenzt);
        double faktor_h = h / (a.hoehe > 0 ? a.hoehe : unbegrenzt);
        if (a.seitenverhaeltnis || a.breite == 0 || a.hoehe == 0)
            faktor_b = faktor_h = std::max(faktor_b, faktor_h);
        aus_b = std::max(1, int(std::lround(b / faktor_b)));
        aus_h = std::max(1, int(std::lround(h / faktor_h)));
    }
    Plan p;
    p.breite = quer ? aus_h : aus_b;
    p.hoehe = quer ? aus_b : aus_h;
    // The strongest reduction while decoding that still leaves at least the output's size.
    p.achtel = bild::jpegAchtel(k.breite, k.hoehe, p.breite, p.hoehe);
    return p;
}

// Outputs larger than this go to libvips, which works on them in strips.
constexpr std::size_t groesster_puffer = std::size_t(1) << 30;

// Takes the header's segments and decodes the rows straight into the resampler, so a large
// photo never lies in memory whole.
class Leser : public bild::JpegLeser
{
public:
    Leser(const Auftrag& auftrag, Kopf& kopf, Bild& bild)
        : auftrag_(auftrag), kopf_(kopf), bild_(bild)
    {
    }

    void marke(const bild::JpegMarke& m) override
    {
        if (!behalten(m))
            return;
        kopf_.marken.push_back({m.code, Bytes(m.daten, m.daten + m.laenge)});
        // The output stands upright, so its EXIF blocks say so.
        Bytes& daten = kopf_.marken.back().daten;
        bool gross = false;
        if (const std::size_t stelle =
                bild::exifAusrichtungsstelle(daten.data(), daten.size(), &gross))
            bild::exifAusrichtungAufEins(daten.data(), stelle, gross);
    }

    Lesart kopf(const bild::JpegKopf& k) override
    {
        // CMYK and YCCK need the colour management of libvips.
        if (k.farben != bild::JpegFarben::grau && k.farben != bild::JpegFarben::rgb)
            return {};
        kopf_.breite = k.breite;
        kopf_.hoehe = k.hoehe;
        kopf_.orientierung = k.ausrichtung;
        kopf_.jfif_dichte = k.jfif;
        kopf_.dichte_einheit = k.dichteEinheit;
        kopf_.dichte_x = k.dichteX;
        kopf_.dichte_y = k.dichteY;
        plan_ = planen(auftrag_, kopf_);
        if (std::size_t(plan_.breite) * std::size_t(plan_.hoehe) * 3 > groesster_puffer)
            return {};
        return {plan_.achtel, k.farben == bild::JpegFarben::grau};
    }

    bool beginnen(int breite, int hoehe, int kanaele) override
    {
        bild_.breite = plan_.breite;
        bild_.hoehe = plan_.hoehe;
        bild_.kanaele = kanaele;
        const std::size_t zeile = std::size_t(plan_.breite) * std::size_t(kanaele);
        bild_.pixel.resize(zeile * std::size_t(plan_.hoehe));
        filter_.emplace(breite, hoehe, kanaele, plan_.breite, plan_.hoehe, bild_.pixel.data(),
                        zeile);
        return true;
    }

    std::uint8_t* zeile() override { return filter_->eingang(); }
    void zeileFertig() override { filter_->zeileFertig(); }

private:
    const Auftrag& auftrag_;
    Kopf& kopf_;
    Bild& bild_;
    Plan plan_;
    std::optional<bild::Lanczos3> filter_;
};

bool kodieren(const Bild& bild, const Kopf& kopf, int qualitaet, unsigned char** daten,
              unsigned long* laenge)
{
    jpeg_compress_struct info;
    Fehlerfalle falle;
    info.err = &falle.jpeg;
    falle_stellen(&falle);
    if (setjmp(falle.sprung)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, daten, laenge);
    info.image_width = JDIMENSION(bild.breite);
    info.image_height = JDIMENSION(bild.hoehe);
    info.input_components = bild.kanaele;
    info.in_color_space = bild.kanaele == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qualitaet, TRUE);
    // Colour at full resolution from quality 90 on, as libvips codes.
    if (bild.kanaele == 3 && qualitaet >= 90)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (kopf.jfif_dichte) {
        info.density_unit = UINT8(kopf.dichte_einheit);
        info.X_density = UINT16(kopf.dichte_x);
        info.Y_density = UINT16(kopf.dichte_y);
    }
    jpeg_start_compress(&info, TRUE);
    for (const Marke& m : kopf.marken)
        jpeg_write_marker(&info, m.code, m.daten.data(), unsigned(m.daten.size()));
    const std::size_t zeile = std::size_t(bild.breite) * std::size_t(bild.kanaele);
    while (info.next_scanline < info.image_height) {
        JSAMPROW reihe = const_cast<JSAMPROW>(bild.pixel.data() + zeile * info.next_scanline);
        jpeg_write_scanlines(&info, &reihe, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool Jpeg_schnell_umwandeln(const Auftrag& auftrag)
{
    Abbild datei;
    if (!datei.oeffnen(auftrag.eingabe) || !ist_jpeg(datei))
        return false;
    Kopf kopf;
    Bild bild;
    Leser leser(auftrag, kopf, bild);
    if (!bild::jpegLesen(datei.daten(), datei.groesse(), leser))
        return false;
    datei.freigeben();
    if (kopf.orientierung > 1) {
        Bild aufrecht;
        const bool quer = bild::ausrichtungQuer(kopf.orientierung);
        aufrecht.breite = quer ? bild.hoehe : bild.breite;
        aufrecht.hoehe = quer ? bild.breite : bild.hoehe;
        aufrecht.kanaele = bild.kanaele;
        aufrecht.pixel.resize(bild.pixel.size());
        bild::ausrichten(bild.pixel.data(), std::size_t(bild.breite) * std::size_t(bild.kanaele),
                         bild.breite, bild.hoehe, bild.kanaele, kopf.orientierung,
                         aufrecht.pixel.data(),
                         std::size_t(aufrecht.breite) * std::size_t(aufrecht.kanaele));
        bild = std::move(aufrecht);
    }

    unsigned char* daten = nullptr;
    unsigned long laenge = 0;
    const bool kodiert = kodieren(bild, kopf, auftrag.qualitaet, &daten, &laenge);
    std::string ausgabe;
    if (kodiert)
        ausgabe.assign(reinterpret_cast<const char*>(daten), laenge);
    std::free(daten);
    if (!kodiert)
        return false;
    Datei_sicher_schreiben(auftrag.ausgabe, ausgabe);
    return true;
}

} // namespace kelvohh
