#include "widgets/dateiliste.h"

#include "core/ordner.h"

#include <QKeyEvent>

#include <algorithm>

namespace kelvo
{

int Eintragsmodell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_eintraege.size());
}

QVariant Eintragsmodell::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_eintraege.size())
        return QVariant();
    return m_eintraege.at(index.row());
}

void Eintragsmodell::setzen(QStringList eintraege)
{
    beginResetModel();
    m_eintraege = std::move(eintraege);
    endResetModel();
}

void Eintragsmodell::einfuegen(int zeile, const QString& eintrag)
{
    beginInsertRows(QModelIndex(), zeile, zeile);
    m_eintraege.insert(zeile, eintrag);
    endInsertRows();
}

Dateiliste::Dateiliste(QWidget* parent) : QListView(parent), m_modell(new Eintragsmodell(this))
{
    setModel(m_modell);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMinimumWidth(100);
    connect(this, &QAbstractItemView::clicked, this, &Dateiliste::geklickt);
    connect(this, &QAbstractItemView::doubleClicked, this, &Dateiliste::doppelgeklickt);
}

int Dateiliste::anzahl() const
{
    return int(m_modell->eintraege().size());
}

const QStringList& Dateiliste::eintraege() const
{
    return m_modell->eintraege();
}

QString Dateiliste::eintrag(int i) const
{
    return m_modell->eintraege().value(i);
}

void Dateiliste::setzen(QStringList sortiert)
{
    m_modell->setzen(std::move(sortiert));
}

void Dateiliste::leeren()
{
    m_modell->setzen(QStringList());
}

int Dateiliste::hinzufuegen(const QString& eintrag)
{
    const QStringList& alle = m_modell->eintraege();
    const int zeile =
        int(std::upper_bound(alle.begin(), alle.end(), eintrag, eintragVor) - alle.begin());
    m_modell->einfuegen(zeile, eintrag);
    return zeile;
}

int Dateiliste::itemIndex() const
{
    const QModelIndex i = currentIndex();
    if (!i.isValid() || !selectionModel()->isSelected(i))
        return -1;
    return i.row();
}

void Dateiliste::setItemIndex(int i)
{
    const QModelIndex index = m_modell->index(i, 0);
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

bool Dateiliste::istAusgewaehlt(int i) const
{
    return selectionModel()->isSelected(m_modell->index(i, 0));
}

void Dateiliste::auswaehlen(int i, bool ausgewaehlt)
{
    const QModelIndex index = m_modell->index(i, 0);
    if (index.isValid())
        selectionModel()->select(index, ausgewaehlt ? QItemSelectionModel::Select
                                                    : QItemSelectionModel::Deselect);
}

QList<int> Dateiliste::ausgewaehlteZeilen() const
{
    QList<int> zeilen;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        zeilen.append(i.row());
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

QStringList Dateiliste::ausgewaehlteEintraege() const
{
    QStringList texte;
    for (int zeile : ausgewaehlteZeilen())
        texte.append(eintrag(zeile));
    return texte;
}

void Dateiliste::alleAuswaehlen()
{
    selectAll();
}

int Dateiliste::zeileVonName(const QString& name) const
{
    static const QString trenner = QStringLiteral(" | ");
    const QStringList& alle = m_modell->eintraege();
    for (int i = 0; i < alle.size(); ++i) {
        const QString& e = alle[i];
        const qsizetype t = e.indexOf(trenner);
        const QStringView dateiname = t < 0 ? QStringView(e) : QStringView(e).mid(t + 3);
        if (dateiname == name)
            return i;
    }
    return -1;
}

void Dateiliste::keyPressEvent(QKeyEvent* e)
{
    const QModelIndex vorher = currentIndex();
    QListView::keyPressEvent(e);
    if (currentIndex() == vorher || !currentIndex().isValid() || m_tasteGemeldet)
        return;
    // Reported once the keys already waiting have moved the entry: keys that arrive while
    // the entry is shown (a picture loading) move on together, and the last entry is shown.
    m_tasteGemeldet = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tasteGemeldet = false;
            if (currentIndex().isValid())
                emit geklickt();
        },
        Qt::QueuedConnection);
}

} // namespace kelvo
