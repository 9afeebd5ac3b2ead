#pragma once
// The slideshow: the pictures of the picture list one after another, fitted to a whole screen
// as the full viewer fits them, on the screen the settings choose; in presenter mode with a
// window on the other screen that shows the current and the next picture, the name, the
// position and the time. The pictures are decoded ahead on workers (kelvo::Diashow).

#include "pictures/diashow.h"

#include <QDateTime>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QScreen;
class QVariantAnimation;
class TForm2praesentation;

namespace kelvo
{
class Schonersperre;

// Where the show came from: the picture it stopped at is shown there again at its end.
enum class Diashowherkunft { Liste, Betrachter };

// The show's pictures from the main window's picture list (diashowFolge of its entries).
Diashowfolge diashowfolgeDerListe();

// The screens as the settings window lists them.
QList<Schirm> angeschlosseneSchirme();

// A picture fitted into the widget with its proportions kept, on a dark ground.
class Bildfeld : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setzen(const QImage& bild);
    const QImage& bild() const { return m_bild; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage m_bild;
};

} // namespace kelvo

// Starts a show of folge; with praesentation the presenter's window opens on the other
// screen. lader decodes the pictures (the default decodes at the show screen's size).
void Diashow_starten(kelvo::Diashowfolge folge, kelvo::Diashowherkunft herkunft, bool praesentation,
                     kelvo::Diashow::Lader lader = {});

class TForm2diashow : public QWidget
{
    Q_OBJECT
public:
    TForm2diashow(kelvo::Diashowfolge folge, kelvo::Diashowherkunft herkunft, bool praesentation,
                  kelvo::Diashow::Lader lader);
    ~TForm2diashow() override;

    kelvo::Diashow& diashow() { return *m_diashow; }
    TForm2praesentation* praesentation() const { return m_praesentation; }
    // The screen the show covers.
    QScreen* schirm() const { return m_schirm; }
    // The picture on the screen (also while it fades in).
    const QImage& bild() const { return m_bild; }
    bool blendetUeber() const;
    // The line shown over the picture for a moment ("Pause", the interval), empty when none.
    QString meldung() const { return m_meldung; }

    // The keys of the show, in this window and in the presenter's.
    bool taste(QKeyEvent* e);
    // Ends the show and returns to the picture it stopped at.
    void beenden();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void gewechselt(int i);
    void melden(const QString& text, bool bleibt);
    void sekundenAendern(int schritt);

    std::unique_ptr<kelvo::Diashow> m_diashow;
    kelvo::Diashowherkunft m_herkunft;
    QScreen* m_schirm = nullptr;
    TForm2praesentation* m_praesentation = nullptr;
    kelvo::Schonersperre* m_sperre = nullptr;
    QImage m_bild;
    QImage m_vorher;
    QVariantAnimation* m_blende = nullptr;
    bool m_ueberblenden = false;
    QString m_meldung;
    QTimer m_meldungsuhr;
    QTimer m_zeigeruhr;
    bool m_beendet = false;
};

// The presenter's window on the other screen.
class TForm2praesentation : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2praesentation(TForm2diashow* diashow);

    kelvo::Bildfeld* Image_jetzt = nullptr;
    kelvo::Bildfeld* Image_naechstes = nullptr;
    QLabel* L_name = nullptr;
    QLabel* L_position = nullptr;
    QLabel* L_zeit = nullptr;
    QLabel* L_intervall = nullptr;

    // Takes the show's present state; the time is read from the platform's clock.
    void aktualisieren();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    TForm2diashow* m_diashow;
    QDateTime m_beginn;
    QTimer m_uhr;
};

// The show while it runs, else null.
inline TForm2diashow* Form2diashow = nullptr;
