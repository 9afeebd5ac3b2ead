/*
 * Runs the editing window around one working picture, m_bild, which the Bildflaeche shows and
 * every tool changes. Each committed change goes through aendern, which pushes the previous
 * picture onto a size-capped undo list and clears the turning state. Mouse signals from the
 * surface go to gedrueckt, gezogen, losgelassen and vorschauZeigen, which act according to
 * m_werkzeug. werkzeugWaehlen sets that tool and keeps the checkable buttons, the hint and the
 * preview consistent with it. Turns re-rotate a saved base picture rather than the current one. OK
 * writes the picture as PNG and records that it did so.
 */
#include "kelvox/bearbeiter.h"

#include "kelvox/bildflaeche.h"
#include "kelvox/dateien.h"
#include "kelvox/geometrie.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvox
{

namespace
{

// Step added to or taken from a colour channel per click; the "mehr" button for Rot passes (10, 0,
// 0) to Farbe_aendern, and "weniger" passes (-10, 0, 0).
constexpr int farbschritt = 10;
// Upper bound, 400 MiB, on the summed size of the undo pictures; aendern drops the oldest entries
// beyond it.
constexpr qsizetype verlaufBytes = 400 * 1024 * 1024;

// The object name set here identifies each button, for example B_rot_mehr.
QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern)
{
    auto* b = new QPushButton(text, eltern);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Called again after each colour choice, so the 16×16 swatch on the button shows the current
// colour.
void farbfeld(QPushButton* b, const QColor& farbe)
{
    QPixmap feld(16, 16);
    feld.fill(farbe);
    b->setIcon(QIcon(feld));
}

// Turns tenths of a degree into German-formatted degrees with one decimal: -15 becomes "-1,5°" and
// 0 becomes "0,0°".
QString gradText(int zehntel)
{
    return QLocale(QLocale::German).toString(zehntel / 10.0, 'f', 1) + QStringLiteral("°");
}

} // namespace

// m_bild is converted in the initializer list because werkzeugleiste derives the default pen width
// and text size from its dimensions.
TBearbeiter::TBearbeiter(Modus modus, const QImage& bild, const QString& ordner,
                         const QString& ausgabe, QWidget* eltern)
    : QWidget(eltern), m_ordner(ordner), m_ausgabe(ausgabe), m_bild(Arbeitsformat(bild))
{
    setObjectName(QStringLiteral("Form_bearbeiten"));
    switch (modus) {
    case Modus::Beschriften:
        setWindowTitle(QStringLiteral("kelvox - Bild beschriften"));
        break;
    case Modus::Seite:
        setWindowTitle(QStringLiteral("kelvox - DIN-A4-Seite zusammenstellen"));
        break;
    default:
        setWindowTitle(QStringLiteral("kelvox - Erweiterte Bearbeitung"));
        break;
    }

    // The surface exists before the tool bar is built, because callbacks made there and the
    // werkzeugWaehlen call at the end use m_flaeche.
    m_flaeche = new Bildflaeche(this);
    m_flaeche->setBild(m_bild);
    connect(m_flaeche, &Bildflaeche::bewegt, this, &TBearbeiter::vorschauZeigen);
    connect(m_flaeche, &Bildflaeche::gedrueckt, this, &TBearbeiter::gedrueckt);
    connect(m_flaeche, &Bildflaeche::gezogen, this, &TBearbeiter::gezogen);
    connect(m_flaeche, &Bildflaeche::losgelassen, this, &TBearbeiter::losgelassen);
    // Text and insert previews follow the hovering pointer, so they vanish when it leaves; a pen
    // stroke's preview stays.
    connect(m_flaeche, &Bildflaeche::verlassen, this, [this] {
        if (m_werkzeug == Werkzeug::Text || m_werkzeug == Werkzeug::Einfuegen)
            m_flaeche->setVorschau({});
    });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(werkzeugleiste(modus));
    layout->addWidget(m_flaeche, 1);

    // Fills the screen's available area, less 10 px on each side.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry().adjusted(10, 10, -10, -10));
    // Must come after werkzeugleiste, because it touches the buttons, list and hint label made
    // there; it also sets the first hint text.
    werkzeugWaehlen(modus == Modus::Beschriften ? Werkzeug::Text : Werkzeug::Keins);
}

QWidget* TBearbeiter::werkzeugleiste(Modus modus)
{
    auto* leiste = new QWidget(this);
    leiste->setFixedWidth(290);
    auto* aussen = new QVBoxLayout(leiste);
    aussen->setContentsMargins(0, 0, 0, 0);

    // Has no parent until the scroll area takes it in setWidget further down.
    auto* innen = new QWidget;
    auto* spalte = new QVBoxLayout(innen);

    // Brightness and colours
    auto* hell = new QGroupBox(QStringLiteral("Helligkeit"), innen);
    auto* hellZeile = new QHBoxLayout(hell);
    auto* heller = knopf(QStringLiteral("B_heller"), QStringLiteral("&Heller"), hell);
    auto* dunkler = knopf(QStringLiteral("B_dunkler"), QStringLiteral("&Dunkler"), hell);
    // The result goes through aendern, so each brightness step can be undone.
    connect(heller, &QPushButton::clicked, this,
            [this] { aendern(Helligkeit_aendern(m_bild, 1)); });
    connect(dunkler, &QPushButton::clicked, this,
            [this] { aendern(Helligkeit_aendern(m_bild, -1)); });
    hellZeile->addWidget(heller);
    hellZeile->addWidget(dunkler);
    spalte->addWidget(hell);

    auto* farben = new QGroupBox(QStringLiteral("Farben"), innen);
    auto* farbGitter = new QGridLayout(farben);
    const struct {
        const char* name;
        QString text;
        int r, g, b;
    } kanaele[] = {{"rot", QStringLiteral("Rot"), 1, 0, 0},
                   {"gruen", QStringLiteral("Grün"), 0, 1, 0},
                   {"blau", QStringLiteral("Blau"), 0, 0, 1}};
    int zeile = 0;
    for (const auto& k : kanaele) {
        farbGitter->addWidget(new QLabel(k.text, farben), zeile, 0);
        // Each channel gets a row with "mehr" in column 1 and "weniger" in column 2.
        for (int richtung : {1, -1}) {
            const QString name = QStringLiteral("B_%1_%2").arg(QLatin1String(k.name),
                                                               richtung > 0 ? "mehr" : "weniger");
            auto* b = knopf(name, richtung > 0 ? QStringLiteral("mehr") : QStringLiteral("weniger"),
                            farben);
            const int d = richtung * farbschritt;
            // Captures the channel flags by value, because kanaele is gone once this function
            // returns.
            connect(b, &QPushButton::clicked, this, [this, d, r = k.r, g = k.g, bl = k.b] {
                aendern(Farbe_aendern(m_bild, r * d, g * d, bl * d));
            });
            farbGitter->addWidget(b, zeile, richtung > 0 ? 1 : 2);
        }
        ++zeile;
    }
    spalte->addWidget(farben);

    // Turning
    auto* dreh = new QGroupBox(QStringLiteral("Drehen"), innen);
    auto* drehGitter = new QGridLayout(dreh);
    // Amounts in tenths of a degree; negative values turn left, positive values turn right
    // (clockwise).
    const struct {
        const char* name;
        QString text;
        QString tipp;
        int zehntel;
    } drehungen[] = {
        {"B_links1", QStringLiteral("↺ 1°"), QStringLiteral("1° nach links drehen"), -10},
        {"B_rechts1", QStringLiteral("↻ 1°"), QStringLiteral("1° nach rechts drehen"), 10},
        {"B_links01", QStringLiteral("↺ 0,1°"), QStringLiteral("0,1° nach links drehen"), -1},
        {"B_rechts01", QStringLiteral("↻ 0,1°"), QStringLiteral("0,1° nach rechts drehen"), 1}};
    int i = 0;
    for (const auto& d : drehungen) {
        auto* b = knopf(QLatin1String(d.name), d.text, dreh);
        b->setToolTip(d.tipp);
        connect(b, &QPushButton::clicked, this, [this, z = d.zehntel] { drehen(z); });
        // Four buttons in a 2×2 grid: i = 2 gives row 1, column 0; the angle label spans row 2.
        drehGitter->addWidget(b, i / 2, i % 2);
        ++i;
    }
    m_drehungText = new QLabel(dreh);
    m_drehungText->setObjectName(QStringLiteral("L_drehung"));
    drehGitter->addWidget(m_drehungText, 2, 0, 1, 2);
    spalte->addWidget(dreh);

    // Pen
    auto* stift = new QGroupBox(QStringLiteral("Stift"), innen);
    auto* stiftGitter = new QGridLayout(stift);
    m_stift = knopf(QStringLiteral("B_stift"), QStringLiteral("&Zeichnen"), stift);
    m_stift->setCheckable(true);
    // Unchecking the pen button drops back to no tool.
    connect(m_stift, &QPushButton::clicked, this,
            [this](bool an) { werkzeugWaehlen(an ? Werkzeug::Stift : Werkzeug::Keins); });
    m_stiftfarbeKnopf = knopf(QStringLiteral("B_stiftfarbe"), QStringLiteral("Farbe …"), stift);
    farbfeld(m_stiftfarbeKnopf, m_stiftfarbe);
    connect(m_stiftfarbeKnopf, &QPushButton::clicked, this, [this] {
        farbeWaehlen(m_stiftfarbe, m_stiftfarbeKnopf, QStringLiteral("Farbe des Stifts"));
    });
    m_stiftbreite = new QSpinBox(stift);
    m_stiftbreite->setObjectName(QStringLiteral("SE_stiftbreite"));
    m_stiftbreite->setRange(1, 200);
    m_stiftbreite->setSuffix(QStringLiteral(" px"));
    // Default pen width is the longer side over 200, clamped to 2..50: 4000×3000 gives 20, a 300
    // px picture gives 2.
    m_stiftbreite->setValue(std::clamp(std::max(m_bild.width(), m_bild.height()) / 200, 2, 50));
    stiftGitter->addWidget(m_stift, 0, 0);
    stiftGitter->addWidget(m_stiftfarbeKnopf, 0, 1);
    stiftGitter->addWidget(new QLabel(QStringLiteral("Breite:"), stift), 1, 0);
    stiftGitter->addWidget(m_stiftbreite, 1, 1);
    spalte->addWidget(stift);

    // Lettering
    auto* text = new QGroupBox(QStringLiteral("Beschriften"), innen);
    auto* textGitter = new QGridLayout(text);
    m_text = new QLineEdit(text);
    m_text->setObjectName(QStringLiteral("E_text"));
    m_text->setPlaceholderText(QStringLiteral("Text eingeben"));
    m_textfarbeKnopf = knopf(QStringLiteral("B_textfarbe"), QStringLiteral("Farbe …"), text);
    farbfeld(m_textfarbeKnopf, m_textfarbe);
    connect(m_textfarbeKnopf, &QPushButton::clicked, this, [this] {
        farbeWaehlen(m_textfarbe, m_textfarbeKnopf, QStringLiteral("Farbe der Schrift"));
    });
    m_textgroesse = new QSpinBox(text);
    m_textgroesse->setObjectName(QStringLiteral("SE_textgroesse"));
    m_textgroesse->setRange(6, 1000);
    m_textgroesse->setSuffix(QStringLiteral(" px"));
    // Default text size is one twelfth of the height, clamped to 12..400: 3000 px high gives 250,
    // 6000 px gives 400.
    m_textgroesse->setValue(std::clamp(m_bild.height() / 12, 12, 400));
    m_transparenz = new QSlider(Qt::Horizontal, text);
    m_transparenz->setObjectName(QStringLiteral("S_transparenz"));
    // Percent from 0 to 90, passed unchanged in Schrift.
    m_transparenz->setRange(0, 90);
    auto* transparenzText = new QLabel(QStringLiteral("0 %"), text);
    connect(m_transparenz, &QSlider::valueChanged, transparenzText,
            [transparenzText](int v) { transparenzText->setText(QStringLiteral("%1 %").arg(v)); });
    m_textSetzen = knopf(QStringLiteral("B_text"), QStringLiteral("&Text setzen"), text);
    m_textSetzen->setCheckable(true);
    connect(m_textSetzen, &QPushButton::clicked, this,
            [this](bool an) { werkzeugWaehlen(an ? Werkzeug::Text : Werkzeug::Keins); });
    textGitter->addWidget(m_text, 0, 0, 1, 3);
    textGitter->addWidget(new QLabel(QStringLiteral("Größe:"), text), 1, 0);
    textGitter->addWidget(m_textgroesse, 1, 1);
    textGitter->addWidget(m_textfarbeKnopf, 1, 2);
    textGitter->addWidget(new QLabel(QStringLiteral("Transparenz:"), text), 2, 0);
    textGitter->addWidget(m_transparenz, 2, 1);
    textGitter->addWidget(transparenzText, 2, 2);
    textGitter->addWidget(m_textSetzen, 3, 0, 1, 3);
    spalte->addWidget(text);

    // Inserting marked pictures
    auto* einfuegen = new QGroupBox(QStringLiteral("Vorgemerkte Bilder einfügen"), innen);
    auto* einfuegenSpalte = new QVBoxLayout(einfuegen);
    m_vorgemerkt = new QListWidget(einfuegen);
    m_vorgemerkt->setObjectName(QStringLiteral("LB_vorgemerkt"));
    m_vorgemerkt->setViewMode(QListView::IconMode);
    m_vorgemerkt->setIconSize(QSize(72, 72));
    m_vorgemerkt->setMovement(QListView::Static);
    m_vorgemerkt->setResizeMode(QListView::Adjust);
    m_vorgemerkt->setMinimumHeight(200);
    // Thumbnails of unreadable files come out null and are skipped; the full path goes into
    // UserRole so vorgemerktesBildWaehlen can load the full picture.
    for (const Vormerkbild& v : Vorgemerkte_Bilder(m_ordner)) {
        const QImage klein =
            QImage(v.pfad).scaled(72, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (klein.isNull())
            continue;
        auto* eintrag = new QListWidgetItem(QIcon(QPixmap::fromImage(klein)),
                                            QStringLiteral("Bild %1").arg(v.nummer));
        eintrag->setData(Qt::UserRole, v.pfad);
        m_vorgemerkt->addItem(eintrag);
    }
    connect(m_vorgemerkt, &QListWidget::itemClicked, this, &TBearbeiter::vorgemerktesBildWaehlen);
    einfuegenSpalte->addWidget(m_vorgemerkt);
    if (m_vorgemerkt->count() == 0)
        einfuegenSpalte->addWidget(
            new QLabel(QStringLiteral("Keine vorgemerkten Bilder vorhanden."), einfuegen));
    m_weich = new QCheckBox(QStringLiteral("Weiche Übergänge"), einfuegen);
    m_weich->setObjectName(QStringLiteral("CB_weich"));
    // Clearing the preview here is enough; the next mouse move rebuilds the cached preview because
    // m_einsatzVorschauWeich then differs.
    connect(m_weich, &QCheckBox::toggled, this, [this] { m_flaeche->setVorschau({}); });
    auto* groesseZeile = new QHBoxLayout;
    m_einfuegegroesse = new QSpinBox(einfuegen);
    m_einfuegegroesse->setObjectName(QStringLiteral("SE_einfuegegroesse"));
    m_einfuegegroesse->setRange(1, 400);
    m_einfuegegroesse->setValue(100);
    m_einfuegegroesse->setSuffix(QStringLiteral(" %"));
    groesseZeile->addWidget(new QLabel(QStringLiteral("Größe:"), einfuegen));
    groesseZeile->addWidget(m_einfuegegroesse, 1);
    einfuegenSpalte->addWidget(m_weich);
    einfuegenSpalte->addLayout(groesseZeile);
    // Only page mode offers arranging all pictures, and only when at least one thumbnail loaded.
    if (modus == Modus::Seite) {
        auto* anordnen =
            knopf(QStringLiteral("B_anordnen"), QStringLiteral("Alle a&nordnen"), einfuegen);
        anordnen->setToolTip(
            QStringLiteral("Alle vorgemerkten Bilder nebeneinander auf die Seite setzen"));
        anordnen->setEnabled(m_vorgemerkt->count() > 0);
        connect(anordnen, &QPushButton::clicked, this, &TBearbeiter::alleAnordnen);
        einfuegenSpalte->addWidget(anordnen);
    }
    spalte->addWidget(einfuegen);
    spalte->addStretch(1);

    // The tools scroll vertically when the window is shorter than they are; the fixed 290 px width
    // makes a horizontal bar unnecessary.
    auto* rollen = new QScrollArea(leiste);
    rollen->setWidget(innen);
    rollen->setWidgetResizable(true);
    rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rollen->setFrameShape(QFrame::NoFrame);
    aussen->addWidget(rollen, 1);

    m_hinweis = new QLabel(leiste);
    m_hinweis->setObjectName(QStringLiteral("L_hinweis"));
    m_hinweis->setWordWrap(true);
    m_hinweis->setMinimumHeight(40);
    aussen->addWidget(m_hinweis);

    m_rueckgaengig =
        knopf(QStringLiteral("B_rueckgaengig"), QStringLiteral("Rückgängig (Strg+Z)"), leiste);
    m_rueckgaengig->setShortcut(QKeySequence::Undo);
    m_rueckgaengig->setEnabled(false);
    connect(m_rueckgaengig, &QPushButton::clicked, this, &TBearbeiter::rueckgaengig);
    aussen->addWidget(m_rueckgaengig);

    auto* endZeile = new QHBoxLayout;
    auto* okKnopf = knopf(QStringLiteral("B_ok"), QStringLiteral("&OK"), leiste);
    auto* abbrechen = knopf(QStringLiteral("B_abbrechen"), QStringLiteral("&Abbrechen"), leiste);
    connect(okKnopf, &QPushButton::clicked, this, &TBearbeiter::ok);
    // Closing this way writes nothing and leaves m_geschrieben false.
    connect(abbrechen, &QPushButton::clicked, this, &QWidget::close);
    endZeile->addWidget(okKnopf);
    endZeile->addWidget(abbrechen);
    aussen->addLayout(endZeile);

    // Shows "Drehung: 0,0°" from the start.
    drehungAnzeigen();
    return leiste;
}

// A null result is ignored, so a failed operation changes neither the picture nor the history.
// Otherwise the old picture is pushed and the oldest entries are dropped while the sum exceeds
// verlaufBytes, but at least one entry always stays, even if it alone is larger. Clearing
// m_drehbasis makes the next turn start from the new picture.
void TBearbeiter::aendern(const QImage& neu)
{
    if (neu.isNull())
        return;
    m_verlauf.append(m_bild);
    qsizetype bytes = 0;
    for (const QImage& b : m_verlauf)
        bytes += b.sizeInBytes();
    while (m_verlauf.size() > 1 && bytes > verlaufBytes) {
        bytes -= m_verlauf.first().sizeInBytes();
        m_verlauf.removeFirst();
    }
    m_bild = neu;
    m_drehbasis = QImage();
    m_drehung = 0;
    m_flaeche->setBild(m_bild);
    m_rueckgaengig->setEnabled(true);
    drehungAnzeigen();
}

// The first turn goes through aendern, so the picture before the turns enters the history once.
// m_drehbasis and m_drehung are set afterwards because aendern clears them. Later turns rotate the
// base by the running total without new history entries, so one undo removes all of them. Example:
// +10 then +1 gives m_drehung 11 and Drehen(base, 1.1). A total back at 0 shows the base itself,
// unresampled.
void TBearbeiter::drehen(int zehntelGrad)
{
    if (m_drehbasis.isNull()) {
        const QImage basis = m_bild;
        aendern(Drehen(basis, zehntelGrad / 10.0));
        m_drehbasis = basis;
        m_drehung = zehntelGrad;
    } else {
        m_drehung += zehntelGrad;
        m_bild = m_drehung == 0 ? m_drehbasis : Drehen(m_drehbasis, m_drehung / 10.0);
        m_flaeche->setBild(m_bild);
    }
    drehungAnzeigen();
}

void TBearbeiter::drehungAnzeigen()
{
    m_drehungText->setText(QStringLiteral("Drehung: ") + gradText(m_drehung));
}

// Restores the newest history entry and drops the turning state, so the next turn starts from the
// restored picture; the button is disabled once the list is empty.
void TBearbeiter::rueckgaengig()
{
    if (m_verlauf.isEmpty())
        return;
    m_bild = m_verlauf.takeLast();
    m_drehbasis = QImage();
    m_drehung = 0;
    m_flaeche->setBild(m_bild);
    m_rueckgaengig->setEnabled(!m_verlauf.isEmpty());
    drehungAnzeigen();
}

// Setting both checkable buttons from w keeps at most one of them checked; setChecked does not
// emit clicked, so this does not call back into itself. Any unfinished stroke and preview are
// discarded.
void TBearbeiter::werkzeugWaehlen(Werkzeug w)
{
    m_werkzeug = w;
    m_stift->setChecked(w == Werkzeug::Stift);
    m_textSetzen->setChecked(w == Werkzeug::Text);
    // The list selection marks the chosen picture only while inserting.
    if (w != Werkzeug::Einfuegen)
        m_vorgemerkt->clearSelection();
    m_strich.clear();
    m_flaeche->setVorschau({});
    switch (w) {
    case Werkzeug::Stift:
        m_hinweis->setText(QStringLiteral("Mit gedrückter Maustaste in das Bild zeichnen."));
        break;
    case Werkzeug::Text:
        m_hinweis->setText(
            QStringLiteral("Text eingeben und in das Bild klicken, wo er stehen soll."));
        // Moves focus to the field only when it is empty, so a typed text is not disturbed.
        if (m_text->text().isEmpty())
            m_text->setFocus();
        break;
    case Werkzeug::Einfuegen:
        m_hinweis->setText(
            QStringLiteral("In das Bild klicken, wo das vorgemerkte Bild stehen soll."));
        break;
    case Werkzeug::Keins:
        m_hinweis->setText(QStringLiteral("Mit \"OK\" wird das Bild übernommen."));
        break;
    }
}

// Loads the full file from the stored path and drops the cached preview. On failure only the hint
// changes, and the tool stays as it was. The size percent is set from Einfuegeprozent before the
// tool switch, so the first preview already uses it.
void TBearbeiter::vorgemerktesBildWaehlen()
{
    QListWidgetItem* eintrag = m_vorgemerkt->currentItem();
    if (!eintrag)
        return;
    m_einsatz = QImage(eintrag->data(Qt::UserRole).toString());
    m_einsatzVorschau = QImage();
    if (m_einsatz.isNull()) {
        m_hinweis->setText(QStringLiteral("Das vorgemerkte Bild kann nicht geladen werden."));
        return;
    }
    m_einfuegegroesse->setValue(Einfuegeprozent(m_einsatz.size(), m_bild.size()));
    werkzeugWaehlen(Werkzeug::Einfuegen);
}

// Loads the full files again instead of using the thumbnails; unreadable ones are skipped from
// both lists, so bilder and groessen stay index-aligned. Raster_Anordnung gets a gap of 20. An
// empty layout leaves the picture untouched and shows a message.
void TBearbeiter::alleAnordnen()
{
    QList<QImage> bilder;
    QList<QSize> groessen;
    for (const Vormerkbild& v : Vorgemerkte_Bilder(m_ordner)) {
        QImage b(v.pfad);
        if (b.isNull())
            continue;
        groessen.append(b.size());
        bilder.append(b);
    }
    const QList<QRect> lage = Raster_Anordnung(m_bild.size(), groessen, 20);
    if (lage.isEmpty()) {
        m_hinweis->setText(QStringLiteral("Die Bilder passen nicht auf die Seite."));
        return;
    }
    const bool weich = m_weich->isChecked();
    // All pictures are drawn in one Gezeichnet call, so a single undo removes the whole
    // arrangement.
    aendern(Gezeichnet(m_bild, [&](QPainter& p) {
        for (qsizetype i = 0; i < lage.size(); ++i)
            Bild_einsetzen(p, bilder[i], lage[i], weich);
    }));
}

// Read from the widgets on each call, so previews and lettering use the current entries.
Schrift TBearbeiter::schrift() const
{
    return {m_text->text(), m_textfarbe, m_textgroesse->value(), m_transparenz->value()};
}

// Size is the insert's size times the percent, centred on the point: 800×600 at 50 % centred on
// (1000, 1000) gives a 400×300 rectangle at (800, 850).
QRectF TBearbeiter::einsatzRechteck(const QPointF& mitte) const
{
    QRectF r(QPointF(0, 0), QSizeF(m_einsatz.size()) * (m_einfuegegroesse->value() / 100.0));
    r.moveCenter(mitte);
    return r;
}

// Runs only for moves without a pressed button; other tools show no hover preview.
void TBearbeiter::vorschauZeigen(const QPointF& punkt)
{
    if (m_werkzeug == Werkzeug::Text) {
        const Schrift s = schrift();
        m_flaeche->setVorschau([s, punkt](QPainter& p) { Text_zeichnen(p, punkt, s); });
    } else if (m_werkzeug == Werkzeug::Einfuegen && !m_einsatz.isNull()) {
        const QRectF ziel = einsatzRechteck(punkt);
        // Scaled once to the size it is shown at, so the preview follows the mouse quickly.
        const double faktor = m_flaeche->anzeige().width() / std::max(1, m_bild.width());
        const QSize gezeigt = (ziel.size() * faktor).toSize().expandedTo(QSize(1, 1));
        // Rescaling and softening run only when the shown size or the soft setting changes, not on
        // every move.
        if (m_einsatzVorschau.size() != gezeigt || m_einsatzVorschauWeich != m_weich->isChecked()) {
            m_einsatzVorschauWeich = m_weich->isChecked();
            m_einsatzVorschau =
                m_einsatz.scaled(gezeigt, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (m_einsatzVorschauWeich)
                m_einsatzVorschau =
                    Weiche_Raender(m_einsatzVorschau, Weicher_Rand(m_einsatzVorschau.size()));
        }
        // The surface keeps the lambda, so the image and rectangle are captured by value.
        const QImage bild = m_einsatzVorschau;
        m_flaeche->setVorschau([bild, ziel](QPainter& p) { p.drawImage(ziel, bild); });
    }
}

// A press starts a stroke, places text, or places the insert. Text and insert commit at once and
// return to no tool. Empty text only shows a hint and focuses the field.
void TBearbeiter::gedrueckt(const QPointF& punkt)
{
    switch (m_werkzeug) {
    case Werkzeug::Stift:
        m_strich = {punkt};
        // With a single point, gezogen appends the same point again, so a plain click still yields
        // a two-point stroke.
        gezogen(punkt);
        break;
    case Werkzeug::Text: {
        const Schrift s = schrift();
        if (s.text.isEmpty()) {
            m_hinweis->setText(QStringLiteral("Bitte zuerst einen Text eingeben."));
            m_text->setFocus();
            return;
        }
        aendern(Gezeichnet(m_bild, [&](QPainter& p) { Text_zeichnen(p, punkt, s); }));
        werkzeugWaehlen(Werkzeug::Keins);
        break;
    }
    case Werkzeug::Einfuegen: {
        const QRectF ziel = einsatzRechteck(punkt);
        const bool weich = m_weich->isChecked();
        aendern(
            Gezeichnet(m_bild, [&](QPainter& p) { Bild_einsetzen(p, m_einsatz, ziel, weich); }));
        werkzeugWaehlen(Werkzeug::Keins);
        break;
    }
    case Werkzeug::Keins:
        break;
    }
}

// Ignores drags unless a pen stroke has begun. A point equal to the last one is skipped, except as
// the second point.
void TBearbeiter::gezogen(const QPointF& punkt)
{
    if (m_werkzeug != Werkzeug::Stift || m_strich.isEmpty())
        return;
    if (m_strich.last() != punkt || m_strich.size() == 1)
        m_strich.append(punkt);
    const QList<QPointF> strich = m_strich;
    const QColor farbe = m_stiftfarbe;
    const double breite = m_stiftbreite->value();
    m_flaeche->setVorschau(
        [strich, farbe, breite](QPainter& p) { Strich_zeichnen(p, strich, farbe, breite); });
}

// Adds the release point, copies the stroke and clears it and the preview, then commits the whole
// stroke as one undo step.
void TBearbeiter::losgelassen(const QPointF& punkt)
{
    if (m_werkzeug != Werkzeug::Stift || m_strich.isEmpty())
        return;
    gezogen(punkt);
    const QList<QPointF> strich = m_strich;
    const QColor farbe = m_stiftfarbe;
    const double breite = m_stiftbreite->value();
    m_strich.clear();
    m_flaeche->setVorschau({});
    aendern(Gezeichnet(m_bild, [&](QPainter& p) { Strich_zeichnen(p, strich, farbe, breite); }));
}

// A cancelled dialog returns an invalid colour and leaves everything unchanged; the reference lets
// one method set either colour member.
void TBearbeiter::farbeWaehlen(QColor& farbe, QPushButton* knopf, const QString& titel)
{
    const QColor neu = QColorDialog::getColor(farbe, this, titel);
    if (!neu.isValid())
        return;
    farbe = neu;
    farbfeld(knopf, farbe);
}

// On a write failure the window stays open with the message; m_geschrieben is set before close so
// callers can check it afterwards.
void TBearbeiter::ok()
{
    QString fehler;
    if (!Bild_schreiben(m_bild, m_ausgabe, "PNG", &fehler)) {
        QMessageBox::critical(this, QStringLiteral("Fehler!"),
                              QStringLiteral("Das Bild konnte nicht gespeichert werden:\n") +
                                  m_ausgabe + QStringLiteral("\n") + fehler);
        return;
    }
    m_geschrieben = true;
    close();
}

} // namespace kelvox
