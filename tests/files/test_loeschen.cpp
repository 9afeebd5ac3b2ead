#include "files/loeschen.h"
#include "core/papierkorb.h"
#include "testordner.h"

#include <QDir>
#include <QFileInfo>

// Readable failures: strings print as text, not as code units.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using kelvo::test::KelvoTest;

namespace
{
const QString stempel = QStringLiteral("_2016_05_20_10uhr");
const QString imKorb = QStringLiteral("Dateien des Papierkorbes können nicht in den Papierkorb "
                                      "verschoben werden.\rKlicken Sie auf \"Dateien "
                                      "unwiderruflich löschen.");
} // namespace

// The scripted clock stands at 20 May 2016, 10:37.
class Loeschtest : public KelvoTest
{
protected:
    void SetUp() override
    {
        // The expected names below put the stamp before the last dot of the file name.
        ASSERT_FALSE(t.pfad().contains(QLatin1Char('.'))) << t.pfad().toStdString();
    }
    // Bin path of the test folder's file rel as the move must name it: separators encoded,
    // the stamp given by hand.
    QString korb(const QString& rel) const
    {
        return Papierkorb_Ordner() + QString(t.pfad() + rel).replace("/", "_bs_");
    }
    QStringList korbinhalt() const
    {
        return QDir(Papierkorb_Ordner()).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(Loeschtest, NamenImPapierkorb)
{
    const QString a = t.datei("Bilder/a.jpg", "bild", QDateTime(QDate(2015, 1, 2), QTime(3, 4)));
    const QString b = t.datei("a.b/datei", "ohne Endung");
    const QString c = t.datei("x/Termin 12:30.txt", "doppelpunkt");
    EXPECT_FALSE(QFileInfo::exists(Papierkorb_Ordner()));

    EXPECT_TRUE(kelvo::dateienInDenPapierkorb({a, b, c}));

    const QString aImKorb = korb("Bilder/a" + stempel + ".jpg");
    EXPECT_TRUE(QFileInfo::exists(aImKorb)) << korbinhalt().join(" ").toStdString();
    EXPECT_EQ(t.lesen(aImKorb), "bild");
    // A move keeps the file's time: the bin shows when it was made, not deleted.
    EXPECT_EQ(QFileInfo(aImKorb).lastModified(), QDateTime(QDate(2015, 1, 2), QTime(3, 4)));
    // No extension: the last dot is the folder's, so the stamp lands inside the folder name.
    EXPECT_TRUE(QFileInfo::exists(korb("a" + stempel + ".b_bs_datei")));
    EXPECT_TRUE(QFileInfo::exists(korb("x/Termin 12_dp_30" + stempel + ".txt")));
    for (const QString& weg : {a, b, c})
        EXPECT_FALSE(QFileInfo::exists(weg)) << weg.toStdString();
    EXPECT_TRUE(p.meldungen.isEmpty());
}

TEST_F(Loeschtest, GleicherPfadZweimalInEinerStunde)
{
    const QString a = t.datei("Bilder/a.jpg", "erste");
    EXPECT_TRUE(kelvo::dateienInDenPapierkorb({a}));
    t.datei("Bilder/a.jpg", "zweite");
    p.uhr = p.uhr.addSecs(20 * 60); // 10:57, the same hour
    EXPECT_TRUE(kelvo::dateienInDenPapierkorb({a}));
    t.datei("Bilder/a.jpg", "dritte");
    EXPECT_TRUE(kelvo::dateienInDenPapierkorb({a}));

    EXPECT_EQ(t.lesen(korb("Bilder/a" + stempel + ".jpg")), "erste");
    EXPECT_EQ(t.lesen(korb("Bilder/a" + stempel + "_0_.jpg")), "zweite");
    EXPECT_EQ(t.lesen(korb("Bilder/a" + stempel + "_0__0_.jpg")), "dritte");

    // The next hour has its own name again.
    t.datei("Bilder/a.jpg", "vierte");
    p.uhr = p.uhr.addSecs(3600);
    EXPECT_TRUE(kelvo::dateienInDenPapierkorb({a}));
    EXPECT_EQ(t.lesen(korb("Bilder/a_2016_05_20_11uhr.jpg")), "vierte");
}

TEST_F(Loeschtest, ZeileImPapierkorbHaeltAn)
{
    const QString drin = t.datei("programm/papierkorb/_bs_alt_bs_x_2016_01_01_08uhr.txt", "alt");
    const QString a = t.datei("a.txt", "a");
    const QString b = t.datei("b.txt", "b");
    const QString d = t.datei("d.txt", "d");

    // First line in the bin: nothing is moved.
    EXPECT_FALSE(kelvo::dateienInDenPapierkorb({drin, a, b}));
    EXPECT_EQ(p.meldungstexte(), QStringList{imKorb});
    EXPECT_EQ(p.meldungen.value(0).titel, "Fehler!");
    EXPECT_EQ(korbinhalt(), QStringList{"_bs_alt_bs_x_2016_01_01_08uhr.txt"});
    EXPECT_TRUE(QFileInfo::exists(a));

    // Third line in the bin: the two before it are moved, it and the rest stay.
    p.meldungen.clear();
    EXPECT_FALSE(kelvo::dateienInDenPapierkorb({a, b, drin, d}));
    EXPECT_EQ(p.meldungstexte(), QStringList{imKorb});
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(QFileInfo::exists(drin));
    EXPECT_TRUE(QFileInfo::exists(d));
    EXPECT_EQ(korbinhalt().size(), 3);
}

TEST_F(Loeschtest, FehlgeschlageneVerschiebungGehtWeiter)
{
    const QString fehlt = t.pfad("fehlt.txt");
    const QString b = t.datei("b.txt", "b");
    EXPECT_TRUE(kelvo::dateienInDenPapierkorb({fehlt, b}));
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_EQ(p.meldungen[0].text, "Datei \"" + fehlt + "\"konnte nicht nach \"" +
                                       korb("fehlt" + stempel + ".txt") + "\" umbenannt werden");
    EXPECT_TRUE(QFileInfo::exists(korb("b" + stempel + ".txt")));
}

TEST_F(Loeschtest, LeereListeSchliesstGleich)
{
    EXPECT_TRUE(kelvo::dateienInDenPapierkorb({}));
    p.frageAntworten = {true};
    EXPECT_TRUE(kelvo::dateienEndgueltigLoeschen({}));
    // The first question comes even for an empty list.
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "Wirklich unwiderruflich löschen?");
    EXPECT_EQ(p.fragen[0].details, "Empfehlung: In den Papierkorb verschieben.");
    EXPECT_FALSE(QFileInfo::exists(Papierkorb_Ordner()));
}

TEST_F(Loeschtest, EndgueltigLoeschen)
{
    // Deletions that fail for root too: a folder that is not empty and a path below a file.
    struct Fall {
        const char* name;
        std::deque<bool> antworten; // first question, then one per failure
        bool schliesst;
        bool letzteGeloescht;
    };
    const Fall faelle[] = {
        {"Nein auf die erste Frage", {false}, false, false},
        {"weiter nach Fehlern", {true, false, false}, true, true},
        {"Abbruch beim ersten Fehler", {true, true}, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString a = t.datei("e/a.txt", "a");
        const QString voll = t.ordner("e/voll");
        t.datei("e/voll/drin.txt", "bleibt");
        const QString unterDatei = t.pfad("e/a2.txt/x");
        t.datei("e/a2.txt", "a2");
        const QString letzte = t.datei("e/z.jpg", "z");
        p.fragen.clear();
        p.frageAntworten = f.antworten;

        EXPECT_EQ(kelvo::dateienEndgueltigLoeschen({a, voll, unterDatei, letzte}), f.schliesst);

        EXPECT_TRUE(p.frageAntworten.empty());
        const bool jaErst = f.antworten.front();
        EXPECT_EQ(QFileInfo::exists(a), !jaErst);
        EXPECT_TRUE(QFileInfo::exists(t.pfad("e/voll/drin.txt")));
        EXPECT_TRUE(QFileInfo::exists(t.pfad("e/a2.txt")));
        EXPECT_EQ(QFileInfo::exists(letzte), !f.letzteGeloescht);
        // One question for each file that could not be deleted, naming it.
        QStringList gefragt;
        for (qsizetype i = 1; i < p.fragen.size(); ++i) {
            EXPECT_EQ(p.fragen[i].frage, "Die Datei konnte nicht gelöscht werden. Abbruch?");
            gefragt << p.fragen[i].details;
        }
        EXPECT_EQ(gefragt, QStringList({voll, unterDatei}).mid(0, f.antworten.size() - 1));
        // Nothing goes into the bin on this way.
        EXPECT_FALSE(QFileInfo::exists(Papierkorb_Ordner()));
        QDir(t.pfad("e")).removeRecursively();
    }
}

TEST_F(Loeschtest, NurVollstaendigePfadeWerdenGeloescht)
{
    // Relative to the working folder a path would name some other file.
    const QString arbeitsordner = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(t.ordner("arbeit")));
    const QString relativ = t.datei("arbeit/b.txt", "bleibt");
    const QString meldung = "\"b.txt\" ist kein vollständiger Pfad und wird nicht gelöscht.";
    for (const bool inDenKorb : {true, false}) {
        SCOPED_TRACE(inDenKorb);
        p.meldungen.clear();
        p.frageAntworten = {true};
        const QString a = t.datei("a.txt", "a");
        const QStringList liste = {"b.txt", QString(), a};
        EXPECT_TRUE(inDenKorb ? kelvo::dateienInDenPapierkorb(liste)
                              : kelvo::dateienEndgueltigLoeschen(liste));
        EXPECT_EQ(p.meldungstexte(), QStringList{meldung});
        EXPECT_EQ(t.lesen(relativ), "bleibt");
        EXPECT_FALSE(QFileInfo::exists(a));
    }
    EXPECT_EQ(korbinhalt(),
              QStringList{korb("a" + stempel + ".txt").mid(Papierkorb_Ordner().size())});
    QDir::setCurrent(arbeitsordner);
}
