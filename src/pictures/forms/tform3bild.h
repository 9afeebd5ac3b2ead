#pragma once
// The crop tool: the current picture as large as the screen allows, a rectangle marked with
// two handles (freely or in a fixed proportion) and cut out at full resolution, and the start
// of the extended editing in the picture editor program.

#include "pictures/forms/tform2bild.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvo
{

class Bearbeitungslauf;

// Size at which the crop tool shows a picture of the size bild on a screen of the size
// schirm: a picture taller than wide fills the screen height, any other the screen width (it
// may then stand over the lower edge). Without vergroessern neither side exceeds the
// picture's own. Integer arithmetic, truncating; an empty picture counts as 100 x 100.
QSize schneidGroesse(QSize bild, QSize schirm, bool vergroessern);

// The rectangle of the picture voll that the corners p1 (top left) and p2 (bottom right,
// exclusive) mark on it shown at the size anzeige: scaled by the heights, each edge rounded
// to the nearest pixel (halves to even), crossed corners taken in order, kept inside the
// picture. Empty when less than a pixel remains.
QRect schnittRechteck(QPoint p1, QPoint p2, QSize anzeige, QSize voll);

// The proportion z : n of the two fields, or none (false) when either is no integer or zero.
bool proportion(const QString& z, const QString& n, int& zaehler, int& nenner);

} // namespace kelvo

class TForm3bild : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3bild(QWidget* parent = nullptr);
    ~TForm3bild() override;

    QFrame* Panel1 = nullptr;
    QPushButton* B_OK = nullptr;
    QPushButton* B_abbruch = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* B_Wiederherstellung = nullptr;
    QPushButton* B_schneiden = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* CB_breitformat = nullptr;
    QCheckBox* CB_hochformat = nullptr;
    QLineEdit* E_z = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* E_n = nullptr;
    QPushButton* B_farbe = nullptr;
    QLabel* L_masse_des_ausgeschnittenen = nullptr;
    kelvo::Vollbild* Image1 = nullptr;
    QFrame* P_linksoben = nullptr;
    QFrame* P_rechtsunten = nullptr;
    QFrame* P_hor_oben = nullptr;
    QFrame* P_hor_links = nullptr;
    QFrame* P_hor_unten = nullptr;
    QFrame* P_hor_rechts = nullptr;

    // The picture as it was when the tool was opened or before the last cut, and the picture
    // worked on (after a cut the cut-out), both at full resolution.
    QImage Sicherung;
    QImage Arbeitsbild;

    // Height of the toolbar and size of a handle.
    int T() const;
    int h() const;
    // Size of the picture shown in Image1.
    QSize gezeigt() const;

    void Bildschneiden_oeffnen(const QImage& bild);
    void Schneidmodus_ein();
    void Schneidmodus_aus();
    void Balken_setzen();
    void Arbeitsbild_zeigen(const QImage& bild, bool vergroessern);
    // Runs the picture editor program on Bildpuffer1 ("erweitert", "beschriften"); the tool
    // takes the result when the program ends.
    void Erweitert_bearbeiten(const QString& parameter);
    bool bearbeitungLaeuft() const;

    // A handle moved by the mouse (d in pixels), with the limits and the proportion applied,
    // as dragging does it.
    void griffBewegen(QFrame* griff, QPoint d);

public slots:
    void B_OKClick();
    void B_abbruchClick();
    void B_speichernClick();
    void Label1Click();
    void B_WiederherstellungClick();
    void B_schneidenClick();
    void CB_breitformatChange();
    void CB_hochformatChange();
    void B_farbeClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool FormKeyDown(QKeyEvent* e);
    // Closes the tool and returns to the preview.
    void schliessen();
    void bearbeitet(const QImage& ergebnis);
    // The preview's size line shows the size of Bildpuffer1.
    void groesseZeigen();
    void proportionSchreiben(bool breit);
    QSize schirm() const;

    kelvo::Bearbeitungslauf* m_lauf = nullptr;
    // A cut happened since the tool was opened.
    bool m_geschnitten = false;
    // Drag state: the handle or picture grabbed and where (relative to it).
    QObject* m_gegriffen = nullptr;
    QPoint m_griffpunkt;
    // Windows disabled while the editor program runs, and the main window's state.
    QList<QWidget*> m_gesperrt;
    Qt::WindowStates m_hauptzustand;
};

// Created once at start with the other windows, in their fixed order.
inline TForm3bild* Form3bild = nullptr;
