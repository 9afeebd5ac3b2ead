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

    // Shows the lines of the UTF-8 text trimmed and numbered, each with the number of its
    // next equal line.
    void zeigen(QByteArrayView text);
};

inline TForm9gleicheZeilen* Form9gleicheZeilen = nullptr;
