/*
 * Builds the bin manager window and acts on its two lists. einlesen fills the picture list and the
 * text list from kelvo::papierkorbAuflisten, keeping each entry's bin file in the row's
 * Qt::UserRole beside the shown name. Deleting, emptying and restoring gather the selected rows
 * through ausgewaehlt, hand them to the bin functions and then read the bin again, so the lists
 * match the bin afterwards. The two search fields select matching rows rather than filtering them,
 * so the buttons then act on the hits.
 */
#include "files/forms/tform2papierkorb.h"

#include "core/explorer.h"
#include "core/ordner.h"
#include "widgets/knopf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

using kelvo::Papierkorbeintrag;

namespace
{

// Builds the bold white-on-red heading placed above a list.
QLabel* ueberschrift(const QString& name, const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { color: white; background: red; padding: 2px; "
                                    "font-weight: bold; }"));
    return l;
}

// Sorting stays off, so rows keep the order the bin listing returns. Extended selection lets the
// user pick many rows with Shift and Ctrl, and lets the search select any number of them.
QListWidget* liste(const QString& name, QWidget* eltern)
{
    auto* l = new QListWidget(eltern);
    l->setObjectName(name);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setSortingEnabled(false);
    l->setUniformItemSizes(true);
    return l;
}

// Replaces every row. The text shown is gezeigt, and the bin file goes into Qt::UserRole, which
// sammeln and the picture preview read back.
void fuellen(QListWidget* liste, const QList<Papierkorbeintrag>& eintraege)
{
    liste->clear();
    for (const Papierkorbeintrag& e : eintraege) {
        auto* zeile = new QListWidgetItem(e.gezeigt, liste);
        zeile->setData(Qt::UserRole, e.datei);
    }
}

// Appends the selected rows of one list, top to bottom. Each is rebuilt from its shown text, its
// Qt::UserRole file and bild, which tells the bin functions which list the row came from.
void sammeln(const QListWidget* liste, bool bild, QList<Papierkorbeintrag>& ziel)
{
    for (int i = 0; i < liste->count(); ++i) {
        const QListWidgetItem* zeile = liste->item(i);
        if (zeile->isSelected())
            ziel.append({zeile->text(), zeile->data(Qt::UserRole).toString(), bild});
    }
}

} // namespace

TForm2papierkorb::TForm2papierkorb(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2papierkorb"));
    setWindowTitle(QStringLiteral("Form2papierkorb"));
    resize(1100, 640);

    Button1 = knopf(this, QStringLiteral("Button1"), QStringLiteral("Zurück"));
    Button2 = knopf(this, QStringLiteral("Button2"), QStringLiteral("Ausgewählte Dateien löschen"));
    Button2->setToolTip(QStringLiteral(
        "Ausgewählte Dateien des kelvo-Papierkorbes (Bilder und Textdateien) löschen"));
    Button3 = knopf(this, QStringLiteral("Button3"), QStringLiteral("kelvo-Papierkorb leeren"));
    Button3->setToolTip(QStringLiteral("kelvo-Papierkorb leeren (Bilder und Textdateien)"));
    Button4 = knopf(this, QStringLiteral("Button4"),
                    QStringLiteral("ausgewählte Dateien wiederherstellen (Löschdatum bleibt)"));

    Label4 = new QLabel(QStringLiteral("Suchen"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label4->setBuddy(Edit1);
    Button5 = knopf(this, QStringLiteral("Button5"), QStringLiteral("Suchen"));
    E_suchen = new QLineEdit(this);
    E_suchen->setObjectName(QStringLiteral("E_suchen"));

    Label3 = new QLabel(QStringLiteral("Gezeigt werden die ursprünglichen Pfade mit Dateiname "
                                       "(Löschdatum wurde angehänt)"),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither list can be dragged down to nothing with the splitter handle.
    Splitter1->setChildrenCollapsible(false);

    auto* links = new QWidget(Splitter1);
    Label1 = ueberschrift(QStringLiteral("Label1"), QStringLiteral("Bilder"), links);
    Panel3 = new QLabel(QStringLiteral("Doppelklick zeigt das Bild"), links);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel3->setAlignment(Qt::AlignCenter);
    ListBox_bild = liste(QStringLiteral("ListBox_bild"), links);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->setSpacing(2);
    linksLayout->addWidget(Label1);
    linksLayout->addWidget(Panel3);
    linksLayout->addWidget(ListBox_bild, 1);

    auto* rechts = new QWidget(Splitter1);
    Label2 = ueberschrift(QStringLiteral("Label2"), QStringLiteral("Daten"), rechts);
    ListBox_text = liste(QStringLiteral("ListBox_text"), rechts);
    auto* rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->setSpacing(2);
    rechtsLayout->addWidget(Label2);
    // Keeps the two lists level although only the picture list has a second heading.
    rechtsLayout->addSpacing(Panel3->sizeHint().height() + 2);
    rechtsLayout->addWidget(ListBox_text, 1);
    // Equal stretch factors share any change of width evenly between the two lists.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    knoepfe->addWidget(Button3);
    knoepfe->addWidget(Button4);
    knoepfe->addStretch(1);
    auto* suche = new QHBoxLayout;
    suche->addWidget(Label4);
    suche->addWidget(Edit1, 1);
    suche->addSpacing(24);
    suche->addWidget(Button5);
    suche->addWidget(E_suchen, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(knoepfe);
    layout->addLayout(suche);
    layout->addWidget(Label3);
    layout->addWidget(Splitter1, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm2papierkorb::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2papierkorb::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2papierkorb::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm2papierkorb::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm2papierkorb::Button5Click);
    // Edit1 selects on every keystroke, while E_suchen selects only when Button5 is clicked.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm2papierkorb::Edit1Change);
    connect(ListBox_bild, &QListWidget::itemDoubleClicked, this,
            &TForm2papierkorb::ListBox_bildDblClick);
}

void TForm2papierkorb::einlesen()
{
    const kelvo::Papierkorbinhalt inhalt = kelvo::papierkorbAuflisten();
    fuellen(ListBox_bild, inhalt.bilder);
    fuellen(ListBox_text, inhalt.texte);
}

QList<Papierkorbeintrag> TForm2papierkorb::ausgewaehlt() const
{
    QList<Papierkorbeintrag> eintraege;
    sammeln(ListBox_bild, true, eintraege);
    sammeln(ListBox_text, false, eintraege);
    return eintraege;
}

void TForm2papierkorb::Button1Click()
{
    close();
}

void TForm2papierkorb::Button2Click()
{
    // Hands over the selected entries of both lists together; with nothing selected, the list
    // handed over is empty.
    kelvo::papierkorbEintraegeLoeschen(ausgewaehlt());
    einlesen();
}

void TForm2papierkorb::Button3Click()
{
    // Emptying is deleting with every row of both lists selected; no question is asked here first.
    ListBox_bild->selectAll();
    ListBox_text->selectAll();
    Button2Click();
}

void TForm2papierkorb::Button4Click()
{
    // The current folder is passed to the restore and read again afterwards, since its contents
    // may have changed.
    kelvo::papierkorbEintraegeWiederherstellen(ausgewaehlt(), aktueller_Ordner());
    einlesen();
    Ordner_einlesen(aktueller_Ordner());
}

void TForm2papierkorb::auswaehlen(const QString& suchtext)
{
    for (QListWidget* liste : {ListBox_bild, ListBox_text})
        for (int i = 0; i < liste->count(); ++i) {
            QListWidgetItem* zeile = liste->item(i);
            // Every row's selection is set, so rows that don't match are deselected and any
            // earlier hand-made selection is replaced by the hits.
            zeile->setSelected(kelvo::papierkorbTreffer(zeile->text(), suchtext));
        }
}

void TForm2papierkorb::Edit1Change()
{
    auswaehlen(Edit1->text());
}

void TForm2papierkorb::Button5Click()
{
    auswaehlen(E_suchen->text());
}

void TForm2papierkorb::ListBox_bildDblClick()
{
    // After a double click, the current item is the clicked row; it can still be null, and then
    // nothing happens.
    const QListWidgetItem* zeile = ListBox_bild->currentItem();
    if (!zeile)
        return;
    // The preview window installs this when it is created.
    if (const auto& vorschau = kelvo::fensterdienste().bildvorschauAnzeigen)
        vorschau(zeile->data(Qt::UserRole).toString());
}

void Papierkorb_einlesen()
{
    // Needs the window created at start; before that, Form2papierkorb is null.
    Form2papierkorb->einlesen();
}

void MI_papierkorbClick()
{
    // The bin is read before each showing, so the lists reflect its state when the window opens.
    Papierkorb_einlesen();
    Form2papierkorb->exec();
}
