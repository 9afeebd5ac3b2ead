// The picture list's commands over a whole folder: the picture galleries, the recompression of
// the JPEG photos and the reduced copies of the selected pictures. They run over hundreds of
// photos on all cores while the window answers; it stays blocked for input meanwhile, so that
// its folder cannot change under them. Besides, the entries that bring a picture of no file to the
// crop tool: the DIN A4 page, the clipboard's picture and the screen shot.

#include "app/forms/dateioeffnen.h"
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/ordner.h"
#include "core/stapel.h"
#include "editor/entitaeten.h"
#include "editor/forms/tform2html.h"
#include "pictures/forms/bildquellen.h"
#include "pictures/galerie.h"
#include "pictures/kompression.h"
#include "pictures/kopien.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>

void TForm1::bildbefehleVerbinden()
{
    for (const char* name : {"MI2_bildergalerie", "MI2_bildergalerie_mobil", "NI_mooswald",
                             "MI_Treffpunkt", "MI_cafe"}) {
        QAction* a = menuEintrag(QLatin1String(name));
        Q_ASSERT(a);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, &TForm1::MI_galerieClick);
    }
    menuEintrag(QStringLiteral("MI_bilderg_spez"))->setEnabled(true);
    QAction* k = menuEintrag(QStringLiteral("MI_kompression"));
    k->setEnabled(true);
    connect(k, &QAction::triggered, this, &TForm1::MI_kompressionClick);
    for (const char* name : {"MI2_infestergroesseabspeichern", "MI_verkleinert_qualitaet50"}) {
        QAction* a = menuEintrag(QLatin1String(name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, &TForm1::MI_bilderspeichernClick);
    }
    const struct {
        const char* name;
        void (TForm1::*handler)();
    } neueBilder[] = {{"MI_dina4", &TForm1::MI_dina4Click},
                      {"MI_clipboardbild", &TForm1::MI_clipboardbildClick},
                      {"MI_screenshot", &TForm1::MI_screenshotClick},
                      {"MI_screenshot10", &TForm1::MI_screenshotClick}};
    for (const auto& n : neueBilder) {
        QAction* a = menuEintrag(QLatin1String(n.name));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, n.handler);
    }
}

void TForm1::MI_dina4Click()
{
    Seite_zeigen();
}

void TForm1::MI_clipboardbildClick()
{
    Bild_aus_Zwischenablage();
}

void TForm1::MI_screenshotClick()
{
    const QObject* von = sender();
    Bildschirmfoto(von && von->objectName() == QLatin1String("MI_screenshot10"));
}

QStringList TForm1::bildnamen() const
{
    return ListBox_Bild->dateinamen();
}

void TForm1::fortschrittZeigen(const QString& text)
{
    if (text.isEmpty()) {
        P_unsichtbar->hide();
        return;
    }
    P_unsichtbar->setText(text);
    if (P_unsichtbar->isHidden()) {
        P_unsichtbar->show();
        P_unsichtbar->raise();
    }
}

void TForm1::sperren(bool gesperrt)
{
    // The lists, tree and menus; the progress panel stays readable.
    centralWidget()->setEnabled(!gesperrt);
    MainMenu1->setEnabled(!gesperrt);
}

void TForm1::langerLauf(const std::function<void(kelvo::Stapellauf&)>& befehl)
{
    // A second run would work on the same folder.
    if (m_langlauf)
        return;
    auto* lauf = new kelvo::Stapellauf(this);
    m_langlauf = lauf;
    const auto ende = [this, lauf] {
        m_langlauf = nullptr;
        lauf->deleteLater();
        fortschrittZeigen(QString());
        sperren(false);
    };
    connect(lauf, &kelvo::Stapellauf::beendet, this, ende);
    sperren(true);
    befehl(*lauf);
    if (!lauf->laeuft())
        ende();
}

void TForm1::MI_galerieClick()
{
    kelvo::Galeriekopf art = kelvo::Galeriekopf::Allgemein;
    if (vomEintrag("NI_mooswald"))
        art = kelvo::Galeriekopf::Mooswald;
    else if (vomEintrag("MI_Treffpunkt"))
        art = kelvo::Galeriekopf::Lindenkreis;
    else if (vomEintrag("MI_cafe"))
        art = kelvo::Galeriekopf::Cafe;
    else if (vomEintrag("MI2_bildergalerie_mobil"))
        art = kelvo::Galeriekopf::Handy;
    kelvo::Galerieumgebung u;
    u.entitaeten = [](const QString& text) { return Zeichen_zu_Entitaeten(text); };
    u.fortschritt = [this](const QString& text) { fortschrittZeigen(text); };
    u.oeffnen = [](const QString& pfad) { Datei_oeffnen(pfad); };
    langerLauf([&](kelvo::Stapellauf& lauf) {
        kelvo::Bildergalerie_erzeugen(art, aktueller_Ordner(), u, lauf);
    });
}

void TForm1::MI_kompressionClick()
{
    kelvo::Kompressionsumgebung u;
    u.fortschritt = [this](const QString& text) { fortschrittZeigen(text); };
    u.protokollBeginnen = [] { return Form2HTML->Bericht_beginnen(QStringLiteral("Fortschritt")); };
    u.protokoll = [](const QString& text) { Form2HTML->Bericht_setzen(text); };
    langerLauf([&](kelvo::Stapellauf& lauf) {
        kelvo::JPG_Bilder_komprimieren(aktueller_Ordner(), bildnamen(), u, lauf);
    });
}

void TForm1::MI_bilderspeichernClick()
{
    const int qualitaet = vomEintrag("MI_verkleinert_qualitaet50") ? 50 : 90;
    const QStringList pfade = ListBox_Bild->ausgewaehltePfade();
    kelvo::Kopienumgebung u;
    u.fortschritt = [this](const QString& text) { fortschrittZeigen(text); };
    langerLauf([&](kelvo::Stapellauf& lauf) {
        fortschrittZeigen(QStringLiteral(" "));
        kelvo::Bilder_verkleinert_abspeichern(pfade, qualitaet, u, lauf);
    });
}
