#pragma once
// Printing the current picture on an A4 page, portrait or landscape, at a percentage of the
// page width, keeping its proportions.

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace kelvo
{

// Size of a picture bild printed at the fraction f of the page width on a page of the size
// seite (printer pixels); fitted to the page height at that fraction where it would be taller.
QSize druckgroesse(QSize bild, double f, QSize seite);

// The printer a job goes to: the default printer, or the one chosen in the print dialog where
// there is none; null when the dialog is cancelled. Tests set their own.
using Druckerwahl = std::function<std::unique_ptr<QPrinter>()>;
void setzeDruckerwahl(Druckerwahl wahl);

} // namespace kelvo

class TForm2drucken : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2drucken(QWidget* parent = nullptr);
    ~TForm2drucken() override;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* L_Bildmasse = nullptr;
    QRadioButton* RB_hoch = nullptr;
    QRadioButton* RB_breit = nullptr;

    // Fills the size line and shows the window modally.
    void Drucken_oeffnen();
    // Where the last job put the picture on its page (printer pixels).
    QRect gedruckt;

public slots:
    void Button1Click();
    void Button2Click();
};

inline TForm2drucken* Form2drucken = nullptr;
