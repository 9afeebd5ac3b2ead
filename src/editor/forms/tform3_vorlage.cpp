/*
 * Shows a copy of the editor's text in an always-on-top window where it can be searched, saved and
 * sent to the browser preview. vorlageZeigen fills the field, keeps the document path in m_pfad,
 * records the file's existence, time and size in m_stand, and places the caret. Saving compares
 * the file's current Stand with m_stand and asks before writing over a file changed since then. A
 * new document gets its path from a reused save dialog. After a successful save m_pfad and m_stand
 * follow the saved file, so later saves compare against it.
 */
#include "editor/forms/tform3_vorlage.h"

#include "core/dialoge.h"
#include "core/ordner.h"
#include "core/signaltoene.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "editor/kodierung.h"
#include "editor/speichern.h"
#include "editor/vergleich.h"
#include "widgets/fenstereinpassen.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm3_vorlage::TForm3_vorlage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3_vorlage"));
    setWindowTitle(QStringLiteral("Ist als ständiges Fenster zuoberst"));
    // Stays on top so the copy remains visible while the user works in the main editor.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(900, 700);

    auto* spalte = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* zeile = new QHBoxLayout(panel);
    zeile->setContentsMargins(0, 0, 0, 0);
    Button1 = new QPushButton(QStringLiteral("Schließen"), panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("Suchen"), panel);
    Button3->setObjectName(QStringLiteral("Button3"));
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button2 = new QPushButton(QStringLiteral("Speichern"), panel);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button4 = new QPushButton(QStringLiteral("Browser"), panel);
    Button4->setObjectName(QStringLiteral("Button4"));
    Label1 = new QLabel(QStringLiteral("Datei"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // No button is an auto-default, so Return in Edit1 only triggers the search connected to
    // returnPressed and clicks no button.
    for (QPushButton* b : {Button1, Button3, Button2, Button4})
        b->setAutoDefault(false);
    zeile->addWidget(Button1);
    zeile->addWidget(Button3);
    zeile->addWidget(Edit1);
    zeile->addWidget(Button2);
    zeile->addWidget(Button4);
    zeile->addWidget(Label1, 1);
    spalte->addWidget(panel);

    SynEdit1 = new kelvo::Editorfeld(this);
    SynEdit1->setUtf8(true);
    // New lines typed here get CR LF; saving writes CR LF after every line in any case.
    SynEdit1->setEolMode(QsciScintilla::EolWindows);
    QString familie = QStringLiteral("Courier New");
    if (!QFontDatabase::families().contains(familie))
        familie = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    const QFont schrift(familie, 17);
    SynEdit1->setFont(schrift);
    SynEdit1->setMarginsFont(schrift);
    SynEdit1->setMarginType(kelvo::Editorfeld::randNummern, QsciScintilla::NumberMargin);
    SynEdit1->setMarginLineNumbers(kelvo::Editorfeld::randNummern, true);
    // The margin is as wide as five digits, room for line numbers up to 99999.
    SynEdit1->setMarginWidth(kelvo::Editorfeld::randNummern, QStringLiteral("00000"));
    spalte->addWidget(SynEdit1, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm3_vorlage::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3_vorlage::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3_vorlage::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm3_vorlage::Button4Click);
    // Return in the search field runs the same search as the button.
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm3_vorlage::Button3Click);
    // The field's escape signal closes the window.
    connect(SynEdit1, &kelvo::Editorfeld::escape, this, &QWidget::close);
}

// An empty or missing path yields the default Stand: not present, invalid time, size -1. Two
// absent files therefore compare equal, and an existing file never equals an absent one.
TForm3_vorlage::Stand TForm3_vorlage::standVon(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (pfad.isEmpty() || !info.exists())
        return {};
    return {true, info.lastModified(), info.size()};
}

void TForm3_vorlage::vorlageZeigen(const QString& text, long position, const QString& dokument)
{
    // Setting the text marks the field modified; the flag is reset and an empty pattern goes to
    // the search marking, so the copy starts unchanged.
    SynEdit1->setText(text);
    SynEdit1->setModified(false);
    SynEdit1->fundstellenZeigen(QByteArray());
    m_pfad = dokument;
    // A new document has no file to compare against, so its Stand stays the absent one;
    // Button2Click asks for a path before saving it anyway.
    m_stand = kelvo::istNeueDatei(dokument) ? Stand() : standVon(dokument);
    Label1->setText(dokument);
    kelvo::nachVorne(this);
    // The same text: the editor's byte position is the same place here. Placed once the
    // control has its size, from the left edge, so that the line is seen from its start.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0L);
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}

void TForm3_vorlage::Button1Click()
{
    close();
}

void TForm3_vorlage::Button3Click()
{
    SynEdit1->fundstellenZeigen(Edit1->text().toUtf8());
}

QString TForm3_vorlage::speicherpfadWaehlen()
{
    // The dialog is created on first use and kept as a child of this window, so later saves reuse
    // the same object.
    if (!m_speicherdialog) {
        m_speicherdialog = new QFileDialog(this);
        m_speicherdialog->setObjectName(QStringLiteral("Speicherdialog"));
        m_speicherdialog->setAcceptMode(QFileDialog::AcceptSave);
        m_speicherdialog->setFileMode(QFileDialog::AnyFile);
    }
    // Starts in the document's folder, for example "d/a.html" gives "d". An empty path, or a
    // folder that no longer exists, falls back to aktueller_Ordner().
    QString ordner = QFileInfo(m_pfad).path();
    if (m_pfad.isEmpty() || !QFileInfo(ordner).isDir())
        ordner = aktueller_Ordner();
    m_speicherdialog->setDirectory(ordner);
    // An empty selection, so no name from an earlier save is preselected.
    m_speicherdialog->selectFile(QString());
    if (m_speicherdialog->exec() != QDialog::Accepted)
        return QString();
    const QStringList gewaehlt = m_speicherdialog->selectedFiles();
    // Cancel and an empty selection both give an empty string, which Button2Click reports as not
    // saved.
    return gewaehlt.isEmpty() ? QString() : gewaehlt.first();
}

void TForm3_vorlage::Button2Click()
{
    Signalton();
    // For an existing path, the file counts as changed when its presence, time or size differs
    // from m_stand; the user must then confirm.
    QString pfad = m_pfad;
    if (pfad.isEmpty() || kelvo::istNeueDatei(pfad)) {
        // A new document has no file yet: the user names one (the dialog asks before it
        // overwrites a file).
        pfad = speicherpfadWaehlen();
        if (pfad.isEmpty()) {
            Info(QStringLiteral("Nicht gespeichert!"));
            return;
        }
    } else if (standVon(pfad) != m_stand &&
               !Frage(QStringLiteral("Die Datei wurde geändert, seit sie in dieses Fenster "
                                     "kopiert wurde. Trotzdem speichern?"),
                      QStringLiteral("Die Fassung auf der Festplatte kommt in den Papierkorb."))) {
        // Declined: nothing is written and m_stand keeps the old state, so the next save asks
        // again.
        return;
    }

    // The lines as they are, each followed by CR LF.
    QByteArray inhalt;
    // The saved file therefore always ends in CR LF, even when the text's last line has no break;
    // how each line becomes bytes is left to bytesAusText.
    for (const QString& z : kelvo::zeilenDerDatei(SynEdit1->text())) {
        inhalt += kelvo::bytesAusText(z);
        inhalt += "\r\n";
    }
    QString grund;
    // On failure grund carries the reason shown, and m_pfad, m_stand and the modified flag stay as
    // they were.
    if (!kelvo::dokumentSicherSchreiben(pfad, inhalt, &grund)) {
        Fehler(grund);
        return;
    }
    m_pfad = pfad;
    // The Stand is taken after the write, so the file just saved is not reported as changed on the
    // next save.
    m_stand = standVon(pfad);
    Label1->setText(pfad);
    SynEdit1->setModified(false);
}

void TForm3_vorlage::Button4Click()
{
    // Vorschau_schreiben gets the current path and unsaved text; an empty result means no preview
    // file, and no browser is opened.
    const QString datei = Form2HTML->Vorschau_schreiben(m_pfad, SynEdit1->text());
    if (!datei.isEmpty())
        Form2HTML->Browser_zeigen(datei);
}
