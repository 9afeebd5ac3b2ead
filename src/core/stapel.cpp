#include "core/stapel.h"

#include <QThread>

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

// The failure text of an item's work; an exception counts as a failure with its text.
QString arbeiten(const std::function<QString(int)>& arbeit, int nummer)
{
    try {
        return arbeit(nummer);
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        return text.isEmpty() ? QStringLiteral("Unbekannter Fehler") : text;
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

} // namespace

namespace kelvo
{

// One batch of a run. The workers reach it through a shared pointer, so a worker that finds
// nothing left to do may still be on its way out when the next phase begins.
struct Stapellauf::Phase {
    Stapelauftrag auftrag;
    int n = 0;
    int vorlauf = 0;
    // Items given to the pool; each task takes the next number, or none once stopped.
    int eingereicht = 0;
    Stapelergebnis ergebnis;
    std::atomic<bool> selbstGestoppt{false};

    std::mutex sperre;
    // Under sperre:
    std::vector<char> bereit;
    std::vector<QString> fehler;
    int naechstes = 0;
    int abgeholt = 0;
    bool ende = false;
};

Stapellauf::Stapellauf(QObject* eltern) : QObject(eltern) {}

Stapellauf::~Stapellauf()
{
    m_halt = true;
    m_pool.clear();
    m_pool.waitForDone();
}

bool Stapellauf::gestoppt(const Phase& p) const
{
    return m_halt.load() || p.selbstGestoppt.load() || (p.auftrag.halt && p.auftrag.halt->load());
}

bool Stapellauf::starten(Stapelauftrag auftrag)
{
    if (m_phase || m_halt.load())
        return false;
    auto p = std::make_shared<Phase>();
    p->n = std::max(0, auftrag.anzahl);
    const int kerne = std::max(1, QThread::idealThreadCount());
    const int threads = std::max(1, std::min(p->n, auftrag.threads > 0 ? auftrag.threads : kerne));
    p->vorlauf = std::max(1, auftrag.vorlauf > 0 ? auftrag.vorlauf : 2 * threads);
    p->bereit.assign(size_t(p->n), 0);
    p->fehler.resize(size_t(p->n));
    p->auftrag = std::move(auftrag);
    m_pool.setMaxThreadCount(threads);
    m_phase = p;
    m_laeuft = true;
    nachreichen(p);
    // An empty batch ends from the event loop as well, after the caller has set up what ende
    // needs.
    if (p->n == 0)
        QMetaObject::invokeMethod(
            this, [this, p] { ausliefern(p); }, Qt::QueuedConnection);
    return true;
}

void Stapellauf::anhalten()
{
    m_halt = true;
    if (const std::shared_ptr<Phase> p = m_phase)
        QMetaObject::invokeMethod(
            this, [this, p] { ausliefern(p); }, Qt::QueuedConnection);
}

void Stapellauf::nachreichen(const std::shared_ptr<Phase>& p)
{
    while (p->eingereicht < p->n && p->eingereicht < p->abgeholt + p->vorlauf && !gestoppt(*p)) {
        ++p->eingereicht;
        m_pool.start([this, p] {
            int nummer = -1;
            {
                std::lock_guard<std::mutex> l(p->sperre);
                if (!p->ende && p->naechstes < p->n && !gestoppt(*p))
                    nummer = p->naechstes++;
            }
            if (nummer >= 0) {
                QString text = arbeiten(p->auftrag.arbeit, nummer);
                std::lock_guard<std::mutex> l(p->sperre);
                p->fehler[size_t(nummer)] = std::move(text);
                p->bereit[size_t(nummer)] = 1;
            }
            // Also a task that found nothing to do reports: a stop may have come meanwhile.
            QMetaObject::invokeMethod(
                this, [this, p] { ausliefern(p); }, Qt::QueuedConnection);
        });
    }
}

void Stapellauf::ausliefern(const std::shared_ptr<Phase>& p)
{
    if (p != m_phase || m_imAusliefern)
        return;
    struct Imausliefern {
        bool& b;
        explicit Imausliefern(bool& x) : b(x) { b = true; }
        ~Imausliefern() { b = false; }
    };
    bool zuEnde = false;
    {
        const Imausliefern sperre(m_imAusliefern);
        for (;;) {
            int nummer = -1;
            QString text;
            {
                std::lock_guard<std::mutex> l(p->sperre);
                if (p->abgeholt < p->naechstes) {
                    if (!p->bereit[size_t(p->abgeholt)])
                        break;
                    nummer = p->abgeholt++;
                    text = std::move(p->fehler[size_t(nummer)]);
                } else if (p->abgeholt >= p->n || gestoppt(*p)) {
                    // Every item started has come back, and none will start any more.
                    p->ende = true;
                    zuEnde = true;
                    break;
                } else {
                    break;
                }
            }
            ++p->ergebnis.erledigt;
            if (!text.isEmpty())
                p->ergebnis.fehler.append(text);
            if (p->auftrag.fertig && !p->auftrag.fertig(nummer, text))
                p->selbstGestoppt = true;
            nachreichen(p);
        }
    }
    if (!zuEnde)
        return;
    p->ergebnis.angehalten = gestoppt(*p) && p->ergebnis.erledigt < p->n;
    // The workers no longer touch the batch's functions; they end here, on this thread, with
    // whatever state of the caller they hold.
    const Stapelauftrag auftrag = std::move(p->auftrag);
    m_phase.reset();
    if (auftrag.ende)
        auftrag.ende(p->ergebnis);
    if (!m_phase) {
        m_laeuft = false;
        emit beendet();
    }
}

} // namespace kelvo
