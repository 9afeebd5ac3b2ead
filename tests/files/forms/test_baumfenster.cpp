// The two windows that walk a folder tree: the file search and the copy to another drive.

#include "core/explorer.h"
#include "fensterhilfen.h"
#include "files/forms/tform3auffestplatte.h"
#include "files/forms/tform9loeschen.h"
#include "files/forms/tform9suchen.h"
#include "testordner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

using kelvo::test::warteBis;

// Gives gtest a printer for QString, so a failed EXPECT_EQ on strings shows the text in quotes
// instead of raw bytes; being global, it is found for QString, which lives in the global
// namespace.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using kelvo::test::KelvoTest;

namespace
{

class Hauptfenster : public kelvo::Explorer
{
public:
    QString ordner;
    QStringList geoeffnet;
    QString baumOrdner() const override { return ordner; }
    void ordnerZeigen(const QString&) override {}
    void ordnerEinlesen(const QString&) override {}
    QString aktuelleDatei(bool) const override { return {}; }
    void dateiOeffnen(const QString& pfad) override { geoeffnet << pfad; }
};

// Returns each row's text with every occurrence of ohne removed, so expectations can name hits
// relative to the searched folder instead of by full path.
QStringList zeilen(const QListWidget* l, const QString& ohne = QString())
{
    QStringList z;
    for (int i = 0; i < l->count(); ++i)
        z << QString(l->item(i)->text()).remove(ohne);
    return z;
}

} // namespace

// Form9suchen and Form9loeschen are globals that outlive each test, so SetUp builds them only once
// and resets the fields an earlier test may have changed.
class Suchfenster : public KelvoTest
{
protected:
    void SetUp() override
    {
        if (!Form9suchen)
            Form9suchen = new TForm9suchen;
        if (!Form9loeschen)
            Form9loeschen = new TForm9loeschen;
        f = Form9suchen;
        // The searched tree is the folder "w/" below the test folder; files created elsewhere lie
        // outside it.
        haupt.ordner = t.ordner(QStringLiteral("w/"));
        kelvo::setzeExplorer(&haupt);
        f->E_datei->clear();
        f->E_suchtext->clear();
        // Baseline state: CB_auch checked and no date column; tests that want dates turn CB_datum
        // on themselves.
        f->CB_auch->setChecked(true);
        f->CB_datum->setChecked(false);
    }
    void TearDown() override
    {
        kelvo::setzeExplorer(nullptr);
        // Drops every hook a test set through fensterdienste; those lambdas capture test locals
        // that are gone once the test returns.
        kelvo::fensterdienste() = {};
        f->hide();
    }
    // Starts a search and blocks until the window reports it is no longer searching; a failed
    // ASSERT here only leaves this helper, so the calling test goes on.
    void suchen()
    {
        f->B_OK->click();
        ASSERT_TRUE(warteBis([this] { return !f->sucht(); }));
    }
    // "Alle löschen", answered "Ja": the paths handed to the delete window, which is left
    // with "Abbrechen".
    QStringList alleLoeschen()
    {
        // The delete window runs modally, so the click on Button1 returns only after it closes;
        // the zero-delay timer therefore fires inside its event loop, copies the handed-over list
        // and cancels, which deletes nothing.
        p.frageAntworten.push_back(true);
        QStringList uebergeben;
        QTimer::singleShot(0, qApp, [&] {
            ASSERT_TRUE(warteBis([] { return Form9loeschen->isVisible(); }));
            uebergeben = Form9loeschen->Liste();
            Form9loeschen->B_AbbruchClick();
        });
        f->Button1->click();
        return uebergeben;
    }
    TForm9suchen* f = nullptr;
    Hauptfenster haupt;
};

TEST_F(Suchfenster, SuchtZaehltUndMeldetFertig)
{
    EXPECT_EQ(f->windowTitle(), "Dateien suchen oder Text in Dateien suchen");
    EXPECT_EQ(f->L_suchdatei->text(), "Datei");
    EXPECT_EQ(f->L_Anzahl->text(), "Anzahl Dateien:");
    EXPECT_FALSE(f->L_fertig->isVisible());
    EXPECT_EQ(f->ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);

    // The sizes add up to 2500000 + 5 ("sonne") + 4 ("mond") = 2500009 bytes, the "2,500 009" MB
    // and count 3 expected below, so the totals cover every file walked, not only the two hits.
    t.datei(QStringLiteral("w/Fotos/a.txt"), "sonne", QDateTime(QDate(2020, 1, 1), QTime(9, 0)));
    t.datei(QStringLiteral("w/Fotos/b.jpg"), QByteArray(2500000, 's'),
            QDateTime(QDate(2001, 1, 1), QTime(9, 0)));
    t.datei(QStringLiteral("w/c.txt"), "mond");
    f->show();
    // The name filter " foto " with blanks around it and in lower case still matches both files in
    // "Fotos", as the expected rows show.
    f->E_datei->setText(QStringLiteral(" foto "));
    f->CB_datum->setChecked(true);
    f->B_OK->click();
    EXPECT_FALSE(f->B_OK->isEnabled());
    EXPECT_FALSE(f->B_zurueck->isEnabled());
    ASSERT_TRUE(warteBis([this] { return !f->sucht(); }));
    // With CB_datum on, each row is the file date as "yyyy mm dd", a "*", then the path.
    EXPECT_EQ(zeilen(f->ListBox1, haupt.ordner),
              (QStringList{"2001 01 01*Fotos/b.jpg", "2020 01 01*Fotos/a.txt"}));
    EXPECT_TRUE(f->L_fertig->isVisible());
    EXPECT_EQ(f->L_fertig->text(), "fertig");
    EXPECT_EQ(f->L_Anzahl->text(), "Anzahl Dateien: 3");
    EXPECT_EQ(f->L_MB->text(), "MB: 2,500 009");
    EXPECT_TRUE(f->B_zurueck->isEnabled());
    EXPECT_TRUE(f->B_OK->isEnabled());

    // Marking takes the selected hits without their date.
    QStringList vorgemerkt;
    kelvo::fensterdienste().texteVormerken = [&](const QStringList& p) { vorgemerkt = p; };
    f->ListBox1->item(1)->setSelected(true);
    f->B_vormerken->click();
    // Vormerken hands over the full path with the date and "*" stripped from the row.
    EXPECT_EQ(vorgemerkt, QStringList{haupt.ordner + "Fotos/a.txt"});
}

TEST_F(Suchfenster, DoppelklickOeffnetTextMitSucheUndBildInDerVorschau)
{
    t.datei(QStringLiteral("w/a.html"), "<p>Sonne</p>");
    // b.png holds the same text but is not listed: the text search skips the picture.
    t.datei(QStringLiteral("w/b.png"), "Sonne");
    f->E_suchtext->setText(QStringLiteral("sonne"));
    suchen();
    ASSERT_EQ(zeilen(f->ListBox1, haupt.ordner), QStringList{"a.html"});

    QStringList gesucht, gezeigt;
    kelvo::fensterdienste().editorSuchen = [&](const QString& s) { gesucht << s; };
    kelvo::fensterdienste().bildvorschauAnzeigen = [&](const QString& p) { gezeigt << p; };
    f->ListBox1->setCurrentRow(0);
    // The signal is emitted directly, so no mouse events are needed; the current row must be set
    // first.
    emit f->ListBox1->itemDoubleClicked(f->ListBox1->item(0));
    EXPECT_EQ(haupt.geoeffnet, QStringList{haupt.ordner + "a.html"});
    EXPECT_EQ(gesucht, QStringList{"sonne"});

    f->E_suchtext->clear();
    f->E_datei->setText(QStringLiteral("b.png"));
    suchen();
    f->ListBox1->setCurrentRow(0);
    emit f->ListBox1->itemDoubleClicked(f->ListBox1->item(0));
    // A picture hit goes to the preview hook, not to dateiOeffnen.
    EXPECT_EQ(gezeigt, QStringList{haupt.ordner + "b.png"});
}

TEST_F(Suchfenster, StoppUndAlleLoeschen)
{
    // 3000 files keep the search running long enough for Button3 to stop it before it ends.
    for (int i = 0; i < 3000; ++i)
        t.datei(QStringLiteral("w/%1.txt").arg(i), "x");
    f->show();
    f->B_OK->click();
    f->Button3->click();
    EXPECT_TRUE(f->B_zurueck->isEnabled());
    ASSERT_TRUE(warteBis([this] { return !f->sucht(); }));
    EXPECT_EQ(f->L_fertig->text(), "Abbruch");
    EXPECT_TRUE(f->L_fertig->isVisible());

    // A full search afterwards shows that stopping leaves the window ready for a new run.
    suchen();
    ASSERT_EQ(f->ListBox1->count(), 3000);
    const QStringList uebergeben = alleLoeschen();
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "Alles wirklich löschen?");
    EXPECT_EQ(p.toene.size(), 4); // the error tone twice, two notes each
    EXPECT_EQ(uebergeben.size(), 3000);
    // After "Alle löschen" the search window is hidden, even though the delete window was
    // cancelled.
    EXPECT_FALSE(f->isVisible());
}

// Closing the window stops the search and waits for it; the end the search thread reported
// meanwhile must not end the run a second time, nor the next one.
TEST_F(Suchfenster, SchliessenBeendetDenLaufEinmal)
{
    for (int i = 0; i < 3000; ++i)
        t.datei(QStringLiteral("w/%1.txt").arg(i), "x");
    QSignalSpy beendet(f, &TForm9suchen::sucheBeendet);
    f->show();
    f->B_OK->click();
    // close() returns only after the search has stopped, so sucht() is already false and
    // sucheBeendet has fired once.
    f->close();
    EXPECT_FALSE(f->sucht());
    EXPECT_EQ(beendet.count(), 1);
    f->show();
    f->B_OK->click();
    // Delivers any end notice the stopped thread posted before this run started; the count of 2
    // and the full list show that it did not end the new run.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(warteBis([this] { return !f->sucht(); }));
    EXPECT_EQ(beendet.count(), 2);
    EXPECT_EQ(f->ListBox1->count(), 3000);
}

TEST_F(Suchfenster, JederTrefferStehtFuerSeineDatei)
{
    // After a "*" in a folder name comes the path of a file outside the searched tree.
    const QString fremd = t.datei(QStringLiteral("victim/keep.txt"), "x");
    // The file's name inside "w/" is "x*" followed by fremd's absolute path, so a row of the form
    // date, "*", path contains a second "*"; the checks below need the row to stand for this file,
    // not for fremd.
    const QString stern = t.datei(QStringLiteral("w/x*") + fremd, "x");
    const QString umbruch = t.datei(QStringLiteral("w/a\nb.txt"), "x");
    f->CB_datum->setChecked(true);
    suchen();
    ASSERT_EQ(f->ListBox1->count(), 2);
    // A line break in a name is shown as "⏎" in the row, but the handed-over path keeps the real
    // break.
    EXPECT_TRUE(f->ListBox1->item(0)->text().endsWith(haupt.ordner + "a⏎b.txt"));

    QStringList vorgemerkt;
    kelvo::fensterdienste().texteVormerken = [&](const QStringList& p) { vorgemerkt = p; };
    f->ListBox1->selectAll();
    f->B_vormerken->click();
    EXPECT_EQ(vorgemerkt, (QStringList{umbruch, stern}));

    EXPECT_EQ(alleLoeschen(), (QStringList{umbruch, stern}));
    // Deleting every hit leaves the file outside the tree alone.
    EXPECT_TRUE(QFileInfo::exists(fremd));
}

// Form3auffestplatte is a global window created once; each test only hides it afterwards.
class Festplattenfenster : public KelvoTest
{
protected:
    void SetUp() override
    {
        if (!Form3auffestplatte)
            Form3auffestplatte = new TForm3auffestplatte;
        f = Form3auffestplatte;
    }
    void TearDown() override { f->hide(); }
    TForm3auffestplatte* f = nullptr;
};

TEST_F(Festplattenfenster, LaufwerkslisteUndFehlermeldungen)
{
    EXPECT_EQ(f->windowTitle(), "Dateien auf extrene Festplatte übertragen");
    EXPECT_EQ(f->L_start->text(), "Laufwerk wählen, dann \"Start\"");
    EXPECT_TRUE(f->CheckBox1->isChecked());
    EXPECT_FALSE(f->Button3->isEnabled());
    // The drive list leaves out "proc" file systems.
    for (const QStorageInfo& s : TForm3auffestplatte::Laufwerke())
        EXPECT_NE(s.fileSystemType(), QByteArray("proc")) << s.rootPath().toStdString();

    const QString ordner = t.ordner(QStringLiteral("quelle/"));
    // One choice only, the drive that holds the source folder; the folder label shows the path
    // without its trailing slash.
    f->Fuellen({QStorageInfo(ordner)}, ordner);
    EXPECT_EQ(f->L_ordner->text(), t.pfad(QStringLiteral("quelle")));
    const QList<QRadioButton*> knoepfe = f->RadioGroup1->findChildren<QRadioButton*>();
    ASSERT_EQ(knoepfe.size(), 1);
    const QStorageInfo s(ordner);
    // A choice reads: root path, eight blanks, the display name, then the file system type in
    // parentheses.
    EXPECT_EQ(knoepfe[0]->text(), s.rootPath() + "        " + s.displayName() + "(" +
                                      QString::fromUtf8(s.fileSystemType()) + ")");

    // Start with no drive chosen only shows a message; Button3 stays disabled.
    f->Button2->click();
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_EQ(p.meldungen[0].text, "Sie haben noch nicht das Laufwerk, auf das die Dateien "
                                   "kopiert werden sollen, ausgewählt.");
    EXPECT_FALSE(f->Button3->isEnabled());
    knoepfe[0]->setChecked(true);
    // Choosing the source's own drive with no extra folder is refused.
    f->Button2->click();
    ASSERT_EQ(p.meldungen.size(), 2);
    EXPECT_EQ(p.meldungen[1].text, "Sie dürfen nicht dasselbe Laufwerk auswählen!");
}

TEST_F(Festplattenfenster, KopiertInZusatzordnerUndZeigtDenBericht)
{
    const QString ordner = t.ordner(QStringLiteral("quelle/"));
    t.datei(QStringLiteral("quelle/a.txt"), "a");
    t.datei(QStringLiteral("quelle/u/b.txt"), "b");
    f->Fuellen({QStorageInfo(ordner)}, ordner);
    f->RadioGroup1->findChild<QRadioButton*>()->setChecked(true);
    // The same drive with an extra folder: allowed.
    const QString zusatz = t.pfad(QStringLiteral("sicher")).mid(1);
    f->E_zusatzordner->setText(zusatz);
    f->show();
    f->Button2->click();
    EXPECT_FALSE(f->Button2->isEnabled());
    ASSERT_TRUE(warteBis([this] { return !f->laeuft(); }));
    EXPECT_EQ(f->L_start->text(), "Fertig");
    EXPECT_EQ(f->E_nr_alt->text(), "2");
    EXPECT_EQ(f->E_nr_neu->text(), "2");
    EXPECT_EQ(f->ListBox1->count(), 2);
    EXPECT_TRUE(f->ListBox1->item(0)->text().startsWith("+++" + ordner));
    const QString root = QStorageInfo(ordner).rootPath();
    // Target layout: drive root, then the extra folder, then the source path below the root, so
    // b.txt lands at ziel/u/b.txt.
    const QString ziel = QDir::cleanPath(root + "/" + zusatz + "/" + ordner.mid(root.size()));
    EXPECT_TRUE(QFileInfo::exists(ziel + "/u/b.txt")) << ziel.toStdString();
    EXPECT_TRUE(f->Button2->isEnabled());
    EXPECT_FALSE(f->Button3->isEnabled());
    // Remembered for the site check: the folder, and the time from the platform's clock.
    const auto vermerk = kelvo::letzteSicherung();
    ASSERT_TRUE(vermerk);
    EXPECT_EQ(vermerk->auftrag.ordner, ordner);
    EXPECT_EQ(vermerk->auftrag.zusatzordner, zusatz);
    EXPECT_EQ(vermerk->ende, p.jetzt().toSecsSinceEpoch());
}
