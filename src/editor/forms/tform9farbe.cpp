/*
 * Builds the colour and font dialog and reads its choices back. There are four combo boxes with
 * entries from the markup module, each with a buddy label, a span/div choice and four check boxes
 * for block layout. ausfuehren runs the dialog modally and auswahl copies the widgets' state into
 * a Farbauswahl. The widgets are made once in the constructor and never reset, so each later run
 * shows what was left the last time.
 */
#include "editor/forms/tform9farbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// Preselects the entry equal to kelvo::ungeaendert; if the list lacks it, indexOf gives -1 and the
// box starts with no current item.
QComboBox* liste(QWidget* eltern, const char* name, const QStringList& eintraege, bool editierbar)
{
    auto* c = new QComboBox(eltern);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editierbar);
    c->setMaxVisibleItems(20);
    c->addItems(eintraege);
    c->setCurrentIndex(int(eintraege.indexOf(kelvo::ungeaendert)));
    c->setMinimumWidth(330);
    return c;
}

// setBuddy ties the label to its box, so a shortcut in the label's text would move focus to the
// box.
QLabel* beschriftung(QWidget* eltern, const char* name, const QString& text, QWidget* fuer)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(fuer);
    return l;
}

// An empty hint leaves the box without a tool tip.
QCheckBox* kasten(QWidget* eltern, const char* name, const QString& text,
                  const QString& hinweis = QString())
{
    auto* c = new QCheckBox(text, eltern);
    c->setObjectName(QLatin1String(name));
    c->setToolTip(hinweis);
    return c;
}

} // namespace

TForm9Farbe::TForm9Farbe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9Farbe"));
    setWindowTitle(QStringLiteral("Farbenauswahl-Schriftauswahl"));

    // The colour boxes are editable so a colour can be typed, and currentText then returns the
    // typed text; size and font accept only list entries.
    CB_schriftfarbe = liste(this, "CB_schriftfarbe", kelvo::farbEintraege(), true);
    CB_hintergrundfarbe = liste(this, "CB_hintergrundfarbe", kelvo::farbEintraege(), true);
    CB_schriftgroesse = liste(this, "CB_schriftgroesse", kelvo::schriftgroessenEintraege(), false);
    CB_schriftart = liste(this, "CB_schriftart", kelvo::schriftartEintraege(), false);
    L_schriftfarbe =
        beschriftung(this, "L_schriftfarbe", QStringLiteral("Schriftfarbe"), CB_schriftfarbe);
    L_hintergrundfarbe = beschriftung(this, "L_hintergrundfarbe",
                                      QStringLiteral("Hintergrundfarbe"), CB_hintergrundfarbe);
    L_schriftgroesse =
        beschriftung(this, "L_schriftgroesse", QStringLiteral("Schriftgröße"), CB_schriftgroesse);
    L_schriftart = beschriftung(this, "L_schriftart", QStringLiteral("Schrift"), CB_schriftart);

    auto* raster = new QGridLayout;
    raster->addWidget(L_schriftfarbe, 0, 0);
    raster->addWidget(CB_schriftfarbe, 0, 1);
    raster->addWidget(L_hintergrundfarbe, 1, 0);
    raster->addWidget(CB_hintergrundfarbe, 1, 1);
    raster->addWidget(L_schriftgroesse, 2, 0);
    raster->addWidget(CB_schriftgroesse, 2, 1);
    raster->addWidget(L_schriftart, 3, 0);
    raster->addWidget(CB_schriftart, 3, 1);

    // span is the default element; both radio buttons share this parent, so Qt keeps them mutually
    // exclusive.
    RB_span = new QRadioButton(QStringLiteral("span"), this);
    RB_span->setObjectName(QStringLiteral("RB_span"));
    RB_span->setToolTip(QStringLiteral("Wird in \"<span ...> ... </span>\" eingeschlossen"));
    RB_span->setChecked(true);
    RB_div = new QRadioButton(QStringLiteral("div"), this);
    RB_div->setObjectName(QStringLiteral("RB_div"));
    RB_div->setToolTip(QStringLiteral("Wird in \"<div ...> ... </div>\" eingeschlossen"));
    auto* element = new QHBoxLayout;
    element->addWidget(RB_span);
    element->addWidget(RB_div);
    element->addStretch(1);

    CB_mitte =
        kasten(this, "CB_mitte", QStringLiteral("Mitte"), QStringLiteral("Text erscheint zentral"));
    CB_rechts = kasten(this, "CB_rechts", QStringLiteral("Rechts"),
                       QStringLiteral("text erscheint rechts"));
    CB_rahmen = kasten(this, "CB_rahmen", QStringLiteral("Mit Rahmen"));
    CB_nachrechts = kasten(this, "CB_nachrechts", QStringLiteral("Einrücken"));
    auto* kaesten = new QHBoxLayout;
    // These only work on a block element.
    for (QCheckBox* c : {CB_mitte, CB_rechts, CB_rahmen, CB_nachrechts}) {
        kaesten->addWidget(c);
        // Ticking a box switches to div, but unticking leaves the element as it is; choosing span
        // afterwards leaves the boxes ticked, and auswahl reports both as they stand.
        connect(c, &QCheckBox::toggled, this, [this](bool an) {
            if (an)
                RB_div->setChecked(true);
        });
    }
    kaesten->addStretch(1);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter triggers OK; Abbruch is not auto-default, so focusing it does not take over Enter.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Abbruch"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    // accept and reject end exec with the result that ausfuehren compares.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);

    auto* senkrecht = new QVBoxLayout(this);
    senkrecht->addLayout(raster);
    senkrecht->addSpacing(6);
    senkrecht->addLayout(element);
    senkrecht->addLayout(kaesten);
    senkrecht->addSpacing(6);
    senkrecht->addLayout(knoepfe);
}

bool TForm9Farbe::ausfuehren()
{
    // exec blocks in a nested event loop; closing the window by its frame counts as rejected.
    return exec() == QDialog::Accepted;
}

kelvo::Farbauswahl TForm9Farbe::auswahl() const
{
    // The texts are passed on verbatim and unchecked, including the kelvo::ungeaendert entry.
    kelvo::Farbauswahl a;
    a.schriftfarbe = CB_schriftfarbe->currentText();
    a.hintergrundfarbe = CB_hintergrundfarbe->currentText();
    a.schriftgroesse = CB_schriftgroesse->currentText();
    a.schriftart = CB_schriftart->currentText();
    a.div = RB_div->isChecked();
    a.mitte = CB_mitte->isChecked();
    a.rechts = CB_rechts->isChecked();
    a.rahmen = CB_rahmen->isChecked();
    a.nachrechts = CB_nachrechts->isChecked();
    return a;
}
