#pragma once
// The batch runner of the long commands (galleries, recompression, reduced copies, pastes):
// the items of a list are worked on by a pool of threads, one per core, and their results are
// handed back on the thread that started the run, in the list's order, so that progress, logs
// and pages come out as if the items had been done one after another.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

namespace kelvo
{

struct Stapelergebnis {
    // Items handed to fertig.
    int erledigt = 0;
    // The run ended early (stop flag or fertig).
    bool angehalten = false;
    // The failure texts of the items handed back, in list order.
    QStringList fehler;
};

struct Stapelauftrag {
    // Number of items; they are numbered 0 .. anzahl - 1 in list order.
    int anzahl = 0;
    // Runs on a worker thread, once per item. It keeps its result where the caller can find it
    // by the item's number and returns a failure text, empty when the item went well. An
    // exception counts as a failure with its text.
    std::function<QString(int nummer)> arbeit;
    // Runs on the run's thread, in list order, once the item's work is done; it gets the
    // item's failure text (empty when none). False stops the run: no further item is started,
    // and the items already started are still handed back.
    std::function<bool(int nummer, const QString& fehler)> fertig;
    // Runs on the run's thread once the batch has ended, with its result; it may start the next
    // phase of the run.
    std::function<void(const Stapelergebnis&)> ende;
    // Tested before every item; once set no further item is started, and the items already
    // started are still handed back (their work is done). May be null.
    const std::atomic<bool>* halt = nullptr;
    // Worker threads; 0 gives one per core.
    int threads = 0;
    // At most this many items are started ahead of the item handed back last, which bounds
    // the memory the results hold; 0 gives twice the number of threads.
    int vorlauf = 0;
};

// A run of one or more batches, one after another, that never waits on its own thread: starten
// returns at once, and fertig and ende are called from the event loop of the thread the run
// lives on, so that thread keeps answering while the pool works.
class Stapellauf : public QObject
{
    Q_OBJECT
public:
    explicit Stapellauf(QObject* eltern = nullptr);
    // Stops the run and waits for the items in flight: their work is done, so no file is left
    // half-written, but nothing more is handed back.
    ~Stapellauf() override;

    // Starts a batch and returns. Called from the ende of the batch before, the run goes on
    // with it as its next phase. False (and nothing started) while a batch is going or once
    // the run was stopped.
    bool starten(Stapelauftrag auftrag);
    // No further item and no further phase is started; the items in flight are still handed
    // back, then the batch ends as a stopped one.
    void anhalten();
    // From the first starten until beendet.
    bool laeuft() const { return m_laeuft; }
    bool angehalten() const { return m_halt.load(); }

signals:
    // The last phase has ended (its ende has returned without starting another).
    void beendet();

private:
    struct Phase;
    void nachreichen(const std::shared_ptr<Phase>& p);
    void ausliefern(const std::shared_ptr<Phase>& p);
    bool gestoppt(const Phase& p) const;

    QThreadPool m_pool;
    std::shared_ptr<Phase> m_phase;
    std::atomic<bool> m_halt{false};
    bool m_laeuft = false;
    // fertig may ask a question (a modal window runs events): results arriving meanwhile wait
    // until it has returned, so the order holds.
    bool m_imAusliefern = false;
};

} // namespace kelvo
