#pragma once
// The editor control of Form2HTML: QScintilla with a gutter for line numbers, bookmarks,
// change marks and folding, and the few keys the window reacts to.

#include <Qsci/qsciscintilla.h>

namespace kelvo
{

class Editorfeld : public QsciScintilla
{
    Q_OBJECT
public:
    explicit Editorfeld(QWidget* parent = nullptr);

    // Markers in the symbol margin: bookmarks 0–9 use the marker of their number.
    static constexpr int markeGeaendert = 10;
    static constexpr int markeGespeichert = 11;
    static constexpr int randNummern = 0;
    static constexpr int randSymbole = 1;
    static constexpr int randFalten = 2;

    // Bookmark n (0–9) on the caret line; a second time on the same line removes it.
    void lesezeichenUmschalten(int n);
    // Caret to the line of bookmark n; false when it is not set.
    bool zuLesezeichen(int n);
    // Line of bookmark n (0-based) or -1.
    int lesezeichenZeile(int n) const;

    // Lines that changed since loading are marked; a save turns their mark into the saved one.
    void zeilenMarkieren(int ersteZeile, int anzahl);
    void markenGespeichert();
    bool zeileGeaendert(int zeile) const;
    bool zeileGespeichert(int zeile) const;

signals:
    void escape();
    // Ctrl+F, the character with code 6.
    void suchen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace kelvo
