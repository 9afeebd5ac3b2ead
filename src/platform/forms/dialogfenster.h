#pragma once
// The five small windows every part of the program uses for questions, input, messages and
// notices. They are created at start and reused for every call.

#include <QDialog>
#include <QList>

#include <functional>
#include <utility>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TForm9frage : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9frage(QWidget* parent = nullptr);
    // Shows the question modally; true for "Ja". Closing by the title bar answers "Nein".
    bool fragen(const QString& frage, const QString& details);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

private:
    bool m_antwort = false;
};

class TForm9frage_abbruch : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9frage_abbruch(QWidget* parent = nullptr);
    // 0 "Ja", 1 "Nein", 2 "Abbrechen"; closing by the title bar answers "Abbrechen".
    int fragen(const QString& text, int links, int oben, bool zweitmonitor, int zweitmonitorLinks);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* B_ja = nullptr;
    QPushButton* B_nein = nullptr;
    QPushButton* B_abbrechen = nullptr;

private:
    int m_antwort = 2;
};

class TForm9eingabe : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9eingabe(QWidget* parent = nullptr);
    // true for "OK"; text takes the field's content in every case.
    bool eingeben(QString& text, const QString& hinweis);

    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool m_antwort = false;
};

class TForm9info : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9info(QWidget* parent = nullptr);
    // Shows text modally. breite/hoehe of 0 size the window to the number of text lines.
    void zeigen(const QString& text, const QString& titel, const QString& kennzeichen, int breite,
                int hoehe, int bildschirmHoehe, bool zweitmonitor, int zweitmonitorLinks);

    QPlainTextEdit* M_info = nullptr;
    // Font size of the text in points; 0 is the default size.
    void Schrift_setzen(int groesse);
    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit1 = nullptr;

private:
    bool m_fuellen = false;
};

class TForm9einblenden : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9einblenden(QWidget* parent = nullptr);
    // Shows the notice for ms milliseconds and returns at once: the program paints and answers
    // meanwhile. A notice asked for while one is up follows it, each for its own time.
    void einblenden(const QString& text, int ms);
    // Runs danach once no notice is up any more; at once when none is.
    void nachHinweisen(std::function<void()> danach);

    QLabel* L_einblenden = nullptr;

private:
    void naechster();

    QTimer* m_uhr = nullptr;
    QList<std::pair<QString, int>> m_warteschlange;
    QList<std::function<void()>> m_danach;
};

namespace kelvo
{
// Number of lines a plain text takes when wrapped into a text field of the given width.
int angezeigteZeilen(const QPlainTextEdit* memo, const QString& text, int breite);
} // namespace kelvo

// Created once at start with the other windows, in their fixed order.
inline TForm9frage* Form9frage = nullptr;
inline TForm9frage_abbruch* Form9frage_abbruch = nullptr;
inline TForm9eingabe* Form9eingabe = nullptr;
inline TForm9info* Form9info = nullptr;
inline TForm9einblenden* Form9einblenden = nullptr;
