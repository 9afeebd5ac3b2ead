// The editor's search strip on a 20 MB page open in the editor window: find all (the button
// until the lines are counted and the occurrences boxed on the painted page) and replace all
// (the button, the question answered "Ja", until the new text is painted; one undoable step),
// against a plain `grep -c` of the same text as the floor (target: at most five times it).
// Medians of interleaved runs. ("Gleiche Zeilen suchen": bench_gleiche_zeilen.)
//
// Run: bench_zeilenwerkzeuge [megabytes=20]

#include "app/forms/formulare.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/zeilenwerkzeuge.h"
#include "messung.h"
#include "platform/forms/qt_plattform.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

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

// The user answers the question of replace all with "Ja".
class JaPlattform : public kelvo::QtPlattform
{
public:
    bool frage(const QString&, const QString&) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    JaPlattform plattform;
    kelvo::setzePlattform(&plattform);
    const int mb = argc > 1 ? std::atoi(argv[1]) : 20;

    const QByteArray text = seite(qsizetype(mb) * 1024 * 1024);
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("seite.html"));
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
    }
    Fenster_erzeugen();
    TForm2HTML* editor = Form2HTML;
    editor->Datei_laden(datei);
    editor->show();
    editor->MI_suchenClick();
    QApplication::processEvents();
    kelvo::Editorfeld* feld = editor->SynEdit1;
    const auto malen = [feld] { feld->viewport()->repaint(); };

    struct Fall {
        const char* such;
        const char* neu;
    } faelle[] = {{"Köln", "Koeln"}, {"e", "ee"}, {"Ton", "TonTon"}};
    for (const Fall& f : faelle) {
        std::vector<double> tgrep, tfind, tersetzen, tregel;
        int anzahlGrep = 0;
        QString anzahl;
        for (int r = 0; r < 5; ++r) {
            tgrep.push_back(ms([&] {
                QProcess grep;
                grep.start(QStringLiteral("grep"),
                           {QStringLiteral("-c"), QString::fromUtf8(f.such), datei});
                grep.waitForFinished(-1);
                anzahlGrep = grep.readAllStandardOutput().trimmed().toInt();
            }));
            editor->Edit1->setText(QString::fromUtf8(f.such));
            editor->Edit2->setText(QString::fromUtf8(f.neu));
            tfind.push_back(ms([&] {
                editor->B_suchenF3->click();
                malen();
            }));
            anzahl = editor->L_anz->text();
            tregel.push_back(ms([&] { kelvo::alleErsetzen(feld->inhalt(), f.such, f.neu); }));
            tersetzen.push_back(ms([&] {
                editor->Button1->click();
                malen();
            }));
            // Back to the page; the undo history (a copy of both texts) is dropped.
            feld->inhaltErsetzen(text);
            feld->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        }
        std::printf("%-5s grep -c %7.1f ms (%d lines) | find all %7.1f ms (%s lines) %.2fx | "
                    "replace all %7.1f ms %.2fx (text transform alone %.1f ms)\n",
                    f.such, median(tgrep), anzahlGrep, median(tfind), qPrintable(anzahl),
                    median(tfind) / median(tgrep), median(tersetzen),
                    median(tersetzen) / median(tgrep), median(tregel));
    }
    feld->setModified(false);
    Fenster_freigeben();
    kelvo::setzePlattform(nullptr);
    return 0;
}
