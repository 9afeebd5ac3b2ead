#pragma once
// Column work on the editor's selection: cut a rectangle of columns out of the lines, insert it
// at another column, trim it, and give the lines back. The column rules are in
// editor/rechteck.h.

#include <QDialog>

class QLabel;
class QPushButton;
class QSplitter;
class QsciScintilla;

class TForm3ausschneiden : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3ausschneiden(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QLabel* L_verlauf = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QsciScintilla* SE1 = nullptr;
    QsciScintilla* SE2 = nullptr;

    // Shows the window modally with the selected text below a ruler line. True when the user
    // returned with the changes; then ergebnis holds the lines, each ending in CR LF.
    bool bearbeiten(const QString& auswahl, QString& ergebnis);

    // The lines of a control, without line breaks.
    static QStringList zeilen(const QsciScintilla* feld);

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

private:
    static void zeilenSetzen(QsciScintilla* feld, const QStringList& zeilen);
    // Column (1-based, in elements) of a position of SE1's text.
    int spalte(int zeile, int index) const;
    QString m_ergebnis;
};

inline TForm3ausschneiden* Form3ausschneiden = nullptr;
