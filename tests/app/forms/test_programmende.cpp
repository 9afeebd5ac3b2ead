// The end of the program with an unsaved editor text: closed by the user, it asks once. In a
// binary of their own, as these tests end the program's windows.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "app/programm.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "testordner.h"

#include "app/einstellungen.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using kelvo::test::KelvoTest;

namespace
{

class Programmende : public KelvoTest
{
protected:
    static void SetUpTestSuite()
    {
        static kelvo::test::Testordner ordner;
        if (!Form1)
            Fenster_erzeugen();
    }

    // The main window up and the editor showing a file with an unsaved edit.
    void geaenderterText(const QString& name)
    {
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form2HTML->SynEdit1->setModified(false);
        Form2HTML->Datei_laden(t.datei(name, "Text\r\n"));
        Form2HTML->SynEdit1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
        QTest::keyClicks(Form2HTML->SynEdit1, "neu ");
        ASSERT_TRUE(Form2HTML->SynEdit1->isModified());
        ASSERT_FALSE(gespeichert);
    }

    void TearDown() override { Form2HTML->SynEdit1->setModified(false); }
};

TEST_F(Programmende, BeendenMitGeaendertemTextFragtEinmal)
{
    geaenderterText("a.txt");
    // "Nein" keeps the program and the text.
    p.frageAntworten = {false};
    Form1->close();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form2HTML->SynEdit1->isModified());

    // The quit closes the editor window too; it must not ask its own two questions again.
    p.fragen.clear();
    p.frageAntworten = {true};
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    QApplication::exec();
    ASSERT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(p.fragen[0].frage, "Wollen Sie wirklich das Programm beenden?");
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(Form2HTML->isVisible());
}

} // namespace
