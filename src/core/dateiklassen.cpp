#include "core/dateiklassen.h"

namespace {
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
    return enthaeltEines(name, {".jp", ".bmp", ".gif", ".png", ".tif", ".ico", ".wmf"});
}

bool ist_Htmldatei(const QString& name)
{
    return enthaeltEines(name, {".htm", ".php"});
}

bool ist_Cssdatei(const QString& name)
{
    return enthaeltEines(name, {".css"});
}

bool ist_Jsdatei(const QString& name)
{
    return enthaeltEines(name, {".js"});
}

bool ist_Textdatei(const QString& name)
{
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt < 0)
        return false;
    const QStringView ext = QStringView(name).mid(punkt);
    for (const char* e : {".pas", ".txt", ".lfm", ".ini", ".eml"}) {
        if (ext == QLatin1String(e))
            return true;
    }
    return false;
}
