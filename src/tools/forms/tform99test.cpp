/*
 * A test dialog with a button panel above a memo. OK appends every line returned by
 * kelvo::quartenbrueche to the memo.
 */
#include "tools/forms/tform99test.h"

#include "tools/quartensuche.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm99test::TForm99test(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form99test"));
    setWindowTitle(QStringLiteral("Test"));
    resize(480, 420);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    // With autoDefault off, the button does not become the dialog's default when it has focus, so
    // Enter does not press it.
    Button1->setAutoDefault(false);
    auto* oben = new QHBoxLayout(Panel1);
    oben->addWidget(Button1);
    oben->addStretch(1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing, the panel and memo fill the window edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm99test::Button1Click);
}

void TForm99test::Button1Click()
{
    for (const QString& zeile : kelvo::quartenbrueche())
        Memo1->appendPlainText(zeile);
}
