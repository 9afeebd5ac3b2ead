// The end of the program with an unsaved editor text: closed by the user, it asks once; ended
// by a signal, the text is kept and offered at the next start. In a binary of their own, as
// these tests end the program's windows.

#include "app/forms/anwendung.h"
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/programm.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/kodierung.h"
#include "editor/wiederherstellung.h"
#include "core/papierkorb.h"
#include "testordner.h"

#include "core/einstellungen.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <csignal>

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

TEST_F(Programmende, EinstellungenNichtGeschriebenHaeltDasFensterEinmalOffen)
{
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    // A folder in the settings file's place fails the write, as a full disk does.
    t.datei("programm/kelvo.ini/belegt", "x");
    Form1->close();
    EXPECT_TRUE(Form1->isVisible()) << "the user can make room and close again";
    ASSERT_EQ(p.meldungen.size(), 1);
    EXPECT_TRUE(p.meldungen[0].text.startsWith("Die Einstellungen konnten nicht in \""));

    // Told once: the next close ends the program all the same.
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    QApplication::exec();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(p.meldungen.size(), 1);
}

TEST_F(Programmende, SignalBehaeltDenTextFuerDenNaechstenStart)
{
    kelvo::signaleAbfangen();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        geaenderterText("seite.html");
        const QString text = Form2HTML->editortext();
        p.fragen.clear();
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(QTest::qWaitFor([] { return !Form1->isVisible(); }));
        EXPECT_TRUE(p.fragen.isEmpty()) << "nobody is there to answer";

        const QList<kelvo::Wiederherstellung> liste = kelvo::wiederherstellungenNehmen();
        ASSERT_EQ(liste.size(), 1);
        EXPECT_EQ(liste[0].dokument, t.pfad("seite.html"));
        EXPECT_TRUE(liste[0].kopie.startsWith(Papierkorb_Ordner()));
        EXPECT_EQ(t.lesen(liste[0].kopie), kelvo::bytesAusText(text));
        EXPECT_EQ(t.lesen(t.pfad("seite.html")), "Text\r\n") << "the file itself is untouched";
    }
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signal, SIG_DFL);
}

TEST_F(Programmende, GesicherterTextWirdBeimStartAngeboten)
{
    const QString dokument = t.datei("seite.html", "alt\r\n");
    const QString text = "<body>neu\r\n\xC3\xA4</body>";
    const QString erste = kelvo::wiederherstellungSchreiben(dokument, text);
    const QString zweite = kelvo::wiederherstellungSchreiben(dokument, "abgelehnt");
    Form2HTML->SynEdit1->setModified(false);
    Form2HTML->MI_neuhtmlClick(nullptr);

    p.frageAntworten = {true, false};
    Form2HTML->Wiederherstellung_anbieten();
    ASSERT_EQ(p.fragen.size(), 2);
    EXPECT_EQ(p.fragen[0].frage, "Ungesicherten Text wiederherstellen?");
    EXPECT_TRUE(p.fragen[0].details.contains(dokument));
    EXPECT_TRUE(p.fragen[0].details.contains(erste));
    EXPECT_TRUE(p.fragen[1].details.contains(zweite));
    EXPECT_EQ(Form2HTML->editortext(), text);
    EXPECT_EQ(Form2HTML->hervorhebung(), kelvo::Hervorhebung::Html);
    EXPECT_EQ(Editordatei, dokument);
    EXPECT_EQ(Form2HTML->windowTitle(), dokument);
    EXPECT_TRUE(Form2HTML->isVisible());
    EXPECT_TRUE(Form2HTML->SynEdit1->isModified()) << "the text is not in the file yet";
    EXPECT_FALSE(gespeichert);
    EXPECT_EQ(t.lesen(dokument), "alt\r\n");
    EXPECT_TRUE(QFile::exists(zweite)) << "a text not taken stays in the bin";

    p.fragen.clear();
    Form2HTML->Wiederherstellung_anbieten();
    EXPECT_TRUE(p.fragen.isEmpty()) << "offered at one start only";
}

} // namespace
