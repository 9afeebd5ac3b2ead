#pragma once
// The short manual, shown beside the main window: how the explorer's columns and context menus
// are used to find, select, rename and copy pictures.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

class TForm1hilfe : public QDialog
{
    Q_OBJECT
public:
    explicit TForm1hilfe(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QLabel* Panel3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Panel4 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QLabel* Panel5 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;

public slots:
    void Button1Click();
};

// Created once at start with the other windows, in their fixed order.
inline TForm1hilfe* Form1hilfe = nullptr;
