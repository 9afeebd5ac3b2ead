#pragma once
// Programmer's window: any file as the hex text of a string constant, 61 bytes a line.

#include <QDialog>

class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm9binaer : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9binaer(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPushButton* B_exe = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    // Converts the file into Memo1; what "Exe-Datei einlesen" does with the chosen file.
    void Datei_umwandeln(const QString& pfad);

public slots:
    void Button1Click();
    void B_exeClick();
};

// Created once at start with the other windows, in their fixed order.
inline TForm9binaer* Form9binaer = nullptr;
