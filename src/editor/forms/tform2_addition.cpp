/*
 * Builds the small stay-on-top window that holds the amount read last and the running total, and
 * keeps that total up to date. The constructor lays out the two fields, the two buttons and the
 * two help labels. addieren reads the total back from its field, adds the amount, writes both
 * fields, copies the new total to the clipboard and shows the window. Because the total is read
 * from the field each time, a hand edit of that field or a reset with Button1 changes where the
 * next addition starts.
 */
#include "editor/forms/tform2_addition.h"

#include "editor/struktur.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm2_addition::TForm2_addition(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2_addition"));
    setWindowTitle(QStringLiteral("Adition"));
    // A window that stays on top and has only a title bar and a close button; its size is fixed by
    // the layout constraint set further down.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* spalte = new QVBoxLayout(this);
    auto* felder = new QFormLayout;
    E_betrag = new QLineEdit(QStringLiteral("0"), this);
    E_betrag->setObjectName(QStringLiteral("E_betrag"));
    E_summe = new QLineEdit(QStringLiteral("0"), this);
    E_summe->setObjectName(QStringLiteral("E_summe"));
    felder->addRow(QStringLiteral("Betrag"), E_betrag);
    felder->addRow(QStringLiteral("Summe"), E_summe);
    spalte->addLayout(felder);

    auto* knoepfe = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Zurücksetzten"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Schließen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Neither button is auto-default, so Enter in one of the fields does not trigger a reset or
    // close the window.
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
    }
    spalte->addLayout(knoepfe);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The help text is written with CR LF line ends, and these are turned into plain line feeds
    // before the label gets it.
    Label1->setText(
        QStringLiteral(
            "Im Textmenü finden Sie unter \"Extras\" den Menüpunkt\r\n\"Betrag  addieren (F4). Zum "
            "Beispiel\r\nabc    200,25    (danach mindestens zwei Leerstellen)\r\ndef    400,17    "
            " "
            "(danach mindestens zwei Leerstellen).\r\nSteht die Schreibmarke rechts von abc bzw. "
            "def erhält man:\r\nabc F4 200,25 Betrag 200,25 Summe 200,25\r\ndef F4 400,17 Betrag "
            "400,17 Summe 600,42 u.s.w.")
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    spalte->addWidget(Label1);
    Label4 = new QLabel(QStringLiteral("Die Summe können Sie mit Strg+V überall einfügen."), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: red;"));
    spalte->addWidget(Label4);
    // SetFixedSize holds the window at its layout's size hint, so it cannot be resized.
    spalte->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TForm2_addition::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
}

void TForm2_addition::Button1Click()
{
    // The cleared fields count as zero on the next addieren, because a total that cannot be read
    // falls back to 0.
    E_betrag->clear();
    E_summe->clear();
}

void TForm2_addition::addieren(double betrag)
{
    // If betragAusText gives no value, for example after a reset leaves the field empty, the total
    // starts at 0. The new total is then just the amount.
    const double summe = kelvo::betragAusText(E_summe->text()).value_or(0.0) + betrag;
    E_summe->setText(kelvo::betragAlsText(summe));
    E_betrag->setText(kelvo::betragAlsText(betrag));
    // The clipboard gets the total as formatted in the field, which is the text Label4 tells the
    // user to paste with Ctrl+V.
    QGuiApplication::clipboard()->setText(E_summe->text());
    show();
}
