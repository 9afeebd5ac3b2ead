/*
 * Tests the settings kept in the global Einstellungen list of key=value lines: lookup, update,
 * cleanup before saving, reading and writing the ini file, and refusal of line breaks. Loading
 * replaces the list from the file, and saving writes lines that each end in \r\n. A failed save on
 * exit is told once per attempt to end.
 */
#include "core/einstellungen.h"
#include "testordner.h"

#include <QDir>
#include <QFile>

using kelvo::test::KelvoTest;

class Einstellungstest : public KelvoTest
{
};

TEST_F(Einstellungstest, LesenSuchtSchluesselMitGleichheitszeichen)
{
    // A match needs the key followed by "=". So Merkzettel1 does not find Merkzettel10, case
    // matters, and the value runs from the first "=".
    Einstellungen = {QStringLiteral("Merkzettel10=zehn"), QStringLiteral("suchen=klein"),
                     QStringLiteral("Pfad=a=b"), QStringLiteral("abc")};
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("Merkzettel1")), QString());
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("Merkzettel10")), QStringLiteral("zehn"));
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("Suchen")), QString()) << "keys are case-sensitive";
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("Pfad")), QStringLiteral("a=b"));
}

TEST_F(Einstellungstest, SchreibenErsetztHaengtAnOderLoescht)
{
    Einstellungen = {QStringLiteral("a=1"), QStringLiteral("b=2")};
    // A present key is replaced in place and a new one appended. An empty value removes the key,
    // and removing an absent key changes nothing.
    Einstellung_schreiben(QStringLiteral("a"), QStringLiteral("neu"));
    Einstellung_schreiben(QStringLiteral("c"), QStringLiteral("3"));
    Einstellung_schreiben(QStringLiteral("b"), QString());
    Einstellung_schreiben(QStringLiteral("fehlt"), QString());
    EXPECT_EQ(Einstellungen, (QStringList{"a=neu", "c=3"}));
}

TEST_F(Einstellungstest, SpeichernSortiertKuerztUndEntferntDoppelte)
{
    const QStringList roh = {"  Zeta=1 ", "\tSuchen=x", "suchen=x",    "",
                             "   ",       "abc",        "Alpha=2\x01", "ä=3"};
    // Lines are trimmed, blank ones dropped and the control character removed. suchen=x differs
    // from Suchen=x only in case and is dropped, keeping the first spelling. Sorting ignores case
    // and puts ä after Z.
    EXPECT_EQ(kelvo::einstellungenZumSpeichern(roh),
              (QStringList{"abc", "Alpha=2", "Suchen=x", "Zeta=1", "ä=3"}));
}

TEST_F(Einstellungstest, DateiRundreiseMitAllenZeilenenden)
{
    const QString ini = Ini_Dateiname();
    EXPECT_EQ(ini, t.pfad(QStringLiteral("programm/kelvo.ini")));
    EXPECT_EQ(Ini_Dateiname(QStringLiteral("pfade_vorgemerktebilder")),
              t.pfad(QStringLiteral("programm/kelvo_pfade_vorgemerktebilder.ini")));

    // Lines end in \r, \n and \r\n, and the last has no ending. All are split, and the bytes are
    // read as UTF-8.
    t.datei(QStringLiteral("programm/kelvo.ini"), "b=2\rA=1\nc=\xc3\xa4\r\nabc");
    kelvo::einstellungenLaden();
    EXPECT_EQ(Einstellungen, (QStringList{"b=2", "A=1", "c=ä", "abc"}));

    ASSERT_TRUE(kelvo::einstellungenSpeichern(kelvo::einstellungenZumSpeichern(Einstellungen)));
    // Saved sorted, with every line ending in \r\n, the last one included.
    EXPECT_EQ(kelvo::test::Testordner::lesen(ini),
              QByteArray("A=1\r\nabc\r\nb=2\r\nc=\xc3\xa4\r\n"));
    Einstellungen.clear();
    kelvo::einstellungenLaden();
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("c")), QStringLiteral("ä"));
}

TEST_F(Einstellungstest, FehlendeOderUnlesbareDateiGibtLeereEinstellungen)
{
    Einstellungen = {QStringLiteral("alt=1")};
    // With no file present, loading still clears the old list.
    kelvo::einstellungenLaden();
    EXPECT_TRUE(Einstellungen.isEmpty());
    t.ordner(QStringLiteral("programm/kelvo.ini")); // a folder in the file's place
    kelvo::einstellungenLaden();
    EXPECT_TRUE(Einstellungen.isEmpty());
}

TEST_F(Einstellungstest, EditorSchreibtUnsortiertUndSofort)
{
    Einstellungen = {QStringLiteral("alt=1")};
    // Unlike the normal save, the lines are neither sorted nor cleaned, and the in-memory list
    // takes them too.
    ASSERT_TRUE(kelvo::einstellungenDirektSchreiben({"zeta=1", "Alpha=2"}));
    EXPECT_EQ(Einstellungen, (QStringList{"zeta=1", "Alpha=2"}));
    EXPECT_EQ(kelvo::test::Testordner::lesen(Ini_Dateiname()), QByteArray("zeta=1\r\nAlpha=2\r\n"));
}

TEST_F(Einstellungstest, ZeilenumbruchKannKeineEinstellungEinschleusen)
{
    // A picture named "x.jpg⏎Schriftgroesse=48" must not become a setting of its own.
    Einstellungen = {"Zuletzt gezeigtes Bild (vollstaendiger Pfad)=/alt.jpg"};
    // The settings editor breaks lines at U+2028 and U+2029 as well.
    for (const QString wert :
         {"/b/x.jpg\nSchriftgroesse=48", "/b/x.jpg\rSchriftgroesse=48",
          "/b/x.jpg\u2028Schriftgroesse=48", "/b/x.jpg\u2029Schriftgroesse=48"}) {
        // Each value is written twice. The list keeps only the old entry, and the message shows
        // the break as ⏎.
        Einstellung_schreiben("Zuletzt gezeigtes Bild (vollstaendiger Pfad)", wert);
        Einstellung_schreiben("Zuletzt gezeigtes Bild (vollstaendiger Pfad)", wert);
    }
    // A break in the key is refused the same way.
    Einstellung_schreiben("a\nb", "1");
    EXPECT_EQ(Einstellungen, QStringList{"Zuletzt gezeigtes Bild (vollstaendiger Pfad)=/alt.jpg"});
    // Told once for each value, not at every visit of the picture.
    const QString hinten =
        "\" enthält einen Zeilenumbruch und kann nicht in den Einstellungen gespeichert werden.";
    EXPECT_EQ(p.meldungstexte(),
              (QStringList{"\"/b/x.jpg⏎Schriftgroesse=48" + hinten,
                           "\"/b/x.jpg⏎Schriftgroesse=48" + hinten,
                           "\"/b/x.jpg⏎Schriftgroesse=48" + hinten,
                           "\"/b/x.jpg⏎Schriftgroesse=48" + hinten, "\"a⏎b" + hinten}));

    // Nor can a line that reached the list some other way split in the file.
    ASSERT_TRUE(kelvo::einstellungenSpeichern({"a=1"}));
    // The whole save is refused, so the file keeps a=1 rather than just the clean first line.
    EXPECT_FALSE(kelvo::einstellungenSpeichern({"a=2", "b=x\nSchriftgroesse=48"}));
    kelvo::einstellungenLaden();
    EXPECT_EQ(Einstellungen, QStringList{"a=1"});
}

TEST_F(Einstellungstest, SchreibfehlerAmEndeWirdEinmalGemeldet)
{
    // A folder in the file's place fails every write, as a full disk does.
    const QString ini = Ini_Dateiname();
    t.datei("programm/kelvo.ini/belegt", "x");
    Einstellungen = {"b=2", "a=1"};
    bool gemeldet = false;
    // The flag is set by a failure that was told and read by the next call. The message names the
    // ini path and gives the error in parentheses.
    EXPECT_FALSE(kelvo::einstellungenAmEndeSpeichern(gemeldet)) << "the window stays open";
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_TRUE(p.meldungen[0].text.startsWith("Die Einstellungen konnten nicht in \"" + ini +
                                               "\" gespeichert werden ("));
    EXPECT_TRUE(p.meldungen[0].text.endsWith(").\rSchaffen Sie Platz auf dem Laufwerk und "
                                             "beenden Sie das Programm noch einmal."));
    EXPECT_EQ(p.meldungen[0].titel, "Fehler!");

    // Failing again after the message: told once, the program ends.
    EXPECT_TRUE(kelvo::einstellungenAmEndeSpeichern(gemeldet));
    EXPECT_EQ(p.meldungen.size(), 1);

    // A new attempt to end is told anew; with room made, the next close writes them.
    EXPECT_FALSE(kelvo::einstellungenAmEndeSpeichern(gemeldet));
    EXPECT_EQ(p.meldungen.size(), 2);
    QDir(ini).removeRecursively();
    EXPECT_TRUE(kelvo::einstellungenAmEndeSpeichern(gemeldet));
    // Written sorted once the folder is gone, with no further message.
    EXPECT_EQ(t.lesen(ini), "a=1\r\nb=2\r\n");
    EXPECT_EQ(p.meldungen.size(), 2);
}
