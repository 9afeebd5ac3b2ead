/*
 * Tests the file helpers that pick a free target name, move files, copy them with the overwrite
 * question, and list a folder's files. Most tests drive the global Ueberschreibmodus through three
 * values. With 0 the helper asks through the test platform, whose queued frageAntworten supply the
 * answers. With 1 it replaces the target, and with 2 it appends "a" before the extension until the
 * name is free. A Ja answer stores 1 and a Nein stores 2, so one question covers the rest of a
 * batch. The platform records questions, messages and played tones, and each test checks them
 * after the call.
 */
#include "core/dateihilfen.h"
#include "core/signaltoene.h"
#include "testordner.h"

#include <QFile>
#include <QFileInfo>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

// A fixed past time, so a kept modification time can be told apart from the time of the copy.
const QDateTime alteZeit(QDate(2015, 3, 4), QTime(5, 6, 7));

// Frequency of a recorded tone at the length it was played with (0 if it is none of ours).
int frequenzVon(const QByteArray& ton, double laenge)
{
    // Only these four frequencies are tried, each at the given length. A tone of any other
    // frequency or length yields 0 and fails the comparison.
    for (int f : {220, 440, 528, 880}) {
        if (ton == Ton_bytes(f, laenge))
            return f;
    }
    return 0;
}

} // namespace

class Dateihilfentest : public KelvoTest
{
};

TEST_F(Dateihilfentest, FreierZielnameInAllenModi)
{
    // One row per scenario: the starting mode, the files already present, the queued answers and
    // the target. It also holds the expected name, mode, number of questions and tone afterwards.
    struct Fall {
        const char* wozu;
        int modus;
        QStringList vorhanden;
        std::deque<bool> antworten;
        const char* ziel;
        const char* erwartet;
        int modusDanach;
        int fragen;
        int ton; // frequency of the one tone played, 0 for none
    };
    // "belegt, Nein" shows the suffix search: foto.jpg and fotoa.jpg both exist, so the helper
    // goes on to fotoaa.jpg. The row without an extension shows that the dot in the folder name
    // a.b is not taken for one.
    const Fall faelle[] = {
        {"frei, Modus 0", 0, {}, {}, "foto.jpg", "foto.jpg", 0, 0, 0},
        {"belegt, Ja", 0, {"foto.jpg"}, {true}, "foto.jpg", "foto.jpg", 1, 1, 0},
        {"belegt, Nein", 0, {"foto.jpg", "fotoa.jpg"}, {false}, "foto.jpg", "fotoaa.jpg", 2, 1, 0},
        {"Modus 1", 1, {"foto.jpg"}, {}, "foto.jpg", "foto.jpg", 1, 0, 440},
        {"Modus 2", 2, {"foto.jpg", "fotoa.jpg"}, {}, "foto.jpg", "fotoaa.jpg", 2, 0, 880},
        {"Modus 2, frei", 2, {}, {}, "foto.jpg", "foto.jpg", 2, 0, 880},
        {"ohne Endung im Ordner mit Punkt",
         2,
         {"a.b/datei"},
         {},
         "a.b/datei",
         "a.b/dateia",
         2,
         0,
         880},
        // A folder of that name is no file that could be replaced.
        {"Ordner", 0, {}, {}, "ordner.jpg", "ordner.jpg", 0, 0, 0},
    };
    for (const auto& f : faelle) {
        // A fresh folder and reset globals for each row, so no mode or file from the previous row
        // leaks into the next.
        Testordner o;
        kelvo::test::globalenZustandZuruecksetzen();
        for (const QString& rel : f.vorhanden)
            o.datei(rel, "x");
        // Made in every row so the last row finds ordner.jpg as a folder, while the other rows
        // show they are not affected by it.
        o.ordner("ordner.jpg");
        o.plattform.frageAntworten = f.antworten;
        Ueberschreibmodus = f.modus;
        QString ziel = o.pfad(f.ziel);
        freier_Zielname(ziel);
        EXPECT_EQ(ziel, o.pfad(f.erwartet)) << f.wozu;
        EXPECT_EQ(Ueberschreibmodus, f.modusDanach) << f.wozu;
        EXPECT_EQ(o.plattform.fragen.size(), f.fragen) << f.wozu;
        // ASSERT rather than EXPECT, because the next line reads toene[0] whenever one tone is
        // expected.
        ASSERT_EQ(o.plattform.toene.size(), f.ton ? 1 : 0) << f.wozu;
        if (f.ton) {
            EXPECT_EQ(frequenzVon(o.plattform.toene[0], 1.0), f.ton) << f.wozu;
        }
    }
    // The reset belongs to the fixture as well.
    Ueberschreibmodus = 2;
    kelvo::test::globalenZustandZuruecksetzen();
    EXPECT_EQ(Ueberschreibmodus, 0);
}

TEST_F(Dateihilfentest, FrageNenntBeideNamenUndGiltFuerAlleDateien)
{
    t.datei("ziel/foto.jpg", "alt");
    t.datei("ziel/bild.jpg", "alt");
    // One Nein answer queued. The question text below names both the existing file and the
    // alternative fotoa.jpg it would fall back to.
    p.frageAntworten = {false};
    QString a = t.pfad("ziel/foto.jpg");
    freier_Zielname(a);
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, QStringLiteral("Datei überschreiben?"));
    // The lines of the details are joined with \r. The alternative named is the same name
    // freier_Zielname then chooses.
    EXPECT_EQ(p.fragen[0].details,
              QStringLiteral("Die Datei \"") + t.pfad("ziel/foto.jpg") +
                  QStringLiteral("\" existiert schon.\rAntwort Ja:   Die Datei wird "
                                 "überschrieben.\rAntwort nein: die Datei wird als Datei \"") +
                  t.pfad("ziel/fotoa.jpg") +
                  QStringLiteral("\" gespeichert.\rDie Antwort gilt dann für alle Dateien."));
    // The next existing target of the batch is not asked about again.
    QString b = t.pfad("ziel/bild.jpg");
    freier_Zielname(b);
    EXPECT_EQ(b, t.pfad("ziel/bilda.jpg"));
    EXPECT_EQ(p.fragen.size(), 1);
}

TEST_F(Dateihilfentest, VerschiebenErsetztNurNachEntscheidungZumUeberschreiben)
{
    // Each row pairs an overwrite decision with whether the old target is replaced. In every row
    // the move succeeds and the source is gone.
    struct Fall {
        const char* wozu;
        int modus;
        std::deque<bool> antworten;
        bool ersetzt;
    };
    const Fall faelle[] = {
        {"Modus 0, Nein", 0, {false}, false},
        {"Modus 2", 2, {}, false},
        {"Modus 0, Ja", 0, {true}, true},
        {"Modus 1", 1, {}, true},
    };
    for (const auto& f : faelle) {
        Testordner o;
        kelvo::test::globalenZustandZuruecksetzen();
        const QString quelle = o.datei("quelle/foto.jpg", "neu", alteZeit);
        const QString ziel = o.datei("ziel/foto.jpg", "alt");
        o.plattform.frageAntworten = f.antworten;
        Ueberschreibmodus = f.modus;
        EXPECT_TRUE(Datei_verschieben(quelle, ziel)) << f.wozu;
        EXPECT_FALSE(QFileInfo::exists(quelle)) << f.wozu;
        EXPECT_EQ(Testordner::lesen(ziel), f.ersetzt ? "neu" : "alt") << f.wozu;
        // When not replacing, the moved file lands at fotoa.jpg and the old target keeps its
        // content.
        EXPECT_EQ(QFileInfo::exists(o.pfad("ziel/fotoa.jpg")), !f.ersetzt) << f.wozu;
        if (!f.ersetzt) {
            EXPECT_EQ(Testordner::lesen(o.pfad("ziel/fotoa.jpg")), "neu") << f.wozu;
        }
        // No row reports a message, including the ones where the replacement is declined.
        EXPECT_TRUE(o.plattform.meldungen.isEmpty()) << f.wozu;
    }
}

TEST_F(Dateihilfentest, VerschiebenLegtOrdnerAnUndMeldetFehler)
{
    const QString quelle = t.datei("a/foto.jpg", "inhalt", alteZeit);
    const QString ziel = t.pfad("neu/tief/foto.jpg");
    // The missing folders neu/tief are created, and the source's modification time is carried
    // over.
    ASSERT_TRUE(Datei_verschieben(quelle, ziel));
    EXPECT_EQ(Testordner::lesen(ziel), "inhalt");
    EXPECT_EQ(QFileInfo(ziel).lastModified(), alteZeit);

    // Onto itself, also through a linked folder: nothing happens but the message.
    ASSERT_TRUE(QFile::link(t.pfad("neu/tief"), t.pfad("verweis")));
    // The second path reaches the same file through the symbolic link, so the spelling differs
    // while the file is the same. Both must be refused with the same message naming ziel.
    for (const QString& selbst : {ziel, t.pfad("verweis/foto.jpg")}) {
        p.meldungen.clear();
        EXPECT_FALSE(Datei_verschieben(ziel, selbst));
        EXPECT_EQ(p.meldungstexte(),
                  QStringList{"Datei \"" + ziel + "\"kann nicht auf sich selbst kopiert werden"});
        EXPECT_EQ(Testordner::lesen(ziel), "inhalt");
    }

    // A missing source is reported with both names.
    p.meldungen.clear();
    EXPECT_FALSE(Datei_verschieben(t.pfad("fehlt.jpg"), t.pfad("b/fehlt.jpg")));
    EXPECT_EQ(p.meldungstexte(),
              QStringList{"Datei \"" + t.pfad("fehlt.jpg") + "\"konnte nicht nach \"" +
                          t.pfad("b/fehlt.jpg") + "\" umbenannt werden"});

    // Overwriting a folder is refused; the file stays where it was.
    p.meldungen.clear();
    // A folder with content sits at the target name. Mode 1 would replace a file, but here the
    // move must fail with one message and leave the folder and its content in place.
    t.ordner("ordner.jpg/drin");
    Ueberschreibmodus = 1;
    EXPECT_FALSE(Datei_verschieben(ziel, t.pfad("ordner.jpg")));
    EXPECT_EQ(p.meldungen.size(), 1);
    EXPECT_EQ(Testordner::lesen(ziel), "inhalt");
    EXPECT_TRUE(QFileInfo(t.pfad("ordner.jpg/drin")).isDir());
}

TEST_F(Dateihilfentest, KopieBehaeltZeitUndMachtQuelleSchreibbar)
{
    const QString quelle = t.datei("q/foto.jpg", "neu", alteZeit);
    // The source is made unwritable for its owner before the copy; afterwards the owner may write
    // it again. No question is asked because the target is new.
    QFile(quelle).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    t.ordner("z");
    ASSERT_TRUE(Datei_kopieren_mit_Frage(quelle, t.pfad("z/foto.jpg")));
    EXPECT_EQ(Testordner::lesen(t.pfad("z/foto.jpg")), "neu");
    EXPECT_EQ(QFileInfo(t.pfad("z/foto.jpg")).lastModified(), alteZeit);
    EXPECT_EQ(Testordner::lesen(quelle), "neu");
    EXPECT_TRUE(QFile(quelle).permissions() & QFileDevice::WriteOwner);
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_TRUE(p.meldungen.isEmpty());
}

TEST_F(Dateihilfentest, KopieMitUeberschreibentscheidung)
{
    struct Fall {
        const char* wozu;
        int modus;
        std::deque<bool> antworten;
        bool ersetzt;
    };
    const Fall faelle[] = {
        {"Modus 0, Nein", 0, {false}, false},
        {"Modus 2", 2, {}, false},
        {"Modus 0, Ja", 0, {true}, true},
        {"Modus 1", 1, {}, true},
    };
    for (const auto& f : faelle) {
        Testordner o;
        kelvo::test::globalenZustandZuruecksetzen();
        const QString quelle = o.datei("q/foto.jpg", "neu", alteZeit);
        const QString ziel = o.datei("z/foto.jpg", "alt");
        o.plattform.frageAntworten = f.antworten;
        Ueberschreibmodus = f.modus;
        ASSERT_TRUE(Datei_kopieren_mit_Frage(quelle, ziel)) << f.wozu;
        // Without replacing, the copy goes to fotoa.jpg and carries the source time. The source
        // itself is left as it was in every row.
        const QString kopie = f.ersetzt ? ziel : o.pfad("z/fotoa.jpg");
        EXPECT_EQ(Testordner::lesen(kopie), "neu") << f.wozu;
        EXPECT_EQ(QFileInfo(kopie).lastModified(), alteZeit) << f.wozu;
        if (!f.ersetzt) {
            EXPECT_EQ(Testordner::lesen(ziel), "alt") << f.wozu;
        }
        EXPECT_EQ(QFileInfo::exists(o.pfad("z/fotoa.jpg")), !f.ersetzt) << f.wozu;
        EXPECT_EQ(Testordner::lesen(quelle), "neu") << f.wozu;
    }
}

TEST_F(Dateihilfentest, KopierfehlerWerdenGemeldet)
{
    const QString quelle = t.datei("q/foto.jpg", "neu");
    struct Fall {
        const char* wozu;
        QString quelle, ziel;
        const char* meldung;
    };
    // ordner.jpg is the folder that stands at the target of the last row.
    t.ordner("z/ordner.jpg");
    const Fall faelle[] = {
        {"Zielordner fehlt", quelle, t.pfad("fehlt/foto.jpg"),
         "Datei konnte nicht kopiert werden[2]"},
        {"Quelle fehlt", t.pfad("q/fehlt.jpg"), t.pfad("z/a.jpg"),
         "Datei konnte nicht kopiert werden[2]"},
        {"Quelle ist Ordner", t.pfad("q"), t.pfad("z/b.jpg"),
         "Datei konnte nicht kopiert werden[2]"},
        // Overwriting a folder breaks off the copy itself.
        {"Ziel ist Ordner", quelle, t.pfad("z/ordner.jpg"), "Datei konnte nicht kopiert werden[1]"},
    };
    for (const auto& f : faelle) {
        p.meldungen.clear();
        p.toene.clear();
        // Mode 1 before every row means no question is asked. Tones and messages are cleared so
        // each row counts only its own.
        Ueberschreibmodus = 1;
        EXPECT_FALSE(Datei_kopieren_mit_Frage(f.quelle, f.ziel)) << f.wozu;
        ASSERT_EQ(p.meldungen.size(), 1) << f.wozu;
        EXPECT_EQ(p.meldungen[0].text, QString::fromUtf8(f.meldung)) << f.wozu;
        EXPECT_EQ(p.meldungen[0].titel, "Fehler!") << f.wozu;
        // Signalton of the stored decision, then the two tones of the error.
        EXPECT_EQ(p.toene.size(), 3) << f.wozu;
    }
    // After all rows, the folder at the target and the source content are untouched.
    EXPECT_TRUE(QFileInfo(t.pfad("z/ordner.jpg")).isDir());
    EXPECT_EQ(Testordner::lesen(quelle), "neu");
}

TEST_F(Dateihilfentest, DateienDesOrdners)
{
    t.datei("o/a.txt");
    t.datei("o/b c.jpg");
    t.datei("o/.versteckt");
    t.datei("o/unter/drin.txt");
    // Files are joined with \r\n, and the test does not fix their order, hence the sort. The
    // hidden file and the subfolder's file are left out.
    QStringList zeilen = Dateien_des_Ordners(t.pfad("o")).split("\r\n");
    zeilen.sort();
    EXPECT_EQ(zeilen, (QStringList{t.pfad("o/a.txt"), t.pfad("o/b c.jpg")}));
    // A trailing slash on the folder is accepted. An empty or missing folder gives an empty
    // string.
    EXPECT_EQ(Dateien_des_Ordners(t.pfad("o/unter/")), t.pfad("o/unter/drin.txt"));
    EXPECT_EQ(Dateien_des_Ordners(t.ordner("leer")), "");
    EXPECT_EQ(Dateien_des_Ordners(t.pfad("fehlt")), "");
}
