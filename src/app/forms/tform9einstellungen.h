#pragma once
// The settings window: the program's choices that are more than a line of the settings file
// (Extras → Einstellungen), each written to the settings list on "OK".

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

class TForm9einstellungen : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9einstellungen(QWidget* parent = nullptr);

    // "wie Bildbetrachter" (no name) or a screen by its name.
    QComboBox* CB_diashow_bildschirm = nullptr;
    QSpinBox* SE_diashow_sekunden = nullptr;
    QCheckBox* CB_diashow_ueberblenden = nullptr;
    QPushButton* B_ok = nullptr;
    QPushButton* B_abbrechen = nullptr;

    // Fills the fields from the settings and the connected screens and shows the window.
    void zeigen();

public slots:
    void B_okClick();
};

// Created when first asked for, owned by the main window.
void Einstellungsfenster_zeigen();
inline TForm9einstellungen* Form9einstellungen = nullptr;
