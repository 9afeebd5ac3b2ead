#pragma once
// A small window for trying things out: "OK" lists the fractions close to 500 cents.

#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TForm99test : public QDialog
{
    Q_OBJECT
public:
    explicit TForm99test(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

public slots:
    // Appends a run of the search; earlier runs stay in the memo.
    void Button1Click();
};

// Created once at start with the other windows, in their fixed order.
inline TForm99test* Form99test = nullptr;
