/*
 * Runs a modal dialog for column work on a piece of text. bearbeiten puts the lines under a ruler
 * line into the left field SE1. The buttons cut a column rectangle out of SE1 into SE2, insert SE2
 * back at the caret's column, or trim SE2. Positions are turned into 1-based columns by spalte,
 * kelvo's rectangle functions work on whole line lists, and the fields are rewritten from those
 * lists. Returning with changes drops the ruler and joins the lines with CR LF into m_ergebnis,
 * which bearbeiten hands out only when accepted.
 */
#include "editor/forms/tform3ausschneiden.h"

#include "editor/rechteck.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{

// Both fields are set up alike, with a fixed-pitch font so columns line up: 13-point Courier New
// or the system fixed font, UTF-8, CR LF line ends, and a five-digit line-number margin.
QsciScintilla* neuesFeld(QWidget* eltern, const char* name)
{
    auto* f = new QsciScintilla(eltern);
    f->setObjectName(QLatin1String(name));
    f->setUtf8(true);
    f->setEolMode(QsciScintilla::EolWindows);
    QFont schrift(QStringLiteral("Courier New"), 13);
    if (!QFontDatabase::families().contains(schrift.family())) {
        schrift = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        schrift.setPointSize(13);
    }
    f->setFont(schrift);
    f->setMarginsFont(schrift);
    f->setMarginType(0, QsciScintilla::NumberMargin);
    f->setMarginLineNumbers(0, true);
    f->setMarginWidth(0, QStringLiteral("00000"));
    return f;
}

} // namespace

TForm3ausschneiden::TForm3ausschneiden(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3ausschneiden"));
    setWindowTitle(QStringLiteral("Form3ausschneiden"));
    resize(1200, 700);
    auto* spalte = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    spalte->addLayout(oben);
    // None of the buttons becomes a default, so Return does not click one of them.
    const auto knopf = [this, oben](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        oben->addWidget(b);
        return b;
    };
    Button1 = knopf("Button1", QStringLiteral("Mit Veränderungen zurück"));
    Button2 = knopf("Button2", QStringLiteral("Abbruch"));
    Button3 = knopf("Button3", QStringLiteral("Markiertes Rechteck ausschneiden"));
    Button4 = knopf("Button4", QStringLiteral("Rechteck einfügen"));
    Button5 = knopf("Button5", QStringLiteral("Anfangsleerzeichen weg"));
    L_verlauf = new QLabel(QStringLiteral("Verlauf"), this);
    L_verlauf->setObjectName(QStringLiteral("L_verlauf"));
    oben->addWidget(L_verlauf);
    oben->addStretch(1);
    Label1 = new QLabel(
        QStringLiteral("Markieren Sie in der ersten Zeile den Rechtecksbereich, der ausgeschnitten "
                       "werden soll,\r\nund klicken Sie dann auf \"Markiertes Rechteck "
                       "schschneiden\"."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 =
        new QLabel(QStringLiteral("Setzen Sie im linken Feld  den Cursor auf die Stelle,\r\nwo "
                                  "das Rechteck eingefügt werden soll."),
                   this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* hilfe = new QHBoxLayout;
    hilfe->addWidget(Label1);
    hilfe->addWidget(Label2);
    spalte->addLayout(hilfe);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    SE1 = neuesFeld(Splitter1, "SE1");
    SE2 = neuesFeld(Splitter1, "SE2");
    // The left field gets two thirds of the extra width, the rectangle field one third.
    Splitter1->setStretchFactor(0, 2);
    Splitter1->setStretchFactor(1, 1);
    spalte->addWidget(Splitter1, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm3ausschneiden::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3ausschneiden::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3ausschneiden::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm3ausschneiden::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm3ausschneiden::Button5Click);
}

QStringList TForm3ausschneiden::zeilen(const QsciScintilla* feld)
{
    // Splitting on LF and then dropping a trailing CR accepts both LF and CR LF; text ending in a
    // break yields an empty last entry.
    QStringList z = feld->text().split(QLatin1Char('\n'));
    for (QString& s : z) {
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
    }
    return z;
}

void TForm3ausschneiden::zeilenSetzen(QsciScintilla* feld, const QStringList& zeilen)
{
    // Joins with CR LF and adds none after the last line, so zeilen returns the same list again.
    feld->setText(zeilen.join(QStringLiteral("\r\n")));
}

bool TForm3ausschneiden::bearbeiten(const QString& auswahl, QString& ergebnis)
{
    // Same split as zeilen: "ab\r\ncd\r\n" gives "ab", "cd" and "", and the empty last entry is
    // dropped below.
    QStringList z = auswahl.split(QLatin1Char('\n'));
    for (QString& s : z) {
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
    }
    // A selection ending with a line break holds no further line.
    if (z.size() > 1 && z.last().isEmpty())
        z.removeLast();
    z.prepend(kelvo::lineal(z));
    zeilenSetzen(SE1, z);
    SE2->clear();
    L_verlauf->setText(QStringLiteral("Verlauf"));
    // Reset for this run; m_ergebnis is only filled again by Button1Click.
    m_ergebnis.clear();
    // Centres the dialog on its screen's available area before the modal loop starts.
    move(screen()->availableGeometry().center() - rect().center());
    // Only Button1Click accepts the dialog, so true always comes with a freshly built m_ergebnis.
    if (exec() != QDialog::Accepted)
        return false;
    ergebnis = m_ergebnis;
    return true;
}

int TForm3ausschneiden::spalte(int zeile, int index) const
{
    // The control counts the index in characters; its positions are bytes of the line.
    const int laenge =
        SE1->positionFromLineIndex(zeile, index) - SE1->positionFromLineIndex(zeile, 0);
    // For example, in "äb" index 1 lies after ä, whose two UTF-8 bytes give laenge 2; the prefix
    // "ä" then goes to spaltenzahl, and the column is that count plus one.
    const QByteArray bytes = SE1->text(zeile).toUtf8().left(laenge);
    return kelvo::spaltenzahl(QString::fromUtf8(bytes)) + 1;
}

void TForm3ausschneiden::Button3Click()
{
    // getSelection reports -1 for every value when nothing is selected, which the check below
    // relies on.
    int z1 = 0, i1 = 0, z2 = 0, i2 = 0;
    SE1->getSelection(&z1, &i1, &z2, &i2);
    int von = 0;
    int bis = 0;
    if (z1 < 0) {
        // Nothing marked: an empty rectangle at the caret.
        int zeile = 0, index = 0;
        SE1->getCursorPosition(&zeile, &index);
        von = bis = spalte(zeile, index);
    } else {
        // The marked columns by the selection's own bounds, whichever way it was made.
        von = spalte(z1, i1);
        bis = spalte(z2, i2);
        // Across several lines the end column may lie left of the start; the rectangle then has
        // zero width, for example von 8 and bis 3 give 8 to 8.
        if (z2 != z1)
            bis = std::max(von, bis);
    }
    // The cut works on SE1's lines with the ruler at index 0; the rest replaces SE1 and the cut
    // columns fill SE2.
    const kelvo::Rechteckschnitt s = kelvo::rechteckAusschneiden(zeilen(SE1), von, bis);
    zeilenSetzen(SE1, s.rest);
    zeilenSetzen(SE2, s.rechteck);
    // The count shown leaves out the ruler line.
    L_verlauf->setText(QString::number(s.rest.size() - 1));
}

void TForm3ausschneiden::Button4Click()
{
    int zeile = 0, index = 0;
    SE1->getCursorPosition(&zeile, &index);
    // The insert column comes from the caret; since the text is replaced, the caret is put back at
    // the start of its line afterwards.
    const int x = spalte(zeile, index);
    const QStringList r = kelvo::rechteckEinfuegen(zeilen(SE1), zeilen(SE2), x);
    zeilenSetzen(SE1, r);
    SE1->setCursorPosition(zeile, 0);
}

void TForm3ausschneiden::Button5Click()
{
    // Only SE2's lines are trimmed; SE1 is untouched.
    zeilenSetzen(SE2, kelvo::raenderWeg(zeilen(SE2)));
}

void TForm3ausschneiden::Button1Click()
{
    QStringList z = zeilen(SE1);
    // Drops the ruler that bearbeiten put first; every remaining line, an empty last one too, gets
    // CR LF.
    z.removeFirst();
    m_ergebnis.clear();
    for (const QString& s : z)
        m_ergebnis += s + QStringLiteral("\r\n");
    accept();
}

void TForm3ausschneiden::Button2Click()
{
    // Rejecting makes bearbeiten return false and leave its ergebnis argument unchanged.
    reject();
}
