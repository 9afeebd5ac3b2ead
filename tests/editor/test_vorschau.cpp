/*
 * Exercises the preview side of the editor and its spell checking. Tests cover links and images
 * from a line, file names from links and browser addresses, where preview files are put, page
 * building for print, tidy output parsing, and words outside tags. The cleanup test works on a
 * temporary program folder holding one vorschauen-<pid>.lst list per process. It forks a child
 * left as a zombie to stand for an ended instance. The dictionary test needs a German hunspell
 * dictionary on the system.
 */
#include "editor/rechtschreibung.h"
#include "editor/vorschau.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Vorschau, LinkAusZeile)
{
    struct Fall {
        const char* zeile;
        const char* ext;
        const char* link;
    };
    // The returned link is the quoted or bracketed text around the first place ext occurs. ".htm"
    // also matches inside ".html", and the fragment is kept.
    const Fall faelle[] = {
        {"<a href=\"seite.html#oben\">Seite</a>", ".htm", "seite.html#oben"},
        {"background: url(bilder/hg.png);", ".png", "bilder/hg.png"},
        {"<img src=\"a.jpg\"> <a href=\"b.html\">", ".htm", "b.html"},
        // No ext in the line: nothing, whatever else is quoted.
        {"<img src=\"a.jpg\" alt=\"x\">", ".htm", ""},
        // No opening quote or bracket in front of it.
        {"siehe seite.html", ".htm", ""},
        {"", ".htm", ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Link_aus_Zeile(QString::fromUtf8(f.zeile), QString::fromUtf8(f.ext)),
                  QString::fromUtf8(f.link))
            << f.zeile;
}

TEST(Vorschau, LinkDateinameUndBrowseradresse)
{
    // linkDateiname decodes percent escapes as UTF-8, so %C3%A4 turns into ä. It drops the query
    // and fragment, leaving a file name.
    EXPECT_EQ(kelvo::linkDateiname(QStringLiteral("Mein%20Ordner/seite.html#oben")),
              QStringLiteral("Mein Ordner/seite.html"));
    EXPECT_EQ(kelvo::linkDateiname(QStringLiteral("suche.php?q=a#b")), QStringLiteral("suche.php"));
    EXPECT_EQ(kelvo::linkDateiname(QStringLiteral("B%C3%A4ume.html")),
              QStringLiteral("Bäume.html"));

    const std::pair<const char*, const char*> adressen[] = {
        {"file:///home/u/web/a%20b.html#x\r\n", "/home/u/web/a b.html"},
        {"file:///home/u/web/a b.html?x=1", "/home/u/web/a b.html"},
        {"file:///home/u/web/B%C3%A4ume.html", "/home/u/web/Bäume.html"},
        {"https://example.org/a.html", ""},
        {"", ""},
    };
    for (const auto& [adresse, pfad] : adressen)
        EXPECT_EQ(kelvo::browseradresseZuPfad(QString::fromUtf8(adresse)), QString::fromUtf8(pfad))
            << adresse;
}

TEST(Vorschau, VorschaudateiLiegtVerstecktNebenDemDokument)
{
    // The preview sits next to the document, hidden by a leading dot. Only the last suffix is
    // replaced, and HTML pages get .shtml regardless of case.
    EXPECT_EQ(kelvo::vorschaudatei(QStringLiteral("/home/u/web/index.html"), QStringLiteral("/p/")),
              QStringLiteral("/home/u/web/.index.kelvo-vorschau.shtml"));
    // A new, unsaved document has no folder of its own, so its preview goes to kelvotmp.html in
    // the second argument's folder.
    EXPECT_EQ(
        kelvo::vorschaudatei(QStringLiteral("/home/u/web/***Neue_Datei***"), QStringLiteral("/p/")),
        QStringLiteral("/p/kelvotmp.html"));
    EXPECT_EQ(kelvo::vorschaudatei(QString(), QStringLiteral("/p/")),
              QStringLiteral("/p/kelvotmp.html"));
    EXPECT_EQ(kelvo::vorschaudatei(QStringLiteral("/w/a.b.HTM"), QStringLiteral("/p/")),
              QStringLiteral("/w/.a.b.kelvo-vorschau.shtml"));
    EXPECT_EQ(kelvo::vorschaudatei(QStringLiteral("/w/stil.css"), QStringLiteral("/p/")),
              QStringLiteral("/w/.stil.kelvo-vorschau.css"));
}

TEST(Vorschau, LiegengebliebeneVorschauenWerdenBeimStartEntfernt)
{
    QTemporaryDir t;
    const QString programm = t.path() + QStringLiteral("/programm/");
    const QString web = t.path() + QStringLiteral("/web/");
    QDir().mkpath(programm);
    QDir().mkpath(web);
    // Returns true only when the one byte was written, so a file that can't be created fails the
    // ASSERT.
    const auto anlegen = [](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    const QString alt = web + QStringLiteral(".index.kelvo-vorschau.shtml");
    const QString eigen = web + QStringLiteral(".seite.kelvo-vorschau.shtml");
    const QString dokument = web + QStringLiteral("index.html");
    for (const QString& p : {alt, eigen, dokument, programm + QStringLiteral("kelvotmp.html")})
        ASSERT_TRUE(anlegen(p));

    // A process number above the system's highest belongs to no running instance. Its list
    // names a preview, a document and a relative name: only the preview goes.
    QFile maximum(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(maximum.open(QIODevice::ReadOnly));
    // pid_max + 1 can't be a live process, so this list counts as left behind by an ended
    // instance.
    const QString tot = QString::number(maximum.readAll().trimmed().toLongLong() + 1);
    QFile liste(programm + QStringLiteral("vorschauen-") + tot + QStringLiteral(".lst"));
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    liste.write(
        (alt + "\n" + dokument + "\n.x.kelvo-vorschau.shtml\n" + programm + "kelvotmp.html\n")
            .toUtf8());
    liste.close();
    // The running instance's own list stays, and so do its files.
    kelvo::vorschauVermerken(programm, eigen);
    // An instance that was killed but not yet waited for by its parent has ended too.
    const QString zombieVorschau = web + QStringLiteral(".z.kelvo-vorschau.shtml");
    ASSERT_TRUE(anlegen(zombieVorschau));
    // The child exits at once and is not waited for yet. It stays a zombie: its /proc entry still
    // exists but it no longer runs.
    const pid_t kind = ::fork();
    if (kind == 0)
        ::_exit(0);
    ASSERT_GT(kind, 0);
    // The state field after the closing parenthesis of /proc/<pid>/stat is Z for a zombie.
    const auto beendet = [kind] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(kind));
        return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
    };
    // Polls every millisecond for up to 30 seconds until the child has become a zombie.
    for (const QDeadlineTimer frist(30000); !beendet() && !frist.hasExpired();)
        ::usleep(1000);
    ASSERT_TRUE(beendet());
    QFile zombieListe(programm + QStringLiteral("vorschauen-%1.lst").arg(kind));
    ASSERT_TRUE(zombieListe.open(QIODevice::WriteOnly));
    zombieListe.write(zombieVorschau.toUtf8() + "\n");
    zombieListe.close();

    // The zombie is reaped only after the cleanup, so the cleanup has to see it as ended while its
    // process entry still exists.
    QStringList entfernt = kelvo::liegengebliebeneVorschauenEntfernen(programm);
    ::waitpid(kind, nullptr, 0);
    entfernt.sort();
    // The relative name and the document are not removed, but kelvotmp.html in the program folder
    // is.
    QStringList erwartet = {alt, zombieVorschau, programm + QStringLiteral("kelvotmp.html")};
    erwartet.sort();
    EXPECT_EQ(entfernt, erwartet);
    EXPECT_FALSE(QFileInfo::exists(alt));
    EXPECT_FALSE(QFileInfo::exists(zombieVorschau));
    EXPECT_TRUE(QFileInfo::exists(dokument));
    EXPECT_TRUE(QFileInfo::exists(eigen));
    // The dead instance's list file goes along with the files it named.
    EXPECT_FALSE(liste.exists());
    // Only the list of this process, written by vorschauVermerken and named after getpid,
    // survives.
    EXPECT_EQ(QDir(programm).entryList({QStringLiteral("vorschauen-*.lst")}),
              QStringList{QStringLiteral("vorschauen-%1.lst").arg(::getpid())});

    // At a clean end the instance's list goes.
    kelvo::vorschauvermerkLoeschen(programm);
    EXPECT_TRUE(QDir(programm).entryList({QStringLiteral("vorschauen-*.lst")}).isEmpty());
    // With no lists left, a second run removes nothing.
    EXPECT_TRUE(kelvo::liegengebliebeneVorschauenEntfernen(programm).isEmpty());
}

TEST(Vorschau, DruckseiteFragtVorJedemBody)
{
    int fragen = 0;
    QString rand = QStringLiteral("2");
    // The callback counts the questions and sets the margin. druckseite writes the answer back
    // into rand by reference.
    const auto antwort = [&fragen](QString& r) {
        ++fragen;
        r = QStringLiteral("3");
        return true;
    };
    // A plain text goes into a page with one body line: asked once.
    const auto seite =
        kelvo::druckseite({QStringLiteral("Zeile 1"), QStringLiteral("Zeile 2")}, antwort, rand);
    ASSERT_TRUE(seite);
    EXPECT_EQ(fragen, 1);
    const QString text = seite->join(QStringLiteral("\r\n"));
    // The answered margin ends up in the page's CSS in centimetres, and the plain lines are put
    // between body tags.
    EXPECT_TRUE(text.contains(QStringLiteral("body {margin:3cm;}\r\n</style>\r\n<body>\r\nZeile "
                                             "1\r\nZeile 2\r\n</body>\r\n</html>")))
        << text.toStdString();
    EXPECT_EQ(rand, QStringLiteral("3"));

    // "<body" on the first line is not looked at.
    fragen = 0;
    // The text already has its own html and body lines, and the only "<body" is on the first line,
    // so no question is asked.
    const auto ohne = kelvo::druckseite({QStringLiteral("<html><body>"), QStringLiteral("x"),
                                         QStringLiteral("</body>"), QStringLiteral("</html>")},
                                        antwort, rand);
    ASSERT_TRUE(ohne);
    EXPECT_EQ(fragen, 0);

    // Cancelled: no page.
    EXPECT_FALSE(kelvo::druckseite(
        {QStringLiteral("Text")}, [](QString&) { return false; }, rand));
}

TEST(Vorschau, BildAusZeile)
{
    struct Fall {
        const char* zeile;
        const char* name;
        bool fehler;
    };
    // The image name is taken from src or from url( ) with double, single or no quotes, and spaces
    // around it inside url( ) are dropped. A missing src, an unclosed quote or bracket, or no
    // image at all give an empty name and an error text.
    const Fall faelle[] = {
        {"<p><img src=\"bilder/a b.jpg\" alt=\"\"></p>", "bilder/a b.jpg", false},
        {"body { background: url(\"hg.png\"); }", "hg.png", false},
        {"li { list-style: url( 'punkt.gif' ) }", "punkt.gif", false},
        {"div { background: url(hg.png) }", "hg.png", false},
        {"<img alt=\"x\">", "", true},
        {"<img src=\"offen.jpg>", "", true},
        {"div { background: url(hg.png }", "", true},
        {"<p>kein Bild</p>", "", true},
    };
    for (const Fall& f : faelle) {
        const kelvo::Bildangabe b = kelvo::bildAusZeile(QString::fromUtf8(f.zeile));
        EXPECT_EQ(b.name, QString::fromUtf8(f.name)) << f.zeile;
        EXPECT_EQ(!b.fehler.isEmpty(), f.fehler) << f.zeile;
    }
}

TEST(Vorschau, WeblinkUndTidymeldungen)
{
    // An http or https address is found both inside a quoted attribute and as bare text. A
    // relative link yields nothing.
    EXPECT_EQ(kelvo::weblinkAusZeile(QStringLiteral("<a href=\"https://a.example/x?y=1\">a</a>")),
              QStringLiteral("https://a.example/x?y=1"));
    EXPECT_EQ(kelvo::weblinkAusZeile(QStringLiteral("siehe http://b.example")),
              QStringLiteral("http://b.example"));
    EXPECT_TRUE(kelvo::weblinkAusZeile(QStringLiteral("<a href=\"seite.html\">")).isEmpty());

    // Output mixes CRLF and LF and has an empty line. Empty lines give no message, and a line
    // without the "line N column M - " prefix still becomes a message.
    const QList<kelvo::Pruefmeldung> m = kelvo::tidyMeldungen(
        QStringLiteral("line 3 column 5 - Warning: <img> lacks \"alt\" attribute\r\n"
                       "line 12 column 1 - Error: <blink> is not recognized!\n\n"
                       "This document has errors that must be fixed\n"));
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0].zeile, 3);
    EXPECT_EQ(m[0].spalte, 5);
    EXPECT_EQ(m[0].text, QStringLiteral("Warning: <img> lacks \"alt\" attribute"));
    EXPECT_EQ(m[1].zeile, 12);
    // The closing summary line has no position, so its line number is 0.
    EXPECT_EQ(m[2].zeile, 0);
}

TEST(Rechtschreibung, WoerterAusserhalbVonTags)
{
    bool imTag = false;
    // Words come back as start and length within the line. Text inside tags, including the
    // attribute value Hauss, is skipped, &nbsp; separates words, "3D" is left out, and Öl-See
    // stays one word.
    const QString zeile =
        QStringLiteral("<p class=\"Hauss\">Das Haus&nbsp;am Öl-See, 3D <a\nhref=\"x\">");
    QStringList woerter;
    for (const kelvo::Wortstelle& w : kelvo::woerterDerZeile(zeile, imTag))
        woerter << zeile.mid(w.anfang, w.laenge);
    EXPECT_EQ(woerter, (QStringList{"Das", "Haus", "am", "Öl-See"}));
    // The tag left open goes on in the next line.
    imTag = true;
    EXPECT_TRUE(kelvo::woerterDerZeile(u"href=\"Hauss\"", imTag).isEmpty());
    EXPECT_EQ(kelvo::woerterDerZeile(u"> Haus", imTag).size(), 1);
}

TEST(Rechtschreibung, DeutschesWoerterbuch)
{
    kelvo::Rechtschreibung r;
    // The failure message names the dictionary package that must be installed.
    ASSERT_TRUE(r.bereit()) << "hunspell-de-de";
    EXPECT_TRUE(r.richtig(QStringLiteral("Haus")));
    EXPECT_TRUE(r.richtig(QStringLiteral("Bäume")));
    EXPECT_FALSE(r.richtig(QStringLiteral("Hauss")));
    EXPECT_TRUE(r.vorschlaege(QStringLiteral("Hauss")).contains(QStringLiteral("Haus")));
}
