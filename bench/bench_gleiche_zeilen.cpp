// "Gleiche Zeilen suchen" as the user waits for it: a page of 50 000 and one of 500 000 lines
// open in the editor, the menu entry chosen, until the numbered list is painted in its window.
// The time should grow about tenfold with the tenfold page. Medians of interleaved runs.
//
// Run: bench_gleiche_zeilen [Laeufe=5]

#include "app/forms/formulare.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform9gleichezeilen.h"
#include "messung.h"
#include "platform/forms/qt_plattform.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <vector>

namespace
{

// Opens the page in the editor, then times the menu entry up to the painted list.
double gleicheZeilen(const QString& datei)
{
    Form2HTML->Datei_laden(datei);
    Form2HTML->show();
    QApplication::processEvents();
    QAction* eintrag = Form2HTML->menuEintrag(QStringLiteral("MI_gleicheZ"));
    const double zeit = bench::ms([&] {
        eintrag->trigger();
        Form9gleicheZeilen->Memo1->viewport()->repaint();
    });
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
        const QByteArray t = bench::webseitenzeilen(n).join(QStringLiteral("\r\n")).toUtf8();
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
                bench::median(tk), bench::median(tg), bench::median(tg) / bench::median(tk));
    Form2HTML->SynEdit1->setModified(false);
    Fenster_freigeben();
    kelvo::setzePlattform(nullptr);
    return 0;
}
