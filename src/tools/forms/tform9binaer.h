#pragma once
// Programmer's window: any file as the hex text of a string constant, 61 bytes a line.

#include <QDialog>

class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvo
{
class Stapellauf;
struct Hexkonstante;
} // namespace kelvo

class TForm9binaer : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9binaer(QWidget* parent = nullptr);
    ~TForm9binaer() override;

    QPushButton* Button1 = nullptr;
    QPushButton* B_exe = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    // Converts the file into Memo1; what "Exe-Datei einlesen" does with the chosen file. The
    // file is read on a worker: the call returns at once, and the memo is filled at the end.
    void Datei_umwandeln(const QString& pfad);
    // A file is being read.
    bool laeuft() const { return m_lauf != nullptr; }

public slots:
    void Button1Click();
    void B_exeClick();

private:
    void umgewandelt(const kelvo::Hexkonstante& hex);

    kelvo::Stapellauf* m_lauf = nullptr;
};

// Created once at start with the other windows, in their fixed order.
inline TForm9binaer* Form9binaer = nullptr;
