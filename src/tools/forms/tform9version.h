#pragma once
// "Über kelvo": the version, where the running program file lies, the maker's notice and the
// ways to the maker's web site, where a new version is looked for and downloaded by the user.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm9version : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9version(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* L_version = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* L_gespeichert = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

    // The texts of this run, then the window modally.
    void Versionsfenster_zeigen(const QString& version);

    // A page of the maker's site by its path ("/kelvo.html").
    static QString seite(const QString& pfad);
    // The download page, told the program folder (without its trailing separator).
    static QString downloadadresse(const QString& ordner);

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
};

// The version text of this build.
QString Versionstext();

// Created once at start with the other windows, in their fixed order.
inline TForm9version* Form9version = nullptr;
