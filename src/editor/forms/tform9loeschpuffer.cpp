/*
 * A window that stays on top, parks lines of the editor in a plain-text memo and puts them back.
 * The memo itself is the buffer: Loeschpuffer splits its text into lines and pufferSetzen writes
 * them back, so the user may also edit it by hand. Two slots serve four of the buttons, each
 * shared by a pair that sender() tells apart. Both slots work on Form2HTML->SynEdit1, so the
 * editor window must exist before they are used.
 */
#include "editor/forms/tform9loeschpuffer.h"

#include "core/signaltoene.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm9loeschpuffer::TForm9loeschpuffer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9loeschpuffer"));
    setWindowTitle(QStringLiteral("Löschpffer"));
    // The customize hint with only title, minimize and close hints leaves out the maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    resize(520, 420);
    auto* spalte = new QVBoxLayout(this);
    const auto knopf = [this, spalte](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        spalte->addWidget(b);
        return b;
    };
    B_in_loeschpuffer =
        knopf("B_in_loeschpuffer", QStringLiteral("Zeile im Text löschen, dafür in Löschpuffer"));
    B_belassen_loeschpffer = knopf("B_belassen_loeschpffer",
                                   QStringLiteral("Zeile im Text belassen und in Löschpuffer"));
    B_intext =
        knopf("B_intext", QStringLiteral("Zeile im Löschpuffer entfernen, dafür in den Text"));
    B_intextaberimloeschpufferbelassen =
        knopf("B_intextaberimloeschpufferbelassen",
              QStringLiteral("Zeile im Löschpuffer belassen und in den  Text"));
    B_loeschpufferloeschen = knopf("B_loeschpufferloeschen", QStringLiteral("Löschpuffer löschen"));
    // Stays hidden until taking a line back finds the buffer empty; parking a line hides it again.
    Label1 = new QLabel(QStringLiteral("Löschpuffer leer"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label1->hide();
    spalte->addWidget(Label1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    spalte->addWidget(Memo1, 1);
    Button3 = knopf("Button3", QStringLiteral("Schließen"));

    connect(B_in_loeschpuffer, &QPushButton::clicked, this,
            &TForm9loeschpuffer::B_in_loeschpufferClick);
    connect(B_belassen_loeschpffer, &QPushButton::clicked, this,
            &TForm9loeschpuffer::B_in_loeschpufferClick);
    connect(B_intext, &QPushButton::clicked, this,
            &TForm9loeschpuffer::B_intextaberimloeschpufferbelassenClick);
    connect(B_intextaberimloeschpufferbelassen, &QPushButton::clicked, this,
            &TForm9loeschpuffer::B_intextaberimloeschpufferbelassenClick);
    connect(B_loeschpufferloeschen, &QPushButton::clicked, this,
            &TForm9loeschpuffer::B_loeschpufferloeschenClick);
    connect(Button3, &QPushButton::clicked, this, &QWidget::close);
}

// An empty memo gives no lines, not one empty line; a memo ending in a newline gives an empty last
// entry, which is the next line taken back.
QStringList TForm9loeschpuffer::Loeschpuffer() const
{
    const QString t = Memo1->toPlainText();
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char('\n'));
}

void TForm9loeschpuffer::pufferSetzen(const QStringList& zeilen)
{
    Memo1->setPlainText(zeilen.join(QLatin1Char('\n')));
}

void TForm9loeschpuffer::B_in_loeschpufferClick()
{
    kelvo::Editorfeld* feld = Form2HTML->SynEdit1;
    Label1->hide();
    const int zeile = feld->caretzeile();
    // appendPlainText keeps the memo's undo and scrolls to the new line.
    Memo1->appendPlainText(feld->zeilentext(zeile));
    if (sender() == B_in_loeschpuffer)
        feld->zeileLoeschen(zeile);
    else
        feld->caretAnZeilenanfang(std::min(zeile + 1, feld->lines() - 1));
}

void TForm9loeschpuffer::B_intextaberimloeschpufferbelassenClick()
{
    QStringList puffer = Loeschpuffer();
    // An empty buffer gives the error tone and the red label, and the text stays unchanged.
    if (puffer.isEmpty()) {
        Fehlerton();
        Label1->show();
        return;
    }
    kelvo::Editorfeld* feld = Form2HTML->SynEdit1;
    // The caret stays on the inserted line, so lines taken back one by one come in the order
    // they were parked.
    feld->zeileEinfuegen(feld->caretzeile(), puffer.last());
    // Only B_intext takes the line out; the other button inserts the same last line again on each
    // click.
    if (sender() == B_intext) {
        puffer.removeLast();
        pufferSetzen(puffer);
    }
}

void TForm9loeschpuffer::B_loeschpufferloeschenClick()
{
    // Only the memo is cleared; Label1 stays as it was.
    Memo1->clear();
}
