/*
 * Prints the picture held in Bildpuffer1 on an A4 page, portrait or landscape, at a percentage of
 * the page width. Drucken_oeffnen loads the buffer, shows the picture's size next to the printable
 * area of a portrait A4 page, and runs the dialog modally. Button2Click checks the percentage,
 * gets a printer from the replaceable printer choice, sizes the picture with druckgroesse, draws
 * it at the page's top left and records that rectangle in gedruckt. The constructor registers
 * Drucken_oeffnen with the window services and the destructor clears it, so other windows reach
 * printing only while this dialog exists.
 */
#include "pictures/forms/tform2drucken.h"

#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/hilfen.h"
#include "core/signaltoene.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bildpuffer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace
{

// Returns the default printer at high resolution. The print dialog asks only where no default
// printer is set up, and a cancelled dialog gives null, which Button2Click takes as no job.
std::unique_ptr<QPrinter> standardDrucker()
{
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (!standard.isNull())
        return std::make_unique<QPrinter>(standard, QPrinter::HighResolution);
    // No printer set up: the user chooses one (a PDF file is among the choices).
    auto drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(drucker.get(), Form2drucken);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return drucker;
}

kelvo::Druckerwahl& druckerwahl()
{
    // Built on first use and kept for the program's run; setzeDruckerwahl replaces its content.
    static kelvo::Druckerwahl wahl = standardDrucker;
    return wahl;
}

int gerundet(double v)
{
    return int(std::nearbyint(v)); // halves to even
}

QString masse(QSize bild, QSize seite, const QString& mal)
{
    return QStringLiteral("Bild:    ") + QString::number(bild.width()) + QStringLiteral("px ") +
           mal + QLatin1Char(' ') + QString::number(bild.height()) + QStringLiteral("px    ") +
           QStringLiteral("Drucker: ") + QString::number(seite.width()) + QStringLiteral("px ") +
           mal + QLatin1Char(' ') + QString::number(seite.height()) + QStringLiteral("px");
}

void a4(QPrinter& drucker, bool hoch)
{
    drucker.setPageSize(QPageSize(QPageSize::A4));
    drucker.setPageOrientation(hoch ? QPageLayout::Portrait : QPageLayout::Landscape);
}

} // namespace

namespace kelvo
{

// Example: bild 300x900 (r = 3), f = 1, seite 4000x5000. The width gives w = 4000 and h = 12000,
// which is taller than 5000, so h = 5000 and w = round(5000·300/900) = round(1666.7) = 1667.
QSize druckgroesse(QSize bild, double f, QSize seite)
{
    // A picture with a zero or negative side gives an empty size, which also keeps the division by
    // the width below from dividing by zero.
    if (bild.isEmpty())
        return QSize();
    const double r = double(bild.height()) / bild.width();
    int w = gerundet(f * seite.width());
    int h = gerundet(w * r);
    if (h > seite.height()) {
        h = gerundet(f * seite.height());
        w = gerundet(double(h) * bild.width() / bild.height());
    }
    return QSize(w, h);
}

void setzeDruckerwahl(Druckerwahl wahl)
{
    // An empty function brings back the default, so druckerwahl() never holds an empty
    // std::function and the call in Button2Click cannot throw bad_function_call.
    druckerwahl() = wahl ? std::move(wahl) : Druckerwahl(standardDrucker);
}

} // namespace kelvo

TForm2drucken::TForm2drucken(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2drucken"));
    setWindowTitle(QStringLiteral("Bild drucken"));
    setModal(true);
    auto* gitter = new QGridLayout(this);
    auto knopf = [&](QPushButton*& k, const char* name, const QString& text) {
        k = new QPushButton(text, this);
        k->setObjectName(QLatin1String(name));
        k->setAutoDefault(false);
    };
    knopf(Button1, "Button1", QStringLiteral("Zurück"));
    knopf(Button2, "Button2", QStringLiteral("Drucken"));
    Edit2 = new QLineEdit(QStringLiteral("100"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(60);
    Label1 = new QLabel(QStringLiteral("%  (100%=ganze Breite der der Din á 4 Seite)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    L_Bildmasse = new QLabel(QStringLiteral("Bild"), this);
    L_Bildmasse->setObjectName(QStringLiteral("L_Bildmasse"));
    RB_hoch = new QRadioButton(QStringLiteral("Hochformat"), this);
    RB_hoch->setObjectName(QStringLiteral("RB_hoch"));
    RB_hoch->setChecked(true);
    RB_breit = new QRadioButton(QStringLiteral("Breitformat"), this);
    RB_breit->setObjectName(QStringLiteral("RB_breit"));
    gitter->addWidget(L_Bildmasse, 0, 0, 1, 3);
    gitter->addWidget(RB_hoch, 1, 0);
    gitter->addWidget(RB_breit, 1, 1);
    gitter->addWidget(Edit2, 2, 0);
    gitter->addWidget(Label1, 2, 1, 1, 2);
    gitter->addWidget(Button2, 3, 0);
    gitter->addWidget(Button1, 3, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm2drucken::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2drucken::Button2Click);
    kelvo::fensterdienste().druckenOeffnen = [this] { Drucken_oeffnen(); };
}

TForm2drucken::~TForm2drucken()
{
    // Cleared so that no other window can call into a destroyed dialog.
    kelvo::fensterdienste().druckenOeffnen = nullptr;
}

void TForm2drucken::Drucken_oeffnen()
{
    kelvo::Bildpuffer_laden();
    // The page of the default printer as it is set now; without one, of an A4 page.
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    QPrinter drucker(QPrinter::HighResolution);
    if (!standard.isNull())
        drucker.setPrinterName(standard.printerName());
    // The size line is always measured on a portrait page, whatever the radio buttons say. The job
    // itself uses the chosen orientation.
    a4(drucker, true);
    // The printable area, not the whole sheet, in device pixels at the printer's resolution.
    const QSize seite = drucker.pageLayout().paintRectPixels(drucker.resolution()).size();
    L_Bildmasse->setText(masse(Bildpuffer1.size(), seite, QStringLiteral("x")));
    exec();
}

void TForm2drucken::Button1Click()
{
    close();
}

void TForm2drucken::Button2Click()
{
    int p = 0;
    try {
        // Text that is not a number counts as 0, so it fails the range check below with the same
        // message.
        p = Zahl_aus_Text(Edit2->text());
    } catch (const kelvo::Zahlfehler&) {
        p = 0;
    }
    if (p < 1 || p > 100) {
        Fehler(QStringLiteral("Bitte eine Zahl von 1 bis 100 eingeben!"));
        return;
    }
    const double f = p / 100.0;
    const bool hoch = RB_hoch->isChecked();
    // The printer is chosen only after the input is valid, so a wrong percentage never opens the
    // print dialog.
    std::unique_ptr<QPrinter> drucker = druckerwahl()();
    if (!drucker)
        return; // no printer chosen
    a4(*drucker, hoch);
    drucker->setDocName(QStringLiteral("Druck des Bildes \"") + kelvo::aktuellesBild());
    QPainter maler;
    if (!maler.begin(drucker.get())) {
        Fehler(QStringLiteral("Der Drucker kann nicht drucken!"));
        return;
    }
    // After begin(), the device's size is the printable area in the chosen orientation. The size
    // line is refreshed with these job figures, using "*" where the opening line used "x".
    const QSize seite(maler.device()->width(), maler.device()->height());
    L_Bildmasse->setText(masse(Bildpuffer1.size(), seite, QStringLiteral("*")));
    const QSize groesse = kelvo::druckgroesse(Bildpuffer1.size(), f, seite);
    // Placed at the page's top left and kept as the job's result, including when end() then fails.
    gedruckt = QRect(QPoint(0, 0), groesse);
    maler.setRenderHint(QPainter::SmoothPixmapTransform);
    maler.drawImage(gedruckt, Bildpuffer1);
    if (!maler.end()) {
        Fehler(QStringLiteral("Das Bild wurde nicht gedruckt!"));
        return;
    }
    // The beep and close come only after end() succeeds. On every failure the dialog stays open.
    Signalton_hoch();
    close();
}
