#include "files/forms/fensterlauf.h"

#include <QThread>
#include <QTimer>

Fensterlauf::Fensterlauf(std::atomic<bool>& stopp, QObject* fenster, std::function<void()> zeigen,
                         std::function<void()> abschliessen)
    : QObject(fenster), m_stopp(stopp), m_zeigen(std::move(zeigen)),
      m_abschliessen(std::move(abschliessen)), m_takt(new QTimer(this))
{
    m_takt->setInterval(100);
    connect(m_takt, &QTimer::timeout, this, [this] { m_zeigen(); });
}

Fensterlauf::~Fensterlauf()
{
    // The window has ended its run in its own destructor; this is the last guard, without a
    // signal to a window that is half gone.
    if (m_faden) {
        m_stopp = true;
        m_faden->wait();
        delete m_faden;
    }
}

void Fensterlauf::starten(std::function<void()> arbeit)
{
    if (m_faden)
        return;
    m_stopp = false;
    const quint64 nummer = ++m_nummer;
    m_faden = QThread::create(std::move(arbeit));
    connect(m_faden, &QThread::finished, this, [this, nummer] {
        if (nummer == m_nummer && m_faden)
            abschliessen();
    });
    m_takt->start();
    m_faden->start();
}

void Fensterlauf::abwarten()
{
    if (!m_faden)
        return;
    m_stopp = true;
    m_faden->wait();
    abschliessen();
}

void Fensterlauf::abschliessen()
{
    m_takt->stop();
    m_faden->deleteLater();
    m_faden = nullptr;
    m_zeigen();
    m_abschliessen();
}
