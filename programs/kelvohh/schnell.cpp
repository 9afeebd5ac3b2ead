#include "schnell.h"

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

// --- EXIF ---------------------------------------------------------------------------------

constexpr unsigned char exif_kennung[] = {'E', 'x', 'i', 'f', 0, 0};

bool ist_exif(const Bytes& app1)
{
    return app1.size() >= 6 + 8 && std::equal(exif_kennung, exif_kennung + 6, app1.begin());
}

// The orientation tag's value in IFD0 of an EXIF block, or 0 when there is none.
std::size_t orientierung_finden(const Bytes& app1)
{
    if (!ist_exif(app1))
        return 0;
    const std::uint8_t* t = app1.data() + 6;
    const std::size_t n = app1.size() - 6;
    const bool gross = t[0] == 'M' && t[1] == 'M';
    if (!gross && !(t[0] == 'I' && t[1] == 'I'))
        return 0;
    auto u16 = [&](std::size_t p) -> unsigned {
        return gross ? unsigned(t[p] << 8 | t[p + 1]) : unsigned(t[p + 1] << 8 | t[p]);
    };
    auto u32 = [&](std::size_t p) -> std::uint32_t {
        return gross ? (std::uint32_t(u16(p)) << 16 | u16(p + 2))
                     : (std::uint32_t(u16(p + 2)) << 16 | u16(p));
    };
    const std::uint32_t ifd0 = u32(4);
    if (ifd0 < 8 || std::size_t(ifd0) + 2 > n)
        return 0;
    const unsigned eintraege = u16(ifd0);
    for (unsigned i = 0; i < eintraege; ++i) {
        const std::size_t e = ifd0 + 2 + 12 * std::size_t(i);
        if (e + 12 > n)
            return 0;
        // SHORT, one value, stored in the entry itself.
        if (u16(e) == 0x0112 && u16(e + 2) == 3 && u32(e + 4) == 1)
            return 6 + e + 8;
    }
    return 0;
}

int orientierung_lesen(const Bytes& app1, std::size_t lage)
{
    const bool gross = app1[6] == 'M';
    const int wert = gross ? app1[lage] << 8 | app1[lage + 1] : app1[lage + 1] << 8 | app1[lage];
    return wert >= 1 && wert <= 8 ? wert : 1;
}

void orientierung_eins(Bytes& app1, std::size_t lage)
{
    const bool gross = app1[6] == 'M';
    app1[lage] = gross ? 0 : 1;
    app1[lage + 1] = gross ? 1 : 0;
}

// --- libjpeg ------------------------------------------------------------------------------

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp of the function using libjpeg. The C++ objects those functions fill live in their
// callers, so the jump skips no destructor.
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
    bool exif_gesehen = false;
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

bool behalten(const jpeg_saved_marker_ptr m)
{
    auto beginnt = [m](const char* kennung, std::size_t laenge) {
        return m->data_length >= laenge && std::equal(kennung, kennung + laenge, m->data);
    };
    if (m->marker == JPEG_APP0 + 1)
        return beginnt("Exif\0\0", 6) || beginnt("http://ns.adobe.com/xap/1.0/\0", 29);
    return m->marker == JPEG_APP0 + 2 && beginnt("ICC_PROFILE\0", 12);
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
    auto reicht = [](int seite, int achtel, int ziel) {
        return (std::int64_t(seite) * achtel + 7) / 8 >= ziel;
    };
    p.achtel = 1;
    while (p.achtel < 8 &&
           !(reicht(k.breite, p.achtel, p.breite) && reicht(k.hoehe, p.achtel, p.hoehe)))
        ++p.achtel;
    return p;
}

// Outputs larger than this go to libvips, which works on them in strips.
constexpr std::size_t groesster_puffer = std::size_t(1) << 30;

// --- Resampling ---------------------------------------------------------------------------

// For each output position along one axis, the input positions and weights of a Lanczos-3
// kernel, widened by the reduction so that it filters as it shrinks.
struct Gewichte {
    int taps = 0;
    std::vector<int> lage;      // taps per output position, clamped to the edge
    std::vector<float> gewicht; // taps per output position, summing to 1
};

double lanczos3(double x)
{
    x = std::fabs(x);
    if (x < 1e-9)
        return 1;
    if (x >= 3)
        return 0;
    const double pi_x = M_PI * x;
    return 3 * std::sin(pi_x) * std::sin(pi_x / 3) / (pi_x * pi_x);
}

Gewichte gewichte(int ein, int aus)
{
    const double schritt = double(ein) / aus;
    const double breite = std::max(1.0, schritt);
    const double reichweite = 3 * breite;
    Gewichte g;
    g.taps = int(std::ceil(2 * reichweite)) + 1;
    g.lage.resize(std::size_t(aus) * std::size_t(g.taps));
    g.gewicht.resize(g.lage.size());
    std::vector<double> w(std::size_t(g.taps));
    for (int i = 0; i < aus; ++i) {
        const double mitte = (i + 0.5) * schritt - 0.5;
        const int erste = int(std::floor(mitte - reichweite)) + 1;
        double summe = 0;
        for (int k = 0; k < g.taps; ++k) {
            w[std::size_t(k)] = lanczos3((erste + k - mitte) / breite);
            summe += w[std::size_t(k)];
        }
        for (int k = 0; k < g.taps; ++k) {
            const std::size_t j = std::size_t(i) * std::size_t(g.taps) + std::size_t(k);
            g.lage[j] = std::clamp(erste + k, 0, ein - 1);
            g.gewicht[j] = float(w[std::size_t(k)] / summe);
        }
    }
    return g;
}

std::uint8_t byte(float v)
{
    return v <= 0 ? 0 : v >= 255 ? 255 : std::uint8_t(v + 0.5f);
}

// Four floats that the compiler keeps in one SIMD register; RGB pixels are padded to four.
typedef float Vier __attribute__((vector_size(16)));

// Filters one row across. Grey rows are plain floats; colour rows are Vier per pixel, which
// puts a pixel's three channels through one multiply-add per tap.
void quer_grau(const std::uint8_t* q, const Gewichte& g, int breite, float* z)
{
    for (int x = 0; x < breite; ++x) {
        const int* lage = g.lage.data() + std::size_t(x) * std::size_t(g.taps);
        const float* w = g.gewicht.data() + std::size_t(x) * std::size_t(g.taps);
        float summe = 0;
        for (int t = 0; t < g.taps; ++t)
            summe += w[t] * float(q[lage[t]]);
        z[x] = summe;
    }
}

void quer_farbig(const Vier* q, const Gewichte& g, int breite, Vier* z)
{
    for (int x = 0; x < breite; ++x) {
        const int* lage = g.lage.data() + std::size_t(x) * std::size_t(g.taps);
        const float* w = g.gewicht.data() + std::size_t(x) * std::size_t(g.taps);
        Vier summe = {0, 0, 0, 0};
        for (int t = 0; t < g.taps; ++t)
            summe += w[t] * q[lage[t]];
        z[x] = summe;
    }
}

// Separable Lanczos-3 resampling of rows as they come from the decoder: each row is filtered
// across at once, and an output row is made as soon as the rows it needs are in. Only a ring
// of filtered rows is kept, so a large photo never lies in memory whole.
class Verkleinerer
{
public:
    // aus receives aus_h rows of aus_b * k bytes.
    void einrichten(int ein_b, int ein_h, int k, int aus_b, int aus_h, std::uint8_t* aus)
    {
        ein_b_ = ein_b;
        k_ = k;
        aus_b_ = aus_b;
        aus_h_ = aus_h;
        aus_ = aus;
        gleich_ = ein_b == aus_b && ein_h == aus_h;
        if (gleich_)
            return;
        eingang_.resize(std::size_t(ein_b) * std::size_t(k));
        if (k == 3)
            eingang_vier_.resize(std::size_t(ein_b));
        gb_ = gewichte(ein_b, aus_b);
        gh_ = gewichte(ein_h, aus_h);
        ring_zeilen_ = gh_.taps + 1;
        vier_je_zeile_ = k == 3 ? std::size_t(aus_b) : (std::size_t(aus_b) + 3) / 4;
        ring_.resize(std::size_t(ring_zeilen_) * vier_je_zeile_);
        summe_.resize(vier_je_zeile_);
    }

    // Where the decoder puts the next input row.
    std::uint8_t* eingang()
    {
        return gleich_ ? aus_ + std::size_t(naechste_ein_) * zeile() : eingang_.data();
    }

    // The row in eingang() is complete.
    void zeile_fertig()
    {
        const int r = naechste_ein_++;
        if (gleich_)
            return;
        Vier* z = ring_.data() + std::size_t(r % ring_zeilen_) * vier_je_zeile_;
        if (k_ == 1) {
            quer_grau(eingang_.data(), gb_, aus_b_, reinterpret_cast<float*>(z));
        } else {
            const std::uint8_t* q = eingang_.data();
            for (int x = 0; x < ein_b_; ++x, q += 3)
                eingang_vier_[std::size_t(x)] = Vier{float(q[0]), float(q[1]), float(q[2]), 0};
            quer_farbig(eingang_vier_.data(), gb_, aus_b_, z);
        }
        // The rows an output row needs are ascending; the last one decides.
        while (naechste_aus_ < aus_h_ &&
               gh_.lage[std::size_t(naechste_aus_ + 1) * std::size_t(gh_.taps) - 1] <= r)
            senkrecht(naechste_aus_++);
    }

private:
    std::size_t zeile() const { return std::size_t(aus_b_) * std::size_t(k_); }

    void senkrecht(int y)
    {
        const std::size_t n = vier_je_zeile_;
        Vier* s = summe_.data();
        std::fill(summe_.begin(), summe_.end(), Vier{0, 0, 0, 0});
        for (int t = 0; t < gh_.taps; ++t) {
            const std::size_t j = std::size_t(y) * std::size_t(gh_.taps) + std::size_t(t);
            const float w = gh_.gewicht[j];
            const Vier* q = ring_.data() + std::size_t(gh_.lage[j] % ring_zeilen_) * n;
            for (std::size_t i = 0; i < n; ++i)
                s[i] += w * q[i];
        }
        std::uint8_t* z = aus_ + std::size_t(y) * zeile();
        if (k_ == 1) {
            const float* f = reinterpret_cast<const float*>(s);
            for (int x = 0; x < aus_b_; ++x)
                z[x] = byte(f[x]);
            return;
        }
        for (int x = 0; x < aus_b_; ++x, z += 3) {
            z[0] = byte(s[x][0]);
            z[1] = byte(s[x][1]);
            z[2] = byte(s[x][2]);
        }
    }

    int ein_b_ = 0, k_ = 0, aus_b_ = 0, aus_h_ = 0;
    std::uint8_t* aus_ = nullptr;
    bool gleich_ = false;
    Gewichte gb_, gh_;
    std::vector<std::uint8_t> eingang_;
    std::vector<Vier> eingang_vier_;
    std::vector<Vier> ring_; // ring_zeilen_ rows of vier_je_zeile_
    int ring_zeilen_ = 0;
    std::size_t vier_je_zeile_ = 0;
    std::vector<Vier> summe_;
    int naechste_ein_ = 0, naechste_aus_ = 0;
};

bool dekodieren(const Abbild& datei, const Auftrag& a, Kopf* kopf, Verkleinerer* verkleinerer,
                Bild* bild)
{
    jpeg_decompress_struct info;
    Fehlerfalle falle;
    info.err = &falle.jpeg;
    falle_stellen(&falle);
    if (setjmp(falle.sprung)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, datei.daten(), static_cast<unsigned long>(datei.groesse()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    // CMYK and YCCK need the colour management of libvips.
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    kopf->breite = int(info.image_width);
    kopf->hoehe = int(info.image_height);
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (!behalten(m))
            continue;
        kopf->marken.push_back({m->marker, Bytes(m->data, m->data + m->data_length)});
        Bytes& daten = kopf->marken.back().daten;
        const bool exif = ist_exif(daten);
        if (const std::size_t lage = orientierung_finden(daten)) {
            // Only the first EXIF block counts, as in every reader.
            if (!kopf->exif_gesehen)
                kopf->orientierung = orientierung_lesen(daten, lage);
            orientierung_eins(daten, lage);
        }
        kopf->exif_gesehen = kopf->exif_gesehen || exif;
    }
    kopf->jfif_dichte = info.saw_JFIF_marker;
    kopf->dichte_einheit = info.density_unit;
    kopf->dichte_x = info.X_density;
    kopf->dichte_y = info.Y_density;

    const Plan plan = planen(a, *kopf);
    if (std::size_t(plan.breite) * std::size_t(plan.hoehe) * 3 > groesster_puffer) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.scale_num = unsigned(plan.achtel);
    info.scale_denom = 8;
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    bild->breite = plan.breite;
    bild->hoehe = plan.hoehe;
    bild->kanaele = info.output_components;
    bild->pixel.resize(std::size_t(plan.breite) * std::size_t(plan.hoehe) *
                       std::size_t(bild->kanaele));
    verkleinerer->einrichten(int(info.output_width), int(info.output_height), bild->kanaele,
                             plan.breite, plan.hoehe, bild->pixel.data());
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW reihe = verkleinerer->eingang();
        if (jpeg_read_scanlines(&info, &reihe, 1) != 1)
            break;
        verkleinerer->zeile_fertig();
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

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

// The picture as shown for an EXIF orientation (2-8 mirror and/or turn it).
Bild aufrichten(Bild ein, int orientierung)
{
    if (orientierung <= 1 || orientierung > 8)
        return ein;
    const bool quer = orientierung >= 5;
    const int b = ein.breite, h = ein.hoehe, k = ein.kanaele;
    Bild aus;
    aus.breite = quer ? h : b;
    aus.hoehe = quer ? b : h;
    aus.kanaele = k;
    aus.pixel.resize(ein.pixel.size());
    for (int y = 0; y < aus.hoehe; ++y) {
        for (int x = 0; x < aus.breite; ++x) {
            int sx = x, sy = y;
            switch (orientierung) {
            case 2:
                sx = b - 1 - x;
                break;
            case 3:
                sx = b - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = b - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = b - 1 - y;
                sy = x;
                break;
            }
            const std::uint8_t* q =
                ein.pixel.data() +
                (std::size_t(sy) * std::size_t(b) + std::size_t(sx)) * std::size_t(k);
            std::uint8_t* z =
                aus.pixel.data() +
                (std::size_t(y) * std::size_t(aus.breite) + std::size_t(x)) * std::size_t(k);
            for (int c = 0; c < k; ++c)
                z[c] = q[c];
        }
    }
    return aus;
}

} // namespace

bool Jpeg_schnell_umwandeln(const Auftrag& auftrag)
{
    Abbild datei;
    if (!datei.oeffnen(auftrag.eingabe) || !ist_jpeg(datei))
        return false;
    Kopf kopf;
    Verkleinerer verkleinerer;
    Bild bild;
    if (!dekodieren(datei, auftrag, &kopf, &verkleinerer, &bild))
        return false;
    datei.freigeben();
    bild = aufrichten(std::move(bild), kopf.orientierung);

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
