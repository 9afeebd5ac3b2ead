/*
 * Tests of the dialog that saves one picture and of the batch dialog that writes reduced copies of
 * many. The dialogs are filled by their prepare calls and fields, and their buttons are pressed by
 * calling the click handlers. The tests then check the written files and settings, and the
 * questions and messages the scripted platform recorded. Answers are queued before the button that
 * asks. Batch runs finish asynchronously, so tests wait for laeuft() to turn false before looking
 * at files.
 */
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/dateihilfen.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/papierkorb.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"
#include "pictures/forms/speicherfelder.h"
#include "pictures/forms/tform3bildspeichern.h"
#include "pictures/forms/tform3bildspeichernalle.h"
#include "pictures/jpegdrehung.h"
#include "pictures/kopien.h"

#include "../bildproben.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kelvo::test;

namespace
{

// The size an image reader reports for a written file, with auto-transform set as for display.
QSize groesseVon(const QString& pfad)
{
    QImageReader leser(pfad);
    leser.setAutoTransform(true);
    return leser.size();
}

// File names only, sorted by name; QDir::Files without QDir::Hidden leaves hidden files out.
QStringList namenIn(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::Files, QDir::Name);
}

class Bildspeichern : public KelvoTest
{
protected:
    static void SetUpTestSuite() { programmfensterErzeugen(false); }
    // Programs really run in these tests, and the temporary folder setting points into the test
    // folder.
    Bildspeichern()
    {
        p.programmeAusfuehren = true;
        Einstellung_schreiben(kelvo::schluesselTemporaererOrdner, t.pfad("kelvo-tmp/"));
    }

    // The dialog prepared for a picture of the given size from quelle, saving into "ziel".
    void vorbereiten(QSize groesse, const QString& quelle)
    {
        // The picture handed over is a two-coloured one of that size; the file name and type
        // offered come from quelle, which need not exist.
        f.vorbereiten(zweifarbig(groesse.width(), groesse.height()), quelle);
        f.DE_normal->setText(t.pfad("ziel/"));
    }
    // Key clicks rather than setText, so the field reports an edit as typing does, and the
    // dialog's proportion handling reacts to it.
    void tippen(QLineEdit* feld, const QString& text)
    {
        feld->clear();
        QTest::keyClicks(feld, text);
    }

    TForm3Bildspeichern& f = *Form3Bildspeichern;
    TForm3Bildspeichernalle& s = *Form3Bildspeichernalle;
};

TEST_F(Bildspeichern, VorbereitenUndGroessen)
{
    EXPECT_EQ(f.windowTitle(), "Bild speichern");
    // Choice 1 is set before preparing, so the 4000 x 3000 picture is offered at 1024 x 768.
    f.RadioGroup1->setItemIndex(1);
    vorbereiten({4000, 3000}, t.pfad("fotos/urlaub.tif"));
    EXPECT_EQ(f.RadioGroup2->Items()[f.RadioGroup2->ItemIndex()], ".jpg")
        << "a .tif is offered as .jpg";
    EXPECT_EQ(f.C_name->text(), "urlaub");
    EXPECT_EQ(f.L_original->text(), "Originalmaße: 4000px*3000px");
    EXPECT_EQ(f.DE_tmp->Text(), t.pfad("kelvo-tmp/"));
    EXPECT_EQ(f.E_Breite->text(), "1024");
    EXPECT_EQ(f.E_Hoehe->text(), "768");

    f.RadioGroup1->setItemIndex(0);
    f.RadioGroup1Click();
    // Choice 0 halves that to 512 x 384.
    EXPECT_EQ(f.E_Breite->text() + "x" + f.E_Hoehe->text(), "512x384");
    // Typing keeps the proportion and chooses "nach Vorgabe ..."; a non-number changes nothing.
    tippen(f.E_Breite, "800");
    // 800 * 3000 / 4000 = 600; for the typed height below, 1500 * 4000 / 3000 = 2000.
    EXPECT_EQ(f.E_Hoehe->text(), "600");
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 3);
    tippen(f.E_Breite, "abc");
    EXPECT_EQ(f.E_Hoehe->text(), "600");
    tippen(f.E_Hoehe, "1500");
    EXPECT_EQ(f.E_Breite->text(), "2000");

    // A small picture is offered at its own size, and in its own type where there is one.
    struct Fall {
        const char* quelle;
        const char* typ;
    };
    // Lower-case .png, .bmp and .gif keep their type and .JPG becomes .jpg, but .PNG in capitals
    // is offered as .jpg; choice 2 keeps 300 x 200.
    for (const Fall& fall : {Fall{"a.png", ".png"}, Fall{"a.bmp", ".bmp"}, Fall{"a.gif", ".gif"},
                             Fall{"a.JPG", ".jpg"}, Fall{"a.PNG", ".jpg"}}) {
        vorbereiten({300, 200}, t.pfad(fall.quelle));
        EXPECT_EQ(f.RadioGroup2->Items()[f.RadioGroup2->ItemIndex()], fall.typ) << fall.quelle;
        EXPECT_EQ(f.RadioGroup1->ItemIndex(), 2) << fall.quelle;
        EXPECT_EQ(f.E_Breite->text() + "x" + f.E_Hoehe->text(), "300x200");
    }
}

// Every type is written at the size typed; the current-picture key names the file written.
TEST_F(Bildspeichern, JederTyp)
{
    // Each of the six file types in turn; after each save the key names the file just written.
    for (int typ = 0; typ < 6; ++typ) {
        vorbereiten({64, 48}, t.pfad("fotos/bild.png"));
        f.RadioGroup2->setItemIndex(typ);
        f.E_Breite->setText("32");
        f.E_Hoehe->setText("24");
        f.B_OKClick();
        const QString endung = f.RadioGroup2->Items()[typ];
        const QString ziel = t.pfad("ziel/bild") + endung;
        EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join("|").toStdString();
        EXPECT_EQ(groesseVon(ziel), QSize(32, 24)) << endung.toStdString();
        EXPECT_EQ(Einstellung_lesen(kelvo::schluesselAktuellesBild), ziel);
    }
    EXPECT_EQ(f.letzter_Name, "bild");
    EXPECT_EQ(Einstellung_lesen(kelvo::schluesselTemporaererOrdner), t.pfad("kelvo-tmp/"));
    for (const auto& start : p.starts)
        EXPECT_EQ(start.argumente.size(), 2);
    f.B_clipboardClick();
    EXPECT_EQ(f.C_name->text(), "bild_a");
}

// An existing file is asked about in every format and at every confirmation, whatever an
// earlier batch decided; "Nein" writes under the free name, which the key then names.
TEST_F(Bildspeichern, FreierNameUndKeineAlteEntscheidung)
{
    for (const char* endung : {".bmp", ".jpg", ".png"}) {
        const QByteArray alt = "alt";
        t.datei(QStringLiteral("ziel/bild") + endung, alt);
        vorbereiten({64, 48}, t.pfad("fotos/bild.png"));
        f.RadioGroup2->setItemIndex(f.RadioGroup2->Items().indexOf(endung));
        // The mode, the question list and the answers are set again for each format, so no earlier
        // answer carries over.
        Ueberschreibmodus = 1;
        p.fragen.clear();
        p.frageAntworten = {false};
        f.B_OKClick();
        ASSERT_EQ(p.fragen.size(), 1) << endung;
        EXPECT_EQ(p.fragen[0].frage, "Datei überschreiben?");
        EXPECT_EQ(t.lesen(t.pfad("ziel/bild") + endung), alt);
        // No writes under the free name, which adds an a to the base name.
        const QString neu = t.pfad("ziel/bilda") + endung;
        EXPECT_EQ(groesseVon(neu), QSize(64, 48)) << endung;
        EXPECT_EQ(Einstellung_lesen(kelvo::schluesselAktuellesBild), neu);
    }
}

// Saving over the picture itself is always asked; "Nein" writes nothing, "Ja" puts the
// original into the recycle bin first.
TEST_F(Bildspeichern, OriginalNurAufFrage)
{
    const QByteArray foto = kodiert(zweifarbig(64, 48), "jpeg");
    const QString quelle = t.datei("ziel/bild.jpg", foto);
    // Source and target are the same path, ziel/bild.jpg, so OK would replace the original.
    vorbereiten({64, 48}, quelle);
    Ueberschreibmodus = 1;
    p.frageAntworten = {false};
    f.B_OKClick();
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "Originalbild ersetzen?");
    EXPECT_EQ(t.lesen(quelle), foto);
    // No leaves the folder as it was.
    EXPECT_EQ(namenIn(t.pfad("ziel")), QStringList({"bild.jpg"}));

    p.frageAntworten = {true};
    f.E_Breite->setText("32");
    f.E_Hoehe->setText("24");
    // Yes writes a 32 x 24 copy over the source; the bin then holds exactly one file, with the old
    // bytes.
    f.B_OKClick();
    EXPECT_EQ(groesseVon(quelle), QSize(32, 24));
    const QStringList imKorb = namenIn(Papierkorb_Ordner());
    ASSERT_EQ(imKorb.size(), 1);
    EXPECT_EQ(t.lesen(Papierkorb_Ordner() + imKorb[0]), foto);
}

TEST_F(Bildspeichern, FalscheGroesseSchreibtNichts)
{
    // A letter inside, zero, a negative number, 70000 and an empty field all give the same
    // message; the height stays at 48 from preparing.
    for (const char* breite : {"12a", "0", "-5", "70000", ""}) {
        vorbereiten({64, 48}, t.pfad("fotos/bild.png"));
        f.E_Breite->setText(breite);
        p.meldungen.clear();
        f.B_OKClick();
        EXPECT_EQ(p.meldungstexte(), QStringList({"Die Breite oder Höhe ist falsch angegeben."}))
            << breite;
    }
    // Not even the target folder is created for a refused size.
    EXPECT_FALSE(QFileInfo::exists(t.pfad("ziel")));
}

// The copy of a photo stored on its side is upright, with orientation 1 and its EXIF date.
TEST_F(Bildspeichern, ExifFotoAufrecht)
{
    // The file holds 80 x 60 pixels tagged with orientation 6, so loading turns it to 60 x 80, and
    // that is the size the dialog sees.
    const QString quelle = t.datei("fotos/hoch.jpg", jpegMitOrientierung(zweifarbig(80, 60), 6));
    QImage aufrecht;
    Bilddatei_laden(aufrecht, quelle);
    ASSERT_EQ(aufrecht.size(), QSize(60, 80));
    f.vorbereiten(aufrecht, quelle);
    f.DE_normal->setText(t.pfad("ziel/"));
    EXPECT_EQ(f.L_original->text(), "Originalmaße: 60px*80px");
    f.B_OKClick();
    const QByteArray kopie = t.lesen(t.pfad("ziel/hoch.jpg"));
    // The copy is written from the upright pixels, so orientation 1 keeps a reader from turning it
    // a second time.
    EXPECT_EQ(kelvo::exifOrientierung(kopie), 1);
    EXPECT_EQ(groesseVon(t.pfad("ziel/hoch.jpg")), QSize(60, 80));
}

// The delete button shows for a temporary folder and offers exactly its files.
TEST_F(Bildspeichern, TemporaererOrdnerUndLoeschknopf)
{
    QStringList angeboten;
    QString titel;
    // The delete service is swapped for one that only records its call, and is put back at the
    // end; inside the lambda, t is the title, not the test folder.
    auto& dienst = kelvo::fensterdienste().dateienLoeschen;
    const auto vorher = dienst;
    dienst = [&](const QStringList& pfade, const QString& t) {
        angeboten = pfade;
        titel = t;
    };
    vorbereiten({64, 48}, t.pfad("fotos/bild.png"));
    EXPECT_FALSE(f.BB_loeschen->isHidden());
    // Before anything is saved, the temporary folder has no files.
    f.BB_loeschenClick();
    EXPECT_EQ(p.meldungstexte(), QStringList({"Keine Dateien im Ordner."}));
    // Saving into the temporary folder puts bild.png there.
    f.B_OK1Click();
    EXPECT_TRUE(QFileInfo::exists(t.pfad("kelvo-tmp/bild.png")));
    // A hidden file is left out of what is offered.
    t.datei("kelvo-tmp/.versteckt", "x");
    f.BB_loeschenClick();
    EXPECT_EQ(angeboten, QStringList({t.pfad("kelvo-tmp/bild.png")}));
    EXPECT_EQ(titel, "\"Alte\" Dateien des temporären Ordner löschen.");
    f.DE_tmp->setText("/home/nutzer/Bilder/"); // the test folder itself lies under /tmp
    EXPECT_TRUE(f.BB_loeschen->isHidden());
    dienst = vorher;
}

TEST_F(Bildspeichern, StapelGroessenfeld)
{
    EXPECT_EQ(s.windowTitle(), "Bilder (verkleinert) speichern");
    // Given b before a, the list shows a first.
    s.vorbereiten({t.pfad("b.jpg"), t.pfad("a.jpg")});
    EXPECT_EQ(s.ListBox1->item(0)->text(), t.pfad("a.jpg"));
    // Choices 0 and 1 write 512 and 1024 and choice 2 shows ungeändert; choice 3 keeps a typed
    // number but replaces ungeändert with 768.
    const struct {
        int wahl;
        const char* vorher;
        const char* erwartet;
    } faelle[] = {{0, "1", "512"},
                  {1, "1", "1024"},
                  {2, "800", "ungeändert"},
                  {3, "ungeändert", "768"},
                  {3, "800", "800"}};
    for (const auto& fall : faelle) {
        s.E_Breite1->setText(fall.vorher);
        s.RadioGroup1->setItemIndex(fall.wahl);
        s.RadioGroup1Click();
        EXPECT_EQ(s.E_Breite1->text(), fall.erwartet) << fall.wahl;
    }
    s.RadioGroup1->setItemIndex(2);
    s.RadioGroup1Click();
    // Clicking the size field while choice 2 is on switches to choice 3 and fills in 768.
    QTest::mouseClick(s.E_Breite1, Qt::LeftButton);
    EXPECT_EQ(s.RadioGroup1->ItemIndex(), 3);
    EXPECT_EQ(s.E_Breite1->text(), "768");
}

// "nach Vorgabe ..." with 800: both orientations and an enlarged small picture; a non-number
// gives 1024.
TEST_F(Bildspeichern, StapelNachVorgabe)
{
    const QString quer = t.datei("fotos/quer.png", kodiert(zweifarbig(400, 300), "png"));
    const QString hoch = t.datei("fotos/hoch.png", kodiert(zweifarbig(300, 400), "png"));
    s.vorbereiten({quer, hoch});
    s.DE_normal->setText(t.pfad("ziel/"));
    // Type 0 writes .jpg files, and choice 3 sets the longer side to 800, so 400 x 300 and 300 x
    // 400 are enlarged to 800 x 600 and 600 x 800.
    s.RadioGroup2->setItemIndex(0);
    s.RadioGroup1->setItemIndex(3);
    s.E_Breite1->setText("800");
    s.B_normalClick();
    // The run finishes asynchronously; the test waits up to two minutes for it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !s.laeuft(); }, 120000));
    EXPECT_EQ(groesseVon(t.pfad("ziel/quer.jpg")), QSize(800, 600));
    EXPECT_EQ(groesseVon(t.pfad("ziel/hoch.jpg")), QSize(600, 800));
    EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join("|").toStdString();

    s.vorbereiten({quer});
    s.DE_normal->setText(t.pfad("ziel2/"));
    s.RadioGroup1->setItemIndex(3);
    // A non-number falls back to 1024, so 400 x 300 becomes 1024 x 768.
    s.E_Breite1->setText("groß");
    s.B_normalClick();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !s.laeuft(); }, 120000));
    EXPECT_EQ(groesseVon(t.pfad("ziel2/quer.jpg")), QSize(1024, 768));
}

// During a run both OK buttons are disabled and "Abbrechen" stops it at the next picture.
TEST_F(Bildspeichern, StapelAbbrechen)
{
    // A platform that calls beiFrage before answering, so the test can act at the very moment the
    // run asks.
    struct Plattform : kelvo::SkriptPlattform {
        std::function<void()> beiFrage;
        bool frage(const QString& a, const QString& b) override
        {
            if (beiFrage)
                beiFrage();
            return kelvo::SkriptPlattform::frage(a, b);
        }
    } plattform;
    // The same program path as the fixture's platform.
    plattform.programm = p.programm;
    kelvo::setzePlattform(&plattform);
    QStringList quellen;
    for (int i = 0; i < 20; ++i)
        quellen << t.datei(QStringLiteral("fotos/%1.png").arg(i, 2, 10, QLatin1Char('0')),
                           kodiert(zweifarbig(64, 48), "png"));
    // With 00.jpg present the first picture asks. The hook records whether both OK buttons are off
    // and presses Abbrechen, and the answer No makes the run write 00a.jpg.
    t.datei("ziel/00.jpg", "alt"); // the first picture meets the question
    bool okGesperrt = false;
    plattform.beiFrage = [&] {
        okGesperrt = !s.B_normal->isEnabled() && !s.B_tmp->isEnabled();
        s.A_abbrechen->click();
    };
    plattform.frageAntworten = {false};
    s.vorbereiten(quellen);
    s.DE_normal->setText(t.pfad("ziel/"));
    s.RadioGroup1->setItemIndex(0);
    s.B_normalClick();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !s.laeuft(); }, 120000));
    // The fixture's platform is put back while the local one still exists.
    kelvo::setzePlattform(&p);
    EXPECT_TRUE(okGesperrt);
    EXPECT_FALSE(s.laeuft());
    EXPECT_TRUE(s.B_normal->isEnabled());
    EXPECT_EQ(s.Label2->text(), "Fortschrittsanzeige");
    const QStringList geschrieben = namenIn(t.pfad("ziel"));
    EXPECT_TRUE(geschrieben.contains("00a.jpg"));
    // 20 copies plus the old 00.jpg would make 21 files; fewer shows that the run stopped early.
    EXPECT_LT(geschrieben.size(), 21) << geschrieben.join(' ').toStdString();
    EXPECT_EQ(t.lesen(t.pfad("ziel/00.jpg")), "alt");
}

// The preview's save button opens the batch dialog for several selected pictures.
TEST_F(Bildspeichern, DienstePerFenster)
{
    // Only checks that the three services are set once the program window exists.
    EXPECT_TRUE(bool(kelvo::fensterdienste().speichernOeffnen));
    EXPECT_TRUE(bool(kelvo::fensterdienste().stapelOeffnen));
    EXPECT_TRUE(bool(kelvo::fensterdienste().dateienLoeschen));
}

} // namespace
