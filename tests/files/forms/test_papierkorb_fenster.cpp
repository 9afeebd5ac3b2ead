/*
 * Drives the delete window and the bin manager as a user would. Dateien_loeschen opens the delete
 * window modally with a list of paths and a caption; its buttons move the files into the bin
 * folder under names that encode the full path with a date-hour stamp, delete them outright after
 * questions, cancel, or open the manager. The manager reads the bin into a picture list and a list
 * of other files, selects entries by search, and restores, deletes or empties them. Both windows
 * are global forms built once and hidden after each test, and modal windows are driven from
 * zero-delay timers queued before the call that blocks.
 */
#include "core/explorer.h"
#include "app/forms/formulare.h"
#include "files/forms/tform2papierkorb.h"
#include "files/forms/tform9loeschen.h"
#include "core/papierkorb.h"
#include "testordner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// Readable failures: strings print as text, not as code units.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using kelvo::test::KelvoTest;

namespace
{

// Stands in for the main window: its tree shows one folder and it records what it lists.
class Hauptfenster : public kelvo::Explorer
{
public:
    QString ordner;
    // Both ordnerZeigen and ordnerEinlesen append here, so a test sees either call as one listing.
    QStringList gelistet;
    QString baumOrdner() const override { return ordner; }
    void ordnerZeigen(const QString& o) override { gelistet << o; }
    void ordnerEinlesen(const QString& o) override { gelistet << o; }
    QString aktuelleDatei(bool) const override { return {}; }
};

QStringList zeilen(const QListWidget* l)
{
    QStringList z;
    for (int i = 0; i < l->count(); ++i)
        z << l->item(i)->text();
    return z;
}

// Returns the texts of the selected rows, in list order.
QStringList ausgewaehlt(const QListWidget* l)
{
    QStringList z;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected())
            z << l->item(i)->text();
    return z;
}

// Runs f once the next modal window has started its own event loop.
void imModalenFenster(std::function<void()> f)
{
    // The timer must be queued before the blocking call; queuing a second one from inside f
    // reaches the next modal window opened on top.
    QTimer::singleShot(0, qApp, std::move(f));
}

template <class T> T* element(QWidget* fenster, const char* name)
{
    // Looks the child up by objectName; a miss is a non-fatal failure naming the widget.
    T* w = fenster->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

class Papierkorbfenster : public KelvoTest
{
protected:
    void SetUp() override
    {
        if (!Form9loeschen)
            Form9loeschen = new TForm9loeschen;
        if (!Form2papierkorb)
            Form2papierkorb = new TForm2papierkorb;
        haupt.ordner = t.ordner("aktuell/");
        kelvo::setzeExplorer(&haupt);
    }
    void TearDown() override
    {
        kelvo::setzeExplorer(nullptr);
        // Clears the preview hook set by DoppelklickZeigtDasBild, whose lambda captures a local of
        // that test.
        kelvo::fensterdienste().bildvorschauAnzeigen = nullptr;
        Form9loeschen->hide();
        Form2papierkorb->hide();
    }
    // Writes a file straight into "programm/papierkorb/" under the test folder with the given
    // stored name, without going through the delete window, so the reading code can be fed any
    // stored name.
    QString imKorb(const QString& name, const QByteArray& inhalt = "x")
    {
        return t.datei("programm/papierkorb/" + name, inhalt);
    }
    // The stored form of a path: each "/" becomes "_bs_", so "/x/a.jpg" becomes "_bs_x_bs_a.jpg".
    QString kodiert(const QString& pfad) const { return QString(pfad).replace("/", "_bs_"); }
    QStringList korbinhalt() const
    {
        // File names only, sorted by name, for comparing the bin against expected stored names.
        return QDir(Papierkorb_Ordner()).entryList(QDir::Files, QDir::Name);
    }
    Hauptfenster haupt;
};

TEST_F(Papierkorbfenster, LoeschfensterBedienelemente)
{
    QWidget* f = Form9loeschen;
    EXPECT_EQ(f->objectName(), "Form9loeschen");
    EXPECT_EQ(f->windowTitle(), "Dateien löschen");
    const std::pair<const char*, const char*> knoepfe[] = {
        {"B_Abbruch", "Abbrechen"},
        {"L_endgueltig", "Dateien unwiderruflich löschen (nicht empfohlen)"},
        {"B_in_Papierkorb", "Datei(en) in den Papierkorb verschieben"},
        {"B_oeffnen", "Papierkorb öffnen"},
    };
    for (const auto& [name, text] : knoepfe)
        EXPECT_EQ(element<QPushButton>(f, name)->text(), QString::fromUtf8(text));
    // The button for final deletion can be checked.
    EXPECT_TRUE(Form9loeschen->L_endgueltig->isCheckable());
    EXPECT_EQ(element<QLabel>(f, "Label1")->text(),
              "Empfehlung: Löschen Sie Dateien im Papierkorb, die älter als zwei Monate sind. "
              "Dazu ...");
    auto* memo = element<QPlainTextEdit>(f, "Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(Papierkorbfenster, InDenPapierkorbUndTitelZurueck)
{
    const QString a = t.datei("Bilder/a.jpg", "a");
    const QString b = t.datei("Bilder/b.txt", "b");
    bool warOffen = false;
    QString titelWaehrend;
    imModalenFenster([&] {
        warOffen = Form9loeschen->isVisible();
        titelWaehrend = Form9loeschen->windowTitle();
        EXPECT_EQ(Form9loeschen->Memo1->toPlainText(), a + "\n" + b);
        Form9loeschen->B_in_Papierkorb->click();
    });
    // Blocks until the delete window closes; the timer queued above clicks the move button from
    // inside it.
    Dateien_loeschen({a, b}, "\"Alte\" Dateien des temporären Ordner löschen.");

    EXPECT_TRUE(warOffen);
    EXPECT_EQ(titelWaehrend, "\"Alte\" Dateien des temporären Ordner löschen.");
    EXPECT_FALSE(Form9loeschen->isVisible());
    // The caption handed to Dateien_loeschen lasts only while the window is open.
    EXPECT_EQ(Form9loeschen->windowTitle(), "Dateien löschen");
    // Stored names get "_2016_05_20_10uhr" before the extension, and the whole path is then
    // encoded.
    EXPECT_EQ(korbinhalt(), (QStringList{kodiert(t.pfad("Bilder/a_2016_05_20_10uhr.jpg")),
                                         kodiert(t.pfad("Bilder/b_2016_05_20_10uhr.txt"))}));
    EXPECT_TRUE(p.meldungen.isEmpty());
}

TEST_F(Papierkorbfenster, ZeileImPapierkorbLaesstFensterOffen)
{
    const QString a = t.datei("a.txt", "a");
    // One listed file already lies in the bin: a is still moved, but the window stays open with
    // one message.
    const QString drin = imKorb("_bs_alt_2016_01_01_08uhr.txt");
    Form9loeschen->Liste_setzen({a, drin});
    Form9loeschen->setWindowTitle("Anderer Titel");
    Form9loeschen->show();
    Form9loeschen->B_in_Papierkorb->click();
    EXPECT_TRUE(Form9loeschen->isVisible());
    EXPECT_EQ(p.meldungen.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(a));

    // Closing by the window's own button also brings the caption back.
    Form9loeschen->close();
    EXPECT_FALSE(Form9loeschen->isVisible());
    EXPECT_EQ(Form9loeschen->windowTitle(), "Dateien löschen");
}

TEST_F(Papierkorbfenster, EndgueltigUndAbbrechen)
{
    const QString a = t.datei("a.txt", "a");
    const QString voll = t.ordner("voll");
    t.datei("voll/x", "x");
    Form9loeschen->Liste_setzen({voll, a});
    Form9loeschen->show();

    // Answering the first question with no deletes nothing and keeps the window open.
    p.frageAntworten = {false};
    Form9loeschen->L_endgueltig->click();
    EXPECT_TRUE(Form9loeschen->isVisible());
    EXPECT_TRUE(QFileInfo::exists(a));

    p.frageAntworten = {true, true}; // stop at the folder
    Form9loeschen->L_endgueltig->click();
    EXPECT_TRUE(Form9loeschen->isVisible());
    EXPECT_TRUE(QFileInfo::exists(a));

    p.frageAntworten = {true, false}; // go on after it
    Form9loeschen->L_endgueltig->click();
    EXPECT_FALSE(Form9loeschen->isVisible());
    EXPECT_FALSE(QFileInfo::exists(a));
    // a is gone, but the non-empty folder "voll" and its file remain.
    EXPECT_TRUE(QFileInfo::exists(voll + "/x"));

    const QString b = t.datei("b.txt", "b");
    Form9loeschen->Liste_setzen({b});
    Form9loeschen->show();
    Form9loeschen->B_Abbruch->click();
    EXPECT_FALSE(Form9loeschen->isVisible());
    EXPECT_TRUE(QFileInfo::exists(b));
    // Nothing was ever moved here, so the bin folder was never created.
    EXPECT_FALSE(QFileInfo::exists(Papierkorb_Ordner()));
}

TEST_F(Papierkorbfenster, ZeilenumbruchImNamenLoeschtNurDieseDatei)
{
    // "a.txt⏎b.txt" next to a.txt in its folder and b.txt in the working folder: split at
    // the line break, the list would name the two innocent files.
    const QString arbeitsordner = QDir::currentPath();
    // With the working folder changed, a bare "b.txt" would name aussen; the checks below show it
    // is never touched.
    ASSERT_TRUE(QDir::setCurrent(t.ordner("arbeit")));
    const QString innen = t.datei("ordner/a.txt", "unschuldig");
    const QString aussen = t.datei("arbeit/b.txt", "unschuldig");
    // Each pass uses one of the two buttons, by pointer to member, so moving and final deletion
    // are tested alike.
    for (QPushButton* TForm9loeschen::*knopf :
         {&TForm9loeschen::B_in_Papierkorb, &TForm9loeschen::L_endgueltig}) {
        // Created again in each pass, because the pass before removed it.
        const QString krumm = t.datei("ordner/a.txt\nb.txt", "weg damit");
        p.frageAntworten = {true};
        QString angezeigt;
        imModalenFenster([&] {
            angezeigt = Form9loeschen->Memo1->toPlainText();
            (Form9loeschen->*knopf)->click();
        });
        Dateien_loeschen({krumm});
        EXPECT_EQ(angezeigt, t.pfad("ordner/a.txt⏎b.txt"));
        EXPECT_FALSE(QFileInfo::exists(krumm));
        EXPECT_EQ(t.lesen(innen), "unschuldig");
        EXPECT_EQ(t.lesen(aussen), "unschuldig");
        EXPECT_TRUE(p.meldungen.isEmpty());
    }
    // Only the move pass leaves a file in the bin; its stored name keeps the line break.
    EXPECT_EQ(korbinhalt(), QStringList{kodiert(t.pfad("ordner/a.txt\nb_2016_05_20_10uhr.txt"))});
    QDir::setCurrent(arbeitsordner);
}

TEST_F(Papierkorbfenster, PapierkorbOeffnenAusDemLoeschfenster)
{
    imKorb("_bs_x_bs_a_2016_05_20_10uhr.jpg");
    const QString a = t.datei("a.txt", "a");
    QStringList gezeigt;
    imModalenFenster([&] {
        // The manager opens above the delete window, already filled.
        imModalenFenster([&] {
            gezeigt = zeilen(Form2papierkorb->ListBox_bild);
            Form2papierkorb->Button1->click();
        });
        // The manager is opened modally from inside the delete window; the inner timer runs in the
        // manager's loop and leaves it with Zurück.
        Form9loeschen->B_oeffnen->click();
    });
    Dateien_loeschen({a});
    // The stored "_bs_" markers are shown as "/" again.
    EXPECT_EQ(gezeigt, QStringList{"/x/a_2016_05_20_10uhr.jpg"});
    EXPECT_FALSE(Form9loeschen->isVisible());
    EXPECT_FALSE(Form2papierkorb->isVisible());
    // Neither move nor delete was clicked, so a stays where it is.
    EXPECT_TRUE(QFileInfo::exists(a));
}

TEST_F(Papierkorbfenster, VerwaltungBedienelemente)
{
    QWidget* f = Form2papierkorb;
    EXPECT_EQ(f->objectName(), "Form2papierkorb");
    EXPECT_EQ(f->windowTitle(), "Form2papierkorb");
    struct Knopf {
        const char* name;
        const char* text;
        const char* hinweis;
    };
    const Knopf knoepfe[] = {
        {"Button1", "Zurück", ""},
        {"Button2", "Ausgewählte Dateien löschen",
         "Ausgewählte Dateien des kelvo-Papierkorbes (Bilder und Textdateien) löschen"},
        {"Button3", "kelvo-Papierkorb leeren", "kelvo-Papierkorb leeren (Bilder und Textdateien)"},
        {"Button4", "ausgewählte Dateien wiederherstellen (Löschdatum bleibt)", ""},
        {"Button5", "Suchen", ""},
    };
    for (const Knopf& k : knoepfe) {
        auto* b = element<QPushButton>(f, k.name);
        EXPECT_EQ(b->text(), QString::fromUtf8(k.text));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(k.hinweis));
    }
    const std::pair<const char*, const char*> texte[] = {
        {"Label4", "Suchen"},
        {"Label3",
         "Gezeigt werden die ursprünglichen Pfade mit Dateiname (Löschdatum wurde angehänt)"},
        {"Label1", "Bilder"},
        {"Label2", "Daten"},
        {"Panel3", "Doppelklick zeigt das Bild"},
    };
    for (const auto& [name, text] : texte)
        EXPECT_EQ(element<QLabel>(f, name)->text(), QString::fromUtf8(text));
    element<QLineEdit>(f, "Edit1");
    element<QLineEdit>(f, "E_suchen");
    for (const char* name : {"ListBox_bild", "ListBox_text"}) {
        auto* l = element<QListWidget>(f, name);
        EXPECT_EQ(l->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_FALSE(l->isSortingEnabled());
    }
}

TEST_F(Papierkorbfenster, SuchenWaehltInBeidenListen)
{
    imKorb("_bs_x_bs_a_2016_05_20_10uhr.jpg");
    imKorb("_bs_x_bs_b_2016_04_30_10uhr.jpg");
    imKorb("2016_05_21x_c.png");
    imKorb("_bs_x_bs_d_2016_05_02_08uhr.txt");
    imKorb("_bs_x_bs_E_2015_12_01_08uhr.txt");
    // Fills both lists from the bin: pictures (jpg, png) in one, other files in the other.
    Papierkorb_einlesen();
    auto* bilder = Form2papierkorb->ListBox_bild;
    auto* texte = Form2papierkorb->ListBox_text;
    // By stored name: the picture windows' names begin with the date and come first.
    EXPECT_EQ(zeilen(bilder), (QStringList{"2016_05_21x_c.png", "/x/a_2016_05_20_10uhr.jpg",
                                           "/x/b_2016_04_30_10uhr.jpg"}));
    EXPECT_EQ(zeilen(texte),
              (QStringList{"/x/d_2016_05_02_08uhr.txt", "/x/E_2015_12_01_08uhr.txt"}));

    // Edit1 selects on every change, matching anywhere in the shown text in both lists.
    Form2papierkorb->Edit1->setText("2016_05");
    EXPECT_EQ(ausgewaehlt(bilder), (QStringList{"2016_05_21x_c.png", "/x/a_2016_05_20_10uhr.jpg"}));
    EXPECT_EQ(ausgewaehlt(texte), QStringList{"/x/d_2016_05_02_08uhr.txt"});
    // Every change selects anew; case matters; an empty text clears the selection.
    Form2papierkorb->Edit1->setText("/x/e");
    EXPECT_TRUE(ausgewaehlt(bilder).isEmpty());
    EXPECT_TRUE(ausgewaehlt(texte).isEmpty());
    Form2papierkorb->Edit1->setText("/x/E");
    EXPECT_EQ(ausgewaehlt(texte), QStringList{"/x/E_2015_12_01_08uhr.txt"});
    Form2papierkorb->Edit1->clear();
    EXPECT_TRUE(ausgewaehlt(texte).isEmpty());

    // E_suchen is matched only when Button5 is clicked, and only in the picture list.
    Form2papierkorb->E_suchen->setText("2016_04");
    EXPECT_TRUE(ausgewaehlt(bilder).isEmpty()); // only the button searches this field
    Form2papierkorb->Button5->click();
    EXPECT_EQ(ausgewaehlt(bilder), QStringList{"/x/b_2016_04_30_10uhr.jpg"});
    EXPECT_TRUE(ausgewaehlt(texte).isEmpty());
}

TEST_F(Papierkorbfenster, LoeschenWiederherstellenLeeren)
{
    // Moved in through the delete window, then restored and deleted in the manager.
    t.ordner("Bilder");
    const QString a = t.datei("Bilder/a.jpg", "a");
    const QString b = t.datei("Bilder/b.txt", "b");
    const QString c = t.datei("Bilder/c.txt", "c");
    imModalenFenster([&] { Form9loeschen->B_in_Papierkorb->click(); });
    Dateien_loeschen({a, b, c});
    // A stored name with no "_bs_" path, like the picture windows write.
    const QString bildfenster = imKorb("2016_05_20Bilder_d.jpg", "d");

    Papierkorb_einlesen();
    auto* bilder = Form2papierkorb->ListBox_bild;
    auto* texte = Form2papierkorb->ListBox_text;
    const QString aGezeigt = t.pfad("Bilder/a_2016_05_20_10uhr.jpg");
    // The bare name sorts before the encoded path, which is shown decoded.
    EXPECT_EQ(zeilen(bilder), (QStringList{"2016_05_20Bilder_d.jpg", aGezeigt}));
    EXPECT_EQ(zeilen(texte).size(), 2);

    // Restore the picture, the picture windows' entry and the first other file.
    bilder->selectAll();
    texte->item(0)->setSelected(true);
    // Restores each selected entry: encoded names go back to their path, the bare name goes into
    // haupt's current folder.
    Form2papierkorb->Button4Click();
    EXPECT_EQ(t.lesen(aGezeigt), "a");
    EXPECT_EQ(t.lesen(haupt.ordner + "2016_05_20Bilder_d.jpg"), "d");
    EXPECT_EQ(t.lesen(t.pfad("Bilder/b_2016_05_20_10uhr.txt")), "b");
    // Pictures are first shown with their target; the bare name goes to the current folder.
    EXPECT_EQ(p.meldungstexte(), (QStringList{haupt.ordner + "2016_05_20Bilder_d.jpg", aGezeigt}));
    EXPECT_EQ(p.toene.size(), 3);
    // Only the current folder is listed again, once.
    EXPECT_EQ(haupt.gelistet, QStringList{haupt.ordner});
    EXPECT_TRUE(zeilen(bilder).isEmpty());
    EXPECT_EQ(zeilen(texte), QStringList{t.pfad("Bilder/c_2016_05_20_10uhr.txt")});
    // Restored entries leave the bin and both lists.
    EXPECT_FALSE(QFileInfo::exists(bildfenster));

    // Delete the selected: only the selection goes.
    imKorb("_bs_x_bs_e_2016_05_20_10uhr.txt");
    Papierkorb_einlesen();
    texte->item(0)->setSelected(true);
    p.toene.clear();
    Form2papierkorb->Button2->click();
    // Only the selected entry is deleted; the other stays listed.
    EXPECT_EQ(zeilen(texte), QStringList{"/x/e_2016_05_20_10uhr.txt"});
    EXPECT_EQ(p.toene.size(), 1);

    // Emptying asks nothing and leaves the bin empty; on an empty bin it shows nothing.
    imKorb("_bs_x_bs_f_2016_05_20_10uhr.png");
    Papierkorb_einlesen();
    p.meldungen.clear();
    p.toene.clear();
    Form2papierkorb->Button3->click();
    EXPECT_TRUE(korbinhalt().isEmpty());
    EXPECT_TRUE(zeilen(bilder).isEmpty() && zeilen(texte).isEmpty());
    // Emptying asks nothing and gives two tones; on an empty bin a second click gives none.
    EXPECT_EQ(p.toene.size(), 2);
    Form2papierkorb->Button3->click();
    EXPECT_EQ(p.toene.size(), 2);
    EXPECT_TRUE(p.meldungen.isEmpty());
    EXPECT_TRUE(p.fragen.isEmpty());
}

TEST_F(Papierkorbfenster, DoppelklickZeigtDasBild)
{
    // A stored picture name with a colon and no path part.
    const QString datei = imKorb("2016_05_20x_12:30.jpg");
    QStringList gezeigt;
    kelvo::fensterdienste().bildvorschauAnzeigen = [&](const QString& pfad) { gezeigt << pfad; };
    Papierkorb_einlesen();
    auto* bilder = Form2papierkorb->ListBox_bild;
    bilder->setCurrentRow(0);
    emit bilder->itemDoubleClicked(bilder->item(0));
    // The double-click hands the bin file's own path to the preview hook.
    EXPECT_EQ(gezeigt, QStringList{datei});
}
