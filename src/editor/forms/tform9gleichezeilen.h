#pragma once
// The list of the editor's lines, each with its number and the number of the next equal line
// below it.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TForm9gleicheZeilen : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9gleicheZeilen(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    // Fills the memo with the (trimmed) lines, numbers them and shows the window.
    void zeigen(const QStringList& zeilen);
    void gleicheZeilensuchen();
};

inline TForm9gleicheZeilen* Form9gleicheZeilen = nullptr;
