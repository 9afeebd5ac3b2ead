/*
 * Collects the links a page's lines name, appends and strips the marks the link checks add to
 * entries, gathers a folder tree's page files for a sitemap, and joins entries into CR LF text for
 * the clipboard. linkOhneMarken undoes lokalOk, lokalTot and webMarke, so those marks and its
 * pattern must change together.
 */
#include "editor/linkliste.h"

#include "editor/vorschau.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace kelvo
{

QStringList linksDerSeite(const QStringList& zeilen, const QString& ordner)
{
    static const QStringList endungen = {QStringLiteral(".htm"), QStringLiteral(".php"),
                                         QStringLiteral(".css"), QStringLiteral(".txt"),
                                         QStringLiteral(".jp"),  QStringLiteral(".bmp"),
                                         QStringLiteral(".gif"), QStringLiteral(".png")};
    // Backslashes become "/": for ordner "C:\web" the relative link "a.htm" becomes
    // "C:/web/a.htm".
    QString basis = ordner;
    basis.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');

    QStringList links;
    for (const QString& zeile : zeilen) {
        // Each ending is tried on its own, so one line can add one link per ending, in the order
        // of endungen.
        for (const QString& endung : endungen) {
            if (!zeile.contains(endung))
                continue;
            QString link = Link_aus_Zeile(zeile, endung);
            const qsizetype raute = link.indexOf(QLatin1Char('#'));
            if (raute >= 0)
                link.truncate(raute);
            if (link.isEmpty())
                continue;
            links.append(link.startsWith(QLatin1String("http")) ? link : basis + link);
        }
    }
    return links;
}

QString webMarke(const QString& adresse, bool ok)
{
    return QLatin1Char(' ') + adresse +
           (ok ? QStringLiteral(" OK") : QStringLiteral(" tot ----------------------------"));
}

QString linkOhneMarken(const QString& eintrag)
{
    // " OK" and " tot ---" of the local check; " address OK" and " address tot ---" of the web
    // check, whose address has no blank (it is percent-encoded) and may be empty.
    static const QRegularExpression marke(
        QStringLiteral("\\s+(?:[A-Za-z][A-Za-z0-9+.-]*://\\S*\\s+)?(?:OK|tot -+)$"));
    QString s = eintrag.trimmed();
    for (;;) {
        const QRegularExpressionMatch m = marke.match(s);
        if (!m.hasMatch())
            break;
        s.truncate(m.capturedStart());
    }
    return s;
}

namespace
{

void seitenSammeln(const QString& ordner, QStringList& seiten)
{
    // No Subdirectories flag: the recursion below descends itself so dot folders and folder links
    // can be skipped.
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (info.isDir()) {
            // Without this, a link to an enclosing folder would recurse without end.
            if (!info.isSymLink())
                seitenSammeln(info.filePath(), seiten);
        } else if ((name.contains(QLatin1String(".htm")) || name.contains(QLatin1String(".php"))) &&
                   !name.contains(QLatin1String("zzz"))) {
            seiten.append(info.filePath());
        }
    }
}

} // namespace

QStringList sitemapSeiten(const QString& ordner)
{
    QStringList seiten;
    seitenSammeln(ordner, seiten);
    return seiten;
}

QString alsZeilen(const QStringList& eintraege)
{
    QString t;
    for (const QString& e : eintraege)
        t += e + QStringLiteral("\r\n");
    return t;
}

QString nachTiefe(const QStringList& eintraege)
{
    QStringList gruppen[4];
    for (const QString& e : eintraege) {
        const qsizetype n = e.count(QLatin1Char('/'));
        // Slash counts 3, 4 and 5 map to groups 0, 1 and 2, any other count to group 3:
        // "C:/web/a/b.htm" has three and lands in group 0.
        gruppen[n >= 3 && n <= 5 ? n - 3 : 3].append(e);
    }
    QString t;
    for (const QStringList& g : gruppen)
        t += alsZeilen(g);
    return t;
}

} // namespace kelvo
