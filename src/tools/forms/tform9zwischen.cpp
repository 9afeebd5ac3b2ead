/*
 * Runs the clipboard-store window: a button row, the clipboard text captured when the window is
 * shown, and four store rows in a vertical splitter, each a memo with two buttons.
 * Zwischenablagen_zeigen fills the memos from the store files and records in m_gespeichert what
 * each file held. done and FormDestroy compare the memos with that record to decide which stores
 * to write, so m_gespeichert must follow every successful read and write. The constructor also
 * registers the window as the editor's way to open it, and the destructor withdraws that only if
 * this instance registered it.
 */
#include "tools/forms/tform9zwischen.h"

#include "core/dialoge.h"
#include "core/explorer.h"
#include "tools/zwischenablagen.h"
#include "widgets/fenstereinpassen.h"
#include "widgets/knopf.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{

// Memos for stored texts; wrapping is off, so each text line is one row, scrolled sideways.
QPlainTextEdit* memo(QWidget* eltern, const QString& name)
{
    auto* m = new QPlainTextEdit(eltern);
    m->setObjectName(name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QString zwischenablage()
{
    return QGuiApplication::clipboard()->text();
}

void inZwischenablage(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

TForm9zwischen::TForm9zwischen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9zwischen"));
    setWindowTitle(QStringLiteral("Hier können Sie hehrere Zwischenablagen zwischenspeichern"));
    // On top of other windows and non-modal, so text can still be copied elsewhere while it is
    // open.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(820, 700);

    Button1 = knopf(this, QStringLiteral("Button1"), QStringLiteral("Zurück"));
    Button2 = knopf(this, QStringLiteral("Button2"), QStringLiteral("Alles löschen"));
    Button4 = knopf(this, QStringLiteral("Button4"), QStringLiteral("ZA für Programmierer"));
    Button4->setToolTip(QStringLiteral("Umformung in 'zeile1'#13#10'zeile2'...)"));
    Button4->setStyleSheet(QStringLiteral("font-size: 8pt"));
    Button5 = knopf(this, QStringLiteral("Button5"), QStringLiteral("Schrift ändern"));
    Label1 = new QLabel(QStringLiteral("ZA<=  bedeutet: Zwischenablage wird hier abgespeichert."
                                       "\r\nZA=>   bedeutet: Der hier gespeicherte Text kommt in "
                                       "die Zwischenablage."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label4 = new QLabel(QStringLiteral("Ursprüngliche ZA"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Memo5 = memo(this, QStringLiteral("Memo5"));
    Memo5->setMaximumHeight(90);
    Button3 = knopf(this, QStringLiteral("Button3"), QStringLiteral("=> akt.ZA"));

    auto* oben = new QHBoxLayout;
    oben->addWidget(Label1, 1);
    oben->addWidget(Button5);
    oben->addWidget(Button4);
    oben->addWidget(Button2);
    oben->addWidget(Button1);

    auto* ursprung = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(Label4);
    links->addWidget(Button3);
    links->addStretch(1);
    ursprung->addLayout(links);
    ursprung->addWidget(Memo5, 1);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    // Row i holds store i + 1, with buttons B<k>1 and B<k>2 and memo Memo<k> for k = i + 1. The
    // arrays have four entries, so kelvo::zwischenablagen must not exceed 4.
    for (int i = 0; i < kelvo::zwischenablagen; ++i) {
        const QString k = QString::number(i + 1);
        auto* zeile = new QWidget(Splitter);
        Bx1[i] =
            knopf(zeile, QStringLiteral("B") + k + QStringLiteral("1"), QStringLiteral("ZA=>"));
        Bx2[i] =
            knopf(zeile, QStringLiteral("B") + k + QStringLiteral("2"), QStringLiteral("ZA<="));
        Memo[i] = memo(zeile, QStringLiteral("Memo") + k);
        auto* knoepfe = new QVBoxLayout;
        knoepfe->addWidget(Bx1[i]);
        knoepfe->addWidget(Bx2[i]);
        knoepfe->addStretch(1);
        auto* l = new QHBoxLayout(zeile);
        l->setContentsMargins(0, 2, 0, 2);
        l->addLayout(knoepfe);
        l->addWidget(Memo[i], 1);
        Splitter->addWidget(zeile);
        // i is captured by value, so each row's buttons act on that row's memo only.
        connect(Bx1[i], &QPushButton::clicked, this,
                [this, i] { Memo[i]->setPlainText(zwischenablage()); });
        connect(Bx2[i], &QPushButton::clicked, this,
                [this, i] { inZwischenablage(Memo[i]->toPlainText()); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(ursprung);
    layout->addWidget(Splitter, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm9zwischen::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm9zwischen::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm9zwischen::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm9zwischen::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm9zwischen::Button5Click);
    // The stores are kept when the program ends, while its settings and folder are still there
    // (the windows are destroyed later).
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TForm9zwischen::FormDestroy);

    // The program's one window offers itself to the editor.
    if (!kelvo::fensterdienste().zwischenablagenZeigen) {
        // Only the first instance fills the empty hook; m_dienst records that, so the destructor
        // clears the hook only when it belongs to this window.
        kelvo::fensterdienste().zwischenablagenZeigen = [this] { Zwischenablagen_zeigen(); };
        m_dienst = true;
    }
}

TForm9zwischen::~TForm9zwischen()
{
    if (m_dienst)
        kelvo::fensterdienste().zwischenablagenZeigen = nullptr;
}

void TForm9zwischen::Zwischenablagen_zeigen()
{
    // The clipboard is captured once, at showing; later clipboard changes do not reach Memo5.
    Memo5->setPlainText(zwischenablage());
    for (int i = 0; i < kelvo::zwischenablagen; ++i) {
        QString text;
        // A store whose file cannot be read keeps its memo text and its m_gespeichert entry.
        if (kelvo::zwischenablageLesen(i + 1, text)) {
            Memo[i]->setPlainText(text);
            m_gespeichert[i] = text;
        }
    }
    // Centred on the primary screen's available area; without a screen the position stays as it
    // is.
    if (const QScreen* schirm = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(schirm->availableGeometry().center());
        move(r.topLeft());
    }
    kelvo::nachVorne(this);
}

void TForm9zwischen::speichern(int i)
{
    // m_gespeichert changes only after a successful write, so a failed store still differs and is
    // tried again at the next close.
    const QString text = Memo[i]->toPlainText();
    if (kelvo::zwischenablageSchreiben(i + 1, text))
        m_gespeichert[i] = text;
    else
        Fehler(QStringLiteral("Datei \"") + kelvo::zwischenablageDatei(i + 1) +
               QStringLiteral("\" konnte nicht gespeichert werden."));
}

// However the window closes (button, frame, Escape, the program's end), the stores are written:
// each one edited here and each one without a file. A store left as it was read keeps its file,
// which another instance may have written since.
void TForm9zwischen::done(int ergebnis)
{
    // A store without a file is written even when unchanged, so a store never saved gets its file
    // at the first close, an empty text included.
    for (int i = 0; i < kelvo::zwischenablagen; ++i) {
        if (Memo[i]->toPlainText() != m_gespeichert[i] ||
            !QFileInfo::exists(kelvo::zwischenablageDatei(i + 1)))
            speichern(i);
    }
    QDialog::done(ergebnis);
}

void TForm9zwischen::FormDestroy()
{
    // m_beendet makes the work run at most once per window.
    if (m_beendet)
        return;
    m_beendet = true;
    // Another instance may have written a store since; only what changed here replaces it.
    for (int i = 0; i < kelvo::zwischenablagen; ++i) {
        // Failures are not reported here, and m_gespeichert stays as it was.
        if (Memo[i]->toPlainText() != m_gespeichert[i])
            kelvo::zwischenablageSchreiben(i + 1, Memo[i]->toPlainText());
    }
}

void TForm9zwischen::Button1Click()
{
    close();
}

void TForm9zwischen::Button2Click()
{
    // Only the four store memos are cleared, not Memo5 or the files; the files follow at the next
    // close, as the stores now count as edited.
    for (QPlainTextEdit* m : Memo)
        m->clear();
}

void TForm9zwischen::Button3Click()
{
    // Puts back the clipboard text captured when the window was shown.
    inZwischenablage(Memo5->toPlainText());
}

void TForm9zwischen::Button4Click()
{
    // Only the first store is converted; the same text goes to the clipboard and into the message.
    const QString literal = kelvo::programmiererLiteral(Memo[0]->toPlainText());
    inZwischenablage(literal);
    Info(QStringLiteral("In der Zwischenablage befindet sich folgender Text:\r\n\r\n") + literal);
}

void TForm9zwischen::Button5Click()
{
    bool ok = false;
    // The dialog always starts at Tahoma 12, not at the memos' current font, and uses Qt's own
    // dialog rather than the platform's.
    const QFont schrift =
        QFontDialog::getFont(&ok, QFont(QStringLiteral("Tahoma"), 12), this,
                             QStringLiteral("Schrift ändern"), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return;
    Memo5->setFont(schrift);
    // The chosen font applies to Memo5 and to all four stores alike.
    for (QPlainTextEdit* m : Memo)
        m->setFont(schrift);
}
