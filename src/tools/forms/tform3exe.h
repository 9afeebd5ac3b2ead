#pragma once
// The table of programs by file extension ("Zuordnung der Dateien"): files the program does
// not show itself are opened with the program of their extension's row; an extension not in
// the table yet gets a free row and the window is shown so that the user picks the program.

#include "tools/programmtabelle.h"

#include <QDialog>

#include <array>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm3exe : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3exe(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    // Rows 1 … 5 at index 0 … 4: extension, program, "Suchen", "Löschen".
    std::array<QLineEdit*, 5> Edita{};
    std::array<QLineEdit*, 5> Editb{};
    std::array<QPushButton*, 5> Buttonc{};
    std::array<QPushButton*, 5> Buttond{};
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    // The file last handed to Mit_Programm_oeffnen.
    QString wartende_Datei;

    // Opens the file with the program of its extension, or shows the table for it.
    void Mit_Programm_oeffnen(const QString& pfad);
    // The table from the main menu: only edited, nothing is started.
    void MI_DateizuordnungstablelleClick();

    // The rows as the fields hold them.
    kelvo::Programmtabelle tabelle() const;

    void done(int ergebnis) override;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void ButtoncClick(int zeile);
    void ButtondClick(int zeile);

private:
    void tabelleZeigen(const kelvo::Programmtabelle& t);
    void anzeigen(bool fuerDatei);
    // A chosen program file from the dialog; empty after "Abbrechen".
    QString programmWaehlen(const QString& titel, const QString& vorschlag);
    // The rows as they were when the window was shown, and which were deleted since.
    kelvo::Programmtabelle m_vorher;
    std::array<bool, 5> m_geloescht{};
    bool m_fuerDatei = false;
};

// Starts the program the table assigns to the file's extension, without waiting for it.
void Mit_Programm_oeffnen(const QString& pfad);
// Starts programm (an executable or a desktop entry) with the file; failures are reported.
bool Programm_mit_Datei_starten(const QString& programm, const QString& datei);

// Created once at start with the other windows, in their fixed order.
inline TForm3exe* Form3exe = nullptr;
