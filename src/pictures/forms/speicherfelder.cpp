#include "pictures/forms/speicherfelder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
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
    return m_gruppe->checkedId();
}

void Radiogruppe::setItemIndex(int i)
{
    if (QAbstractButton* knopf = m_gruppe->button(i))
        knopf->setChecked(true);
}

} // namespace kelvo
