#pragma once
// A sorted list of file entries with multi-selection, as the main window shows the pictures
// and the other files of a folder. A folder of many thousand files is listed often, so the
// entries live in string lists behind a plain model, every row has the same height, and the
// list is replaced as a whole. Each row keeps the name of its file beside the text shown (a
// name may hold "|", "*", blanks and line breaks), and gives its full path as Qt::UserRole.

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
    const QStringList& namen() const { return m_namen; }
    const QString& ordner() const { return m_ordner; }
    // texte and namen hold one entry per row; ordner ends with a separator.
    void setzen(QStringList texte, QStringList namen, QString ordner);

private:
    QStringList m_eintraege;
    QStringList m_namen;
    QString m_ordner;
};

class Dateiliste : public QListView
{
    Q_OBJECT
public:
    explicit Dateiliste(QWidget* parent = nullptr);

    int anzahl() const;
    // The texts shown.
    const QStringList& eintraege() const;
    QString eintrag(int i) const;
    // The file of a row: its name, and its path in the folder listed.
    const QStringList& dateinamen() const;
    QString dateiname(int i) const;
    QString pfad(int i) const;

    // Replaces all entries by the files of ordner (with a trailing separator): their texts
    // already in list order and, row by row, their names.
    void setzen(QStringList texte, QStringList namen, QString ordner);
    // The same for entries shown as their plain names, of no folder.
    void setzen(QStringList namen);
    void leeren();

    // The current entry: the row with the caret when it is selected, else -1.
    int itemIndex() const;
    // Makes row i the current entry, selects it alone and scrolls it into view; -1 clears.
    void setItemIndex(int i);

    bool istAusgewaehlt(int i) const;
    void auswaehlen(int i, bool ausgewaehlt);
    // Selected rows, their texts, their file names and paths, top to bottom.
    QList<int> ausgewaehlteZeilen() const;
    QStringList ausgewaehlteEintraege() const;
    QStringList ausgewaehlteDateinamen() const;
    QStringList ausgewaehltePfade() const;
    void alleAuswaehlen();

    // First row whose file name equals name exactly; -1 if none.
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
