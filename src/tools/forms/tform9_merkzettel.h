#pragma once
// The notes window: up to 100 lines kept in the settings, shown at start when not empty.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm9_Merkzettel : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9_Merkzettel(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    // Fills the memo from the settings "Merkzettel0" ... "Merkzettel99".
    void laden();
    int zeilenzahl() const;

public slots:
    void Button1Click();
    void Button2Click();
};

// Created once at start with the other windows, in their fixed order.
inline TForm9_Merkzettel* Form9_Merkzettel = nullptr;
