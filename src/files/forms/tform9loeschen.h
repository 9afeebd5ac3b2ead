#pragma once
// The delete window: every command that deletes files in bulk hands it a list of full paths.
// The user moves them into the program's own bin (undoable) or deletes them for good.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm9loeschen : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9loeschen(QWidget* parent = nullptr);

    QPushButton* B_Abbruch = nullptr;
    // A toggle button whose pressed look has no meaning.
    QPushButton* L_endgueltig = nullptr;
    QPushButton* B_in_Papierkorb = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* B_oeffnen = nullptr;
    // Shows the hand-over list, one full path a line, read-only for the user.
    QPlainTextEdit* Memo1 = nullptr;

    // Replaces the list by the paths, in their order.
    void Liste_setzen(const QStringList& pfade);
    // The paths as handed over: a line break inside a file name is part of that name, so the
    // list is never read back from the memo's lines.
    QStringList Liste() const;

public slots:
    void B_AbbruchClick();
    void L_endgueltigClick();
    void B_in_PapierkorbClick();
    void B_oeffnenClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int ergebnis) override;

private:
    void FormClose();
    QStringList m_pfade;
};

// What a deleting command does: fill the list with the full paths, set the caption when one
// is given (else the window keeps "Dateien löschen"), show the window modally. The caller
// re-reads its own lists afterwards; it does not learn what the user chose.
void Dateien_loeschen(const QStringList& pfade, const QString& titel = QString());

// Created once at start with the other windows, in their fixed order.
inline TForm9loeschen* Form9loeschen = nullptr;
