#pragma once
// The overview sheet: the JPEG pictures of the current folder in rows of up to three, each
// 275 pixels high with its file name in the top left corner, drawn row by row and stoppable.
// The pictures are decoded at their shown size on a worker pool; the GUI thread only places
// them. Finished rows are kept compressed, so a folder of thousands of pictures stays small.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kelvo
{

// Reads pfad at the height hoehe (upright, scaled while decoding); null on failure.
QImage uebersichtLaden(const QString& pfad, int hoehe);

// The sheet: rows of a fixed height, painted from their compressed form where not in memory.
class Uebersichtsbogen : public QWidget
{
    Q_OBJECT
public:
    explicit Uebersichtsbogen(QWidget* parent = nullptr);
    void neu(int breite);
    // The row being drawn (at the bottom), and its end: it is then kept compressed.
    QImage& aktuelleZeile() { return m_aktuell; }
    void zeileFertig();
    void zeileGeaendert();
    int zeilen() const { return int(m_fertig.size()) + 1; }
    // The row as painted (for tests): finished rows come from their compressed form.
    QImage zeile(int i) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QList<QByteArray> m_fertig;
    mutable QMap<int, QImage> m_entpackt;
    QImage m_aktuell;
    int m_hoehe = 0;
};

} // namespace kelvo

class TForm4uebersicht : public QWidget
{
    Q_OBJECT
public:
    explicit TForm4uebersicht(QWidget* parent = nullptr);
    ~TForm4uebersicht() override;

    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;
    QScrollArea* Bereich = nullptr;
    kelvo::Uebersichtsbogen* Image4 = nullptr;

    bool Uebersicht_Stop = false;
    bool ziehen = false;
    QPoint Zieh;

    // Prepares and shows the window (the main window's "Übersicht über alle Bilder des
    // Ordners"); drawing begins with Start.
    void MenuItem1Click();
    // True while a run draws.
    bool zeichnet() const;

public slots:
    void Button1Click();
    void Button3Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void auftraegeSenden();
    void ergebnis(int lauf, int eintrag, const QImage& bild);
    void platzieren(int eintrag, const QImage& bild);
    void fertig();

    struct Eintrag {
        QString pfad;
        bool jpeg = false;
    };
    // The run's copy of the folder's entries, taken at Start.
    QList<Eintrag> m_eintraege;
    QMap<int, QImage> m_bereit; // decoded, not yet placed, by entry number
    QThreadPool m_pool;
    int m_lauf = 0;      // number of the run; results of an earlier one are dropped
    int m_gesendet = 0;  // next entry to give to the pool
    int m_unterwegs = 0; // pictures in the pool
    int m_naechster = 0; // next entry to place
    bool m_zeichnet = false;
    int m_x = 0, m_i = 0;
};

inline TForm4uebersicht* Form4uebersicht = nullptr;
