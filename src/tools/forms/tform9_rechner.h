#pragma once
// The calculator window: one typed expression, its result as a decimal number and a short
// fraction, and a log of every calculation of the run.

#include <QDialog>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm9_Rechner : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9_Rechner(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLineEdit* E_ein = nullptr;
    QPushButton* B_close = nullptr;
    QPushButton* B_bsp = nullptr;
    QPushButton* B_log = nullptr;
    QPushButton* B_frage = nullptr;
    QPushButton* B_rechne = nullptr;
    QLineEdit* E_aus = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    // Before showing: an empty input gets the stored expression or the first example.
    void oeffnenVorbereiten();
    bool logSichtbar() const { return m_logSichtbar; }
    // Outer height with the log hidden: the input rows and a small margin.
    int minimaleHoehe() const;

public slots:
    // Enter in the input field calculates.
    void E_einKeyPress();
    void B_rechneClick();
    void B_closeClick();
    void B_bspClick();
    void B_logClick();
    void B_frageClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void hoeheSetzen(int aussenHoehe);
    int grosseHoehe() const;

    bool m_logSichtbar = false;
    bool m_ersterAnstrich = true;
};

// Menu "Extras" -> "Rechner": fills an empty input and shows the calculator modally.
void MI_rechnerClick();

// Created once at start with the other windows, in their fixed order.
inline TForm9_Rechner* Form9_Rechner = nullptr;
