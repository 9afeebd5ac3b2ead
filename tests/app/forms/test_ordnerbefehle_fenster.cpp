// The folder tree's context menu on the current folder, and the rename window opened from the
// two lists, driven through the main window's menu entries.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "files/forms/tform4umbenennen.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

// Includes hidden entries such as .htaccess but never "." or "..", so the lists compared below
// hold every file a command may touch.
QStringList namen(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Acts on the rename window once it is shown modally.
void imUmbenennfenster(std::function<void(TForm4umbenennen*)> f)
{
    // singleShot(0) only queues the call; it runs once the event loop turns, which the modal
    // window's own loop does. So it must be queued before the command that opens the window.
    // reject() closes a window the callback left open, so that loop returns and the test does not
    // hang.
    QTimer::singleShot(0, qApp, [f = std::move(f)] {
        auto* w = qobject_cast<TForm4umbenennen*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        f(w);
        if (w->isVisible())
            w->reject();
    });
}

// Each test drives the shared main window through its menu entries. The destructor clears the
// editor's modified flag, so a later Datei_laden is not held up by a question about this test's
// text.
class Ordnerbefehle : public KelvoTest
{
protected:
    static void SetUpTestSuite() { kelvo::test::programmfensterErzeugen(true); }

    ~Ordnerbefehle() override
    {
        Form2HTML->SynEdit1->setModified(false);
        Form2HTML->hide();
    }

    TForm1& f = *Form1;

    void ausloesen(const char* name)
    {
        QAction* a = f.menuEintrag(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    // Clears first and then selects rows 0 to anzahl() - 1. An empty list ends with nothing
    // selected.
    void alleWaehlen(kelvo::Dateiliste* liste)
    {
        liste->clearSelection();
        for (int i = 0; i < liste->anzahl(); ++i)
            liste->auswaehlen(i, true);
    }
};

} // namespace

// The four answers are used one per call. "xyz" creates the folder, the second "xyz" is reported
// as taken, and "../x" and ".." are each refused with a message, three in all. Since o is t's
// "o/", an accepted "../x" would have made t.pfad("x").
TEST_F(Ordnerbefehle, NeuerUnterordnerZweimalUndUngueltigeNamen)
{
    const QString o = t.ordner("o") + "/";
    Ordner_zeigen(o);
    p.eingabeAntworten = {{true, "xyz"}, {true, "xyz"}, {true, "../x"}, {true, ".."}};
    ausloesen("MI1_neuer_ordner");
    EXPECT_TRUE(QFileInfo(o + "xyz").isDir());
    EXPECT_TRUE(p.meldungstexte().isEmpty());
    // Creating a subfolder does not move the view into it.
    EXPECT_EQ(aktueller_Ordner(), o);
    EXPECT_EQ(p.eingaben.first(), "Ein Unterordner wird erstellt.\r\nGeben Sie einen Namen ein!");
    ausloesen("MI1_neuer_ordner");
    EXPECT_EQ(p.meldungstexte(), QStringList{"Ordner mit diesem Namen existiert schon."});
    ausloesen("MI1_neuer_ordner");
    ausloesen("MI1_neuer_ordner");
    EXPECT_EQ(p.meldungstexte().size(), 3);
    EXPECT_FALSE(QFileInfo::exists(t.pfad("x")));
    EXPECT_EQ(namen(o), QStringList{"xyz"});
    // "Abbruch" creates nothing.
    p.eingabeAntworten = {{false, "abc"}};
    ausloesen("MI1_neuer_ordner");
    EXPECT_EQ(namen(o), QStringList{"xyz"});
}

// The folder holding a.txt is refused with one message and stays current. The empty one is
// removed, the view moves up to "eltern/" and no second message appears.
TEST_F(Ordnerbefehle, LeerenOrdnerLoeschenZeigtDenUebergeordneten)
{
    const QString o = t.ordner("eltern/voll") + "/";
    t.datei("eltern/voll/a.txt", "A");
    Ordner_zeigen(o);
    ausloesen("MI1_leeerenordnerloeschen");
    EXPECT_EQ(p.meldungstexte(), QStringList{"Ordner nicht gelöscht."});
    EXPECT_TRUE(QFileInfo(o).isDir());
    EXPECT_EQ(aktueller_Ordner(), o);

    const QString leer = t.ordner("eltern/leer") + "/";
    Ordner_zeigen(leer);
    ausloesen("MI1_leeerenordnerloeschen");
    EXPECT_FALSE(QFileInfo::exists(leer));
    EXPECT_EQ(aktueller_Ordner(), t.pfad("eltern/"));
    EXPECT_EQ(p.meldungstexte().size(), 1);
}

// "Schöne Ferien.2014" becomes "schoene_ferien_2014": lower case, ö as oe, space and dot as
// underscores. The simplified name is shown in the confirm question's details. The folder's
// content moves with it, and the view follows the new name.
TEST_F(Ordnerbefehle, OrdnerUmbenennen)
{
    const QString o = t.ordner("eltern/Urlaub") + "/";
    t.datei("eltern/Urlaub/a.jpg", "A");
    Ordner_zeigen(o);
    p.eingabeAntworten = {{true, "Schöne Ferien.2014"}};
    p.frageAntworten = {true};
    ausloesen("MI1_umbennen");
    EXPECT_EQ(p.eingaben.first(), "Ordner wird umbenannt.\r\nÄndern Sie den Namen");
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "Soll der Ordner nun wirklich so umbenannt werden?");
    EXPECT_EQ(p.fragen[0].details, "schoene_ferien_2014");
    EXPECT_EQ(Testordner::lesen(t.pfad("eltern/schoene_ferien_2014/a.jpg")), "A");
    EXPECT_EQ(aktueller_Ordner(), t.pfad("eltern/schoene_ferien_2014/"));

    // The same name again is no rename and no failure.
    p.eingabeAntworten = {{true, "schoene_ferien_2014"}, {true, "   "}};
    p.frageAntworten = {true};
    ausloesen("MI1_umbennen");
    EXPECT_TRUE(p.meldungstexte().isEmpty());
    ausloesen("MI1_umbennen");
    EXPECT_EQ(p.meldungstexte(),
              QStringList{"Ordner nicht umbenannt\rBitte geben Sie mindestens ein Zeichen ein!"});

    // A taken name: reported, the file manager opened on the parent, nothing replaced.
    t.ordner("eltern/belegt");
    p.eingabeAntworten = {{true, "belegt"}};
    p.frageAntworten = {true};
    ausloesen("MI1_umbennen");
    EXPECT_EQ(p.meldungstexte().last(), "Nicht umbenannt. Bitte im Windowsexplorer versuchen.");
    EXPECT_EQ(p.geoeffnet.last(), "file://" + t.pfad("eltern/"));
    EXPECT_TRUE(QFileInfo::exists(t.pfad("eltern/schoene_ferien_2014/a.jpg")));

    // The root folder cannot be renamed.
    Ordner_zeigen("/");
    ausloesen("MI1_umbennen");
    EXPECT_EQ(p.meldungstexte().last(), "Das Laufwerk kann nicht umbenannt werden.");
}

// foto.jpg and IMG_2045.jpg count as pictures and notiz.txt and .htaccess as the rest: 2 and 2.
// The year prefix comes from the files' 2016 time. foto.jpg and notiz.txt get it, while
// IMG_2045.jpg and .htaccess keep their names, and a second run still ends with "Fertig".
TEST_F(Ordnerbefehle, AnzahlJahreszahlenUndSchreibschutz)
{
    const QString o = t.ordner("o") + "/";
    const QDateTime in2016(QDate(2016, 3, 3), QTime(9, 0, 0));
    t.datei("o/foto.jpg", "F", in2016);
    t.datei("o/IMG_2045.jpg", "G", in2016);
    t.datei("o/notiz.txt", "N", in2016);
    t.datei("o/.htaccess", "deny", in2016);
    // Owner read only, so the next command has a write permission to add.
    QFile(o + "notiz.txt").setPermissions(QFileDevice::ReadOwner);
    Ordner_zeigen(o);
    ausloesen("MI1_anzahl");
    EXPECT_EQ(p.meldungstexte().last(), "Anzahl der Bilder: 2\rAnzahl der restlichen Dateien 2");
    ausloesen("MI_schreibschutzweg");
    EXPECT_TRUE(QFile(o + "notiz.txt").permissions() & QFileDevice::WriteOwner);
    ausloesen("MI_jahreszahlen");
    EXPECT_EQ(p.meldungstexte().last(), "Fertig");
    EXPECT_EQ(namen(o),
              QStringList({".htaccess", "2016foto.jpg", "2016notiz.txt", "IMG_2045.jpg"}));
    // The picture list shows both pictures under their new names.
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 2);
    ausloesen("MI_jahreszahlen");
    EXPECT_EQ(p.meldungstexte().last(), "Fertig");

    // "Bild Eins.JPG" becomes "bild_eins.jpg": lower case, with the space as an underscore. The
    // hidden .htaccess keeps its name.
    t.datei("o/Bild Eins.JPG", "B");
    ausloesen("MI1_ae_etc");
    EXPECT_TRUE(QFileInfo::exists(o + "bild_eins.jpg"));
    EXPECT_TRUE(QFileInfo::exists(o + ".htaccess"));
}

// Subfolder a holds 1499 bytes and b holds 2600. They show as 1 KB and 3 KB, so the sizes are
// rounded, not cut down, and each is padded to nine digits in groups of three. Sorting the lines
// removes any dependence on the order of the listing.
TEST_F(Ordnerbefehle, SpeicherverbrauchInEinNeuesDokument)
{
    const QString o = t.ordner("o") + "/";
    t.datei("o/a/x.jpg", QByteArray(1499, 'x'));
    t.datei("o/b/y.jpg", QByteArray(2600, 'y'));
    Ordner_zeigen(o);
    const QString alt = t.datei("text/alt.txt", "alt");
    Form2HTML->Datei_laden(alt);
    ausloesen("MI_groesse");
    EXPECT_EQ(Form2HTML->windowTitle(), "Speicherverbrauch");
    EXPECT_TRUE(Form2HTML->isVisible());
    EXPECT_EQ(Editordatei, t.pfad("text/***Neue_Datei***"));
    QStringList zeilen = Form2HTML->editortext().split("\r\n");
    zeilen.sort();
    EXPECT_EQ(zeilen, QStringList({"000 000 001 KB " + o + "a", "000 000 003 KB " + o + "b"}));
    EXPECT_TRUE(f.menuEintrag("MI_textfenster")->isEnabled());

    // A modified text the user wants saved and that cannot be written stays, with its name.
    Form2HTML->Datei_laden(alt);
    Form2HTML->SynEdit1->setText("geändert");
    Form2HTML->SynEdit1->setModified(true);
    // Deletes alt.txt with its folder, so the save answered with yes fails.
    ASSERT_TRUE(QDir(t.pfad("text")).removeRecursively());
    p.frageAntworten = {true};
    ausloesen("MI_groesse");
    EXPECT_EQ(Editordatei, alt);
    EXPECT_EQ(Form2HTML->editortext(), "geändert");
    EXPECT_TRUE(Form2HTML->SynEdit1->isModified());
}

// LIESMICH has no picture extension, so only two files reach the picture list. The rename window
// splits each name into M_alt and its extension in M_alt_ext, and M_neu starts as a copy of M_alt.
// CB_ext toggles whether the extensions can be edited.
TEST_F(Ordnerbefehle, UmbenennfensterOkOhneAenderungVereinfacht)
{
    const QString o = t.ordner("o") + "/";
    t.datei("o/Urlaub 1.JPG", "U");
    t.datei("o/schon_gut.jpg", "G");
    t.datei("o/LIESMICH", "L");
    Ordner_zeigen(o);
    alleWaehlen(f.ListBox_Bild);
    // Queued before ausloesen, because the window opens modally and ausloesen returns only after
    // it closes.
    imUmbenennfenster([&](TForm4umbenennen* w) {
        EXPECT_EQ(w->windowTitle(), "Dateien umbenennen");
        EXPECT_EQ(w->E_dir->text(), o);
        EXPECT_EQ(w->M_alt->toPlainText(), "schon_gut\nUrlaub 1");
        EXPECT_EQ(w->M_alt_ext->toPlainText(), ".jpg\n.JPG");
        EXPECT_EQ(w->M_neu->toPlainText(), w->M_alt->toPlainText());
        EXPECT_TRUE(w->M_alt_ext->isReadOnly());
        w->CB_ext->click();
        EXPECT_FALSE(w->M_alt_ext->isReadOnly());
        w->CB_ext->click();
        w->Button2->click();
    });
    ausloesen("MI2_Bildumbenennen");
    EXPECT_EQ(namen(o), QStringList({"LIESMICH", "schon_gut.jpg", "urlaub_1.jpg"}));
    EXPECT_TRUE(p.meldungstexte().isEmpty());
    EXPECT_EQ(f.ListBox_Bild->anzahl(), 2);

    // A name without extension keeps none.
    alleWaehlen(f.ListBox_Text);
    imUmbenennfenster([](TForm4umbenennen* w) { w->Button2->click(); });
    ausloesen("MI3_textumbenennen");
    EXPECT_EQ(namen(o), QStringList({"liesmich", "schon_gut.jpg", "urlaub_1.jpg"}));
}

// a_neu.jpg sorts first, so the six names map to xyz10 to xyz60, each shifted by one file. "neu"
// ends up in xyz10 and the old xyz50 in xyz60, with no question even though the new names overlap
// the old ones.
TEST_F(Ordnerbefehle, UmbenennfensterNummeriert)
{
    const QString o = t.ordner("o") + "/";
    for (int i = 1; i <= 5; ++i)
        t.datei(QStringLiteral("o/xyz%1.jpg").arg(i * 10), QByteArray::number(i * 10));
    t.datei("o/a_neu.jpg", "neu");
    Ordner_zeigen(o);
    alleWaehlen(f.ListBox_Bild);
    imUmbenennfenster([](TForm4umbenennen* w) {
        EXPECT_EQ(w->Edit1->text(), "xyz");
        EXPECT_EQ(w->Edit2->text(), "10");
        EXPECT_EQ(w->Label3->text(), "+10 etc.");
        w->B_umnummerieren->click();
        EXPECT_EQ(w->M_neu->toPlainText(), "xyz10\nxyz20\nxyz30\nxyz40\nxyz50\nxyz60");
        w->Button2->click();
    });
    ausloesen("MI2_Bildumbenennen");
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_TRUE(p.meldungstexte().isEmpty());
    EXPECT_EQ(namen(o), QStringList({"xyz10.jpg", "xyz20.jpg", "xyz30.jpg", "xyz40.jpg",
                                     "xyz50.jpg", "xyz60.jpg"}));
    EXPECT_EQ(Testordner::lesen(o + "xyz10.jpg"), "neu");
    EXPECT_EQ(Testordner::lesen(o + "xyz60.jpg"), "50");

    // "abc" as start, the question on leaving the prefix, and too few new lines.
    alleWaehlen(f.ListBox_Bild);
    // A start of "abc" prompts "Wirklch durchnummerieren?"; answered yes, numbering starts at
    // xyz00. With two new lines for six files, OK is refused and the window stays open. It is then
    // closed by reject(), leaving one message and all six files.
    imUmbenennfenster([this](TForm4umbenennen* w) {
        w->Edit2->setText("abc");
        p.frageAntworten = {true};
        w->Edit1Exit();
        EXPECT_EQ(p.fragen.last().frage, "Wirklch durchnummerieren?");
        EXPECT_EQ(w->M_neu->toPlainText().split('\n').first(), "xyz00");
        w->M_neu->setPlainText("eins\nzwei");
        w->Button2->click();
        EXPECT_TRUE(w->isVisible());
    });
    ausloesen("MI2_Bildumbenennen");
    EXPECT_EQ(p.meldungstexte().size(), 1);
    EXPECT_EQ(namen(o).size(), 6);
    EXPECT_TRUE(QFileInfo::exists(o + "xyz60.jpg"));
}

// "a\nx.txt" is shown as the single line "a⏎x", so eins and zwei pair with the two selected files
// and x.txt is left alone.
TEST_F(Ordnerbefehle, UmbenennfensterPaartJedeDateiMitIhrerZeile)
{
    // A line break in a name once made two lines of it, and the next line's file was renamed.
    const QString o = t.ordner("o") + "/";
    t.datei("o/a\nx.txt", "AX");
    t.datei("o/b.txt", "B");
    t.datei("o/x.txt", "X");
    Ordner_zeigen(o);
    kelvo::Dateiliste* liste = f.ListBox_Text;
    liste->clearSelection();
    for (const QString& name : {QStringLiteral("a\nx.txt"), QStringLiteral("b.txt")}) {
        ASSERT_GE(liste->zeileVonName(name), 0);
        liste->auswaehlen(liste->zeileVonName(name), true);
    }
    imUmbenennfenster([](TForm4umbenennen* w) {
        EXPECT_EQ(w->M_alt->toPlainText(), "a⏎x\nb");
        EXPECT_EQ(w->M_alt_ext->toPlainText(), ".txt\n.txt");
        w->M_neu->setPlainText("eins\nzwei");
        w->Button2->click();
    });
    ausloesen("MI3_textumbenennen");
    EXPECT_TRUE(p.meldungstexte().isEmpty());
    EXPECT_EQ(namen(o), QStringList({"eins.txt", "x.txt", "zwei.txt"}));
    EXPECT_EQ(Testordner::lesen(o + "eins.txt"), "AX");
    EXPECT_EQ(Testordner::lesen(o + "x.txt"), "X");

    // Left as it is shown, the name is simplified like any other ("⏎" is three bytes).
    t.datei("o/c\rd.txt", "CD");
    // Shown again so that the list contains the new file.
    Ordner_zeigen(o);
    liste->clearSelection();
    liste->auswaehlen(liste->zeileVonName("c\rd.txt"), true);
    imUmbenennfenster([](TForm4umbenennen* w) { w->Button2->click(); });
    ausloesen("MI3_textumbenennen");
    // Left unchanged in M_neu, "c⏎d" is simplified to "czzzd".
    EXPECT_EQ(Testordner::lesen(o + "czzzd.txt"), "CD");
}
