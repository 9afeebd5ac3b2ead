#pragma once
// The long run behind a window that walks a folder tree (the file search, the copy to another
// drive): the work goes on a thread of its own while the window returns to its event loop,
// shows the run's stand on a timer and hears of its end by a queued signal. The window's stop
// button sets the stop flag the work watches; closing the window stops the run and waits for
// it, so a run never outlives its window.

#include <QObject>

#include <atomic>
#include <functional>

class QThread;
class QTimer;

class Fensterlauf : public QObject
{
    Q_OBJECT
public:
    // stopp is the flag the work watches; it stays the window's. zeigen shows the run's stand,
    // every tenth of a second while it goes and once more at its end; abschliessen follows,
    // once for each run, on the window's thread. The window ends a run with abwarten() in its
    // destructor.
    Fensterlauf(std::atomic<bool>& stopp, QObject* fenster, std::function<void()> zeigen,
                std::function<void()> abschliessen);
    ~Fensterlauf() override;

    bool laeuft() const { return m_faden != nullptr; }

    // Clears the stop flag and starts arbeit on its thread; nothing while a run goes.
    void starten(std::function<void()> arbeit);

    // Sets the stop flag, waits until the work has reached it and ends the run at once.
    void abwarten();

private:
    void abschliessen();

    std::atomic<bool>& m_stopp;
    std::function<void()> m_zeigen, m_abschliessen;
    QThread* m_faden = nullptr;
    QTimer* m_takt = nullptr;
    // Counts the runs: the end a thread reports after abwarten() has ended its run already
    // must not end the next one.
    quint64 m_nummer = 0;
};
