#pragma once
// File classes by name alone; none looks at a file's content.

#include <QString>

// ".jp", ".bmp", ".gif", ".png", ".tif", ".ico" or ".wmf" anywhere in the name, any case; or
// the extension of a phone, web or camera format (HEIC/HEIF, AVIF, WebP, RAW), any case.
bool ist_Bilddatei(const QString& name);
// ".htm", ".html" or ".php" anywhere, any case.
bool ist_Htmldatei(const QString& name);
bool ist_Cssdatei(const QString& name);
bool ist_Jsdatei(const QString& name);
// Extension from the last dot exactly ".pas", ".txt", ".lfm", ".ini" or ".eml" (case matters).
bool ist_Textdatei(const QString& name);
