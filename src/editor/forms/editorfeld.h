#pragma once
// The editor control of Form2HTML: QScintilla with a gutter for line numbers, bookmarks,
// change marks and folding, and the few keys the window reacts to.

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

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
    // The whole text as the control holds it (UTF-8), and replacing it by such bytes without
    // an undo step and without the text counting as changed (the window sets a loaded text).
    QByteArray utf8() const;
    void utf8Setzen(const QByteArray& bytes);
    // Replaces the text by the pieces naechstes gives until an empty one, with no undo step
    // and no whole copy in between; laenge is the expected length (laengeSchaetzen of the
    // decoder). False when the control ran out of memory: the text is then empty.
    bool utf8Laden(const std::function<QByteArrayView()>& naechstes, qsizetype laenge);
    // The whole text without a copy; valid until the next change.
    QByteArrayView utf8Sicht() const;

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

    // The document's UTF-8 bytes in place (valid until the next change), and the whole text
    // replaced by other bytes as one undoable edit; the caret stays on its line.
    QByteArrayView inhalt() const;
    void inhaltErsetzen(QByteArrayView utf8);

    // Lines by their 0-based number, without the line break.
    QString zeilentext(int zeile) const;
    // Removes the line with its line break; the following line takes its number.
    void zeileLoeschen(int zeile);
    // The text becomes a line of its own in front of the line.
    void zeileEinfuegen(int zeile, const QString& text);
    // The line keeps its line break and loses its text.
    void zeileLeeren(int zeile);
    int caretzeile() const;
    void caretAnZeilenanfang(int zeile);

    // Every occurrence of the text (only A–Z folded) gets a box; an empty text removes them.
    // Only the lines on screen are marked, again whenever the view or the text changes, so a
    // one-letter search in a large page costs no more than the screen it fills.
    void fundstellenZeigen(const QByteArray& such);
    const QByteArray& fundtext() const { return m_fundtext; }
    // The marked occurrences as (position, length) in bytes.
    QList<std::pair<qsizetype, qsizetype>> markierteFundstellen() const;
    static constexpr int indikatorFund = 8;
    // Unknown words of the spelling check.
    static constexpr int indikatorRechtschreibung = 9;

    // Adds entries at the top of the context menu for the text position (bytes) under the
    // mouse or, from the keyboard, the caret.
    std::function<void(QMenu* menue, long position)> kontextmenueErgaenzen;

signals:
    void escape();
    // Ctrl+F, the character with code 6.
    void suchen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QByteArray bereich(long anfang, long ende) const;
    void fundstellenMarkieren();
    QByteArray m_fundtext;
    // What is marked: lines and the state of the text, so that marking again is skipped when
    // neither changed.
    int m_markiertVon = -1;
    int m_markiertBis = -1;
    quint64 m_markiertStand = 0;
    quint64 m_textstand = 0;
};

} // namespace kelvo
