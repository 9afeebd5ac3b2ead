#pragma once
// A FIFO named like a picture or a text file, and a guard that tells whether a reader waited
// on it. Opening a FIFO for reading waits for a writer: a reader that does so is released by
// the guard (a writer that comes and goes at once gives it end-of-file) when it has not
// returned long after it should, so a faulty reader fails its test instead of hanging it.

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kelvo::test
{

class Fifo
{
public:
    explicit Fifo(const QString& pfad) : m_pfad(QFile::encodeName(pfad))
    {
        m_angelegt = ::mkfifo(m_pfad.constData(), 0600) == 0;
    }
    bool angelegt() const { return m_angelegt; }

    // Runs lesen; true when it returned without waiting on the FIFO.
    bool endetOhneZuWarten(const std::function<void()>& lesen)
    {
        std::mutex m;
        std::condition_variable fertigMeldung;
        bool fertig = false;
        int freigaben = 0;
        std::thread waechter([&] {
            std::unique_lock<std::mutex> sperre(m);
            // Reading a FIFO that is refused takes microseconds; 20 s also hold on a busy machine.
            auto frist = std::chrono::seconds(20);
            while (!fertigMeldung.wait_for(sperre, frist, [&] { return fertig; })) {
                ++freigaben;
                const int fd = ::open(m_pfad.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                // A reader may open the FIFO again after its first attempt came back empty.
                frist = std::chrono::seconds(1);
            }
        });
        lesen();
        {
            std::lock_guard<std::mutex> sperre(m);
            fertig = true;
        }
        fertigMeldung.notify_all();
        waechter.join();
        return freigaben == 0;
    }

private:
    QByteArray m_pfad;
    bool m_angelegt = false;
};

} // namespace kelvo::test
