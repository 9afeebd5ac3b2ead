/*
 * Keeps the table that links file extensions to programs and opens files with the program of their
 * extension's row. Mit_Programm_oeffnen is the entry: a row with a program starts it detached
 * through Programm_mit_Datei_starten; otherwise the extension goes into a free row and the dialog
 * is shown modally so that "Suchen" picks a program. anzeigen snapshots the rows in m_vorher and
 * clears m_geloescht; done restores rows deleted during this showing after a reject and writes the
 * table to the settings in every case. m_fuerDatei and wartende_Datei carry the file through the
 * modal showing.
 */
#include "tools/forms/tform3exe.h"

#include "core/dialoge.h"
#include "platform/plattform.h"
#include "widgets/knopf.h"
#include "widgets/textfeld.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Cells are read-only: they change only through "Suchen", "Löschen" and the code itself.
QLineEdit* feld(QWidget* eltern, const QString& name)
{
    QLineEdit* e = textfeld(eltern, name);
    e->setReadOnly(true);
    return e;
}

} // namespace

bool Programm_mit_Datei_starten(const QString& programm, const QString& datei)
{
    // A missing program file is only reported; the start is still tried.
    if (!QFileInfo::exists(programm))
        Info(QStringLiteral("Programmierfehler \"Startprogramm. Informieren Sie bitte den Autor "
                            "K.Tolmar"));
    // An empty command from kelvo::programmaufruf counts as a failed start.
    const kelvo::Programmaufruf aufruf = kelvo::programmaufruf(programm, datei);
    // Started on its own: kelvo goes on while the other program shows the file.
    if (!aufruf.programm.isEmpty() &&
        kelvo::plattform().programmStarten(aufruf.programm, aufruf.argumente, false))
        return true;
    Info(QStringLiteral("Fehler ") + programm +
         QStringLiteral(" Informieren Sie bitte den Autor K.Tolmar"));
    return false;
}

// Until Form3exe is created, the request is dropped without a message.
void Mit_Programm_oeffnen(const QString& pfad)
{
    if (Form3exe)
        Form3exe->Mit_Programm_oeffnen(pfad);
}

TForm3exe::TForm3exe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3exe"));
    setWindowTitle(QStringLiteral("Zuordnung der Dateien"));
    resize(820, 260);

    Label1 = new QLabel(QStringLiteral("Programm zur passenden Dateiendung bestimmen"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);

    auto* raster = new QGridLayout;
    for (int i = 0; i < kelvo::Programmtabelle::zeilen; ++i) {
        const QString k = QString::number(i + 1);
        Edita[i] = feld(this, QStringLiteral("Edita") + k);
        Edita[i]->setMaximumWidth(110);
        Editb[i] = feld(this, QStringLiteral("Editb") + k);
        Buttonc[i] = knopf(this, QStringLiteral("Buttonc") + k, QStringLiteral("Suchen"));
        Buttond[i] = knopf(this, QStringLiteral("Buttond") + k, QStringLiteral("Löschen"));
        raster->addWidget(Edita[i], i, 0);
        raster->addWidget(Editb[i], i, 1);
        raster->addWidget(Buttonc[i], i, 2);
        raster->addWidget(Buttond[i], i, 3);
        // Each lambda captures its row index, so the slots need not look at the sender.
        connect(Buttonc[i], &QPushButton::clicked, this, [this, i] { ButtoncClick(i); });
        connect(Buttond[i], &QPushButton::clicked, this, [this, i] { ButtondClick(i); });
    }
    raster->setColumnStretch(1, 1);

    Button1 = knopf(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"));
    Button2 = knopf(this, QStringLiteral("Button2"),
                    QStringLiteral("Windowsexplorer im ausgewählten Ordner öffnen"));
    // Keeps deleted rows deleted; "Abbrechen" brings them back.
    Button3 = knopf(this, QStringLiteral("Button3"), QStringLiteral("OK"));
    auto* unten = new QHBoxLayout;
    unten->addWidget(Button2);
    unten->addStretch(1);
    unten->addWidget(Button3);
    unten->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(raster);
    layout->addStretch(1);
    layout->addLayout(unten);

    // One dialog serves both "Suchen" and "Öffnen mit"; only existing files can be picked, in Qt's
    // own dialog rather than the desktop's.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    OpenDialog1->setNameFilters(
        {QStringLiteral("Programme und Starter (*)"), QStringLiteral("Starter (*.desktop)")});

    connect(Button1, &QPushButton::clicked, this, &TForm3exe::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3exe::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3exe::Button3Click);

    // FormCreate
    tabelleZeigen(kelvo::programmtabelleLesen());
}

kelvo::Programmtabelle TForm3exe::tabelle() const
{
    kelvo::Programmtabelle t;
    for (int i = 0; i < kelvo::Programmtabelle::zeilen; ++i) {
        t.endung[i] = Edita[i]->text();
        t.programm[i] = Editb[i]->text();
    }
    return t;
}

void TForm3exe::tabelleZeigen(const kelvo::Programmtabelle& t)
{
    for (int i = 0; i < kelvo::Programmtabelle::zeilen; ++i) {
        Edita[i]->setText(t.endung[i]);
        Editb[i]->setText(t.programm[i]);
    }
}

// The snapshot is taken before exec() so that done can restore deleted rows; exec() blocks until
// done ends the showing.
void TForm3exe::anzeigen(bool fuerDatei)
{
    m_fuerDatei = fuerDatei;
    m_vorher = tabelle();
    m_geloescht.fill(false);
    exec();
}

void TForm3exe::Mit_Programm_oeffnen(const QString& pfad)
{
    // Stored before anything else, so a later "Suchen" or "Öffnen mit" in the open window acts on
    // this file.
    wartende_Datei = pfad;
    // The settings are the table between two showings (the settings editor may change them);
    // while the window is open its fields are.
    const bool offen = isVisible();
    if (!offen)
        tabelleZeigen(kelvo::programmtabelleLesen());
    const QString endung = kelvo::dateiendung(pfad);
    const kelvo::Programmtabelle t = tabelle();
    // A negative row means that no row has this extension; only then is a free row sought.
    const int zeile = kelvo::passendeZeile(t, endung);
    if (zeile >= 0) {
        // A row that has its extension but no program yet is shown to get one.
        if (!t.programm[zeile].isEmpty() || offen) {
            // Example with the window closed: a row "pdf" with a program starts it and shows
            // nothing, while a row "pdf" without one falls through and shows the table.
            Programm_mit_Datei_starten(t.programm[zeile], pfad);
            return;
        }
    } else {
        // With no free row the user is told to delete one; the table is still shown if it was
        // closed.
        const int frei = kelvo::freieZeile(t);
        if (frei >= 0)
            Edita[frei]->setText(endung);
        else
            Info(QStringLiteral("Lösche einen existierenden Extender und suche passendes "
                                "Programm für \"") +
                 endung + QStringLiteral("\"!"));
    }
    // When the window is already open, the running exec() goes on with the updated fields.
    if (!offen)
        anzeigen(true);
}

void TForm3exe::MI_DateizuordnungstablelleClick()
{
    // Reloads the settings so that edits made there appear; anzeigen(false) keeps "Suchen" from
    // starting anything.
    tabelleZeigen(kelvo::programmtabelleLesen());
    anzeigen(false);
}

void TForm3exe::done(int ergebnis)
{
    // Only rows deleted during this showing are restored; a program picked with "Suchen" or an
    // extension entered for a file stays and is written.
    if (ergebnis == QDialog::Rejected) {
        for (int i = 0; i < kelvo::Programmtabelle::zeilen; ++i) {
            if (!m_geloescht[i])
                continue;
            Edita[i]->setText(m_vorher.endung[i]);
            Editb[i]->setText(m_vorher.programm[i]);
        }
    }
    // Written after OK, Abbrechen, Esc or the frame alike, since all of them end in done.
    kelvo::programmtabelleSchreiben(tabelle());
    m_geloescht.fill(false);
    m_fuerDatei = false;
    QDialog::done(ergebnis);
}

QString TForm3exe::programmWaehlen(const QString& titel, const QString& vorschlag)
{
    OpenDialog1->setWindowTitle(titel);
    // An empty suggestion or a vanished folder falls back to /usr/share/applications; if that is
    // missing too, the dialog keeps its last folder.
    QString ordner = QFileInfo(vorschlag).absolutePath();
    if (vorschlag.isEmpty() || !QFileInfo(ordner).isDir())
        ordner = QStringLiteral("/usr/share/applications");
    if (QFileInfo(ordner).isDir())
        OpenDialog1->setDirectory(ordner);
    // Cancel and an empty selection both give an empty string, which callers take as no choice.
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return {};
    return OpenDialog1->selectedFiles().first();
}

void TForm3exe::ButtoncClick(int zeile)
{
    const QString programm =
        programmWaehlen(QStringLiteral("Programm suchen"), Editb[zeile]->text());
    if (!programm.isEmpty()) {
        Editb[zeile]->setText(programm);
        // A row given a program after "Löschen" counts as kept, so a reject no longer restores its
        // old content.
        m_geloescht[zeile] = false;
    }
    // Opened from the menu the table is only edited.
    if (m_fuerDatei)
        Mit_Programm_oeffnen(wartende_Datei);
}

void TForm3exe::ButtondClick(int zeile)
{
    Edita[zeile]->clear();
    Editb[zeile]->clear();
    m_geloescht[zeile] = true;
}

void TForm3exe::Button1Click()
{
    reject();
}

void TForm3exe::Button3Click()
{
    accept();
}

// The system's open-with choice: a program picked in the file dialog opens the waiting file
// once, without entering the table. Rows left without a program are emptied.
void TForm3exe::Button2Click()
{
    // Only acts with a file waiting from Mit_Programm_oeffnen; opened from the menu, the button
    // just tidies the rows and closes.
    if (m_fuerDatei && !wartende_Datei.isEmpty()) {
        const QString programm = programmWaehlen(QStringLiteral("Öffnen mit"), QString());
        if (!programm.isEmpty())
            Programm_mit_Datei_starten(programm, wartende_Datei);
    }
    // Example: an extension "xyz" with an empty program cell is cleared, so no row without a
    // program is saved.
    for (int i = 0; i < kelvo::Programmtabelle::zeilen; ++i) {
        if (Editb[i]->text().isEmpty())
            Edita[i]->clear();
    }
    accept();
}
