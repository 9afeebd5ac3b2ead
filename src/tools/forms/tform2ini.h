#pragma once
// The settings as text: every line key=value of the settings list in one memo, to read and
// change; saving replaces the list and the settings file at once.

#include <QDialog>
#include <QList>
#include <QStringList>

#include <utility>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TForm2Ini : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2Ini(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // "Ortsangaben in Kopien behalten": shows and sets that setting's line in the memo.
    QCheckBox* CB_gps_behalten = nullptr;

    // Puts the whole settings list into the memo and shows the window (not modal). A line that
    // the memo would show as two (it holds U+2028 or U+2029, put into the file by hand) is
    // held back with a message and saved again as it was.
    void zeigen();
    // The memo's lines as the settings list takes them, each character as it stands (no
    // separator or no-break space turned into another): a line break after the last line
    // opens no line of its own.
    QStringList zeilen() const;

public slots:
    // "OK": asks whether to save when the memo was changed, then closes.
    void Button1Click();
    // "So abspeichern". True when the settings file was written.
    bool Button2Click();
    // The box puts the setting's line into the memo or takes it out; it is saved as any other
    // change of the memo.
    void CB_gps_behaltenClick(bool an);

protected:
    void reject() override;

private:
    // Asks "So abspeichern?" when the memo was changed and saves on "Ja". False when the
    // answer was "Ja" but the file could not be written: the window then stays open.
    bool nachfragen();
    // The box follows the memo's line of its setting.
    void boxAbgleichen();

    // The held-back lines by their place in the list.
    QList<std::pair<qsizetype, QString>> m_zurueckgehalten;
};

// Created once at start with the other windows, in their fixed order.
inline TForm2Ini* Form2Ini = nullptr;
