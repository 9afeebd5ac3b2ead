#pragma once
// The editing window: the picture fitted on the right, the tools on the left. "OK" writes the
// picture to the output file and closes; closing in any other way writes nothing.

#include "kelvox/bildoperationen.h"
#include "kelvox/start.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

namespace kelvox
{

class Bildflaeche;

class TBearbeiter : public QWidget
{
    Q_OBJECT
public:
    // bild is the picture read from the input; ordner (with a trailing separator) holds the
    // marked pictures; ausgabe is the file "OK" writes.
    TBearbeiter(Modus modus, const QImage& bild, const QString& ordner, const QString& ausgabe,
                QWidget* eltern = nullptr);

    bool geschrieben() const { return m_geschrieben; }
    const QImage& bild() const { return m_bild; }

private:
    enum class Werkzeug { Keins, Stift, Text, Einfuegen };

    QWidget* werkzeugleiste(Modus modus);
    void aendern(const QImage& neu);
    void drehen(int zehntelGrad);
    void rueckgaengig();
    void werkzeugWaehlen(Werkzeug w);
    void vorgemerktesBildWaehlen();
    void alleAnordnen();
    void vorschauZeigen(const QPointF& punkt);
    void gedrueckt(const QPointF& punkt);
    void gezogen(const QPointF& punkt);
    void losgelassen(const QPointF& punkt);
    void farbeWaehlen(QColor& farbe, QPushButton* knopf, const QString& titel);
    void drehungAnzeigen();
    QRectF einsatzRechteck(const QPointF& mitte) const;
    Schrift schrift() const;
    void ok();

    QString m_ordner;
    QString m_ausgabe;
    QImage m_bild;
    // Turns start again from the picture before the first turn, so small steps add up
    // without blurring the picture once per click.
    QImage m_drehbasis;
    int m_drehung = 0; // tenths of a degree, clockwise
    QList<QImage> m_verlauf;
    Werkzeug m_werkzeug = Werkzeug::Keins;
    QList<QPointF> m_strich;
    QImage m_einsatz;
    QImage m_einsatzVorschau;
    bool m_einsatzVorschauWeich = false;
    QColor m_stiftfarbe = Qt::red;
    QColor m_textfarbe = Qt::black;
    bool m_geschrieben = false;

    Bildflaeche* m_flaeche = nullptr;
    QPushButton* m_stift = nullptr;
    QPushButton* m_stiftfarbeKnopf = nullptr;
    QSpinBox* m_stiftbreite = nullptr;
    QLineEdit* m_text = nullptr;
    QPushButton* m_textfarbeKnopf = nullptr;
    QSpinBox* m_textgroesse = nullptr;
    QSlider* m_transparenz = nullptr;
    QPushButton* m_textSetzen = nullptr;
    QListWidget* m_vorgemerkt = nullptr;
    QCheckBox* m_weich = nullptr;
    QSpinBox* m_einfuegegroesse = nullptr;
    QLabel* m_drehungText = nullptr;
    QLabel* m_hinweis = nullptr;
    QPushButton* m_rueckgaengig = nullptr;
};

} // namespace kelvox
