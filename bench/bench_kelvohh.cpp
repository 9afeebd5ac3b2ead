// Reduced copies of a photo folder through kelvohh, the way kelvo makes them (one process per
// picture, longer side 1024, JPEG quality 80), against libvips' own vipsthumbnail doing the
// same in one process over all files (libvips-tools). A third column runs vipsthumbnail once
// per file: the cost of a process start alone.
//
//   bench_kelvohh ORDNER [Anzahl] [Runden] [-v]   (ORDNER from make-corpus.sh; Anzahl = files,
//                                                   all by default; Runden = 5; -v: each round)
//
// The rounds are interleaved (the order of the tools changes every round) after one warm-up
// round; each figure is the median over the rounds of the total for all files: wall time, and
// the processor time of the child processes, which waiting on a shared machine does not
// inflate.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{

struct Zeit {
    double wand = 0, cpu = 0;
    Zeit& operator+=(const Zeit& z)
    {
        wand += z.wand;
        cpu += z.cpu;
        return *this;
    }
};

double jetzt()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs one program to its end; false when it could not start or did not end with status 0.
bool ausfuehren(const QStringList& befehl, Zeit* zeit)
{
    std::vector<std::string> texte;
    for (const QString& t : befehl)
        texte.push_back(t.toStdString());
    std::vector<char*> argv;
    for (auto& t : texte)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    const double anfang = jetzt();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage verbrauch{};
    if (wait4(pid, &status, 0, &verbrauch) != pid)
        return false;
    zeit->wand += jetzt() - anfang;
    zeit->cpu += double(verbrauch.ru_utime.tv_sec + verbrauch.ru_stime.tv_sec) +
                 double(verbrauch.ru_utime.tv_usec + verbrauch.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    bool ausfuehrlich = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-v")
            ausfuehrlich = true;
        else
            args << QString::fromLocal8Bit(argv[i]);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "Aufruf: bench_kelvohh ORDNER [Anzahl] [Runden] [-v]\n");
        return 2;
    }
    const QString kelvohh = QStringLiteral(KELVOHH_EXE);
    const QString vipsthumbnail = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vipsthumbnail.isEmpty()) {
        std::fprintf(stderr, "vipsthumbnail fehlt (Debian: libvips-tools)\n");
        return 2;
    }
    QDir ordner(args[0]);
    QStringList dateien;
    for (const QFileInfo& f : ordner.entryInfoList(QDir::Files, QDir::Name)) {
        const QString endung = f.suffix().toLower();
        if (endung == "jpg" || endung == "jpeg")
            dateien << f.absoluteFilePath();
    }
    if (args.size() > 1)
        dateien = dateien.mid(0, args[1].toInt());
    const int runden = args.size() > 2 ? std::max(1, args[2].toInt()) : 5;
    if (dateien.isEmpty()) {
        std::fprintf(stderr, "keine JPEG-Dateien in %s\n", qPrintable(args[0]));
        return 2;
    }

    QTemporaryDir ziel;
    QDir().mkpath(ziel.path() + "/k");
    QDir().mkpath(ziel.path() + "/v");
    QDir().mkpath(ziel.path() + "/e");

    auto mit_kelvohh = [&](Zeit* z) {
        for (int i = 0; i < dateien.size(); ++i) {
            const QString aus = ziel.path() + "/k/" + QString::number(i) + ".jpg";
            if (!ausfuehren({kelvohh, dateien[i], "/resample=(1024,1024)", "/aspectratio",
                             "/jpgq=80", "/convert=" + aus},
                            z))
                return false;
        }
        return true;
    };
    const QString muster_v = ziel.path() + "/v/%s.jpg[Q=80]";
    auto mit_vipsthumbnail = [&](Zeit* z) {
        return ausfuehren(QStringList{vipsthumbnail, "-s", "1024", "-o", muster_v} + dateien, z);
    };
    const QString muster_e = ziel.path() + "/e/%s.jpg[Q=80]";
    auto mit_vipsthumbnail_einzeln = [&](Zeit* z) {
        for (const QString& d : dateien)
            if (!ausfuehren({vipsthumbnail, "-s", "1024", "-o", muster_e, d}, z))
                return false;
        return true;
    };

    struct Werkzeug {
        const char* name;
        std::function<bool(Zeit*)> lauf;
        std::vector<double> wand, cpu;
    };
    std::vector<Werkzeug> werkzeuge{
        {"kelvohh, ein Prozess je Datei", mit_kelvohh, {}, {}},
        {"vipsthumbnail, ein Prozess", mit_vipsthumbnail, {}, {}},
        {"vipsthumbnail, ein Prozess je Datei", mit_vipsthumbnail_einzeln, {}, {}},
    };

    std::printf("%lld Dateien aus %s, %d Runden (nach einer zum Aufwärmen)\n",
                static_cast<long long>(dateien.size()), qPrintable(args[0]), runden);
    for (int runde = -1; runde < runden; ++runde) {
        std::vector<std::size_t> reihenfolge{0, 1, 2};
        if (runde % 2)
            std::reverse(reihenfolge.begin(), reihenfolge.end());
        for (std::size_t w : reihenfolge) {
            Zeit z;
            if (!werkzeuge[w].lauf(&z)) {
                std::fprintf(stderr, "%s ist gescheitert\n", werkzeuge[w].name);
                return 1;
            }
            if (runde < 0)
                continue;
            werkzeuge[w].wand.push_back(z.wand);
            werkzeuge[w].cpu.push_back(z.cpu);
            if (ausfuehrlich)
                std::printf("  Runde %d  %-38s %7.2f s  %7.2f s CPU\n", runde + 1,
                            werkzeuge[w].name, z.wand, z.cpu);
        }
    }

    // The same picture sizes, or the comparison is void.
    const QSize k = QImageReader(ziel.path() + "/k/0.jpg").size();
    const QSize v =
        QImageReader(ziel.path() + "/v/" + QFileInfo(dateien[0]).completeBaseName() + ".jpg")
            .size();
    std::printf("erste Datei: kelvohh %dx%d, vipsthumbnail %dx%d\n", k.width(), k.height(),
                v.width(), v.height());

    std::printf("\n%-40s %10s %10s %12s\n", "Median", "Wand s", "CPU s", "ms/Datei");
    for (const Werkzeug& w : werkzeuge)
        std::printf("%-40s %10.2f %10.2f %12.1f\n", w.name, median(w.wand), median(w.cpu),
                    1000 * median(w.wand) / double(dateien.size()));
    const double wand = median(werkzeuge[0].wand) / median(werkzeuge[1].wand);
    const double cpu = median(werkzeuge[0].cpu) / median(werkzeuge[1].cpu);
    std::printf("\nkelvohh / vipsthumbnail: Wand %.2fx, CPU %.2fx (Ziel: höchstens 1.2x)\n", wand,
                cpu);
    return 0;
}
