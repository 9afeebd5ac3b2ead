#pragma once
// What the two save dialogs share: a folder field with a chooser button, a titled group of
// radio buttons that is read and set by the number of its item, and the form part for folder,
// format and size.

#include "pictures/kopien.h"

#include <QDialog>
#include <QGroupBox>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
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

// The form part of both save dialogs: the target folder and the temporary folder, each with
// its OK button, the button that offers the temporary folder's files for deletion, "Abbrechen",
// and the choices of format and size.
class TForm3Speicherbasis : public QDialog
{
    Q_OBJECT
public:
    QLabel* L_ordner = nullptr;
    kelvo::Ordnerfeld* DE_normal = nullptr;
    QLabel* L_ordner1 = nullptr;
    kelvo::Ordnerfeld* DE_tmp = nullptr;
    QToolButton* BB_loeschen = nullptr;
    QPushButton* A_abbrechen = nullptr;
    kelvo::Radiogruppe* RadioGroup2 = nullptr;
    kelvo::Radiogruppe* RadioGroup1 = nullptr;

public slots:
    void A_abbrechenClick();

protected:
    // Makes the folder rows and "Abbrechen"; okNormal and okTemporaer name the OK buttons.
    TForm3Speicherbasis(const char* okNormal, const char* okTemporaer, QWidget* parent);
    // The OK button of the target folder, or of the temporary folder.
    QPushButton* okKnopf(bool temporaer) const { return m_ok[temporaer ? 1 : 0]; }
    // Makes the two choices, after the dialog's own controls that come before them in the
    // focus order: the format (formate, in that many columns; the first chosen) and the size
    // ("Ca. Bildschirmgröße" chosen).
    void formatUndGroesse(const QStringList& formate, int spalten);
    // The two folder rows, laid out.
    QGridLayout* ordnerRaster();
    // The temporary folder and the folder the main window shows.
    void ordnerVorbelegen();
    QString zielordner(bool temporaer) const;
    kelvo::Bildformat format() const;
    kelvo::Groessenwahl groessenwahl() const;
    // Offers the files of the temporary folder to the deletion window; false (and a message)
    // when it has none.
    bool alteDateienAnbieten();

private:
    QPushButton* m_ok[2] = {};
};
