// How long listing a folder into the main window's two lists takes, against the floor: a plain
// readdir + stat loop over the same folder in the same run.
//
//   bench_ordner_einlesen [Anzahlen...]     (default 1000 10000 100000)
//
// Every folder holds one third pictures and two thirds other files, with sizes and times
// spread over some years. Each figure is the median of several runs on a warm cache.

#include "core/einstellungen.h"
#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/ordner.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace
{

void ordnerAnlegen(const QString& ordner, int anzahl)
{
    const QByteArray pfad = QFile::encodeName(ordner);
    const int fd = ::open(pfad.constData(), O_RDONLY | O_DIRECTORY);
    unsigned zufall = 12345;
    for (int i = 0; i < anzahl; ++i) {
        zufall = zufall * 1103515245u + 12345u;
        const char* endung = i % 3 == 0 ? ".jpg" : (i % 3 == 1 ? ".txt" : ".html");
        char name[64];
        std::snprintf(name, sizeof name, "Datei_%07u_%d%s", zufall % 10000000u, i, endung);
        const int d = ::openat(fd, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (d < 0)
            continue;
        [[maybe_unused]] int r = ::ftruncate(d, off_t(zufall % 5000000u));
        const struct timespec zeiten[2] = {{0, UTIME_OMIT},
                                           {time_t(1300000000 + (zufall % 300000000u)), 0}};
        ::futimens(d, zeiten);
        ::close(d);
    }
    ::close(fd);
}

// The floor: every name and its size and time, nothing else.
qint64 boden(const QString& ordner)
{
    const QByteArray pfad = QFile::encodeName(ordner);
    const int fd = ::open(pfad.constData(), O_RDONLY | O_DIRECTORY);
    DIR* d = ::fdopendir(fd);
    qint64 summe = 0;
    while (const dirent* e = ::readdir(d)) {
        struct stat st {
        };
        if (::fstatat(fd, e->d_name, &st, 0) == 0)
            summe += st.st_size + st.st_mtim.tv_sec + qint64(std::strlen(e->d_name));
    }
    ::closedir(d);
    return summe;
}

template <class F> double median(int laeufe, F f)
{
    std::vector<double> ms;
    for (int i = 0; i < laeufe; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        f();
        ms.push_back(double(uhr.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kelvo::QtPlattform plattform;
    kelvo::setzePlattform(&plattform);

    QList<int> anzahlen;
    for (int i = 1; i < argc; ++i)
        anzahlen << QString::fromLocal8Bit(argv[i]).toInt();
    if (anzahlen.isEmpty())
        anzahlen = {1000, 10000, 100000};

    // The whole program's windows: the main window's first paint fills the notes window.
    Fenster_erzeugen();
    TForm1& fenster = *Form1;
    fenster.show();
    QApplication::processEvents();
    fenster.resize(450, 980);
    QApplication::processEvents();

    std::printf("%8s %-6s %10s %12s %8s %14s %8s\n", "Dateien", "Art", "Boden ms", "Einlesen ms",
                "Faktor", "+Anzeige ms", "Faktor");
    for (int anzahl : anzahlen) {
        QTemporaryDir tmp;
        const QString ordner = tmp.path() + QLatin1Char('/');
        ordnerAnlegen(ordner, anzahl);
        const int laeufe = anzahl >= 100000 ? 7 : (anzahl >= 10000 ? 15 : 41);
        boden(ordner); // warm the cache
        Ordner_einlesen(ordner);
        for (int art : {0, 1, 2}) {
            Sortierart = art;
            const double b = median(laeufe, [&] { boden(ordner); });
            const double e = median(laeufe, [&] { Ordner_einlesen(ordner); });
            // The same with the lists laid out and painted, as the user waits for it.
            const double a = median(laeufe, [&] {
                Ordner_einlesen(ordner);
                QApplication::processEvents();
            });
            static const char* namen[] = {"Name", "Datum", "Groesse"};
            std::printf("%8d %-6s %10.2f %12.2f %8.2f %14.2f %8.2f\n", anzahl, namen[art], b, e,
                        e / b, a, a / b);
            std::fflush(stdout);
        }
    }
    Sortierart = 0;
    return 0;
}
