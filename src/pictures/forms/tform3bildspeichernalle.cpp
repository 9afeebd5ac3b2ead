/*
 * Runs the batch save dialog. vorbereiten fills the list and the fields. schreiben turns the
 * format and size choices into a Kopieregel and hands every listed picture to kopienSchreiben,
 * which reports through the Kopienumgebung callbacks. While m_laeuft is set the controls are
 * disabled and cancelling only raises m_halt. The ende callback undoes this and closes the dialog.
 */
#include "pictures/forms/tform3bildspeichernalle.h"

#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "core/stapel.h"
#include "pictures/forms/speicherfelder.h"
#include "pictures/kopien.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TForm3Bildspeichernalle::TForm3Bildspeichernalle(QWidget* parent)
    : TForm3Speicherbasis("B_normal", "B_tmp", parent)
{
    setObjectName(QStringLiteral("Form3Bildspeichernalle"));
    setWindowTitle(QStringLiteral("Bilder (verkleinert) speichern"));
    resize(640, 360);

    B_normal = okKnopf(false);
    B_tmp = okKnopf(true);
    Label2 = new QLabel(QStringLiteral("Fortschrittsanzeige"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    formatUndGroesse({QStringLiteral(".jpg"), QStringLiteral(".gif"), QStringLiteral(".png"),
                      QStringLiteral(".bmp")},
                     1);
    Label1 = new QLabel(QStringLiteral("Breite bei Breitformat\r\n\r\n    \r\nHöhe bei Hochformat"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    E_Breite1 = new QLineEdit(QStringLiteral("1024"), this);
    E_Breite1->setObjectName(QStringLiteral("E_Breite1"));
    // Watched so that a click into the field can switch the size choice; see eventFilter.
    E_Breite1->installEventFilter(this);
    Label3 = new QLabel(QStringLiteral("Folgende Bilder werden kopiert:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* breite = new QHBoxLayout;
    breite->addWidget(Label1);
    breite->addWidget(E_Breite1);
    auto* links = new QVBoxLayout;
    links->addWidget(RadioGroup2);
    links->addWidget(RadioGroup1);
    links->addLayout(breite);
    links->addStretch(1);
    auto* liste = new QVBoxLayout;
    liste->addWidget(Label3);
    liste->addWidget(ListBox1, 1);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links);
    mitte->addLayout(liste, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(Label2, 1);
    unten->addWidget(A_abbrechen);
    auto* ganz = new QVBoxLayout(this);
    ganz->addLayout(ordnerRaster());
    ganz->addLayout(mitte, 1);
    ganz->addLayout(unten);

    connect(B_normal, &QPushButton::clicked, this, &TForm3Bildspeichernalle::B_normalClick);
    connect(B_tmp, &QPushButton::clicked, this, &TForm3Bildspeichernalle::B_tmpClick);
    connect(BB_loeschen, &QToolButton::clicked, this, &TForm3Bildspeichernalle::BB_loeschenClick);
    connect(RadioGroup1, &kelvo::Radiogruppe::geklickt, this,
            &TForm3Bildspeichernalle::RadioGroup1Click);
    // Lets other windows open the batch dialog through fensterdienste. The destructor clears the
    // entry.
    kelvo::fensterdienste().stapelOeffnen = [](const QStringList& pfade) {
        ::Stapel_oeffnen(pfade);
    };
}

TForm3Bildspeichernalle::~TForm3Bildspeichernalle()
{
    kelvo::fensterdienste().stapelOeffnen = nullptr;
    // Before the labels its progress would reach.
    delete m_lauf;
}

void TForm3Bildspeichernalle::vorbereiten(const QStringList& liste)
{
    ListBox1->clear();
    ListBox1->addItems(liste);
    ListBox1->sortItems();
    RadioGroup1Click();
    ordnerVorbelegen();
    Label2->setText(QStringLiteral("Fortschrittsanzeige"));
}

void TForm3Bildspeichernalle::Stapel_oeffnen(const QStringList& liste)
{
    vorbereiten(liste);
    exec();
}

void TForm3Bildspeichernalle::RadioGroup1Click()
{
    // For Vorgabe a number already typed stays. Only the "ungeändert" text, recognised by its 'u',
    // is replaced by 768.
    switch (groessenwahl()) {
    case kelvo::Groessenwahl::Halb:
        E_Breite1->setText(QStringLiteral("512"));
        break;
    case kelvo::Groessenwahl::Bildschirm:
        E_Breite1->setText(QStringLiteral("1024"));
        break;
    case kelvo::Groessenwahl::Original:
        E_Breite1->setText(QStringLiteral("ungeändert"));
        break;
    case kelvo::Groessenwahl::Vorgabe:
        if (E_Breite1->text().contains(QLatin1Char('u')))
            E_Breite1->setText(QStringLiteral("768"));
        break;
    }
}

bool TForm3Bildspeichernalle::eventFilter(QObject* o, QEvent* e)
{
    // A click into the size field chooses "nach Vorgabe ...".
    if (o == E_Breite1 && e->type() == QEvent::MouseButtonPress && !m_laeuft) {
        RadioGroup1->setItemIndex(int(kelvo::Groessenwahl::Vorgabe));
        RadioGroup1Click();
    }
    // The event is not consumed, so the field still receives the click.
    return QDialog::eventFilter(o, e);
}

void TForm3Bildspeichernalle::BB_loeschenClick()
{
    // The list holds the pictures to copy, not folder contents, so nothing is refilled here.
    alteDateienAnbieten();
}

void TForm3Bildspeichernalle::reject()
{
    // During a run the button (and Esc, and closing the window) stops it at the next picture.
    if (m_laeuft) {
        m_halt = true;
        return;
    }
    QDialog::reject();
}

void TForm3Bildspeichernalle::B_normalClick()
{
    schreiben(false);
}

void TForm3Bildspeichernalle::B_tmpClick()
{
    schreiben(true);
}

void TForm3Bildspeichernalle::bedienungSperren(bool gesperrt)
{
    // A_abbrechen is not in the list, so during a run it stays usable and stops the run through
    // reject.
    for (QWidget* w :
         std::initializer_list<QWidget*>{B_normal, B_tmp, BB_loeschen, DE_normal, DE_tmp,
                                         RadioGroup1, RadioGroup2, E_Breite1, ListBox1})
        w->setEnabled(!gesperrt);
}

void TForm3Bildspeichernalle::schreiben(bool temporaer)
{
    if (m_laeuft)
        return;
    kelvo::Kopieregel regel;
    // A negative index counts as 0, the first format.
    regel.format = kelvo::Bildformat(std::max(0, RadioGroup2->ItemIndex()));
    // Read straight from the index. Any value not named below falls to the default, 1024.
    switch (kelvo::Groessenwahl(RadioGroup1->ItemIndex())) {
    case kelvo::Groessenwahl::Halb:
        regel.max = 512;
        break;
    case kelvo::Groessenwahl::Original:
        regel.max = 0;
        break;
    case kelvo::Groessenwahl::Vorgabe: {
        bool zahl = false;
        // Text that is not an integer gives 1024. For example "800" gives 800, while "-5" is
        // refused below.
        regel.max = E_Breite1->text().trimmed().toInt(&zahl);
        if (!zahl)
            regel.max = 1024;
        // 0 keeps the size, as "Originalgröße" does.
        if (regel.max < 0 || regel.max > kelvo::groessteStapelkante()) {
            Fehler(QStringLiteral("Die Breite oder Höhe ist falsch angegeben."));
            return;
        }
        break;
    }
    case kelvo::Groessenwahl::Bildschirm:
    default:
        regel.max = 1024;
        break;
    }
    const QString ordner = kelvo::mitTrenner(temporaer ? DE_tmp->Text() : DE_normal->Text());
    QStringList quellen;
    // Every entry is copied, whether it is selected or not.
    for (int i = 0; i < ListBox1->count(); ++i)
        quellen << ListBox1->item(i)->text();

    m_laeuft = true;
    // Reset so that a stop from an earlier run does not end this one.
    m_halt = false;
    bedienungSperren(true);
    kelvo::Kopienumgebung u;
    u.halt = &m_halt;
    u.fortschritt = [this](const QString& text) { Label2->setText(text); };
    // Called when the run ends. It frees the Stapellauf with deleteLater, enables the controls
    // again, shows all errors together and closes the dialog. The view is refreshed only if
    // something was written into aktueller_Ordner().
    u.ende = [this, ordner](const kelvo::Kopienbericht& bericht) {
        m_laeuft = false;
        m_lauf->deleteLater();
        m_lauf = nullptr;
        bedienungSperren(false);
        Label2->setText(QStringLiteral("Fortschrittsanzeige"));
        if (!bericht.fehler.isEmpty())
            Fehler(bericht.fehler.join(QLatin1Char('\r')));
        QDialog::accept();
        if (bericht.geschrieben > 0 && ordner == aktueller_Ordner())
            Ansicht_aktualisieren();
    };
    // Parented to the dialog. The destructor deletes it if a run is still going.
    m_lauf = new kelvo::Stapellauf(this);
    kelvo::kopienSchreiben(quellen, ordner, regel, u, *m_lauf);
}

void Stapel_oeffnen(const QStringList& liste)
{
    if (Form3Bildspeichernalle)
        Form3Bildspeichernalle->Stapel_oeffnen(liste);
}
