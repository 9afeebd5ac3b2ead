// "Webseite prüfen" from the editor's menu and the tree's context menu: the check runs beside
// the window, which stays free, shows the report and opens the page at the line.

#include "app/forms/form1.h"
#include "core/explorer.h"
#include "core/internetzuordnung.h"
#include "core/ordner.h"
#include "editor/forms/tform3seitenpruefung.h"
#include "editorfenster.h"
#include "fensterhilfen.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

using kelvo::test::warteBis;

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

class Seitenpruefungsfenster : public kelvo::test::Editorfenster
{
protected:
    void SetUp() override
    {
        Editorfenster::SetUp();
        f = Form3seitenpruefung;
        bildkopf = kelvo::fensterdienste().bildkopf;
        vorschau = kelvo::fensterdienste().bildvorschauAnzeigen;
        // Two blank lines before the text: the editor opens the page without them.
        index = t.datei("site/index.html", "\r\n\r\n<!DOCTYPE html>\r\n"
                                           "<a href=reise/seite.html>Reise</a>\r\n"
                                           "<img src='bilder/fehlt.jpg'>\r\n");
        t.datei("site/reise/seite.html", seite);
        t.datei("site/bilder/a.png", "kein Bild");
        t.datei("site/bilder/b.png", "kein Bild");
        waise = t.datei("site/bilder/zz_alt.png", "kein Bild");
        // The site's root comes from the mapping table.
        kelvo::Internetzuordnung z;
        z.lokal[0] = t.pfad("site/");
        z.server[0] = QStringLiteral("https://example.org/");
        kelvo::internetzuordnungSchreiben(z);
    }

    void TearDown() override
    {
        f->close();
        kelvo::fensterdienste().bildkopf = bildkopf;
        kelvo::fensterdienste().bildvorschauAnzeigen = vorschau;
        Editorfenster::TearDown();
    }

    QStringList eintraege() const
    {
        QStringList e;
        for (int i = 0; i < f->ListBox1->count(); ++i)
            e.append(f->ListBox1->item(i)->text());
        return e;
    }

    void doppelklick(int zeile)
    {
        QListWidgetItem* eintrag = f->ListBox1->item(zeile);
        ASSERT_NE(eintrag, nullptr);
        const QPoint mitte = f->ListBox1->visualItemRect(eintrag).center();
        QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {}, mitte);
        QTest::mouseDClick(f->ListBox1->viewport(), Qt::LeftButton, {}, mitte);
    }

    TForm3seitenpruefung* f = nullptr;
    decltype(kelvo::fensterdienste().bildkopf) bildkopf;
    decltype(kelvo::fensterdienste().bildvorschauAnzeigen) vorschau;
    QString index, waise;
    const QByteArray seite = "<a href=\"/index.html\">Start</a>\n<img src=\"/bilder/a.png\">\n"
                             "<img src=\"../bilder/b.png\">\n";
};

} // namespace

TEST_F(Seitenpruefungsfenster, BerichtAusDemEditorUndDoppelklickZurZeile)
{
    laden("site/reise/seite.html", seite);
    ausloesen("MI_seite_pruefen");
    // The menu entry has returned while the check runs: its report comes by a signal.
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->laeuft());
    EXPECT_EQ(f->ListBox1->count(), 0);
    ASSERT_TRUE(warteBis([this] { return !f->laeuft(); }));
    EXPECT_EQ(f->wurzel(), t.pfad("site"));
    EXPECT_EQ(eintraege(), (QStringList{"Toter Link: index.html, Zeile 5: bilder/fehlt.jpg",
                                        "Von keiner Seite verlinkt: bilder/zz_alt.png"}));
    EXPECT_EQ(f->L_stand->text(),
              "2 Seiten und 5 Dateien geprüft: 2 Befunde. Ein Doppelklick zeigt die Stelle.");

    doppelklick(0);
    EXPECT_EQ(Editordatei, index);
    EXPECT_EQ(ed->SynEdit1->caretzeile(), 2);
    EXPECT_EQ(ed->SynEdit1->zeilentext(ed->SynEdit1->caretzeile()), "<img src='bilder/fehlt.jpg'>");

    QString gezeigt;
    kelvo::fensterdienste().bildvorschauAnzeigen = [&](const QString& p) { gezeigt = p; };
    doppelklick(1);
    EXPECT_EQ(gezeigt, waise);
}

TEST_F(Seitenpruefungsfenster, BaummenueUndStop)
{
    // The picture check held until the test lets it go: the window answers meanwhile.
    QSemaphore angekommen, weiter;
    kelvo::fensterdienste().bildkopf = [&](const QString&, bool*) {
        angekommen.release();
        weiter.acquire();
        return QSize(10, 10);
    };
    Ordner_zeigen(t.pfad("site/bilder/"));
    Form1->menuEintrag(QStringLiteral("MI_seite_pruefen"))->trigger();
    ASSERT_TRUE(warteBis([&] { return angekommen.available() > 0; }));
    EXPECT_EQ(f->wurzel(), t.pfad("site"));
    EXPECT_TRUE(f->B_stop->isEnabled());
    EXPECT_FALSE(f->B_neu->isEnabled());
    QTest::mouseClick(f->B_stop, Qt::LeftButton);
    weiter.release(10);
    ASSERT_TRUE(warteBis([this] { return !f->laeuft(); }));
    EXPECT_EQ(f->L_stand->text(), "Abbruch");
    EXPECT_TRUE(f->B_neu->isEnabled());

    // Again, to its end; closing the window during a run ends it too.
    weiter.release(10);
    QTest::mouseClick(f->B_neu, Qt::LeftButton);
    ASSERT_TRUE(warteBis([this] { return !f->laeuft(); }));
    EXPECT_EQ(eintraege().size(), 2);
    weiter.release(10);
    QTest::mouseClick(f->B_neu, Qt::LeftButton);
    f->close();
    EXPECT_FALSE(f->laeuft());
}
