/*
 * Builds a window with a short, fixed-height memo above a large non-wrapping memo, and fills both
 * from a file through kelvo::bytesEinlesen. Bytes_zeigen sizes the window to the first screen,
 * reads the file, then runs exec. While reading, a callback puts the text gathered so far into the
 * large memo, shows the window and asks whether to go on. Only a successful read fills the small
 * memo and hides the window, before exec opens it modally. The free Bytes_zeigen forwards to the
 * global Form2reinerText and does nothing while that pointer is null.
 */
#include "editor/forms/tform2reinertext.h"

#include "core/dialoge.h"
#include "editor/bytesicht.h"
#include "platform/plattform.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Prefers Courier New when the font database lists it, else the system's fixed-pitch family; the
// Monospace hint keeps a fixed-pitch choice if the family cannot be matched.
QFont memoschrift()
{
    const QString courier = QStringLiteral("Courier New");
    QFont f(QFontDatabase::families().contains(courier)
                ? courier
                : QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    f.setStyleHint(QFont::Monospace);
    return f;
}

} // namespace

TForm2reinerText::TForm2reinerText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2reinerText"));
    setWindowTitle(QStringLiteral("Analysieren von binären Dateien"));
    // Replaces the dialog's default flags, so the frame offers just close and maximize.
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* oben = new QHBoxLayout(Panel1);
    oben->setContentsMargins(4, 4, 4, 4);
    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Label1 = new QLabel(QStringLiteral("Im ersten Fenster sehen Sie die Ascii-Werte der ersten "
                                       "Zeichen "),
                        Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    oben->addWidget(Button1);
    oben->addWidget(Label1, 1);
    // OK only closes the dialog; the result of exec is not used by Bytes_zeigen.
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);

    M_nr = new QPlainTextEdit(this);
    M_nr->setObjectName(QStringLiteral("M_nr"));
    // The fixed height leaves all extra space of the layout to M_text, which gets stretch 1 below.
    M_nr->setFixedHeight(90);
    M_nr->setFont(memoschrift());
    M_text = new QPlainTextEdit(this);
    M_text->setObjectName(QStringLiteral("M_text"));
    // Without wrapping each line of the file stays on one row, and long lines are reached by the
    // horizontal bar.
    M_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M_text->setFont(memoschrift());

    auto* senkrecht = new QVBoxLayout(this);
    senkrecht->setContentsMargins(0, 0, 0, 0);
    senkrecht->setSpacing(0);
    senkrecht->addWidget(Panel1);
    senkrecht->addWidget(M_nr);
    senkrecht->addWidget(M_text, 1);
}

void TForm2reinerText::Bytes_zeigen(const QString& pfad)
{
    const QList<QRect> monitore = kelvo::plattform().bildschirme();
    // With no screen in the list the size comes from a 1024×768 rectangle. For example, a
    // 1920×1080 first screen gives a 1870×980 window at x 50, y 0.
    const QRect b = monitore.isEmpty() ? QRect(0, 0, 1024, 768) : monitore.first();
    move(50, 0);
    resize(b.width() - 50, b.height() - 100);
    // Reads before exec, because the read's callback shows the window non-modally to ask its
    // question, and a successful read hides it again.
    Bytes_einlesen(pfad);
    exec();
}

void TForm2reinerText::Bytes_einlesen(const QString& pfad)
{
    // Both memos are cleared first so nothing of a previously shown file remains.
    M_nr->clear();
    M_text->clear();
    kelvo::Bytesicht sicht;
    // The callback receives the view gathered so far; its return value, the user's answer, goes
    // back to bytesEinlesen.
    const bool gelesen = kelvo::bytesEinlesen(pfad, sicht, [this](const kelvo::Bytesicht& bisher) {
        M_text->setPlainText(bisher.text);
        show();
        return Frage(QStringLiteral("Weiter einlesen?"), QString());
    });
    // On false M_nr stays empty, and the window is neither filled further nor hidden here.
    if (!gelesen)
        return;
    M_text->setPlainText(sicht.text);
    M_nr->setPlainText(sicht.zeichenvorschau);
    // Hidden again so the window is not left shown non-modally; Bytes_zeigen then opens it with
    // exec.
    hide();
}

void Bytes_zeigen(const QString& pfad)
{
    // Does nothing until the global form has been created.
    if (Form2reinerText)
        Form2reinerText->Bytes_zeigen(pfad);
}
