#pragma once
// A sorted list of file entries with multi-selection, as the main window shows the pictures
// and the other files of a folder. A folder of many thousand files is listed often, so the
// entries live in one string list behind a plain model, every row has the same height, and
// the list is replaced as a whole.

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

namespace kelvo
{

class Eintragsmodell : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const QStringList& eintraege() const { return m_eintraege; }
    void setzen(QStringList eintraege);
    void einfuegen(int zeile, const QString& eintrag);

private:
    QStringList m_eintraege;
};

class Dateiliste : public QListView
{
    Q_OBJECT
public:
    explicit Dateiliste(QWidget* parent = nullptr);

    int anzahl() const;
    const QStringList& eintraege() const;
    QString eintrag(int i) const;

    // Replaces all entries by a list already in list order (kelvo::eintraegeSortieren).
    void setzen(QStringList sortiert);
    void leeren();
    // Puts one entry in its sorted place; returns its row.
    int hinzufuegen(const QString& eintrag);

    // The current entry: the row with the caret when it is selected, else -1.
    int itemIndex() const;
    // Makes row i the current entry, selects it alone and scrolls it into view; -1 clears.
    void setItemIndex(int i);

    bool istAusgewaehlt(int i) const;
    void auswaehlen(int i, bool ausgewaehlt);
    // Selected rows and their entries, top to bottom.
    QList<int> ausgewaehlteZeilen() const;
    QStringList ausgewaehlteEintraege() const;
    void alleAuswaehlen();

    // First row whose file name (Dateiname_aus_Eintrag) equals name exactly; -1 if none.
    int zeileVonName(const QString& name) const;

signals:
    // The user clicked an entry or moved the current entry with the keyboard (reported once
    // the keys waiting are handled).
    void geklickt();
    void doppelgeklickt();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Eintragsmodell* m_modell;
    bool m_tasteGemeldet = false;
};

} // namespace kelvo
