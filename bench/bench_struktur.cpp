// The editor's structure tools on large texts.
//  - "Datei 1 und Datei 2 vergleichen" (file reading included) on two files of 50 000 and of
//    500 000 lines: the time must grow about tenfold. Peer: `grep -Fxv -f B A` and
//    `grep -Fxv -f A B` (the same two set differences, exact lines) in the same run.
//  - Numbering the divs of a page with 1 000 nested and sequential divs (and of one with
//    100 000, for the growth).
// Medians of interleaved runs.
//
// Run: bench_struktur [runs=5]

#include "editor/struktur.h"
#include "editor/vergleich.h"
#include "messung.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

using bench::median;
using bench::ms;

namespace
{

// A page of n lines; the second version differs in about one line of twenty.
QByteArray datei(int n, unsigned saat, bool version2)
{
    std::mt19937 zufall(saat);
    std::uniform_int_distribution<int> art(0, 19);
    QByteArray t;
    for (int i = 0; i < n; ++i) {
        if (version2 && art(zufall) == 0)
            t += "<p>geändert " + QByteArray::number(i) + "</p>\r\n";
        else if (i % 7 == 0)
            t += "</div>\r\n";
        else
            t += "  <p class=\"k\">Zeile " + QByteArray::number(i) + " mit Grüßen</p>\r\n";
    }
    return t;
}

QString schreiben(const QTemporaryDir& d, const QString& name, const QByteArray& inhalt)
{
    const QString p = d.filePath(name);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        std::exit(1);
    return p;
}

QStringList lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        std::exit(1);
    return kelvo::zeilenDerDatei(QString::fromUtf8(f.readAll()));
}

void grep(const QString& muster, const QString& datei)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("grep"), {QStringLiteral("-Fxv"), QStringLiteral("-f"), muster, datei});
    p.waitForFinished(-1);
}

// Divs nested three deep, one after the other, n in all.
QString divseite(int n)
{
    QString t;
    for (int i = 0; i < n / 3; ++i)
        t += QStringLiteral(
                 "<div class=\"a\">\r\n <div>\r\n  <div>Text %1</div>\r\n </div>\r\n</div>\r\n")
                 .arg(i);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int laeufe = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir d;

    for (const int n : {50000, 500000}) {
        const QString a = schreiben(d, QStringLiteral("a%1").arg(n), datei(n, 1, false));
        const QString b = schreiben(d, QStringLiteral("b%1").arg(n), datei(n, 1, true));
        std::vector<double> tk, tg;
        qsizetype laenge = 0;
        for (int r = 0; r < laeufe; ++r) {
            tg.push_back(ms([&] {
                grep(b, a);
                grep(a, b);
            }));
            tk.push_back(
                ms([&] { laenge = kelvo::dateienVergleichen(lesen(a), lesen(b)).size(); }));
        }
        std::printf("Vergleich %6d lines: kelvo %8.1f ms, grep -Fxv -f both ways %8.1f ms, "
                    "ratio %.2fx (report %lld chars)\n",
                    n, median(tk), median(tg), median(tk) / median(tg), (long long)laenge);
    }

    for (const int n : {999, 99999}) {
        const QString seite = divseite(n);
        std::vector<double> t;
        for (int r = 0; r < laeufe; ++r)
            t.push_back(ms([&] { kelvo::divsNummerieren(kelvo::divmarkenEntfernen(seite)); }));
        std::printf("Divs nummerieren %6d divs: %8.2f ms\n", n, median(t));
    }
    return 0;
}
