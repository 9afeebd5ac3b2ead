// libvips comes first: glib's headers must precede anything else that may define "signals".
#include <vips/vips8>

#include "vips_modul.h"

#include "kodieren.h"

#include <gmodule.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using vips::VError;
using vips::VImage;
using vips::VSource;

namespace kelvohh
{
namespace
{

std::string einzeilig(std::string text)
{
    std::string ergebnis;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!ergebnis.empty() && ergebnis.back() != ' ')
                ergebnis += "; ";
        } else {
            ergebnis += c;
        }
    }
    while (!ergebnis.empty() && (ergebnis.back() == ' ' || ergebnis.back() == ';'))
        ergebnis.pop_back();
    return ergebnis;
}

// libvips loads its optional loaders (HEIF, ImageMagick, JPEG XL, PDF, …) as modules; loading
// them costs more than converting a photo to a small copy, so they are loaded only for a file
// the built-in loaders do not know.
void vips_starten(const char* programmname)
{
    // The folder vips looks for modules in follows VIPSHOME; point it where none can be.
    setenv("VIPSHOME", "/dev/null", 1);
    if (VIPS_INIT(programmname))
        throw Umwandlungsfehler("libvips konnte nicht starten: " + einzeilig(vips_error_buffer()));
    // vips reports damaged input as warnings on stderr; the result or one error line is all
    // that kelvohh says.
    g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
}

void module_laden()
{
    static bool geladen = false;
    if (geladen)
        return;
    geladen = true;
    const std::string ordner = std::string(KELVOHH_VIPS_LIBDIR) + "/vips-modules-" +
                               std::to_string(VIPS_MAJOR_VERSION) + "." +
                               std::to_string(VIPS_MINOR_VERSION);
    GDir* verzeichnis = g_dir_open(ordner.c_str(), 0, nullptr);
    if (!verzeichnis)
        return;
    while (const char* name = g_dir_read_name(verzeichnis)) {
        if (!g_str_has_suffix(name, "." G_MODULE_SUFFIX))
            continue;
        const std::string pfad = ordner + "/" + name;
        // The module registers its loaders when it is opened; it must stay loaded.
        if (GModule* modul = g_module_open(pfad.c_str(), G_MODULE_BIND_LAZY))
            g_module_make_resident(modul);
    }
    g_dir_close(verzeichnis);
}

std::string datei_lesen(const std::string& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    std::string inhalt((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    if (!datei && !datei.eof())
        throw Eingabefehler("Kann die Eingabedatei nicht lesen: " + pfad);
    return inhalt;
}

VImage aufrecht_in_groesse(const Auftrag& a, VSource* quelle, const std::string* puffer)
{
    if (!a.mit_groesse) {
        VImage bild =
            quelle ? VImage::new_from_source(*quelle, "") : VImage::new_from_buffer(*puffer, "");
        return bild.autorot();
    }
    // thumbnail decodes JPEG, WebP and HEIF already reduced where that loses nothing, turns the
    // picture upright and resamples with lanczos3. A side given as 0 follows from the other.
    const int breite = a.breite > 0 ? a.breite : VIPS_MAX_COORD;
    const int hoehe = a.hoehe > 0 ? a.hoehe : VIPS_MAX_COORD;
    const bool strecken = !a.seitenverhaeltnis && a.breite > 0 && a.hoehe > 0;
    auto optionen = [&] {
        auto o = VImage::option()->set("height", hoehe);
        if (strecken)
            o->set("size", VIPS_SIZE_FORCE);
        return o;
    };
    if (quelle)
        return VImage::thumbnail_source(*quelle, breite, optionen());
    return VImage::new_from_buffer(*puffer, "").autorot().thumbnail_image(breite, optionen());
}

// Loads the input upright and resampled. puffer keeps the file's bytes alive for loaders that
// read from memory only.
VImage laden(const Auftrag& a, std::string& puffer)
{
    VSource quelle = VSource::new_from_file(a.eingabe.c_str());
    const char* lader = vips_foreign_find_load_source(quelle.get_source());
    if (!lader) {
        vips_error_clear();
        module_laden();
        lader = vips_foreign_find_load_source(quelle.get_source());
    }
    if (lader)
        return aufrecht_in_groesse(a, &quelle, nullptr);
    vips_error_clear();
    // ImageMagick's loader reads from memory, not from a stream.
    puffer = datei_lesen(a.eingabe);
    if (!vips_foreign_find_load_buffer(puffer.data(), puffer.size())) {
        vips_error_clear();
        throw Eingabefehler("Unbekanntes Bildformat oder keine Bilddatei: " + a.eingabe);
    }
    return aufrecht_in_groesse(a, nullptr, &puffer);
}

// 8 bits per channel, sRGB or grey, for every writer.
VImage acht_bit(VImage bild)
{
    const VipsInterpretation art = bild.interpretation();
    const VipsInterpretation ziel =
        (art == VIPS_INTERPRETATION_B_W || art == VIPS_INTERPRETATION_GREY16)
            ? VIPS_INTERPRETATION_B_W
            : VIPS_INTERPRETATION_sRGB;
    if (art != ziel && vips_colourspace_issupported(bild.get_image()))
        bild = bild.colourspace(ziel);
    if (bild.format() != VIPS_FORMAT_UCHAR)
        bild = bild.cast(VIPS_FORMAT_UCHAR);
    return bild;
}

VImage ohne_alpha(VImage bild)
{
    if (!vips_image_hasalpha(bild.get_image()))
        return bild;
    return bild.flatten(VImage::option()->set(
        "background", std::vector<double>(std::size_t(bild.bands() - 1), 255.0)));
}

std::string in_puffer(const VImage& bild, const char* endung, vips::VOption* optionen = nullptr)
{
    void* daten = nullptr;
    std::size_t laenge = 0;
    bild.write_to_buffer(endung, &daten, &laenge, optionen);
    std::string ergebnis(static_cast<const char*>(daten), laenge);
    g_free(daten);
    return ergebnis;
}

std::string kodieren(VImage bild, Format format, int qualitaet)
{
    switch (format) {
    case Format::jpeg:
        return in_puffer(ohne_alpha(bild), ".jpg", VImage::option()->set("Q", qualitaet));
    case Format::png:
        return in_puffer(bild, ".png");
    case Format::gif:
        return in_puffer(bild, ".gif");
    case Format::tiff:
        return in_puffer(bild, ".tif",
                         VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW));
    case Format::webp:
        return in_puffer(bild, ".webp", VImage::option()->set("Q", qualitaet));
    case Format::bmp: {
        bild = ohne_alpha(bild);
        if (bild.bands() == 1)
            bild = VImage::bandjoin({bild, bild, bild});
        std::size_t laenge = 0;
        void* rgb = bild.write_to_memory(&laenge);
        std::string ergebnis =
            Bmp_kodieren(static_cast<const std::uint8_t*>(rgb), bild.width(), bild.height());
        g_free(rgb);
        return ergebnis;
    }
    case Format::ico:
        // An icon holds at most 256 x 256 pixels.
        if (bild.width() > 256 || bild.height() > 256)
            bild = bild.thumbnail_image(256, VImage::option()->set("height", 256));
        return Ico_kodieren(in_puffer(bild, ".png"), bild.width(), bild.height());
    }
    return {};
}

} // namespace

} // namespace kelvohh

using namespace kelvohh;

extern "C" __attribute__((visibility("default"))) void
kelvohh_vips_kodieren(const Auftrag* auftrag, Format format, const char* programmname,
                      Vips_ergebnis* ergebnis)
{
    try {
        vips_starten(programmname);
        std::string puffer;
        VImage bild = laden(*auftrag, puffer);
        // Upright now: the EXIF block that travels with the picture must say so.
        bild = acht_bit(bild).copy();
        bild.set("orientation", 1);
        ergebnis->daten = kodieren(bild, format, auftrag->qualitaet);
    } catch (const Eingabefehler& e) {
        ergebnis->art = Vips_ergebnis::eingabefehler;
        ergebnis->fehler = e.what();
    } catch (const Umwandlungsfehler& e) {
        ergebnis->art = Vips_ergebnis::umwandlungsfehler;
        ergebnis->fehler = e.what();
    } catch (const VError& fehler) {
        ergebnis->art = Vips_ergebnis::umwandlungsfehler;
        ergebnis->fehler =
            "Konnte \"" + auftrag->eingabe + "\" nicht umwandeln: " + einzeilig(fehler.what());
    } catch (const std::exception& e) {
        ergebnis->art = Vips_ergebnis::umwandlungsfehler;
        ergebnis->fehler = e.what();
    }
}
