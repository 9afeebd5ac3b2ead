/*
 * Shows and stores the slideshow settings: screen, seconds per picture and cross-fading. zeigen
 * reads the stored values into the fields each time before showing the window without blocking. OK
 * writes all three values and accepts the dialog. Abbrechen rejects the dialog and writes nothing.
 * Einstellungsfenster_zeigen creates the window on first use as a child of the main window and
 * resets the global pointer when the window is destroyed.
 */
#include "app/forms/tform9einstellungen.h"

#include "app/forms/form1.h"
#include "core/einstellungen.h"
#include "pictures/diashow.h"
#include "pictures/forms/tform2diashow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TForm9einstellungen::TForm9einstellungen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9einstellungen"));
    setWindowTitle(QStringLiteral("Einstellungen"));

    auto* diashow = new QGroupBox(QStringLiteral("Diashow"), this);
    CB_diashow_bildschirm = new QComboBox(diashow);
    CB_diashow_bildschirm->setObjectName(QStringLiteral("CB_diashow_bildschirm"));
    SE_diashow_sekunden = new QSpinBox(diashow);
    SE_diashow_sekunden->setObjectName(QStringLiteral("SE_diashow_sekunden"));
    // The spin box clamps entries to the program's allowed range of seconds.
    SE_diashow_sekunden->setRange(kelvo::diashowSekundenMin, kelvo::diashowSekundenMax);
    SE_diashow_sekunden->setSuffix(QStringLiteral(" s"));
    CB_diashow_ueberblenden = new QCheckBox(QStringLiteral("Sanft überblenden"), diashow);
    CB_diashow_ueberblenden->setObjectName(QStringLiteral("CB_diashow_ueberblenden"));
    auto* felder = new QFormLayout(diashow);
    felder->addRow(QStringLiteral("Diashow auf Bildschirm"), CB_diashow_bildschirm);
    felder->addRow(QStringLiteral("Sekunden je Bild"), SE_diashow_sekunden);
    felder->addRow(QString(), CB_diashow_ueberblenden);

    B_ok = new QPushButton(QStringLiteral("OK"), this);
    B_ok->setObjectName(QStringLiteral("B_ok"));
    B_abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    B_abbrechen->setObjectName(QStringLiteral("B_abbrechen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(B_ok);
    knoepfe->addWidget(B_abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(diashow);
    layout->addStretch(1);
    layout->addLayout(knoepfe);

    connect(B_ok, &QPushButton::clicked, this, &TForm9einstellungen::B_okClick);
    connect(B_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm9einstellungen::zeigen()
{
    const QString gewaehlt = Einstellung_lesen(kelvo::schluesselDiashowBildschirm);
    // The list is rebuilt on every showing, since screens can be connected or removed between
    // showings.
    CB_diashow_bildschirm->clear();
    // The item's data is an empty string, so an empty stored setting selects this entry.
    CB_diashow_bildschirm->addItem(QStringLiteral("wie Bildbetrachter"), QString());
    for (const kelvo::Schirm& s : kelvo::angeschlosseneSchirme())
        CB_diashow_bildschirm->addItem(s.name, s.name);
    // The lookup uses the stored screen name, not the visible text.
    int i = CB_diashow_bildschirm->findData(gewaehlt);
    if (i < 0) {
        // Kept while the screen is away: the show falls back to the viewer's screen meanwhile.
        CB_diashow_bildschirm->addItem(gewaehlt + QStringLiteral(" (nicht angeschlossen)"),
                                       gewaehlt);
        i = CB_diashow_bildschirm->count() - 1;
    }
    CB_diashow_bildschirm->setCurrentIndex(i);
    SE_diashow_sekunden->setValue(
        kelvo::diashowSekundenAusText(Einstellung_lesen(kelvo::schluesselDiashowSekunden)));
    // Only the exact text "1" counts as on.
    CB_diashow_ueberblenden->setChecked(Einstellung_lesen(kelvo::schluesselDiashowUeberblenden) ==
                                        QLatin1String("1"));
    // show rather than exec keeps the window modeless. raise and activateWindow bring it to the
    // front if it is already open.
    show();
    raise();
    activateWindow();
}

void TForm9einstellungen::B_okClick()
{
    Einstellung_schreiben(kelvo::schluesselDiashowBildschirm,
                          CB_diashow_bildschirm->currentData().toString());
    Einstellung_schreiben(kelvo::schluesselDiashowSekunden,
                          QString::number(SE_diashow_sekunden->value()));
    Einstellung_schreiben(kelvo::schluesselDiashowUeberblenden,
                          CB_diashow_ueberblenden->isChecked() ? QStringLiteral("1") : QString());
    accept();
}

void Einstellungsfenster_zeigen()
{
    // Created only while no window exists; the destroyed signal clears the pointer, so a later
    // call builds a new one.
    if (!Form9einstellungen) {
        Form9einstellungen = new TForm9einstellungen(Form1);
        QObject::connect(Form9einstellungen, &QObject::destroyed,
                         [] { Form9einstellungen = nullptr; });
    }
    Form9einstellungen->zeigen();
}
