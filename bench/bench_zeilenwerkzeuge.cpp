// The editor's line tools on large texts.
//  - "Gleiche Zeilen suchen" on 50 000 and on 500 000 lines: the time must grow about tenfold.
//  - Find all (count the lines, box the occurrences on screen) and replace all on a 20 MB page
//    in the editor control, against a plain `grep -c` of the same text as the floor (target:
//    at most five times it). Medians of interleaved runs.
//
// Run: QT_QPA_PLATFORM=offscreen bench_zeilenwerkzeuge [megabytes=20]

#include "editor/forms/editorfeld.h"
#include "editor/zeilenwerkzeuge.h"
#include "messung.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using bench::median;
using bench::ms;

namespace
{

QByteArray seite(qsizetype bytes)
{
    const char* woerter[] = {"Grüße", "aus", "Köln",  "schöne", "Straße",  "über",   "Ton",
                             "und",   "die", "Fotos", "vom",    "Ausflug", "Häuser", "Text"};
    std::mt19937 zufall(2016);
    std::uniform_int_distribution<int> wort(0, 13);
    std::uniform_int_distribution<int> laenge(6, 16);
    QByteArray t;
    t.reserve(bytes + 256);
    while (t.size() < bytes) {
        t += "<p class=\"k\">";
        for (int i = laenge(zufall); i > 0; --i) {
            t += woerter[wort(zufall)];
            t += ' ';
        }
        t += "</p>\r\n";
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int mb = argc > 1 ? std::atoi(argv[1]) : 20;

    // Equal lines.
    const QByteArray klein = bench::webseitenzeilen(50000).join(QStringLiteral("\r\n")).toUtf8();
    const QByteArray gross = bench::webseitenzeilen(500000).join(QStringLiteral("\r\n")).toUtf8();
    std::vector<double> tk, tg;
    for (int r = 0; r < 5; ++r) {
        tk.push_back(ms([&] { kelvo::gleicheZeilen(klein, kelvo::Raender::weg); }));
        tg.push_back(ms([&] { kelvo::gleicheZeilen(gross, kelvo::Raender::weg); }));
    }
    std::printf("Gleiche Zeilen:  50 000 lines %8.1f ms, 500 000 lines %8.1f ms, growth %.1fx\n",
                median(tk), median(tg), median(tg) / median(tk));

    // Find all and replace all on the page.
    const QByteArray text = seite(qsizetype(mb) * 1024 * 1024);
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("seite.html"));
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
    }
    kelvo::Editorfeld feld;
    feld.setUtf8(true);
    feld.resize(1000, 800);
    feld.show();
    feld.inhaltErsetzen(text);

    struct Fall {
        const char* such;
        const char* neu;
    } faelle[] = {{"Köln", "Koeln"}, {"e", "ee"}, {"Ton", "TonTon"}};
    for (const Fall& f : faelle) {
        std::vector<double> tgrep, tfind, tersetzen, tregel;
        int anzahlGrep = 0;
        int anzahl = 0;
        for (int r = 0; r < 5; ++r) {
            tgrep.push_back(ms([&] {
                QProcess grep;
                grep.start(QStringLiteral("grep"),
                           {QStringLiteral("-c"), QString::fromUtf8(f.such), datei});
                grep.waitForFinished(-1);
                anzahlGrep = grep.readAllStandardOutput().trimmed().toInt();
            }));
            tfind.push_back(ms([&] {
                feld.fundstellenZeigen(f.such);
                anzahl = kelvo::fundzeilen(feld.inhalt(), f.such).anzahl;
            }));
            tregel.push_back(ms([&] { kelvo::alleErsetzen(feld.inhalt(), f.such, f.neu); }));
            tersetzen.push_back(ms(
                [&] { feld.inhaltErsetzen(kelvo::alleErsetzen(feld.inhalt(), f.such, f.neu)); }));
            // Back to the page; the undo history (a copy of both texts) is dropped.
            feld.inhaltErsetzen(text);
            feld.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        }
        std::printf("%-5s grep -c %7.1f ms (%d lines) | find all %7.1f ms (%d lines) %.2fx | "
                    "replace all %7.1f ms %.2fx (text transform alone %.1f ms)\n",
                    f.such, median(tgrep), anzahlGrep, median(tfind), anzahl,
                    median(tfind) / median(tgrep), median(tersetzen),
                    median(tersetzen) / median(tgrep), median(tregel));
    }
    return 0;
}
