#include "editor/seiten.h"

#include "core/ordner.h"

#include <QUrl>

namespace kelvo
{

QString htmlMaskiert(const QString& text)
{
    QString r = text.toHtmlEscaped();
    return r.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString schriftenseite(const QString& text, const QStringList& familien)
{
    QString s = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n  "
        "<head>\r\n    <meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=utf-8\">\r\n    <title>schriften</title>\r\n  </head>\r\n<body>\r\n");
    for (const QString& f : familien) {
        const QString name = htmlMaskiert(f);
        s += QStringLiteral("<div  style=\"font-size:3em; font-family:") + name +
             QStringLiteral("\">") + text + QStringLiteral("   ") + name +
             QStringLiteral("</div>\r\n\r\n");
    }
    s += QStringLiteral("</body>\r\n</html>");
    return s;
}

QString downloadliste(const QStringList& namen)
{
    QString r;
    for (const QString& name : namen) {
        const QString link = QString::fromLatin1(QUrl::toPercentEncoding(name));
        r += QStringLiteral("\r\n<li><a href=\"download_pdf.php?a=a5/") + link +
             QStringLiteral("&b=") + link + QStringLiteral("\">") + htmlMaskiert(name) +
             QStringLiteral("</a> <span class=\"pdf\">PDF</span></li>");
    }
    return r;
}

} // namespace kelvo
