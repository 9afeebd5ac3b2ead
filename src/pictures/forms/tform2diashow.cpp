/*
 * Runs a slideshow of the picture list on one screen, optionally with a presenter's window on
 * another. Diashow_starten ends any running show and creates a TForm2diashow. Its constructor
 * picks the screen and reads the stored seconds and crossfade settings, then starts a
 * kelvo::Diashow. Each gewechselt signal brings a new picture, painted directly or faded in over
 * the old one, and the presenter's window is refreshed with it. Keys from both windows pass
 * through taste. beenden is the single way out: it makes the list's current entry follow the last
 * picture, then reopens the viewer or the preview depending on where the show came from.
 */
#include "pictures/forms/tform2diashow.h"

#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/forms/schonersperre.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2kl.h"
#include "platform/plattform.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>
#include <QWindow>

namespace
{

constexpr int zeigerMs = 2000;
constexpr int blendeMs = 700;
constexpr int meldungMs = 1500;

// Puts a top-level window on the screen, over the whole of it or maximised.
void aufSchirm(QWidget* fenster, QScreen* schirm, bool ganz)
{
    fenster->setGeometry(schirm->geometry());
    fenster->winId();
    fenster->windowHandle()->setScreen(schirm);
    if (ganz)
        fenster->showFullScreen();
    else
        fenster->showMaximized();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        fenster->raise();
        fenster->activateWindow();
    }
}

} // namespace

namespace kelvo
{

Diashowfolge diashowfolgeDerListe()
{
    // No list means an empty sequence, which Diashow_starten refuses with a notice.
    Explorer* liste = explorer();
    if (!liste)
        return {};
    QStringList namen;
    for (int i = 0; i < liste->anzahl(true); ++i)
        namen.append(liste->listendatei(true, i));
    QList<int> ausgewaehlt;
    // Selected files are turned into row numbers by name. A name missing from the list gives -1.
    for (const QString& name : liste->ausgewaehlteDateien(true))
        ausgewaehlt.append(int(namen.indexOf(name)));
    return diashowFolge(aktueller_Ordner(), namen, liste->aktuelleZeile(true), ausgewaehlt);
}

QList<Schirm> angeschlosseneSchirme()
{
    QList<Schirm> schirme;
    for (const QScreen* s : QGuiApplication::screens())
        schirme.append({s->name(), s->geometry()});
    return schirme;
}

void Bildfeld::setzen(const QImage& bild)
{
    // Equal cache keys mean the same image, so no repaint follows. The presenter's window sets
    // both fields every second.
    if (bild.cacheKey() == m_bild.cacheKey())
        return;
    m_bild = bild;
    update();
}

void Bildfeld::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.fillRect(rect(), QColor(24, 24, 24));
    if (m_bild.isNull())
        return;
    // Keeps the aspect ratio and centres the result. A 1600×1200 picture in a 400×200 field is
    // drawn 266.7×200 from x 66.7.
    const QSizeF gross = m_bild.deviceIndependentSize().scaled(size(), Qt::KeepAspectRatio);
    const QRectF ziel(QPointF((width() - gross.width()) / 2, (height() - gross.height()) / 2),
                      gross);
    maler.setRenderHint(QPainter::SmoothPixmapTransform);
    maler.drawImage(ziel, m_bild);
}

} // namespace kelvo

void Diashow_starten(kelvo::Diashowfolge folge, kelvo::Diashowherkunft herkunft, bool praesentation,
                     kelvo::Diashow::Lader lader)
{
    if (folge.pfade.isEmpty()) {
        Hinweis_einblenden(QStringLiteral("Keine Bilder für eine Diashow"), 1000);
        return;
    }
    // A running show is ended through its normal path before the new one replaces it in
    // Form2diashow.
    if (Form2diashow)
        Form2diashow->beenden();
    Form2diashow = new TForm2diashow(std::move(folge), herkunft, praesentation, std::move(lader));
}

// ---- the show ----

TForm2diashow::TForm2diashow(kelvo::Diashowfolge folge, kelvo::Diashowherkunft herkunft,
                             bool praesentation, kelvo::Diashow::Lader lader)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_herkunft(herkunft)
{
    setObjectName(QStringLiteral("Form2diashow"));
    // WA_DeleteOnClose frees the show once beenden closes it. WA_OpaquePaintEvent fits paintEvent,
    // which fills the whole window every time.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking reports moves without a button held, so mouseMoveEvent can bring the pointer
    // back.
    setMouseTracking(true);

    const QList<kelvo::Schirm> schirme = kelvo::angeschlosseneSchirme();
    const int gewaehlt = kelvo::diashowSchirm(Einstellung_lesen(kelvo::schluesselDiashowBildschirm),
                                              schirme, kelvo::anzeigeschirm());
    const QList<QScreen*> alle = QGuiApplication::screens();
    // A negative index from diashowSchirm falls back to the primary screen.
    m_schirm = gewaehlt >= 0 ? alle[gewaehlt] : QGuiApplication::primaryScreen();

    // Without a given loader, pictures are loaded to fit this screen in device pixels.
    if (!lader)
        lader = kelvo::Diashow::bildschirmLader(m_schirm->geometry().size(),
                                                m_schirm->devicePixelRatio());
    m_diashow = std::make_unique<kelvo::Diashow>(std::move(folge), std::move(lader));
    m_diashow->setzeSekunden(
        kelvo::diashowSekundenAusText(Einstellung_lesen(kelvo::schluesselDiashowSekunden)));
    // Crossfading is on only when the stored setting reads exactly "1".
    m_ueberblenden = Einstellung_lesen(kelvo::schluesselDiashowUeberblenden) == QLatin1String("1");
    connect(m_diashow.get(), &kelvo::Diashow::gewechselt, this, &TForm2diashow::gewechselt);

    m_blende = new QVariantAnimation(this);
    m_blende->setStartValue(0.0);
    m_blende->setEndValue(1.0);
    m_blende->setDuration(blendeMs);
    connect(m_blende, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // When the fade ends, the old picture is dropped, so paintEvent draws the new one alone.
    connect(m_blende, &QVariantAnimation::finished, this, [this] {
        m_vorher = QImage();
        update();
    });

    m_meldungsuhr.setSingleShot(true);
    connect(&m_meldungsuhr, &QTimer::timeout, this, [this] {
        // A message that has timed out gives way to "Pause" while the show is paused, and
        // otherwise to nothing.
        m_meldung = m_diashow->pausiert() ? QStringLiteral("Pause") : QString();
        update();
    });
    // The pointer goes once the mouse has rested; moving it brings it back.
    m_zeigeruhr.setSingleShot(true);
    connect(&m_zeigeruhr, &QTimer::timeout, this, [this] { setCursor(Qt::BlankCursor); });

    m_sperre = new kelvo::Schonersperre(QDBusConnection::sessionBus(), this);

    aufSchirm(this, m_schirm, true);
    setFocus(Qt::OtherFocusReason);
    m_zeigeruhr.start(zeigerMs);

    if (praesentation) {
        const int anderer =
            kelvo::praesentationsSchirm(int(alle.indexOf(m_schirm)), int(alle.size()));
        if (anderer >= 0) {
            // Created without a parent as a window of its own. The destructor deletes it.
            m_praesentation = new TForm2praesentation(this);
            aufSchirm(m_praesentation, alle[anderer], false);
        }
    }
    // Started only after m_praesentation is set, since gewechselt refreshes that window.
    m_diashow->starten();
}

TForm2diashow::~TForm2diashow()
{
    // Clears the global pointer only if no newer show has taken its place.
    if (Form2diashow == this)
        Form2diashow = nullptr;
    delete m_praesentation;
}

bool TForm2diashow::blendetUeber() const
{
    return m_blende->state() == QAbstractAnimation::Running;
}

void TForm2diashow::gewechselt(int i)
{
    const QImage neu = m_diashow->bild(i);
    // Fades only from a picture already shown. The first picture, or a show without crossfading,
    // is painted at once.
    if (m_ueberblenden && !m_bild.isNull()) {
        m_vorher = m_bild;
        m_bild = neu;
        // Stopping first restarts a fade still running from 0, with the previous picture as the
        // old one.
        m_blende->stop();
        m_blende->start();
    } else {
        m_bild = neu;
        // Painted now, so the picture is on the screen when its time starts.
        repaint();
    }
    if (m_praesentation)
        m_praesentation->aktualisieren();
}

void TForm2diashow::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.fillRect(rect(), Qt::black);
    const auto zeichnen = [&](const QImage& bild) {
        // Pictures are drawn centred at their device-independent size without scaling, since the
        // loader has already sized them to the screen.
        const QSizeF groesse = bild.deviceIndependentSize();
        maler.drawImage(QPointF((width() - groesse.width()) / 2, (height() - groesse.height()) / 2),
                        bild);
    };
    if (!m_vorher.isNull() && blendetUeber()) {
        zeichnen(m_vorher);
        // The old picture is drawn fully and the new one over it with the animation's value as
        // opacity. With the default linear easing, that is 0.5 at 350 ms.
        maler.setOpacity(m_blende->currentValue().toDouble());
    }
    if (!m_bild.isNull())
        zeichnen(m_bild);
    maler.setOpacity(1.0);
    if (!m_meldung.isEmpty()) {
        QFont schrift = font();
        schrift.setPixelSize(28);
        maler.setFont(schrift);
        // The text's bounds are padded by 12 pixels at the sides and 8 above and below, then
        // placed at (24,24).
        const QRect feld = maler.fontMetrics().boundingRect(m_meldung).adjusted(-12, -8, 12, 8);
        const QRect kasten(QPoint(24, 24), feld.size());
        maler.fillRect(kasten, QColor(0, 0, 0, 170));
        maler.setPen(Qt::white);
        maler.drawText(kasten, Qt::AlignCenter, m_meldung);
    }
}

void TForm2diashow::melden(const QString& text, bool bleibt)
{
    m_meldung = text;
    // A lasting message stops the timer, so it stays until the next message replaces it.
    if (bleibt)
        m_meldungsuhr.stop();
    else
        m_meldungsuhr.start(meldungMs);
    update();
    if (m_praesentation)
        m_praesentation->aktualisieren();
}

void TForm2diashow::sekundenAendern(int schritt)
{
    kelvo::Diashow& d = *m_diashow;
    d.setzeSekunden(d.sekunden() + schritt);
    // The value read back after setting it is both stored and announced, so what is saved is what
    // the show accepted.
    Einstellung_schreiben(kelvo::schluesselDiashowSekunden, QString::number(d.sekunden()));
    melden(QStringLiteral("%1 s je Bild").arg(d.sekunden()), false);
}

bool TForm2diashow::taste(QKeyEvent* e)
{
    // Combinations with Ctrl, Alt or Meta pass on unhandled. The presenter's window uses this same
    // function for its keys.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
        m_diashow->weiter();
        return true;
    case Qt::Key_Left:
        m_diashow->zurueck();
        return true;
    case Qt::Key_P:
        // Toggles the pause. "Pause" stays on screen, and "Weiter" goes after 1.5 seconds.
        m_diashow->setzePause(!m_diashow->pausiert());
        if (m_diashow->pausiert())
            melden(QStringLiteral("Pause"), true);
        else
            melden(QStringLiteral("Weiter"), false);
        return true;
    case Qt::Key_Plus:
        sekundenAendern(1);
        return true;
    case Qt::Key_Minus:
        sekundenAendern(-1);
        return true;
    case Qt::Key_Escape:
        beenden();
        return true;
    default:
        return false;
    }
}

void TForm2diashow::keyPressEvent(QKeyEvent* e)
{
    if (!taste(e))
        QWidget::keyPressEvent(e);
}

void TForm2diashow::mouseMoveEvent(QMouseEvent* e)
{
    unsetCursor();
    // Each move restarts the two-second wait before the pointer is hidden again.
    m_zeigeruhr.start(zeigerMs);
    QWidget::mouseMoveEvent(e);
}

void TForm2diashow::closeEvent(QCloseEvent* e)
{
    // Closed by the desktop (a window switcher, the frame's menu): ends as Escape does.
    if (!m_beendet) {
        // Ignoring the close keeps the window until beenden has run. beenden sets m_beendet first,
        // so its own close() passes through here.
        e->ignore();
        beenden();
        return;
    }
    QWidget::closeEvent(e);
}

void TForm2diashow::beenden()
{
    // Runs once. A second call, from closeEvent, a key or the presenter's window, does nothing.
    if (m_beendet)
        return;
    m_beendet = true;
    // The path of the picture on screen, or, when none has been shown yet, the path at the current
    // position.
    const QString pfad = m_diashow->gezeigterPfad().isEmpty()
                             ? m_diashow->pfade().value(m_diashow->position())
                             : m_diashow->gezeigterPfad();
    delete m_sperre;
    m_sperre = nullptr;
    if (m_praesentation)
        m_praesentation->hide();
    hide();
    // Cleared before close(), so a new show started from what follows is not overwritten.
    if (Form2diashow == this)
        Form2diashow = nullptr;
    close();

    // The list's current entry follows the picture the show stopped at.
    if (kelvo::Explorer* liste = kelvo::explorer()) {
        // The folder part keeps its trailing slash and must equal the current folder. Only then is
        // the list searched by file name.
        const QString ordner = pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
        if (ordner == aktueller_Ordner()) {
            for (int i = 0; i < liste->anzahl(true); ++i) {
                if (liste->listendatei(true, i) == QFileInfo(pfad).fileName()) {
                    liste->setzeAktuelleZeile(true, i);
                    break;
                }
            }
        }
    }
    neu_laden = true;
    // A show started from the viewer returns to the viewer, fitted to the screen. Otherwise the
    // preview is shown with Bildmodus 0.
    if (m_herkunft == kelvo::Diashowherkunft::Betrachter) {
        Datei_Bildschirmgroesse(pfad);
    } else {
        Bildmodus = 0;
        Bildvorschau(pfad);
    }
}

// ---- the presenter's window ----

TForm2praesentation::TForm2praesentation(TForm2diashow* diashow)
    : QWidget(nullptr, Qt::Window), m_diashow(diashow)
{
    setObjectName(QStringLiteral("Form2praesentation"));
    setWindowTitle(QStringLiteral("Präsentation"));
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, QColor(40, 40, 40));
    farben.setColor(QPalette::WindowText, Qt::white);
    setPalette(farben);

    // Row 0 holds the headings and row 1 the two pictures. The rows below hold the name, the
    // position and time, and the interval. The columns share width 3 to 2, and row 1 takes any
    // spare height.
    auto* raster = new QGridLayout(this);
    const auto ueberschrift = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        QFont schrift = l->font();
        schrift.setPixelSize(18);
        l->setFont(schrift);
        return l;
    };
    const auto zeile = [this](const char* name, int pixel) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        QFont schrift = l->font();
        schrift.setPixelSize(pixel);
        l->setFont(schrift);
        return l;
    };
    Image_jetzt = new kelvo::Bildfeld(this);
    Image_jetzt->setObjectName(QStringLiteral("Image_jetzt"));
    Image_naechstes = new kelvo::Bildfeld(this);
    Image_naechstes->setObjectName(QStringLiteral("Image_naechstes"));
    L_name = zeile("L_name", 26);
    L_position = zeile("L_position", 40);
    L_zeit = zeile("L_zeit", 40);
    L_intervall = zeile("L_intervall", 22);
    raster->addWidget(ueberschrift(QStringLiteral("Jetzt")), 0, 0);
    raster->addWidget(ueberschrift(QStringLiteral("Als Nächstes")), 0, 1);
    raster->addWidget(Image_jetzt, 1, 0);
    raster->addWidget(Image_naechstes, 1, 1);
    raster->setColumnStretch(0, 3);
    raster->setColumnStretch(1, 2);
    raster->setRowStretch(1, 1);
    raster->addWidget(L_name, 2, 0, 1, 2);
    raster->addWidget(L_position, 3, 0);
    raster->addWidget(L_zeit, 3, 1);
    raster->addWidget(L_intervall, 4, 0, 1, 2);

    // The show's start time. L_zeit shows the seconds since then, refreshed by the one-second
    // timer.
    m_beginn = kelvo::plattform().jetzt();
    m_uhr.setInterval(1000);
    connect(&m_uhr, &QTimer::timeout, this, &TForm2praesentation::aktualisieren);
    m_uhr.start();
    aktualisieren();
}

void TForm2praesentation::aktualisieren()
{
    kelvo::Diashow& d = m_diashow->diashow();
    // Before any picture has been shown, the current position stands in for it.
    const int jetzt = d.gezeigt() < 0 ? d.position() : d.gezeigt();
    const int naechstes = d.index(jetzt, 1);
    Image_jetzt->setzen(d.bild(jetzt));
    // Only where there is a next picture other than this one.
    Image_naechstes->setzen(naechstes == jetzt ? QImage() : d.bild(naechstes));
    L_name->setText(QFileInfo(d.pfade().value(jetzt)).fileName());
    // Shown counting from 1, so index 0 of 12 pictures reads "1 / 12".
    L_position->setText(QStringLiteral("%1 / %2").arg(jetzt + 1).arg(d.anzahl()));
    L_zeit->setText(kelvo::laufzeitText(m_beginn.secsTo(kelvo::plattform().jetzt())));
    L_intervall->setText(d.pausiert() ? QStringLiteral("Pause")
                                      : QStringLiteral("%1 s je Bild").arg(d.sekunden()));
}

void TForm2praesentation::keyPressEvent(QKeyEvent* e)
{
    // The presenter's window takes the same keys as the show itself.
    if (!m_diashow->taste(e))
        QWidget::keyPressEvent(e);
}

void TForm2praesentation::closeEvent(QCloseEvent* e)
{
    // Closing the presenter's window ends the show with it.
    e->ignore();
    // beenden hides this window. It is deleted with the show's destructor.
    m_diashow->beenden();
}
