/*
 * Sorts file names into picture, HTML, CSS, JavaScript and text classes by their spelling alone.
 * enthaeltEines finds any of the given parts anywhere in the name, ignoring case, while the
 * extension checks compare only the text from the last dot.
 */
#include "core/dateiklassen.h"

namespace
{
bool enthaeltEines(const QString& name, std::initializer_list<const char*> teile)
{
    for (const char* t : teile) {
        if (name.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

bool ist_Bilddatei(const QString& name)
{
    // A part anywhere, so ".jp" matches ".jpg" and ".jpeg", and also a dot-part in the middle of a
    // name.
    if (enthaeltEines(name, {".jp", ".bmp", ".gif", ".png", ".tif", ".ico", ".wmf"}))
        return true;
    // Phone, web and camera formats are told by their extension alone, not by a part of the
    // name: ".raf" or ".arw" inside a longer name mean nothing.
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt < 0)
        return false;
    // The extension includes its dot; a name without a dot has none and is no picture by this
    // test.
    const QStringView ext = QStringView(name).mid(punkt);
    for (const char* e : {".heic", ".heif", ".hif", ".avif", ".webp", ".cr2", ".cr3", ".nef",
                          ".arw", ".orf", ".rw2", ".dng", ".raf"}) {
        if (ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool ist_Htmldatei(const QString& name)
{
    // ".htm" also covers ".html".
    return enthaeltEines(name, {".htm", ".php"});
}

bool ist_Cssdatei(const QString& name)
{
    return enthaeltEines(name, {".css"});
}

bool ist_Jsdatei(const QString& name)
{
    // A substring test, so ".json" matches as well.
    return enthaeltEines(name, {".js"});
}

bool ist_Textdatei(const QString& name)
{
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt < 0)
        return false;
    const QStringView ext = QStringView(name).mid(punkt);
    for (const char* e : {".pas", ".txt", ".lfm", ".ini", ".eml"}) {
        // Case matters here: "a.TXT" is not a text file.
        if (ext == QLatin1String(e))
            return true;
    }
    return false;
}
