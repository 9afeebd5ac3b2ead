/*
 * Lays the current folder's photos into rows on a tall black sheet: each picture is decoded on a
 * thread pool and placed on the GUI thread in list order. Button1Click takes a copy of the folder
 * list, starts a new run number and calls auftraegeSenden, which hands decodes to the pool. Each
 * worker posts its image back through a queued call to ergebnis. That call drops results of older
 * runs, stores the image in m_bereit and places every entry that is now next in line. platzieren
 * draws into the sheet's current row and, once the row is full, hands it to Uebersichtsbogen,
 * which keeps finished rows as JPEG bytes and unpacks them only for painting. fertig ends a run
 * from any of the stop paths.
 */
#include "pictures/forms/tform4uebersicht.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "pictures/bilddatei.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/fotoformate.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{

// Every picture is scaled to this height, and paint and update find a row's index as y /
// zeilenhoehe.
constexpr int zeilenhoehe = 275;
// Pictures given to the pool ahead of the one being placed: enough to keep both cores busy,
// few enough that waiting pictures take little memory.
constexpr int vorlauf = 8;
// Finished rows held unpacked for painting.
constexpr int entpackteZeilen = 12;

// The text after the last '/', or the whole path when there is none, since lastIndexOf then gives
// -1 and mid(0) follows; "a/b.jpg" gives "b.jpg".
QString dateiname(const QString& pfad)
{
    return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

bool istJpeg(const QString& pfad)
{
    // Only the last suffix counts, lowercased: "x.JPEG" is a JPEG, "x.jpg.bak" is not.
    const QString endung = QFileInfo(pfad).suffix().toLower();
    return endung == QLatin1String("jpg") || endung == QLatin1String("jpeg");
}

// Photos of phones, the web and cameras are drawn on the sheet as JPEGs are.
bool istFoto(const QString& pfad)
{
    return istJpeg(pfad) || kelvo::istFotoEndung(pfad);
}

// Such a photo through the picture loader at the row height.
QImage fotoFuerUebersicht(const QString& pfad, int hoehe)
{
    const QSize voll = kelvo::aufrechteBildgroesse(pfad);
    if (!voll.isValid() || voll.isEmpty())
        return {};
    // The width keeps the aspect ratio, in qint64 so the product cannot overflow: 4000x3000 at 275
    // gives 366. The minimum of 1 covers very narrow pictures.
    const int breite = std::max(1, int(qint64(voll.width()) * hoehe / voll.height()));
    const QImage bild = kelvo::verkleinertLaden(pfad, QSize(breite, hoehe));
    // RGB32 is the format the JPEG path delivers as well; a null image is passed on as it is.
    return bild.isNull() ? bild : bild.convertToFormat(QImage::Format_RGB32);
}

} // namespace

namespace kelvo
{

QImage uebersichtLaden(const QString& pfad, int hoehe)
{
    if (!istJpeg(pfad))
        return fotoFuerUebersicht(pfad, hoehe);
    QFile datei;
    if (!regulaereDateiOeffnen(pfad, datei))
        return {};
    QImageReader leser(&datei, "jpeg");
    // With autoTransform the reader turns the picture upright, while size() still reports the
    // stored size.
    leser.setAutoTransform(true);
    // The fast inverse DCT and plain upsampling: at a row height of 275 pixels the difference
    // is not seen, the time is.
    leser.setQuality(40);
    QSize voll = leser.size();
    // The full picture is rejected before any decoding when it would need more than
    // bildSpeicherGrenze at 4 bytes per pixel.
    if (!voll.isValid() || voll.isEmpty() ||
        qint64(voll.width()) * voll.height() * 4 > bildSpeicherGrenze)
        return {};
    // For a 90° turn, width and height are swapped so the aspect ratio is that of the upright
    // picture. Stored 4000x3000 turned upright becomes 3000x4000, so breite = 3000*275/4000 = 206.
    // ziel then goes back to the stored orientation, 275x206, for setScaledSize.
    const bool liegend = leser.transformation() & QImageIOHandler::TransformationRotate90;
    if (liegend)
        voll.transpose();
    const int breite = std::max(1, int(qint64(voll.width()) * hoehe / voll.height()));
    QSize ziel(breite, hoehe);
    if (liegend)
        ziel.transpose();
    // Decode-time scaling is only used to shrink; a smaller picture is read at full size and
    // enlarged by the scale below.
    if (ziel.width() < leser.size().width())
        leser.setScaledSize(ziel);
    QImage bild = leser.read();
    if (bild.isNull())
        return {};
    // The decoder may deliver a slightly different size, so a final smooth scale forces exactly
    // breite x hoehe.
    if (bild.size() != QSize(breite, hoehe))
        bild = bild.scaled(breite, hoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return bild.convertToFormat(QImage::Format_RGB32);
}

Uebersichtsbogen::Uebersichtsbogen(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, Qt::black);
    setPalette(farben);
}

// Starts an empty sheet of width breite, with one blank current row and no finished rows.
void Uebersichtsbogen::neu(int breite)
{
    m_fertig.clear();
    m_entpackt.clear();
    m_aktuell = QImage(breite, zeilenhoehe, QImage::Format_RGB32);
    m_aktuell.fill(Qt::black);
    // Drawn again from the top, the sheet keeps its grown height.
    m_hoehe = std::max(m_hoehe, zeilenhoehe);
    setFixedSize(breite, m_hoehe);
    update();
}

// Stores the current row as a quality-90 JPEG and blanks it for the next row. The height grows to
// zeilen() * zeilenhoehe: after the second finished row zeilen() is 3, which gives 825 pixels.
void Uebersichtsbogen::zeileFertig()
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "jpeg");
    schreiber.setQuality(90);
    schreiber.write(m_aktuell);
    m_fertig.append(bytes);
    // The row is filled rather than replaced, so the reference from aktuelleZeile stays on the
    // same image.
    m_aktuell.fill(Qt::black);
    m_hoehe = std::max(m_hoehe, zeilen() * zeilenhoehe);
    setFixedSize(width(), m_hoehe);
    update();
}

void Uebersichtsbogen::zeileGeaendert()
{
    // Repaints only the band of the current row, whose index is the number of finished rows: with
    // 4 finished rows that is y 1100 to 1374.
    update(0, int(m_fertig.size()) * zeilenhoehe, width(), zeilenhoehe);
}

// Index m_fertig.size() is the current row, kept unpacked. Other valid indexes are unpacked on
// first use into m_entpackt. Once 12 are held, the whole cache is emptied before the next insert.
// Indexes out of range give a null image.
QImage Uebersichtsbogen::zeile(int i) const
{
    if (i == m_fertig.size())
        return m_aktuell;
    if (i < 0 || i > m_fertig.size())
        return {};
    auto gefunden = m_entpackt.constFind(i);
    if (gefunden != m_entpackt.constEnd())
        return *gefunden;
    if (m_entpackt.size() >= entpackteZeilen)
        m_entpackt.clear();
    const QImage bild = QImage::fromData(m_fertig[i], "jpeg");
    m_entpackt.insert(i, bild);
    return bild;
}

void Uebersichtsbogen::paintEvent(QPaintEvent* e)
{
    QPainter maler(this);
    const QRect r = e->rect();
    // The rows the dirty rectangle touches: y 500 to 900 gives rows 1 to 3. The loop stops at the
    // current row, so below it the black palette background shows.
    const int von = r.top() / zeilenhoehe, bis = r.bottom() / zeilenhoehe;
    for (int i = von; i <= bis && i <= m_fertig.size(); ++i)
        maler.drawImage(0, i * zeilenhoehe, zeile(i));
}

} // namespace kelvo

// A frameless window that stays on top; it is moved by dragging with the left button, on the panel
// or on the sheet.
TForm4uebersicht::TForm4uebersicht(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form4uebersicht"));
    // At least two threads, even where idealThreadCount reports one.
    m_pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));

    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* reihe = new QHBoxLayout(Panel1);
    reihe->setContentsMargins(4, 3, 4, 3);
    // Buttons take no focus and are not auto-default, so key presses reach the window's
    // keyPressEvent, including Esc while a run draws.
    auto knopf = [&](QPushButton*& k, const char* name, const QString& text) {
        k = new QPushButton(text, Panel1);
        k->setObjectName(QLatin1String(name));
        k->setAutoDefault(false);
        k->setFocusPolicy(Qt::NoFocus);
        reihe->addWidget(k);
    };
    knopf(Button1, "Button1", QStringLiteral("Start"));
    knopf(Button3, "Button3", QStringLiteral("Stop (Esc-Taste)"));
    knopf(Button2, "Button2", QStringLiteral("Schließen"));
    Label1 = new QLabel(
        QStringLiteral("Das Fenster läßt sich mit gedrückter linker Maustaste \"ziehen\""), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    reihe->addWidget(Label1);
    reihe->addStretch(1);
    aussen->addWidget(Panel1);

    Bereich = new QScrollArea(this);
    Bereich->setObjectName(QStringLiteral("Bereich"));
    Bereich->setFrameShape(QFrame::NoFrame);
    Bereich->setBackgroundRole(QPalette::Dark);
    Image4 = new kelvo::Uebersichtsbogen;
    Image4->setObjectName(QStringLiteral("Image4"));
    // setWidget makes the scroll area the parent of the sheet created without one.
    Bereich->setWidget(Image4);
    aussen->addWidget(Bereich, 1);
    // The sheet eats all mouse presses and moves, so the window needs the filter to drag by the
    // sheet.
    Image4->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);

    connect(Button1, &QPushButton::clicked, this, &TForm4uebersicht::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm4uebersicht::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4uebersicht::Button2Click);
}

// Waits for running decodes before the pool member is destroyed; their posted callbacks then find
// the QPointer null and do nothing.
TForm4uebersicht::~TForm4uebersicht()
{
    ++m_lauf;
    m_pool.clear();
    m_pool.waitForDone();
}

void TForm4uebersicht::MenuItem1Click()
{
    // A window of the screen's size; the sheet inside, a third wider than the screen, scrolls.
    const QRect schirm = kelvo::anzeigeschirm();
    setGeometry(schirm);
    // While a run draws, reopening the window keeps its sheet; otherwise it starts one a third
    // wider than the screen, 2560 for 1920.
    if (!m_zeichnet)
        Image4->neu(schirm.width() * 4 / 3);
    show();
    setFocus(Qt::OtherFocusReason);
}

bool TForm4uebersicht::zeichnet() const
{
    return m_zeichnet;
}

void TForm4uebersicht::Button1Click()
{
    if (m_zeichnet)
        return;
    Uebersicht_Stop = false;
    m_eintraege.clear();
    // The folder and its entries as they are now: the list may change while the sheet draws.
    const QString ordner = aktueller_Ordner();
    if (kelvo::Explorer* e = kelvo::explorer()) {
        // Whether an entry is a photo is decided once, here, from its path ending.
        for (int k = 0; k < e->anzahl(true); ++k) {
            const QString pfad = ordner + e->listendatei(true, k);
            m_eintraege.append({pfad, istFoto(pfad)});
        }
    }
    // The new run number makes ergebnis drop any result still on its way from an earlier run.
    ++m_lauf;
    m_bereit.clear();
    m_gesendet = m_naechster = m_unterwegs = 0;
    m_x = m_i = 0;
    // The sheet width set by MenuItem1Click is kept; a width of 0 falls back to the window's width
    // times 4/3.
    Image4->neu(Image4->width() > 0 ? Image4->width() : width() * 4 / 3);
    Bereich->verticalScrollBar()->setValue(0);
    Bereich->horizontalScrollBar()->setValue(0);
    m_zeichnet = true;
    Button1->setEnabled(false);
    auftraegeSenden();
    // With no entries, or only non-photos placed at once, no result will ever arrive, so the run
    // ends here.
    if (m_naechster >= m_eintraege.size())
        fertig();
}

void TForm4uebersicht::auftraegeSenden()
{
    // Three limits: entries left to send, at most vorlauf decodes in flight, and at most 32
    // entries sent beyond the next one to place. The last limit stops m_bereit from filling with
    // decoded pictures while one slow picture holds up placing.
    while (m_gesendet < m_eintraege.size() && m_unterwegs < vorlauf &&
           m_gesendet - m_naechster < 4 * vorlauf) {
        const int k = m_gesendet++;
        // Non-photos skip the pool with a null image, so they still pass through placing in their
        // turn.
        if (!m_eintraege[k].jpeg) {
            m_bereit.insert(k, QImage());
            continue;
        }
        ++m_unterwegs;
        const QString pfad = m_eintraege[k].pfad;
        // The run number and a guarded pointer are captured by value, so a result for a stopped
        // run or a closed window is dropped.
        const int lauf = m_lauf;
        QPointer<TForm4uebersicht> fenster(this);
        m_pool.start([fenster, pfad, lauf, k] {
            const QImage bild = kelvo::uebersichtLaden(pfad, zeilenhoehe);
            // The image goes back to the GUI thread by a queued call on qApp, so the form's
            // members are only touched there.
            QMetaObject::invokeMethod(
                qApp,
                [fenster, lauf, k, bild] {
                    if (fenster)
                        fenster->ergebnis(lauf, k, bild);
                },
                Qt::QueuedConnection);
        });
    }
    // Entries that need no decoding are placed at once, in their order.
    while (!Uebersicht_Stop && m_bereit.contains(m_naechster)) {
        const QImage bild = m_bereit.take(m_naechster);
        platzieren(m_naechster, bild);
        ++m_naechster;
    }
}

void TForm4uebersicht::ergebnis(int lauf, int eintrag, const QImage& bild)
{
    // The run check comes before the decrement, because fertig already set m_unterwegs to 0 for
    // the run it ended.
    if (lauf != m_lauf)
        return;
    --m_unterwegs;
    if (!m_zeichnet)
        return;
    m_bereit.insert(eintrag, bild);
    if (Uebersicht_Stop) {
        fertig();
        return;
    }
    auftraegeSenden();
    // All entries have been placed, so the run ends.
    if (m_naechster >= m_eintraege.size())
        fertig();
}

void TForm4uebersicht::platzieren(int eintrag, const QImage& gelesen)
{
    // m_i counts the entries handed over to the current row, and m_x is the left edge where the
    // next picture goes.
    ++m_i;
    const Eintrag& e = m_eintraege[eintrag];
    if (!e.jpeg)
        return;
    QImage bild = gelesen;
    if (bild.isNull()) {
        bild = QImage(zeilenhoehe, zeilenhoehe, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter maler(&bild);
        maler.setPen(Qt::black);
        maler.drawRect(0, 0, zeilenhoehe - 1, zeilenhoehe - 1);
        maler.drawText(QPoint(2, maler.fontMetrics().ascent() + 1),
                       e.pfad + QStringLiteral(" ???"));
    }
    QImage& zeile = Image4->aktuelleZeile();
    {
        QPainter maler(&zeile);
        // Drawn at its own width; a picture that reaches past the row's right edge is cut off by
        // the row image.
        maler.drawImage(QRect(m_x, 0, bild.width(), zeilenhoehe), bild);
        // The file name on white in the top left corner.
        const QString name = dateiname(e.pfad);
        const QFontMetrics masse = maler.fontMetrics();
        // The label box is one text line high and 4 pixels wider than the name, which is drawn
        // after a leading space.
        const QRect feld(m_x, 0, masse.horizontalAdvance(name) + 4, masse.height());
        maler.fillRect(feld, Qt::white);
        maler.setPen(Qt::black);
        maler.drawText(feld, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(" ") + name);
    }
    Image4->zeileGeaendert();
    // After the third entry the row is handed over. Otherwise the next picture starts 10 pixels to
    // the right: widths 366 then 206 give x = 376, then 592.
    if (m_i > 2) {
        m_i = 0;
        m_x = 0;
        Image4->zeileFertig();
        // The newest row comes into sight.
        Bereich->verticalScrollBar()->setValue(Bereich->verticalScrollBar()->maximum());
        Bereich->ensureVisible(0, Image4->height() - 1, 0, 0);
    } else {
        m_x += bild.width() + 10;
    }
}

void TForm4uebersicht::fertig()
{
    // Safe to call more than once. Queued decodes are removed; running ones finish, and the new
    // run number drops their results.
    if (!m_zeichnet)
        return;
    m_zeichnet = false;
    ++m_lauf;
    m_pool.clear();
    m_bereit.clear();
    m_unterwegs = 0;
    Button1->setEnabled(true);
}

void TForm4uebersicht::Button3Click()
{
    Uebersicht_Stop = true;
    fertig();
}

void TForm4uebersicht::Button2Click()
{
    Uebersicht_Stop = true;
    fertig();
    close();
}

void TForm4uebersicht::keyPressEvent(QKeyEvent* e)
{
    // The question is asked only once a stop was made, so the first Esc only stops; any later key
    // asks, and the window closes when Frage returns true.
    if (Uebersicht_Stop &&
        Frage(QStringLiteral("Übersichtsfenster schließen?"),
              QStringLiteral("Sie können die Übersicht wieder über das Kontextmenü der "
                             "Bilderliste zeigen.")))
        close();
    if (e->key() == Qt::Key_Escape) {
        Uebersicht_Stop = true;
        fertig();
    }
}

void TForm4uebersicht::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        ziehen = true;
        // Keeps the offset between the cursor and the window's corner; moves place the window at
        // cursor minus that offset.
        Zieh = e->globalPosition().toPoint() - pos();
    }
}

bool TForm4uebersicht::eventFilter(QObject* o, QEvent* e)
{
    if (o == Image4) {
        // The cast is only used for the three mouse event types handled below.
        auto* m = static_cast<QMouseEvent*>(e);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton) {
                ziehen = true;
                Zieh = m->globalPosition().toPoint() - pos();
            }
            return true;
        case QEvent::MouseMove:
            if (ziehen)
                move(m->globalPosition().toPoint() - Zieh);
            return true;
        case QEvent::MouseButtonRelease:
            ziehen = false;
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}
