/*
 * A calculator dialog. A fixed-height panel holds the input field, the buttons and the result
 * field, above a log memo. kelvo::rechnen evaluates the input, shows the result and appends a log
 * line. The window height switches between the panel with a thin strip of log and three quarters
 * of the screen, always through hoeheSetzen; the first show picks the small height. The expression
 * is stored under "Rechenausdruck" on Schließen and read back by oeffnenVorbereiten when the input
 * is empty. MI_rechnerClick needs Form9_Rechner to be created.
 */
#include "tools/forms/tform9_rechner.h"

#include "core/einstellungen.h"
#include "platform/plattform.h"
#include "tools/rechner.h"
#include "widgets/knopf.h"
#include "widgets/textfeld.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{

// The same key is used for reading in oeffnenVorbereiten and writing in B_closeClick.
const QString schluessel = QStringLiteral("Rechenausdruck");

// Each "\r\n" becomes "\n", so the text added to the memo uses single-character line breaks; a
// lone "\r" is left as it is.
QString memoText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

} // namespace

TForm9_Rechner::TForm9_Rechner(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9_Rechner"));
    setWindowTitle(QStringLiteral("Geben Sue den Rechenausdruck ein"));
    // The window stays above other windows while it is open.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // A fixed vertical policy hands all extra height to the memo.
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A cut expression would give a wrong result: the field takes any length, as the
    // evaluator does.
    E_ein = textfeld(Panel1, QStringLiteral("E_ein"));
    B_close = knopf(Panel1, QStringLiteral("B_close"), QStringLiteral("Schließen"));
    B_bsp = knopf(Panel1, QStringLiteral("B_bsp"), QStringLiteral("Bsp."));
    B_log = knopf(Panel1, QStringLiteral("B_log"), QStringLiteral("Logdatei"));
    B_frage = knopf(Panel1, QStringLiteral("B_frage"), QStringLiteral("?"));
    B_rechne = knopf(Panel1, QStringLiteral("B_rechne"), QStringLiteral("Rechne"));
    E_aus = new QLineEdit(Panel1);
    E_aus->setObjectName(QStringLiteral("E_aus"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont schrift(QStringLiteral("Courier New"));
    schrift.setStyleHint(QFont::TypeWriter);
    schrift.setFixedPitch(true);
    Memo1->setFont(schrift);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The window shrinks to the input rows; the log must not hold it open.
    Memo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(B_close);
    zeile->addWidget(B_bsp);
    zeile->addWidget(B_log);
    zeile->addWidget(B_frage);
    zeile->addWidget(B_rechne);
    zeile->addWidget(E_aus, 1);
    auto* oben = new QVBoxLayout(Panel1);
    oben->setContentsMargins(6, 6, 6, 6);
    oben->addWidget(E_ein);
    oben->addLayout(zeile);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);
    // This height is only a start; showEvent replaces it on the first show.
    resize(720, 400);

    connect(E_ein, &QLineEdit::returnPressed, this, &TForm9_Rechner::E_einKeyPress);
    connect(B_rechne, &QPushButton::clicked, this, &TForm9_Rechner::B_rechneClick);
    connect(B_close, &QPushButton::clicked, this, &TForm9_Rechner::B_closeClick);
    connect(B_bsp, &QPushButton::clicked, this, &TForm9_Rechner::B_bspClick);
    connect(B_log, &QPushButton::clicked, this, &TForm9_Rechner::B_logClick);
    connect(B_frage, &QPushButton::clicked, this, &TForm9_Rechner::B_frageClick);
}

void TForm9_Rechner::oeffnenVorbereiten()
{
    // A non-empty input is kept, so reopening within the same run shows the last expression
    // unchanged.
    if (!E_ein->text().isEmpty())
        return;
    QString ausdruck = Einstellung_lesen(schluessel);
    if (ausdruck.isEmpty())
        ausdruck = kelvo::rechnerStartausdruck();
    E_ein->setText(ausdruck);
    E_aus->clear();
}

int TForm9_Rechner::minimaleHoehe() const
{
    // The 50 pixels above the panel height leave a strip of the log visible.
    return Panel1->sizeHint().height() + 50;
}

int TForm9_Rechner::grosseHoehe() const
{
    const QList<QRect> bildschirme = kelvo::plattform().bildschirme();
    // With no screens reported by the platform, the primary screen is used; otherwise the first
    // listed screen. For example, a height of 1080 gives 810.
    const int hoehe = bildschirme.isEmpty() ? QGuiApplication::primaryScreen()->size().height()
                                            : bildschirme.first().height();
    return hoehe * 3 / 4;
}

void TForm9_Rechner::hoeheSetzen(int aussenHoehe)
{
    // Heights are meant with the title bar, as the window manager draws it.
    const int rahmen = isVisible() ? frameGeometry().height() - geometry().height() : 0;
    resize(width(), std::max(1, aussenHoehe - rahmen));
}

void TForm9_Rechner::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show sets the height; later shows keep whatever height the window had.
    if (m_ersterAnstrich) {
        m_ersterAnstrich = false;
        hoeheSetzen(minimaleHoehe());
    }
}

void TForm9_Rechner::E_einKeyPress()
{
    B_rechneClick();
}

void TForm9_Rechner::B_rechneClick()
{
    // The result and the log line both come from this single evaluation.
    const kelvo::Rechnung r = kelvo::rechnen(E_ein->text());
    E_aus->setText(r.ergebnis);
    // A long message is read from its start.
    E_aus->setCursorPosition(0);
    Memo1->appendPlainText(memoText(r.logzeile()));
    // The newest calculation stays in sight, also in the short strip below the input rows.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TForm9_Rechner::B_closeClick()
{
    // The expression is stored only through this button; closing by the title bar stores nothing.
    Einstellung_schreiben(schluessel, E_ein->text());
    close();
}

void TForm9_Rechner::B_bspClick()
{
    // The current text is passed to kelvo::naechstesBeispiel to pick the example that follows it,
    // which is then calculated at once.
    E_ein->setText(kelvo::naechstesBeispiel(E_ein->text()));
    B_rechneClick();
}

void TForm9_Rechner::B_logClick()
{
    // The caption names the state that the next click switches to; the flag is flipped after the
    // resize.
    if (!m_logSichtbar) {
        hoeheSetzen(grosseHoehe());
        B_log->setText(QStringLiteral("Minimal"));
    } else {
        hoeheSetzen(minimaleHoehe());
        B_log->setText(QStringLiteral("Logdatei"));
    }
    m_logSichtbar = !m_logSichtbar;
}

void TForm9_Rechner::B_frageClick()
{
    // The help text replaces the whole log. m_logSichtbar is left unchanged, so the next click on
    // Logdatei still chooses the large height.
    Memo1->setPlainText(memoText(kelvo::rechnerHilfetext()));
    hoeheSetzen(grosseHoehe());
}

void MI_rechnerClick()
{
    // oeffnenVorbereiten must run before exec, because exec blocks until the window closes.
    Form9_Rechner->oeffnenVorbereiten();
    Form9_Rechner->exec();
}
