#pragma once
// The list of the editor's lines, each with its number and the number of the next equal line
// below it.

#include <QDialog>

class QsciScintilla;
class QPushButton;

class TForm9gleicheZeilen : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9gleicheZeilen(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QsciScintilla* Memo1 = nullptr;

    // Shows the (trimmed) lines numbered, each with the number of its next equal line.
    void zeigen(const QStringList& zeilen);
    // Numbers the lines that stand in the memo.
    void gleicheZeilensuchen();

private:
    void liste(const QString& text);
};

inline TForm9gleicheZeilen* Form9gleicheZeilen = nullptr;
