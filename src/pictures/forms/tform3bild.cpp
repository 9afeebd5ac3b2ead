/*
 * Edits the current picture in a frameless window laid over the black backdrop window, by cropping
 * it with two draggable handles and four bars, or by handing it to an outside editing run.
 * Bildschneiden_oeffnen, reached through kelvo::fensterdienste(), keeps the incoming picture in
 * Sicherung, shows the working copy Arbeitsbild fitted by kelvo::schneidGroesse, and sets
 * Bildmodus to 3. Mouse drags go through eventFilter to griffBewegen, which clamps the handles,
 * applies the optional ratio and redraws the bars through Balken_setzen. Cutting maps the handle
 * corners to picture pixels with kelvo::schnittRechteck and commits at once through B_OKClick,
 * which writes Bildpuffer1, refreshes the preview and calls schliessen. Extended editing disables
 * kelvo's other windows until Bearbeitungslauf reports its result to bearbeitet.
 */
#include "pictures/forms/tform3bild.h"

#include "core/bildhilfen.h"
#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "core/signaltoene.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bearbeitungslauf.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2kl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Height of the tool bar in window pixels: T() returns it, the picture control starts at this y,
// and h() makes each handle 13 pixels square.
constexpr int werkzeugleiste = 26;

QString abgebrochen()
{
    return QStringLiteral("Erweiterte Bearbeitung abgebrochen!");
}

// Looks the main window up by its object name; callers check for nullptr, which is returned when
// no top-level widget carries that name.
QWidget* hauptfenster()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Form1"))
            return w;
    }
    return nullptr;
}

// The frames start hidden; only Schneidmodus_ein shows them, and Schneidmodus_aus hides them
// again.
QFrame* balken(QWidget* eltern, const char* name, const QColor& farbe)
{
    auto* b = new QFrame(eltern);
    b->setObjectName(QLatin1String(name));
    b->setAutoFillBackground(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, farbe);
    b->setPalette(p);
    b->hide();
    return b;
}

} // namespace

namespace kelvo
{

// Width first: a takes the screen width and c the matching height. Example, screen 1920x1080: a
// 3000x4000 picture gives c = 1920*4000/3000 = 2560 > 1920, so a = 1920*1080/2560 = 810 and c =
// 1080, i.e. 810x1080. A 4000x3000 picture gives 1920x1440. Without vergroessern each side is
// capped on its own, so 400x300 stays 400x300. The 64-bit products keep large screens times large
// pictures from overflowing, and each side is at least 1.
QSize schneidGroesse(QSize bild, QSize schirm, bool vergroessern)
{
    if (bild.isEmpty())
        bild = QSize(100, 100);
    const qint64 w = bild.width(), hoehe = bild.height();
    const qint64 sw = std::max(1, schirm.width()), sh = std::max(1, schirm.height());
    qint64 a = sw;
    qint64 c = sw * hoehe / w;
    if (c > sw) {
        // Taller than wide: the screen height.
        a = sw * sh / c;
        c = sh;
    }
    if (!vergroessern) {
        a = std::min(a, w);
        c = std::min(c, hoehe);
    }
    return QSize(int(std::max<qint64>(1, a)), int(std::max<qint64>(1, c)));
}

// One ratio, taken from the heights, scales both axes from the shown picture to the full one.
// Example: shown 810x1080, full 3000x4000, r = 3.7037; the point (100, 200) becomes (370, 741).
// The result is clipped to the picture, and is empty when the shown height is zero, the picture is
// empty or fewer than one pixel remains either way.
QRect schnittRechteck(QPoint p1, QPoint p2, QSize anzeige, QSize voll)
{
    if (anzeige.height() <= 0 || voll.isEmpty())
        return {};
    const double r = double(voll.height()) / anzeige.height();
    // Rounded to the nearest pixel, halves to even.
    auto skaliert = [r](int v) { return qint64(std::nearbyint(v * r)); };
    qint64 x1 = skaliert(p1.x()), x2 = skaliert(p2.x());
    qint64 y1 = skaliert(p1.y()), y2 = skaliert(p2.y());
    // Crossed handles mark the same rectangle.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    x1 = std::clamp<qint64>(x1, 0, voll.width());
    x2 = std::clamp<qint64>(x2, 0, voll.width());
    y1 = std::clamp<qint64>(y1, 0, voll.height());
    y2 = std::clamp<qint64>(y2, 0, voll.height());
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return {};
    return QRect(int(x1), int(y1), int(x2 - x1), int(y2 - y1));
}

// Both texts must parse as integers. The fields' starting text "-" fails, so no ratio applies
// until a check box writes numbers. Any nonzero value passes, negative ones included.
bool proportion(const QString& z, const QString& n, int& zaehler, int& nenner)
{
    bool okz = false, okn = false;
    zaehler = z.trimmed().toInt(&okz);
    nenner = n.trimmed().toInt(&okn);
    // A zero would divide by zero or make the rectangle vanish.
    return okz && okn && zaehler != 0 && nenner != 0;
}

} // namespace kelvo

// Builds the tool bar row, the picture control below it, the bars and handles, and registers this
// window's opening routine for the other windows.
TForm3bild::TForm3bild(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form3bild"));
    setWindowTitle(QStringLiteral("Bild bearbeiten"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette weiss = palette();
    weiss.setColor(QPalette::Window, Qt::white);
    setPalette(weiss);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The 1200-pixel width only holds until Bildschneiden_oeffnen fits the bar to the screen.
    Panel1->setGeometry(0, 0, 1200, werkzeugleiste);
    auto* reihe = new QHBoxLayout(Panel1);
    reihe->setContentsMargins(2, 1, 2, 1);
    reihe->setSpacing(4);
    const int knopfhoehe = werkzeugleiste - 2;

    auto knopf = [&](QPushButton*& k, const char* name, const QString& text) {
        k = new QPushButton(text, Panel1);
        k->setObjectName(QLatin1String(name));
        k->setFixedHeight(knopfhoehe);
        k->setAutoDefault(false);
        reihe->addWidget(k);
    };
    auto beschriftung = [&](QLabel*& l, const char* name, const QString& text) {
        l = new QLabel(text, Panel1);
        l->setObjectName(QLatin1String(name));
        reihe->addWidget(l);
    };
    auto feld = [&](QLineEdit*& e, const char* name) {
        // The fields start with "-", which kelvo::proportion rejects, so they set no ratio yet.
        e = new QLineEdit(QStringLiteral("-"), Panel1);
        e->setObjectName(QLatin1String(name));
        e->setFixedSize(48, knopfhoehe);
        reihe->addWidget(e);
    };

    knopf(B_OK, "B_OK", QStringLiteral("OK"));
    knopf(B_abbruch, "B_abbruch", QStringLiteral("Abbruch"));
    BitBtn1 = new QToolButton(Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn1->setFixedHeight(knopfhoehe);
    BitBtn1->setToolTip(
        QStringLiteral("Ausgewähltes Bild oder alle ausgewählten Bilder speichern.\r\n"
                       "Sie können dabei die Bildgröße verkleinern."));
    reihe->addWidget(BitBtn1);
    beschriftung(Label1, "Label1", QString());
    Label1->setFixedSize(12, 12);
    Label1->setAutoFillBackground(true);
    QPalette blau = Label1->palette();
    blau.setColor(QPalette::Window, Qt::blue);
    Label1->setPalette(blau);
    // A mouse press on this blue square toggles the cropping mode, through eventFilter and
    // Label1Click.
    Label1->installEventFilter(this);
    knopf(B_Wiederherstellung, "B_Wiederherstellung", QStringLiteral("↑"));
    knopf(B_schneiden, "B_schneiden", QStringLiteral("Schneidwerkzeug"));
    beschriftung(Label2, "Label2", QStringLiteral("Proportional"));
    CB_breitformat = new QCheckBox(QStringLiteral("Breit-"), Panel1);
    CB_breitformat->setObjectName(QStringLiteral("CB_breitformat"));
    reihe->addWidget(CB_breitformat);
    CB_hochformat = new QCheckBox(QStringLiteral("Hochformat"), Panel1);
    CB_hochformat->setObjectName(QStringLiteral("CB_hochformat"));
    reihe->addWidget(CB_hochformat);
    feld(E_z, "E_z");
    beschriftung(Label3, "Label3", QStringLiteral(":"));
    feld(E_n, "E_n");
    knopf(B_farbe, "B_farbe", QStringLiteral("Erweitert"));
    B_farbe->setToolTip(QStringLiteral("Heller, Röter etc. Drehung um 0,1° etc."));
    beschriftung(L_masse_des_ausgeschnittenen, "L_masse_des_ausgeschnittenen",
                 QStringLiteral("Breite und Höhe des ausgeschnittenen"));
    // The measures take the room the buttons leave; they never push the bar past the screen.
    L_masse_des_ausgeschnittenen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    L_masse_des_ausgeschnittenen->setMinimumWidth(
        L_masse_des_ausgeschnittenen->fontMetrics().horizontalAdvance(
            QStringLiteral("00000 x 00000")));
    reihe->addStretch(1);

    // The picture sits below the tool bar; its filter lets a drag on the picture move the whole
    // window.
    Image1 = new kelvo::Vollbild(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(0, T());
    Image1->installEventFilter(this);

    // The bars lie under the handles and let the mouse through to the picture.
    P_hor_oben = balken(this, "P_hor_oben", Qt::black);
    P_hor_links = balken(this, "P_hor_links", Qt::black);
    P_hor_unten = balken(this, "P_hor_unten", Qt::black);
    P_hor_rechts = balken(this, "P_hor_rechts", Qt::black);
    for (QFrame* b : {P_hor_oben, P_hor_links, P_hor_unten, P_hor_rechts})
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
    P_linksoben = balken(this, "P_linksoben", Qt::blue);
    P_rechtsunten = balken(this, "P_rechtsunten", Qt::blue);
    for (QFrame* griff : {P_linksoben, P_rechtsunten}) {
        // Each handle is h() pixels square; its filter sends drags to griffBewegen.
        griff->resize(h(), h());
        griff->setToolTip(
            QStringLiteral("Die Balken dienen zur genauen Bestimmung der Horizontalen und "
                           "Vertikalen"));
        griff->setCursor(Qt::SizeAllCursor);
        griff->installEventFilter(this);
    }
    // The handles start 35 pixels apart diagonally, both below the tool bar.
    P_linksoben->move(35, T() + 35);
    P_rechtsunten->move(70, T() + 70);

    connect(B_OK, &QPushButton::clicked, this, &TForm3bild::B_OKClick);
    connect(B_abbruch, &QPushButton::clicked, this, &TForm3bild::B_abbruchClick);
    connect(BitBtn1, &QToolButton::clicked, this, &TForm3bild::B_speichernClick);
    connect(B_Wiederherstellung, &QPushButton::clicked, this,
            &TForm3bild::B_WiederherstellungClick);
    connect(B_schneiden, &QPushButton::clicked, this, &TForm3bild::B_schneidenClick);
    connect(CB_breitformat, &QCheckBox::toggled, this, &TForm3bild::CB_breitformatChange);
    connect(CB_hochformat, &QCheckBox::toggled, this, &TForm3bild::CB_hochformatChange);
    connect(B_farbe, &QPushButton::clicked, this, &TForm3bild::B_farbeClick);

    // The window sees keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The run is a child of this window; its beendet signal brings the result, or a null picture
    // when nothing came back, to bearbeitet.
    m_lauf = new kelvo::Bearbeitungslauf(this);
    connect(m_lauf, &kelvo::Bearbeitungslauf::beendet, this, &TForm3bild::bearbeitet);

    // The routine goes through the global Form3bild rather than this, and the destructor clears it
    // only when this window is that global.
    kelvo::fensterdienste().bildschneidenOeffnen = [](QImage& bild) {
        if (Form3bild)
            Form3bild->Bildschneiden_oeffnen(bild);
    };
}

TForm3bild::~TForm3bild()
{
    if (Form3bild == this)
        kelvo::fensterdienste().bildschneidenOeffnen = nullptr;
}

int TForm3bild::T() const
{
    return werkzeugleiste;
}

int TForm3bild::h() const
{
    return T() / 2;
}

// The handle arithmetic takes this control's size as the size of the picture shown.
QSize TForm3bild::gezeigt() const
{
    return Image1->size();
}

QSize TForm3bild::schirm() const
{
    return kelvo::anzeigeschirm().size();
}

bool TForm3bild::bearbeitungLaeuft() const
{
    return m_lauf->laeuft();
}

// ---- showing ----

void TForm3bild::Arbeitsbild_zeigen(const QImage& bild, bool vergroessern)
{
    // A null picture is handed to Bild_pruefen before it is fitted.
    QImage quelle = bild;
    if (quelle.isNull())
        Bild_pruefen(quelle);
    const QSize s = schirm();
    const QSize groesse = kelvo::schneidGroesse(quelle.size(), s, vergroessern);
    // The window always takes the screen's size plus the tool bar and a 10-pixel margin, however
    // small the fitted picture is.
    resize(s.width() + 10, s.height() + T() + 10);
    // Drawn at the screen's own resolution; the arithmetic of the handles stays in the
    // window's pixels.
    const qreal dpr = devicePixelRatioF();
    // Example: fitted 810x1080 at a ratio of 1.5 gives a 1215x1620 image. Scaling ignores the
    // aspect, since groesse already keeps it.
    QImage anzeige((QSizeF(groesse) * dpr).toSize(), QImage::Format_RGB32);
    anzeige.fill(Qt::white);
    {
        QPainter maler(&anzeige);
        maler.drawImage(QPoint(0, 0), quelle.scaled(anzeige.size(), Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation));
    }
    // With the ratio set, the image draws at groesse in window pixels while using every device
    // pixel.
    anzeige.setDevicePixelRatio(dpr);
    Image1->setzen(anzeige, groesse);
    Image1->move(0, T());
}

void TForm3bild::Bildschneiden_oeffnen(const QImage& bild)
{
    // Cropping mode is on from the start, with the lower right handle 25 pixels from the upper
    // left one.
    Schneidmodus_ein();
    P_rechtsunten->move(P_linksoben->pos() + QPoint(25, 25));

    // Sicherung holds the picture as opened, for Abbruch and the ↑ button; m_geschnitten stays
    // false until a cut, so OK without a cut does not mark the picture as edited.
    Sicherung = bild;
    if (Sicherung.isNull())
        Bild_pruefen(Sicherung);
    Arbeitsbild = Sicherung;
    m_geschnitten = false;
    // The size shown is that of this picture's rectangle, once a handle moves.
    L_masse_des_ausgeschnittenen->setText(QStringLiteral("Breite und Höhe des ausgeschnittenen"));
    Arbeitsbild_zeigen(Arbeitsbild, true);

    // Inside the backdrop, like the viewer: placed at the screen's top left and dragged there
    // on every window system.
    if (Form2bild && Form2bild->isVisible())
        Form2bild->hide();
    // As a child widget of the backdrop, move(0, 0) below places the window at the backdrop's
    // corner.
    if (Form2schwarz && parentWidget() != Form2schwarz)
        setParent(Form2schwarz, Qt::Widget);
    const QSize s = schirm();
    // The tool bar stays on the screen, however far the picture reaches past it.
    Panel1->resize(std::min(s.width() + 10, kelvo::anzeigeschirm().width()), T());
    move(0, 0);
    // The window is at least 100 pixels wider than the cutting button's left edge, so that button
    // stays inside it.
    resize(std::max(s.width() + 10, B_schneiden->x() + 100), gezeigt().height() + T() + 10);
    // Bildmodus stays 3 while this window is open; schliessen and FormKeyDown set it back to 0.
    Bildmodus = 3;
    if (Form2schwarz)
        Form2schwarz->zeigen(kelvo::anzeigeschirm());

    // Handles outside the picture shown come back onto it.
    const int a = gezeigt().width(), c = gezeigt().height();
    if (P_linksoben->x() > a)
        P_linksoben->move(0, P_linksoben->y());
    if (P_linksoben->y() > c + T())
        P_linksoben->move(P_linksoben->x(), T());
    if (P_rechtsunten->x() > a - h())
        P_rechtsunten->move(h(), P_rechtsunten->y());
    if (P_rechtsunten->y() > c + T() - h())
        P_rechtsunten->move(P_rechtsunten->x(), T() + h());
    Balken_setzen();

    // Raised and focused after show, so that keys reach FormKeyDown at once.
    show();

    raise();
    setFocus(Qt::OtherFocusReason);
}

// Raising puts the bars and handles above the picture control; the button's new text says that the
// next click cuts.
void TForm3bild::Schneidmodus_ein()
{
    for (QFrame* f :
         {P_hor_oben, P_hor_links, P_hor_unten, P_hor_rechts, P_linksoben, P_rechtsunten}) {
        f->show();
        f->raise();
    }
    B_schneiden->setText(QStringLiteral("Schneiden"));
}

void TForm3bild::Schneidmodus_aus()
{
    for (QFrame* f :
         {P_hor_oben, P_hor_links, P_hor_unten, P_hor_rechts, P_linksoben, P_rechtsunten})
        f->hide();
    B_schneiden->setText(QStringLiteral("Schneidwerkzeug"));
}

// The top and left bars start at the upper left handle's corner and run a screen's width right and
// a screen's height down. The bottom and right bars end at the lower right handle's far corner:
// with that handle at (200, 300) and a 1920-pixel screen, the bottom bar starts at x = 213 - 1920
// = -1707, lies at y = 312 and ends at x = 213. Together they outline the cut.
void TForm3bild::Balken_setzen()
{
    const QSize s = schirm();
    const QPoint lo = P_linksoben->pos(), ru = P_rechtsunten->pos();
    P_hor_oben->setGeometry(lo.x(), lo.y(), s.width(), 3);
    P_hor_links->setGeometry(lo.x(), lo.y(), 3, s.height());
    P_hor_unten->setGeometry(ru.x() + h() - s.width(), ru.y() + h() - 1, s.width(), 3);
    P_hor_rechts->setGeometry(ru.x() + h() - 1, ru.y() + h() - s.height(), 3, s.height());
}

// ---- the handles ----

void TForm3bild::griffBewegen(QFrame* griff, QPoint d)
{
    // d is how far the mouse has moved from the point grabbed on the handle, so adding it makes
    // the handle follow the mouse. The upper left handle may go anywhere on the picture; the lower
    // right one stays h() inside it, so its far corner does not leave the picture.
    const int a = gezeigt().width(), c = gezeigt().height();
    auto begrenzen = [&](QFrame* g) {
        const bool lo = g == P_linksoben;
        const int rand = lo ? 0 : h();
        g->move(std::clamp(g->x(), 0, std::max(0, a - rand)),
                std::clamp(g->y(), T(), std::max(T(), c + T() - rand)));
    };
    griff->move(griff->pos() + d);
    begrenzen(griff);
    // Both check boxes apply the fields' ratio in the same way. Example: 4:3, upper left handle at
    // (10, 40), lower right at y = 340: breite = 300*4/3 = 400, so the lower right handle moves to
    // x = 13 + 10 + 400 = 423. When the picture is too narrow for that, begrenzen pulls the handle
    // back and the ratio gives way.
    int z = 0, n = 0;
    if ((CB_breitformat->isChecked() || CB_hochformat->isChecked()) &&
        kelvo::proportion(E_z->text(), E_n->text(), z, n)) {
        // The width follows the height.
        const qint64 breite = qint64(P_rechtsunten->y() - P_linksoben->y()) * z / n;
        // The clamp keeps the value within int before the conversion.
        const qint64 links = std::clamp<qint64>(h() + P_linksoben->x() + breite, -1000000, 1000000);
        P_rechtsunten->move(int(links), P_rechtsunten->y());
        begrenzen(P_rechtsunten);
    }
    L_masse_des_ausgeschnittenen->setText(
        QStringLiteral("B=") + QString::number(P_rechtsunten->x() + h() - P_linksoben->x()) +
        QStringLiteral(" H=") + QString::number(P_rechtsunten->y() + h() - P_linksoben->y()));
    Balken_setzen();
}

// Example with a 4000x3000 working picture: breit writes 4000 : 3000 and hoch writes 3000 : 4000.
// The same holds for a 3000x4000 picture, since only the longer and shorter sides count.
void TForm3bild::proportionSchreiben(bool breit)
{
    const QSize s = Arbeitsbild.size();
    const int lang = std::max(s.width(), s.height()), kurz = std::min(s.width(), s.height());
    E_z->setText(QString::number(breit ? lang : kurz));
    E_n->setText(QString::number(breit ? kurz : lang));
}

void TForm3bild::CB_breitformatChange()
{
    if (CB_breitformat->isChecked()) {
        // The blocker keeps the other box's handler from running and writing the opposite ratio
        // over this one.
        const QSignalBlocker sperre(CB_hochformat);
        CB_hochformat->setChecked(false);
    }
    // This also runs when the box is unchecked; the numbers then only take effect once a box is
    // checked again.
    proportionSchreiben(true);
}

void TForm3bild::CB_hochformatChange()
{
    if (CB_hochformat->isChecked()) {
        const QSignalBlocker sperre(CB_breitformat);
        CB_breitformat->setChecked(false);
    }
    proportionSchreiben(false);
}

// ---- the commands ----

void TForm3bild::B_schneidenClick()
{
    // The first click only shows the handles; the next one cuts.
    if (P_linksoben->isHidden()) {
        Schneidmodus_ein();
        return;
    }
    // Both points move into the picture control's coordinates, and the lower right one takes the
    // handle's far corner. Example: handles at (10, 66) and (423, 340) give (10, 40) and (436,
    // 327).
    const QPoint lo = P_linksoben->pos() - QPoint(0, T());
    const QPoint ru = P_rechtsunten->pos() + QPoint(h(), h() - T());
    const QRect schnitt = kelvo::schnittRechteck(lo, ru, gezeigt(), Arbeitsbild.size());
    if (schnitt.isEmpty()) {
        Hinweis_einblenden(QStringLiteral("Der Ausschnitt ist kleiner als ein Bildpunkt."), 500);
        return;
    }
    // Sicherung takes the picture from before this cut, and the cut is committed through B_OKClick
    // below, which closes the window.
    Sicherung = Arbeitsbild;
    Arbeitsbild = Sicherung.copy(schnitt);
    m_geschnitten = true;
    Arbeitsbild_zeigen(Arbeitsbild, false);
    Bild_vormerken(Arbeitsbild);
    P_linksoben->move(0, T());
    P_rechtsunten->move(gezeigt().width() - h(), gezeigt().height() + h());
    Balken_setzen();
    B_OKClick();
}

void TForm3bild::B_OKClick()
{
    // The working copy becomes the buffer the other windows show; only a cut marks the picture as
    // edited.
    Bildpuffer1 = Arbeitsbild;
    if (m_geschnitten)
        kelvo::bildBearbeitet();
    groesseZeigen();
    Vorschau_zeigen(Bildpuffer1, QString());
    Ansicht_aktualisieren();
    schliessen();
}

void TForm3bild::groesseZeigen()
{
    // Writes width x height, e.g. 810x1080, into the preview window's size line.
    Form2kl->L_groesse->setText(QString::number(Bildpuffer1.width()) + QLatin1Char('x') +
                                QString::number(Bildpuffer1.height()));
}

void TForm3bild::B_abbruchClick()
{
    // Sicherung is the picture as opened, because a cut closes the window straight away.
    Bildpuffer1 = Sicherung;
    groesseZeigen();
    Vorschau_zeigen(Bildpuffer1, QString());
    Ansicht_aktualisieren();
    schliessen();
}

void TForm3bild::B_WiederherstellungClick()
{
    // Opening again restores the picture, resets m_geschnitten and moves the lower right handle
    // back 25 pixels from the upper left one.
    const QImage bild = Sicherung;
    Bildschneiden_oeffnen(bild);
}

void TForm3bild::B_speichernClick()
{
    // Does nothing when no save window has registered its routine.
    if (kelvo::fensterdienste().speichernOeffnen)
        kelvo::fensterdienste().speichernOeffnen(Arbeitsbild, kelvo::aktuellesBild());
}

void TForm3bild::Label1Click()
{
    // A toggle: when the handles show, they are hidden; otherwise they come back at their starting
    // places.
    if (P_linksoben->isVisible()) {
        Schneidmodus_aus();
        return;
    }
    P_linksoben->move(35, T() + 35);
    P_rechtsunten->move(70, P_linksoben->y() + 35);
    Schneidmodus_ein();
    Balken_setzen();
}

void TForm3bild::schliessen()
{
    hide();
    Bildmodus = 0;
    // The backdrop stays when the viewer is still showing on it.
    if (Form2schwarz && !(Form2bild && Form2bild->isVisible()))
        Form2schwarz->hide();
    if (Form2kl)
        Form2kl->show();
}

// ---- extended editing ----

void TForm3bild::B_farbeClick()
{
    Erweitert_bearbeiten(QStringLiteral("erweitert"));
}

void TForm3bild::Erweitert_bearbeiten(const QString& parameter)
{
    // While a run is going, further requests are ignored.
    if (m_lauf->laeuft())
        return;
    kelvo::Bildpuffer_laden();
    QImage bild = Bildpuffer1;
    if (bild.isNull())
        Bild_pruefen(bild);
    // When the run cannot start, bearbeitet receives a null picture at once: the cancel note
    // shows, both tones sound and the window closes.
    if (!m_lauf->starten(bild, {parameter})) {
        bearbeitet(QImage());
        return;
    }
    // The program works on this picture until it ends: nothing of kelvo's may change it
    // meanwhile, and kelvo steps aside.
    hide();
    if (Form2schwarz)
        Form2schwarz->hide();
    // Only windows that were visible and enabled are disabled and remembered, so bearbeitet
    // enables exactly those again.
    m_gesperrt.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            m_gesperrt.append(w);
        }
    }
    if (QWidget* haupt = hauptfenster()) {
        // The main window's state is kept so that bearbeitet can restore it without the minimized
        // flag.
        m_hauptzustand = haupt->windowState();
        if (haupt->isVisible())
            haupt->showMinimized();
    }
}

void TForm3bild::bearbeitet(const QImage& ergebnis)
{
    Signalton();
    for (QWidget* w : std::as_const(m_gesperrt))
        w->setEnabled(true);
    m_gesperrt.clear();
    // The main window comes back in its earlier state only if it is still minimized.
    if (QWidget* haupt = hauptfenster(); haupt && haupt->isMinimized()) {
        haupt->setWindowState(m_hauptzustand & ~Qt::WindowMinimized);
        haupt->show();
    }
    // A result replaces both the working copy and the buffer and marks the picture as edited; a
    // null picture leaves both as they were.
    if (!ergebnis.isNull()) {
        Arbeitsbild = ergebnis;
        Arbeitsbild_zeigen(Arbeitsbild, true);
        Bildpuffer1 = Arbeitsbild;
        kelvo::bildBearbeitet();
        groesseZeigen();
        Vorschau_zeigen(Bildpuffer1, QString());
        Ansicht_aktualisieren();
    } else {
        Hinweis_einblenden(abgebrochen(), 500);
    }
    Signalton_hoch();
    schliessen();
}

// ---- mouse and keys ----

bool TForm3bild::eventFilter(QObject* o, QEvent* e)
{
    // Key presses from every filtered control go to FormKeyDown first.
    if (e->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(e)))
        return true;
    const bool griff = o == P_linksoben || o == P_rechtsunten;
    if (o == Label1 && e->type() == QEvent::MouseButtonPress) {
        Label1Click();
        return true;
    }
    // Apart from Label1, only the two handles and the picture react to the mouse here.
    if (!griff && o != Image1)
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // Presses of other buttons are passed on.
        if (m->button() != Qt::LeftButton)
            return false;
        m_gegriffen = o;
        // The point is kept in the pressed widget's own coordinates; later moves are measured
        // against it.
        m_griffpunkt = m->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        // Moves count only for the widget that took the press.
        if (m_gegriffen != o)
            return false;
        const QPoint d = static_cast<QMouseEvent*>(e)->position().toPoint() - m_griffpunkt;
        if (griff)
            griffBewegen(static_cast<QFrame*>(o), d);
        else
            move(pos() + d);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Every release is consumed, but only the left button ends the drag.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_gegriffen = nullptr;
        return true;
    default:
        return QWidget::eventFilter(o, e);
    }
}

void TForm3bild::keyPressEvent(QKeyEvent* e)
{
    if (!FormKeyDown(e))
        QWidget::keyPressEvent(e);
}

bool TForm3bild::FormKeyDown(QKeyEvent* e)
{
    const bool ziffernblock = e->modifiers() & Qt::KeypadModifier;
    // A 1 typed into a proportion field is a digit.
    const bool imFeld = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
    // Leaves without copying the working copy to Bildpuffer1: the preview shows the current file
    // again by its path, or the buffer when there is no path.
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_1 && ziffernblock && !imFeld)) {
        Bildmodus = 0;
        hide();
        const QString pfad = kelvo::aktuellesBild();
        if (pfad.isEmpty())
            Vorschau_zeigen(Bildpuffer1, pfad);
        else
            Bildvorschau(pfad);
        schliessen();
        return true;
    }
    return false;
}
