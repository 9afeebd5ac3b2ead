/*
 * Two dialogs for editing favourites, one favourite per line, share one base: the local kind for
 * file paths and the web kind for addresses. Each subclass builds its own row of controls and
 * hands it to aufbauen, which places it above the shared memo and the OK and Abbrechen buttons. OK
 * passes the memo lines to kelvo::favoritenSchreiben and rebuilds the favourites in the menu given
 * by menueSetzen. Each menu entry carries its favourite as data and, when chosen, calls the
 * virtual eintragGewaehlt of its kind. Without menueSetzen the menu steps are skipped, so call it
 * before Favoriten_laden or menueOeffnet.
 */
#include "tools/forms/tform3favoriten.h"

#include "core/dialoge.h"
#include "core/signaltoene.h"
#include "widgets/knopf.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Makes a word-wrapping label with the given object name; the parent takes ownership of it.
QLabel* beschriftung(QWidget* eltern, const char* name, const QString& text)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

} // namespace

// No layout is made here: each subclass must call aufbauen once its own row exists, or the memo
// and buttons stay unplaced.
TForm3FavoritenBasis::TForm3FavoritenBasis(kelvo::Favoritenart art, QWidget* parent)
    : QDialog(parent), m_art(art)
{
    setWindowTitle(QStringLiteral("Favoriten bearbeiten"));
    resize(640, 480);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Button1 = knopf(this, "Button1", QStringLiteral("OK"));
    Button2 = knopf(this, "Button2", QStringLiteral("Abbrechen"));
    connect(Button1, &QPushButton::clicked, this, &TForm3FavoritenBasis::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3FavoritenBasis::Button2Click);
}

void TForm3FavoritenBasis::aufbauen(QWidget* eigenes)
{
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    knoepfe->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(eigenes);
    layout->addWidget(Memo1, 1);
    layout->addLayout(knoepfe);
}

QAction* TForm3FavoritenBasis::eintragAnhaengen(const QString& favorit)
{
    QString text = favorit;
    // The copy gets each '&' doubled so Qt does not read it as a shortcut marker: "A&B" shows as
    // "A&B", not "AB" with B underlined. The action belongs to m_menue, which both callers check
    // for null first.
    auto* a = new QAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")), m_menue);
    a->setObjectName(m_art == kelvo::Favoritenart::Lokal ? QStringLiteral("MI_dummyLokal")
                                                         : QStringLiteral("MI_dummyWeb"));
    // The favourite itself travels with the entry: a caption is for reading only.
    a->setData(favorit);
    // The lambda holds the action itself; when menueNeuAufbauen deletes the action, the connection
    // goes with it.
    connect(a, &QAction::triggered, this, [this, a] { eintragGewaehlt(a->data().toString()); });
    m_menue->addAction(a);
    return a;
}

// Existing menu entries stay, and the favourites are appended after them. menueOeffnet calls this
// only while the menu holds at most its first entry.
void TForm3FavoritenBasis::Favoriten_laden()
{
    Memo1->clear();
    const QStringList favoriten = kelvo::favoritenLesen(m_art);
    Memo1->setPlainText(favoriten.join(QLatin1Char('\n')));
    // The memo is filled even when no menu is set.
    if (!m_menue)
        return;
    for (const QString& f : favoriten)
        eintragAnhaengen(f);
}

void TForm3FavoritenBasis::menueOeffnet()
{
    // Fewer than two actions means no favourite follows the first entry yet. If nothing is stored,
    // the count stays at one and storage is read again on every opening.
    if (m_menue && m_menue->actions().size() < 2)
        Favoriten_laden();
}

void TForm3FavoritenBasis::verwalten()
{
    // The memo is reloaded from storage, so edits left by an earlier Abbrechen do not show up
    // again; exec blocks until the dialog ends.
    Memo1->setPlainText(kelvo::favoritenLesen(m_art).join(QLatin1Char('\n')));
    exec();
}

void TForm3FavoritenBasis::menueNeuAufbauen()
{
    if (!m_menue)
        return;
    // A copy of the list is kept, so removing actions does not shift the indexes. Index 0, the
    // first entry, is kept, and the removed entries are deleted once control returns to the event
    // loop.
    const QList<QAction*> eintraege = m_menue->actions();
    for (qsizetype i = 1; i < eintraege.size(); ++i) {
        m_menue->removeAction(eintraege[i]);
        eintraege[i]->deleteLater();
    }
    for (const QString& f : kelvo::favoritenLesen(m_art))
        eintragAnhaengen(f);
}

void TForm3FavoritenBasis::Button1Click()
{
    // Every line, empty ones included, is passed on; the counts in the message come from
    // kelvo::favoritenZeilen.
    const QStringList zeilen = Memo1->toPlainText().split(QLatin1Char('\n'));
    if (!kelvo::favoritenSchreiben(m_art, zeilen)) {
        // For example, with 105 counted lines and a maximum of 100, the message asks for 5 lines
        // to be deleted. The return leaves the dialog open so the list can be shortened.
        Fehler(QStringLiteral("Es sind %1 Favoriten eingetragen, gespeichert werden können "
                              "höchstens %2.\rBitte löschen Sie %3 Zeilen; bis dahin bleiben "
                              "die bisherigen Favoriten gespeichert.")
                   .arg(kelvo::favoritenZeilen(zeilen).size())
                   .arg(kelvo::maxFavoriten)
                   .arg(kelvo::favoritenZeilen(zeilen).size() - kelvo::maxFavoriten));
        return;
    }
    // The dialog is ended first. The menu is then rebuilt from what storage returns, not from the
    // memo text.
    accept();
    menueNeuAufbauen();
}

void TForm3FavoritenBasis::Button2Click()
{
    reject();
}

// ---- Local favourites ----

TForm3Favoriten::TForm3Favoriten(QWidget* parent)
    : TForm3FavoritenBasis(kelvo::Favoritenart::Lokal, parent)
{
    // The local row: a hint label and a browse button side by side, with a second hint below.
    setObjectName(QStringLiteral("Form3Favoriten"));
    auto* oben = new QWidget(this);
    auto* spalte = new QVBoxLayout(oben);
    spalte->setContentsMargins(0, 0, 0, 0);
    Label2 =
        beschriftung(oben, "Label2",
                     QStringLiteral("Fügen sie einen Dateipfad ein oder suchen Sie ihn hier..."));
    Button4 = knopf(oben, "Button4", QStringLiteral("Lokal: Dateipfad einfügen"));
    Label1 = beschriftung(
        oben, "Label1",
        QStringLiteral("Sie könne auch nur einen Ordner z.B. \"c:\\xyz\\bilder\" eintragen."));
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(Label2, 1);
    zeile->addWidget(Button4);
    spalte->addLayout(zeile);
    spalte->addWidget(Label1);
    aufbauen(oben);
    // One file dialog is made here and reused on every click. It only lets an existing file be
    // chosen.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    connect(Button4, &QPushButton::clicked, this, &TForm3Favoriten::Button4Click);
}

void TForm3Favoriten::Button4Click()
{
    // Cancelling, or accepting with nothing selected, changes nothing. Otherwise the path becomes
    // a new memo line, which is stored only on OK.
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return;
    Memo1->appendPlainText(OpenDialog1->selectedFiles().first());
}

void TForm3Favoriten::eintragGewaehlt(const QString& favorit)
{
    // The local favourite goes to Favorit_oeffnen unchanged.
    Signalton();
    Favorit_oeffnen(favorit);
}

// ---- Web favourites ----

TForm3Favoriten_w::TForm3Favoriten_w(QWidget* parent)
    : TForm3FavoritenBasis(kelvo::Favoritenart::Web, parent)
{
    // The web row: one hint label and a button that opens a browser page.
    setObjectName(QStringLiteral("Form3Favoriten_w"));
    auto* oben = new QWidget(this);
    auto* zeile = new QHBoxLayout(oben);
    zeile->setContentsMargins(0, 0, 0, 0);
    Label1 = beschriftung(
        oben, "Label1",
        QStringLiteral("Schreibe Sie ein Leerzeichen und eine Kurzbezeichnung hinter die Adresse"));
    Button3 = knopf(oben, "Button3", QStringLiteral("Internet: URL einfügen"));
    zeile->addWidget(Label1, 1);
    zeile->addWidget(Button3);
    aufbauen(oben);
    connect(Button3, &QPushButton::clicked, this, &TForm3Favoriten_w::Button3Click);
}

void TForm3Favoriten_w::Button3Click()
{
    Info(QStringLiteral("Kopieren (Strg+C) Sie aus der Adressenleiste Ihres Browsers die URL und "
                        "fügen Sie (Strg+V) diese hier ein!"));
    // The hint box comes first and the page opens after it is closed.
    Dokument_oeffnen(kelvo::herstellerseite());
}

void TForm3Favoriten_w::eintragGewaehlt(const QString& favorit)
{
    Signalton();
    // Unlike the local kind, the stored line first passes through kelvo::webfavoritAdresse before
    // it is opened.
    Dokument_oeffnen(kelvo::webfavoritAdresse(favorit));
}
