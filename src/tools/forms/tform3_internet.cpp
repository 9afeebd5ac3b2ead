/*
 * Builds the dialog that maps local homepage folders to server addresses and derives the web
 * address of the editor's document from them. The constructor puts a callback into
 * kelvo::fensterdienste() that loads the table for a document and runs the dialog modally; the
 * destructor empties that callback again. Internetzuordnung_laden fills the twelve field pairs and
 * the URL from the stored table. Button2Click writes the edited rows, derives the URL anew, opens
 * it and accepts. B_lokale_seiteClick maps the shown URL back to a local file, and Button1 only
 * rejects, so nothing is written.
 */
#include "tools/forms/tform3_internet.h"

#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/internetzuordnung.h"
#include "widgets/knopf.h"
#include "widgets/textfeld.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The two buttons that lead on are taller.
QPushButton* gross(QPushButton* b)
{
    b->setMinimumHeight(40);
    return b;
}

QLabel* beschriftung(QWidget* eltern, const char* name, const QString& text)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TForm3_internet::TForm3_internet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3_internet"));
    setWindowTitle(QStringLiteral("Zuordnung Lokaler Ordner -> URL des Servers"));
    resize(900, 640);

    Label4 = beschriftung(this, "Label4", QStringLiteral("lokale Adresse"));
    Edit1 = textfeld(this, QStringLiteral("Edit1"));
    Button3 = knopf(this, QStringLiteral("Button3"), QStringLiteral("kopieren"));
    Label5 = beschriftung(this, "Label5", QStringLiteral("dazugehörige URL (Internetadresse) "));
    E_url = textfeld(this, QStringLiteral("E_url"));
    Button4 = knopf(this, QStringLiteral("Button4"), QStringLiteral("kopieren"));
    B_lokale_seite =
        gross(knopf(this, QStringLiteral("B_lokale_seite"), QStringLiteral("Lokale Seite")));
    Button1 = knopf(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"));
    Button2 = gross(knopf(this, QStringLiteral("Button2"), QStringLiteral("Internetseite zeigen")));
    Label3 = beschriftung(this, "Label3",
                          QStringLiteral("Falls der Browser sich nicht öffnet: Rufen Sie ihn auf "
                                         "und fügen mit \"Str+V\" die kopierte URL in die "
                                         "Adressleiste ein."));
    Label3->setWordWrap(true);
    Label1 = beschriftung(
        this, "Label1",
        QStringLiteral(
            "Wurzelverzeichnis der lokalen Homepage\r\nZum Beispiel: c:\\meinehomepage"));
    Label2 = beschriftung(this, "Label2",
                          QStringLiteral("Wurzelverzeichnis des Servers\nZum Beispiel ") +
                              kelvo::beispieladresse());

    // Row 0 holds the document path and its copy button, row 1 the derived URL and its copy
    // button; column 1 takes all extra width.
    auto* oben = new QGridLayout;
    oben->addWidget(Label4, 0, 0);
    oben->addWidget(Edit1, 0, 1);
    oben->addWidget(Button3, 0, 2);
    oben->addWidget(Label5, 1, 0);
    oben->addWidget(E_url, 1, 1);
    oben->addWidget(Button4, 1, 2);
    oben->setColumnStretch(1, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(B_lokale_seite);
    knoepfe->addWidget(Button2);
    knoepfe->addWidget(Button1);
    knoepfe->addStretch(1);

    auto* tabelle = new QGridLayout;
    tabelle->addWidget(Label1, 0, 0);
    tabelle->addWidget(Label2, 0, 1);
    // Grid row 0 holds the two headings, so field pair k sits in grid row k+1 and is named Edita
    // and Editb with the number k+1.
    for (int k = 0; k < 12; ++k) {
        Edita[k] = textfeld(this, QStringLiteral("Edita%1").arg(k + 1));
        Editb[k] = textfeld(this, QStringLiteral("Editb%1").arg(k + 1));
        tabelle->addWidget(Edita[k], k + 1, 0);
        tabelle->addWidget(Editb[k], k + 1, 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(knoepfe);
    layout->addWidget(Label3);
    layout->addLayout(tabelle);
    layout->addStretch(1);

    connect(Button1, &QPushButton::clicked, this, &TForm3_internet::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3_internet::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3_internet::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm3_internet::Button4Click);
    connect(B_lokale_seite, &QPushButton::clicked, this, &TForm3_internet::B_lokale_seiteClick);

    // The callback captures this and blocks in exec() until the dialog closes; the result of
    // exec() is not passed on to the caller.
    kelvo::fensterdienste().internetzuordnungZeigen = [this](const QString& editordatei) {
        Internetzuordnung_laden(editordatei);
        exec();
    };
}

TForm3_internet::~TForm3_internet()
{
    // Emptied so that no later call reaches this destroyed dialog through the captured pointer.
    kelvo::fensterdienste().internetzuordnungZeigen = nullptr;
}

void TForm3_internet::Internetzuordnung_laden(const QString& editordatei)
{
    // Kept for Button2Click, which derives the URL again from the rows as edited.
    m_editordatei = editordatei;
    Edit1->setText(editordatei);
    // Every field is overwritten here, so edits from an earlier cancelled showing do not survive.
    const kelvo::Internetzuordnung z = kelvo::internetzuordnungLesen();
    for (int k = 0; k < kelvo::Internetzuordnung::zeilen; ++k) {
        Edita[k]->setText(z.lokal[k]);
        Editb[k]->setText(z.server[k]);
    }
    E_url->setText(kelvo::pfadZuUrl(z, editordatei));
}

void TForm3_internet::Button1Click()
{
    // Cancelling leaves the stored table as it was and opens nothing.
    reject();
}

kelvo::Internetzuordnung TForm3_internet::tabelle() const
{
    kelvo::Internetzuordnung z;
    for (int k = 0; k < kelvo::Internetzuordnung::zeilen; ++k) {
        z.lokal[k] = Edita[k]->text();
        z.server[k] = Editb[k]->text();
    }
    return z;
}

void TForm3_internet::Button2Click()
{
    // Only the local cell of a row with a blank server cell is cleared: local "/home/seite" with
    // server "  " is stored as local "" and server "  ".
    for (int k = 0; k < kelvo::Internetzuordnung::zeilen; ++k) {
        if (Editb[k]->text().trimmed().isEmpty())
            Edita[k]->clear();
    }
    const kelvo::Internetzuordnung z = tabelle();
    // Written before the URL is derived, so the table is kept even when no URL results and nothing
    // opens.
    kelvo::internetzuordnungSchreiben(z);
    const QString url = kelvo::pfadZuUrl(z, m_editordatei);
    E_url->setText(url);
    if (!url.isEmpty())
        Dokument_oeffnen(url);
    accept();
}

void TForm3_internet::Button3Click()
{
    QGuiApplication::clipboard()->setText(Edit1->text());
}

void TForm3_internet::Button4Click()
{
    // This copy is what Label3 tells the user to paste into the browser when it does not open.
    QGuiApplication::clipboard()->setText(E_url->text());
}

void TForm3_internet::B_lokale_seiteClick()
{
    // Uses the URL field as it stands, perhaps edited by hand, and the rows as edited rather than
    // as stored; nothing is written.
    const QString pfad = kelvo::urlZuPfad(tabelle(), E_url->text());
    // A folder or a missing path gives the error message, which for an empty result shows empty
    // quotes.
    if (!pfad.isEmpty() && QFileInfo(pfad).isFile())
        Favorit_oeffnen(pfad);
    else
        Fehler(QStringLiteral("Keine Datei \"") + pfad + QStringLiteral("\" gefunden."));
}
