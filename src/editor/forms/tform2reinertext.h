#pragma once
// The byte view: a file's first byte values and its bytes with control characters made
// visible, for files that are no plain text.

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm2reinerText : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2reinerText(QWidget* parent = nullptr);

    // Reads pfad into the two memos and shows the window modally.
    void Bytes_zeigen(const QString& pfad);
    // Reads pfad into the two memos; after every 50 blocks of 64 KiB the window shows what it
    // has and asks whether to go on. A file that cannot be opened leaves both memos empty.
    void Bytes_einlesen(const QString& pfad);

    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* M_nr = nullptr;
    QPlainTextEdit* M_text = nullptr;
};

// The byte view of a file (the main window's "Ausgewählte Datei Byte für Byte einlesen").
void Bytes_zeigen(const QString& pfad);

// Created once at start with the other windows, in their fixed order.
inline TForm2reinerText* Form2reinerText = nullptr;
