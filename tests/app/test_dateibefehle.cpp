/*
 * Tests three file commands: which paths kelvo::imEditorOeffnen sends to the editor, how
 * Duplikat_anlegen names a copy when a name is taken, and which list entries
 * kelvo::eintraegeMitText marks. The fixture KelvoTest supplies the temporary folder t and p,
 * which records the messages shown.
 */
#include "app/dateibefehle.h"
#include "testordner.h"

#include <QFileInfo>

using kelvo::test::KelvoTest;

class Dateibefehltest : public KelvoTest
{
};

TEST_F(Dateibefehltest, OeffnenNachDateiklasse)
{
    // By these cases the extension test is case-sensitive for some types and not others: brief.txt
    // goes to the editor and brief.TXT does not, while seite.HTML does. Names without an extension
    // and dot files such as .htaccess also go to the editor.
    const struct {
        const char* pfad;
        bool editor;
    } faelle[] = {
        {"/home/a/brief.txt", true}, {"/home/a/brief.TXT", false}, {"/home/a/notizen", true},
        {"/home/a/.htaccess", true}, {"/home/a/seite.HTML", true}, {"/home/a/stil.css", true},
        {"/home/a/app.js", true},    {"/home/a/foto.jpg", false},  {"/home/a/brief.doc", false},
        {"/home/a/unit.pas", true},  {"/home/a/x.php", true},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::imEditorOeffnen(f.pfad), f.editor) << f.pfad;
}

TEST_F(Dateibefehltest, DuplikatBekommtNullenDavor)
{
    const QString ordner = t.ordner("o") + "/";
    const QDateTime zeit(QDate(2014, 1, 2), QTime(3, 4, 5));
    t.datei("o/a.txt", "A", zeit);
    // Because 0a.txt is taken, the copy of a.txt gets one more zero and becomes 00a.txt. The old
    // 0a.txt is left as it was, and the copy keeps the modification time of its source.
    t.datei("o/0a.txt", "alt");
    ASSERT_TRUE(Duplikat_anlegen(ordner, "a.txt"));
    EXPECT_EQ(kelvo::test::Testordner::lesen(ordner + "00a.txt"), QByteArray("A"));
    EXPECT_EQ(QFileInfo(ordner + "00a.txt").lastModified(), zeit);
    EXPECT_EQ(kelvo::test::Testordner::lesen(ordner + "0a.txt"), QByteArray("alt"));

    // A missing source gives false and exactly one message.
    EXPECT_FALSE(Duplikat_anlegen(ordner, "fehlt.txt"));
    EXPECT_EQ(p.meldungstexte(),
              QStringList{"Datei \"" + ordner + "fehlt.txt\" konnte nicht erstellt werden."});
}

TEST_F(Dateibefehltest, EintraegeMitTextWaehlen)
{
    const QStringList eintraege = {"a.jpg", "b.png", "2016_05_01 *   12 | c.jpg", "JPG.txt"};
    // Matching is by substring and is case-sensitive: "jpg" finds the third entry in the middle of
    // its line, but it does not find "JPG.txt".
    EXPECT_EQ(kelvo::eintraegeMitText(eintraege, "jpg"), (QList<bool>{true, false, true, false}));
    EXPECT_EQ(kelvo::eintraegeMitText(eintraege, "2016_05"),
              (QList<bool>{false, false, true, false}));
    // An empty text marks nothing, although every string contains the empty string.
    EXPECT_EQ(kelvo::eintraegeMitText(eintraege, ""), (QList<bool>{false, false, false, false}));
}
