/*
 * Builds the program's question, input, message and notice windows in code and reuses them for
 * every call. Each call fills the widgets, sizes the window from its text, resets the stored
 * answer and runs exec(); button handlers set the answer before closing. The notice window instead
 * queues texts and steps through them on a single-shot timer, running waiting callbacks once the
 * queue is empty. angezeigteZeilen lays text out the way a field would, so a window can be sized
 * to its line count before it is shown.
 */
#include "platform/forms/dialogfenster.h"

#include "widgets/fenstereinpassen.h"
#include "widgets/fokus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Background for Panel1 or the text field when the caller passes the second-monitor mode.
const QColor WeitereInstanzFarbe(255, 255, 170);

QFrame* panel(QWidget* eltern, const char* name)
{
    auto* p = new QFrame(eltern);
    p->setObjectName(QLatin1String(name));
    return p;
}

QPushButton* knopf(QWidget* eltern, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, eltern);
    b->setObjectName(QLatin1String(name));
    return b;
}

void weiss(QLabel* l)
{
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    l->setPalette(pal);
}

// Splits into lines after turning CRLF and lone CR into LF, so "a\r\nb\rc" gives three entries; an
// empty text gives one empty entry.
QStringList absaetze(const QString& text)
{
    return QString(text)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
        .split(QLatin1Char('\n'));
}

// Width in pixels of the longest line, used to decide whether a non-wrapping field needs a
// horizontal scroll bar.
qreal breitesteZeile(const QFont& schrift, const QString& text)
{
    const QFontMetricsF masse(schrift);
    qreal breite = 0;
    for (const QString& zeile : absaetze(text))
        breite = std::max(breite, masse.horizontalAdvance(zeile));
    return breite;
}

void hintergrund(QWidget* w, const QColor& farbe, QPalette::ColorRole rolle = QPalette::Window)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(rolle, farbe);
    w->setPalette(pal);
}

} // namespace

namespace kelvo
{

// Lays out each line of the text with QTextLayout at the given width, using the field's font and
// wrap settings, and sums the line counts.
int angezeigteZeilen(const QPlainTextEdit* memo, const QString& text, int breite)
{
    const QFont schrift = memo->font();
    // Widths below 20 are raised to 20, so a tiny or negative width from a window not yet laid out
    // still gives a usable count.
    const qreal b = std::max(20, breite);
    int zeilen = 0;
    for (const QString& absatz : absaetze(text)) {
        QTextLayout layout(absatz, schrift);
        QTextOption opt;
        opt.setWrapMode(memo->wordWrapMode());
        // A field that does not wrap puts each paragraph on one line, whatever its word-wrap mode
        // says.
        if (memo->lineWrapMode() == QPlainTextEdit::NoWrap)
            opt.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(opt);
        layout.beginLayout();
        int n = 0;
        while (true) {
            QTextLine zeile = layout.createLine();
            if (!zeile.isValid())
                break;
            zeile.setLineWidth(b);
            ++n;
        }
        layout.endLayout();
        // An empty paragraph creates no line but still takes one on screen; "a\n\nb" counts 3.
        zeilen += std::max(1, n);
    }
    return zeilen;
}

} // namespace kelvo

// ---------------------------------------------------------------------------------------------

TForm9frage::TForm9frage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9frage"));
    setWindowTitle(QStringLiteral("Frage"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(520, 160);

    Panel1 = panel(this, "Panel1");
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMargin(8);
    weiss(Label1);
    auto* l1 = new QVBoxLayout(Panel1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(Label1);

    Panel2 = panel(this, "Panel2");
    Panel2->setFixedHeight(37);
    Button1 = knopf(Panel2, "Button1", QStringLiteral("Ja"));
    Button2 = knopf(Panel2, "Button2", QStringLiteral("Nein"));
    // Enter answers "Ja".
    Button1->setDefault(true);
    auto* l2 = new QHBoxLayout(Panel2);
    l2->setContentsMargins(6, 4, 6, 4);
    l2->addWidget(Button1);
    l2->addWidget(Button2);
    l2->addStretch(1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The window is sized at 15 pixels per detail line.
    QFont klein = Memo1->font();
    klein.setPixelSize(12);
    Memo1->setFont(klein);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    // Only the detail field takes extra height when the user enlarges the window.
    layout->addWidget(Memo1, 1);

    // m_antwort is set only here; every other way of closing leaves the false that fragen stores
    // before exec.
    connect(Button1, &QPushButton::clicked, this, [this] {
        m_antwort = true;
        accept();
    });
    // Escape, the title bar and "Nein" all reject.
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
}

bool TForm9frage::fragen(const QString& frage, const QString& details)
{
    Label1->setText(frage);
    Memo1->setPlainText(details);
    // Height the wrapping label needs at the window's current width, but never less than its own
    // size hint.
    const int panel1 = std::max(Label1->heightForWidth(width()), Label1->sizeHint().height());
    Panel1->setFixedHeight(panel1);
    int memo = 0;
    if (!details.isEmpty()) {
        // Text width inside the field: the two frames, 8 pixels of margin and a vertical scroll
        // bar's width are taken off the window width.
        const int breite =
            width() - 2 * Memo1->frameWidth() - 8 - Memo1->verticalScrollBar()->sizeHint().width();
        const int zeilen = kelvo::angezeigteZeilen(Memo1, details, breite);
        // At most 20 lines are shown, at 15 pixels each plus 25 for frame and margins: 3 lines
        // give 70, while 40 lines give 325 and scroll.
        memo = std::min(zeilen, 20) * 15 + 25;
    }
    // Without details the field is hidden with height 0, so the window shrinks to the question and
    // the buttons.
    Memo1->setVisible(memo > 0);
    Memo1->setFixedHeight(memo);
    // The layout still holds the minimum of the previous question until it is activated.
    layout()->activate();
    // The window height is the sum of the three parts, since the layout has neither margins nor
    // spacing.
    resize(width(), panel1 + Panel2->height() + memo);
    // Reset on every call because the window is reused.
    m_antwort = false;
    Button1->setFocus();
    exec();
    return m_antwort;
}

// ---------------------------------------------------------------------------------------------

TForm9frage_abbruch::TForm9frage_abbruch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9frage_abbruch"));
    setWindowTitle(QStringLiteral("Frage"));

    Panel1 = panel(this, "Panel1");
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMargin(8);
    weiss(Label1);
    auto* l1 = new QVBoxLayout(Panel1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(Label1);

    Panel2 = panel(this, "Panel2");
    B_ja = knopf(Panel2, "B_ja", QStringLiteral("Ja"));
    B_nein = knopf(Panel2, "B_nein", QStringLiteral("Nein"));
    B_abbrechen = knopf(Panel2, "B_abbrechen", QStringLiteral("Abbrechen"));
    B_ja->setDefault(true);
    auto* l2 = new QHBoxLayout(Panel2);
    l2->setContentsMargins(6, 4, 6, 4);
    l2->addWidget(B_ja);
    l2->addWidget(B_nein);
    l2->addWidget(B_abbrechen);
    l2->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    // The window takes the size its contents ask for, so each text sets its width and height.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each button stores its code and accepts: 0, 1 or 2.
    connect(B_ja, &QPushButton::clicked, this, [this] {
        m_antwort = 0;
        accept();
    });
    connect(B_nein, &QPushButton::clicked, this, [this] {
        m_antwort = 1;
        accept();
    });
    connect(B_abbrechen, &QPushButton::clicked, this, [this] {
        m_antwort = 2;
        accept();
    });
}

int TForm9frage_abbruch::fragen(const QString& text, int links, int oben, bool zweitmonitor,
                                int zweitmonitorLinks)
{
    Label1->setText(text);
    // Placed at the caller's point; in second-monitor mode only x is replaced by the second
    // screen's left edge, and y stays.
    move(links, oben);
    if (zweitmonitor) {
        move(zweitmonitorLinks, y());
        hintergrund(Panel1, WeitereInstanzFarbe);
    }
    // Escape and the title bar reject without touching the answer, so this default makes them give
    // 2.
    m_antwort = 2;
    exec();
    return m_antwort;
}

// ---------------------------------------------------------------------------------------------

TForm9eingabe::TForm9eingabe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9eingabe"));
    setWindowTitle(QStringLiteral("Eingabe"));
    resize(520, 220);

    Panel1 = panel(this, "Panel1");
    // Panel1 has no layout; resizeEvent places its children by hand within these 72 pixels.
    Panel1->setFixedHeight(72);
    Button1 = knopf(Panel1, "Button1", QStringLiteral("OK"));
    Button2 = knopf(Panel1, "Button2", QStringLiteral("Abbruch"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setFixedWidth(48);
    // Edit2 stays hidden, yet resizeEvent still keeps its 48 pixels free at the right.
    Edit2->hide();
    // Neither button acts as an autodefault, so Enter in Edit1 answers only through the
    // returnPressed connection below.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The scroll bar is always shown, so the hint's text width does not jump when it grows longer.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    connect(Button1, &QPushButton::clicked, this, [this] {
        m_antwort = true;
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    connect(Edit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
}

void TForm9eingabe::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = Panel1->width();
    // Edit1 fills the row up to Edit2, at least 40 wide; a 520-pixel panel gives 520 - 48 - 10 =
    // 462.
    Edit1->setGeometry(5, 8, std::max(40, w - Edit2->width() - 5 - 5), Edit1->sizeHint().height());
    Edit2->move(w - Edit2->width() - 2, 8);
    // The buttons sit 6 pixels below the field, with Button2 6 pixels to the right of Button1.
    const int y = 8 + Edit1->sizeHint().height() + 6;
    Button1->move(5, y);
    Button2->move(5 + Button1->sizeHint().width() + 6, y);
}

void TForm9eingabe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs after the base show, so focus lands on the field each time the reused window opens.
    fokussieren(Edit1);
}

bool TForm9eingabe::eingeben(QString& text, const QString& hinweis)
{
    Edit1->setText(text);
    // Selected so that typing replaces the preset text.
    Edit1->selectAll();
    Memo1->setPlainText(hinweis);
    m_antwort = false;
    exec();
    text = Edit1->text();
    return m_antwort;
}

// ---------------------------------------------------------------------------------------------

TForm9info::TForm9info(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9info"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    resize(600, 200);

    M_info = new QPlainTextEdit(this);
    M_info->setObjectName(QStringLiteral("M_info"));
    // Text lines never wrap, so angezeigteZeilen counts paragraphs for this field.
    M_info->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines of the text come twenty pixels apart; the field's inner margin must leave a single
    // line that much room.
    M_info->document()->setDocumentMargin(2);

    Panel1 = panel(this, "Panel1");
    // A fixed 24-pixel strip; zeigen adds its height into the window height.
    Panel1->setFixedHeight(24);
    Button1 = knopf(Panel1, "Button1", QStringLiteral("OK"));
    Button1->setFixedHeight(22);
    Button1->setDefault(true);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    // A small bold badge showing kennzeichen, coloured in zeigen; it takes no focus, so OK keeps
    // it.
    Edit1->setFixedSize(27, 22);
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(16);
    f.setBold(true);
    Edit1->setFont(f);
    auto* l2 = new QHBoxLayout(Panel1);
    l2->setContentsMargins(2, 1, 2, 1);
    l2->addWidget(Edit1);
    l2->addWidget(Button1);
    l2->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(M_info, 1);
    // Free room below a text sized by its lines.
    layout->addStretch(0);
    layout->addWidget(Panel1);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Any change to the text while the window is open closes it; m_fuellen keeps zeigen's own
    // filling from doing so.
    connect(M_info, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_fuellen && isVisible())
            accept();
    });
}

void TForm9info::zeigen(const QString& text, const QString& titel, const QString& kennzeichen,
                        int breite, int hoehe, int bildschirmHoehe, bool zweitmonitor,
                        int zweitmonitorLinks)
{
    // The badge "?" is red on white text; any other badge is blue.
    const bool fehler = kennzeichen == QLatin1String("?");
    Edit1->setText(kennzeichen);
    QPalette pal = Edit1->palette();
    pal.setColor(QPalette::Base, fehler ? QColor(255, 0, 0) : QColor(0, 0, 255));
    pal.setColor(QPalette::Text, Qt::white);
    Edit1->setPalette(pal);
    setWindowTitle(titel);
    m_fuellen = true;
    M_info->setPlainText(text);
    m_fuellen = false;
    // Undoes the fixed height and scroll-bar choices of an earlier call before measuring.
    M_info->setMinimumHeight(0);
    M_info->setMaximumHeight(QWIDGETSIZE_MAX);
    M_info->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    M_info->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Applies the reset so the widths read below are current.
    layout()->activate();
    // An explicit size wins; in that case only the second-monitor move is applied, not the colour.
    if (breite > 0 && hoehe > 0) {
        resize(breite, hoehe);
        if (zweitmonitor)
            move(zweitmonitorLinks, y());
    } else {
        // With wrapping off this counts the text's lines at the viewport width.
        const int zeilen = kelvo::angezeigteZeilen(M_info, text, M_info->viewport()->width());
        if (zeilen < 30) {
            // Twenty pixels a line, however few: the text's own height, not the text field's
            // minimum size; a line wider than the field adds its scroll bar below. The 35
            // pixels more of the window stay free below the text. The scroll bars are decided
            // here: a window not shown yet has not laid out its field.
            const qreal platz = M_info->width() - 2 * M_info->frameWidth() -
                                2 * M_info->document()->documentMargin();
            const bool breit = breitesteZeile(M_info->font(), text) > platz;
            M_info->setHorizontalScrollBarPolicy(breit ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
            M_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            M_info->setFixedHeight(
                zeilen * 20 + (breit ? M_info->horizontalScrollBar()->sizeHint().height() : 0));
            layout()->activate();
            // Example: 5 lines give a 100-pixel field and a window of 100 + 24 + 35 = 159 pixels.
            resize(width(), zeilen * 20 + Panel1->height() + 35);
        } else {
            // For 30 lines or more the window is three quarters of the screen height, 576 on a 768
            // screen, and the field scrolls.
            resize(width(), 3 * bildschirmHoehe / 4);
        }
        if (zweitmonitor) {
            move(zweitmonitorLinks, y());
            // Colours the field's text background, not the window.
            hintergrund(M_info, WeitereInstanzFarbe, QPalette::Base);
        }
    }
    Button1->setFocus();
    exec();
}

// ---------------------------------------------------------------------------------------------

TForm9einblenden::TForm9einblenden(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9einblenden"));
    setWindowTitle(QStringLiteral("Hinweis"));
    // Shown while the user goes on working: it neither takes the focus nor hides behind a
    // window opened after it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hintergrund(this, QColor(155, 255, 155));

    L_einblenden = new QLabel(this);
    L_einblenden->setObjectName(QStringLiteral("L_einblenden"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(32);
    L_einblenden->setFont(f);
    QPalette pal = L_einblenden->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    L_einblenden->setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(L_einblenden);
    // The window follows the label's size, which adjustSize applies for each notice.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_uhr = new QTimer(this);
    // One timeout per notice; naechster then shows the next one or finishes.
    m_uhr->setSingleShot(true);
    // A coarse timer may end the notice before its time.
    m_uhr->setTimerType(Qt::PreciseTimer);
    connect(m_uhr, &QTimer::timeout, this, &TForm9einblenden::naechster);
}

void TForm9einblenden::einblenden(const QString& text, int ms)
{
    // Negative times become 0 ms.
    m_warteschlange.append({text, std::max(0, ms)});
    // A running timer means a notice is up; the new one waits its turn in the queue.
    if (!m_uhr->isActive())
        naechster();
}

void TForm9einblenden::nachHinweisen(std::function<void()> danach)
{
    // While a notice is showing the step is kept until the queue has emptied.
    if (m_uhr->isActive())
        m_danach.append(std::move(danach));
    else
        danach();
}

void TForm9einblenden::naechster()
{
    // Queue empty: the window hides and the waiting steps run in the order they were given.
    if (m_warteschlange.isEmpty()) {
        hide();
        // A step that waited may show a notice of its own; that one starts a new wait.
        const QList<std::function<void()>> danach = std::exchange(m_danach, {});
        for (const auto& schritt : danach)
            schritt();
        return;
    }
    // Takes the oldest notice first.
    const auto [text, ms] = m_warteschlange.takeFirst();
    L_einblenden->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
    // Resizes the window to the new text before it is raised.
    adjustSize();
    kelvo::nachVorne(this);
    m_uhr->start(ms);
}

void TForm9info::Schrift_setzen(int groesse)
{
    QFont f = M_info->font();
    // A size of 0 or less falls back to the application font's point size for this field.
    f.setPointSize(groesse > 0 ? groesse : QApplication::font(M_info).pointSize());
    M_info->setFont(f);
}
