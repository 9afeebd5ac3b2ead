#include "pictures/jpegkodierung.h"

#include "bild/ausrichtung.h"
#include "bild/jpeg_lesen.h"

#include <QColorSpace>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>

namespace
{

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// the caller's setjmp. Warnings are counted instead of printed.
struct Fehlerziel {
    jpeg_error_mgr mgr;
    std::jmp_buf sprung;
    char text[JMSG_LENGTH_MAX];
};

void fehlerAusgang(j_common_ptr info)
{
    auto* ziel = reinterpret_cast<Fehlerziel*>(info->err);
    (*info->err->format_message)(info, ziel->text);
    std::longjmp(ziel->sprung, 1);
}

void stillesMelden(j_common_ptr /*info*/) {}

// Output into a buffer of malloc's that the caller frees on every way out, after success and
// after an error jump alike (libjpeg's own memory destination would lose its buffer in a jump).
// Nothing here has a destructor, so a jump skips none.
struct Bytesenke {
    jpeg_destination_mgr mgr;
    JOCTET* daten;
    size_t kapazitaet;
    size_t laenge;
};

constexpr size_t senkenschritt = size_t(1) << 16;

void senkeBeginnen(j_compress_ptr info)
{
    auto* s = reinterpret_cast<Bytesenke*>(info->dest);
    if (!s->daten) {
        s->daten = static_cast<JOCTET*>(std::malloc(senkenschritt));
        if (!s->daten)
            ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
        s->kapazitaet = senkenschritt;
    }
    s->mgr.next_output_byte = s->daten;
    s->mgr.free_in_buffer = s->kapazitaet;
}

boolean senkeLeer(j_compress_ptr info)
{
    auto* s = reinterpret_cast<Bytesenke*>(info->dest);
    // Called only when the whole buffer is full. A failed realloc leaves the old block to
    // the caller.
    auto* neu = static_cast<JOCTET*>(std::realloc(s->daten, s->kapazitaet * 2));
    if (!neu)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 1);
    s->daten = neu;
    s->mgr.next_output_byte = neu + s->kapazitaet;
    s->mgr.free_in_buffer = s->kapazitaet;
    s->kapazitaet *= 2;
    return TRUE;
}

void senkeBeenden(j_compress_ptr info)
{
    auto* s = reinterpret_cast<Bytesenke*>(info->dest);
    s->laenge = s->kapazitaet - s->mgr.free_in_buffer;
}

void senkeSetzen(j_compress_ptr info, Bytesenke& senke)
{
    senke.daten = nullptr;
    senke.kapazitaet = 0;
    senke.laenge = 0;
    senke.mgr.init_destination = senkeBeginnen;
    senke.mgr.empty_output_buffer = senkeLeer;
    senke.mgr.term_destination = senkeBeenden;
    info->dest = &senke.mgr;
}

// The written bytes; frees the buffer.
QByteArray senkeAbgeben(Bytesenke& senke, bool fertig)
{
    QByteArray bytes;
    if (fertig && senke.daten)
        bytes = QByteArray(reinterpret_cast<const char*>(senke.daten), qsizetype(senke.laenge));
    std::free(senke.daten);
    senke.daten = nullptr;
    return bytes;
}

void fehlerzielEinrichten(Fehlerziel& ziel)
{
    jpeg_std_error(&ziel.mgr);
    ziel.mgr.error_exit = fehlerAusgang;
    ziel.mgr.output_message = stillesMelden;
    ziel.text[0] = 0;
}

// The three functions with a jump target hold nothing with a destructor: libjpeg's error exit
// jumps back over their frames, and whatever they fill lives with their callers.

bool kodierenRoh(const QImage& bild, int qualitaet, bool halbeFarbe, Fehlerziel& fehler,
                 Bytesenke& senke)
{
    jpeg_compress_struct aus;
    aus.err = &fehler.mgr;
    fehlerzielEinrichten(fehler);
    senke.daten = nullptr;
    if (setjmp(fehler.sprung)) {
        jpeg_destroy_compress(&aus);
        return false;
    }
    jpeg_create_compress(&aus);
    senkeSetzen(&aus, senke);
    aus.image_width = JDIMENSION(bild.width());
    aus.image_height = JDIMENSION(bild.height());
    aus.input_components = 3;
    aus.in_color_space = JCS_RGB;
    jpeg_set_defaults(&aus);
    jpeg_set_quality(&aus, qualitaet, TRUE);
    // jpeg_set_defaults stores colour at half resolution; thumbnails keep it whole.
    for (int i = 0; i < aus.num_components && !halbeFarbe; ++i) {
        aus.comp_info[i].h_samp_factor = 1;
        aus.comp_info[i].v_samp_factor = 1;
    }
    aus.optimize_coding = TRUE;
    jpeg_start_compress(&aus, TRUE);
    while (aus.next_scanline < aus.image_height) {
        JSAMPROW zeile = const_cast<uchar*>(bild.constScanLine(int(aus.next_scanline)));
        jpeg_write_scanlines(&aus, &zeile, 1);
    }
    jpeg_finish_compress(&aus);
    jpeg_destroy_compress(&aus);
    return true;
}

bool neuKodierenRoh(const JOCTET* quelle, size_t laenge, int qualitaet, Fehlerziel& fehler,
                    Bytesenke& senke)
{
    // Both halves report to one error manager, so that one jump target serves both.
    jpeg_decompress_struct ein;
    jpeg_compress_struct aus;
    ein.err = &fehler.mgr;
    aus.err = &fehler.mgr;
    fehlerzielEinrichten(fehler);
    senke.daten = nullptr;
    // Set after the jump target, so it must survive the jump.
    volatile bool angelegt = false;
    if (setjmp(fehler.sprung)) {
        if (angelegt)
            jpeg_destroy_compress(&aus);
        jpeg_destroy_decompress(&ein);
        return false;
    }
    jpeg_create_decompress(&ein);
    jpeg_mem_src(&ein, quelle, static_cast<unsigned long>(laenge));
    jpeg_save_markers(&ein, JPEG_COM, 0xFFFF);
    jpeg_save_markers(&ein, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&ein, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&ein, TRUE);
    // Colours stay in the family they were stored in.
    switch (ein.jpeg_color_space) {
    case JCS_GRAYSCALE:
        ein.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        ein.out_color_space = JCS_CMYK;
        break;
    default:
        ein.out_color_space = JCS_RGB;
        break;
    }
    jpeg_start_decompress(&ein);

    jpeg_create_compress(&aus);
    angelegt = true;
    senkeSetzen(&aus, senke);
    aus.image_width = ein.output_width;
    aus.image_height = ein.output_height;
    aus.input_components = ein.output_components;
    aus.in_color_space = ein.out_color_space;
    jpeg_set_defaults(&aus);
    jpeg_set_quality(&aus, qualitaet, TRUE);
    // A JFIF block only where the photo had one: EXIF readers expect their block first.
    aus.write_JFIF_header = ein.saw_JFIF_marker;
    if (ein.saw_JFIF_marker) {
        aus.density_unit = ein.density_unit;
        aus.X_density = ein.X_density;
        aus.Y_density = ein.Y_density;
    }
    jpeg_start_compress(&aus, TRUE);
    for (jpeg_saved_marker_ptr m = ein.marker_list; m; m = m->next)
        jpeg_write_marker(&aus, m->marker, m->data, m->data_length);

    // The rows come from libjpeg's own pool, which jpeg_destroy_decompress frees.
    constexpr JDIMENSION buendel = 16;
    const JSAMPARRAY zeilen =
        (*ein.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&ein), JPOOL_IMAGE,
                                 ein.output_width * JDIMENSION(ein.output_components), buendel);
    while (ein.output_scanline < ein.output_height) {
        const JDIMENSION gelesen = jpeg_read_scanlines(&ein, zeilen, buendel);
        jpeg_write_scanlines(&aus, zeilen, gelesen);
    }
    jpeg_finish_decompress(&ein);
    // A cut or damaged photo decodes with warnings and grey or smeared blocks: coding that
    // again would make the damage permanent.
    if (fehler.mgr.num_warnings > 0) {
        (*fehler.mgr.format_message)(reinterpret_cast<j_common_ptr>(&ein), fehler.text);
        std::longjmp(fehler.sprung, 1);
    }
    jpeg_finish_compress(&aus);
    jpeg_destroy_compress(&aus);
    jpeg_destroy_decompress(&ein);
    return true;
}

bool fehlerfreiRoh(const JOCTET* jpeg, size_t laenge, Fehlerziel& fehler)
{
    jpeg_decompress_struct ein;
    ein.err = &fehler.mgr;
    fehlerzielEinrichten(fehler);
    if (setjmp(fehler.sprung)) {
        jpeg_destroy_decompress(&ein);
        return false;
    }
    jpeg_create_decompress(&ein);
    jpeg_mem_src(&ein, jpeg, static_cast<unsigned long>(laenge));
    jpeg_read_header(&ein, TRUE);
    // All the coded data is read at any scale; at an eighth hardly any pixels are made.
    ein.scale_num = 1;
    ein.scale_denom = 8;
    jpeg_start_decompress(&ein);
    const JSAMPARRAY zeile =
        (*ein.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&ein), JPOOL_IMAGE,
                                 ein.output_width * JDIMENSION(ein.output_components), 1);
    while (ein.output_scanline < ein.output_height)
        jpeg_read_scanlines(&ein, zeile, 1);
    jpeg_finish_decompress(&ein);
    if (fehler.mgr.num_warnings > 0) {
        (*fehler.mgr.format_message)(reinterpret_cast<j_common_ptr>(&ein), fehler.text);
        std::longjmp(fehler.sprung, 1);
    }
    jpeg_destroy_decompress(&ein);
    return true;
}

} // namespace

namespace kelvo
{

int exifAusrichtung(const QByteArray& jpeg)
{
    // Only the header is read: the reader stops there.
    struct Kopfleser : bild::JpegLeser {
        int ausrichtung = 1;
        Lesart kopf(const bild::JpegKopf& kopf) override
        {
            ausrichtung = kopf.ausrichtung;
            return {};
        }
        bool beginnen(int, int, int) override { return false; }
        std::uint8_t* zeile() override { return nullptr; }
        void zeileFertig() override {}
    } leser;
    bild::jpegLesen(reinterpret_cast<const std::uint8_t*>(jpeg.constData()), size_t(jpeg.size()),
                    leser);
    return leser.ausrichtung;
}

QImage jpegVerkleinertLesen(const QByteArray& jpeg, QSize mindestens, int* ausrichtung, QSize* voll)
{
    return jpegVerkleinertLesen(
        jpeg, [mindestens](QSize, int) { return mindestens; }, ausrichtung, voll, false);
}

QImage jpegVerkleinertLesen(const QByteArray& jpeg,
                            const std::function<QSize(QSize voll, int ausrichtung)>& mindestensFuer,
                            int* ausrichtung, QSize* voll, bool achtel)
{
    struct Bildleser : bild::JpegLeser {
        const std::function<QSize(QSize, int)>& mindestensFuer;
        bool achtel;
        int ausrichtung = 1;
        QSize voll;
        QImage bild;
        int zeilen = 0;

        Bildleser(const std::function<QSize(QSize, int)>& m, bool a) : mindestensFuer(m), achtel(a)
        {
        }
        Lesart kopf(const bild::JpegKopf& kopf) override
        {
            ausrichtung = kopf.ausrichtung;
            voll = QSize(kopf.breite, kopf.hoehe);
            const QSize mindestens = mindestensFuer(voll, ausrichtung);
            // CMYK needs colour management, which Qt's codec does.
            if (kopf.farben == bild::JpegFarben::cmyk)
                return {};
            return {bild::jpegAchtel(kopf.breite, kopf.hoehe, mindestens.width(),
                                     mindestens.height(), !achtel),
                    false};
        }
        bool beginnen(int breite, int hoehe, int) override
        {
            bild = QImage(breite, hoehe, QImage::Format_RGB888);
            return !bild.isNull();
        }
        std::uint8_t* zeile() override { return bild.scanLine(zeilen); }
        void zeileFertig() override { ++zeilen; }
    } leser(mindestensFuer, achtel);
    const bool gelesen = bild::jpegLesen(reinterpret_cast<const std::uint8_t*>(jpeg.constData()),
                                         size_t(jpeg.size()), leser);
    if (ausrichtung)
        *ausrichtung = leser.ausrichtung;
    if (voll && leser.voll.isValid())
        *voll = leser.voll;
    return gelesen ? leser.bild : QImage();
}

QImage nachAusrichtung(const QImage& bild, int ausrichtung)
{
    if (ausrichtung < 2 || ausrichtung > 8 || bild.isNull())
        return bild;
    const QImage quelle =
        bild.depth() % 8 == 0 ? bild : bild.convertToFormat(QImage::Format_ARGB32);
    const bool quer = bild::ausrichtungQuer(ausrichtung);
    QImage aufrecht(quer ? quelle.height() : quelle.width(),
                    quer ? quelle.width() : quelle.height(), quelle.format());
    if (aufrecht.isNull())
        return QImage();
    aufrecht.setColorTable(quelle.colorTable());
    aufrecht.setColorSpace(quelle.colorSpace());
    aufrecht.setDotsPerMeterX(quelle.dotsPerMeterX());
    aufrecht.setDotsPerMeterY(quelle.dotsPerMeterY());
    bild::ausrichten(quelle.constBits(), size_t(quelle.bytesPerLine()), quelle.width(),
                     quelle.height(), quelle.depth() / 8, ausrichtung, aufrecht.bits(),
                     size_t(aufrecht.bytesPerLine()));
    return aufrecht;
}

QByteArray jpegKodieren(const QImage& bildEin, int qualitaet, bool halbeFarbe)
{
    const QImage bild = bildEin.convertToFormat(QImage::Format_RGB888);
    if (bild.isNull())
        return QByteArray();
    Fehlerziel fehler;
    Bytesenke senke;
    const bool fertig = kodierenRoh(bild, qualitaet, halbeFarbe, fehler, senke);
    return senkeAbgeben(senke, fertig);
}

bool jpegNeuKodieren(const QByteArray& quelle, int qualitaet, QByteArray& ziel, QString* fehlertext)
{
    Fehlerziel fehler;
    Bytesenke senke;
    const bool fertig = neuKodierenRoh(reinterpret_cast<const JOCTET*>(quelle.constData()),
                                       size_t(quelle.size()), qualitaet, fehler, senke);
    if (fertig)
        ziel = senkeAbgeben(senke, true);
    else
        senkeAbgeben(senke, false);
    if (!fertig && fehlertext)
        *fehlertext = QString::fromLocal8Bit(fehler.text);
    return fertig;
}

bool jpegFehlerfrei(const QByteArray& jpeg, QString* fehlertext)
{
    Fehlerziel fehler;
    const bool ok = fehlerfreiRoh(reinterpret_cast<const JOCTET*>(jpeg.constData()),
                                  size_t(jpeg.size()), fehler);
    if (!ok && fehlertext)
        *fehlertext = QString::fromLocal8Bit(fehler.text);
    return ok;
}

} // namespace kelvo
