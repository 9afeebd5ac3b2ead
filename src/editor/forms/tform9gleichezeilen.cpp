#include "editor/forms/tform9gleichezeilen.h"

#include "editor/zeilenwerkzeuge.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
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
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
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

void TForm9gleicheZeilen::zeigen(const QStringList& zeilen)
{
    Memo1->setPlainText(zeilen.join(QLatin1Char('\n')));
    gleicheZeilensuchen();
    show();
    raise();
}

void TForm9gleicheZeilen::gleicheZeilensuchen()
{
    const QString t = Memo1->toPlainText();
    const QStringList zeilen = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    Memo1->setPlainText(kelvo::gleicheZeilen(zeilen));
}
