/*
 * Tests marking files for a later paste and pasting them with kelvo::vorgemerkteEinfuegen. The
 * paste copies or moves the files in a Stapellauf, returns to the event loop, and reports its end
 * through a callback. Marks are written to files in the program folder, one path per line, each
 * ended by CRLF. The paste reads the paths from there, not from the lists in memory. The fixture's
 * p answers questions from frageAntworten in order and records questions, messages and tones.
 * Ueberschreibmodus and Tonlaenge are globals that the paste reads and may change.
 */
#include "app/vormerken.h"
#include "core/dateihilfen.h"
#include "core/programm.h"
#include "core/signaltoene.h"
#include "kleines_dateisystem.h"
#include "laufende.h"
#include "testordner.h"

#include <QFileInfo>

#include <unistd.h>

// Readable failures: strings print as text, not as code units.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using kelvo::Vormerkart;
using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

// The paste run to its end; true when the lists need a refresh.
bool einfuegen(Vormerkart art, const QString& ziel, bool verschieben)
{
    kelvo::Stapellauf lauf;
    int enden = 0;
    bool fertig = false;
    // The end callback must run exactly once, and its flag is what this helper returns.
    kelvo::vorgemerkteEinfuegen(art, ziel, verschieben, lauf, [&](bool f) {
        ++enden;
        fertig = f;
    });
    // The paste only starts the run; the copying and the end callback happen while laufAbwarten
    // waits for it.
    EXPECT_TRUE(kelvo::test::laufAbwarten(lauf));
    EXPECT_EQ(enden, 1);
    return fertig;
}

} // namespace

class Vormerktest : public KelvoTest
{
protected:
    void SetUp() override
    {
        // Both folders end in '/', so file names are appended directly, as in ziel + "a.jpg".
        quelle = t.ordner("quelle") + "/";
        ziel = t.ordner("ziel") + "/";
    }
    QString quelle, ziel;
};

TEST_F(Vormerktest, MarkenUeberlebenNeustartUndKommenAusDerDatei)
{
    const QString a = t.datei("quelle/a.jpg", "A");
    kelvo::vormerken(Vormerkart::Bilder, {a});
    // The mark file holds the path followed by CRLF, even for a single entry.
    EXPECT_EQ(Testordner::lesen(t.pfad("programm/kelvo_pfade_vorgemerktebilder.ini")),
              (a + "\r\n").toUtf8());
    // Another instance (or a new start) has other marks in memory; the file decides.
    vorgemerkte_Bilder = QStringList{"/anderswo/x.jpg"};
    // A single yes answers the paste's confirmation. Its details list the paths read from the
    // file, so a.jpg is pasted and /anderswo/x.jpg is not.
    p.frageAntworten = {true};
    EXPECT_TRUE(einfuegen(Vormerkart::Bilder, ziel, false));
    EXPECT_EQ(Testordner::lesen(ziel + "a.jpg"), QByteArray("A"));
    EXPECT_EQ(p.fragen.first().details, a + "\r\n");
}

TEST_F(Vormerktest, LeereMarkenMelden)
{
    // An empty mark list still writes the file. Pasting from it then shows an error instead of
    // asking, with its own wording for each kind.
    kelvo::vormerken(Vormerkart::Bilder, {});
    EXPECT_TRUE(QFileInfo::exists(t.pfad("programm/kelvo_pfade_vorgemerktebilder.ini")));
    EXPECT_FALSE(einfuegen(Vormerkart::Bilder, ziel, false));
    EXPECT_FALSE(einfuegen(Vormerkart::Texte, ziel, false));
    EXPECT_EQ(p.meldungstexte(), (QStringList{"Sie haben noch keine Bilder vorgemerkt.",
                                              "Sie haben noch keine Dateien vorgemerkt."}));
    EXPECT_EQ(p.meldungen.first().titel, "Fehler!");
}

TEST_F(Vormerktest, VerschiebenAufVorhandenenNamen)
{
    struct Fall {
        bool ueberschreiben;
        const char* erwartetA;
        const char* erwartetAa;
    };
    // Two cases: overwriting the existing a.txt, or refusing, in which case the moved file lands
    // next to it as aa.txt.
    for (const Fall& f : {Fall{true, "neu", nullptr}, Fall{false, "alt", "neu"}}) {
        // Reset for each case, since a stored decision would skip the third question.
        Ueberschreibmodus = 0;
        p.fragen.clear();
        const QString a = t.datei("quelle/a.txt", "neu");
        t.datei("ziel/a.txt", "alt");
        QFile::remove(ziel + "aa.txt");
        kelvo::vormerken(Vormerkart::Texte, {a});
        // The answers go in order to the paste, the move and the overwrite, and exactly three
        // questions are asked.
        p.frageAntworten = {true, true, f.ueberschreiben};
        EXPECT_TRUE(einfuegen(Vormerkart::Texte, ziel, true));
        EXPECT_FALSE(QFileInfo::exists(a)) << "the marked file is removed";
        EXPECT_EQ(Testordner::lesen(ziel + "a.txt"), QByteArray(f.erwartetA));
        EXPECT_EQ(QFileInfo::exists(ziel + "aa.txt"), f.erwartetAa != nullptr);
        if (f.erwartetAa) {
            EXPECT_EQ(Testordner::lesen(ziel + "aa.txt"), QByteArray(f.erwartetAa));
        }
        ASSERT_EQ(p.fragen.size(), 3);
        EXPECT_EQ(p.fragen[1].frage, "Wirklich verschieben?");
        EXPECT_EQ(p.fragen[2].frage, "Datei überschreiben?");
        EXPECT_EQ(Ueberschreibmodus, 0) << "the file paste resets the decision";
    }
}

TEST_F(Vormerktest, BildEinfuegenNachJaUeberschreibtOhneFrage)
{
    const QString a = t.datei("quelle/a.jpg", "neu");
    t.datei("ziel/a.jpg", "alt");
    Ueberschreibmodus = 1; // "Ja" for all files, answered earlier in the run
    kelvo::vormerken(Vormerkart::Bilder, {a});
    // Only the confirmation is asked: the stored yes overwrites a.jpg and is acknowledged by one
    // tone instead of a question.
    p.frageAntworten = {true};
    EXPECT_TRUE(einfuegen(Vormerkart::Bilder, ziel, false));
    EXPECT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(Testordner::lesen(ziel + "a.jpg"), QByteArray("neu"));
    EXPECT_EQ(p.toene.size(), 1) << "the stored decision is acknowledged";
    EXPECT_EQ(Ueberschreibmodus, 1) << "the picture paste keeps the decision";
}

TEST_F(Vormerktest, GleicherOrdnerStopptNachFruehererDatei)
{
    const QString a = t.datei("anders/a.txt", "A");
    const QString b = t.datei("ziel/b.txt", "B");
    const QString c = t.datei("anders/c.txt", "C");
    // b already lies in the target folder. So a is copied, the paste stops at b, c is never
    // copied, and the result is false.
    kelvo::vormerken(Vormerkart::Texte, {a, b, c});
    p.frageAntworten = {true};
    // A known tone length before the run shows that it is the same after the run.
    Tonlaenge = 1.0;
    EXPECT_FALSE(einfuegen(Vormerkart::Texte, ziel, false));
    EXPECT_TRUE(QFileInfo::exists(ziel + "a.txt"));
    EXPECT_FALSE(QFileInfo::exists(ziel + "c.txt"));
    EXPECT_EQ(p.meldungstexte().last(),
              "Sie können die Dateien nicht in den selben Order kopieren.");
    EXPECT_DOUBLE_EQ(Tonlaenge, 1.0) << "the tone length is restored";
}

TEST_F(Vormerktest, VerschwundeneDateiWirdGemeldetUndStapelLaeuftWeiter)
{
    // weg.txt is marked but never created, so it is missing when the paste runs.
    const QString a = t.pfad("quelle/weg.txt");
    const QString b = t.datei("quelle/b.txt", "B");
    kelvo::vormerken(Vormerkart::Texte, {a, b});
    // The paste and the move are both confirmed. The missing file gives one message, and the batch
    // goes on to b.txt, which is moved.
    p.frageAntworten = {true, true};
    EXPECT_TRUE(einfuegen(Vormerkart::Texte, ziel, true));
    EXPECT_EQ(p.meldungstexte(), QStringList{"Datei konnte nicht kopiert werden[2]"});
    EXPECT_EQ(Testordner::lesen(ziel + "b.txt"), QByteArray("B"));
    EXPECT_FALSE(QFileInfo::exists(b));
}

TEST_F(Vormerktest, VerschiebenUeberDateisystemeBehaeltQuelleBisKopieGanz)
{
    // A small separate file system as the target, so a move becomes a copy followed by a delete.
    // The 1000-byte picture fits and the 200 KiB one does not.
    kelvo::test::KleinesDateisystem fs(64);
    if (!fs.isValid())
        GTEST_SKIP() << fs.grund().toStdString();
    const QString klein = t.datei("quelle/klein.jpg", QByteArray(1000, 'k'));
    const QString gross = t.datei("quelle/gross.jpg", QByteArray(200 * 1024, 'g'));
    kelvo::vormerken(Vormerkart::Bilder, {klein, gross});
    p.frageAntworten = {true, true};
    // The result is still true, although gross.jpg failed. Its source is kept, and no partial copy
    // is left in the target.
    EXPECT_TRUE(einfuegen(Vormerkart::Bilder, fs.pfad(), true));
    EXPECT_FALSE(QFileInfo::exists(klein));
    EXPECT_EQ(QFileInfo(fs.pfad("klein.jpg")).size(), 1000);
    EXPECT_EQ(QFileInfo(gross).size(), 200 * 1024) << "no room: the source stays";
    EXPECT_FALSE(QFileInfo::exists(fs.pfad("gross.jpg")));
}

TEST_F(Vormerktest, VerlinkterOrdnerIstDerselbeOrdner)
{
    // "link" leads to "echt": pasting there would copy each file onto itself and, when
    // moving, then delete the only copy.
    const QString a = t.datei("echt/a.jpg", "A");
    const QString b = t.datei("echt/b.txt", "B");
    ASSERT_TRUE(QFile::link(t.pfad("echt"), t.pfad("link")));
    for (const bool verschieben : {false, true}) {
        SCOPED_TRACE(verschieben);
        p.meldungen.clear();
        kelvo::vormerken(Vormerkart::Bilder, {a});
        kelvo::vormerken(Vormerkart::Texte, {b});
        // The answers are built for both runs: paste pictures, then move (asked only when moving),
        // then paste texts, then move again. Erasing the false entries leaves {true, true} for
        // copying and four trues for moving.
        p.frageAntworten = {true, verschieben, true, verschieben};
        std::erase(p.frageAntworten, false);
        // Both kinds are refused as the same folder, even though the target path goes through the
        // link.
        EXPECT_FALSE(einfuegen(Vormerkart::Bilder, t.pfad("link/"), verschieben));
        EXPECT_FALSE(einfuegen(Vormerkart::Texte, t.pfad("link/"), verschieben));
        EXPECT_EQ(p.meldungstexte(),
                  QStringList(2, "Sie können die Dateien nicht in den selben Order kopieren."));
        EXPECT_EQ(Testordner::lesen(a), "A");
        EXPECT_EQ(Testordner::lesen(b), "B");
    }
}

TEST_F(Vormerktest, DieselbeDateiUnterAnderemNamenBleibt)
{
    // A hard link in the target folder is the marked file itself.
    const QString a = t.datei("quelle/a.txt", "A");
    // ::link gives the same file a second name in the target folder and returns 0 on success.
    ASSERT_EQ(
        ::link(QFile::encodeName(a).constData(), QFile::encodeName(ziel + "a.txt").constData()), 0);
    kelvo::vormerken(Vormerkart::Texte, {a});
    p.frageAntworten = {true, true};
    // The move of this file is refused with a message, yet the result is true and both names still
    // read "A".
    EXPECT_TRUE(einfuegen(Vormerkart::Texte, ziel, true));
    EXPECT_EQ(p.meldungstexte(), QStringList{"Datei \"" + a + "\" ist dieselbe Datei wie \"" +
                                             ziel + "a.txt\" und bleibt, wo sie ist."});
    EXPECT_EQ(Testordner::lesen(a), "A");
    EXPECT_EQ(Testordner::lesen(ziel + "a.txt"), "A");
}

TEST_F(Vormerktest, NichtLoeschbareQuelleWirdNurKopiertUndGemeldet)
{
    // A write-protected card: a read-only file system for root, a read-only folder otherwise.
    kelvo::test::KleinesDateisystem fs(64);
    // fs.isValid() decides which to use: the mounted file system when it could be made, otherwise
    // a plain folder in the test's tree.
    const QString quellordner = fs.isValid() ? fs.pfad() : t.ordner("geschuetzt") + "/";
    const QString a = quellordner + "a.jpg";
    {
        // The file is written, and closed at the end of this scope, before its place is made
        // read-only.
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A");
    }
    if (fs.isValid())
        ASSERT_TRUE(fs.nurLesen()) << fs.grund().toStdString();
    else
        ASSERT_TRUE(QFile::setPermissions(quellordner, QFile::ReadOwner | QFile::ExeOwner));
    kelvo::vormerken(Vormerkart::Bilder, {a});
    p.frageAntworten = {true, true};
    // The move gives only a copy: the source stays and one message says why.
    EXPECT_TRUE(einfuegen(Vormerkart::Bilder, ziel, true));
    EXPECT_EQ(Testordner::lesen(a), "A");
    EXPECT_EQ(Testordner::lesen(ziel + "a.jpg"), "A");
    EXPECT_EQ(p.meldungstexte(),
              QStringList{"Datei \"" + a +
                          "\" wurde nur kopiert, nicht verschoben: sie konnte an "
                          "ihrem alten Ort nicht gelöscht werden."});
    // The folder's write permission is given back so the temporary tree can be removed.
    if (!fs.isValid())
        QFile::setPermissions(quellordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Vormerktest, NamenMitZeilenumbruchWerdenNichtVorgemerkt)
{
    // Read back a line a path, "b.txt⏎/etc/passwd" would mark a file the user never chose.
    const QString a = t.datei("quelle/a.txt", "A");
    // One name with LF and one with CR; each would split into two lines in the mark file.
    const QString lf = t.datei("quelle/b.txt\n/etc/passwd", "B");
    const QString cr = t.datei("quelle/c\r.txt", "C");
    const QString c = t.datei("quelle/c.txt", "C");
    kelvo::vormerken(Vormerkart::Texte, {a, lf, cr, c});
    // Only a and c are marked, both in memory and in the file. One message lists the refused
    // names, separated by CR, with each line break shown as ⏎.
    EXPECT_EQ(vorgemerkte_Texte, (QStringList{a, c}));
    EXPECT_EQ(Testordner::lesen(t.pfad("programm/kelvo_pfade_vorgemerktetexte.ini")),
              (a + "\r\n" + c + "\r\n").toUtf8());
    EXPECT_EQ(p.meldungstexte(),
              QStringList{"Dateien mit einem Zeilenumbruch im Namen können nicht vorgemerkt "
                          "werden:\r" +
                          quelle + "b.txt⏎/etc/passwd\r" + quelle + "c⏎.txt"});
}

// The paste returns to the event loop while the files are copied, one after another, and
// tells its end afterwards.
TEST_F(Vormerktest, EinfuegenKehrtVorDemKopierenZurueck)
{
    QStringList pfade;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        pfade << t.datei(QStringLiteral("quelle/") + name, name);
    kelvo::vormerken(Vormerkart::Bilder, pfade);
    p.frageAntworten = {true};
    QStringList gezeigt;
    int enden = 0;
    kelvo::Stapellauf lauf;
    // An unfinished end adds 100, so any wrong end call shows in enden. The second callback
    // receives each name as it is copied.
    kelvo::vorgemerkteEinfuegen(
        Vormerkart::Bilder, ziel, false, lauf, [&](bool fertig) { enden += fertig ? 1 : 100; },
        [&](const QString& name) { gezeigt << name; });
    // Right after the call the run is still going and no end has been reported.
    EXPECT_TRUE(lauf.laeuft());
    EXPECT_EQ(enden, 0);
    ASSERT_TRUE(kelvo::test::laufAbwarten(lauf));
    EXPECT_EQ(enden, 1);
    // The names arrive one by one, in the order they were marked.
    EXPECT_EQ(gezeigt, QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(Testordner::lesen(ziel + "c.jpg"), "c.jpg");
}
