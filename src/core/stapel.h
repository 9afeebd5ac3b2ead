#pragma once
// The batch runner of the long commands (galleries, recompression, reduced copies, searches):
// the items of a list are worked on by a pool of threads, one per core, and their results are
// handed back on the calling thread in the list's order, so that progress, logs and pages come
// out as if the items had been done one after another.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace kelvo
{

struct Stapelauftrag {
    // Number of items; they are numbered 0 .. anzahl - 1 in list order.
    int anzahl = 0;
    // Runs on a worker thread, once per item. It keeps its result where the caller can find it
    // by the item's number and returns a failure text, empty when the item went well. An
    // exception counts as a failure with its text.
    std::function<QString(int nummer)> arbeit;
    // Runs on the calling thread, in list order, once the item's work is done; it gets the
    // item's failure text (empty when none). False stops the run: no further item is started,
    // and the items already started are still handed back.
    std::function<bool(int nummer, const QString& fehler)> fertig;
    // Runs on the calling thread while it waits for the next result (pending events, a
    // progress display); may be empty.
    std::function<void()> warten;
    // Tested before every item; once set no further item is started, and the items already
    // started are still handed back (their work is done). May be null.
    const std::atomic<bool>* halt = nullptr;
    // Worker threads; 0 gives one per core.
    int threads = 0;
    // At most this many items are started ahead of the item handed back last, which bounds
    // the memory the results hold; 0 gives twice the number of threads.
    int vorlauf = 0;
};

struct Stapelergebnis {
    // Items handed to fertig.
    int erledigt = 0;
    // The run ended early (stop flag or fertig).
    bool angehalten = false;
    // The failure texts of the items handed back, in list order.
    QStringList fehler;
};

Stapelergebnis stapelAbarbeiten(const Stapelauftrag& auftrag);

} // namespace kelvo
