#pragma once
// The bin manager: lists what lies in the program's own bin, pictures apart, and lets the
// user search, preview, restore and finally delete it.

#include "files/papierkorb_verwaltung.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;

class TForm2papierkorb : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2papierkorb(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button5 = nullptr;
    QLineEdit* E_suchen = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Panel3 = nullptr;
    QSplitter* Splitter1 = nullptr;
    // Each row shows a name; the file it stands for in the bin is the row's Qt::UserRole.
    QListWidget* ListBox_bild = nullptr;
    QListWidget* ListBox_text = nullptr;

    // Shows the bin's files in the two lists.
    void einlesen();

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Edit1Change();
    void Button5Click();
    void ListBox_bildDblClick();

private:
    // The selected entries, the picture list first, each top to bottom.
    QList<kelvo::Papierkorbeintrag> ausgewaehlt() const;
    void auswaehlen(const QString& suchtext);
};

// Fills the manager's lists from the bin.
void Papierkorb_einlesen();

// The main window's "Papierkorb bearbeiten": reads the bin and shows the manager modally.
void MI_papierkorbClick();

// Created once at start with the other windows, in their fixed order.
inline TForm2papierkorb* Form2papierkorb = nullptr;
