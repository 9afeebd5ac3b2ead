// The main window's commands on files, driven through its menu entries: marking and pasting,
// opening by double click, duplicating, the clipboard path, selecting by text, and handing
// files to the delete window and the byte view.

#include "../../pictures/bildproben.h"
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/einstellungen.h"
#include "core/programm.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform2reinertext.h"
#include "files/forms/tform2papierkorb.h"
#include "files/forms/tform9loeschen.h"
#include "programmfenster.h"
#include "testordner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

const QDateTime frueh(QDate(2014, 7, 9), QTime(8, 0, 0));

QStringList namenIn(const kelvo::Dateiliste* liste)
{
    return liste->dateinamen();
}

QStringList ausgewaehlteNamen(const kelvo::Dateiliste* liste)
{
    return liste->ausgewaehlteDateinamen();
}

// Runs f inside the next modal window's event loop, then closes that window.
void imModalenFenster(std::function<void(QWidget*)> f)
{
    QTimer::singleShot(0, qApp, [f = std::move(f)] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        f(w);
        w->close();
    });
}

class Dateibefehle : public KelvoTest
{
protected:
    static void SetUpTestSuite() { kelvo::test::programmfensterErzeugen(true); }

    ~Dateibefehle() override
    {
        Sortierart = 0;
        Form2HTML->SynEdit1->setModified(false);
        Form2HTML->hide();
    }

    TForm1& f = *Form1;

    void ausloesen(const char* name)
    {
        QAction* a = f.menuEintrag(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    // A paste goes on after the command has returned; the window is free again at its end.
    void einfuegenAusloesen(const char* name)
    {
        ausloesen(name);
        ASSERT_TRUE(QTest::qWaitFor([this] { return f.centralWidget()->isEnabled(); }, 120000));
    }

    // Shows the folder and selects the named entries of the list.
    void waehlen(kelvo::Dateiliste* liste, const QStringList& namen)
    {
        liste->clearSelection();
        for (const QString& n : namen) {
            const int zeile = liste->zeileVonName(n);
            ASSERT_GE(zeile, 0) << n.toStdString();
            liste->auswaehlen(zeile, true);
        }
    }

    QString liste(const char* art) const
    {
        return Testordner::lesen(
                   t.pfad(QStringLiteral("programm/kelvo_pfade_vorgemerkte%1.ini").arg(art)))
            .replace("\r\n", "\n");
    }
};

} // namespace

TEST_F(Dateibefehle, OhneAuswahlLeereMarkenUndEinfuegenMeldetDas)
{
    const QString quelle = t.ordner("quelle") + "/";
    t.datei("quelle/a.jpg", "A");
    Ordner_zeigen(quelle);
    f.ListBox_Bild->clearSelection();
    ausloesen("MI2_bild_vorm");
    EXPECT_TRUE(QFileInfo::exists(t.pfad("programm/kelvo_pfade_vorgemerktebilder.ini")));
    EXPECT_EQ(liste("bilder"), "");
    Ordner_zeigen(t.ordner("ziel") + "/");
    einfuegenAusloesen("MI2_bildeinfuegen");
    EXPECT_EQ(p.meldungstexte(), QStringList{"Sie haben noch keine Bilder vorgemerkt."});
    EXPECT_TRUE(f.P_unsichtbar->isHidden());
}

TEST_F(Dateibefehle, EinfuegenKopiertVerschiebtUndListetNeu)
{
    const QString quelle = t.ordner("quelle") + "/";
    t.datei("quelle/a.jpg", "A");
    t.datei("quelle/b.jpg", "B");
    t.datei("quelle/c.jpg", "C");
    t.datei("quelle/x.txt", "X");
    t.datei("quelle/y.txt", "Y");
    const QString ziel = t.ordner("ziel") + "/";
    Ordner_zeigen(quelle);
    waehlen(f.ListBox_Bild, {"a.jpg", "c.jpg"});
    ausloesen("MI2_bild_vorm");
    waehlen(f.ListBox_Text, {"y.txt"});
    ausloesen("MI3_txtvorm");
    EXPECT_EQ(liste("bilder"), quelle + "a.jpg\n" + quelle + "c.jpg\n");
    EXPECT_EQ(liste("texte"), quelle + "y.txt\n");

    Ordner_zeigen(ziel);
    p.frageAntworten = {true};
    einfuegenAusloesen("MI2_bildeinfuegen");
    EXPECT_EQ(Testordner::lesen(ziel + "a.jpg"), "A");
    EXPECT_EQ(Testordner::lesen(ziel + "c.jpg"), "C");
    EXPECT_TRUE(QFileInfo::exists(quelle + "a.jpg")) << "a copy leaves the original";
    EXPECT_EQ(namenIn(f.ListBox_Bild), QStringList({"a.jpg", "c.jpg"}));
    // The panel named each file while it was pasted and goes afterwards.
    EXPECT_TRUE(f.P_unsichtbar->isHidden());
    EXPECT_EQ(f.P_unsichtbar->text(), "c.jpg");

    // The entry that moves asks twice and leaves nothing behind.
    p.frageAntworten = {true, true};
    einfuegenAusloesen("MI3_texteinfuegen_loeschen");
    EXPECT_EQ(p.fragen.last().frage, "Wirklich verschieben?");
    EXPECT_EQ(Testordner::lesen(ziel + "y.txt"), "Y");
    EXPECT_FALSE(QFileInfo::exists(quelle + "y.txt"));
    EXPECT_EQ(namenIn(f.ListBox_Text), QStringList{"y.txt"});

    const QString ziel2 = t.ordner("ziel2") + "/";
    Ordner_zeigen(ziel2);
    p.frageAntworten = {true, true};
    einfuegenAusloesen("MI2_bildereinfuegen_mitloeschen");
    EXPECT_EQ(p.fragen.last().details,
              "Die Origi  nalbilder werden gelöscht!. Sie sind dann nur noch im neuen Ordner.");
    EXPECT_FALSE(QFileInfo::exists(quelle + "a.jpg"));
    EXPECT_EQ(namenIn(f.ListBox_Bild), QStringList({"a.jpg", "c.jpg"}));

    // "Nein" to the copy question pastes nothing.
    const QString ziel3 = t.ordner("ziel3") + "/";
    Ordner_zeigen(ziel3);
    p.frageAntworten = {false};
    einfuegenAusloesen("MI_vorgemerktetxteinfuegen");
    EXPECT_EQ(f.ListBox_Text->anzahl(), 0);
    EXPECT_TRUE(p.meldungstexte().isEmpty()) << p.meldungstexte().join('|').toStdString();
}

TEST_F(Dateibefehle, AllesVormerkenUndAllesEinfuegen)
{
    const QString quelle = t.ordner("quelle") + "/";
    t.datei("quelle/a.jpg", "A");
    t.datei("quelle/b.png", "B");
    t.datei("quelle/x.txt", "X");
    Ordner_zeigen(quelle);
    f.ListBox_Bild->clearSelection();
    ausloesen("MI_allevormerken");
    EXPECT_EQ(liste("bilder"), quelle + "a.jpg\n" + quelle + "b.png\n");
    EXPECT_EQ(liste("texte"), quelle + "x.txt\n");

    // Pictures only: they are pasted, then the other kind reports that nothing is marked.
    f.ListBox_Text->clearSelection();
    ausloesen("MI3_txtvorm");
    const QString ziel = t.ordner("ziel") + "/";
    Ordner_zeigen(ziel);
    p.frageAntworten = {true};
    einfuegenAusloesen("MI_einfuegen");
    EXPECT_EQ(namenIn(f.ListBox_Bild), QStringList({"a.jpg", "b.png"}));
    EXPECT_EQ(p.meldungstexte(), QStringList{"Sie haben noch keine Dateien vorgemerkt."});
}

TEST_F(Dateibefehle, DoppelklickOeffnetNachDateiart)
{
    const QString o = t.ordner("texte") + "/";
    t.datei("texte/brief.TXT", "gross");
    t.datei("texte/brief.txt", "klein &auml;");
    t.datei("texte/notizen", "ohne Endung");
    t.datei("texte/.htaccess", "Options -Indexes");
    t.datei("texte/bild.pdf", "%PDF");
    struct Fall {
        const char* name;
        bool editor;
    };
    for (const Fall& fall :
         {Fall{"brief.TXT", false}, Fall{"brief.txt", true}, Fall{"notizen", true},
          Fall{".htaccess", true}, Fall{"bild.pdf", false}}) {
        SCOPED_TRACE(fall.name);
        const QString pfad = o + fall.name;
        Editordatei.clear();
        Form2HTML->hide();
        p.geoeffnet.clear();
        Ordner_zeigen(o);
        f.ListBox_Text->setItemIndex(f.ListBox_Text->zeileVonName(fall.name));
        emit f.ListBox_Text->doppelgeklickt();
        EXPECT_EQ(Einstellung_lesen(kelvo::schluesselLetzteDatei), pfad);
        // The entry opened stays the list's current one.
        EXPECT_EQ(gewaehlte_Datei(), pfad);
        if (fall.editor) {
            EXPECT_EQ(Editordatei, pfad);
            EXPECT_TRUE(Form2HTML->isVisible());
            EXPECT_TRUE(p.geoeffnet.isEmpty());
        } else {
            EXPECT_EQ(p.geoeffnet, QStringList{pfad});
            EXPECT_TRUE(Editordatei.isEmpty());
        }
    }
    EXPECT_TRUE(p.meldungstexte().isEmpty()) << p.meldungstexte().join('|').toStdString();

    // The menu entry does the same; references are turned into characters by the editor.
    Ordner_zeigen(o);
    f.ListBox_Text->setItemIndex(f.ListBox_Text->zeileVonName("brief.txt"));
    ausloesen("MI_Dateioeffnen");
    EXPECT_EQ(Form2HTML->editortext(), "klein ä");

    // With no current entry nothing is opened.
    Editordatei.clear();
    f.ListBox_Text->setItemIndex(-1);
    emit f.ListBox_Text->doppelgeklickt();
    EXPECT_TRUE(Editordatei.isEmpty());
}

TEST_F(Dateibefehle, OrdnerMitHtImNamenWirdBetreten)
{
    const QString o = t.ordner("web") + "/";
    t.datei("web/site.htdocs/index.html", "<p>");
    Ordner_zeigen(o);
    ASSERT_EQ(namenIn(f.ListBox_Text), QStringList{"site.htdocs"});
    f.ListBox_Text->setItemIndex(0);
    emit f.ListBox_Text->doppelgeklickt();
    EXPECT_EQ(aktueller_Ordner(), o + "site.htdocs/");
    EXPECT_EQ(Einstellung_lesen(Instanzschluessel), o + "site.htdocs/");
    EXPECT_EQ(namenIn(f.ListBox_Text), QStringList{"index.html"});
    EXPECT_TRUE(Editordatei.isEmpty());

    // A file removed since the listing opens nothing and leaves its folder shown.
    t.datei("web/weg.txt", "w");
    Ordner_zeigen(o);
    f.ListBox_Text->setItemIndex(f.ListBox_Text->zeileVonName("weg.txt"));
    QFile::remove(o + "weg.txt");
    emit f.ListBox_Text->doppelgeklickt();
    EXPECT_EQ(aktueller_Ordner(), o);
    EXPECT_TRUE(Editordatei.isEmpty());
    EXPECT_TRUE(p.geoeffnet.isEmpty());
}

TEST_F(Dateibefehle, DuplizierenGroesseDatumUndZwischenablage)
{
    const QString o = t.ordner("d") + "/";
    t.datei("d/a.txt", "abc", frueh);
    t.datei("d/0a.txt", "alt");
    t.datei("d/b.txt", "b");
    Ordner_zeigen(o);
    waehlen(f.ListBox_Text, {"a.txt", "b.txt"});
    p.frageAntworten = {true};
    ausloesen("MenuItem3");
    EXPECT_EQ(p.fragen.first().frage, "Ausgewählte Dateien \"abc\" werden zu \"0abc\" dupliziert "
                                      "und können \r\ndann umbenannt werden.");
    EXPECT_EQ(Testordner::lesen(o + "00a.txt"), "abc");
    EXPECT_EQ(QFileInfo(o + "00a.txt").lastModified(), frueh);
    EXPECT_EQ(Testordner::lesen(o + "0b.txt"), "b");
    EXPECT_EQ(namenIn(f.ListBox_Text),
              QStringList({"00a.txt", "0a.txt", "0b.txt", "a.txt", "b.txt"}));

    // "Nein" duplicates nothing.
    waehlen(f.ListBox_Text, {"a.txt"});
    p.frageAntworten = {false};
    ausloesen("MenuItem3");
    EXPECT_FALSE(QFileInfo::exists(o + "000a.txt"));

    f.ListBox_Text->setItemIndex(f.ListBox_Text->zeileVonName("a.txt"));
    ausloesen("MI_groesseDatum");
    ASSERT_EQ(p.hinweise.size(), 1);
    EXPECT_EQ(p.hinweise.first(), std::make_pair(QString("Größe:   3 Datum: 2014_07_09"), 3000));

    ausloesen("MI_zwischenablage");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), o + "a.txt");
    // No current entry: nothing to show, and the clipboard gets an empty text.
    f.ListBox_Text->setItemIndex(-1);
    ausloesen("MI_groesseDatum");
    EXPECT_EQ(p.hinweise.size(), 1);
    ausloesen("MI_zwischenablage");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST_F(Dateibefehle, DateienSuchenWaehltNachText)
{
    const QString o = t.ordner("s") + "/";
    t.datei("s/liste-jpg.txt", "", frueh);
    t.datei("s/anders.txt", "12345");
    t.datei("s/jpg.html", "");
    t.datei("s/foto.jpg", "");
    t.datei("s/ferien.jpg", "");
    Ordner_zeigen(o);
    waehlen(f.ListBox_Text, {"anders.txt"});
    p.eingabeAntworten = {{true, "jpg"}};
    ausloesen("MI3_Dateiensuchen_text");
    EXPECT_EQ(p.eingaben, QStringList{"Geben Sie den Suchtext ein!"});
    EXPECT_EQ(ausgewaehlteNamen(f.ListBox_Text), QStringList({"jpg.html", "liste-jpg.txt"}));
    EXPECT_EQ(f.Suchtext, "jpg");

    // Case counts; "Abbruch" keeps the selection, and the text typed is offered next time.
    p.eingabeAntworten = {{true, "Fer"}, {false, "x"}};
    ausloesen("MI2_dateiensuchen_bild");
    EXPECT_TRUE(ausgewaehlteNamen(f.ListBox_Bild).isEmpty());
    ausloesen("MI3_Dateiensuchen_text");
    EXPECT_EQ(f.Suchtext, "x");
    EXPECT_EQ(ausgewaehlteNamen(f.ListBox_Text), QStringList({"jpg.html", "liste-jpg.txt"}));

    // In the list by date the date is searched as well.
    Sortierart = 1;
    Ordner_einlesen(o);
    p.eingabeAntworten = {{true, "2014_07"}};
    ausloesen("MI3_Dateiensuchen_text");
    EXPECT_EQ(ausgewaehlteNamen(f.ListBox_Text), QStringList{"liste-jpg.txt"});
}

TEST_F(Dateibefehle, LoeschenUebergibtDieAusgewaehltenPfade)
{
    const QString o = t.ordner("l") + "/";
    t.datei("l/a.jpg");
    t.datei("l/b.jpg");
    t.datei("l/c.jpg");
    t.datei("l/x.txt");
    t.datei("l/y.txt");
    Ordner_zeigen(o);
    waehlen(f.ListBox_Bild, {"a.jpg", "c.jpg"});
    QStringList uebergeben;
    imModalenFenster([&](QWidget* w) {
        EXPECT_EQ(w, Form9loeschen);
        uebergeben = Form9loeschen->Liste();
        // What happens while the window is open shows in the lists afterwards.
        QFile::remove(o + "a.jpg");
    });
    ausloesen("MI2_bildloeschen");
    EXPECT_EQ(uebergeben, QStringList({o + "a.jpg", o + "c.jpg"}));
    EXPECT_EQ(namenIn(f.ListBox_Bild), QStringList({"b.jpg", "c.jpg"}));

    waehlen(f.ListBox_Text, {"y.txt"});
    imModalenFenster([&](QWidget*) { uebergeben = Form9loeschen->Liste(); });
    ausloesen("MI3_text_loeschen");
    EXPECT_EQ(uebergeben, QStringList{o + "y.txt"});

    // The bin manager opens from the Extras menu.
    bool offen = false;
    imModalenFenster([&](QWidget* w) { offen = w == Form2papierkorb; });
    ausloesen("MI_papierkorb");
    EXPECT_TRUE(offen);
}

TEST_F(Dateibefehle, ExternRohUndByteansicht)
{
    const QString o = t.ordner("e") + "/";
    t.datei("e/seite.html", "<p>&auml;</p>\r\nzweite  \r\n");
    t.datei("e/foto.jpg", "");
    Ordner_zeigen(o);
    f.ListBox_Text->setItemIndex(f.ListBox_Text->zeileVonName("seite.html"));

    p.frageAntworten = {false};
    ausloesen("MI3_extern");
    EXPECT_EQ(p.fragen.first().frage, "Direkt einlesen");
    EXPECT_EQ(p.geoeffnet, QStringList{o + "seite.html"});

    // "Ja": the text as it is on disk (the last line break ends the last line, it opens no
    // new one), in the editor, which lists the file in its window menu.
    p.frageAntworten = {true};
    ausloesen("MI3_extern");
    EXPECT_EQ(Form2HTML->editortext(), "<p>&auml;</p>\r\nzweite  ");
    EXPECT_EQ(Editordatei, o + "seite.html");
    EXPECT_TRUE(Form2HTML->fensterliste().contains(o + "seite.html"));
    EXPECT_TRUE(Form2HTML->isVisible());
    EXPECT_FALSE(Form2HTML->SynEdit1->isModified());
    EXPECT_TRUE(gespeichert);

    f.ListBox_Bild->setItemIndex(0);
    ausloesen("MI2_externesBild");
    EXPECT_EQ(p.geoeffnet.last(), o + "foto.jpg");

    // A file the system has no program for goes to the table of programs by extension.
    Einstellung_schreiben("Extender1", ".jpg");
    Einstellung_schreiben("Extender1_", "/usr/bin/bildzeiger");
    Einstellung_schreiben("Extender2", ".html");
    Einstellung_schreiben("Extender2_", "/usr/bin/seitenzeiger");
    p.dokumentOeffnenGelingt = false;
    ausloesen("MI2_externesBild");
    p.frageAntworten = {false};
    ausloesen("MI3_extern");
    ASSERT_EQ(p.starts.size(), 2);
    EXPECT_EQ(p.starts[0].programm, "/usr/bin/bildzeiger");
    EXPECT_EQ(p.starts[0].argumente, QStringList{o + "foto.jpg"});
    EXPECT_EQ(p.starts[1].programm, "/usr/bin/seitenzeiger");
    EXPECT_EQ(p.starts[1].argumente, QStringList{o + "seite.html"});
    p.dokumentOeffnenGelingt = true;

    // The byte view is asked for first and then shows the file modally.
    p.frageAntworten = {false, true};
    ausloesen("MI_textdateieinlesen");
    QString gezeigt;
    imModalenFenster([&](QWidget* w) {
        EXPECT_EQ(w, Form2reinerText);
        gezeigt = Form2reinerText->M_text->toPlainText();
    });
    ausloesen("MI_textdateieinlesen");
    EXPECT_TRUE(gezeigt.contains("&auml;")) << gezeigt.toStdString();
}

TEST_F(Dateibefehle, BildtagsDerAusgewaehltenBilder)
{
    const QString o = t.ordner("i") + "/";
    QImage(30, 20, QImage::Format_RGB32).save(o + "breit.png");
    QImage(10, 40, QImage::Format_RGB32).save(o + "hoch.png");
    QImage(5, 5, QImage::Format_RGB32).save(o + "nicht.png");
    // Sizes from the header: a camera's portrait stored lying, a panorama too large to decode.
    t.datei("i/gedreht.jpg", kelvo::test::jpegMitOrientierung(kelvo::test::zweifarbig(40, 30), 6));
    t.datei("i/panorama.jpg", kelvo::test::jpegMitBehaupteterGroesse(30000, 12000));
    Ordner_zeigen(o);
    waehlen(f.ListBox_Bild, {"breit.png", "hoch.png", "gedreht.jpg", "panorama.jpg"});
    ausloesen("MI_imgetc");
    ASSERT_EQ(p.meldungen.size(), 1);
    const QString text = p.meldungen.first().text;
    EXPECT_TRUE(text.contains("src=\"http://?\?\?/breit.png\" width=30 height=20 alt=\"breit\">"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("src=\"http://?\?\?/hoch.png\" width=10 height=40 alt=\"hoch\">"));
    EXPECT_TRUE(text.contains("/gedreht.jpg\" width=30 height=40 alt="));
    EXPECT_TRUE(text.contains("/panorama.jpg\" width=30000 height=12000 alt="))
        << text.toStdString();
    EXPECT_FALSE(text.contains("nicht.png"));
}

namespace
{

// Two real kelvo processes under their own X server, driven with xdotool as a user would.
class ZweiInstanzen
{
public:
    ~ZweiInstanzen()
    {
        for (QProcess* p : {&m_b, &m_a, &m_x}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(10000))
                    p->kill();
            }
        }
    }

    // Empty when it could start its X server; else why not.
    QString xStarten()
    {
        if (QStandardPaths::findExecutable("xdotool").isEmpty() ||
            QStandardPaths::findExecutable("Xvfb").isEmpty())
            return "xdotool or Xvfb is not installed";
        if (qEnvironmentVariable("KELVO_EXE").isEmpty())
            return "KELVO_EXE is not set";
        // The server picks a free display and tells its number on standard output.
        m_x.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                           "1920x" + QString::number(bildschirmHoehe) + "x24", "-nolisten", "tcp"});
        if (!m_x.waitForStarted(5000))
            return "Xvfb does not start";
        warten([&] {
            m_x.waitForReadyRead(100);
            return m_x.canReadLine() || m_x.state() == QProcess::NotRunning;
        });
        const QByteArray nummer = m_x.readLine().trimmed();
        if (nummer.isEmpty())
            return "Xvfb opens no display";
        m_anzeige = ":" + QString::fromLatin1(nummer);
        return QString();
    }

    // Starts the program of the folder and waits until the first paint of its main window has
    // decided the role and placed the window: from the top of the screen down to 100 pixels
    // above its bottom.
    bool starten(QProcess& p, const QString& programm)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", m_anzeige);
        p.setProcessEnvironment(env);
        p.start(programm, {});
        if (!p.waitForStarted(10000))
            return false;
        const QString pid = QString::number(p.processId());
        return warten([&] {
            return xdotool({"search", "--all", "--onlyvisible", "--pid", pid, "--name", "Öffnen",
                            "getwindowgeometry"})
                .contains("x" + QByteArray::number(bildschirmHoehe - 100));
        });
    }

    // Clicks into the picture list of the process's main window, takes the mouse away (its
    // tool tip would come and go as a window of its own) and waits until the main window alone
    // is shown and has the keyboard: keys sent before go to the window that had it, perhaps the
    // other instance.
    bool inDieBilderliste(const QProcess& p)
    {
        xdotool({"mousemove", "240", "120", "click", "1"});
        xdotool({"mousemove", "1910", QString::number(bildschirmHoehe - 10)});
        return warten([&] { return fenster(p) == 1 && hatTastatur(p, "Öffnen"); });
    }

    // True when the window of the process whose title matches has the keyboard focus (a
    // question window takes it when it opens).
    bool hatTastatur(const QProcess& p, const QString& titel)
    {
        const QByteArray fokus = xdotool({"getwindowfocus"});
        return !fokus.isEmpty() && xdotool({"search", "--all", "--onlyvisible", "--pid",
                                            QString::number(p.processId()), "--name", titel})
                                       .split('\n')
                                       .contains(fokus);
    }

    QByteArray xdotool(const QStringList& argumente)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_anzeige);
        p.setProcessEnvironment(env);
        p.start("xdotool", argumente);
        p.waitForFinished(10000);
        return p.readAllStandardOutput().trimmed();
    }

    // Visible windows of the process: the main window, plus an open menu or question.
    qsizetype fenster(const QProcess& p)
    {
        const QByteArray ids =
            xdotool({"search", "--onlyvisible", "--pid", QString::number(p.processId())});
        return ids.isEmpty() ? 0 : ids.count('\n') + 1;
    }

    // Presses the keys, then waits until the process shows a window more (a menu or a
    // question opened) or less (it closed).
    bool taste(const QProcess& p, const QStringList& tasten, int mehr)
    {
        const qsizetype vorher = fenster(p);
        xdotool(QStringList{"key"} + tasten);
        return warten([&] { return fenster(p) == vorher + mehr; });
    }

    // Two programs starting under X on a busy machine can take far longer than on a quiet
    // one; the limit only ends a test that would otherwise hang.
    static bool warten(const std::function<bool()>& bedingung)
    {
        QElapsedTimer uhr;
        uhr.start();
        while (!bedingung() && uhr.elapsed() < 120000)
            QThread::msleep(100);
        return bedingung();
    }

    QString anzeige() const { return m_anzeige; }

    QProcess m_a, m_b;
    static constexpr int bildschirmHoehe = 1080;

private:
    QProcess m_x;
    QString m_anzeige;
};

} // namespace

TEST(DateibefehleZweiProzesse, VormerkungenEinerInstanzFuegtEineAndereEin)
{
    ZweiInstanzen z;
    const QString grund = z.xStarten();
    if (!grund.isEmpty())
        GTEST_SKIP() << "needs a desktop to click in: " << grund.toStdString();

    QTemporaryDir d;
    const QString programm = d.path() + "/programm/kelvo";
    QDir().mkpath(d.path() + "/programm");
    QDir().mkpath(d.path() + "/quelle");
    QDir().mkpath(d.path() + "/ziel");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KELVO_EXE"), programm));
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(d.path() + "/quelle/" + n));
    const QString quelle = d.path() + "/quelle/";
    const QString ziel = d.path() + "/ziel/";
    {
        QFile ini(d.path() + "/programm/kelvo.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("aktdir_instanz1=" + quelle + "\r\naktdir_instanz2=" + ziel + "\r\n").toUtf8());
    }

    // The first instance shows the source folder: all its pictures selected and marked through
    // the picture list's context menu (its first entry selects all, its third from the end
    // marks).
    ASSERT_TRUE(z.starten(z.m_a, programm));
    ASSERT_TRUE(z.inDieBilderliste(z.m_a));
    ASSERT_TRUE(z.taste(z.m_a, {"Menu"}, 1));
    ASSERT_TRUE(z.taste(z.m_a, {"Down", "Return"}, -1));
    ASSERT_TRUE(z.taste(z.m_a, {"Menu"}, 1));
    ASSERT_TRUE(z.taste(z.m_a, {"Up", "Up", "Up", "Return"}, -1));
    const QString marken = d.path() + "/programm/kelvo_pfade_vorgemerktebilder.ini";
    ASSERT_TRUE(ZweiInstanzen::warten([&] { return Testordner::lesen(marken).count('\n') == 3; }))
        << Testordner::lesen(marken).toStdString();

    // A further instance, as "Eine weitere Instanz starten" asks for one, shows the target
    // folder; its last picture-list entry pastes copies, after the question is answered "Ja".
    {
        QFile marke(d.path() + "/programm/kelvo_gestartet.ini");
        ASSERT_TRUE(marke.open(QIODevice::WriteOnly));
        marke.write("kelvo gestartet\r\n");
    }
    ASSERT_TRUE(z.starten(z.m_b, programm));
    ASSERT_TRUE(z.inDieBilderliste(z.m_b));
    ASSERT_TRUE(z.taste(z.m_b, {"Menu"}, 1));
    z.xdotool({"key", "Up", "Return"});
    ASSERT_TRUE(ZweiInstanzen::warten([&] { return z.hatTastatur(z.m_b, "^Frage$"); }));
    z.xdotool({"key", "Return"});
    EXPECT_TRUE(
        ZweiInstanzen::warten([&] { return QDir(ziel).entryList(QDir::Files).size() == 3; }));
    EXPECT_EQ(QDir(ziel).entryList(QDir::Files), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(QDir(quelle).entryList(QDir::Files).size(), 3) << "copies leave the originals";
}

TEST(DateibefehleZweiProzesse, NebeninstanzZeigtIhreDateiImEditor)
{
    ZweiInstanzen z;
    const QString grund = z.xStarten();
    if (!grund.isEmpty())
        GTEST_SKIP() << "needs a desktop to look at: " << grund.toStdString();
    QTemporaryDir d;
    const QString programm = d.path() + "/kelvo";
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KELVO_EXE"), programm));
    struct Fall {
        QString marke, editortitel;
    };
    for (const Fall& fall : {Fall{d.path() + "/notiz.txt", d.path() + "/notiz.txt"},
                             Fall{"Nur ein Textfenster in extra Instanz", "Neu"}}) {
        SCOPED_TRACE(fall.editortitel.toStdString());
        {
            QFile notiz(d.path() + "/notiz.txt");
            ASSERT_TRUE(notiz.open(QIODevice::WriteOnly));
            notiz.write("Einkaufen\r\n");
            QFile marke(d.path() + "/kelvo_gestartet.ini");
            ASSERT_TRUE(marke.open(QIODevice::WriteOnly));
            marke.write((fall.marke + "\r\n").toUtf8());
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", z.anzeige());
        p.setProcessEnvironment(env);
        p.start(programm, {});
        ASSERT_TRUE(p.waitForStarted(10000));
        const auto sichtbar = [&](const QString& titel) {
            return !z.xdotool({"search", "--all", "--onlyvisible", "--pid",
                               QString::number(p.processId()), "--name",
                               "^" + QRegularExpression::escape(titel) + "$"})
                        .isEmpty();
        };
        // Between two looks the process is waited for, so an early end is seen at once with
        // its messages (state() alone does not notice it).
        QByteArray meldungen;
        const auto erscheint = [&](const QString& titel) {
            return ZweiInstanzen::warten([&] {
                       if (sichtbar(titel))
                           return true;
                       p.waitForFinished(20);
                       meldungen += p.readAllStandardError();
                       return p.state() == QProcess::NotRunning;
                   }) &&
                   p.state() != QProcess::NotRunning;
        };
        bool gezeigt = erscheint(fall.editortitel);
        if (!gezeigt && p.state() == QProcess::NotRunning &&
            meldungen.contains("could not connect to display")) {
            // The X server now and then refuses a connection while several servers run on the
            // machine; Qt then ends the program before it has a window. One new start.
            std::fprintf(stderr, "kelvo bekam keine Verbindung zum X-Server; neuer Start\n");
            meldungen.clear();
            p.start(programm, {});
            ASSERT_TRUE(p.waitForStarted(10000));
            gezeigt = erscheint(fall.editortitel);
        }
        EXPECT_TRUE(gezeigt)
            << p.state() << " "
            << z.xdotool({"search", "--pid", QString::number(p.processId())}).toStdString() << " | "
            << meldungen.toStdString() << " | "
            << Testordner::lesen(d.path() + "/kelvo_gestartet.ini").toStdString();
        EXPECT_TRUE(ZweiInstanzen::warten([&] { return sichtbar("Nebeninstanz"); }));
        p.terminate();
        EXPECT_TRUE(p.waitForFinished(15000));
    }
}
