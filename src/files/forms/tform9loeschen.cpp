/*
 * The delete window keeps the full paths a deleting command hands over and carries out the user's
 * choice for them. Liste_setzen stores the paths in m_pfade and shows their one-line forms in
 * Memo1; both delete buttons pass m_pfade, never the memo text, to the kelvo functions and close
 * the window only when these report success. Dateien_loeschen fills the list, may set a caption
 * and runs the window modally; closeEvent and done put the default caption back afterwards.
 */
#include "files/forms/tform9loeschen.h"

#include "core/einstellungen.h"
#include "files/forms/tform2papierkorb.h"
#include "files/loeschen.h"
#include "widgets/knopf.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The caption set at construction and restored after every run.
const QString grundtitel = QStringLiteral("Dateien löschen");

} // namespace

TForm9loeschen::TForm9loeschen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9loeschen"));
    setWindowTitle(grundtitel);
    resize(640, 480);

    B_Abbruch = knopf(this, QStringLiteral("B_Abbruch"), QStringLiteral("Abbrechen"));
    L_endgueltig = knopf(this, QStringLiteral("L_endgueltig"),
                         QStringLiteral("Dateien unwiderruflich löschen (nicht empfohlen)"));
    L_endgueltig->setCheckable(true);
    B_in_Papierkorb = knopf(this, QStringLiteral("B_in_Papierkorb"),
                            QStringLiteral("Datei(en) in den Papierkorb verschieben"));
    Label1 = new QLabel(QStringLiteral("Empfehlung: Löschen Sie Dateien im Papierkorb, die älter "
                                       "als zwei Monate sind. Dazu ..."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    B_oeffnen = knopf(this, QStringLiteral("B_oeffnen"), QStringLiteral("Papierkorb öffnen"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(B_Abbruch);
    layout->addWidget(L_endgueltig);
    layout->addWidget(B_in_Papierkorb);
    layout->addWidget(Label1);
    layout->addWidget(B_oeffnen);
    layout->addWidget(Memo1, 1);

    connect(B_Abbruch, &QPushButton::clicked, this, &TForm9loeschen::B_AbbruchClick);
    connect(L_endgueltig, &QPushButton::clicked, this, &TForm9loeschen::L_endgueltigClick);
    connect(B_in_Papierkorb, &QPushButton::clicked, this, &TForm9loeschen::B_in_PapierkorbClick);
    connect(B_oeffnen, &QPushButton::clicked, this, &TForm9loeschen::B_oeffnenClick);
}

void TForm9loeschen::Liste_setzen(const QStringList& pfade)
{
    // The stored list, not the memo, is what the delete buttons act on.
    m_pfade = pfade;
    // A line break inside a name is shown as "⏎", so each line stays one file.
    QStringList zeilen;
    zeilen.reserve(pfade.size());
    for (const QString& pfad : pfade)
        zeilen.append(kelvo::einzeilig(pfad));
    Memo1->setPlainText(zeilen.join(QLatin1Char('\n')));
}

QStringList TForm9loeschen::Liste() const
{
    return m_pfade;
}

void TForm9loeschen::B_AbbruchClick()
{
    close();
}

void TForm9loeschen::L_endgueltigClick()
{
    // On failure the window stays open with the same list, so the user can still choose the bin or
    // cancel.
    if (kelvo::dateienEndgueltigLoeschen(Liste()))
        close();
}

void TForm9loeschen::B_in_PapierkorbClick()
{
    if (kelvo::dateienInDenPapierkorb(Liste()))
        close();
}

void TForm9loeschen::B_oeffnenClick()
{
    // Opens the bin and leaves without deleting anything from the list.
    MI_papierkorbClick();
    close();
}

void TForm9loeschen::FormClose()
{
    setWindowTitle(grundtitel);
}

// A hidden window takes a close without ending a modal run, so both ways reset the caption.
void TForm9loeschen::closeEvent(QCloseEvent* e)
{
    // The caption is reset only when the close was accepted; an ignored close leaves the window
    // and its caption as they are.
    QDialog::closeEvent(e);
    if (e->isAccepted())
        FormClose();
}

void TForm9loeschen::done(int ergebnis)
{
    // Ends the modal run of Dateien_loeschen and resets the caption, so the next call without a
    // title shows the default.
    QDialog::done(ergebnis);
    FormClose();
}

void Dateien_loeschen(const QStringList& pfade, const QString& titel)
{
    Form9loeschen->Liste_setzen(pfade);
    // An empty title keeps the current caption, which the reset after the previous run made the
    // default.
    if (!titel.isEmpty())
        Form9loeschen->setWindowTitle(titel);
    Form9loeschen->exec();
}
