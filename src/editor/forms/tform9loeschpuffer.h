#pragma once
// The line buffer beside the editor: lines parked from the editor text at the end of a memo
// and taken back from its end, a stack the user may also edit by hand.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm9loeschpuffer : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9loeschpuffer(QWidget* parent = nullptr);

    QPushButton* B_in_loeschpuffer = nullptr;
    QPushButton* B_belassen_loeschpffer = nullptr;
    QPushButton* B_intext = nullptr;
    QPushButton* B_intextaberimloeschpufferbelassen = nullptr;
    QPushButton* B_loeschpufferloeschen = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    // The buffer's lines, the last one on top of the stack.
    QStringList Loeschpuffer() const;

public slots:
    void B_in_loeschpufferClick();
    void B_intextaberimloeschpufferbelassenClick();
    void B_loeschpufferloeschenClick();

private:
    void pufferSetzen(const QStringList& zeilen);
};

inline TForm9loeschpuffer* Form9loeschpuffer = nullptr;
