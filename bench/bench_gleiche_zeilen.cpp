// "Gleiche Zeilen suchen" as the user waits for it: a page of 50 000 and one of 500 000 lines
// open in the editor, the menu entry chosen, until the numbered list is painted in its window.
// The time should grow about tenfold with the tenfold page. Medians of interleaved runs.
//
// Run: bench_gleiche_zeilen [Laeufe=5]

#include "app/forms/formulare.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform9gleichezeilen.h"
#include "platform/forms/qt_plattform.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Lines of a web page: many repeat (closing tags, blank lines), most are unique.
QByteArray seite(int n)
{
    std::mt19937 zufall(50);
    std::uniform_int_distribution<int> art(0, 9);
    QByteArray t;
    for (int i = 0; i < n; ++i) {
        switch (art(zufall)) {
        case 0:
            break;
        case 1:
            t += "</div>";
            break;
        case 2:
            t += "<p>Absatz " + QByteArray::number(i % 1000) + "</p>";
            break;
        default:
            t += "<p class=\"k\">Zeile " + QByteArray::number(i) +
                 " mit etwas Text und Gr&uuml;&szlig;en</p>";
        }
        t += "\r\n";
    }
    return t;
}

// Opens the page in the editor, then times the menu entry up to the painted list.
double gleicheZeilen(const QString& datei)
{
    Form2HTML->Datei_laden(datei);
    Form2HTML->show();
    QApplication::processEvents();
    QAction* eintrag = Form2HTML->menuEintrag(QStringLiteral("MI_gleicheZ"));
    QElapsedTimer uhr;
    uhr.start();
    eintrag->trigger();
    Form9gleicheZeilen->Memo1->viewport()->repaint();
    const double zeit = double(uhr.nsecsElapsed()) / 1e6;
    Form9gleicheZeilen->close();
    return zeit;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kelvo::QtPlattform plattform;
    kelvo::setzePlattform(&plattform);
    const int laeufe = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir ordner;
    const QString klein = ordner.filePath(QStringLiteral("klein.html"));
    const QString gross = ordner.filePath(QStringLiteral("gross.html"));
    for (const auto& [pfad, n] : {std::pair{klein, 50000}, std::pair{gross, 500000}}) {
        QFile f(pfad);
        const QByteArray t = seite(n);
        if (!f.open(QIODevice::WriteOnly) || f.write(t) != t.size())
            return 1;
    }
    Fenster_erzeugen();
    std::vector<double> tk, tg;
    for (int r = 0; r < laeufe; ++r) {
        tk.push_back(gleicheZeilen(klein));
        tg.push_back(gleicheZeilen(gross));
    }
    std::printf("Gleiche Zeilen im Fenster: 50 000 lines %8.1f ms, 500 000 lines %8.1f ms, "
                "growth %.1fx\n",
                median(tk), median(tg), median(tg) / median(tk));
    Form2HTML->SynEdit1->setModified(false);
    Fenster_freigeben();
    kelvo::setzePlattform(nullptr);
    return 0;
}
