/*
 * Runs one conversion: the output's extension picks the format, input and output are checked
 * before any work, and a JPEG output first tries the quick libjpeg path; when that returns false,
 * libvips codes the bytes, which go through Datei_sicher_schreiben.
 */
#include "umwandeln.h"

#include "datei.h"
#include "schnell.h"
#include "vips_modul.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvohh
{
namespace
{

struct Endung {
    const char* text;
    Format format;
};

constexpr Endung endungen[] = {
    {"jpg", Format::jpeg}, {"jpeg", Format::jpeg}, {"jpe", Format::jpeg}, {"jfif", Format::jpeg},
    {"png", Format::png},  {"gif", Format::gif},   {"tif", Format::tiff}, {"tiff", Format::tiff},
    {"bmp", Format::bmp},  {"webp", Format::webp}, {"ico", Format::ico},
};

} // namespace

Format Format_der_ausgabe(const std::string& pfad)
{
    // Only the last path component is searched, so a dot in a folder name is ignored: "a.b/bild"
    // has no extension.
    const std::size_t schnitt = pfad.rfind('/');
    const std::string name = schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
    const std::size_t punkt = name.rfind('.');
    std::string endung = punkt == std::string::npos ? std::string() : name.substr(punkt + 1);
    // Only ASCII capitals are lowered, so "Foto.JPG" matches "jpg".
    for (char& c : endung)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    for (const Endung& e : endungen)
        if (endung == e.text)
            return e.format;
    throw Formatfehler("Unbekanntes Zielformat \"" + endung + "\" bei " + pfad +
                       " (möglich: jpg, png, gif, tif, bmp, webp, ico)");
}

void Eingabe_pruefen(const std::string& pfad)
{
    struct stat st;
    if (stat(pfad.c_str(), &st) != 0) {
        // A missing file or path component counts as not found; any other stat failure is reported
        // with its system message.
        if (errno == ENOENT || errno == ENOTDIR)
            throw Eingabefehler("Eingabedatei nicht gefunden: " + pfad);
        throw Eingabefehler("Kann die Eingabedatei nicht lesen: " + pfad + " (" +
                            std::strerror(errno) + ")");
    }
    if (!S_ISREG(st.st_mode))
        throw Eingabefehler("Eingabe ist keine Datei: " + pfad);
    // stat needs no read permission, so opening the file is what shows it can be read.
    const int fd = open(pfad.c_str(), O_RDONLY);
    if (fd < 0)
        throw Eingabefehler("Kann die Eingabedatei nicht lesen: " + pfad + " (" +
                            std::strerror(errno) + ")");
    close(fd);
}

void Umwandeln(const Auftrag& auftrag, const char* programmname)
{
    // The format is checked first, so a bad extension fails before any file is touched.
    const Format format = Format_der_ausgabe(auftrag.ausgabe);
    Eingabe_pruefen(auftrag.eingabe);
    Ziel_pruefen(auftrag.ausgabe);
    if (format == Format::jpeg && Jpeg_schnell_umwandeln(auftrag))
        return;
    Datei_sicher_schreiben(auftrag.ausgabe, Mit_vips_kodieren(auftrag, format, programmname));
}

} // namespace kelvohh
