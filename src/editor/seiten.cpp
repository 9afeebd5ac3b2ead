#include "editor/seiten.h"

#include "core/hilfen.h"
#include "core/ordner.h"

#include <QUrl>

#include <algorithm>

namespace kelvo
{

namespace
{

// A font's name as the value of font-family inside a style attribute. A plain name (letters,
// digits, blanks, "-" and "_") stands as it is; any other is written as a CSS string whose
// quotes, backslashes and markup characters are escapes, so that neither the style nor the
// attribute ends inside it.
QString schriftfamilie(const QString& name)
{
    const auto schlicht = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
               c == QLatin1Char('_');
    };
    if (!name.isEmpty() && std::all_of(name.begin(), name.end(), schlicht))
        return name;
    QString css = QStringLiteral("'");
    for (const QChar c : name) {
        if (c.unicode() < 0x80 && !schlicht(c))
            css += QLatin1Char('\\') + QString::number(c.unicode(), 16) + QLatin1Char(' ');
        else
            css += c;
    }
    return css + QLatin1Char('\'');
}

} // namespace

QString schriftenseite(const QString& text, const QStringList& familien)
{
    QString s = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n  "
        "<head>\r\n    <meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=utf-8\">\r\n    <title>schriften</title>\r\n  </head>\r\n<body>\r\n");
    for (const QString& f : familien) {
        s += QStringLiteral("<div  style=\"font-size:3em; font-family:") +
             htmlAttribut(schriftfamilie(f)) + QStringLiteral("\">") + text +
             QStringLiteral("   ") + htmlText(f) + QStringLiteral("</div>\r\n\r\n");
    }
    s += QStringLiteral("</body>\r\n</html>");
    return s;
}

QString downloadliste(const QStringList& namen)
{
    QString r;
    for (const QString& name : namen) {
        // A value of the query: all but letters, digits and "-._~" encoded, "&" and "=" too.
        const QString link = QString::fromLatin1(QUrl::toPercentEncoding(name));
        r += QStringLiteral("\r\n<li><a href=\"download_pdf.php?a=a5/") + link +
             QStringLiteral("&b=") + link + QStringLiteral("\">") + htmlText(name) +
             QStringLiteral("</a> <span class=\"pdf\">PDF</span></li>");
    }
    return r;
}

} // namespace kelvo
