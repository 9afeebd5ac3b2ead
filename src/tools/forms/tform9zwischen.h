#pragma once
// The clipboard store: four texts kept at hand beside the system clipboard and between runs,
// the clipboard text as it was when the window was opened, and the first store as a string
// literal for Pascal source. Shown non-modally, on top of all windows.

#include <QDialog>

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

class TForm9zwischen : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9zwischen(QWidget* parent = nullptr);
    ~TForm9zwischen() override;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* Memo5 = nullptr;
    QSplitter* Splitter = nullptr;
    // Stores 1 … 4 at index 0 … 3, with their buttons "ZA=>" (B11 …) and "ZA<=" (B12 …).
    std::array<QPlainTextEdit*, 4> Memo{};
    std::array<QPushButton*, 4> Bx1{};
    std::array<QPushButton*, 4> Bx2{};

    // Loads the stores that have a file and the clipboard's text, and shows the window.
    void Zwischenablagen_zeigen();
    // At program end (should the window not be closed then): the stores changed since they
    // were last read or written are saved.
    void FormDestroy();

    void done(int ergebnis) override;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

private:
    void speichern(int k);
    // Each store's text as last read from or written to its file.
    std::array<QString, 4> m_gespeichert;
    bool m_beendet = false;
    bool m_dienst = false;
};

// Created once at start with the other windows, in their fixed order.
inline TForm9zwischen* Form9zwischen = nullptr;
