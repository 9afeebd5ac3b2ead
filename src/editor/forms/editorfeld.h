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

    // The text goes in and out with its length: the control's own setText, text and
    // replaceSelectedText stop at the first NUL, and a file saved after that would be cut.
    void setText(const QString& text) override;
    void replaceSelectedText(const QString& text) override;
    void insert(const QString& text) override;
    void append(const QString& text) override;
    QString text() const;
    // Line with its line end, as the control gives it.
    QString text(int zeile) const;
    QString text(int anfang, int ende) const;
    QString selectedText() const;
    // The whole text as the control holds it (UTF-8), and replacing it by such bytes.
    QByteArray utf8() const;
    void utf8Setzen(const QByteArray& bytes);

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

private:
    QByteArray bereich(long anfang, long ende) const;
};

} // namespace kelvo
