/*
 * Eintragsmodell holds the texts shown, the file names and the folder, and serves them as display
 * text and as full path. Dateiliste puts a QListView on it and reads rows, names and paths
 * straight from the model's lists. Each setzen replaces the whole list with a model reset, after
 * which the view's selection and current entry start empty. Selection queries go through the
 * view's selection model and come back top to bottom. Keyboard moves emit geklickt through a
 * queued call, at most one waiting at a time.
 */
#include "widgets/dateiliste.h"

#include "core/einstellungen.h"

#include <QKeyEvent>

#include <algorithm>

namespace kelvo
{

int Eintragsmodell::rowCount(const QModelIndex& parent) const
{
    // A flat list has rows only at the top level, so a valid parent (a child lookup) gets none.
    return parent.isValid() ? 0 : int(m_eintraege.size());
}

QVariant Eintragsmodell::data(const QModelIndex& index, int role) const
{
    // The row is checked against the texts only; namen is read at the same row, which relies on
    // setzen keeping both lists the same length.
    if (!index.isValid() || index.row() >= m_eintraege.size())
        return QVariant();
    // DisplayRole gives the entry passed through einzeilig; UserRole gives folder plus name, e.g.
    // "/bilder/" + "a.jpg" gives "/bilder/a.jpg".
    if (role == Qt::DisplayRole)
        return einzeilig(m_eintraege.at(index.row()));
    if (role == Qt::UserRole)
        return m_ordner + m_namen.at(index.row());
    return QVariant();
}

void Eintragsmodell::setzen(QStringList texte, QStringList namen, QString ordner)
{
    // The assert checks the row-for-row rule only in debug builds.
    Q_ASSERT(texte.size() == namen.size());
    // The reset brackets the swap, so attached views drop their rows and selection before the
    // lists change.
    beginResetModel();
    m_eintraege = std::move(texte);
    m_namen = std::move(namen);
    m_ordner = std::move(ordner);
    endResetModel();
}

Dateiliste::Dateiliste(QWidget* parent) : QListView(parent), m_modell(new Eintragsmodell(this))
{
    // The model is a child of the list, so it goes with it; uniform sizes let the view skip
    // measuring each row.
    setModel(m_modell);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMinimumWidth(100);
    // Mouse clicks and double clicks become this list's own signals; keyboard moves reach geklickt
    // through keyPressEvent.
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
    // value() gives an empty string for a row out of range instead of asserting.
    return m_modell->eintraege().value(i);
}

const QStringList& Dateiliste::dateinamen() const
{
    return m_modell->namen();
}

QString Dateiliste::dateiname(int i) const
{
    return m_modell->namen().value(i);
}

QString Dateiliste::pfad(int i) const
{
    // Out-of-range rows give an empty path rather than the bare folder.
    if (i < 0 || i >= anzahl())
        return QString();
    return m_modell->ordner() + dateiname(i);
}

void Dateiliste::setzen(QStringList texte, QStringList namen, QString ordner)
{
    m_modell->setzen(std::move(texte), std::move(namen), std::move(ordner));
}

void Dateiliste::setzen(QStringList namen)
{
    // Plain names: the text shown equals the name and the folder is empty, so pfad gives the name
    // alone.
    QStringList texte = namen;
    m_modell->setzen(std::move(texte), std::move(namen), QString());
}

void Dateiliste::leeren()
{
    m_modell->setzen(QStringList(), QStringList(), QString());
}

int Dateiliste::itemIndex() const
{
    const QModelIndex i = currentIndex();
    // A caret left on a row that is not selected, after a ctrl-click deselects it for one, counts
    // as no current entry.
    if (!i.isValid() || !selectionModel()->isSelected(i))
        return -1;
    return i.row();
}

void Dateiliste::setItemIndex(int i)
{
    const QModelIndex index = m_modell->index(i, 0);
    // Any i outside 0 … anzahl()-1, -1 included, gives an invalid index; clear() then drops both
    // the selection and the current index, so itemIndex returns -1.
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    // ClearAndSelect drops every other selected row.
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
    // selectedRows comes in the order rows were selected, so it is sorted for top-to-bottom
    // results.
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

QStringList Dateiliste::ausgewaehlteDateinamen() const
{
    QStringList namen;
    for (int zeile : ausgewaehlteZeilen())
        namen.append(dateiname(zeile));
    return namen;
}

QStringList Dateiliste::ausgewaehltePfade() const
{
    QStringList pfade;
    for (int zeile : ausgewaehlteZeilen())
        pfade.append(pfad(zeile));
    return pfade;
}

void Dateiliste::alleAuswaehlen()
{
    selectAll();
}

int Dateiliste::zeileVonName(const QString& name) const
{
    // indexOf compares exactly, case included, and stops at the first match, so a later duplicate
    // is never returned.
    return int(m_modell->namen().indexOf(name));
}

void Dateiliste::keyPressEvent(QKeyEvent* e)
{
    // The current index is taken before the base class handles the key, so only a real move is
    // reported: an arrow at the list's end, or a key that only changes the selection, emits
    // nothing.
    const QModelIndex vorher = currentIndex();
    QListView::keyPressEvent(e);
    // While one report is queued, further moves add none; the queued call reads the current entry
    // as it is when it runs.
    if (currentIndex() == vorher || !currentIndex().isValid() || m_tasteGemeldet)
        return;
    // Reported once the keys already waiting have moved the entry: keys that arrive while
    // the entry is shown (a picture loading) move on together, and the last entry is shown.
    m_tasteGemeldet = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before emitting, so a move made while the handlers run queues a
            // new report.
            m_tasteGemeldet = false;
            if (currentIndex().isValid())
                emit geklickt();
        },
        Qt::QueuedConnection);
}

} // namespace kelvo
