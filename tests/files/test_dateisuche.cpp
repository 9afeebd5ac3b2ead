/*
 * Tests for the file search, its content matcher and its number formatting, run against temporary
 * trees built with Testordner. Most tests run Dateisuche through the suchen helper and compare its
 * entries after relativ strips the search folder. During a search Dateisuche fills a shared
 * Suchstand with its counters (geprueft, treffer, bytes) and polls an atomic stop flag, which the
 * stop test sets from another thread. Entries and pfade are parallel lists: the entry is the
 * display text and the path is the file's real name.
 */
#include "core/einstellungen.h"
#include "files/dateisuche.h"
#include "testordner.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using kelvo::Dateisuche;
using kelvo::Inhaltsergebnis;
using kelvo::Suchauftrag;
using kelvo::Suchstand;
using kelvo::Textsuche;
using kelvo::test::Testordner;

namespace
{

// Fields go positionally into the Suchauftrag as folder, name, text, subfolders, date order. Each
// call gets a fresh Suchstand and an unset stop flag, so counters never carry over between
// searches.
kelvo::Suchergebnis suchen(const QString& ordner, const QString& name, const QString& text,
                           bool unterordner = true, bool nachDatum = false)
{
    Suchstand stand;
    std::atomic<bool> stopp{false};
    return Dateisuche({ordner, name, text, unterordner, nachDatum}, stand, stopp);
}

// Removes "folder/" wherever it occurs, not only at the start, so a dated entry such as "2003 04
// 05*" followed by the full path still shrinks to "2003 04 05*z_alt.txt".
QStringList relativ(const QStringList& eintraege, const QString& ordner)
{
    QStringList r;
    for (const QString& e : eintraege)
        r.append(QString(e).replace(ordner + QLatin1Char('/'), QString()));
    return r;
}

} // namespace

TEST(Dateisuche, TextOhneRuecksichtAufGrossKleinUndUeberBlockgrenzen)
{
    // The cases imply 64 KiB blocks and a 50-block limit. 65534 x's followed by "abc" puts "ab" at
    // the end of block one and "c" in block two. 65536*50-3 x's followed by "abc" ends exactly at
    // byte 3276800, so it is still found. "A`{" differs from "a@[" only in bit 0x20 of each byte,
    // so the matcher may fold only letters, not every byte.
    const struct {
        const char* text;
        QByteArray inhalt;
        bool treffer;
    } faelle[] = {
        {"Text", "ein TEXT hier", true},
        {"text", "tex", false},
        {"Grüße", "viele GRÜSSE und grÜße", true},
        {"ÄRGER", "kein ärger", true},
        {"abc", QByteArray(65534, 'x') + "ab" + "c", true},                  // across two blocks
        {"abc", "x" + QByteArray(1, '\0') + "abc", false},                   // behind a NUL
        {"abc", QByteArray(65536, 'x') + "abc", true},                       // in the second block
        {"abc", QByteArray(65535, 'x') + QByteArray(1, '\0') + "abc", true}, // next block counts
        {"abc", QByteArray(65536 * 50, 'x') + "abc", false},                 // beyond 50 blocks
        {"abc", QByteArray(65536 * 50 - 3, 'x') + "abc", true},              // the last bytes kept
        // Long enough to be compared many places at a time.
        {"tExT", QByteArray(40, 'x') + "TeXt" + QByteArray(40, 'y'), true},
        {"text", QByteArray(40, 't') + "tex" + QByteArray(40, 'x'), false},
        {"a@[", QByteArray(40, 'x') + "A`{" + QByteArray(40, 'y'), false},
        {"a@[", QByteArray(40, 'x') + "A@[", true},
    };
    Testordner t;
    for (const auto& f : faelle) {
        // The same f.txt is rewritten for every case.
        const QString pfad = t.datei(QStringLiteral("f.txt"), f.inhalt);
        EXPECT_EQ(kelvo::Inhalt_enthaelt(pfad, Textsuche(QString::fromUtf8(f.text))),
                  f.treffer ? Inhaltsergebnis::Treffer : Inhaltsergebnis::KeinTreffer)
            << f.text << " " << f.inhalt.size();
    }
    // A missing file gives NichtGeoeffnet, which is a separate result from KeinTreffer.
    EXPECT_EQ(
        kelvo::Inhalt_enthaelt(t.pfad(QStringLiteral("fehlt")), Textsuche(QStringLiteral("a"))),
        Inhaltsergebnis::NichtGeoeffnet);
}

TEST(Dateisuche, NameImGanzenPfadUndTextNieInBildernOderPdf)
{
    Testordner t;
    const QString w = t.ordner(QStringLiteral("w"));
    t.datei(QStringLiteral("w/Fotos/urlaub/a.txt"), "Sonne");
    t.datei(QStringLiteral("w/Fotos/b.jpg"), "Sonne");
    t.datei(QStringLiteral("w/Fotos/c.pdf"), "Sonne");
    t.datei(QStringLiteral("w/briefe/foto_liste.txt"), "Mond");
    t.datei(QStringLiteral("w/briefe/d.doc.txt"), "Sonne");
    t.datei(QStringLiteral("w/briefe/e.html"), "<b>sonne</b>");
    t.datei(QStringLiteral("w/.versteckt/f.txt"), "Sonne");
    t.datei(QStringLiteral("w/.g.txt"), "Sonne");
    t.datei(QStringLiteral("w/Grüße/Übersicht.txt"), "Mond");

    // The name is matched case-insensitively against the whole relative path, so "foto" hits both
    // the folder Fotos and foto_liste. The expected order also ignores case ("briefe" comes before
    // "Fotos").
    EXPECT_EQ(
        relativ(suchen(w, QStringLiteral("foto"), QString()).eintraege, w),
        (QStringList{"briefe/foto_liste.txt", "Fotos/b.jpg", "Fotos/c.pdf", "Fotos/urlaub/a.txt"}));
    // Across the seam of folder and file name.
    EXPECT_EQ(relativ(suchen(w, QStringLiteral("e/foto"), QString()).eintraege, w),
              QStringList{"briefe/foto_liste.txt"});
    for (const char* name : {"üBERS", "E/Über", "Grüße/", "SICHT.TXT"})
        EXPECT_EQ(relativ(suchen(w, QString::fromUtf8(name), QString()).eintraege, w),
                  QStringList{"Grüße/Übersicht.txt"})
            << name;
    // The text search here skips the jpg, the pdf and the file under .versteckt, but finds the
    // top-level hidden .g.txt and the html.
    EXPECT_EQ(relativ(suchen(w, QString(), QStringLiteral("SONNE")).eintraege, w),
              (QStringList{".g.txt", "briefe/e.html", "Fotos/urlaub/a.txt"}));
    EXPECT_EQ(relativ(suchen(w, QStringLiteral("foto"), QStringLiteral("sonne")).eintraege, w),
              QStringList{"Fotos/urlaub/a.txt"});
    // With subfolders off, only files directly in w are searched.
    EXPECT_EQ(relativ(suchen(w, QString(), QStringLiteral("sonne"), false).eintraege, w),
              QStringList{".g.txt"});
}

TEST(Dateisuche, TrefferBehaltenIhrenPfadWieErIst)
{
    // "*" and line breaks are part of Linux names; the entry shows them, the path keeps them.
    Testordner t;
    const QString w = t.ordner(QStringLiteral("w"));
    const QString fremd = t.datei(QStringLiteral("victim/keep.txt"), "x");
    // The file name holds "*" and the full path of another file. Since "*" also separates the date
    // from the path in dated entries, the path must come back verbatim.
    const QString stern = t.datei(QStringLiteral("w/x*") + fremd, "x");
    const QString umbruch = t.datei(QStringLiteral("w/zwei\nZeilen.txt"), "x");
    for (const bool nachDatum : {false, true}) {
        const auto e = suchen(w, QStringLiteral(".txt"), QString(), true, nachDatum);
        ASSERT_EQ(e.pfade.size(), 2);
        QStringList pfade = e.pfade;
        pfade.sort();
        EXPECT_EQ(pfade, (QStringList{stern, umbruch}));
        // Entries and pfade share an index; the entry shows the one-line form of the path.
        for (qsizetype i = 0; i < e.eintraege.size(); ++i) {
            EXPECT_TRUE(e.eintraege[i].endsWith(kelvo::einzeilig(e.pfade[i])));
            EXPECT_FALSE(e.eintraege[i].contains(QLatin1Char('\n')));
        }
    }
}

TEST(Dateisuche, DatumsordnungZaehlerUndMegabyte)
{
    Testordner t;
    const QString w = t.ordner(QStringLiteral("w"));
    t.datei(QStringLiteral("w/z_alt.txt"), QByteArray(1500000, 'a'),
            QDateTime(QDate(2003, 4, 5), QTime(10, 0)));
    t.datei(QStringLiteral("w/a_neu.txt"), QByteArray(234567, 'a'),
            QDateTime(QDate(2021, 11, 30), QTime(23, 59)));
    t.datei(QStringLiteral("w/u/m_mitte.txt"), "a", QDateTime(QDate(2010, 1, 2), QTime(0, 0)));
    Suchstand stand;
    std::atomic<bool> stopp{false};
    // Date order prefixes each entry with "YYYY MM DD*" and sorts oldest first, across subfolders.
    const auto e = Dateisuche({w, QStringLiteral(".txt"), QString(), true, true}, stand, stopp);
    EXPECT_EQ(
        relativ(e.eintraege, w),
        (QStringList{"2003 04 05*z_alt.txt", "2010 01 02*u/m_mitte.txt", "2021 11 30*a_neu.txt"}));
    EXPECT_EQ(e.pfade[0], w + QStringLiteral("/z_alt.txt"));
    EXPECT_EQ(stand.geprueft.load(), 3);
    // The byte counter sums the file sizes: 1500000 + 234567 + 1 = 1734568.
    EXPECT_EQ(stand.bytes.load(), 1734568);
    // The value is in megabytes with a comma as decimal mark and spaces in groups of three on both
    // sides; trailing zeros are dropped, so 1500000 gives "1,5".
    EXPECT_EQ(kelvo::Megabyte_Text(stand.bytes), QStringLiteral("1,734 568"));

    const struct {
        qint64 bytes;
        const char* text;
    } mb[] = {{0, "0"},
              {1500000, "1,5"},
              {999, "0,000 999"},
              {1234000000, "1 234"},
              {123456789012345, "123 456 789,012 345"}};
    for (const auto& f : mb)
        EXPECT_EQ(kelvo::Megabyte_Text(f.bytes), QString::fromUtf8(f.text)) << f.bytes;
}

TEST(Dateisuche, StoppInEinemGrossenOrdnerBehaeltTrefferUndZaehler)
{
    Testordner t;
    const QString w = t.ordner(QStringLiteral("w"));
    // 3000 files make it likely that the search is still running when the stop flag is set.
    for (int i = 0; i < 3000; ++i)
        t.datei(QStringLiteral("w/%1.txt").arg(i), "x");
    Suchstand stand;
    std::atomic<bool> stopp{false};
    std::atomic<bool> fertig{false};
    kelvo::Suchergebnis e;
    std::thread suche([&] {
        e = Dateisuche({w, QStringLiteral(".txt"), QString(), true, false}, stand, stopp);
        fertig = true;
    });
    // Wait until ten files are checked or the search is done. Both outcomes are accepted below, so
    // a fast machine does not fail the test.
    while (stand.geprueft.load() < 10 && !fertig)
        std::this_thread::yield();
    stopp = true;
    suche.join();
    ASSERT_TRUE(e.gestoppt || stand.geprueft.load() == 3000);
    if (e.gestoppt) {
        EXPECT_LT(stand.geprueft.load(), 3000);
        // A stopped search keeps every hit it counted, so the entries match the treffer counter.
        EXPECT_EQ(e.eintraege.size(), stand.treffer.load());
    }
}

TEST(Dateisuche, UnlesbareDateienEinmalAmEnde)
{
    Testordner t;
    const QString w = t.ordner(QStringLiteral("w"));
    t.datei(QStringLiteral("w/offen.txt"), "sonne");
    const QString zu = t.datei(QStringLiteral("w/zu.txt"), "sonne");
    ::chmod(QFile::encodeName(zu).constData(), 0);
    ::chmod(QFile::encodeName(w).constData(), 0755);
    ::chmod(QFile::encodeName(t.pfad()).constData(), 0755);
    // Root reads every file: the search then runs as nobody.
    const bool root = ::geteuid() == 0;
    if (root) {
        // The effective user is dropped only around the search and restored before any result is
        // checked.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const auto e = suchen(w, QString(), QStringLiteral("sonne"));
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(relativ(e.eintraege, w), QStringList{"offen.txt"});
    // An unreadable file is reported once in unlesbar with its message and never appears among the
    // entries.
    EXPECT_EQ(e.unlesbar, QStringList{QStringLiteral("Datei \"") + zu +
                                      QStringLiteral("\" konnte nicht geöffnet werden")});
}
