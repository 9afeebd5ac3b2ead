#pragma once
// Renaming selected files of one folder: the old names on the left, the new names as editable
// lines on the right (line i belongs to the same file), or a numbered series made by the
// window. Every new name is simplified before the file is renamed; no file is ever replaced.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm4umbenennen : public QDialog
{
    Q_OBJECT
public:
    explicit TForm4umbenennen(QWidget* parent = nullptr);

    QLineEdit* E_dir = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* M_alt = nullptr;
    QPlainTextEdit* M_alt_ext = nullptr;
    QPlainTextEdit* M_neu = nullptr;
    QCheckBox* CB_ext = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* B_umnummerieren = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // What the main window does before showing the window: the folder (with its trailing
    // separator) and the file names of the selected entries, top to bottom.
    void Fuellen(const QString& ordner, const QStringList& dateinamen);

public slots:
    void Button1Click();
    void Button2Click();
    void CB_extClick();
    void Button4Click();
    void B_umnummerierenClick();
    void Edit1Exit();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The names (without extension) and the extensions of the files the window was filled
    // with; line i of the memos stands for entry i.
    QStringList m_namen;
    QStringList m_endungen;
};

// Created once at start with the other windows, in their fixed order.
inline TForm4umbenennen* Form4umbenennen = nullptr;
