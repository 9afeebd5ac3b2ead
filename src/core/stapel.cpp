#include "core/stapel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvo
{

Stapelergebnis stapelAbarbeiten(const Stapelauftrag& auftrag)
{
    Stapelergebnis ergebnis;
    const int n = std::max(0, auftrag.anzahl);
    if (n == 0)
        return ergebnis;
    const int kerne = int(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::min(n, auftrag.threads > 0 ? auftrag.threads : kerne);
    const int vorlauf = std::max(1, auftrag.vorlauf > 0 ? auftrag.vorlauf : 2 * threads);

    std::mutex sperre;
    std::condition_variable geaendert;
    std::vector<char> bereit(size_t(n), 0);
    std::vector<QString> fehler(static_cast<size_t>(n));
    int naechstes = 0;
    int abgeholt = 0;
    bool ende = false;

    std::atomic<bool> selbstGestoppt{false};
    const auto gestoppt = [&] {
        return selbstGestoppt.load() || (auftrag.halt && auftrag.halt->load());
    };
    const auto arbeiter = [&] {
        for (;;) {
            int nummer;
            {
                std::unique_lock<std::mutex> l(sperre);
                geaendert.wait(
                    l, [&] { return ende || naechstes >= n || naechstes < abgeholt + vorlauf; });
                if (ende || naechstes >= n || gestoppt())
                    return;
                nummer = naechstes++;
            }
            QString text;
            try {
                text = auftrag.arbeit(nummer);
            } catch (const std::exception& e) {
                text = QString::fromLocal8Bit(e.what());
                if (text.isEmpty())
                    text = QStringLiteral("Unbekannter Fehler");
            } catch (...) {
                text = QStringLiteral("Unbekannter Fehler");
            }
            {
                std::lock_guard<std::mutex> l(sperre);
                fehler[size_t(nummer)] = text;
                bereit[size_t(nummer)] = 1;
            }
            geaendert.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(arbeiter);

    for (int nummer = 0; nummer < n; ++nummer) {
        bool da = false;
        bool nichtsMehr = false;
        while (!da) {
            {
                std::unique_lock<std::mutex> l(sperre);
                geaendert.wait_for(l, std::chrono::milliseconds(auftrag.warten ? 20 : 200), [&] {
                    return bereit[size_t(nummer)] != 0 || (gestoppt() && naechstes <= nummer);
                });
                da = bereit[size_t(nummer)] != 0;
                // Stopped before this item was started: it will never come.
                nichtsMehr = !da && gestoppt() && naechstes <= nummer;
            }
            if (nichtsMehr)
                break;
            if (!da && auftrag.warten)
                auftrag.warten();
        }
        if (nichtsMehr)
            break;
        QString text;
        {
            std::lock_guard<std::mutex> l(sperre);
            text = std::move(fehler[size_t(nummer)]);
            abgeholt = nummer + 1;
        }
        geaendert.notify_all();
        ++ergebnis.erledigt;
        if (!text.isEmpty())
            ergebnis.fehler.append(text);
        // Once stopped, the items already started are still handed back: their work is done.
        if (auftrag.fertig && !auftrag.fertig(nummer, text))
            selbstGestoppt = true;
    }
    if (gestoppt() && ergebnis.erledigt < n)
        ergebnis.angehalten = true;
    {
        std::lock_guard<std::mutex> l(sperre);
        ende = true;
    }
    geaendert.notify_all();
    for (std::thread& t : pool)
        t.join();
    return ergebnis;
}

} // namespace kelvo
