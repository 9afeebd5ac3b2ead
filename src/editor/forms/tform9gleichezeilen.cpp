#include "editor/forms/tform9gleichezeilen.h"

#include "editor/zeilenwerkzeuge.h"
#include "widgets/fenstereinpassen.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QPushButton>
#include <QVBoxLayout>

TForm9gleicheZeilen::TForm9gleicheZeilen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9gleicheZeilen"));
    setWindowTitle(QStringLiteral("Gleiche Zeilen werden gezeigt"));
    setWindowFlags(Qt::Window);
    resize(900, 600);
    auto* spalte = new QVBoxLayout(this);
    Button1 = new QPushButton(QStringLiteral("Schließen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    spalte->addWidget(Button1, 0, Qt::AlignLeft);
    // A text control that keeps a list of hundreds of thousands of lines as one buffer with
    // a line index: filling it takes no longer per line for a long page than for a short one.
    Memo1 = new QsciScintilla(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setUtf8(true);
    Memo1->setReadOnly(true);
    Memo1->setWrapMode(QsciScintilla::WrapNone);
    Memo1->setMarginWidth(1, 0);
    Memo1->setEolMode(QsciScintilla::EolUnix);
    // Nothing to undo in a list that cannot be edited; a new list does not keep the old one.
    Memo1->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, false);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont schrift(QStringLiteral("Courier New"), 17);
    if (!QFontDatabase::families().contains(schrift.family()))
        schrift = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    schrift.setPointSize(17);
    Memo1->setFont(schrift);
    spalte->addWidget(Memo1, 1);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
}

void TForm9gleicheZeilen::zeigen(QByteArrayView text)
{
    // Numbered straight from the editor's bytes: the memo is filled once, and a no-break
    // space stays what it is.
    const QByteArray liste = kelvo::gleicheZeilen(text, kelvo::Raender::weg);
    // The list can be read and copied, not changed. Nobody listens to the memo's changes,
    // so they go unreported (the control would turn each into a QString).
    const long maske = Memo1->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    Memo1->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
    Memo1->setReadOnly(false);
    Memo1->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    Memo1->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                         static_cast<unsigned long>(liste.size()), liste.constData());
    Memo1->setReadOnly(true);
    Memo1->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, maske);
    Memo1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
    kelvo::nachVorne(this);
    // The list opens at its first line and column: a hidden control may have scrolled its
    // caret into a view of the wrong size.
    Memo1->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0L);
    Memo1->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0L);
}
