/*
 * Runs the site check on a test folder built in SetUp and compares the findings. These are dead
 * links, orphaned files, pictures too large by header or by bytes, pictures with GPS data, and
 * pages changed since the last copy. The fixture's pruefen runs the check to completion, with a
 * picture reader built on bildkopfLesen, and turns each finding into a path relative to the site.
 * It also collects the finding texts in order. Two standalone tests cover how the check root is
 * taken from the site mapping and how line breaks before a page's text are counted.
 */
#include "editor/seitenpruefung.h"

#include "../pictures/bildproben.h"
#include "core/internetzuordnung.h"
#include "pictures/bildkopf.h"
#include "testordner.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::test;

namespace
{

// A finding reduced to kind, file, page and line, with paths relative to the site so they compare
// exactly.
struct Eintrag {
    Befundart art;
    QString datei;
    QString seite;
    int zeile;
    bool operator==(const Eintrag&) const = default;
};

void PrintTo(const Eintrag& e, std::ostream* os)
{
    *os << int(e.art) << " " << e.datei.toStdString() << " @ " << e.seite.toStdString() << ":"
        << e.zeile;
}

class Webseite : public KelvoTest
{
protected:
    // The site of the acceptance: every kind of link the old rule missed, and one fault of
    // each kind the check reports.
    void SetUp() override
    {
        t.datei("site/index.html", "<!DOCTYPE html>\r\n"
                                   "<html><head><link rel=stylesheet href=\"stil.css\"></head>\r\n"
                                   "<body><a href='fehlt.html'>weg</a>\r\n"
                                   "<a href=reise/seite2.html>Reise</a>\r\n"
                                   "<img src=\"bilder/a.jpg\" srcset=\"bilder/a.jpg 1x,\r\n"
                                   "  bilder/a-2x.jpg 2x, bilder/a-3x.jpg 3x\">\r\n"
                                   "<a href=\"bilder/gross.jpg\"><img src=\"bilder/zz_gross.jpg\">"
                                   "</a> <a href='bilder/foto.jpg#oben'>Foto</a>\r\n"
                                   "<a href=\"https://example.org/x.jpg\">fremd</a>\r\n"
                                   "</body></html>\r\n");
        t.datei("site/reise/seite2.html",
                "<a href=\"/index.html\">Start</a>\n"
                "<div style=\"background:url('/bilder/hinter.png')\"></div>\n");
        // muster.png is referenced only from the stylesheet and must not count as orphaned.
        t.datei("site/stil.css", "body { background: url(bilder/muster.png) }\n");
        const QImage klein = zweifarbig(40, 30);
        // zz_alt.jpg is linked from nowhere, so it is the one orphan.
        for (const char* name : {"a.jpg", "a-2x.jpg", "zz_gross.jpg", "zz_alt.jpg"})
            t.datei(QStringLiteral("site/bilder/") + QLatin1String(name), kodiert(klein, "jpeg"));
        for (const char* name : {"hinter.png", "muster.png"})
            t.datei(QStringLiteral("site/bilder/") + QLatin1String(name), kodiert(klein, "png"));
        // gross.jpg claims 4000 × 3000 in its header; foto.jpg carries GPS data.
        t.datei("site/bilder/gross.jpg", jpegMitBehaupteterGroesse(4000, 3000));
        t.datei("site/bilder/foto.jpg", jpegMitGps(klein, true, true));
        // Not the site's: the program's preview beside a page, and a note.
        t.datei("site/.index.kelvo-vorschau.shtml", "<img src=\"weg.jpg\">");
        t.datei("site/000kopf.txt", "kopf");
    }

    // The stop flag is never set, so the run must finish whole and without errors. Cutting the
    // "site/" prefix, slash included, turns absolute paths into relative ones; an orphan's empty
    // page stays empty.
    QList<Eintrag> pruefen(std::function<bool(const QString&)> geaendert = {})
    {
        const std::atomic<bool> stopp{false};
        const Seitenpruefung p = webseitePruefen({t.pfad("site"),
                                                  [](const QString& pfad) {
                                                      const Bildkopf k = bildkopfLesen(pfad);
                                                      return Bildangaben{k.groesse, k.ortsangaben};
                                                  },
                                                  std::move(geaendert)},
                                                 stopp);
        EXPECT_TRUE(p.ganz);
        EXPECT_TRUE(p.fehler.isEmpty()) << p.fehler.join("\n").toStdString();
        QList<Eintrag> e;
        for (const Befund& b : p.befunde) {
            e.append({b.art, b.datei.mid(t.pfad("site/").size()),
                      b.seite.mid(t.pfad("site/").size()), b.zeile});
            texte.append(b.text);
        }
        return e;
    }
    // Grows with every finding across the calls in one test, so its indices line up with the
    // findings of a single call.
    QStringList texte;
};

} // namespace

TEST_F(Webseite, MeldetGenauDieFehler)
{
    // The findings come grouped by kind: dead links, orphans, oversized pictures, pictures with
    // location.
    EXPECT_EQ(pruefen(), (QList<Eintrag>{
                             {Befundart::ToterLink, "fehlt.html", "index.html", 3},
                             {Befundart::ToterLink, "bilder/a-3x.jpg", "index.html", 6},
                             {Befundart::Waise, "bilder/zz_alt.jpg", "", 0},
                             {Befundart::GrossesBild, "bilder/gross.jpg", "index.html", 7},
                             {Befundart::BildMitOrt, "bilder/foto.jpg", "index.html", 7},
                         }));
    EXPECT_EQ(texte, (QStringList{
                         "Toter Link: index.html, Zeile 3: fehlt.html",
                         "Toter Link: index.html, Zeile 6: bilder/a-3x.jpg",
                         "Von keiner Seite verlinkt: bilder/zz_alt.jpg",
                         "Bild zu groß (4000 × 3000 Pixel): bilder/gross.jpg, verlinkt in "
                         "index.html, Zeile 7",
                         "Bild mit Ortsangaben (GPS): bilder/foto.jpg, verlinkt in index.html, "
                         "Zeile 7",
                     }));
}

TEST_F(Webseite, OhneFehlerBleibtDerBerichtLeer)
{
    // Once every picture is linked, a-3x is no longer referenced and the faulty pictures are
    // deleted, the report must be empty.
    t.datei("site/index.html", "<!DOCTYPE html>\n<link rel=stylesheet href=stil.css>\n"
                               "<a href=reise/seite2.html>Reise</a>\n"
                               "<img src=bilder/a.jpg srcset='bilder/a.jpg 1x, bilder/a-2x.jpg 2x'>"
                               "<img src=\"bilder/zz_gross.jpg\"><img src=bilder/zz_alt.jpg>\n");
    ASSERT_TRUE(QFile::remove(t.pfad("site/bilder/gross.jpg")));
    ASSERT_TRUE(QFile::remove(t.pfad("site/bilder/foto.jpg")));
    EXPECT_EQ(pruefen(), QList<Eintrag>{});
}

TEST_F(Webseite, OrdnerlinksSchwereBilderUndGeaenderteSeiten)
{
    // A folder's address counts for its start page; a link outside the site is looked up; a
    // picture too large in bytes is reported by its size in MB.
    t.datei("site/reise/index.html", "<a href=\"../\">hoch</a>");
    const QString aussen = t.datei("aussen.pdf", "%PDF");
    // "./" from reise reaches reise/index.html, and "../" goes back to the root index. The file
    // URL points outside the site and is found, so it is not dead.
    t.datei("site/reise/seite2.html", "<a href=\"/index.html\">Start</a>\n"
                                      "<a href=\"./\">hier</a> <a href=\"" +
                                          QUrl::fromLocalFile(aussen).toEncoded() +
                                          "\">pdf</a>\n"
                                          "<img src=\"/bilder/hinter.png\"><img src=../bilder/"
                                          "schwer.png>\n");
    // A small picture with bytes after its end: its file is large, its header small.
    const QByteArray schwer =
        kodiert(zweifarbig(40, 30), "png") + QByteArray(bildbytesGrenze + 200000, '\0');
    t.datei("site/bilder/schwer.png", schwer);

    const QList<Eintrag> e =
        pruefen([](const QString& pfad) { return pfad.endsWith(QLatin1String("seite2.html")); });
    EXPECT_EQ(e.mid(4), (QList<Eintrag>{
                            {Befundart::GrossesBild, "bilder/schwer.png", "reise/seite2.html", 3},
                            {Befundart::BildMitOrt, "bilder/foto.jpg", "index.html", 7},
                            {Befundart::Geaendert, "reise/seite2.html", "reise/seite2.html", 0},
                        }));
    // e.mid(4) skips the first four findings, which the earlier tests already cover in kind, and
    // the total of seven confirms nothing else was added.
    EXPECT_EQ(e.size(), 7);
    EXPECT_EQ(texte[4],
              QStringLiteral("Bild zu groß (%1 MB): bilder/schwer.png, verlinkt in "
                             "reise/seite2.html, Zeile 3")
                  .arg(QString::number(schwer.size() / 1048576.0, 'f', 1).replace('.', ',')));
    EXPECT_EQ(texte[6], "Seit der letzten Kopie auf die Festplatte geändert: reise/seite2.html");
}

TEST_F(Webseite, StopEndetDenLauf)
{
    // A stop flag already set before the run means it ends with ganz false. Leaving the reader and
    // the predicate empty is possible because of that.
    const std::atomic<bool> stopp{true};
    EXPECT_FALSE(webseitePruefen({t.pfad("site"), {}, {}}, stopp).ganz);
}

TEST(Seitenpruefung, WurzelAusDerZuordnung)
{
    Internetzuordnung z;
    z.lokal[2] = QStringLiteral("/web/site/");
    z.server[2] = QStringLiteral("https://example.org/");
    // A folder inside a mapped local root checks from that root. An unmapped folder checks from
    // itself. Either way the trailing slash is removed.
    EXPECT_EQ(pruefwurzel(z, QStringLiteral("/web/site/reise/")), QStringLiteral("/web/site"));
    EXPECT_EQ(pruefwurzel(z, QStringLiteral("/web/andere/")), QStringLiteral("/web/andere"));
}

TEST(Seitenpruefung, ZeilenVorDemText)
{
    EXPECT_EQ(zeilenVorDemText("<p>"), 0);
    // Only line breaks among the leading whitespace count. CRLF, LF and a lone CR each count as
    // one, which gives 3 here.
    EXPECT_EQ(zeilenVorDemText("  \r\n\t\n\r<p>\n"), 3);
    EXPECT_EQ(zeilenVorDemText(""), 0);
}
