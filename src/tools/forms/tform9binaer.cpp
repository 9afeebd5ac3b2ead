/*
 * A dialog that turns a chosen file into hex text for a string constant. Choosing a file starts
 * kelvo::hexkonstanteAusDatei on a kelvo::Stapellauf worker. The worker's line counts are queued
 * to Label1 as progress. When the run ends, umgewandelt shows the text in the memo. While m_lauf
 * is set, the button is disabled, the memo is hidden and no second conversion can start.
 */
#include "tools/forms/tform9binaer.h"

#include "core/dialoge.h"
#include "core/stapel.h"
#include "tools/programmierhilfen.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TForm9binaer::TForm9binaer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9binaer"));
    setWindowTitle(QStringLiteral("Programmierhilfe für Delphiprogramme"));
    resize(760, 520);

    Button1 = new QPushButton(QStringLiteral("Schließen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    B_exe = new QPushButton(QStringLiteral("Exe-Datei einlesen"), this);
    B_exe->setObjectName(QStringLiteral("B_exe"));
    for (QPushButton* b : {Button1, B_exe})
        b->setAutoDefault(false);
    Label1 = new QLabel(QStringLiteral("Vorgang"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog, true);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(B_exe);
    knoepfe->addWidget(Label1, 1);
    knoepfe->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(knoepfe);
    layout->addWidget(Memo1, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm9binaer::Button1Click);
    connect(B_exe, &QPushButton::clicked, this, &TForm9binaer::B_exeClick);
    // open() does not block: B_exeClick returns at once, and the conversion starts when the dialog
    // emits fileSelected.
    connect(OpenDialog1, &QFileDialog::fileSelected, this, &TForm9binaer::Datei_umwandeln);
}

void TForm9binaer::Button1Click()
{
    close();
}

void TForm9binaer::B_exeClick()
{
    OpenDialog1->open();
}

TForm9binaer::~TForm9binaer()
{
    // Its worker reports to the label; the reading in flight ends first.
    delete m_lauf;
}

void TForm9binaer::Datei_umwandeln(const QString& pfad)
{
    // The file is read on a worker while the window paints and answers; a second conversion
    // may not start meanwhile.
    if (m_lauf)
        return;
    B_exe->setEnabled(false);
    Memo1->hide();
    m_lauf = new kelvo::Stapellauf(this);
    // Both lambdas hold the shared result, so it lives until the end step has used it.
    const auto hex = std::make_shared<kelvo::Hexkonstante>();
    kelvo::Stapelauftrag lesen;
    // One job on one thread; the job index passed to the work lambda is not used.
    lesen.anzahl = 1;
    lesen.threads = 1;
    lesen.arbeit = [this, pfad, hex](int) {
        *hex = kelvo::hexkonstanteAusDatei(pfad, [this](int zeilen) {
            // The progress callback runs on the worker thread, so the label update is queued to
            // the thread that owns Label1.
            QMetaObject::invokeMethod(
                Label1, [this, zeilen] { Label1->setText(QString::number(zeilen)); },
                Qt::QueuedConnection);
        });
        // The returned string is not used; the outcome is carried in hex.
        return QString();
    };
    lesen.ende = [this, hex](const kelvo::Stapelergebnis&) {
        // m_lauf is released and cleared before umgewandelt runs, so laeuft() is already false and
        // a new file can be chosen.
        m_lauf->deleteLater();
        m_lauf = nullptr;
        umgewandelt(*hex);
    };
    m_lauf->starten(std::move(lesen));
}

void TForm9binaer::umgewandelt(const kelvo::Hexkonstante& hex)
{
    Memo1->show();
    B_exe->setEnabled(true);
    // While the error box is open, the memo shows only "bin_als_string="; afterwards it gets
    // whatever text the reader produced.
    if (!hex.gelesen) {
        Memo1->setPlainText(QStringLiteral("bin_als_string="));
        Fehler(QStringLiteral("Datei konnte nicht geöffnet werden"));
        Memo1->setPlainText(hex.text);
        return;
    }
    // One hand-over to the memo: line by line a large file would take minutes.
    Memo1->setPlainText(hex.text);
    // The label ends on the final line count, replacing the last progress value.
    Label1->setText(QString::number(hex.zeilen));
    Info(QStringLiteral("Memo hat ") + QString::number(hex.zeilen) + QStringLiteral(" Zeilen"));
}
