/*
 * Shows one picture in a frameless viewer that is a child of a black window covering the chosen
 * screen, either fitted to that screen (Bildmodus 1) or at full size (Bildmodus 2). The shared
 * routines load or take a picture and pass it to bildschirm or original. Both of those fix
 * m_schirm, size and centre the viewer, and call anzeigen, which shows the backdrop and then the
 * viewer. The picture itself is a kelvo::Vollbild that paints only its exposed part. Mouse events
 * on it drag the viewer or open the menu. Keys go through FormKeyDown, which calls the same
 * handlers as the menu.
 */
#include "pictures/forms/tform2bild.h"

#include "core/bildhilfen.h"
#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/hilfsprogramme.h"
#include "core/ordner.h"
#include "core/papierkorb.h"
#include "core/programm.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2diashow.h"
#include "pictures/forms/tform2kl.h"
#include "pictures/forms/tform3bild.h"
#include "platform/plattform.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace
{

// No side of the viewer grows beyond what a window system can show.
constexpr int groessteSeite = 32000;

QString dateiname(const QString& pfad)
{
    // Everything after the last slash. A path with no slash gives lastIndexOf -1, so the whole
    // path comes back.
    return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

// Reports a missing file itself. Callers only stop, so every shared routine below quits before
// touching the viewer.
bool vorhanden(const QString& pfad)
{
    if (QFileInfo::exists(pfad))
        return true;
    Fehler(QStringLiteral("Kann \"") + pfad + QStringLiteral("\"nicht laden"));
    return false;
}

// Finds the main window by its object name among the top-level widgets. Returns nullptr when no
// such window exists.
QWidget* hauptfenster()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Form1"))
            return w;
    }
    return nullptr;
}

} // namespace

// ---- shared routines ----

void Datei_Bildschirmgroesse(const QString& pfad)
{
    if (!vorhanden(pfad))
        return;
    // Decoded at the size shown (in device pixels); the full picture only when something
    // needs it (turning, enlarging, saving).
    const QSize schirm = kelvo::anzeigeschirm().size();
    const qreal dpr = Form2bild->devicePixelRatioF();
    kelvo::Bild_laden_in_Groesse(pfad, [schirm, dpr](QSize voll) {
        return (QSizeF(kelvo::bildschirmGroesse(voll, schirm)) * dpr).toSize();
    });
    Form2bild->bildschirm(kelvo::vorschauBild(), kelvo::bildGroesse(), pfad);
}

void Datei_Originalgroesse(const QString& pfad)
{
    if (!vorhanden(pfad))
        return;
    // Bild_laden fills Bildpuffer1, which is then shown unscaled.
    Bild_laden(pfad);
    Form2bild->original(Bildpuffer1);
}

void Bild_Bildschirmgroesse(const QImage& bild, const QString& pfad)
{
    if (!vorhanden(pfad))
        return;
    Form2bild->bildschirm(bild, bild.size(), pfad);
}

void Bild_Originalgroesse(const QImage& bild, const QString& pfad)
{
    if (!vorhanden(pfad))
        return;
    Form2bild->original(bild);
}

namespace kelvo
{

QSize zoomGroesse(QSize bild, int prozent)
{
    // Uses 64-bit intermediates so that a large side times a percentage cannot overflow int. For
    // example, 30000 at 150 gives 45000 before any limit is checked.
    return QSize(int(qint64(bild.width()) * prozent / 100),
                 int(qint64(bild.height()) * prozent / 100));
}

QRect anzeigeschirm()
{
    const QList<QRect> schirme = plattform().bildschirme();
    // With no screen reported, a 1920×1080 rectangle at the origin stands in.
    if (schirme.isEmpty())
        return QRect(0, 0, 1920, 1080);
    int i = 0;
    // Picks the screen that holds the centre of the main window. If no screen holds it, or there
    // is no main window, index 0 is kept.
    if (QWidget* haupt = hauptfenster()) {
        const QPoint mitte = haupt->frameGeometry().center();
        for (int k = 0; k < schirme.size(); ++k) {
            if (schirme[k].contains(mitte)) {
                i = int(k);
                break;
            }
        }
    }
    // Second-monitor mode swaps between the first two screens only. A main window on screen 0
    // gives 1, and one on screen 1 or 2 gives 0.
    if (Zweitmonitor_Modus && schirme.size() > 1)
        i = i == 0 ? 1 : 0;
    return schirme[i];
}

void Vollbild::setzen(const QImage& bild, QSize groesse)
{
    // The widget is resized to groesse, not to the picture. paintEvent then stretches the picture
    // over that size.
    m_bild = bild;
    resize(groesse);
    update();
}

void Vollbild::paintEvent(QPaintEvent* e)
{
    if (m_bild.isNull())
        return;
    QPainter maler(this);
    // Clipped to the widget, so a repaint request reaching past its edge reads no source pixels
    // outside the picture.
    const QRect ziel = e->rect() & rect();
    if (ziel.isEmpty())
        return;
    // fx and fy are picture pixels per widget pixel. A 4000×3000 picture in a 1000×750 widget
    // gives 4 and 4.
    const qreal fx = qreal(m_bild.width()) / width(), fy = qreal(m_bild.height()) / height();
    // When each factor times the device pixel ratio comes to 1, the exposed part is copied without
    // scaling. With ratio 1, that means an 800-wide picture in an 800-wide widget.
    if (qFuzzyCompare(fx * devicePixelRatioF(), 1.0) &&
        qFuzzyCompare(fy * devicePixelRatioF(), 1.0)) {
        maler.drawImage(ziel.topLeft(), m_bild,
                        QRectF(ziel.topLeft() * fx, QSizeF(ziel.size()) * fx).toRect());
        return;
    }
    // Only the exposed part is scaled: an enlarged picture is never made as a whole.
    maler.setRenderHint(QPainter::SmoothPixmapTransform, fx > 1.0 || fy > 1.0);
    // The exposed rectangle mapped back into the picture. With factors of 4, the exposed part
    // (100,100,200×200) reads (400,400,800×800).
    const QRectF quelle(ziel.x() * fx, ziel.y() * fy, ziel.width() * fx, ziel.height() * fy);
    maler.drawImage(QRectF(ziel), m_bild, quelle);
}

} // namespace kelvo

// ---- the backdrop ----

TForm2schwarz::TForm2schwarz(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2schwarz"));
    // Auto-filled with the black palette, so the backdrop paints without a paintEvent of its own.
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, Qt::black);
    setPalette(farben);
}

void TForm2schwarz::zeigen(const QRect& schirm)
{
    // The geometry is set first, so that a screen unknown to the window system still gets a window
    // of the right place and size.
    setGeometry(schirm);
    // Full screen where the window system knows that screen; the same on X11 and Wayland,
    // since the picture is placed inside this window, not on the desktop.
    QScreen* bildschirm = nullptr;
    // Looks for a screen whose geometry equals the rectangle exactly. If several match, the last
    // one wins.
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->geometry() == schirm)
            bildschirm = s;
    }
    if (bildschirm) {
        // winId creates the native window, so windowHandle is not null when the screen is set on
        // it.
        winId();
        windowHandle()->setScreen(bildschirm);
        showFullScreen();
    } else {
        show();
    }
    // On the offscreen platform there is nothing to raise or activate.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

void TForm2schwarz::mousePressEvent(QMouseEvent*)
{
    // Beside the crop tool the backdrop is only a backdrop: the tool closes by its buttons.
    if (Form3bild && Form3bild->isVisible())
        return;
    // Any mouse button on the visible black margin closes the viewer and its backdrop.
    Form2bild->schliessen();
}

void TForm2schwarz::keyPressEvent(QKeyEvent* e)
{
    // While the crop tool is open, Escape is passed on to it, so the viewer stays open. Other keys
    // go to the default handling.
    if (Form3bild && Form3bild->isVisible() && e->key() == Qt::Key_Escape)
        QCoreApplication::sendEvent(Form3bild, e);
    else if (e->key() == Qt::Key_Escape)
        Form2bild->schliessen();
    else
        QWidget::keyPressEvent(e);
}

// ---- the viewer ----

TForm2bild::TForm2bild(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2bild"));
    // StrongFocus lets anzeigen give the viewer the keyboard focus, so its keys reach FormKeyDown.
    setFocusPolicy(Qt::StrongFocus);

    Image1 = new kelvo::Vollbild(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture's mouse events go through this window's eventFilter, which drags the viewer and
    // opens the menu.
    Image1->installEventFilter(this);

    L_name = new QLabel(this);
    L_name->setObjectName(QStringLiteral("L_name"));
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPixelSize(19);
    L_name->setFont(schrift);
    L_name->setAutoFillBackground(true);
    QPalette farben = L_name->palette();
    farben.setColor(QPalette::Window, Qt::white);
    farben.setColor(QPalette::WindowText, Qt::black);
    L_name->setPalette(farben);
    L_name->move(0, 0);
    L_name->hide();
    // A click on the name label goes through eventFilter to L_nameClick.
    L_name->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds one menu entry, stores it in the given member and names it. A null taste gives no
    // shortcut, and a null handler gives no connection.
    auto eintrag = [this](QAction*& a, const char* name, const QString& text, QChar taste,
                          void (TForm2bild::*handler)()) {
        a = PopupMenu1->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!taste.isNull()) {
            // Shown in the menu; while the menu is closed the window's keys act.
            a->setShortcut(QKeySequence(QString(taste)));
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        if (handler)
            connect(a, &QAction::triggered, this, handler);
    };
    eintrag(MI_rechts, "MI_rechts", QStringLiteral("Rechts drehen"), u'R',
            &TForm2bild::MI_rechtsClick);
    eintrag(MenuItem1, "MenuItem1", QStringLiteral("Wieder normal zeigen"), u'N',
            &TForm2bild::MenuItem1Click);
    eintrag(MI_links, "MI_links", QStringLiteral("Links drehen"), u'L', &TForm2bild::MI_linksClick);
    eintrag(MI_next, "MI_next",
            QStringLiteral("Nächstes Bild                       Taste Pfeil nach unten"), QChar(),
            &TForm2bild::MI_nextClick);
    eintrag(MI_vorhergehendesBild, "MI_vorhergehendesBild",
            QStringLiteral("Vorhergehenden Bild          Taste Pfeil nach oben"), QChar(),
            &TForm2bild::MI_vorhergehendesBildClick);
    eintrag(MI_heller, "MI_heller", QStringLiteral("Vorübergehend heller (für Beamer!)"), u'H',
            &TForm2bild::MI_hellerClick);
    eintrag(MI_nameeinblenden, "MI_nameeinblenden", QStringLiteral("Name ein-/ausblenden"), QChar(),
            &TForm2bild::MI_nameeinblendenClick);
    // The separator is kept as MenuItem2 like the other entries.
    MenuItem2 = PopupMenu1->addSeparator();
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    eintrag(MI_form3Bildbeschriften, "MI_form3Bildbeschriften", QStringLiteral("Beschriften"),
            QChar(), &TForm2bild::MI_form3BildbeschriftenClick);
    eintrag(MenuItem3, "MenuItem3",
            QStringLiteral("Bild zum Einfügen in ein anderes Bild vormerken"), QChar(),
            &TForm2bild::MenuItem3Click);
    eintrag(MI_groesser, "MI_groesser", QStringLiteral("Bild 10% größer"), u'G',
            &TForm2bild::MI_groesserClick);
    eintrag(MI_loeschen, "MI_loeschen", QStringLiteral("Bild löschen"), u'X',
            &TForm2bild::MI_loeschenClick);
    eintrag(MI_speichernetc, "MI_speichernetc", QStringLiteral("Speichern ..."), u'S',
            &TForm2bild::MI_speichernetcClick);

    PopupMenu1->addSeparator();
    eintrag(MI_diashow, "MI_diashow", QStringLiteral("Diashow"), u'D',
            &TForm2bild::MI_diashowClick);
    eintrag(MI_praesentation, "MI_praesentation", QStringLiteral("Präsentation mit Vorschau"),
            QChar(), &TForm2bild::MI_praesentationClick);
    // The presenter's window needs a second screen; screens come and go while the program runs.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { MI_praesentation->setEnabled(QGuiApplication::screens().size() > 1); });

    // The two load routines are registered with fensterdienste so that code holding no pointer to
    // this window can open a file in it. The destructor sets them back to nullptr.
    auto& dienste = kelvo::fensterdienste();
    dienste.dateiBildschirmgroesse = [](const QString& pfad) { Datei_Bildschirmgroesse(pfad); };
    dienste.dateiOriginalgroesse = [](const QString& pfad) { Datei_Originalgroesse(pfad); };
}

TForm2bild::~TForm2bild()
{
    auto& dienste = kelvo::fensterdienste();
    dienste.dateiBildschirmgroesse = nullptr;
    dienste.dateiOriginalgroesse = nullptr;
}

QRect TForm2bild::lage() const
{
    return geometry();
}

void TForm2bild::anzeigen()
{
    // Placed inside the backdrop, so that it can be put anywhere on the screen and dragged
    // there on every window system.
    if (parentWidget() != Form2schwarz) {
        setParent(Form2schwarz, Qt::Widget);
    }
    // The backdrop goes up on m_schirm before the viewer is shown inside it.
    Form2schwarz->zeigen(m_schirm);
    show();
    setFocus(Qt::OtherFocusReason);
    // Saving is offered only while a save service is registered. MI_speichernetcClick checks this
    // again itself.
    MI_speichernetc->setEnabled(bool(kelvo::fensterdienste().speichernOeffnen));
}

void TForm2bild::bildschirm(const QImage& bild, QSize voll, const QString& pfad)
{
    m_schirm = kelvo::anzeigeschirm();
    L_name->setText(dateiname(pfad));
    L_name->adjustSize();
    QImage quelle = bild;
    // With no picture given, quelle is handed to Bild_pruefen and its size then counts as the full
    // size.
    if (quelle.isNull()) {
        Bild_pruefen(quelle);
        voll = quelle.size();
    }
    const QSize gezeigt = kelvo::bildschirmGroesse(voll, m_schirm.size());
    const qreal dpr = devicePixelRatioF();
    // The screen-fitted size in logical pixels becomes the device size. On a ratio-1.5 screen,
    // 1280×720 becomes 1920×1080.
    const QSize geraet = (QSizeF(gezeigt) * dpr).toSize();
    // A picture already decoded at that size, as from Datei_Bildschirmgroesse, is used as it is.
    if (quelle.size() != geraet)
        quelle = quelle.scaled(geraet, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Image1->setzen(quelle, gezeigt);
    Image1->move(0, 0);
    resize(gezeigt);
    // Centred in backdrop coordinates. A 1600×900 viewer on a 1920×1080 screen moves to (160,90).
    move((m_schirm.width() - gezeigt.width()) / 2, (m_schirm.height() - gezeigt.height()) / 2);
    Bildmodus = 1;
    anzeigen();
}

void TForm2bild::original(const QImage& bild)
{
    m_schirm = kelvo::anzeigeschirm();
    QImage quelle = bild;
    Bild_pruefen(quelle);
    // Each side is limited on its own. A larger picture keeps its pixels, and Vollbild draws them
    // into the limited size.
    const QSize groesse(std::min(quelle.width(), groessteSeite),
                        std::min(quelle.height(), groessteSeite));
    Image1->setzen(quelle, groesse);
    Image1->move(0, 0);
    resize(groesse);
    // A picture larger than the screen gets a negative offset, so its middle shows. A 4000-wide
    // picture on a 1920-wide screen has x = -1040.
    move((m_schirm.width() - groesse.width()) / 2, (m_schirm.height() - groesse.height()) / 2);
    Bildmodus = 2;
    anzeigen();
}

void TForm2bild::schliessen()
{
    hide();
    Form2schwarz->hide();
}

void TForm2bild::MI_rechtsClick()
{
    // 270 turns right and 90 turns left, the angles drehen passes to Bild_drehen.
    drehen(270);
}

void TForm2bild::MI_linksClick()
{
    drehen(90);
}

void TForm2bild::drehen(int winkel)
{
    const QString pfad = kelvo::aktuellesBild();
    // Bildpuffer1 must hold the full picture before it is turned, not the screen-size copy.
    kelvo::Bildpuffer_laden();
    Bild_drehen(Bildpuffer1, Bildpuffer3, winkel);
    // The turned picture becomes the buffer, so the next turn builds on this one.
    Bildpuffer1 = Bildpuffer3;
    kelvo::gedreht(winkel);
    // Redisplays in the current mode. In both modes the buffer was turned at full size.
    if (Bildmodus == 1)
        Bild_Bildschirmgroesse(Bildpuffer3, pfad);
    else
        Bild_Originalgroesse(Bildpuffer3, pfad);
    // Stored only after the turned picture is shown.
    kelvo::drehungAbspeichern(Bildpuffer3);
}

void TForm2bild::MenuItem1Click()
{
    const QString pfad = kelvo::aktuellesBild();
    // Any turn is undone by putting Bildpuffer2 back when it holds a picture. Otherwise
    // Bildpuffer1 stays as it is.
    kelvo::lageZuruecksetzen();
    if (!Bildpuffer2.isNull())
        Bildpuffer1 = Bildpuffer2;
    if (Bildmodus == 1) {
        if (Bildpuffer1.isNull()) // never turned: the screen-size copy is the loaded picture
            bildschirm(kelvo::vorschauBild(), kelvo::bildGroesse(), pfad);
        else
            Bild_Bildschirmgroesse(Bildpuffer1, pfad);
    } else {
        // Full-size mode reloads the buffer before showing it unscaled.
        kelvo::Bildpuffer_laden();
        Bild_Originalgroesse(Bildpuffer1, pfad);
    }
}

void TForm2bild::MI_nextClick()
{
    naechstes_Bild();
}

void TForm2bild::MI_vorhergehendesBildClick()
{
    vorheriges_Bild();
}

void TForm2bild::MI_hellerClick()
{
    if (Bildmodus != 1) {
        // Brightening works on the screen-size copy held by Image1, so it is refused in full-size
        // mode.
        Hinweis_einblenden(
            QStringLiteral("Vorübergehend heller: Nur im Modus \"Bildschirmgröße möglich"), 500);
        return;
    }
    // The picture editor works on files in its own folder.
    const QString programm = Hilfsprogramm_Pfad();
    const QString ordner = QFileInfo(programm).absolutePath() + QLatin1Char('/');
    const QString tmp1 = ordner + QStringLiteral("tmp1.bmp");
    const QString tmp2 = ordner + QStringLiteral("tmp2.bmp");
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImage neu;
    // The old result is removed first, and the chain below checks that it is gone. A result left
    // over from an earlier run can therefore never be read.
    QFile::remove(tmp2);
    // The shown copy is encoded as BMP in memory, written to tmp1, and the helper is run with the
    // argument "heller". tmp2 is read back only if every step succeeds.
    if (QImageWriter(&puffer, "bmp").write(Image1->bild()) && kelvo::atomarSchreiben(tmp1, bytes) &&
        !QFileInfo::exists(tmp2) && Hilfsprogramm_ausfuehren(programm, {QStringLiteral("heller")}))
        neu = QImage(tmp2, "bmp");
    // A result of another size than the shown copy counts as a failure, and the picture stays
    // unchanged.
    if (neu.isNull() || neu.size() != Image1->bild().size()) {
        Hinweis_einblenden(QStringLiteral("Heller klappt nicht!"), 500);
        return;
    }
    // The device pixel ratio is carried over, so the brightened picture paints at the same size in
    // the same widget.
    neu.setDevicePixelRatio(Image1->bild().devicePixelRatio());
    Image1->setzen(neu, Image1->size());
}

void TForm2bild::MI_nameeinblendenClick()
{
    L_name->setVisible(!L_name->isVisible());
}

void TForm2bild::MI_form3BildbeschriftenClick()
{
    // The lettering runs through the crop tool, which takes its result.
    if (!Form3bild)
        return;
    // Hands over to the crop tool in its lettering mode, then closes the viewer.
    Form3bild->Erweitert_bearbeiten(QStringLiteral("beschriften"));
    schliessen();
}

void TForm2bild::MenuItem3Click()
{
    kelvo::Bildpuffer_laden();
    // The full picture is marked, not the screen-size copy.
    Bild_vormerken(Bildpuffer1);
}

void TForm2bild::MI_groesserClick()
{
    kelvo::Bildpuffer_laden();
    QImage quelle = Bildpuffer1;
    Bild_pruefen(quelle);
    // Integer arithmetic, so the steps from 100 are 110, 121, 133, 146. A 3000×2000 picture at 121
    // becomes 3630×2420.
    const int prozent = Zoomprozent * 110 / 100;
    const QSize neu = kelvo::zoomGroesse(quelle.size(), prozent);
    // The enlarged picture is only painted, never made; beyond what a window can show the
    // picture stays as it is.
    if (neu.width() > groessteSeite || neu.height() > groessteSeite)
        return;
    // Zoomprozent changes only when the step is taken. A refused step leaves it as it was.
    Zoomprozent = prozent;
    m_schirm = kelvo::anzeigeschirm();
    // Image1 keeps the unenlarged picture and is only given the larger size. Vollbild scales each
    // exposed part while painting.
    Image1->setzen(quelle, neu);
    Image1->move(0, 0);
    resize(neu);
    move((m_schirm.width() - neu.width()) / 2, (m_schirm.height() - neu.height()) / 2);
    anzeigen();
}

void TForm2bild::MI_loeschenClick()
{
    const QString pfad = kelvo::aktuellesBild();
    // A second X while the next picture is not yet shown finds the file gone.
    if (!QFileInfo::exists(pfad))
        return;
    // Papierkorb_Bildname gives the name the file will have after the move. The question shows
    // both names.
    const QString ziel = Papierkorb_Bildname(pfad);
    if (!Frage(QStringLiteral("Bild wirklich löschen"),
               QStringLiteral("Das Bild \"") + pfad +
                   QStringLiteral("\"wird dann in den Papierkorb ") + QStringLiteral("als \"") +
                   ziel + QStringLiteral("\" verschoben")))
        return;
    Datei_verschieben(pfad, ziel);
    kelvo::Explorer* liste = kelvo::explorer();
    // Without a list, i is -1 and n is 0, so only the last branch can apply.
    const int i = liste ? liste->aktuelleZeile(true) : -1;
    const int n = liste ? liste->anzahl(true) : 0;
    // Pages forward unless the deleted picture was the last one. With n = 5, row 2 moves forward
    // and row 4 moves back. A single picture (i = 0, n = 1) closes the viewer once its file is
    // gone.
    if (i >= 0 && i < n - 1) {
        naechstes_Bild();
    } else if (i > 0) {
        // The last picture of the folder: the one before it is shown.
        vorheriges_Bild();
    } else if (!QFileInfo::exists(pfad)) {
        // Nothing left to show.
        schliessen();
    }
    // The list view is refreshed in every case, after the move and the paging.
    Ansicht_aktualisieren();
}

void TForm2bild::MI_speichernetcClick()
{
    // The service may be unregistered. The action is then disabled and the S key does nothing.
    if (!kelvo::fensterdienste().speichernOeffnen)
        return;
    kelvo::Bildpuffer_laden();
    kelvo::fensterdienste().speichernOeffnen(Bildpuffer1, kelvo::aktuellesBild());
}

void TForm2bild::L_nameClick()
{
    // Hides the label only when the question is answered yes.
    if (Frage(QStringLiteral("Ausblenden"),
              QStringLiteral("Mit Taste \"Y\" ein- und ausblenden möglich.")))
        L_name->hide();
}

void TForm2bild::MI_diashowClick()
{
    // The viewer is closed before the show takes over the screen.
    schliessen();
    Diashow_starten(kelvo::diashowfolgeDerListe(), kelvo::Diashowherkunft::Betrachter, false);
}

void TForm2bild::MI_praesentationClick()
{
    // Checked again at the click as well, since screens can be removed after the menu was opened.
    if (QGuiApplication::screens().size() < 2) {
        Hinweis_einblenden(QStringLiteral("Die Präsentation braucht einen zweiten Bildschirm"),
                           1000);
        return;
    }
    schliessen();
    Diashow_starten(kelvo::diashowfolgeDerListe(), kelvo::Diashowherkunft::Betrachter, true);
}

bool TForm2bild::eventFilter(QObject* o, QEvent* e)
{
    // A press on the name label is consumed here and never reaches the label.
    if (o == L_name && e->type() == QEvent::MouseButtonPress) {
        L_nameClick();
        return true;
    }
    if (o != Image1)
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            // The press point is in Image1's own coordinates. Since Image1 sits at (0,0), it is
            // also the point within the viewer.
            ziehen = true;
            Zieh_x = m->position().toPoint().x();
            Zieh_y = m->position().toPoint().y();
        } else if (m->button() == Qt::RightButton) {
            PopupMenu1->popup(m->globalPosition().toPoint());
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (ziehen)
            move(x() + m->position().toPoint().x() - Zieh_x,
                 y() + m->position().toPoint().y() - Zieh_y);
        return true;
    }
    // Every press, move and release on the picture is consumed, including those of other buttons.
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            ziehen = false;
        return true;
    default:
        return QWidget::eventFilter(o, e);
    }
}

void TForm2bild::keyPressEvent(QKeyEvent* e)
{
    // Keys that FormKeyDown does not handle go on to the default handling.
    if (!FormKeyDown(e))
        QWidget::keyPressEvent(e);
}

bool TForm2bild::FormKeyDown(QKeyEvent* e)
{
    // The digits 1 to 3 act only from the keypad. The number row's digits return false.
    const bool ziffernblock = e->modifiers() & Qt::KeypadModifier;
    const bool ohneZusatz =
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString pfad = kelvo::aktuellesBild();
    // Escape, the keypad digits and the paging keys act whatever modifiers are held.
    switch (e->key()) {
    case Qt::Key_Escape:
        // Bildmodus 0 marks that no viewer is shown before the preview takes over.
        Bildmodus = 0;
        schliessen();
        Bildvorschau(pfad);
        return true;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        if (!ziffernblock)
            return false;
        if (e->key() == Qt::Key_1) {
            Bildmodus = 0;
            schliessen();
            Bildvorschau(pfad);
        } else if (e->key() == Qt::Key_2) {
            // The keypad keys 2 and 3 reload the current file from disk, fitted to the screen or
            // at full size.
            Datei_Bildschirmgroesse(pfad);
        } else {
            Datei_Originalgroesse(pfad);
        }
        return true;
    case Qt::Key_Down:
    case Qt::Key_Space:
        // Space and arrow down page forward, and arrow up pages back, through kelvo::blaettern.
        kelvo::blaettern(1);
        return true;
    case Qt::Key_Up:
        kelvo::blaettern(-1);
        return true;
    default:
        break;
    }
    // The letter keys act only without Ctrl, Alt or Meta. Shift is allowed, so R and r both turn
    // right.
    if (!ohneZusatz)
        return false;
    switch (e->key()) {
    case Qt::Key_X:
        MI_loeschenClick();
        return true;
    case Qt::Key_Y:
        MI_nameeinblendenClick();
        return true;
    case Qt::Key_H:
        MI_hellerClick();
        return true;
    case Qt::Key_S:
        MI_speichernetcClick();
        return true;
    case Qt::Key_R:
        MI_rechtsClick();
        return true;
    case Qt::Key_L:
        MI_linksClick();
        return true;
    case Qt::Key_N:
        MenuItem1Click();
        return true;
    case Qt::Key_G:
        MI_groesserClick();
        return true;
    case Qt::Key_D:
        MI_diashowClick();
        return true;
    default:
        return false;
    }
}
