#pragma once
// The colour and font dialog of the editor: choices for a styled span or div element. The
// choices stay as the user left them until the program ends.

#include "editor/markup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TForm9Farbe : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9Farbe(QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was closed with "OK".
    bool ausfuehren();
    // The choices as they stand.
    kelvo::Farbauswahl auswahl() const;

    QLabel* L_schriftfarbe = nullptr;
    QComboBox* CB_schriftfarbe = nullptr;
    QLabel* L_hintergrundfarbe = nullptr;
    QComboBox* CB_hintergrundfarbe = nullptr;
    QLabel* L_schriftgroesse = nullptr;
    QComboBox* CB_schriftgroesse = nullptr;
    QLabel* L_schriftart = nullptr;
    QComboBox* CB_schriftart = nullptr;
    QRadioButton* RB_span = nullptr;
    QRadioButton* RB_div = nullptr;
    QCheckBox* CB_mitte = nullptr;
    QCheckBox* CB_rechts = nullptr;
    QCheckBox* CB_rahmen = nullptr;
    QCheckBox* CB_nachrechts = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

// Created once at start with the other windows, in their fixed order.
inline TForm9Farbe* Form9Farbe = nullptr;
