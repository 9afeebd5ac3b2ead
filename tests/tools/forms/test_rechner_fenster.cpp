/*
 * Tests the calculator window. Enter computes and logs the result, the example button cycles
 * through rechnerBeispiele, and the log button toggles the window height. Only the close button
 * stores the expression under "Rechenausdruck", and very long expressions survive typing, pasting
 * and storing. Opening the window through MI_rechnerClick fills only an empty input field. The
 * fixture registers its own window as Form9_Rechner for the duration of the test, so code that
 * reaches the window through that global finds this one.
 */
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "testordner.h"
#include "tools/forms/tform9_rechner.h"
#include "tools/rechner.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

class RechnerFenster : public kelvo::test::KelvoTest
{
protected:
    RechnerFenster() { Form9_Rechner = &w; }
    // Cleared before w is destroyed, so the global never points to a dead window.
    ~RechnerFenster() override { Form9_Rechner = nullptr; }

    QStringList logzeilen() const { return w.Memo1->toPlainText().split(QLatin1Char('\n')); }

    TForm9_Rechner w;
};

TEST_F(RechnerFenster, EnterRechnetUndSchreibtDasLog)
{
    w.show();
    QTest::keyClicks(w.E_ein, QStringLiteral("1/3"));
    QTest::keyClick(w.E_ein, Qt::Key_Return);
    // The result is the decimal value with a comma, then the exact fraction.
    EXPECT_EQ(w.E_aus->text(), QStringLiteral("0,333333333333=1/3"));
    EXPECT_TRUE(w.isVisible()) << "Enter must not close the window through a default button";

    w.E_ein->setText(QStringLiteral("fak(2000)"));
    QTest::keyClick(w.E_ein, Qt::Key_Enter);
    // Compared with rechnen itself rather than a literal; the message text is checked through the
    // log below.
    EXPECT_EQ(w.E_aus->text(), kelvo::rechnen(QStringLiteral("fak(2000)")).ergebnis);
    // The message's line breaks become lines of the log.
    EXPECT_EQ(logzeilen(),
              (QStringList{QStringLiteral("1/3=0,333333333333=1/3"),
                           QStringLiteral("fak(2000)=Fehler:  Fakultät wurde zwar berechnet:"),
                           QStringLiteral("fak(2000)=3,316275E5735"),
                           QStringLiteral("Aber der Wert ist zum Weiterrechnen zu groß.")}));
}

TEST_F(RechnerFenster, BeispieleLaufenImKreis)
{
    const QStringList& beispiele = kelvo::rechnerBeispiele();
    w.E_ein->setText(QStringLiteral("7*7"));
    // Eleven clicks show examples 0 to 10 in order, and each click also computes its example.
    for (int i = 0; i < 11; ++i) {
        w.B_bsp->click();
        EXPECT_EQ(w.E_ein->text(), beispiele[i]);
    }
    // The result of example 10.
    EXPECT_EQ(w.E_aus->text(), QStringLiteral("25,5=51/2"));
    w.B_bsp->click();
    // The twelfth click wraps around to the first example.
    EXPECT_EQ(w.E_ein->text(), beispiele.first());
    EXPECT_EQ(w.E_aus->text(), QStringLiteral("1,928968253968=4861/2520"));
    const QStringList log = logzeilen();
    // One log line per click, so 12 lines; log[1] belongs to the second example.
    ASSERT_EQ(log.size(), 12);
    EXPECT_EQ(log[1], QStringLiteral("2^50=1125899906842624"));
}

TEST_F(RechnerFenster, LogUmschaltenAendertDieHoehe)
{
    p.monitore = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1920, 1200)};
    w.show();
    // The window without the log is the panel height plus 50.
    const int klein = w.Panel1->height() + 50;
    EXPECT_EQ(w.frameGeometry().height(), klein);

    w.B_log->click();
    // With the log shown the frame is 750 high on these two screens.
    EXPECT_EQ(w.frameGeometry().height(), 750);
    EXPECT_EQ(w.B_log->text(), QStringLiteral("Minimal"));
    EXPECT_TRUE(w.logSichtbar());

    w.B_log->click();
    EXPECT_EQ(w.frameGeometry().height(), klein);
    EXPECT_EQ(w.B_log->text(), QStringLiteral("Logdatei"));

    // The help replaces the log and opens the window without touching the toggle.
    w.E_ein->setText(QStringLiteral("6*7"));
    w.B_rechne->click();
    // Computing first puts "6*7=42" into the log, so the check below shows that the help text
    // replaced it.
    w.B_frage->click();
    EXPECT_EQ(w.frameGeometry().height(), 750);
    EXPECT_TRUE(w.Memo1->toPlainText().startsWith(
        QStringLiteral("Hier sind alle Rechenausdrücke mit folgenden Funktionen erlaubt:\n\n")));
    EXPECT_FALSE(w.Memo1->toPlainText().contains(QStringLiteral("6*7=42")));
    EXPECT_EQ(w.B_log->text(), QStringLiteral("Logdatei"));
}

TEST_F(RechnerFenster, NurSchliessenMerktDenAusdruck)
{
    w.show();
    w.E_ein->setText(QStringLiteral("7*6"));
    // The close button stores the expression; the close() call below, as from the frame, does not.
    w.B_close->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("Rechenausdruck")), QStringLiteral("7*6"));

    w.show();
    w.E_ein->setText(QStringLiteral("8"));
    w.close();
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("Rechenausdruck")), QStringLiteral("7*6"));
}

// 40 001 characters, more than a line edit takes by default: typed, pasted or stored, the
// expression stays whole and its result right.
TEST_F(RechnerFenster, LangerAusdruckBleibtGanz)
{
    // "1" followed by 20000 copies of "+1": 1 + 40000 = 40001 characters, which sum to 20001.
    const QString lang = QStringLiteral("1") + QStringLiteral("+1").repeated(20000);
    w.show();
    w.E_ein->setText(lang);
    QTest::keyClick(w.E_ein, Qt::Key_Return);
    EXPECT_EQ(w.E_ein->text().size(), lang.size());
    EXPECT_EQ(w.E_aus->text(), QStringLiteral("20001"));

    w.E_ein->clear();
    QGuiApplication::clipboard()->setText(lang + QStringLiteral("+2"));
    // The paste adds "+2", so the sum becomes 20003.
    w.E_ein->paste();
    w.B_rechne->click();
    EXPECT_EQ(w.E_aus->text(), QStringLiteral("20003"));
    w.B_close->click();
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("Rechenausdruck")), lang + QStringLiteral("+2"));

    w.E_ein->clear();
    // The field is empty, so oeffnenVorbereiten fills it with the stored expression.
    w.oeffnenVorbereiten();
    EXPECT_EQ(w.E_ein->text(), lang + QStringLiteral("+2"));
}

TEST_F(RechnerFenster, OeffnenFuelltNurEinLeeresEingabefeld)
{
    const auto oeffnen = [this] {
        QString eingabe, ausgabe;
        bool modal = false;
        // MI_rechnerClick shows the window modally, so this zero-delay timer fires inside that
        // modal loop. It records the fields and closes the window, which lets the call return.
        QTimer::singleShot(0, &w, [&] {
            eingabe = w.E_ein->text();
            ausgabe = w.E_aus->text();
            modal = w.isModal() && w.isVisible();
            w.close();
        });
        MI_rechnerClick();
        EXPECT_TRUE(modal);
        return std::pair{eingabe, ausgabe};
    };
    w.E_aus->setText(QStringLiteral("alt"));
    // With nothing stored, the empty input gets the default expression and the old output is
    // cleared.
    EXPECT_EQ(oeffnen(), std::pair(QStringLiteral("2*5+1/2*lg(1000)*sin(30°)"), QString()));

    w.E_ein->clear();
    w.E_aus->setText(QStringLiteral("alt"));
    Einstellung_schreiben(QStringLiteral("Rechenausdruck"), QStringLiteral("3+4"));
    // A stored expression is used in place of the default.
    EXPECT_EQ(oeffnen(), std::pair(QStringLiteral("3+4"), QString()));

    w.E_ein->setText(QStringLiteral("9"));
    w.E_aus->setText(QStringLiteral("9"));
    // A non-empty input is left as it is, and the output keeps its text too.
    EXPECT_EQ(oeffnen(), std::pair(QStringLiteral("9"), QStringLiteral("9")));
}

} // namespace
