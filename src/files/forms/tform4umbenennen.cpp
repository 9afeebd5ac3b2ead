/*
 * Builds the rename window and carries a rename from the shown lists to the disk. Fuellen splits
 * each file name into name and extension, keeps both in m_namen and m_endungen, shows them as
 * one-line rows in the two left memos and copies the names into the editable right memo. The
 * buttons only rewrite the right memo, either back to the old names or to a numbered series.
 * Button2Click pairs the right memo's lines with the kept names by index, asks
 * kelvo::umbenennungsplan for a plan and hands it to kelvo::umbenennenInZweiSchritten, so it
 * relies on the lists Fuellen kept.
 */
#include "files/forms/tform4umbenennen.h"

#include "core/dateihilfen.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/programm.h"
#include "files/umbenennen.h"
#include "widgets/knopf.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace
{

// Makes a named memo without line wrapping, so every row stays one visual line and the rows of the
// three columns stay level with each other.
QPlainTextEdit* memo(const char* name, QWidget* eltern)
{
    auto* m = new QPlainTextEdit(eltern);
    m->setObjectName(QLatin1String(name));
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// Splits on '\n' only: an empty memo gives a list with one empty string, not an empty list, and a
// trailing line break adds an empty last entry.
QStringList zeilen(const QPlainTextEdit* m)
{
    return m->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

TForm4umbenennen::TForm4umbenennen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4umbenennen"));
    setWindowTitle(QStringLiteral("Dateien umbenennen"));
    resize(760, 520);

    E_dir = new QLineEdit(this);
    E_dir->setObjectName(QStringLiteral("E_dir"));
    E_dir->setReadOnly(true);
    Label1 = new QLabel(QStringLiteral("Bisherige Namen"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Neue Namen"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    M_alt = memo("M_alt", this);
    M_alt->setReadOnly(true);
    M_alt_ext = memo("M_alt_ext", this);
    M_alt_ext->setReadOnly(true);
    M_alt_ext->setMaximumWidth(90);
    M_neu = memo("M_neu", this);
    CB_ext = new QCheckBox(QStringLiteral("Extender ändern"), this);
    CB_ext->setObjectName(QStringLiteral("CB_ext"));
    Button4 = knopf(this, QStringLiteral("Button4"), QStringLiteral("Übertragen nach rechts"));
    B_umnummerieren =
        knopf(this, QStringLiteral("B_umnummerieren"), QStringLiteral("Durchnummerieren mit"));
    // The start values for the numbered series: both texts go unconverted to
    // kelvo::durchnummerieren.
    Edit1 = new QLineEdit(QStringLiteral("xyz"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(120);
    Edit2 = new QLineEdit(QStringLiteral("10"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(60);
    Label3 = new QLabel(QStringLiteral("+10 etc."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Button1 = knopf(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"));
    Button2 = knopf(this, QStringLiteral("Button2"), QStringLiteral("OK"));

    auto* raster = new QGridLayout(this);
    raster->addWidget(E_dir, 0, 0, 1, 3);
    raster->addWidget(Label1, 1, 0, 1, 2);
    raster->addWidget(Label2, 1, 2);
    raster->addWidget(M_alt, 2, 0);
    raster->addWidget(M_alt_ext, 2, 1);
    raster->addWidget(M_neu, 2, 2);
    raster->setRowStretch(2, 1);
    raster->setColumnStretch(0, 1);
    raster->setColumnStretch(2, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(CB_ext);
    unten->addWidget(Button4);
    unten->addSpacing(12);
    unten->addWidget(B_umnummerieren);
    unten->addWidget(Edit1);
    unten->addWidget(Edit2);
    unten->addWidget(Label3);
    unten->addStretch(1);
    unten->addWidget(Button1);
    unten->addWidget(Button2);
    raster->addLayout(unten, 3, 0, 1, 3);

    // The three columns show the same lines side by side, so they scroll together.
    const QList<QPlainTextEdit*> spalten = {M_alt, M_alt_ext, M_neu};
    // Each ordered pair gets its own connection, six in all; the mutual connections do not loop,
    // because a scroll bar emits valueChanged only when its value really changes.
    for (QPlainTextEdit* a : spalten) {
        for (QPlainTextEdit* b : spalten) {
            if (a != b)
                connect(a->verticalScrollBar(), &QScrollBar::valueChanged, b->verticalScrollBar(),
                        &QScrollBar::setValue);
        }
    }

    // Edit1's focus changes reach eventFilter below, which may offer to number the files.
    Edit1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TForm4umbenennen::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4umbenennen::Button2Click);
    connect(CB_ext, &QCheckBox::clicked, this, &TForm4umbenennen::CB_extClick);
    connect(Button4, &QPushButton::clicked, this, &TForm4umbenennen::Button4Click);
    connect(B_umnummerieren, &QPushButton::clicked, this, &TForm4umbenennen::B_umnummerierenClick);
}

void TForm4umbenennen::Fuellen(const QString& ordner, const QStringList& dateinamen)
{
    // Clearing first keeps the names of an earlier filling from mixing with this one.
    m_namen.clear();
    m_endungen.clear();
    QStringList namenszeilen;
    QStringList endungszeilen;
    for (const QString& d : dateinamen) {
        const QString endung = kelvo::dateiEndung(d);
        // The name is the file name minus as many trailing characters as the extension has; with
        // an empty extension it is the whole file name.
        m_namen << d.left(d.size() - endung.size());
        m_endungen << endung;
        // One line per file, whatever its name holds.
        namenszeilen << kelvo::einzeilig(m_namen.back());
        endungszeilen << kelvo::einzeilig(endung);
    }
    E_dir->setText(ordner);
    M_alt->setPlainText(namenszeilen.join(QLatin1Char('\n')));
    M_alt_ext->setPlainText(endungszeilen.join(QLatin1Char('\n')));
    // The right column starts as a line-for-line copy of the left one.
    M_neu->setPlainText(M_alt->toPlainText());
    M_neu->setFocus();
}

void TForm4umbenennen::Button1Click()
{
    reject();
}

void TForm4umbenennen::CB_extClick()
{
    // Unchecking makes the extension column read-only again, but edits made while it was checked
    // stay in it and count in Button2Click.
    M_alt_ext->setReadOnly(!CB_ext->isChecked());
}

void TForm4umbenennen::Button4Click()
{
    // Throws away every edit on the right and restores the shown old names.
    M_neu->setPlainText(M_alt->toPlainText());
}

void TForm4umbenennen::B_umnummerierenClick()
{
    // The count is the number of files, so the series has one line per file and replaces every
    // line on the right.
    M_neu->setPlainText(
        kelvo::durchnummerieren(Edit1->text(), Edit2->text(), int(m_endungen.size()))
            .join(QLatin1Char('\n')));
}

void TForm4umbenennen::Edit1Exit()
{
    // Asked first because the numbering overwrites whatever the user typed on the right.
    if (Frage(QStringLiteral("Wirklch durchnummerieren?"), QString()))
        B_umnummerierenClick();
}

bool TForm4umbenennen::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the prefix field for another control of the window, not the window losing
    // its activation (the question itself takes it).
    if (o == Edit1 && e->type() == QEvent::FocusOut) {
        // Other reasons, such as the window losing activation or a popup opening, pass without the
        // question.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund == Qt::MouseFocusReason || grund == Qt::TabFocusReason ||
            grund == Qt::BacktabFocusReason || grund == Qt::ShortcutFocusReason)
            Edit1Exit();
    }
    // The event is not swallowed here; the base filter decides, so Edit1 still gets its focus
    // change.
    return QDialog::eventFilter(o, e);
}

void TForm4umbenennen::Button2Click()
{
    // The old names come from the files the window was filled with, never from the lines
    // shown; an extension line left as shown stands for the file's own extension.
    QStringList endungszeilen = zeilen(M_alt_ext);
    // Bounded by both lists: with three files but two extension lines only the first two are
    // checked. A line equal to the one-line form of the kept extension gets the real extension
    // back, so an extension holding a line break survives untouched.
    for (qsizetype i = 0; i < endungszeilen.size() && i < m_endungen.size(); ++i) {
        if (endungszeilen[i] == kelvo::einzeilig(m_endungen[i]))
            endungszeilen[i] = m_endungen[i];
    }
    QString fehler;
    QList<kelvo::Umbenennung> plan = kelvo::umbenennungsplan(E_dir->text(), m_namen, m_endungen,
                                                             zeilen(M_neu), endungszeilen, &fehler);
    // Any error from the plan ends the click before a file is renamed, and the window stays open
    // for corrections.
    if (!fehler.isEmpty()) {
        Fehler(fehler);
        return;
    }
    // With CB_ext checked every planned target is offered once more in its own input box, one box
    // per file.
    if (CB_ext->isChecked()) {
        for (kelvo::Umbenennung& u : plan) {
            QString pfad = u.neu;
            Eingabe(pfad, QStringLiteral("Sie können nun auch den Extender ändern"));
            // An answer starting with '/' counts as a full path; anything else is put behind
            // E_dir's text, which ends in the separator, so "ordner/" and "neu.txt" give
            // "ordner/neu.txt".
            u.neu = pfad.startsWith(QLatin1Char('/')) ? pfad : E_dir->text() + pfad;
        }
    }
    // The report is shown only when it has text; the window is accepted either way once the plan
    // has run.
    const QString bericht = kelvo::umbenennenInZweiSchritten(plan, Programmordner());
    if (!bericht.isEmpty())
        Info(bericht);
    accept();
}
