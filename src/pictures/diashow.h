#pragma once
// The slideshow's course apart from its windows: which pictures in which order, the interval,
// and the pictures decoded ahead at screen size on worker threads, so that a change of picture
// never waits for a decode.

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

namespace kelvo
{

inline const QString schluesselDiashowSekunden = QStringLiteral("Diashow_Sekunden");
// The name of the screen the show runs on; empty for the full viewer's screen.
inline const QString schluesselDiashowBildschirm = QStringLiteral("Diashow_Bildschirm");
// "1" when one picture fades into the next.
inline const QString schluesselDiashowUeberblenden = QStringLiteral("Diashow_Ueberblenden");

constexpr int diashowSekundenStandard = 5;
constexpr int diashowSekundenMin = 1;
constexpr int diashowSekundenMax = 60;
// Seconds held between 1 and 60.
int diashowSekunden(int sekunden);
// The stored setting: a number, else the default 5; always within 1 … 60.
int diashowSekundenAusText(const QString& text);

// The pictures of a show and the one it begins with.
struct Diashowfolge {
    QStringList pfade;
    int start = 0;
};
// From the picture list (file names in list order, in the folder ordner): all pictures from
// the current row on, or only the selected rows (list order) when more than one is selected,
// from the current one where it is among them. Wraps at the end.
Diashowfolge diashowFolge(const QString& ordner, const QStringList& namen, int aktuelleZeile,
                          const QList<int>& ausgewaehlt);

struct Schirm {
    QString name;
    QRect geometrie;
};
// Index into schirme of the screen the show runs on: the one named gewaehlt; where that is
// empty or no longer connected, the viewer's screen (geometry betrachter); else the first.
int diashowSchirm(const QString& gewaehlt, const QList<Schirm>& schirme, QRect betrachter);
// The screen for the presenter's window beside the show: the first other one, -1 for none.
int praesentationsSchirm(int diashow, int anzahl);

// Elapsed time as "m:ss", from an hour on "h:mm:ss".
QString laufzeitText(qint64 sekunden);

// The course of a show. The shown picture and the next two are held decoded (no more than
// three screen pictures); the next is asked for as soon as one is shown.
class Diashow : public QObject
{
    Q_OBJECT
public:
    // Decodes one picture at screen size; runs on a worker thread and never fails (an error
    // picture for what cannot be read).
    using Lader = std::function<QImage(const QString& pfad)>;
    // Decodes pfad at the size the full viewer shows it on a screen of schirm (logical pixels,
    // dpr device pixels each).
    static Lader bildschirmLader(QSize schirm, qreal dpr);

    Diashow(Diashowfolge folge, Lader lader, QObject* parent = nullptr);
    ~Diashow() override;

    int anzahl() const { return int(m_pfade.size()); }
    const QStringList& pfade() const { return m_pfade; }
    // The picture that is to show; it is shown (gewechselt) once decoded.
    int position() const { return m_position; }
    // The picture on the screen, -1 before the first.
    int gezeigt() const { return m_gezeigt; }
    QString gezeigterPfad() const;
    // i steps from index, round the end.
    int index(int von, int schritt) const;
    // The decoded picture, null while it is not.
    QImage bild(int i) const { return m_bilder.value(i); }
    bool bereit(int i) const { return m_bilder.contains(i); }
    int gehalten() const { return int(m_bilder.size()); }

    int sekunden() const { return m_sekunden; }
    // The interval the user chooses, held within 1 … 60 s.
    void setzeSekunden(int sekunden);
    // Any interval in milliseconds, also 0 (as fast as the pictures decode).
    void setzeTakt(int ms);
    bool pausiert() const { return m_pause; }
    void setzePause(bool pause);

    // Shows the first picture once decoded and starts the clock.
    void starten();
    void weiter();
    void zurueck();

signals:
    // Picture i is decoded and now to be shown.
    void gewechselt(int i);

private:
    void gehe(int i);
    void vorausladen();
    void fertig(int i, const QImage& bild);
    void uhrStarten();
    QList<int> gewuenscht() const;

    QStringList m_pfade;
    Lader m_lader;
    int m_position = 0;
    int m_gezeigt = -1;
    int m_sekunden = diashowSekundenStandard;
    int m_taktMs = diashowSekundenStandard * 1000;
    bool m_pause = false;
    bool m_laeuft = false;
    QHash<int, QImage> m_bilder;
    QSet<int> m_inArbeit;
    QTimer m_uhr;
    QThreadPool m_pool;
    // What the workers may still decode; a job whose picture is no longer wanted is skipped.
    struct Wunsch;
    std::shared_ptr<Wunsch> m_wunsch;
};

} // namespace kelvo
