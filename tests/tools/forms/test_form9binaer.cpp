/*
 * Tests the binary-to-string window: its captions, the conversion of a file picked in its open
 * dialog into quoted hex lines, and the message and empty listing when the file is missing. A
 * second suite checks that this window and the Pascal text listing can be reached from the shared
 * main window's menu. The conversion reads on a worker thread, so each check waits with qWaitFor
 * until laeuft turns false.
 */
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/programm.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "fensterhilfen.h"
#include "testordner.h"
#include "tools/forms/tform9binaer.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using kelvo::test::KelvoTest;

namespace
{

class Binaerfenster : public KelvoTest
{
protected:
    // Constructed after the KelvoTest base, so the window already finds the test's folder and
    // scripted platform.
    TForm9binaer w;
};

TEST_F(Binaerfenster, BedienelementeUndUmwandlung)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Programmierhilfe für Delphiprogramme"));
    EXPECT_EQ(w.Button1->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(w.B_exe->text(), QStringLiteral("Exe-Datei einlesen"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Vorgang"));
    EXPECT_EQ(w.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);

    // "Exe-Datei einlesen" opens the file dialog; the chosen file is converted.
    const QString pfad = t.datei(QStringLiteral("zwei_zeilen.bin"), QByteArray(122, '\x5a'));
    w.show();
    w.B_exe->click();
    ASSERT_TRUE(w.OpenDialog1->isVisible());
    w.OpenDialog1->selectFile(pfad);
    static_cast<QDialog*>(w.OpenDialog1)->accept();
    // Waits up to 60 seconds for the worker; a timeout fails the test.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w.laeuft(); }, 60000));
    const QString zeile =
        QStringLiteral("'") + QStringLiteral("5a").repeated(61) + QStringLiteral("'+");
    EXPECT_EQ(w.Memo1->toPlainText(),
              QStringLiteral("bin_als_string=\n") + zeile + "\n" + zeile + QStringLiteral("\n'';"));
    EXPECT_TRUE(w.Memo1->isVisible());
    // Four lines: the header, the two hex lines and the closing "'';".
    EXPECT_EQ(p.meldungstexte(), QStringList{QStringLiteral("Memo hat 4 Zeilen")});

    p.meldungen.clear();
    w.Datei_umwandeln(t.pfad(QStringLiteral("fehlt.bin")));
    // Read on a worker: the call came back before the end.
    EXPECT_TRUE(w.laeuft());
    EXPECT_FALSE(w.B_exe->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w.laeuft(); }, 60000));
    EXPECT_EQ(p.meldungstexte(), QStringList{QStringLiteral("Datei konnte nicht geöffnet werden")});
    // With no bytes read, only the header and the terminator remain.
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("bin_als_string=\n'';"));
    EXPECT_TRUE(w.B_exe->isEnabled());

    w.Button1->click();
    EXPECT_FALSE(w.isVisible());
}

class Programmierhilfen : public KelvoTest
{
protected:
    static void SetUpTestSuite()
    {
        // The same shared-window setup as the favourites suite: one static folder, and the window
        // is created only if it is missing.
        static kelvo::test::Testordner ordner;
        if (!Form1)
            Fenster_erzeugen();
    }
};

// Both programmer's aids are reached from "Extras" -> "Programmierhilfen".
TEST_F(Programmierhilfen, ImMenueExtras)
{
    QAction* hex = Form1->menuEintrag(QStringLiteral("MI_binaerindoublehex"));
    ASSERT_TRUE(hex->isEnabled());
    hex->trigger();
    EXPECT_TRUE(Form9binaer->isVisible());
    Form9binaer->close();

    t.datei(QStringLiteral("programm/form1.pas"), "Caption := 'Hallo' + 'Welt';\n");
    t.datei(QStringLiteral("programm/form1.lfm"), "\n  Caption = 'Fenster'\n");
    gespeichert = true;
    Form1->menuEintrag(QStringLiteral("MI_pascaldateien"))->trigger();
    EXPECT_TRUE(Form2HTML->isVisible());
    EXPECT_EQ(Form2HTML->SynEdit1->text(),
              QStringLiteral("<html><body><pre>\r\n") +
                  t.pfad(QStringLiteral("programm/form1.lfm")) +
                  QStringLiteral("\r\n==========\r\n1 Fenster\r\n") +
                  t.pfad(QStringLiteral("programm/form1.pas")) +
                  QStringLiteral("\r\n==========\r\n0 Hallo\r\n0 Welt\r\n"));
    Form2HTML->SynEdit1->setModified(false);

    // A hostile name or literal stays text of the page.
    t.datei(QStringLiteral("programm/x\"><img src=q onerror=alert(1)>.pas"),
            "s := '<script>alert(2)</script>';\n");
    gespeichert = true;
    Form1->menuEintrag(QStringLiteral("MI_pascaldateien"))->trigger();
    const QString seite = Form2HTML->SynEdit1->text();
    EXPECT_FALSE(seite.contains(QStringLiteral("<img"))) << seite.toStdString();
    EXPECT_FALSE(seite.contains(QStringLiteral("<script"))) << seite.toStdString();
    EXPECT_TRUE(seite.contains(QStringLiteral("x\"&gt;&lt;img src=q onerror=alert(1)&gt;.pas")))
        << seite.toStdString();
    Form2HTML->SynEdit1->setModified(false);
    gespeichert = true;
    Form2HTML->hide();
}

} // namespace
