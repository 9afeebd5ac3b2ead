#pragma once
// The full viewer: the current picture fitted to the screen or at full size on a black
// backdrop that covers the screen, dragged with the mouse, enlarged in steps, brightened for
// a projector, turned and saved, paged, marked and deleted.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;

// Load pfad and show it fitted to the screen / at full size. A missing file is reported.
void Datei_Bildschirmgroesse(const QString& pfad);
void Datei_Originalgroesse(const QString& pfad);
// Show an already loaded picture fitted to the screen / at full size.
void Bild_Bildschirmgroesse(const QImage& bild, const QString& pfad);
void Bild_Originalgroesse(const QImage& bild, const QString& pfad);

namespace kelvo
{

// Size of the picture bild enlarged to prozent percent (integer arithmetic).
QSize zoomGroesse(QSize bild, int prozent);

// The screen the viewer covers: the one the main window stands on, or another one in the
// second-monitor mode.
QRect anzeigeschirm();

// The viewer's picture control: shows its picture stretched over its own size, drawing only
// what is exposed, so that an enlarged picture never exists as a bitmap of its own.
class Vollbild : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setzen(const QImage& bild, QSize groesse);
    const QImage& bild() const { return m_bild; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage m_bild;
};

} // namespace kelvo

class TForm2schwarz : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2schwarz(QWidget* parent = nullptr);
    // Covers the screen.
    void zeigen(const QRect& schirm);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class TForm2bild : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2bild(QWidget* parent = nullptr);
    ~TForm2bild() override;

    kelvo::Vollbild* Image1 = nullptr;
    QLabel* L_name = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* MI_rechts = nullptr;
    QAction* MenuItem1 = nullptr;
    QAction* MI_links = nullptr;
    QAction* MI_next = nullptr;
    QAction* MI_vorhergehendesBild = nullptr;
    QAction* MI_heller = nullptr;
    QAction* MI_nameeinblenden = nullptr;
    QAction* MenuItem2 = nullptr;
    QAction* MI_form3Bildbeschriften = nullptr;
    QAction* MenuItem3 = nullptr;
    QAction* MI_groesser = nullptr;
    QAction* MI_loeschen = nullptr;
    QAction* MI_speichernetc = nullptr;
    QAction* MI_diashow = nullptr;
    QAction* MI_praesentation = nullptr;

    bool ziehen = false;
    int Zieh_x = 0;
    int Zieh_y = 0;

    // Shows bild, a copy of a picture of the full size voll, fitted to the screen.
    void bildschirm(const QImage& bild, QSize voll, const QString& pfad);
    // Shows bild unscaled.
    void original(const QImage& bild);
    // Closes the viewer with its backdrop.
    void schliessen();
    // Position of the viewer on its screen.
    QRect lage() const;

public slots:
    void MI_rechtsClick();
    void MenuItem1Click();
    void MI_linksClick();
    void MI_nextClick();
    void MI_vorhergehendesBildClick();
    void MI_hellerClick();
    void MI_nameeinblendenClick();
    void MI_form3BildbeschriftenClick();
    void MenuItem3Click();
    void MI_groesserClick();
    void MI_loeschenClick();
    void MI_speichernetcClick();
    void L_nameClick();
    // The slideshow of the picture list from the current picture, on its own / with the
    // presenter's window on the other screen.
    void MI_diashowClick();
    void MI_praesentationClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool FormKeyDown(QKeyEvent* e);
    void drehen(int winkel);
    void anzeigen();
    QRect m_schirm;
};

// Created once at start with the other windows, in their fixed order.
inline TForm2bild* Form2bild = nullptr;
inline TForm2schwarz* Form2schwarz = nullptr;
