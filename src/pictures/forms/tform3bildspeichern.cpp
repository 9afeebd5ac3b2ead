/*
 * Prepares and runs the dialog that saves one picture. vorbereiten loads the picture and its
 * source file into the fields: the format comes from the source's ending, the name from its file
 * name, the size from the size choice, and the two lists from the folders. While a width or height
 * is being typed, the other side keeps the picture's proportion. speichern checks the fields,
 * scales the picture if needed and writes it. The global Speichern_oeffnen and the entry the
 * constructor puts into fensterdienste both lead to Form3Bildspeichern, and the destructor removes
 * that entry.
 */
#include "pictures/forms/tform3bildspeichern.h"

#include "core/bildhilfen.h"
#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/hilfen.h"
#include "core/ordner.h"
#include "core/papierkorb.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"
#include "pictures/forms/speicherfelder.h"
#include "pictures/jpegkodierung.h"
#include "pictures/kopien.h"
#include "pictures/ortsangaben.h"
#include "pictures/vorschaubild.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Names of the files in ordner without their folder. Dateien_des_Ordners gives full paths joined
// by CR LF, and an empty answer returns at once because splitting it would give one blank entry. A
// path without '/' stays whole (lastIndexOf gives -1, mid starts at 0); "/a/b/x.jpg" becomes
// "x.jpg".
QStringList dateinamen(const QString& ordner)
{
    QStringList namen;
    const QString liste = Dateien_des_Ordners(ordner);
    if (liste.isEmpty())
        return namen;
    for (const QString& pfad : liste.split(QStringLiteral("\r\n")))
        namen << pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    return namen;
}

void listeSetzen(QListWidget* liste, const QStringList& namen)
{
    liste->clear();
    liste->addItems(namen);
    liste->sortItems();
}

// Strict: the whole text is a decimal integer.
bool ganzeZahl(const QString& text, int& zahl)
{
    bool ok = false;
    // Blanks around the number are dropped first. An empty text, a fraction or trailing letters
    // make toInt fail, and zahl is then 0.
    zahl = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

TForm3Bildspeichern::TForm3Bildspeichern(QWidget* parent)
    : TForm3Speicherbasis("B_OK", "B_OK1", parent)
{
    setObjectName(QStringLiteral("Form3Bildspeichern"));
    setWindowTitle(QStringLiteral("Bild speichern"));
    resize(577, 293);

    B_OK = okKnopf(false);
    B_OK1 = okKnopf(true);
    L_name = new QLabel(QStringLiteral("Name"), this);
    L_name->setObjectName(QStringLiteral("L_name"));
    C_name = new QLineEdit(this);
    C_name->setObjectName(QStringLiteral("C_name"));
    B_clipboard = new QPushButton(QStringLiteral("<"), this);
    B_clipboard->setObjectName(QStringLiteral("B_clipboard"));
    B_clipboard->setToolTip(
        QStringLiteral("Fügt bisher erteilten Namen ein + 'a' (Bitte ändern!)"));
    B_clipboard->setFixedWidth(28);
    formatUndGroesse({QStringLiteral(".jpg"), QStringLiteral(".gif"), QStringLiteral(".png"),
                      QStringLiteral(".bmp"), QStringLiteral(".tif"), QStringLiteral(".ico")},
                     2);
    Label1 = new QLabel(QStringLiteral("Breite"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    E_Breite = new QLineEdit(QStringLiteral("1024"), this);
    E_Breite->setObjectName(QStringLiteral("E_Breite"));
    Label2 = new QLabel(QStringLiteral("Höhe"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    E_Hoehe = new QLineEdit(QStringLiteral("1024"), this);
    E_Hoehe->setObjectName(QStringLiteral("E_Hoehe"));
    L_original = new QLabel(QStringLiteral("Originalmaße"), this);
    L_original->setObjectName(QStringLiteral("L_original"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));

    auto* name = new QHBoxLayout;
    name->addWidget(L_name);
    name->addWidget(C_name, 1);
    name->addWidget(B_clipboard);
    auto* masse = new QGridLayout;
    masse->addWidget(Label1, 0, 0);
    masse->addWidget(E_Breite, 0, 1);
    masse->addWidget(Label2, 1, 0);
    masse->addWidget(E_Hoehe, 1, 1);
    auto* gruppen = new QHBoxLayout;
    gruppen->addWidget(RadioGroup2);
    gruppen->addWidget(RadioGroup1);
    auto* links = new QVBoxLayout;
    links->addLayout(name);
    links->addLayout(gruppen);
    links->addLayout(masse);
    links->addWidget(L_original);
    links->addStretch(1);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links);
    mitte->addWidget(ListBox1, 1);
    mitte->addWidget(ListBox2, 1);
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(A_abbrechen);
    auto* ganz = new QVBoxLayout(this);
    ganz->addLayout(ordnerRaster());
    ganz->addLayout(mitte, 1);
    ganz->addLayout(unten);

    connect(B_OK, &QPushButton::clicked, this, &TForm3Bildspeichern::B_OKClick);
    connect(B_OK1, &QPushButton::clicked, this, &TForm3Bildspeichern::B_OK1Click);
    connect(B_clipboard, &QPushButton::clicked, this, &TForm3Bildspeichern::B_clipboardClick);
    connect(BB_loeschen, &QToolButton::clicked, this, &TForm3Bildspeichern::BB_loeschenClick);
    connect(RadioGroup1, &kelvo::Radiogruppe::geklickt, this,
            &TForm3Bildspeichern::RadioGroup1Click);
    // Only typing keeps the proportion; the program's own changes do not.
    connect(E_Breite, &QLineEdit::textEdited, this, &TForm3Bildspeichern::E_BreiteChange);
    connect(E_Hoehe, &QLineEdit::textEdited, this, &TForm3Bildspeichern::E_HoeheChange);
    connect(DE_normal, &kelvo::Ordnerfeld::geaendert, this, &TForm3Bildspeichern::listenFuellen);
    connect(DE_tmp, &kelvo::Ordnerfeld::geaendert, this, &TForm3Bildspeichern::listenFuellen);
    // Clicking a file name in either list puts that name, without its ending, into the name field.
    const auto namenUebernehmen = [this](QListWidgetItem* eintrag) {
        C_name->setText(kelvo::ohneEndung(eintrag->text()));
    };
    connect(ListBox1, &QListWidget::itemClicked, this, namenUebernehmen);
    connect(ListBox2, &QListWidget::itemClicked, this, namenUebernehmen);

    // Until vorbereiten runs, the size handlers work on this 10 x 10 white picture rather than on
    // an empty one.
    m_quellbild = QImage(10, 10, QImage::Format_RGB32);
    m_quellbild.fill(Qt::white);
    // Lets other windows open the dialog through fensterdienste. The call goes through the global
    // function, which checks that Form3Bildspeichern is set.
    kelvo::fensterdienste().speichernOeffnen = [](const QImage& bild, const QString& quelle) {
        ::Speichern_oeffnen(bild, quelle);
    };
}

TForm3Bildspeichern::~TForm3Bildspeichern()
{
    // Cleared so that no later call through fensterdienste reaches the destroyed window.
    kelvo::fensterdienste().speichernOeffnen = nullptr;
}

void TForm3Bildspeichern::vorbereiten(const QImage& bild, const QString& quelle)
{
    m_quellbild = bild;
    Bild_pruefen(m_quellbild);
    m_quelle = quelle;
    const int w = m_quellbild.width();
    const int h = m_quellbild.height();
    L_original->setText(QStringLiteral("Originalmaße: ") + QString::number(w) +
                        QStringLiteral("px*") + QString::number(h) + QStringLiteral("px"));
    const QString endung = kelvo::dateiEndung(quelle);
    // Only .bmp, .gif and .png are matched. Any other ending, including .tif, .ico or none,
    // preselects JPEG.
    if (endung == QLatin1String(".bmp"))
        RadioGroup2->setItemIndex(int(kelvo::Bildformat::Bmp));
    else if (endung == QLatin1String(".gif"))
        RadioGroup2->setItemIndex(int(kelvo::Bildformat::Gif));
    else if (endung == QLatin1String(".png"))
        RadioGroup2->setItemIndex(int(kelvo::Bildformat::Png));
    else
        RadioGroup2->setItemIndex(int(kelvo::Bildformat::Jpg));
    const QString datei = quelle.mid(quelle.lastIndexOf(QLatin1Char('/')) + 1);
    C_name->setText(kelvo::ohneEndung(datei));
    ordnerVorbelegen();
    // Pictures narrower than 1024 pixels start at their own size. For wider ones the size choice
    // from the last use stays.
    if (w < 1024)
        RadioGroup1->setItemIndex(int(kelvo::Groessenwahl::Original));
    // setText does not emit textEdited, so filling the fields here does not start the proportion
    // handlers.
    RadioGroup1Click();
    listenFuellen();
}

void TForm3Bildspeichern::Speichern_oeffnen(const QImage& bild, const QString& quelle)
{
    vorbereiten(bild, quelle);
    exec();
}

void TForm3Bildspeichern::RadioGroup1Click()
{
    const QSize groesse = kelvo::vorgabegroesse(groessenwahl(), m_quellbild.size());
    E_Breite->setText(QString::number(groesse.width()));
    E_Hoehe->setText(QString::number(groesse.height()));
}

void TForm3Bildspeichern::E_BreiteChange()
{
    // A typed width counts as a size of one's own, so the choice moves to Vorgabe.
    RadioGroup1->setItemIndex(int(kelvo::Groessenwahl::Vorgabe));
    int b = 0;
    // Text that Zahl_aus_Text rejects, and 0, leave the height as it was.
    try {
        b = Zahl_aus_Text(E_Breite->text());
    } catch (const kelvo::Zahlfehler&) {
        return;
    }
    if (b == 0)
        return;
    Bild_pruefen(m_quellbild);
    // gegenseite gives the height that keeps the proportion for width b. Because setText emits no
    // textEdited, E_HoeheChange does not answer back.
    E_Hoehe->setText(
        QString::number(kelvo::gegenseite(b, m_quellbild.width(), m_quellbild.height())));
}

void TForm3Bildspeichern::E_HoeheChange()
{
    // The same as E_BreiteChange with the sides swapped: the width follows the typed height.
    RadioGroup1->setItemIndex(int(kelvo::Groessenwahl::Vorgabe));
    int h = 0;
    try {
        h = Zahl_aus_Text(E_Hoehe->text());
    } catch (const kelvo::Zahlfehler&) {
        return;
    }
    if (h == 0)
        return;
    Bild_pruefen(m_quellbild);
    E_Breite->setText(
        QString::number(kelvo::gegenseite(h, m_quellbild.height(), m_quellbild.width())));
}

void TForm3Bildspeichern::listenFuellen()
{
    // Called again whenever either folder field changes.
    listeSetzen(ListBox1, dateinamen(DE_normal->Text()));
    listeSetzen(ListBox2, dateinamen(DE_tmp->Text()));
}

void TForm3Bildspeichern::BB_loeschenClick()
{
    if (alteDateienAnbieten())
        listenFuellen();
}

void TForm3Bildspeichern::B_clipboardClick()
{
    // Offers the last confirmed name with "_a" appended, for example "urlaub" becomes "urlaub_a".
    C_name->setText(letzter_Name + QStringLiteral("_a"));
}

void TForm3Bildspeichern::B_OKClick()
{
    speichern(false);
}

void TForm3Bildspeichern::B_OK1Click()
{
    speichern(true);
}

void TForm3Bildspeichern::speichern(bool temporaer)
{
    // Set before any check, so a refused attempt still updates the remembered name and neu_laden.
    letzter_Name = C_name->text();
    neu_laden = true;
    Einstellung_schreiben(kelvo::schluesselTemporaererOrdner, kelvo::mitTrenner(DE_tmp->Text()));
    const kelvo::Bildformat format = this->format();
    const QString ordner = zielordner(temporaer);
    int w = 0;
    int h = 0;
    // Both sides must be whole numbers and kopiegroesseErlaubt must accept the pair. Otherwise
    // nothing is written and the dialog stays open.
    if (!ganzeZahl(E_Breite->text(), w) || !ganzeZahl(E_Hoehe->text(), h) ||
        !kelvo::kopiegroesseErlaubt(w, h)) {
        Fehler(QStringLiteral("Die Breite oder Höhe ist falsch angegeben."));
        return;
    }
    const QString name = C_name->text();
    // A blank name, or one with '/', would give a nameless file or a path into another folder.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/'))) {
        Fehler(QStringLiteral("Der Name ist falsch angegeben."));
        return;
    }
    QString pfad = ordner + name + kelvo::formatEndung(format);
    // Each confirmation decides afresh about an existing file; the original picture itself is
    // replaced only when the user says so, and it goes into the recycle bin first.
    Ueberschreibmodus = 0;
    // The target counts as the original when it matches the source as text or selbeDatei finds the
    // same file. With no source, nothing is the original.
    const bool original =
        !m_quelle.isEmpty() && (pfad == m_quelle || kelvo::selbeDatei(pfad, m_quelle));
    if (original) {
        if (!Frage(QStringLiteral("Originalbild ersetzen?"),
                   QStringLiteral("\"") + pfad +
                       QStringLiteral("\" ist das Originalbild.\rAntwort Ja: Das Original kommt "
                                      "in den Papierkorb und wird durch die Kopie ersetzt.\r"
                                      "Antwort Nein: Es wird nichts gespeichert.")))
            return;
    }

    const QImage zielbild = QSize(w, h) == m_quellbild.size()
                                ? m_quellbild
                                : kelvo::lanczosSkalieren(m_quellbild, QSize(w, h));
    QDir().mkpath(ordner);
    // The original keeps its path because that file is replaced. Any other target may be given a
    // free name by freier_Zielname, which pfad then holds.
    if (!original)
        freier_Zielname(pfad);
    QByteArray metadaten;
    // Metadata comes only for formats metadatenFuer accepts and only from a readable source file.
    // Location data is removed unless ortsangabenBehalten keeps it.
    if (kelvo::metadatenFuer(format) && !m_quelle.isEmpty()) {
        QByteArray bytes;
        if (kelvo::regulaereDateiLesen(m_quelle, bytes))
            metadaten = kelvo::jpegMetadaten(bytes);
        if (!kelvo::ortsangabenBehalten())
            metadaten = kelvo::segmenteOhneOrtsangaben(metadaten);
    }
    QByteArray daten;
    // Encoding happens before the original goes to the recycle bin, so a failed encoding leaves
    // the original in place. The dialog still closes.
    if (!kelvo::ueberKonverter(format)) {
        daten = kelvo::bildKodieren(zielbild, format, 80, metadaten);
        if (daten.isEmpty()) {
            Fehler(format == kelvo::Bildformat::Png
                       ? QStringLiteral("PNG Nicht gespeichert")
                       : QStringLiteral("Fehler1: Nicht gespeichert!"));
            accept();
            return;
        }
    }
    // If moving to the recycle bin fails, nothing is written and the dialog stays open.
    if (original && !in_Papierkorb_verschieben(pfad, Papierkorb_Name(pfad, true)))
        return;
    QString grund;
    bool ok = false;
    if (kelvo::ueberKonverter(format))
        ok = kelvo::ueberKonverterSchreiben(zielbild, kelvo::Konvertierdatei(), pfad, &grund);
    else
        ok = kelvo::atomarSchreiben(pfad, daten, &grund);
    if (!ok) {
        Fehler((format == kelvo::Bildformat::Png ? QStringLiteral("PNG Nicht gespeichert")
                                                 : QStringLiteral("Fehler1: Nicht gespeichert!")) +
               QLatin1Char('\r') + grund);
    } else {
        // The key names the file actually written, after any new name.
        Einstellung_schreiben(kelvo::schluesselAktuellesBild, pfad);
        if (format == kelvo::Bildformat::Jpg)
            Bild_vormerken(zielbild);
    }
    // The dialog closes whether writing worked or not. The view is refreshed only after a
    // successful write into aktueller_Ordner().
    accept();
    if (ok && ordner == aktueller_Ordner())
        Ansicht_aktualisieren();
}

void Speichern_oeffnen(const QImage& bild, const QString& quelle)
{
    if (Form3Bildspeichern)
        Form3Bildspeichern->Speichern_oeffnen(bild, quelle);
}
