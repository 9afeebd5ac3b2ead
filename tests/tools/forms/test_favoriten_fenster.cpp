// The favourite menus of the main window with their editors, and the mapping table.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "core/internetzuordnung.h"
#include "core/ordner.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "fensterhilfen.h"
#include "testordner.h"
#include "tools/forms/tform3_internet.h"
#include "tools/forms/tform3favoriten.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

using kelvo::test::naechstesModalesFenster;

namespace
{

// All tests in the suite share one main window. SetUpTestSuite creates it once, inside a static
// Testordner that lasts until the program ends, and each test still gets its own KelvoTest folder
// and reset globals.
class FavoritenFenster : public kelvo::test::KelvoTest
{
protected:
    static void SetUpTestSuite()
    {
        static kelvo::test::Testordner ordner;
        // Fenster_erzeugen runs only if no earlier suite has already created Form1.
        if (!Form1)
            Fenster_erzeugen();
    }

    QMenu* menue(const char* name) const { return Form1->findChild<QMenu*>(QLatin1String(name)); }

    // The favourite entries of a menu: caption and data.
    static QList<std::pair<QString, QString>> eintraege(QMenu* m)
    {
        QList<std::pair<QString, QString>> liste;
        const QList<QAction*> alle = m->actions();
        // Starts at 1 because the first action of each favourite menu is not a favourite, so a
        // menu that holds only that action gives an empty list.
        for (qsizetype i = 1; i < alle.size(); ++i)
            liste.append({alle[i]->text(), alle[i]->data().toString()});
        return liste;
    }

    // "Favoriten verwalten", the memo set to text, then the button.
    void verwalten(const char* eintrag, const QString& text, bool ok)
    {
        // The handler is queued before the trigger because the modal window opens inside that
        // call.
        naechstesModalesFenster([text, ok](QWidget* w) {
            w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(text);
            w->findChild<QPushButton*>(ok ? QStringLiteral("Button1") : QStringLiteral("Button2"))
                ->click();
            // A refused "OK" leaves the window open.
            if (QApplication::activeModalWidget() == w)
                w->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        });
        Form1->menuEintrag(QLatin1String(eintrag))->trigger();
    }
};

TEST_F(FavoritenFenster, LokaleFavoritenGespeichertUndAlsMenueeintraege)
{
    QMenu* m = menue("MI_Favoriten");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Form1->menuEintrag(QStringLiteral("MI_Fav_verwalten_lokal"))->isEnabled());
    const QString mitBlank = t.datei(QStringLiteral("web/Mein Ordner/a & b.html"), "<p>x</p>");
    // Blank lines are dropped and the spaces around the folder are trimmed, so two entries are
    // stored: the file path and "/home/u/bilder/".
    verwalten("MI_Fav_verwalten_lokal", mitBlank + QStringLiteral("\n\n  /home/u/bilder/  \n"),
              true);
    EXPECT_EQ(kelvo::favoritenLesen(kelvo::Favoritenart::Lokal),
              (QStringList{mitBlank, QStringLiteral("/home/u/bilder/")}));
    // The path travels in the entry's data; the caption is only shown.
    const auto liste = eintraege(m);
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].second, mitBlank);
    // The caption doubles each ampersand so Qt does not read it as a mnemonic; undoing that gives
    // back the path, including "a & b.html".
    EXPECT_EQ(QString(liste[0].first).replace(QStringLiteral("&&"), QStringLiteral("&")), mitBlank);

    // Choosing the entry opens the file in the editor and shows its folder.
    m->actions()[1]->trigger();
    EXPECT_EQ(Editordatei, mitBlank);
    // The folder of the opened file, with a trailing separator.
    EXPECT_EQ(aktueller_Ordner(), t.pfad(QStringLiteral("web/Mein Ordner/")));
    // Marked unmodified before hiding, so later tests find no pending changes in the editor.
    Form2HTML->SynEdit1->setModified(false);
    Form2HTML->hide();

    // 101 favourites: the message names the count, nothing is stored or dropped.
    QStringList viele;
    for (int i = 0; i < 101; ++i)
        viele << QStringLiteral("/home/u/f%1.html").arg(i);
    verwalten("MI_Fav_verwalten_lokal", viele.join(QLatin1Char('\n')), true);
    // The refused "OK" produces exactly one message; the follow-up click on Button2 in verwalten
    // then closes the window.
    ASSERT_EQ(p.meldungstexte().size(), 1);
    EXPECT_TRUE(p.meldungstexte().first().contains(QStringLiteral("101")))
        << p.meldungstexte().first().toStdString();
    // The two entries stored earlier stay unchanged, both in storage and in the menu.
    EXPECT_EQ(kelvo::favoritenLesen(kelvo::Favoritenart::Lokal).size(), 2);
    EXPECT_EQ(eintraege(m).size(), 2);

    // "Abbrechen" stores nothing.
    verwalten("MI_Fav_verwalten_lokal", QStringLiteral("/anders"), false);
    EXPECT_EQ(kelvo::favoritenLesen(kelvo::Favoritenart::Lokal).size(), 2);
}

TEST_F(FavoritenFenster, WebfavoritOeffnetSeineAdresse)
{
    QMenu* m = menue("MI_Fav_web");
    // A web line is an address, then a blank, then a caption; only the address is opened.
    verwalten("MI_Fav_verwalten_web", QStringLiteral("https://a.example/x Meine Seite"), true);
    ASSERT_EQ(eintraege(m).size(), 1);
    m->actions()[1]->trigger();
    // The address goes through the platform's dokumentOeffnen, which records it in geoeffnet.
    EXPECT_EQ(p.geoeffnet, QStringList{QStringLiteral("https://a.example/x")});
}

TEST_F(FavoritenFenster, MenueFuelltSichBeimErstenOeffnen)
{
    QMenu* m = menue("MI_Fav_web");
    // Removes every action after the first, so the menu looks as if it had never been filled.
    for (QAction* a : m->actions().mid(1)) {
        m->removeAction(a);
        delete a;
    }
    kelvo::favoritenSchreiben(kelvo::Favoritenart::Web, {QStringLiteral("https://b.example")});
    // The signal is emitted directly instead of showing the menu. The first emit fills the menu
    // from storage; the second must not add a duplicate.
    emit m->aboutToShow();
    ASSERT_EQ(eintraege(m).size(), 1);
    EXPECT_EQ(eintraege(m)[0].second, QStringLiteral("https://b.example"));
    emit m->aboutToShow();
    EXPECT_EQ(eintraege(m).size(), 1);
}

// A stored address longer than a line edit takes by default comes back whole.
TEST_F(FavoritenFenster, LangeAdresseBleibtGanz)
{
    // 20 characters of prefix plus 40000 'a', far more than the 32767 a QLineEdit accepts by
    // default.
    const QString lang = QStringLiteral("https://example.org/") + QString(40000, QLatin1Char('a'));
    Einstellung_schreiben(QStringLiteral("URLa1"), t.pfad(QStringLiteral("web")));
    Einstellung_schreiben(QStringLiteral("URLb1"), lang);
    Form3_internet->Internetzuordnung_laden(t.datei(QStringLiteral("web/a.html"), "x"));
    Form3_internet->Button2->click();
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("URLb1")), lang);
    // The address is the server root followed by the file's path relative to the local root URLa1,
    // here lang + "/a.html".
    EXPECT_EQ(p.geoeffnet, QStringList{lang + QStringLiteral("/a.html")});
}

TEST_F(FavoritenFenster, ZuordnungstabelleAbbrechenUndZeigen)
{
    Einstellung_schreiben(QStringLiteral("URLa1"), t.pfad(QStringLiteral("web")));
    Einstellung_schreiben(QStringLiteral("URLb1"), QStringLiteral("https://example.org"));
    const QString seite = t.datei(QStringLiteral("web/Sub/Seite 1.html"), "<p>x</p>");
    TForm3_internet* w = Form3_internet;
    w->Internetzuordnung_laden(seite);
    // The local root is t/web and the file is Sub/Seite 1.html, so the address is the server root
    // + "/Sub/Seite%201.html", with the blank percent-encoded.
    EXPECT_EQ(w->E_url->text(), QStringLiteral("https://example.org/Sub/Seite%201.html"));
    EXPECT_EQ(w->Edit1->text(), seite);

    // "Abbrechen": the edited table is neither stored nor opened.
    w->Editb[0]->setText(QStringLiteral("https://anders.example"));
    w->Edita[1]->setText(QStringLiteral("/nur/lokal"));
    // Button1 is "Abbrechen".
    w->Button1->click();
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("URLb1")), QStringLiteral("https://example.org"));
    EXPECT_TRUE(p.geoeffnet.isEmpty());

    // "Internetseite zeigen" stores it (a row without server root loses its local root) and
    // opens the page's address.
    w->Internetzuordnung_laden(seite);
    w->Editb[0]->setText(QStringLiteral("https://anders.example/"));
    w->Edita[1]->setText(QStringLiteral("/nur/lokal"));
    w->Button2->click();
    // The trailing slash typed after the server root does not produce a double slash in the
    // address opened below.
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("URLb1")),
              QStringLiteral("https://anders.example/"));
    // Row 1 had a local root but no server root, so that local root is cleared when the table is
    // stored.
    EXPECT_TRUE(Einstellung_lesen(QStringLiteral("URLa2")).isEmpty());
    EXPECT_EQ(p.geoeffnet,
              QStringList{QStringLiteral("https://anders.example/Sub/Seite%201.html")});

    // "Lokale Seite" goes back from the address to the file.
    w->Internetzuordnung_laden(seite);
    w->B_lokale_seite->click();
    EXPECT_EQ(Editordatei, seite);
    Form2HTML->SynEdit1->setModified(false);
    // The address lies under the stored server root and maps to web/fehlt.html. That file does not
    // exist, so the message names the local path.
    w->E_url->setText(QStringLiteral("https://anders.example/fehlt.html"));
    w->B_lokale_seite->click();
    EXPECT_EQ(p.meldungstexte().last(), QStringLiteral("Keine Datei \"") +
                                            t.pfad(QStringLiteral("web/fehlt.html")) +
                                            QStringLiteral("\" gefunden."));
}

} // namespace
