// "Webseite prüfen" on a generated site of 2 000 pages and 20 000 pictures, against a shell
// pipeline that pulls the href/src values out of the pages with grep and stats each target
// once. Target: at most 2 x the pipeline.
//
//   bench_seitenpruefung [Seiten] [Bilder] [Läufe]        (default 2000 20000 7)
//
// kelvo's figure is the window's path in a fresh process each run: from the call that the menu
// entries make until the report is in the list (the program's windows created before). The
// pipeline reads the same pages and learns the same dead links; the runs alternate, each
// figure is the median on a warm file cache.

#include "app/forms/formulare.h"
#include "editor/forms/tform3seitenpruefung.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int ordnerAnzahl = 20;

void schreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "kann %s nicht schreiben\n", qPrintable(pfad));
}

// Pages in 20 folders, each linking its share of the pictures (quoted both ways, unquoted and
// in srcset), the next page and the style sheet; every 100th page has one dead link. Returns
// the number of dead links.
int siteAnlegen(const QString& wurzel, int seiten, int bilder)
{
    QImage bild(64, 48, QImage::Format_RGB32);
    bild.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter(&puffer, "jpeg").write(bild);
    QDir(wurzel).mkpath(QStringLiteral("bilder"));
    for (int b = 0; b < bilder; ++b)
        schreiben(wurzel + QStringLiteral("/bilder/b%1.jpg").arg(b), jpeg);
    schreiben(wurzel + QStringLiteral("/stil.css"), "body { margin: 0 }\n");
    for (int o = 0; o < ordnerAnzahl; ++o)
        QDir(wurzel).mkpath(QStringLiteral("teil%1").arg(o));
    const auto seitenpfad = [](int s) {
        return QStringLiteral("teil%1/seite%2.html").arg(s % ordnerAnzahl).arg(s);
    };
    int tot = 0;
    for (int s = 0; s < seiten; ++s) {
        QByteArray html = "<!DOCTYPE html>\n<html><head><title>Seite</title>\n"
                          "<link rel=\"stylesheet\" href=\"../stil.css\"></head>\n<body>\n"
                          "<h1>Reisebericht</h1>\n<p>Ein Absatz mit etwas Text über den Tag, "
                          "den Weg und das Wetter.</p>\n";
        const int erstes = int(qint64(s) * bilder / seiten);
        const int letztes = int(qint64(s + 1) * bilder / seiten);
        for (int b = erstes; b < letztes; ++b) {
            const QByteArray ziel = "../bilder/b" + QByteArray::number(b) + ".jpg";
            switch (b % 4) {
            case 0:
                html += "<p><a href=\"" + ziel + "\"><img src=\"" + ziel + "\" alt=\"\"></a></p>\n";
                break;
            case 1:
                html += "<img src='" + ziel + "' alt='Bild'>\n";
                break;
            case 2:
                html += "<img src=" + ziel + " alt=Bild>\n";
                break;
            default:
                html += "<img src=\"" + ziel + "\" srcset=\"" + ziel + " 1x\">\n";
            }
        }
        if (s % 100 == 7) {
            html += "<a href=\"../fehlt/weg" + QByteArray::number(s) + ".html\">weg</a>\n";
            ++tot;
        }
        html += "<p><a href=\"../" + seitenpfad((s + 1) % seiten).toUtf8() +
                "\">weiter</a></p>\n</body></html>\n";
        schreiben(wurzel + QLatin1Char('/') + seitenpfad(s), html);
    }
    return tot;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The child: the program's windows, then the check as the menu entries start it.
int kelvoLauf(const QString& wurzel)
{
    kelvo::QtPlattform plattform;
    kelvo::setzePlattform(&plattform);
    Fenster_erzeugen();
    QElapsedTimer uhr;
    bool fertig = false;
    QObject::connect(Form3seitenpruefung, &TForm3seitenpruefung::berichtGezeigt,
                     [&] { fertig = true; });
    uhr.start();
    Form3seitenpruefung->pruefen(wurzel);
    while (!fertig)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    std::printf("%.1f %d\n", double(uhr.nsecsElapsed()) / 1e6,
                Form3seitenpruefung->ListBox1->count());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--kelvo")
        return kelvoLauf(QString::fromLocal8Bit(argv[2]));
    const int seiten = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int bilder = argc > 2 ? std::atoi(argv[2]) : 20000;
    const int laeufe = argc > 3 ? std::atoi(argv[3]) : 7;

    QTemporaryDir ordner;
    const QString wurzel = ordner.path() + QStringLiteral("/site");
    const int tot = siteAnlegen(wurzel, seiten, bilder);
    std::printf("Site: %d Seiten, %d Bilder, %d tote Links\n", seiten, bilder, tot);

    // Every page lies one folder deep, so the values resolve from any page folder.
    const QString pipeline = QStringLiteral(
        "cd \"$1/teil0\" && grep -rhoE \"(href|src)=(\\\"[^\\\"]*\\\"|'[^']*'|[^ >]+)\" .. "
        "| sed -E \"s/^(href|src)=[\\\"']?//; s/[\\\"']\\$//\" | sort -u "
        "| xargs -d '\\n' stat -c %n 2>&1 >/dev/null | wc -l");
    std::vector<double> kelvoMs, prozessMs, shellMs;
    int kelvoEintraege = -1;
    int shellFehlt = -1;
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        QElapsedTimer uhr;
        uhr.start();
        QProcess sh;
        sh.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), pipeline, QStringLiteral("sh"), wurzel});
        sh.waitForFinished(-1);
        shellMs.push_back(double(uhr.nsecsElapsed()) / 1e6);
        shellFehlt = sh.readAllStandardOutput().trimmed().toInt();

        uhr.start();
        QProcess kind;
        kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--kelvo"), wurzel});
        kind.waitForFinished(-1);
        prozessMs.push_back(double(uhr.nsecsElapsed()) / 1e6);
        const QList<QByteArray> ausgabe = kind.readAllStandardOutput().trimmed().split(' ');
        if (ausgabe.size() != 2) {
            std::fprintf(stderr, "Der Lauf von kelvo gab nichts aus\n");
            return 1;
        }
        kelvoMs.push_back(ausgabe[0].toDouble());
        kelvoEintraege = ausgabe[1].toInt();
    }
    double last[3] = {};
    if (::getloadavg(last, 3) < 0)
        last[0] = last[1] = last[2] = -1;
    const double k = median(kelvoMs);
    const double s = median(shellMs);
    std::printf("Last: %.2f %.2f %.2f\n", last[0], last[1], last[2]);
    std::printf("Pipeline (grep, sort, stat):   %8.1f ms, %d Ziele fehlen\n", s, shellFehlt);
    std::printf("kelvo Webseite prüfen:         %8.1f ms, %d Einträge (ganzer Prozess %.1f ms)\n",
                k, kelvoEintraege, median(prozessMs));
    std::printf("Verhältnis: %.2f x  %s\n", k / s, k <= 2 * s ? "ok" : "zu langsam");
    if (kelvoEintraege != tot || shellFehlt != tot)
        std::printf("Die Zahl der toten Links stimmt nicht: %d erwartet\n", tot);
    return 0;
}
