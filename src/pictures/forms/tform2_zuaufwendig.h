#pragma once
// The small window that holds back a picture file larger than the limit until the user
// asks for it.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class Tform2_zuaufwendig : public QDialog
{
    Q_OBJECT
public:
    explicit Tform2_zuaufwendig(QWidget* parent = nullptr);

    QLabel* Label4 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label6 = nullptr;

    // "### ### ##0.###": blanks where digits are missing, up to three decimals, comma.
    static QString megabyteText(qint64 bytes);

public slots:
    void Button1Click();
    void Label6Click();
    void FormClick();

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Created once at start with the other windows, in their fixed order.
inline Tform2_zuaufwendig* form2_zuaufwendig = nullptr;
