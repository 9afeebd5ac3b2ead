/*
 * Creates every window once at program start and destroys them in reverse order at the end. Each
 * creation records the window in g_fenster and adds a closure that resets its global pointer, so
 * both lists grow in step. Before any window is created, Fenster_erzeugen fills the shared
 * fensterdienste hooks; after all are created, it wires the main window's favourite menus and
 * several menu commands. Windows made through zusaetzlichErzeugen must come after all the others,
 * because alle_Fenster drops them by trimming that count from the end. Fenster_freigeben must run
 * last, after the windows are no longer used.
 */
#include "app/forms/formulare.h"

#include "app/vormerken.h"
#include "core/explorer.h"
#include "files/sicherung.h"
#include "pictures/bilddatei.h"
#include "pictures/bildkopf.h"

#include "app/forms/form1.h"
#include "app/forms/leere_fenster.h"
#include "app/forms/tform9einstellungen.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform2reinertext.h"
#include "editor/forms/tform9farbe.h"
#include "files/forms/tform2papierkorb.h"
#include "files/forms/tform3auffestplatte.h"
#include "files/forms/tform4umbenennen.h"
#include "files/forms/tform9loeschen.h"
#include "files/forms/tform9suchen.h"
#include "pictures/forms/tform2_zuaufwendig.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2diashow.h"
#include "pictures/forms/tform2drucken.h"
#include "pictures/forms/tform2kl.h"
#include "pictures/forms/tform3bild.h"
#include "pictures/forms/tform3bildspeichern.h"
#include "pictures/forms/tform3bildspeichernalle.h"
#include "pictures/forms/tform4uebersicht.h"
#include "platform/forms/dialogfenster.h"
#include "tools/forms/tform3_internet.h"
#include "tools/forms/tform3exe.h"
#include "tools/forms/tform3favoriten.h"
#include "tools/forms/tform9_merkzettel.h"
#include "tools/forms/tform9_rechner.h"
#include "tools/forms/tform9version.h"
#include "tools/forms/tform9zwischen.h"
#include "widgets/fenstereinpassen.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <functional>

namespace
{
// Window objects in creation order; Fenster_freigeben empties it.
QList<QWidget*> g_fenster;
// Clears the global pointer of each window, in the order of creation.
QList<std::function<void()>> g_vergessen;

// The fixed windows come first; g_zusaetzlich counts the windows of later tools created after
// them, which the list of the program's windows leaves out.
int g_zusaetzlich = 0;

// Stores the new window in the given global pointer. The matching closure later writes nullptr
// into that same pointer, so code that checks the global after freeing sees null.
template <class T> T* erzeuge(T*& ziel)
{
    ziel = new T;
    g_fenster.append(ziel);
    g_vergessen.append([&ziel] { ziel = nullptr; });
    return ziel;
}

// Must be called only after every plain erzeuge, since the counted windows are cut from the end of
// the list.
template <class T> T* zusaetzlichErzeugen(T*& ziel)
{
    ++g_zusaetzlich;
    return erzeuge(ziel);
}
} // namespace

void Fenster_erzeugen()
{
    kelvo::fensterplatzUeberwachen();
    kelvo::fensterdienste().bildgroesseFuerTag = kelvo::Bildgroesse_fuer_Tag;
    // The out-pointer is optional: with null, only the size is returned and the location flag is
    // dropped.
    kelvo::fensterdienste().bildkopf = [](const QString& pfad, bool* ortsangaben) {
        const kelvo::Bildkopf k = kelvo::bildkopfLesen(pfad);
        if (ortsangaben)
            *ortsangaben = k.ortsangaben;
        return k.groesse;
    };
    kelvo::fensterdienste().seitSicherungGeaendert =
        [](const QString& ordner) -> std::function<bool(const QString&)> {
        const auto vermerk = kelvo::letzteSicherung();
        return vermerk ? kelvo::seitSicherungGeaendert(*vermerk, ordner) : nullptr;
    };
    kelvo::fensterdienste().texteVormerken = [](const QStringList& pfade) {
        kelvo::vormerken(kelvo::Vormerkart::Texte, pfade);
    };
    // The file search opens a hit and runs the editor's search strip on it.
    kelvo::fensterdienste().editorSuchen = [](const QString& text) {
        Form2HTML->Panel1->show();
        Form2HTML->Edit1->setText(text);
        Form2HTML->B_suchen1Click();
    };
    kelvo::fensterdienste().dateienLoeschen = [](const QStringList& pfade, const QString& titel) {
        Dateien_loeschen(pfade, titel);
    };
    // The main window comes first, because the menu wiring below looks up its entries and uses it
    // as the connection context.
    erzeuge(Form1);
    erzeuge(Form9frage);
    erzeuge(Form2bild);
    erzeuge(Form2HTML);
    erzeuge(Form99test);
    erzeuge(Form2kl);
    erzeuge(Form2Ini);
    erzeuge(Form2schwarz);
    erzeuge(Form3exe);
    erzeuge(Form9info);
    erzeuge(Form3Bildspeichern);
    erzeuge(Form3_internet);
    erzeuge(Form3Favoriten);
    erzeuge(Form3bild);
    erzeuge(Form9eingabe);
    erzeuge(Form9loeschen);
    erzeuge(Form3Favoriten_w);
    erzeuge(Form3links);
    erzeuge(Form9Farbe);
    erzeuge(Form4umbenennen);
    erzeuge(Form3Bildspeichernalle);
    erzeuge(Form9suchen);
    erzeuge(Form2abild);
    erzeuge(Form2reinerText);
    erzeuge(Form2drucken);
    erzeuge(Form3ausschneiden);
    erzeuge(Form9version);
    erzeuge(Form9zwischen);
    erzeuge(Form9binaer);
    erzeuge(Form1hilfe);
    erzeuge(form2_zuaufwendig);
    erzeuge(Form3auffestplatte);
    erzeuge(Form2papierkorb);
    erzeuge(Form2_addition);
    erzeuge(Form9_Merkzettel);
    erzeuge(Form9_Rechner);
    erzeuge(Form9einblenden);
    erzeuge(Form4uebersicht);
    erzeuge(Form9frage_abbruch);
    erzeuge(Form3_vorlage);
    erzeuge(Form9loeschpuffer);
    erzeuge(Form9gleicheZeilen);
    // The only window counted as additional; as the last one created, it is the one alle_Fenster
    // leaves out.
    zusaetzlichErzeugen(Form3seitenpruefung);

    // The favourite menus of the main window fill themselves when first opened; their
    // editors, created after the main window, rebuild them.
    const auto favoriten = [](const char* menue, const char* verwalten,
                              TForm3FavoritenBasis* fenster) {
        // The menu is found by object name among the main window's children, and the editor window
        // fills it when it is about to show.
        auto* m = Form1->findChild<QMenu*>(QLatin1String(menue));
        fenster->menueSetzen(m);
        QObject::connect(m, &QMenu::aboutToShow, fenster, &TForm3FavoritenBasis::menueOeffnet);
        QAction* a = Form1->menuEintrag(QLatin1String(verwalten));
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, fenster, &TForm3FavoritenBasis::verwalten);
    };
    favoriten("MI_Favoriten", "MI_Fav_verwalten_lokal", Form3Favoriten);
    favoriten("MI_Fav_web", "MI_Fav_verwalten_web", Form3Favoriten_w);

    // The clipboard store, the programs table and the version window.
    const auto befehl = [](const char* name, const std::function<void()>& f) {
        QAction* a = Form1->menuEintrag(QLatin1String(name));
        a->setEnabled(true);
        // Form1 is the context object, so these connections end when the main window is destroyed.
        QObject::connect(a, &QAction::triggered, Form1, f);
    };
    befehl("MI_start_zwischenablage", [] { Form9zwischen->Zwischenablagen_zeigen(); });
    befehl("MI_Zwischen_zwischenablage", [] { Form9zwischen->Zwischenablagen_zeigen(); });
    befehl("MI_Dateizuordnungstablelle", [] { Form3exe->MI_DateizuordnungstablelleClick(); });
    befehl("MI_ueberkelvo", [] { Form9version->Versionsfenster_zeigen(Versionstext()); });
    befehl("MI_einstellungen", [] { Einstellungsfenster_zeigen(); });
    befehl("MI2_diashow", [] {
        Diashow_starten(kelvo::diashowfolgeDerListe(), kelvo::Diashowherkunft::Liste, false);
    });
}

// The slideshow window is not among the recorded windows and is deleted separately, before them.
void Fenster_freigeben()
{
    // Last created first: the main window, which the others may still use, goes last.
    // A window another one owns is gone with its owner.
    // A slideshow still running ends its decoding before the windows it returns to go.
    delete Form2diashow;
    // QPointer turns to null once a window's owner has already deleted it. Deleting that null is a
    // no-op, so no window is deleted twice.
    QList<QPointer<QWidget>> fenster(g_fenster.begin(), g_fenster.end());
    g_fenster.clear();
    g_zusaetzlich = 0;
    while (!fenster.isEmpty()) {
        delete fenster.takeLast().data();
        // The closures are taken from the end in step with the windows, as both were appended
        // together.
        g_vergessen.takeLast()();
    }
}

QList<QWidget*> alle_Fenster()
{
    // With 43 recorded windows and one additional, this returns the first 42.
    return g_fenster.mid(0, g_fenster.size() - g_zusaetzlich);
}
