/*
 * Builds the controls both save dialogs share. Ordnerfeld pairs a line edit with a folder chooser
 * button and turns every text change into geaendert. Radiogruppe puts one radio button per item
 * into a grid and reports the chosen item by its index. TForm3Speicherbasis creates the folder
 * rows in its constructor and the format and size groups in formatUndGroesse. Derived dialogs
 * place them with ordnerRaster and read them back through zielordner, format and groessenwahl.
 */
#include "pictures/forms/speicherfelder.h"

#include "core/dateihilfen.h"
#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/ordner.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace kelvo
{

Ordnerfeld::Ordnerfeld(QWidget* parent) : QWidget(parent)
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(2);
    m_feld = new QLineEdit(this);
    m_waehlen = new QToolButton(this);
    m_waehlen->setText(QStringLiteral("..."));
    m_waehlen->setToolTip(QStringLiteral("Ordner wählen"));
    zeile->addWidget(m_feld, 1);
    zeile->addWidget(m_waehlen);
    connect(m_feld, &QLineEdit::textChanged, this, &Ordnerfeld::geaendert);
    // The dialog opens at the current text. A cancelled dialog returns an empty string and leaves
    // the field as it is; a chosen folder always gets a trailing '/'.
    connect(m_waehlen, &QToolButton::clicked, this, [this] {
        const QString ordner =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Ordner wählen"), Text());
        if (!ordner.isEmpty())
            setText(ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/'));
    });
}

QString Ordnerfeld::Text() const
{
    return m_feld->text();
}

void Ordnerfeld::setText(const QString& text)
{
    m_feld->setText(text);
}

Radiogruppe::Radiogruppe(const QString& titel, const QStringList& eintraege, int spalten,
                         QWidget* parent)
    : QGroupBox(titel, parent), m_eintraege(eintraege)
{
    auto* raster = new QGridLayout(this);
    raster->setContentsMargins(6, 4, 6, 4);
    raster->setVerticalSpacing(2);
    m_gruppe = new QButtonGroup(this);
    // Rows are the item count divided by the columns, rounded up. For example, 5 items in 2
    // columns make 3 rows: items 0–2 fill column 0 and items 3–4 fill column 1.
    const int zeilen = (int(eintraege.size()) + spalten - 1) / spalten;
    for (int i = 0; i < eintraege.size(); ++i) {
        auto* knopf = new QRadioButton(eintraege[i], this);
        m_gruppe->addButton(knopf, i);
        // Filled column by column, as a radio group with several columns lists its items.
        raster->addWidget(knopf, i % zeilen, i / zeilen);
    }
    connect(m_gruppe, &QButtonGroup::idClicked, this, &Radiogruppe::geklickt);
}

int Radiogruppe::ItemIndex() const
{
    // -1 while no button is checked.
    return m_gruppe->checkedId();
}

void Radiogruppe::setItemIndex(int i)
{
    // An index with no button is ignored. setChecked does not emit idClicked, so geklickt only
    // reports the user's clicks.
    if (QAbstractButton* knopf = m_gruppe->button(i))
        knopf->setChecked(true);
}

} // namespace kelvo

TForm3Speicherbasis::TForm3Speicherbasis(const char* okNormal, const char* okTemporaer,
                                         QWidget* parent)
    : QDialog(parent)
{
    L_ordner = new QLabel(QStringLiteral("Speicherordner"), this);
    L_ordner->setObjectName(QStringLiteral("L_ordner"));
    DE_normal = new kelvo::Ordnerfeld(this);
    DE_normal->setObjectName(QStringLiteral("DE_normal"));
    // The object names come from the derived dialog, so each dialog's OK buttons can be found by
    // their own names.
    m_ok[0] = new QPushButton(QStringLiteral("OK"), this);
    m_ok[0]->setObjectName(QLatin1String(okNormal));
    L_ordner1 = new QLabel(QStringLiteral("Temporärer Ordner"), this);
    L_ordner1->setObjectName(QStringLiteral("L_ordner1"));
    DE_tmp = new kelvo::Ordnerfeld(this);
    DE_tmp->setObjectName(QStringLiteral("DE_tmp"));
    m_ok[1] = new QPushButton(QStringLiteral("OK"), this);
    m_ok[1]->setObjectName(QLatin1String(okTemporaer));
    BB_loeschen = new QToolButton(this);
    BB_loeschen->setObjectName(QStringLiteral("BB_loeschen"));
    BB_loeschen->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BB_loeschen->setToolTip(QStringLiteral("Alle Dateien des temporären Ordners löschen"));
    // The button stays hidden until the handler below finds "tmp" or "temp" in the temporary
    // folder's text.
    BB_loeschen->hide();
    A_abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    A_abbrechen->setObjectName(QStringLiteral("A_abbrechen"));

    connect(A_abbrechen, &QPushButton::clicked, this, &TForm3Speicherbasis::A_abbrechenClick);
    // Only a folder for temporary files offers its files for deletion.
    connect(DE_tmp, &kelvo::Ordnerfeld::geaendert, this, [this] {
        const QString text = DE_tmp->Text();
        BB_loeschen->setVisible(text.contains(QLatin1String("tmp")) ||
                                text.contains(QLatin1String("temp")));
    });
}

void TForm3Speicherbasis::formatUndGroesse(const QStringList& formate, int spalten)
{
    // RadioGroup2 and RadioGroup1 stay null until this is called, so format() and groessenwahl()
    // need it to have run first.
    RadioGroup2 = new kelvo::Radiogruppe(QStringLiteral("Typ"), formate, spalten, this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setItemIndex(0);
    RadioGroup1 = new kelvo::Radiogruppe(
        QStringLiteral("Größe ..."),
        {QStringLiteral("Ca. halbe Bildschirmgröße"), QStringLiteral("Ca. Bildschirmgröße"),
         QStringLiteral("Originalgröße"), QStringLiteral("nach Vorgabe ...")},
        1, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The selection comes from the Groessenwahl value, so the order of the four items must match
    // that enum.
    RadioGroup1->setItemIndex(int(kelvo::Groessenwahl::Bildschirm));
}

// The layout is returned without a parent; the caller has to add it to the dialog's own layout.
QGridLayout* TForm3Speicherbasis::ordnerRaster()
{
    auto* ordner = new QGridLayout;
    ordner->addWidget(L_ordner, 0, 0);
    ordner->addWidget(DE_normal, 0, 1);
    ordner->addWidget(m_ok[0], 0, 2);
    ordner->addWidget(L_ordner1, 1, 0);
    ordner->addWidget(DE_tmp, 1, 1);
    ordner->addWidget(m_ok[1], 1, 2);
    ordner->addWidget(BB_loeschen, 1, 3);
    ordner->setColumnStretch(1, 1);
    return ordner;
}

void TForm3Speicherbasis::ordnerVorbelegen()
{
    DE_tmp->setText(kelvo::temporaererBildordner());
    DE_normal->setText(aktueller_Ordner());
}

QString TForm3Speicherbasis::zielordner(bool temporaer) const
{
    return kelvo::mitTrenner(temporaer ? DE_tmp->Text() : DE_normal->Text());
}

kelvo::Bildformat TForm3Speicherbasis::format() const
{
    // With no format checked, the -1 becomes 0, the first format.
    return kelvo::Bildformat(std::max(0, RadioGroup2->ItemIndex()));
}

kelvo::Groessenwahl TForm3Speicherbasis::groessenwahl() const
{
    return kelvo::Groessenwahl(RadioGroup1->ItemIndex());
}

bool TForm3Speicherbasis::alteDateienAnbieten()
{
    // The listing is one string with its file names separated by "\r\n", as the split below shows.
    const QString liste = Dateien_des_Ordners(kelvo::mitTrenner(DE_tmp->Text()));
    if (liste.isEmpty()) {
        Info(QStringLiteral("Keine Dateien im Ordner."));
        return false;
    }
    // Without a deletion service nothing is offered, yet the result is still true because files
    // exist.
    if (kelvo::fensterdienste().dateienLoeschen)
        kelvo::fensterdienste().dateienLoeschen(
            liste.split(QStringLiteral("\r\n")),
            QStringLiteral("\"Alte\" Dateien des temporären Ordner löschen."));
    return true;
}

void TForm3Speicherbasis::A_abbrechenClick()
{
    reject();
}
