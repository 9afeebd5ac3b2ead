// The settings as text (Extras -> "Bearbeite Ini-Datei") and the test window.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "programmfenster.h"
#include "testordner.h"
#include "tools/forms/tform2ini.h"
#include "tools/forms/tform99test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

class Inifenster : public KelvoTest
{
protected:
    static void SetUpTestSuite() { kelvo::test::programmfensterErzeugen(false); }

    ~Inifenster() override
    {
        w.Memo1->document()->setModified(false);
        w.close();
        Form99test->close();
    }

    // Opens the window from the menu on the settings list.
    void oeffnen(const QStringList& einstellungen)
    {
        Einstellungen = einstellungen;
        QAction* a = Form1->menuEintrag(QStringLiteral("MI_inidatei_zeigen"));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        ASSERT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isModal());
    }

    // Deletes the memo's line zeile (0-based) as the user would.
    void zeileLoeschen(int zeile)
    {
        QTextCursor c(w.Memo1->document()->findBlockByNumber(zeile));
        c.select(QTextCursor::BlockUnderCursor);
        c.deleteChar();
        if (zeile == 0)
            c.deleteChar();
    }

    TForm2Ini& w = *Form2Ini;
    const QString ini = Ini_Dateiname();
};

TEST_F(Inifenster, OkOhneAenderungSchreibtNichts)
{
    oeffnen({"Suchen=x", "ohne Gleichheitszeichen", "Suchen=doppelt"});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("INI-Datei"));
    EXPECT_EQ(w.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(w.Button2->text(), QStringLiteral("So abspeichern"));
    EXPECT_EQ(w.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(w.Memo1->font().fixedPitch());
    EXPECT_EQ(w.Memo1->toPlainText(),
              QStringLiteral("Suchen=x\nohne Gleichheitszeichen\nSuchen=doppelt"));
    w.Button1->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ini));
}

TEST_F(Inifenster, GeloeschteZeileSofortGespeichert)
{
    oeffnen({"b=2", "a=1", "ohne", "Suchen=x"});
    zeileLoeschen(1);
    ASSERT_EQ(w.Memo1->toPlainText(), QStringLiteral("b=2\nohne\nSuchen=x"));
    w.Button2->click();
    // Unchecked and unsorted, in memory and in the file at once.
    EXPECT_EQ(Einstellungen, QStringList({"b=2", "ohne", "Suchen=x"}));
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("a")), QString());
    EXPECT_EQ(Testordner::lesen(ini), QByteArray("b=2\r\nohne\r\nSuchen=x\r\n"));
    EXPECT_EQ(p.toene.size(), 1);
    EXPECT_TRUE(w.isVisible());
    // Saved as shown: "OK" then closes without asking.
    w.Button1->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(p.fragen.isEmpty());
}

TEST_F(Inifenster, OkUndRahmenFragenNachAenderung)
{
    // "OK" after a change asks; "Nein" closes without writing.
    oeffnen({"a=1", "b=2"});
    zeileLoeschen(0);
    p.frageAntworten = {false};
    w.Button1->click();
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, QStringLiteral("So abspeichern?"));
    EXPECT_EQ(p.fragen[0].details, QString());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_EQ(Einstellungen, QStringList({"a=1", "b=2"}));

    // Closed by its frame the window asks the same; "Ja" saves.
    oeffnen({"a=1", "b=2"});
    zeileLoeschen(0);
    p.frageAntworten = {true};
    w.close();
    EXPECT_EQ(p.fragen.size(), 2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Einstellungen, QStringList({"b=2"}));
    EXPECT_EQ(Testordner::lesen(ini), QByteArray("b=2\r\n"));
}

TEST_F(Inifenster, SchreibfehlerGemeldetUndFensterBleibt)
{
    t.ordner(QFileInfo(ini).fileName().prepend(QStringLiteral("programm/")));
    ASSERT_TRUE(QFileInfo(ini).isDir());
    oeffnen({"a=1"});
    w.Memo1->appendPlainText(QStringLiteral("b=2"));
    p.frageAntworten = {true};
    w.Button1->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_TRUE(p.meldungen[0].text.startsWith(QStringLiteral("Die Einstellungen konnten nicht")));
    EXPECT_TRUE(w.Memo1->document()->isModified());
}

// The memo breaks a line at U+2028 and U+2029 and gives a no-break space back as a blank:
// such lines are never changed by saving, and a separator pasted in is refused.
TEST_F(Inifenster, KeineZeileWirdUnbemerktGeaendert)
{
    const QString getrennt = QStringLiteral("Notiz=a\u2028b");
    const QString geschuetzt = QStringLiteral("Name=x\u00a0y");
    oeffnen({"a=1", getrennt, geschuetzt, "b=2"});
    EXPECT_EQ(p.meldungstexte(),
              QStringList{"Diese Zeilen enthalten einen Zeilenumbruch und werden hier nicht "
                          "gezeigt; sie bleiben beim Speichern, wie sie sind:\r\"Notiz=a⏎b\""});
    EXPECT_EQ(w.zeilen(), QStringList({"a=1", geschuetzt, "b=2"}));

    // Saved after an edit, both stand as they were, where they were.
    w.Memo1->appendPlainText(QStringLiteral("c=3"));
    ASSERT_TRUE(w.Button2Click());
    const QStringList erwartet = {"a=1", getrennt, geschuetzt, "b=2", "c=3"};
    EXPECT_EQ(Einstellungen, erwartet);
    EXPECT_EQ(Testordner::lesen(ini), (erwartet.join("\r\n") + "\r\n").toUtf8());

    QTextCursor c(w.Memo1->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("\nd=x\u2028y"));
    EXPECT_FALSE(w.Button2Click());
    EXPECT_EQ(p.meldungstexte().last(), "\"d=x⏎y\" enthält einen Zeilenumbruch und kann nicht "
                                        "in den Einstellungen gespeichert werden.");
    EXPECT_EQ(Einstellungen, erwartet);
    EXPECT_EQ(Testordner::lesen(ini), (erwartet.join("\r\n") + "\r\n").toUtf8());
}

// The box shows the setting's line and puts it into the memo or takes it out; it is saved as any
// other change, and the box follows a line typed by hand.
TEST_F(Inifenster, BoxOrtsangabenBehalten)
{
    const QString zeile = schluesselOrtsangabenBehalten + QStringLiteral("=1");
    oeffnen({"a=1", zeile, "b=2"});
    EXPECT_EQ(w.CB_gps_behalten->text(), QStringLiteral("Ortsangaben in Kopien behalten"));
    EXPECT_TRUE(w.CB_gps_behalten->isChecked());
    w.CB_gps_behalten->click();
    EXPECT_FALSE(w.CB_gps_behalten->isChecked());
    EXPECT_EQ(w.zeilen(), QStringList({"a=1", "b=2"}));
    EXPECT_TRUE(w.Memo1->document()->isModified());
    p.frageAntworten = {true};
    w.Button1->click();
    EXPECT_EQ(Einstellung_lesen(schluesselOrtsangabenBehalten), QString());

    oeffnen({"a=1"});
    EXPECT_FALSE(w.CB_gps_behalten->isChecked());
    w.CB_gps_behalten->click();
    EXPECT_EQ(w.zeilen(), QStringList({"a=1", zeile}));
    ASSERT_TRUE(w.Button2Click());
    EXPECT_EQ(Einstellung_lesen(schluesselOrtsangabenBehalten), QStringLiteral("1"));
    zeileLoeschen(1);
    EXPECT_FALSE(w.CB_gps_behalten->isChecked());
    w.Memo1->appendPlainText(zeile);
    EXPECT_TRUE(w.CB_gps_behalten->isChecked());
}

TEST_F(Inifenster, TestfensterListetBrueche)
{
    QAction* a = Form1->menuEintrag(QStringLiteral("MI_test"));
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    TForm99test& f = *Form99test;
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Test"));
    EXPECT_EQ(f.Button1->text(), QStringLiteral("OK"));
    // The window lives for the whole run and keeps its earlier runs.
    f.Memo1->clear();
    f.Button1->click();
    const QStringList zeilen = f.Memo1->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(zeilen.size(), 14);
    EXPECT_EQ(zeilen.first(), QStringLiteral("171/128  501,423017863077"));
    // Every click appends a run.
    f.Button1->click();
    EXPECT_EQ(f.Memo1->toPlainText().split(QLatin1Char('\n')).size(), 28);
}

} // namespace
