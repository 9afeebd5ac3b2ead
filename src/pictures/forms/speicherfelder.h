#pragma once
// Controls shared by the two save dialogs: a folder field with a chooser button and a titled
// group of radio buttons that is read and set by the number of its item.

#include <QGroupBox>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QToolButton;

namespace kelvo
{

class Ordnerfeld : public QWidget
{
    Q_OBJECT
public:
    explicit Ordnerfeld(QWidget* parent = nullptr);
    QString Text() const;
    void setText(const QString& text);
    QLineEdit* feld() const { return m_feld; }

signals:
    // Every change of the text, by the user, the chooser or the program.
    void geaendert();

private:
    QLineEdit* m_feld = nullptr;
    QToolButton* m_waehlen = nullptr;
};

class Radiogruppe : public QGroupBox
{
    Q_OBJECT
public:
    Radiogruppe(const QString& titel, const QStringList& eintraege, int spalten,
                QWidget* parent = nullptr);
    int ItemIndex() const;
    // Sets the choice without a click.
    void setItemIndex(int i);
    QStringList Items() const { return m_eintraege; }

signals:
    // The user chose an item.
    void geklickt(int i);

private:
    QButtonGroup* m_gruppe = nullptr;
    QStringList m_eintraege;
};

} // namespace kelvo
