// How long the image-tag commands ("Bilder als <img ...>" and "Bild(er) einfügen") take to
// measure the selected pictures, against ImageMagick's identify -format '%w %h' over the same
// files, in the same run; and against identify -ping, which reads the headers alone as kelvo
// does (plain identify decodes every picture).
//
//   bench_bildtags ORDNER [Anzahl] [Läufe] [-voll]  (ORDNER from make-corpus.sh; Anzahl = the
//                                                   first pictures by name, default 200;
//                                                   Läufe default 5; -voll also times a full
//                                                   decode of every picture once)
//
// The runs of kelvo and the two identify calls are interleaved (which one goes first rotates),
// on a warm cache; the table gives the median of each and the ratios. kelvo's figure is the
// tags command's own path (Bildtags_erzeugen with the size of every picture); identify's is one
// process over all files.

#include "editor/markup.h"
#include "pictures/bilddatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double messenMs(F f)
{
    QElapsedTimer uhr;
    uhr.start();
    f();
    return double(uhr.nsecsElapsed()) / 1e6;
}

QString kelvoTags(const QString& ordner, const QStringList& namen)
{
    return Bildtags_erzeugen(namen, [&ordner](const QString& name) {
        return kelvo::Bildgroesse_fuer_Tag(ordner + name);
    });
}

QStringList identify(const QStringList& dateien, bool ping = false)
{
    QStringList argumente{QStringLiteral("-format"), QStringLiteral("%w %h\\n")};
    if (ping)
        argumente.prepend(QStringLiteral("-ping"));
    QProcess p;
    p.start(QStringLiteral("identify"), argumente + dateien);
    p.waitForFinished(-1);
    return QString::fromLocal8Bit(p.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "bench_bildtags ORDNER [Anzahl] [Läufe] [-voll]\n");
        return 2;
    }
    const QString ordner = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const int anzahl = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int laeufe = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const bool voll = argc > 4 && QByteArray(argv[4]) == "-voll";

    QStringList namen = QDir(ordner).entryList(
        {QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg")}, QDir::Files,
        QDir::Name);
    namen = namen.mid(0, anzahl);
    if (namen.isEmpty()) {
        std::fprintf(stderr, "keine Bilder in %s\n", qPrintable(ordner));
        return 2;
    }
    QStringList dateien;
    for (const QString& n : namen)
        dateien << ordner + n;

    // Both must have measured the same pictures: identify gives the size as stored, kelvo
    // upright, so a turned picture agrees with its sides swapped.
    const QStringList peer = identify(dateien);
    int gleich = 0, gedreht = 0;
    for (int i = 0; i < dateien.size() && i < peer.size(); ++i) {
        const QSize k = kelvo::Bildgroesse_fuer_Tag(dateien[i]);
        const QStringList wh = peer[i].split(QLatin1Char(' '));
        const QSize j(wh.value(0).toInt(), wh.value(1).toInt());
        if (k == j)
            ++gleich;
        else if (k == j.transposed())
            ++gedreht;
    }
    std::printf("%d Bilder: %d Größen gleich, %d mit vertauschten Seiten (EXIF-Lage), %d "
                "abweichend\n",
                int(dateien.size()), gleich, gedreht, int(dateien.size()) - gleich - gedreht);

    // Each run measures the three in turn, starting with another one each time.
    std::vector<double> k, j, jp;
    const std::function<void()> messungen[] = {
        [&] { k.push_back(messenMs([&] { kelvoTags(ordner, namen); })); },
        [&] { j.push_back(messenMs([&] { identify(dateien); })); },
        [&] { jp.push_back(messenMs([&] { identify(dateien, true); })); },
    };
    for (int lauf = 0; lauf < laeufe; ++lauf)
        for (int i = 0; i < 3; ++i)
            messungen[(lauf + i) % 3]();
    std::printf("%-34s %12s\n", "", "ms (Median)");
    std::printf("%-34s %12.1f\n", "kelvo Bildtags", median(k));
    std::printf("%-34s %12.1f\n", "identify -format '%w %h'", median(j));
    std::printf("%-34s %12.1f\n", "identify -ping -format '%w %h'", median(jp));
    std::printf("Faktor kelvo/identify: %.3f (Ziel <= 1.0), kelvo/identify -ping: %.3f; %d Läufe\n",
                median(k) / median(j), median(k) / median(jp), laeufe);

    if (voll) {
        const double ms = messenMs([&] {
            for (const QString& d : dateien) {
                QImage bild;
                Bilddatei_laden(bild, d);
            }
        });
        std::printf("zum Vergleich, jedes Bild voll dekodiert: %.1f ms\n", ms);
    }
    return 0;
}
