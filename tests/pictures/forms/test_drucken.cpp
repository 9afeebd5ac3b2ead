/*
 * Checks printing a picture: the page-size calculation on its own, a real print into a PDF file,
 * and the refusals for a printer that cannot print and for percentages that are not accepted. Each
 * test starts with a 3000 x 2000 picture loaded at 100 % portrait; druckerNach swaps the printer
 * choice for a factory that counts its calls and returns a high-resolution printer writing a PDF
 * to the given path, and the destructor removes that factory again.
 */
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/signaltoene.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2drucken.h"

#include "../bildproben.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>

using namespace kelvo::test;

namespace
{

class Drucken : public KelvoTest
{
protected:
    static void SetUpTestSuite() { programmfensterErzeugen(false); }
    Drucken()
    {
        neu_laden = true;
        Bild_laden(t.datei("bild.jpg", kodiert(zweifarbig(3000, 2000), "jpeg")));
        f.Edit2->setText("100");
        f.RB_hoch->setChecked(true);
    }
    // The factory captures this, so it is removed before the fixture is gone.
    ~Drucken() override { kelvo::setzeDruckerwahl({}); }

    // Jobs go to a PDF file; null pfad: no printer chosen.
    int auftraege = 0;
    void druckerNach(const QString& pfad)
    {
        kelvo::setzeDruckerwahl([this, pfad]() -> std::unique_ptr<QPrinter> {
            // Counted only when a printer is asked for, so input refused before that leaves it at
            // 0.
            ++auftraege;
            auto d = std::make_unique<QPrinter>(QPrinter::HighResolution);
            d->setOutputFormat(QPrinter::PdfFormat);
            d->setOutputFileName(pfad);
            return d;
        });
    }

    TForm2drucken& f = *Form2drucken;
};

TEST_F(Drucken, Druckgroesse)
{
    // Worked case: 2000 x 4000 at 1.0 would be 4800 wide and 9600 tall, over the 6800 page height,
    // so the height becomes 6800 and the width 6800 x 2000 / 4000 = 3400.
    const struct {
        QSize bild;
        double f;
        QSize seite, erwartet;
    } faelle[] = {
        {{3000, 2000}, 0.5, {4800, 6800}, {2400, 1600}},
        {{4000, 3000}, 1.0, {4800, 6800}, {4800, 3600}}, // the page width
        {{2000, 4000}, 1.0, {4800, 6800}, {3400, 6800}}, // too tall: the page height
        {{2000, 4000}, 0.5, {4800, 6800}, {2400, 4800}},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(kelvo::druckgroesse(fall.bild, fall.f, fall.seite), fall.erwartet);
}

TEST_F(Drucken, InEinePdfDateiQuerAufHalberBreite)
{
    EXPECT_EQ(f.windowTitle(), "Bild drucken");
    EXPECT_EQ(f.Label1->text(), "%  (100%=ganze Breite der der Din á 4 Seite)");
    const QString pdf = t.pfad("druck.pdf");
    druckerNach(pdf);
    f.Edit2->setText("50");
    f.RB_breit->setChecked(true);
    f.Button2Click();
    EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join("|").toStdString();
    const QByteArray inhalt = Testordner::lesen(pdf);
    ASSERT_TRUE(inhalt.startsWith("%PDF"));
    // Page objects are counted with each character that can follow the name, so "/Type /Pages" is
    // not counted.
    EXPECT_EQ(inhalt.count("/Type /Page\n") + inhalt.count("/Type /Page\r") +
                  inhalt.count("/Type /Page/") + inhalt.count("/Type /Page "),
              1)
        << "one page";
    // "Bild:    3000px * 2000px    Drucker: <w>px * <h>px", landscape A4.
    const QStringList teile = f.L_Bildmasse->text().split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(teile.size(), 8) << f.L_Bildmasse->text().toStdString();
    EXPECT_EQ(teile.mid(0, 4).join(' '), "Bild: 3000px * 2000px");
    // Tokens 5 and 7 are the printer's width and height with "px" cut off.
    const int w = teile[5].chopped(2).toInt(), h = teile[7].chopped(2).toInt();
    EXPECT_GT(w, h) << "landscape";
    EXPECT_EQ(f.gedruckt.topLeft(), QPoint(0, 0));
    // Half the printer width, rounded up: a width of 4961 gives 2481.
    EXPECT_EQ(f.gedruckt.width(), (w + 1) / 2);
    EXPECT_NEAR(f.gedruckt.height(), f.gedruckt.width() * 2 / 3.0, 1.0);
    EXPECT_EQ(p.toene.size(), 1) << "the tone after the finished job";
}

TEST_F(Drucken, FehlerOhneDruckerUndBeiFalscherProzentzahl)
{
    // The success tone is played once to learn its bytes, then taken off the list so its absence
    // can be checked.
    Signalton_hoch();
    const QByteArray erfolg = p.toene.takeLast();
    druckerNach(t.pfad("gibt/es/nicht/druck.pdf"));
    f.Button2Click();
    EXPECT_EQ(p.meldungstexte(), QStringList{"Der Drucker kann nicht drucken!"});
    EXPECT_FALSE(p.toene.contains(erfolg)) << "no success tone";

    p.meldungen.clear();
    auftraege = 0;
    // 0 and 101 lie on either side of the accepted 50 and 100, and "abc" is no number; each is
    // refused with a message before any printer is asked for.
    for (const char* text : {"0", "101", "abc"}) {
        f.Edit2->setText(text);
        f.Button2Click();
    }
    EXPECT_EQ(p.meldungen.size(), 3);
    EXPECT_EQ(auftraege, 0) << "nothing goes to the printer";
}

} // namespace
