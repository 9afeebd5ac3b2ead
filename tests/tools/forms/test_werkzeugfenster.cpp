// The clipboard store, the table of programs by extension and the version window, reached
// through their menu entries.

#include "app/forms/dateioeffnen.h"
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "core/programm.h"
#include "editor/forms/tform2html.h"
#include "fensterhilfen.h"
#include "testordner.h"
#include "tools/forms/tform3exe.h"
#include "tools/forms/tform9version.h"
#include "tools/forms/tform9zwischen.h"
#include "tools/zwischenablagen.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

using kelvo::test::naechstesModalesFenster;

namespace
{

class Werkzeugfenster : public kelvo::test::KelvoTest
{
protected:
    static void SetUpTestSuite()
    {
        static kelvo::test::Testordner ordner;
        if (!Form1)
            Fenster_erzeugen();
    }

    void TearDown() override
    {
        Form9zwischen->hide();
        for (QPlainTextEdit* m : Form9zwischen->Memo)
            m->clear();
    }

    static void ausloesen(const char* name) { Form1->menuEintrag(QLatin1String(name))->trigger(); }
    static QString ablage() { return QGuiApplication::clipboard()->text(); }
    QByteArray store(int k) const { return t.lesen(kelvo::zwischenablageDatei(k)); }
};

// ---- Clipboard store ----

TEST_F(Werkzeugfenster, ZwischenablageOeffnenUndKnoepfe)
{
    TForm9zwischen& w = *Form9zwischen;
    EXPECT_EQ(w.windowTitle(), "Hier können Sie hehrere Zwischenablagen zwischenspeichern");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.Button4->toolTip(), "Umformung in 'zeile1'#13#10'zeile2'...)");
    EXPECT_EQ(w.Memo[0]->lineWrapMode(), QPlainTextEdit::NoWrap);

    // A store with a file is read from it; one without keeps what its memo holds.
    t.datei("programm/kelvo_pfad_zwischenablage2.ini", "aus\r\nDatei\r\n");
    w.Memo[2]->setPlainText("im Speicher");
    QGuiApplication::clipboard()->setText("vorher");
    ausloesen("MI_start_zwischenablage");
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.Memo5->toPlainText(), "vorher");
    EXPECT_EQ(w.Memo[1]->toPlainText(), "aus\nDatei");
    EXPECT_EQ(w.Memo[2]->toPlainText(), "im Speicher");

    // "ZA=>" takes the clipboard into the store, "ZA<=" puts the store on the clipboard;
    // "=> akt.ZA" brings back the clipboard of the opening.
    QGuiApplication::clipboard()->setText("neu");
    w.Bx1[3]->click();
    EXPECT_EQ(w.Memo[3]->toPlainText(), "neu");
    w.Bx2[1]->click();
    EXPECT_EQ(ablage(), "aus\nDatei");
    w.Bx2[2]->click();
    EXPECT_EQ(ablage(), "im Speicher");
    w.Button3->click();
    EXPECT_EQ(ablage(), "vorher");

    // The first store as a literal, on the clipboard and shown.
    w.Memo[0]->setPlainText("it's\nzwei");
    w.Button4->click();
    EXPECT_EQ(ablage(), "'it''s'#13#10+\n'zwei';\n");
    EXPECT_EQ(
        p.meldungstexte().last(),
        "In der Zwischenablage befindet sich folgender Text:\r\n\r\n'it''s'#13#10+\n'zwei';\n");
    w.close();

    // The other two entries open the same window.
    ausloesen("MI_Zwischen_zwischenablage");
    EXPECT_TRUE(w.isVisible());
    w.close();
    Form2HTML->findChild<QAction*>("MenuItem2")->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(Form2HTML->findChild<QAction*>("MenuItem2")->isEnabled());
}

TEST_F(Werkzeugfenster, ZwischenablageSpeichertBeiJedemSchliessen)
{
    TForm9zwischen& w = *Form9zwischen;
    for (int k = 1; k <= 3; ++k)
        t.datei(QStringLiteral("programm/kelvo_pfad_zwischenablage%1.ini").arg(k), "alt\r\n");
    w.Zwischenablagen_zeigen();
    // "Alles löschen" writes nothing by itself; "Zurück" leaves four empty files.
    w.Button2->click();
    EXPECT_EQ(w.Memo[0]->toPlainText(), "");
    EXPECT_EQ(store(1), "alt\r\n");
    w.Button1->click();
    EXPECT_FALSE(w.isVisible());
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(QFileInfo::exists(kelvo::zwischenablageDatei(k))) << k;
        EXPECT_EQ(store(k), QByteArray()) << k;
    }

    // Closed by its frame (or Escape) the window keeps the stores all the same; a store not
    // edited here keeps what another instance wrote meanwhile.
    w.Zwischenablagen_zeigen();
    w.Memo[1]->setPlainText("zwei");
    t.datei("programm/kelvo_pfad_zwischenablage1.ini", "von drüben\r\n");
    w.reject();
    EXPECT_EQ(store(2), "zwei\r\n");
    EXPECT_EQ(store(1), "von drüben\r\n");
    w.Zwischenablagen_zeigen();
    w.Memo[2]->setPlainText("drei");
    QCloseEvent schliessen;
    QApplication::sendEvent(&w, &schliessen);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(store(3), "drei\r\n");
}

TEST_F(Werkzeugfenster, ZwischenablageAmProgrammendeNurGeaenderte)
{
    // A window of its own: the program's one stays for the other tests.
    {
        TForm9zwischen w;
        t.datei("programm/kelvo_pfad_zwischenablage1.ini", "eins\r\n");
        t.datei("programm/kelvo_pfad_zwischenablage2.ini", "zwei\r\n");
        w.Zwischenablagen_zeigen();
        w.Memo[0]->setPlainText("eins geändert");
        w.Memo[3]->setPlainText("vier");
        w.hide();
        // Meanwhile another instance writes store 2.
        t.datei("programm/kelvo_pfad_zwischenablage2.ini", "von drüben\r\n");
        w.FormDestroy();
    }
    EXPECT_EQ(store(1), "eins ge\xc3\xa4ndert\r\n");
    EXPECT_EQ(store(2), "von drüben\r\n");
    EXPECT_FALSE(QFileInfo::exists(kelvo::zwischenablageDatei(3)));
    EXPECT_EQ(store(4), "vier\r\n");
}

// ---- Programs by extension ----

class Programmtabelle : public Werkzeugfenster
{
protected:
    TForm3exe& w = *Form3exe;

    void SetUp() override
    {
        Werkzeugfenster::SetUp();
        programm = t.datei("bin/zeiger", "#!/bin/sh\n");
    }

    // Runs f in the table window when the next call shows it, then closes it by knopf.
    void imFenster(std::function<void()> f, QPushButton* knopf, bool* gezeigt = nullptr)
    {
        naechstesModalesFenster([this, f, knopf, gezeigt](QWidget* fenster) {
            EXPECT_EQ(fenster, &w);
            if (gezeigt)
                *gezeigt = true;
            f();
            if (QApplication::activeModalWidget() == &w)
                knopf->click();
        });
    }

    // Picks datei in the file dialog that the next click opens (empty: "Abbrechen").
    void dateiWaehlen(const QString& datei)
    {
        naechstesModalesFenster([this, datei](QWidget* d) {
            EXPECT_EQ(d, w.OpenDialog1);
            if (datei.isEmpty()) {
                w.OpenDialog1->reject();
                return;
            }
            w.OpenDialog1->selectFile(datei);
            static_cast<QDialog*>(w.OpenDialog1)->accept();
        });
    }

    QString programm;
};

TEST_F(Programmtabelle, BekannteEndungStartetOhneWarten)
{
    EXPECT_EQ(w.windowTitle(), "Zuordnung der Dateien");
    EXPECT_TRUE(w.Edita[0]->isReadOnly());
    EXPECT_TRUE(w.Editb[4]->isReadOnly());
    Einstellung_schreiben("Extender1", ".jpg");
    Einstellung_schreiben("Extender1_", programm);
    Einstellung_schreiben("Extender3", ".pdf");
    Einstellung_schreiben("Extender3_", programm + "-pdf");
    const QString datei = t.datei("a/brief.pdf");

    Mit_Programm_oeffnen(datei);
    // The missing program file is reported, and the failed start.
    EXPECT_EQ(p.meldungstexte(),
              (QStringList{"Programmierfehler \"Startprogramm. Informieren Sie bitte den Autor "
                           "K.Tolmar"}));
    ASSERT_EQ(p.starts.size(), 1);
    EXPECT_EQ(p.starts[0].programm, programm + "-pdf");
    EXPECT_EQ(p.starts[0].argumente, QStringList{datei});
    EXPECT_FALSE(p.starts[0].warten);
    EXPECT_EQ(w.wartende_Datei, datei);

    p.meldungen.clear();
    p.programmStartGelingt = false;
    Mit_Programm_oeffnen(t.datei("a/foto.jpg"));
    EXPECT_EQ(p.meldungstexte(),
              QStringList{"Fehler " + programm + " Informieren Sie bitte den Autor K.Tolmar"});
}

TEST_F(Programmtabelle, NeueEndungBekommtFreieZeile)
{
    Einstellung_schreiben("Extender1", ".jpg");
    Einstellung_schreiben("Extender1_", programm);
    const QString datei = t.datei("a/FOTO.JPG");

    // Upper-case JPG is not ".jpg": it goes into the first free row and the window shows.
    bool gezeigt = false;
    imFenster(
        [&] {
            EXPECT_EQ(w.Edita[1]->text(), ".JPG");
            EXPECT_EQ(w.Editb[1]->text(), "");
            // "Suchen" picks the program and opens the waiting file with it.
            dateiWaehlen(programm);
            w.Buttonc[1]->click();
            EXPECT_EQ(w.Editb[1]->text(), programm);
            ASSERT_EQ(p.starts.size(), 1);
            EXPECT_EQ(p.starts[0].argumente, QStringList{datei});
        },
        w.Button1, &gezeigt);
    Mit_Programm_oeffnen(datei);
    EXPECT_TRUE(gezeigt);
    // "Abbrechen" keeps the new row.
    EXPECT_EQ(Einstellung_lesen("Extender2"), ".JPG");
    EXPECT_EQ(Einstellung_lesen("Extender2_"), programm);

    // "Suchen" cancelled: the row still has no program, which is reported.
    p.starts.clear();
    imFenster(
        [&] {
            EXPECT_EQ(w.Edita[2]->text(), ".tif");
            dateiWaehlen(QString());
            w.Buttonc[2]->click();
            EXPECT_EQ(p.meldungstexte().last(), "Fehler  Informieren Sie bitte den Autor K.Tolmar");
            // The open-with choice that the closing button offers, cancelled.
            dateiWaehlen(QString());
        },
        w.Button2);
    Mit_Programm_oeffnen(t.datei("a/scan.tif"));
    EXPECT_TRUE(p.starts.isEmpty());
    // "Windowsexplorer ..." (the open-with choice, cancelled here) drops the row without
    // program.
    EXPECT_EQ(Einstellung_lesen("Extender3"), "");

    // A file without extension takes the first row with an empty extension; with no program
    // there the table is shown for it.
    gezeigt = false;
    imFenster([] {}, w.Button1, &gezeigt);
    Mit_Programm_oeffnen(t.datei("a/notizen"));
    EXPECT_TRUE(gezeigt);
    EXPECT_TRUE(p.starts.isEmpty());
}

TEST_F(Programmtabelle, AlleZeilenBelegt)
{
    for (int k = 1; k <= 5; ++k) {
        Einstellung_schreiben(QStringLiteral("Extender%1").arg(k), QStringLiteral(".e%1").arg(k));
        Einstellung_schreiben(QStringLiteral("Extender%1_").arg(k), programm);
    }
    bool gezeigt = false;
    imFenster(
        [&] {
            EXPECT_EQ(p.meldungstexte(),
                      QStringList{"Lösche einen existierenden Extender und suche passendes "
                                  "Programm für \".odt\"!"});
            // A deleted row gets the extension when the file is tried again.
            w.Buttond[3]->click();
            EXPECT_EQ(w.Edita[3]->text(), "");
        },
        w.Button3, &gezeigt);
    Mit_Programm_oeffnen(t.datei("a/text.odt"));
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(Einstellung_lesen("Extender4"), "");
    EXPECT_EQ(Einstellung_lesen("Extender4_"), "");
}

// A stored row longer than a line edit takes by default comes back whole.
TEST_F(Programmtabelle, LangerEintragBleibtGanz)
{
    const QString lang = "/opt/" + QString(40000, QLatin1Char('p'));
    Einstellung_schreiben("Extender1", ".jpg");
    Einstellung_schreiben("Extender1_", lang);
    imFenster([] {}, w.Button3);
    ausloesen("MI_Dateizuordnungstablelle");
    EXPECT_EQ(Einstellung_lesen("Extender1_"), lang);
}

TEST_F(Programmtabelle, AusDemMenueNurBearbeiten)
{
    Einstellung_schreiben("Extender1", ".jpg");
    Einstellung_schreiben("Extender1_", programm);
    Einstellung_schreiben("Extender2", ".pdf");
    Einstellung_schreiben("Extender2_", programm);
    w.wartende_Datei = t.datei("a/alt.jpg");
    ASSERT_TRUE(Form1->menuEintrag("MI_Dateizuordnungstablelle")->isEnabled());

    // Deleting and then "Abbrechen": the row stays. "Suchen" starts nothing.
    const QString anderes = t.datei("bin/anderes", "#!/bin/sh\n");
    imFenster(
        [&] {
            w.Buttond[0]->click();
            dateiWaehlen(anderes);
            w.Buttonc[1]->click();
        },
        w.Button1);
    ausloesen("MI_Dateizuordnungstablelle");
    EXPECT_TRUE(p.starts.isEmpty());
    EXPECT_EQ(Einstellung_lesen("Extender1"), ".jpg");
    EXPECT_EQ(Einstellung_lesen("Extender1_"), programm);
    EXPECT_EQ(Einstellung_lesen("Extender2_"), anderes);

    // "OK" keeps the deletion; the frame's close (like "Abbrechen") does not.
    imFenster([&] { w.Buttond[0]->click(); }, w.Button3);
    ausloesen("MI_Dateizuordnungstablelle");
    EXPECT_EQ(Einstellung_lesen("Extender1"), "");
    imFenster(
        [&] {
            w.Buttond[1]->click();
            w.close();
        },
        w.Button3);
    ausloesen("MI_Dateizuordnungstablelle");
    EXPECT_EQ(Einstellung_lesen("Extender2"), ".pdf");
    // "Windowsexplorer ..." from the menu asks for no program.
    imFenster([&] { w.Button2->click(); }, w.Button1);
    ausloesen("MI_Dateizuordnungstablelle");
    EXPECT_TRUE(p.starts.isEmpty());
}

TEST_F(Programmtabelle, DesktopEintragMitFeldcode)
{
    const QString skript = t.datei("bin/anzeigen", "#!/bin/sh\n");
    const QString eintrag =
        t.datei("anzeigen.desktop",
                ("[Desktop Entry]\nType=Application\nName=Anzeige\nExec=" + skript + " --neu %f\n")
                    .toUtf8());
    Einstellung_schreiben("Extender1", ".xyz");
    Einstellung_schreiben("Extender1_", eintrag);
    const QString datei = t.datei("a/ein bild.xyz");
    Mit_Programm_oeffnen(datei);
    EXPECT_TRUE(p.meldungen.isEmpty());
    ASSERT_EQ(p.starts.size(), 1);
    EXPECT_EQ(p.starts[0].programm, skript);
    EXPECT_EQ(p.starts[0].argumente, (QStringList{"--neu", datei}));
    EXPECT_FALSE(p.starts[0].warten);
}

TEST_F(Programmtabelle, DateiOeffnenOhneSystemprogramm)
{
    Einstellung_schreiben("Extender1", ".xyz");
    Einstellung_schreiben("Extender1_", programm);
    const QString datei = t.datei("a/daten.xyz", "x");
    Datei_oeffnen(datei);
    EXPECT_EQ(p.geoeffnet, QStringList{datei});
    EXPECT_TRUE(p.starts.isEmpty());

    p.dokumentOeffnenGelingt = false;
    Datei_oeffnen(datei);
    ASSERT_EQ(p.starts.size(), 1);
    EXPECT_EQ(p.starts[0].programm, programm);
    EXPECT_EQ(p.starts[0].argumente, QStringList{datei});
}

// ---- Version window ----

TEST_F(Werkzeugfenster, Versionsfenster)
{
    Einstellung_schreiben("Internetseite des Herstellers", "https://www.kelvo-beispiel.de/");
    t.ordner("mein Ordner");
    p.programm = t.pfad("mein Ordner/kelvo");
    TForm9version& w = *Form9version;
    bool gezeigt = false;
    naechstesModalesFenster([&](QWidget* fenster) {
        EXPECT_EQ(fenster, &w);
        gezeigt = true;
        EXPECT_EQ(w.windowTitle(), "Über kelvo");
        EXPECT_EQ(w.Label1->text(), "kelvo");
        EXPECT_EQ(w.L_version->text(), "Version 21. September 2015");
        EXPECT_EQ(w.L_gespeichert->text(), "Speicherort: " + t.pfad("mein Ordner/kelvo"));
        EXPECT_EQ(w.Button2->text(), "Homepage www.kelvo-beispiel.de");
        EXPECT_EQ(w.Button3->text(), "Zum Kontaktformular");
        EXPECT_EQ(w.Button4->text(), "Gibt es eine neue Version?");
        EXPECT_EQ(w.Button5->text(), "Neue Version herunterladen");
        EXPECT_TRUE(w.Memo1->toPlainText().endsWith(
            "\n\nDieses Programm ist ohne Installation lauffähig. Kopieren Sie es in einen mit "
            "Schreibrechten \nversehenen Ordner und rufen Sie es dort auf. Entfernung vom "
            "Rechner: Alle kelvo-Dateien \nin diesem Ordner löschen.  Es bleiben keine Einträge "
            "in der Registrierung etc. zurück."));
        for (QPushButton* b : {w.Button4, w.Button2, w.Button3, w.Button5})
            b->click();
        // The download asks nothing and leaves the program running.
        EXPECT_TRUE(p.fragen.isEmpty());
        EXPECT_TRUE(w.isVisible());
        w.Button1->click();
    });
    ausloesen("MI_ueberkelvo");
    EXPECT_TRUE(gezeigt);
    const QString ordner = QString::fromLatin1(QUrl::toPercentEncoding(t.pfad("mein Ordner")));
    EXPECT_EQ(
        p.geoeffnet,
        (QStringList{"https://www.kelvo-beispiel.de/kelvo.html",
                     "https://www.kelvo-beispiel.de/index.html",
                     "https://www.kelvo-beispiel.de/kontakt.html",
                     "https://www.kelvo-beispiel.de/download/downloadkelvo.php?ordner=" + ordner}));
    EXPECT_FALSE(ordner.contains(' '));
}

} // namespace
