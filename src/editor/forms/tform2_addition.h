#pragma once
// The small window that F4 in the editor fills: the amount read last and the running total.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TForm2_addition : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2_addition(QWidget* parent = nullptr);

    QLineEdit* E_betrag = nullptr;
    QLineEdit* E_summe = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;

    // Adds the amount to the total and shows both; the total goes into the clipboard.
    void addieren(double betrag);

public slots:
    void Button1Click();
};

inline TForm2_addition* Form2_addition = nullptr;
