/*
 * A notes dialog. laden fills the memo from kelvo::merkzettelLaden. OK passes the lines to
 * kelvo::merkzettelSpeichern and closes the window. "Alles löschen" empties the memo and goes the
 * same way, so it stores an empty list. zeilenzahl reports how many lines the memo holds.
 */
#include "tools/forms/tform9_merkzettel.h"

#include "core/dialoge.h"
#include "tools/merkzettel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm9_Merkzettel::TForm9_Merkzettel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9_Merkzettel"));
    setWindowTitle(QStringLiteral("Merkzettel"));
    resize(520, 420);

    Label1 = new QLabel(
        QStringLiteral(
            "Dieser Merkzettel wird als Erstes beim Start gezeigt, falls etwas notiert ist."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Alles löschen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Neither button becomes the dialog's default button.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    knoepfe->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Memo1, 1);
    layout->addLayout(knoepfe);

    connect(Button1, &QPushButton::clicked, this, &TForm9_Merkzettel::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm9_Merkzettel::Button2Click);
}

void TForm9_Merkzettel::laden()
{
    Memo1->setPlainText(kelvo::merkzettelLaden().join(QLatin1Char('\n')));
}

int TForm9_Merkzettel::zeilenzahl() const
{
    // An empty document still has one block, so empty text is counted as 0. Otherwise every block
    // counts, including the empty one after a final line break: "a\n" gives 2.
    return Memo1->toPlainText().isEmpty() ? 0 : Memo1->document()->blockCount();
}

void TForm9_Merkzettel::Button1Click()
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty string would give one empty line, so empty text becomes an empty list
    // instead.
    QStringList zeilen = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    // A line break after the last line opens no line of its own: 100 lines ended by Enter
    // are 100 lines, not 101.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    // The message appears only when storing reports false; the window closes in either case.
    if (!kelvo::merkzettelSpeichern(zeilen))
        Fehler(QStringLiteral(
            "Beachten Sie: Es werden maximal 100 Zeilen gespeichert.\r\nDer Rest wird ignoriert."));
    close();
}

void TForm9_Merkzettel::Button2Click()
{
    Memo1->clear();
    // With the memo cleared, Button1Click stores an empty list and closes the window.
    Button1Click();
}
