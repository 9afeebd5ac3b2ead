/*
 * Tests the program's dialog windows through their public calls. Each modal window is driven by a
 * callback queued with naechstesModalesFenster before the call that opens it, so the callback runs
 * while the window's own event loop is active. All windows are created once for the suite, so
 * every test shares the same window objects and stored settings. The checks cover creation order
 * and names, the answers of the question windows, text entry, the info window's sizing, the
 * notepad's storage, and that an exception thrown from an event is reported in a message box while
 * the event loop keeps running.
 */
#include "platform/forms/dialogfenster.h"
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "fensterhilfen.h"
#include "testordner.h"
#include "tools/forms/tform9_merkzettel.h"

#include "core/einstellungen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using kelvo::test::KelvoTest;
using kelvo::test::naechstesModalesFenster;

namespace
{

class Fenstertest : public KelvoTest
{
protected:
    static void SetUpTestSuite()
    {
        // Static, so the folder lives past this call and every test of the suite runs inside it.
        static kelvo::test::Testordner ordner;
        // Skips creation when Form1 already exists, so the windows are made at most once per
        // process.
        if (!Form1)
            Fenster_erzeugen();
    }
};

} // namespace

TEST_F(Fenstertest, ZweiundvierzigFensterInFesterReihenfolge)
{
    // Expected classes in creation order. Each object name is the class name without its first
    // letter, e.g. "TForm1" gives "Form1".
    const QStringList klassen =
        QString(
            "TForm1 TForm9frage TForm2bild TForm2HTML TForm99test TForm2kl TForm2Ini TForm2schwarz "
            "TForm3exe TForm9info TForm3Bildspeichern TForm3_internet TForm3Favoriten TForm3bild "
            "TForm9eingabe TForm9loeschen TForm3Favoriten_w TForm3links TForm9Farbe "
            "TForm4umbenennen "
            "TForm3Bildspeichernalle TForm9suchen TForm2abild TForm2reinerText TForm2drucken "
            "TForm3ausschneiden TForm9version TForm9zwischen TForm9binaer TForm1hilfe "
            "Tform2_zuaufwendig TForm3auffestplatte TForm2papierkorb TForm2_addition "
            "TForm9_Merkzettel TForm9_Rechner TForm9einblenden TForm4uebersicht "
            "TForm9frage_abbruch "
            "TForm3_vorlage TForm9loeschpuffer TForm9gleicheZeilen")
            .split(' ');
    const QList<QWidget*> fenster = alle_Fenster();
    // Asserted rather than expected, so the loop below never indexes past the list.
    ASSERT_EQ(fenster.size(), 42);
    for (int i = 0; i < 42; ++i) {
        EXPECT_EQ(QString(fenster[i]->metaObject()->className()), klassen[i]);
        EXPECT_EQ(fenster[i]->objectName(), klassen[i].mid(1)) << i;
        // No window is shown just after creation.
        EXPECT_FALSE(fenster[i]->isVisible());
    }
}

TEST_F(Fenstertest, FrageBemisstDetailsUndTitelleisteAntwortetNein)
{
    QStringList hundert;
    for (int i = 0; i < 100; ++i)
        hundert << QString::number(i);
    int memoHoehe = -1;
    // The callback reads the height while the question is open, because the layout is only sized
    // for the shown text.
    naechstesModalesFenster([&](QWidget* w) {
        memoHoehe = Form9frage->Memo1->height();
        w->findChild<QPushButton*>("Button1")->click();
    });
    EXPECT_TRUE(Form9frage->fragen("Frage?", hundert.join("\r\n")));
    // With a hundred lines the details field stops at 20 * 15 + 25 = 325 pixels instead of growing
    // for all hundred lines.
    EXPECT_EQ(memoHoehe, 20 * 15 + 25);

    naechstesModalesFenster([&](QWidget* w) {
        memoHoehe = Form9frage->Memo1->isVisible() ? Form9frage->Memo1->height() : 0;
        w->close();
    });
    // Empty details leave the memo hidden, and the window is then only the panel plus 37 pixels.
    EXPECT_FALSE(Form9frage->fragen("Frage?", QString())) << "title bar answers Nein";
    EXPECT_EQ(memoHoehe, 0);
    EXPECT_EQ(Form9frage->height(), Form9frage->Panel1->height() + 37);
}

TEST_F(Fenstertest, DreiwegefrageAntwortetAuchNachJaBeimSchliessenAbbrechen)
{
    // The answer codes are 0 for Ja, 1 for Nein and 2 when the window is closed without a button.
    naechstesModalesFenster([](QWidget* w) { w->findChild<QPushButton*>("B_ja")->click(); });
    EXPECT_EQ(Form9frage_abbruch->fragen("Text", 10, 10, false, 0), 0);
    naechstesModalesFenster([](QWidget* w) { w->findChild<QPushButton*>("B_nein")->click(); });
    EXPECT_EQ(Form9frage_abbruch->fragen("Text", 10, 10, false, 0), 1);
    naechstesModalesFenster([](QWidget* w) { w->close(); });
    EXPECT_EQ(Form9frage_abbruch->fragen("Text", 10, 10, false, 0), 2);
}

TEST_F(Fenstertest, EingabeGibtTextAuchNachAbbruch)
{
    QString text = "alt";
    // Button2 makes eingeben return false, yet the edited text is still written back into the
    // variable.
    naechstesModalesFenster([](QWidget*) {
        Form9eingabe->Edit1->setText("neu");
        Form9eingabe->Button2->click();
    });
    EXPECT_FALSE(Form9eingabe->eingeben(text, "Hinweis"));
    EXPECT_EQ(text, "neu");
    naechstesModalesFenster([](QWidget*) {
        Form9eingabe->Edit1->setText("enter");
        // Pressing return in the field accepts, like the confirming button.
        emit Form9eingabe->Edit1->returnPressed();
    });
    EXPECT_TRUE(Form9eingabe->eingeben(text, "Hinweis"));
    EXPECT_EQ(text, "enter");
}

TEST_F(Fenstertest, InfoFensterRichtetHoeheNachZeilen)
{
    // Twenty pixels a line for the text, the panel and 35 for the window: also for texts shorter
    // than the text field would be on its own. From 30 lines on, three quarters of the screen.
    const int leiste = Form9info->M_info->horizontalScrollBar()->sizeHint().height();
    const QString kurz = "Kurz", meldung = "Datei \"/home/anna/a.txt\"konnte nicht nach "
                                           "\"/home/anna/b/a.txt\" umbenannt werden";
    const QString lang = QString(400, QLatin1Char('x'));
    const struct {
        int zeilen;
        const QString& erste;
        // Expected window height, e.g. three lines give 60 + 24 + 35 = 119 and 29 lines give 639,
        // while 30 or more give 750.
        int fenster;
        int text; // 0: the text fills the window above the panel
    } faelle[] = {
        {1, meldung, 20 + 24 + 35, 20},
        {1, kurz, 20 + 24 + 35, 20},
        {2, kurz, 40 + 24 + 35, 40},
        {3, kurz, 60 + 24 + 35, 60},
        {29, kurz, 29 * 20 + 24 + 35, 29 * 20},
        {30, kurz, 750, 0},
        {40, kurz, 750, 0},
        {1, meldung, 20 + 24 + 35, 20},
        // A line wider than the window: its scroll bar comes below the line's room.
        {1, lang, 20 + 24 + 35, 20 + leiste},
        {2, lang, 40 + 24 + 35, 40 + leiste},
    };
    for (const auto& fall : faelle) {
        // The first line varies by case, and "Kurz" fills up to the wanted line count.
        QStringList zeilen = {fall.erste};
        while (zeilen.size() < fall.zeilen)
            zeilen << kurz;
        // Filled inside the callback, because the window hides once Button1 is clicked.
        int fenster = 0, text = 0, ueberPanel = 0, sichtbar = 0;
        naechstesModalesFenster([&](QWidget* w) {
            fenster = w->height();
            text = Form9info->M_info->height();
            ueberPanel = Form9info->Panel1->y();
            sichtbar = Form9info->M_info->viewport()->height();
            Form9info->Button1->click();
        });
        Form9info->zeigen(zeilen.join('\n'), "Information", "I", 0, 0, 1000, false, 0);
        // Line count plus the first ten characters identify the failing case in the messages.
        const std::string name =
            std::to_string(fall.zeilen) + " " + fall.erste.left(10).toStdString();
        EXPECT_EQ(fenster, fall.fenster) << name;
        EXPECT_EQ(text, fall.text ? fall.text : ueberPanel) << name;
        // Every line is shown, none hidden behind a scroll bar.
        EXPECT_GE(sichtbar,
                  std::min(fall.zeilen, 30) * Form9info->M_info->fontMetrics().lineSpacing())
            << name;
    }
    EXPECT_EQ(Form9info->windowTitle(), "Information");

    // Appending text closes the window without any button, and the new title is kept after it
    // hides.
    naechstesModalesFenster([&](QWidget*) {
        Form9info->M_info->appendPlainText("getippt"); // typing into the text closes it
    });
    Form9info->zeigen("eins", "Fehler!", "?", 0, 0, 1000, false, 0);
    EXPECT_EQ(Form9info->windowTitle(), "Fehler!");
    EXPECT_FALSE(Form9info->isVisible());
}

TEST_F(Fenstertest, MerkzettelSpeichertUndLaedt)
{
    // Cleared so that keys left by earlier tests cannot satisfy the checks below.
    Einstellungen.clear();
    Form9_Merkzettel->Memo1->setPlainText("eins\n\n   \nvier");
    // Each line goes to the key with its index, so the empty second line is stored as an empty
    // Merkzettel1.
    Form9_Merkzettel->Button1Click();
    EXPECT_EQ(Einstellung_lesen("Merkzettel0"), "eins");
    EXPECT_EQ(Einstellung_lesen("Merkzettel1"), "");
    EXPECT_EQ(Einstellung_lesen("Merkzettel3"), "vier");
    // Loading drops the empty and blank-only lines and keeps the order of the rest.
    Form9_Merkzettel->laden();
    EXPECT_EQ(Form9_Merkzettel->Memo1->toPlainText(), "eins\nvier");

    QStringList zeilen;
    for (int i = 0; i < 120; ++i)
        zeilen << QString("Zeile %1").arg(i);
    // A hundred lines ended by a line break are within the limit.
    Form9_Merkzettel->Memo1->setPlainText(zeilen.mid(0, 100).join('\n') + '\n');
    Form9_Merkzettel->Button1Click();
    EXPECT_TRUE(p.meldungen.isEmpty());
    Form9_Merkzettel->Memo1->setPlainText(zeilen.join('\n'));
    // With 120 lines only the first hundred are stored, up to Merkzettel99, and the limit warning
    // is expected as the last entry.
    Form9_Merkzettel->Button1Click();
    EXPECT_EQ(Einstellung_lesen("Merkzettel99"), "Zeile 99");
    ASSERT_FALSE(p.meldungen.isEmpty());
    EXPECT_EQ(p.meldungen.last().text, "Beachten Sie: Es werden maximal 100 Zeilen gespeichert.\r\n"
                                       "Der Rest wird ignoriert.");
    EXPECT_EQ(p.meldungen.last().titel, "Fehler!");
    Form9_Merkzettel->Memo1->setPlainText("x");
    // Button2 empties every one of the hundred keys, whatever the memo still holds.
    Form9_Merkzettel->Button2Click();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Einstellung_lesen(QString("Merkzettel%1").arg(i)), "");
}

// Saves pictures of the five dialog windows to look at (run by hand under a display with
// --gtest_also_run_disabled_tests; KELVO_BILDER names the folder).
TEST_F(Fenstertest, DISABLED_DialogBilder)
{
    // Folder for the pictures, defaulting to /tmp when the variable is unset.
    const QString ordner = qEnvironmentVariable("KELVO_BILDER", "/tmp");
    auto bild = [&](QWidget* w, const char* name) { w->grab().save(ordner + "/" + name + ".png"); };
    naechstesModalesFenster([&](QWidget* w) {
        bild(w, "Form9frage");
        w->close();
    });
    Form9frage->fragen("Datei überschreiben?",
                       "Die Datei \"/home/anna/Bilder/a.jpg\" existiert schon.\rAntwort Ja:   Die "
                       "Datei wird überschrieben.\rAntwort nein: die Datei wird als Datei "
                       "\"/home/anna/Bilder/aa.jpg\" gespeichert.\rDie Antwort gilt dann für alle "
                       "Dateien.");
    naechstesModalesFenster([&](QWidget* w) {
        bild(w, "Form9frage_abbruch");
        w->close();
    });
    Form9frage_abbruch->fragen("Änderungen speichern?", 100, 100, false, 0);
    naechstesModalesFenster([&](QWidget* w) {
        bild(w, "Form9eingabe");
        w->close();
    });
    QString text = "jpg";
    Form9eingabe->eingeben(text, "Geben Sie den Suchtext ein!");
    naechstesModalesFenster([&](QWidget* w) {
        bild(w, "Form9info");
        w->close();
    });
    Form9info->zeigen("Datei \"/home/anna/a.txt\"konnte nicht nach \"/home/anna/b/a.txt\" "
                      "umbenannt werden",
                      "Fehler!", "?", 0, 0, 1080, false, 0);
    // The picture is taken by a timer, so it is grabbed while einblenden has not yet returned.
    QTimer::singleShot(100, [&] { bild(Form9einblenden, "Form9einblenden"); });
    QTimer::singleShot(0, [] { QCoreApplication::processEvents(); });
    Form9einblenden->einblenden("Kann Datei \"/home/anna/x.doc\" nicht zeigen!", 300);
    // A second picture after einblenden returns.
    bild(Form9einblenden, "Form9einblenden");
}

TEST_F(Fenstertest, AusnahmeImEreignisWirdGemeldetUndProgrammLaeuftWeiter)
{
    QString gemeldet;
    // Thrown from a timer callback, so the exception leaves an event handler rather than the test
    // body.
    QTimer::singleShot(0, [] { throw std::runtime_error("Fehler im Befehl"); });
    naechstesModalesFenster([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        gemeldet = box->windowTitle() + ": " + box->text();
        // Accepting lets the message box return, so the test goes on.
        box->accept();
    });
    bool weiter = false;
    // This timer fires only if event processing still works after the exception.
    QTimer::singleShot(20, [&] { weiter = true; });
    QElapsedTimer uhr;
    uhr.start();
    // Polls events for at most five seconds, so a stopped event loop fails the check instead of
    // hanging the test.
    while (!weiter && uhr.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(weiter) << "the event loop goes on";
    // The message box title is "Fehler!" and its text is the exception's message.
    EXPECT_EQ(gemeldet, "Fehler!: Fehler im Befehl");
}
