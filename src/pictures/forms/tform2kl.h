#pragma once
// The preview window: the current picture fitted beside the main window, with its size,
// file size and date, paging through the folder's pictures, quarter turns and deleting.
// Also the routines through which every picture window shows the current picture.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// Makes a picture file the current picture and shows it in the preview window.
void Bildvorschau(const QString& pfad);
// Shows an already loaded picture fitted in the preview window, pfad in the caption.
void Vorschau_zeigen(const QImage& bild, const QString& pfad);
// Move the picture list's current entry by one and show that picture where Bildmodus says.
void naechstes_Bild();
void vorheriges_Bild();
// True when a file of groesse bytes must not be loaded at once; the large-picture window
// then asks.
bool zu_gross(qint64 groesse, const QString& pfad);

// The windows that the preview opens are reached through kelvo::fensterdienste(): buttons
// and keys whose window is not there are disabled or do nothing.

namespace kelvo
{

// Paging with the keys: moves the picture list's current entry by schritt at once and shows
// the entry the list is on once the keys already waiting are handled, so that keys pressed
// faster than pictures load page in one step and the picture shown is the list's.
void blaettern(int schritt);

// The picture control: draws the fitted picture at its top left corner.
class Bildflaeche : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setzen(const QImage& bild);
    const QImage& bild() const { return m_bild; }

signals:
    void gedrueckt();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage m_bild;
};

} // namespace kelvo

class TForm2kl : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2kl(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* BB_alle_ausg_bilder_speichern = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* B_Bild_bearbeiten = nullptr;
    QPushButton* B_temp_speichern = nullptr;
    QToolButton* SP_links = nullptr;
    QPushButton* Button3 = nullptr;
    QToolButton* SP_rechts = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* B_loeschen = nullptr;
    QLabel* L_groesse = nullptr;
    kelvo::Bildflaeche* Image1 = nullptr;

    // The window's size beside the main window, and the area a picture may fill in it.
    QSize fenstergroesse() const;
    QSize bildflaeche() const;
    // bildflaeche in the screen's device pixels.
    QSize geraeteflaeche() const;
    // Shows bild, a picture of the full size voll (bild may be a smaller copy of it), fitted
    // by kelvo::vorschauGroesse.
    void zeigen(const QImage& bild, QSize voll, const QString& pfad);
    // The same with the size line of the picture above it.
    void zeigenMitGroesse(const QImage& bild, QSize voll, const QString& pfad);
    // width x height, file size and date of the current picture, as the second row shows it.
    static QString groessenzeile(QSize groesse, const QString& pfad);

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button1Click();
    void Button2Click();
    void B_Bild_bearbeitenClick();
    void Image1MouseDown();
    void B_temp_speichernClick();
    void Button3Click();
    void SP_linksClick();
    void SP_rechtsClick();
    void Button4Click();
    void B_loeschenClick();
    void BB_alle_ausg_bilder_speichernClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool FormKeyDown(QKeyEvent* e);
    void drehen(int winkel);
    void knoepfeFreigeben();
};

// Created once at start with the other windows, in their fixed order.
inline TForm2kl* Form2kl = nullptr;
