/*
 * A preview window for pictures, with the routines that page through the main window's picture
 * list. Bildvorschau refuses files at or above the size limit of the too-large dialog; otherwise
 * it decodes a scaled copy, and zeigen fits it into the window's picture area in device pixels and
 * puts it on a Bildflaeche. Paging goes through eintragWechseln, which moves the list's current
 * entry, and eintragZeigen, which shows that entry as the global Bildmodus says. kelvo::blaettern
 * defers the showing through a queued call, so keys already waiting move the list first. Buttons
 * and keypad keys pass the current picture to other windows through fensterdienste callbacks and
 * are enabled only when those are registered. Turning works on the full picture in Bildpuffer1 and
 * saves the result.
 */
#include "pictures/forms/tform2kl.h"

#include "widgets/fenstereinpassen.h"
#include "widgets/fliesslayout.h"
#include "widgets/fokus.h"

#include "core/bildhilfen.h"
#include "core/dateihilfen.h"
#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "core/papierkorb.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2_zuaufwendig.h"
#include "platform/plattform.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// A turning arrow: three quarters of a circle with its head at the end; links turns
// counter-clockwise.
QIcon drehsymbol(bool links)
{
    QPixmap bild(24, 24);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    if (links)
        maler.setTransform(QTransform(-1, 0, 0, 1, 24, 0));
    maler.setPen(QPen(QColor(0, 80, 160), 2.5));
    // Qt counts angles in sixteenths of a degree. The arc starts at the top (90°), and the
    // negative sweep runs clockwise for three quarters of a circle.
    maler.drawArc(QRectF(5, 5, 14, 14), 90 * 16, -270 * 16);
    QPainterPath spitze;
    spitze.moveTo(12, 1);
    spitze.lineTo(17, 5);
    spitze.lineTo(12, 9);
    spitze.closeSubpath();
    maler.fillPath(spitze, QColor(0, 80, 160));
    return QIcon(bild);
}

// The digits of a size text as a number; 64 bits, since picture files may pass 2 GB.
qint64 ziffernwert(const QString& text)
{
    // Every digit in the text is joined, whatever stands between them: "12 345 678" gives
    // 12345678. Text without digits gives 0.
    qint64 n = 0;
    for (QChar c : text) {
        if (c.isDigit())
            n = n * 10 + c.digitValue();
    }
    return n;
}

void bildlisteFokussieren()
{
    if (kelvo::Explorer* e = kelvo::explorer())
        e->listeFokussieren(true);
}

// Moves the picture list's current entry by schritt; where there is no such entry the hint
// is shown and false returned.
bool eintragWechseln(int schritt, const QString& hinweis)
{
    kelvo::Explorer* liste = kelvo::explorer();
    const int i = liste ? liste->aktuelleZeile(true) : -1;
    // A forward step needs an entry after the current one, and a backward step needs a current
    // index above 0. With no current entry (i = −1), a forward step goes to entry 0 and a backward
    // step is refused.
    const bool moeglich = liste && (schritt > 0 ? i < liste->anzahl(true) - 1 : i > 0);
    if (!moeglich) {
        Hinweis_einblenden(hinweis, 500);
        return false;
    }
    liste->setzeAktuelleZeile(true, i + schritt);
    return true;
}

// Shows the picture list's current entry where Bildmodus says.
void eintragZeigen()
{
    kelvo::Explorer* liste = kelvo::explorer();
    const int i = liste ? liste->aktuelleZeile(true) : -1;
    if (i < 0)
        return;
    // The list's file name of entry i, appended to the current folder.
    const QString pfad = aktueller_Ordner() + liste->listendatei(true, i);
    // 0 shows the preview here; 1 and 2 go to the screen-size and original-size viewers, and only
    // when those callbacks are registered.
    switch (Bildmodus) {
    case 0:
        Bildvorschau(pfad);
        break;
    case 1:
        if (kelvo::fensterdienste().dateiBildschirmgroesse)
            kelvo::fensterdienste().dateiBildschirmgroesse(pfad);
        break;
    case 2:
        if (kelvo::fensterdienste().dateiOriginalgroesse)
            kelvo::fensterdienste().dateiOriginalgroesse(pfad);
        break;
    default:
        // The crop tool keeps its picture.
        break;
    }
}

// True from blaettern's request until its queued call runs, so a burst of keys asks for only one
// showing.
bool anzeigeAngefordert = false;

QString keinWeiteres()
{
    return QStringLiteral("Kein weiteres Bild vorhanden");
}

QString erstesBild()
{
    return QStringLiteral("Dies ist das erste Bild");
}

} // namespace

// ---- shared routines ----

void Bildvorschau(const QString& pfad)
{
    TForm2kl& f = *Form2kl;
    Zoomprozent = 100;
    // Everything up to and including the last '/': "/a/b.jpg" gives "/a/".
    const QString ordner = pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    // The path is rebuilt from the current folder and the file name. Only when that differs is the
    // list switched to the picture's folder: with current folder "/x/", "/x/b.jpg" ≠ "/a/b.jpg",
    // so Datei_zeigen("/a/") runs.
    if (pfad != aktueller_Ordner() + pfad.mid(ordner.size()))
        Datei_zeigen(ordner);
    if (kelvo::Explorer* e = kelvo::explorer())
        e->fenstereintragFreigeben(true);
    // Outside mode 0 the size text is empty, so ziffernwert gives 0 and zu_gross stops the load
    // only when its limit is 0.
    const QString groesse = Bildmodus == 0 ? Dateigroesse_Text(pfad) : QString();
    f.L_groesse->setText(groesse + QStringLiteral(" Bitte warten, bis Bild geladen!"));
    // Painted at once, without handling events: a key or click during the load must not
    // start another picture in the middle of this one.
    if (f.isVisible())
        f.L_groesse->repaint();
    // On refusal, zu_gross has already shown the too-large window, and focus goes back to the
    // list.
    if (zu_gross(ziffernwert(groesse), pfad)) {
        bildlisteFokussieren();
        return;
    }
    // Decoded at the picture area's device-pixel size, so zeigen usually needs no further scaling.
    const QSize flaeche = f.geraeteflaeche();
    kelvo::Bild_laden_fuer_Vorschau(pfad, flaeche.width(), flaeche.height());
    f.L_groesse->setText(TForm2kl::groessenzeile(kelvo::bildGroesse(), pfad));
    f.zeigen(kelvo::vorschauBild(), kelvo::bildGroesse(), pfad);
}

void Vorschau_zeigen(const QImage& bild, const QString& pfad)
{
    Form2kl->zeigen(bild, bild.size(), pfad);
}

void naechstes_Bild()
{
    if (eintragWechseln(1, keinWeiteres()))
        eintragZeigen();
}

void vorheriges_Bild()
{
    if (eintragWechseln(-1, erstesBild()))
        eintragZeigen();
}

namespace kelvo
{

void blaettern(int schritt)
{
    if (!eintragWechseln(schritt, schritt > 0 ? keinWeiteres() : erstesBild()) ||
        anzeigeAngefordert)
        return;
    // The entry is shown once the keys that are already waiting have moved the list: keys
    // that arrive while a picture loads are handled after it, and page in one step.
    anzeigeAngefordert = true;
    // The queued call runs after the events already waiting. With Form2kl as context, the call is
    // dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        Form2kl,
        [] {
            // Reset before showing, so keys handled after this point request a new showing.
            anzeigeAngefordert = false;
            // Closed with Esc among the keys: the preview stays closed.
            if (Bildmodus == 0 && !Form2kl->isVisible())
                return;
            eintragZeigen();
        },
        Qt::QueuedConnection);
}

} // namespace kelvo

bool zu_gross(qint64 groesse, const QString& pfad)
{
    Tform2_zuaufwendig& f = *form2_zuaufwendig;
    // Recorded before the check, so it holds the last file checked, whether too large or not.
    grosse_Datei = pfad;
    // The spin box holds megabytes of 1,000,000 bytes. With a limit of 20, a file of exactly
    // 20,000,000 bytes already counts as too large.
    if (groesse < qint64(f.SpinEdit1->value()) * 1000000)
        return false;
    f.Label1->setText(QStringLiteral("   ") + pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1));
    f.Label2->setText(QStringLiteral("   Größe ") + Tform2_zuaufwendig::megabyteText(groesse) +
                      QStringLiteral("MB"));
    f.show();
    return true;
}

// ---- the picture control ----

namespace kelvo
{

void Bildflaeche::setzen(const QImage& bild)
{
    m_bild = bild;
    // Sized at the picture's logical size: a 1600x1000 image with a pixel ratio of 2 makes an
    // 800x500 widget, which may reach beyond its parent.
    resize(bild.deviceIndependentSize().toSize());
    update();
}

void Bildflaeche::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    // drawImage honours the image's pixel ratio, so the picture fills the logical size at full
    // device resolution.
    maler.drawImage(0, 0, m_bild);
}

void Bildflaeche::mousePressEvent(QMouseEvent*)
{
    emit gedrueckt();
}

} // namespace kelvo

// ---- the window ----

TForm2kl::TForm2kl(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2kl"));
    setWindowTitle(QStringLiteral("Bildvorschau (Taste 1)"));
    resize(850, 379);

    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setToolTip(QStringLiteral("Recht drehen um 90° "));
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* zeilen = new QVBoxLayout(Panel1);
    zeilen->setContentsMargins(4, 3, 4, 3);
    zeilen->setSpacing(2);
    // On a narrow screen the buttons go on in a second row; the window keeps its size.
    auto* reihe = new Fliesslayout(nullptr, 4);
    zeilen->addLayout(reihe);

    auto werkzeug = [&](QToolButton*& k, const char* name, const QIcon& symbol,
                        const QString& hinweis) {
        k = new QToolButton(Panel1);
        k->setObjectName(QLatin1String(name));
        k->setIcon(symbol);
        k->setIconSize(QSize(24, 24));
        k->setAutoRaise(true);
        k->setToolTip(hinweis);
        reihe->addWidget(k);
    };
    auto knopf = [&](QPushButton*& k, const char* name, const QString& text,
                     const QString& hinweis) {
        k = new QPushButton(text, Panel1);
        k->setObjectName(QLatin1String(name));
        k->setToolTip(hinweis);
        k->setAutoDefault(false);
        reihe->addWidget(k);
    };

    QStyle* stil = style();
    werkzeug(SpeedButton1, "SpeedButton1", stil->standardIcon(QStyle::SP_ArrowDown),
             QStringLiteral("Nächstes Bild"));
    werkzeug(SpeedButton2, "SpeedButton2", stil->standardIcon(QStyle::SP_ArrowUp),
             QStringLiteral("Vorhergehendes Bild"));
    werkzeug(BB_alle_ausg_bilder_speichern, "BB_alle_ausg_bilder_speichern",
             stil->standardIcon(QStyle::SP_DialogSaveButton),
             QStringLiteral("Ausgewähltes Bild oder alle ausgewählten Bilder speichern.\r\n"
                            "Sie können dabei die Bildgröße verkleinern."));
    BB_alle_ausg_bilder_speichern->setAutoRaise(false);
    knopf(Button1, "Button1", QStringLiteral("Bildschirm"),
          QStringLiteral("Maximal Bildschirmgröße (wird auch mit Taste \"2\" aufgerufen)"));
    knopf(Button2, "Button2", QStringLiteral("Original"),
          QStringLiteral("Bild wird in Originalgröße gezeigt  (wird auch mit Taste \"3\" "
                         "aufgerufen)"));
    knopf(B_Bild_bearbeiten, "B_Bild_bearbeiten", QStringLiteral("Bearbeiten"),
          QStringLiteral("Bild bearbeiten  (wird auch mit Taste \"4\" aufgerufen)"));
    knopf(B_temp_speichern, "B_temp_speichern", QStringLiteral("=>"),
          QStringLiteral("Bild temporär speichern (Siehe \"Bearbeiten Erweitert\")"));
    werkzeug(SP_links, "SP_links", drehsymbol(true), QStringLiteral("Links drehen um 90°"));
    knopf(Button3, "Button3", QStringLiteral("↑"), QStringLiteral("Originallage"));
    werkzeug(SP_rechts, "SP_rechts", drehsymbol(false), QStringLiteral("Rechts drehen um 90°"));
    knopf(Button4, "Button4", QStringLiteral("Drucken"), QString());
    knopf(B_loeschen, "B_loeschen", QStringLiteral("Löschden"), QString());

    L_groesse = new QLabel(QStringLiteral("Größe des Bildes in Pixel"), Panel1);
    L_groesse->setObjectName(QStringLiteral("L_groesse"));
    zeilen->addWidget(L_groesse);
    aussen->addWidget(Panel1);

    // The picture is placed at the top left and may reach past the window (a landscape
    // picture keeps the full width), so the area has no layout of its own.
    auto* flaeche = new QWidget(this);
    flaeche->setObjectName(QStringLiteral("P_bild"));
    // Ignored size policy: the picture inside never makes the window grow.
    flaeche->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    aussen->addWidget(flaeche, 1);
    Image1 = new kelvo::Bildflaeche(flaeche);
    Image1->setObjectName(QStringLiteral("Image1"));

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2kl::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm2kl::SpeedButton2Click);
    connect(BB_alle_ausg_bilder_speichern, &QToolButton::clicked, this,
            &TForm2kl::BB_alle_ausg_bilder_speichernClick);
    connect(Button1, &QPushButton::clicked, this, &TForm2kl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2kl::Button2Click);
    connect(B_Bild_bearbeiten, &QPushButton::clicked, this, &TForm2kl::B_Bild_bearbeitenClick);
    connect(B_temp_speichern, &QPushButton::clicked, this, &TForm2kl::B_temp_speichernClick);
    connect(SP_links, &QToolButton::clicked, this, &TForm2kl::SP_linksClick);
    connect(Button3, &QPushButton::clicked, this, &TForm2kl::Button3Click);
    connect(SP_rechts, &QToolButton::clicked, this, &TForm2kl::SP_rechtsClick);
    connect(Button4, &QPushButton::clicked, this, &TForm2kl::Button4Click);
    connect(B_loeschen, &QPushButton::clicked, this, &TForm2kl::B_loeschenClick);
    connect(Image1, &kelvo::Bildflaeche::gedrueckt, this, &TForm2kl::Image1MouseDown);

    // The window sees keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    knoepfeFreigeben();
    kelvo::fensterdienste().bildvorschauAnzeigen = [](const QString& pfad) { Bildvorschau(pfad); };
}

QSize TForm2kl::fenstergroesse() const
{
    // Uses the first listed screen, or 1920x1080 when none is reported. With a 1920x1080 screen
    // and a 600-wide main window, the result is 1305x1065.
    const QList<QRect> bildschirme = kelvo::plattform().bildschirme();
    const QSize schirm = bildschirme.isEmpty() ? QSize(1920, 1080) : bildschirme.first().size();
    const int hauptbreite = kelvo::explorer() ? kelvo::explorer()->fensterbreite() : 0;
    return QSize(schirm.width() - hauptbreite - 15, schirm.height() - 15);
}

QSize TForm2kl::bildflaeche() const
{
    const QSize f = fenstergroesse();
    // For the 1305x1065 window this gives 1300x1025.
    return QSize(f.width() - 5, f.height() - 40);
}

QSize TForm2kl::geraeteflaeche() const
{
    // At a ratio of 1.5, 1300x1025 becomes 1950x1537.5, which toSize rounds to 1950x1538.
    return (QSizeF(bildflaeche()) * devicePixelRatioF()).toSize();
}

void TForm2kl::zeigen(const QImage& bild, QSize voll, const QString& pfad)
{
    resize(fenstergroesse());
    QImage quelle = bild;
    // A null picture goes through Bild_pruefen, and the full size is then taken from what it
    // leaves in quelle.
    if (quelle.isNull()) {
        Bild_pruefen(quelle);
        voll = quelle.size();
    }
    // In device pixels: on a scaled screen the picture is fitted and drawn at the screen's
    // own resolution, not at the logical size enlarged.
    const QSize gezeigt = kelvo::vorschauGroesse(voll, geraeteflaeche());

    QImage anzeige;
    // Reused only at the exact size and without alpha. Otherwise the picture is painted on white,
    // so transparent parts show white.
    if (quelle.size() == gezeigt && !quelle.hasAlphaChannel()) {
        // The preview's scaled decode already has the shown size.
        anzeige = quelle;
    } else {
        anzeige = QImage(gezeigt, QImage::Format_RGB32);
        anzeige.fill(Qt::white);
        QPainter maler(&anzeige);
        if (quelle.size() == gezeigt)
            maler.drawImage(0, 0, quelle);
        else
            maler.drawImage(
                0, 0, quelle.scaled(gezeigt, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // With the ratio set, Bildflaeche lays the device-pixel image out at its logical size.
    anzeige.setDevicePixelRatio(devicePixelRatioF());
    Image1->setzen(anzeige);

    // Placed only the first time, 15 pixels right of the main window's width. Later shows keep
    // wherever the user moved it.
    if (Vorschau_erstmals) {
        const QRect frei = kelvo::verfuegbareFlaeche(this);
        move(frei.left() + (kelvo::explorer() ? kelvo::explorer()->fensterbreite() : 0) + 15,
             frei.top());
        Vorschau_erstmals = false;
    }
    setWindowTitle(QStringLiteral("Bildvorschau    ") + pfad);
    // Painted when the event loop runs again: handling events here would let a waiting key
    // start the next picture before this one is done.
    show();
}

QString TForm2kl::groessenzeile(QSize groesse, const QString& pfad)
{
    // For example "1920x1080 ", then the file's size text, four spaces and its date text.
    return QString::number(groesse.width()) + QLatin1Char('x') + QString::number(groesse.height()) +
           QLatin1Char(' ') + Dateigroesse_Text(pfad) + QStringLiteral("    ") +
           Dateidatum_Text(pfad);
}

void TForm2kl::knoepfeFreigeben()
{
    // Each button is enabled only while its callback is registered. Saving needs both the single
    // and the batch callback, since BB_alle_ausg_bilder_speichernClick may use either.
    Button1->setEnabled(bool(kelvo::fensterdienste().dateiBildschirmgroesse));
    Button2->setEnabled(bool(kelvo::fensterdienste().dateiOriginalgroesse));
    B_Bild_bearbeiten->setEnabled(bool(kelvo::fensterdienste().bildschneidenOeffnen));
    Button4->setEnabled(bool(kelvo::fensterdienste().druckenOeffnen));
    BB_alle_ausg_bilder_speichern->setEnabled(kelvo::fensterdienste().speichernOeffnen &&
                                              kelvo::fensterdienste().stapelOeffnen);
}

void TForm2kl::showEvent(QShowEvent* e)
{
    // The windows behind these buttons are created after this one.
    knoepfeFreigeben();
    QDialog::showEvent(e);
}

void TForm2kl::SpeedButton1Click()
{
    Bildmodus = 0;
    naechstes_Bild();
}

void TForm2kl::SpeedButton2Click()
{
    Bildmodus = 0;
    vorheriges_Bild();
}

void TForm2kl::Button1Click()
{
    // Without a registered viewer the click does nothing and the preview stays open.
    if (!kelvo::fensterdienste().dateiBildschirmgroesse)
        return;
    kelvo::fensterdienste().dateiBildschirmgroesse(kelvo::aktuellesBild());
    close();
}

void TForm2kl::Button2Click()
{
    if (!kelvo::fensterdienste().dateiOriginalgroesse)
        return;
    kelvo::fensterdienste().dateiOriginalgroesse(kelvo::aktuellesBild());
    close();
}

void TForm2kl::B_Bild_bearbeitenClick()
{
    if (!kelvo::fensterdienste().bildschneidenOeffnen)
        return;
    // The full picture is loaded first, so the editor never receives the preview copy.
    kelvo::Bildpuffer_laden();
    kelvo::fensterdienste().bildschneidenOeffnen(Bildpuffer1);
    close();
}

void TForm2kl::Image1MouseDown()
{
    if (!kelvo::fensterdienste().dateiBildschirmgroesse)
        return;
    kelvo::fensterdienste().dateiBildschirmgroesse(kelvo::aktuellesBild());
    close();
}

void TForm2kl::B_temp_speichernClick()
{
    kelvo::Bildpuffer_laden();
    Bild_vormerken(Bildpuffer1);
}

void TForm2kl::Button3Click()
{
    kelvo::lageZuruecksetzen();
    // Bildpuffer2 still holds a picture here only when it has no file, because drehen clears it
    // for file pictures; that held state is the original position.
    if (!Bildpuffer2.isNull()) {
        Bildpuffer1 = Bildpuffer2;
        Vorschau_zeigen(Bildpuffer1, kelvo::aktuellesBild());
    } else if (!Bildpuffer1.isNull()) {
        // Turned: the original position is read from the file again.
        neu_laden = true;
        Bild_laden(kelvo::aktuellesBild());
        Vorschau_zeigen(Bildpuffer1, kelvo::aktuellesBild());
    } else {
        // Never turned: the preview copy is the picture in its original position.
        zeigen(kelvo::vorschauBild(), kelvo::bildGroesse(), kelvo::aktuellesBild());
    }
}

void TForm2kl::SP_linksClick()
{
    // 90 turns left and 270 turns right; viertelDrehen receives true for 90.
    drehen(90);
}

void TForm2kl::SP_rechtsClick()
{
    drehen(270);
}

void TForm2kl::drehen(int winkel)
{
    const QString pfad = kelvo::aktuellesBild();
    // The turn and the saved file are of the full picture, never of the preview copy.
    kelvo::Bildpuffer_laden();
    // The picture is held once: the original position comes back from the file (Button3),
    // and the picture turns on its own buffer.
    // A picture of no file keeps its loaded state, which no file could give back.
    if (!kelvo::bildOhneDatei())
        Bildpuffer2 = QImage();
    // Bildpuffer3 is cleared so that Bild_drehen writes into an empty target. Afterwards it holds
    // the result that is shown and saved.
    Bildpuffer3 = QImage();
    if (winkel == 90 || winkel == 270) {
        // When the quarter turn fails and leaves no picture, Bild_pruefen fills the buffer.
        if (!kelvo::viertelDrehen(Bildpuffer1, winkel == 90) && Bildpuffer1.isNull())
            Bild_pruefen(Bildpuffer1);
    } else {
        Bild_drehen(Bildpuffer1, Bildpuffer3, winkel);
        Bildpuffer1 = Bildpuffer3;
    }
    Bildpuffer3 = Bildpuffer1;
    kelvo::gedreht(winkel);
    // Resized before showing, because a quarter turn swaps width and height.
    resize(fenstergroesse());
    Vorschau_zeigen(Bildpuffer3, pfad);
    kelvo::drehungAbspeichern(Bildpuffer3);
}

void TForm2kl::Button4Click()
{
    if (!kelvo::fensterdienste().druckenOeffnen)
        return;
    kelvo::Bildpuffer_laden();
    kelvo::fensterdienste().druckenOeffnen();
}

void TForm2kl::B_loeschenClick()
{
    const QString pfad = kelvo::aktuellesBild();
    // The picture is moved to this name in the recycle bin, not deleted. The question shows both
    // names.
    const QString ziel = Papierkorb_Bildname(pfad);
    if (!Frage(QStringLiteral("Bild wirklich löschen"),
               QStringLiteral("Das Bild \"") + pfad +
                   QStringLiteral("\"wird dann in den Papierkorb ") + QStringLiteral("als \"") +
                   ziel + QStringLiteral("\" verschoben")))
        return;
    Datei_verschieben(pfad, ziel);
    // The list moves on before it is refreshed, so the step counts the entries as they were, with
    // the moved file still in them.
    Bildmodus = 0;
    naechstes_Bild();
    Ansicht_aktualisieren();
}

void TForm2kl::BB_alle_ausg_bilder_speichernClick()
{
    if (!kelvo::fensterdienste().speichernOeffnen || !kelvo::fensterdienste().stapelOeffnen)
        return;
    QStringList pfade;
    if (kelvo::Explorer* e = kelvo::explorer()) {
        for (const QString& name : e->ausgewaehlteDateien(true))
            pfade << aktueller_Ordner() + name;
    }
    // With more than one selected file the batch window opens. With one or none, the current
    // picture is saved from its full buffer.
    if (pfade.size() > 1) {
        kelvo::fensterdienste().stapelOeffnen(pfade);
    } else {
        kelvo::Bildpuffer_laden();
        kelvo::fensterdienste().speichernOeffnen(Bildpuffer1, kelvo::aktuellesBild());
    }
    Ansicht_aktualisieren();
}

bool TForm2kl::eventFilter(QObject* o, QEvent* e)
{
    // Key presses of every filtered child reach FormKeyDown first; a key it handles never reaches
    // the child.
    if (e->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

void TForm2kl::keyPressEvent(QKeyEvent* e)
{
    if (!FormKeyDown(e))
        QDialog::keyPressEvent(e);
}

bool TForm2kl::FormKeyDown(QKeyEvent* e)
{
    // Digits 2–4 count only from the keypad. The main-row digits return false and go on to the
    // focused control.
    const bool ziffernblock = e->modifiers() & Qt::KeypadModifier;
    const QString pfad = kelvo::aktuellesBild();
    switch (e->key()) {
    case Qt::Key_2:
        if (!ziffernblock)
            return false;
        if (kelvo::fensterdienste().dateiBildschirmgroesse)
            kelvo::fensterdienste().dateiBildschirmgroesse(pfad);
        return true;
    case Qt::Key_3:
        if (!ziffernblock)
            return false;
        if (kelvo::fensterdienste().dateiOriginalgroesse)
            kelvo::fensterdienste().dateiOriginalgroesse(pfad);
        return true;
    case Qt::Key_4:
        if (!ziffernblock)
            return false;
        if (kelvo::fensterdienste().bildschneidenOeffnen) {
            kelvo::Bildpuffer_laden();
            kelvo::fensterdienste().bildschneidenOeffnen(Bildpuffer1);
        }
        return true;
    case Qt::Key_Escape:
        // Esc only closes. A showing already queued by blaettern sees the preview hidden and does
        // nothing in mode 0.
        close();
        return true;
    case Qt::Key_Down:
    // Down and Space page forward and Up pages back, through the deferred paging of blaettern.
    case Qt::Key_Space:
        kelvo::blaettern(1);
        return true;
    case Qt::Key_Up:
        kelvo::blaettern(-1);
        return true;
    default:
        return false;
    }
}

void TForm2kl::zeigenMitGroesse(const QImage& bild, QSize voll, const QString& pfad)
{
    // The size line shows the full size voll, not the size of the possibly scaled bild.
    L_groesse->setText(groessenzeile(voll, pfad));
    zeigen(bild, voll, pfad);
}
