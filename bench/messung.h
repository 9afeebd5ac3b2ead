#pragma once
// What the benchmarks share: timing, medians and the lines of a web page.

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include <unistd.h>

namespace bench
{

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resident memory of this process in MB; -1 where it cannot be read.
inline long rssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> felder = statm.readAll().split(' ');
    return felder.size() > 1 ? felder[1].toLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024) : -1;
}

// Milliseconds that f takes.
inline double ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The machine's load average over 1, 5 and 15 minutes, as /proc/loadavg gives it; figures
// taken under load are not those of a quiet machine.
inline QByteArray lastmittel()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> teile = f.readAll().split(' ');
    return teile.size() < 3 ? QByteArray("?") : teile[0] + ' ' + teile[1] + ' ' + teile[2];
}

// n lines of a web page: many repeat (closing tags, blank lines), most are unique.
inline QStringList webseitenzeilen(int n)
{
    std::mt19937 zufall(50);
    std::uniform_int_distribution<int> art(0, 9);
    QStringList z;
    z.reserve(n);
    for (int i = 0; i < n; ++i) {
        switch (art(zufall)) {
        case 0:
            z.append(QString());
            break;
        case 1:
            z.append(QStringLiteral("</div>"));
            break;
        case 2:
            z.append(QStringLiteral("<p>Absatz %1</p>").arg(i % 1000));
            break;
        default:
            z.append(
                QStringLiteral("<p class=\"k\">Zeile %1 mit etwas Text und Grüßen</p>").arg(i));
        }
    }
    return z;
}

} // namespace bench
