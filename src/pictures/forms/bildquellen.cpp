#include "pictures/forms/bildquellen.h"

#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/ordner.h"
#include "core/signaltoene.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bearbeitungslauf.h"
#include "pictures/bildpuffer.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform3bild.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace
{

QString abgebrochen()
{
    return QStringLiteral("Erweiterte Bearbeitung abgebrochen!");
}

void bildschneidenOeffnen(QImage bild)
{
    if (Form3bild)
        Form3bild->Bildschneiden_oeffnen(bild);
}

// The page's run of the picture editor program, and the windows it disabled.
struct Seitenlauf {
    kelvo::Bearbeitungslauf* lauf = nullptr;
    QList<QWidget*> gesperrt;
};

Seitenlauf& seitenlauf()
{
    static Seitenlauf s;
    return s;
}

void seiteFertig(const QImage& seite)
{
    Seitenlauf& s = seitenlauf();
    for (QWidget* w : std::as_const(s.gesperrt))
        w->setEnabled(true);
    s.gesperrt.clear();
    if (seite.isNull()) {
        Hinweis_einblenden(abgebrochen(), 500);
        return;
    }
    const QString ordner = kelvo::ordnerDesAktuellenBildes();
    const QString pfad = kelvo::freierName(ordner, QStringLiteral("dina4.BMP"));
    QByteArray bmp;
    QBuffer puffer(&bmp);
    puffer.open(QIODevice::WriteOnly);
    QString fehler;
    const bool gespeichert =
        QImageWriter(&puffer, "bmp").write(seite) && kelvo::atomarSchreiben(pfad, bmp, &fehler);
    // Not saved, the page is still there to cut and save.
    if (!gespeichert)
        Fehler(QStringLiteral("Die Seite konnte nicht als \"") + pfad +
               QStringLiteral("\" gespeichert werden. ") + fehler);
    kelvo::bildUebernehmen(pfad, seite, !gespeichert);
    if (gespeichert && ordner == aktueller_Ordner())
        Ansicht_aktualisieren();
    bildschneidenOeffnen(seite);
}

bool waylandSitzung()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

QImage bildschirmAbgreifen()
{
    QScreen* schirm = QGuiApplication::primaryScreen();
    const QRect wo = kelvo::anzeigeschirm();
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->geometry() == wo)
            schirm = s;
    }
    if (!schirm)
        return {};
    return schirm->grabWindow(0).toImage();
}

const QString portalDienst = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalBusname = QStringLiteral("kelvo-portal");

QString& busadresse()
{
    static QString adresse;
    return adresse;
}

QDBusConnection portalBus()
{
    if (busadresse().isEmpty())
        return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(busadresse(), portalBusname);
}

} // namespace

namespace kelvo
{

QString ordnerDesAktuellenBildes()
{
    const QString pfad = aktuellesBild();
    const qsizetype schnitt = pfad.lastIndexOf(QLatin1Char('/'));
    if (pfad.isEmpty() || schnitt < 0)
        return aktueller_Ordner();
    return pfad.left(schnitt + 1);
}

QString freierName(const QString& ordner, const QString& name)
{
    QString ziel = ordner + name;
    while (dateiBelegt(ziel))
        ziel = ohneEndung(ziel) + QLatin1Char('a') + dateiEndung(ziel);
    return ziel;
}

QString zwischenablageText(const QString& text)
{
    return QStringLiteral("Zwischeablage enthält den Text \r") + text.left(500) +
           QStringLiteral("...");
}

// ---- the screen shot ----

Bildschirmaufnahme& Bildschirmaufnahme::instanz()
{
    static Bildschirmaufnahme* a = new Bildschirmaufnahme(qApp);
    return *a;
}

Bildschirmaufnahme::Bildschirmaufnahme(QObject* eltern) : QObject(eltern)
{
    m_uhr.setSingleShot(true);
    connect(&m_uhr, &QTimer::timeout, this, &Bildschirmaufnahme::aufnehmen);
    m_portaluhr.setSingleShot(true);
    // A portal that never answers (its dialog left open) gives up after two minutes.
    m_portaluhr.setInterval(120000);
    connect(&m_portaluhr, &QTimer::timeout, this, [this] { portalEnde(QImage()); });
}

void Bildschirmaufnahme::starten(bool zehnSekunden)
{
    if (m_laeuft)
        return;
    m_laeuft = true;
    // Hidden, not moved aside: no window system may keep one in the picture.
    m_versteckt.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            m_versteckt.append(w);
            w->hide();
        }
    }
    // The windows are gone from the screen a second later; then (or ten seconds more) the
    // shot is taken.
    m_uhr.start(zehnSekunden ? 11000 : 1000);
}

void Bildschirmaufnahme::setzeBusadresse(const QString& adresse)
{
    if (!busadresse().isEmpty())
        QDBusConnection::disconnectFromBus(portalBusname);
    busadresse() = adresse;
}

void Bildschirmaufnahme::aufnehmen()
{
    m_uhr.stop();
    if (!m_laeuft)
        return;
    // On Wayland a program sees only its own windows: the desktop portal takes the shot.
    if (waylandSitzung() && portalAufnehmen())
        return;
    fertig(bildschirmAbgreifen());
}

bool Bildschirmaufnahme::portalAufnehmen()
{
    QDBusConnection bus = portalBus();
    if (!bus.isConnected())
        return false;
    const QString zeichen =
        QStringLiteral("kelvo") + QString::number(QRandomGenerator::global()->generate());
    // The portal answers on a request object whose path it builds from the caller's bus name
    // and the token; listening starts before the call so no answer is missed.
    QString absender = bus.baseService().mid(1);
    absender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_anfrage = QStringLiteral("/org/freedesktop/portal/desktop/request/") + absender +
                QLatin1Char('/') + zeichen;
    bus.connect(portalDienst, m_anfrage, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), this, SLOT(portalAntwort(uint, QVariantMap)));
    QDBusMessage aufruf = QDBusMessage::createMethodCall(
        portalDienst, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    QVariantMap optionen;
    optionen.insert(QStringLiteral("handle_token"), zeichen);
    optionen.insert(QStringLiteral("interactive"), false);
    optionen.insert(QStringLiteral("modal"), false);
    aufruf << QString() << optionen;
    auto* wache = new QDBusPendingCallWatcher(bus.asyncCall(aufruf), this);
    connect(wache, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> antwort = *w;
        if (antwort.isError()) {
            // No portal: what the window system gives is all there is.
            portalLoesen();
            m_portaluhr.stop();
            fertig(bildschirmAbgreifen());
            return;
        }
        // Older portals choose the request's path themselves.
        const QString pfad = antwort.value().path();
        if (!m_anfrage.isEmpty() && pfad != m_anfrage) {
            portalLoesen();
            m_anfrage = pfad;
            portalBus().connect(
                portalDienst, m_anfrage, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), this, SLOT(portalAntwort(uint, QVariantMap)));
        }
    });
    m_portaluhr.start();
    return true;
}

void Bildschirmaufnahme::portalAntwort(uint antwort, const QVariantMap& ergebnis)
{
    QImage bild;
    const QUrl adresse(ergebnis.value(QStringLiteral("uri")).toString());
    if (antwort == 0 && adresse.isLocalFile())
        bild = QImage(adresse.toLocalFile());
    portalEnde(bild);
}

void Bildschirmaufnahme::portalLoesen()
{
    if (m_anfrage.isEmpty())
        return;
    portalBus().disconnect(
        portalDienst, m_anfrage, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), this, SLOT(portalAntwort(uint, QVariantMap)));
    m_anfrage.clear();
}

void Bildschirmaufnahme::portalEnde(const QImage& bild)
{
    if (m_anfrage.isEmpty() && !m_portaluhr.isActive())
        return;
    portalLoesen();
    m_portaluhr.stop();
    fertig(bild);
}

void Bildschirmaufnahme::fertig(const QImage& bild)
{
    if (!m_laeuft)
        return;
    m_laeuft = false;
    Signalton_tief();
    // The main window and the small tools come back; the preview and the editor stay hidden
    // behind the crop tool, the viewer's backdrop is the crop tool's now.
    for (QWidget* w : std::as_const(m_versteckt)) {
        const QString name = w->objectName();
        if (name != QLatin1String("Form2kl") && name != QLatin1String("Form2HTML") &&
            name != QLatin1String("Form2schwarz"))
            w->show();
    }
    m_versteckt.clear();
    if (bild.isNull()) {
        Fehler(QStringLiteral("Der Bildschirm konnte nicht aufgenommen werden."));
        return;
    }
    bildUebernehmen(ordnerDesAktuellenBildes() + QStringLiteral("screenshot.bmp"), bild, true);
    bildschneidenOeffnen(Bildpuffer1);
}

} // namespace kelvo

void Seite_zeigen()
{
    Seitenlauf& s = seitenlauf();
    if (!s.lauf) {
        s.lauf = new kelvo::Bearbeitungslauf(qApp);
        QObject::connect(s.lauf, &kelvo::Bearbeitungslauf::beendet, s.lauf, seiteFertig);
    }
    if (s.lauf->laeuft())
        return;
    // DIN A4 upright at about 92 pixels per inch: a near-white page with a white edge.
    QImage seite(764, 1090, QImage::Format_RGB32);
    seite.fill(Qt::white);
    QPainter(&seite).fillRect(1, 1, 762, 1088, QColor(254, 254, 254));
    if (!s.lauf->starten(seite, {})) {
        Hinweis_einblenden(abgebrochen(), 500);
        return;
    }
    // Nothing of kelvo's changes the current picture while the page is made.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            s.gesperrt.append(w);
        }
    }
}

void Bild_aus_Zwischenablage()
{
    const QMimeData* inhalt = QGuiApplication::clipboard()->mimeData();
    if (!inhalt || inhalt->formats().isEmpty()) {
        Fehler(QStringLiteral("Zwischenablage ist leer"));
        return;
    }
    // Text and a picture together count as text.
    if (inhalt->hasText()) {
        Fehler(kelvo::zwischenablageText(inhalt->text()));
        return;
    }
    const QImage bild = qvariant_cast<QImage>(inhalt->imageData());
    if (bild.isNull()) {
        Fehler(QStringLiteral("Bild kann nicht gezeigt werden."));
        return;
    }
    kelvo::bildUebernehmen(kelvo::ordnerDesAktuellenBildes() + QStringLiteral("zwischenablage.bmp"),
                           bild, true);
    bildschneidenOeffnen(Bildpuffer1);
}

void Bildschirmfoto(bool zehnSekunden)
{
    kelvo::Bildschirmaufnahme::instanz().starten(zehnSekunden);
}
