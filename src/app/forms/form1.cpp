#include "app/forms/form1.h"

#include "app/dialoge.h"
#include "app/einstellungen.h"
#include "app/forms/formulare.h"
#include "app/instanz.h"
#include "app/programm.h"
#include "export/signaltoene.h"
#include "pictures/bildpuffer.h"
#include "platform/plattform.h"
#include "tools/forms/tform9_merkzettel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

using kelvo::plattform;

namespace {
const QColor WeitereInstanzFarbe(255, 255, 170);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Öffnen: Klick auf Bild - Doppelklick auf Datei"));
    resize(465, 651);

    auto* mitte = new QWidget(this);
    mitte->setObjectName(QStringLiteral("Form1_Mitte"));
    auto* layout = new QVBoxLayout(mitte);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    P_oben = new QFrame(mitte);
    P_oben->setObjectName(QStringLiteral("P_oben"));
    P_oben->setFixedHeight(24);
    P_oben->setAutoFillBackground(true);
    layout->addWidget(P_oben);
    layout->addStretch(1);
    setCentralWidget(mitte);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    Bildpuffer1 = kelvo::einfarbigesBild(QColor(0, 0, 255));
    Bildpuffer2 = kelvo::einfarbigesBild(QColor(255, 255, 0));
    Bildpuffer3 = kelvo::einfarbigesBild(QColor(255, 0, 0));
    Einstellungen.clear();
    vorgemerkte_Bilder.clear();
    vorgemerkte_Texte.clear();
    kelvo::einstellungenLaden();
    move(0, 0);
    Instanzschluessel = QFileInfo::exists(Instanzdatei()) ? QStringLiteral("aktdir_instanz2")
                                                          : QStringLiteral("aktdir_instanz1");
    if (kelvo::ordnerVergessen(Einstellung_lesen(Instanzschluessel)))
        Einstellung_schreiben(Instanzschluessel, QString());
}

void TForm1::paintEvent(QPaintEvent* e)
{
    QMainWindow::paintEvent(e);
    if (m_ersterAnstrich) {
        m_ersterAnstrich = false;
        // Dialogs opened from the first paint must not run inside the paint event.
        QTimer::singleShot(0, this, &TForm1::ersterAnstrich);
    }
}

void TForm1::oberesPanelFaerben(const QColor& farbe)
{
    QPalette pal = P_oben->palette();
    pal.setColor(QPalette::Window, farbe);
    P_oben->setPalette(pal);
}

void TForm1::ersterAnstrich()
{
    const int w = kelvo::explorerBreite(Einstellung_lesen(QStringLiteral("Breite des Eigenen Explorers")));
    oberesPanelFaerben(palette().color(QPalette::Window));
    const QList<QRect> schirme = plattform().bildschirme();
    const int schirmHoehe = schirme.isEmpty() ? 768 : schirme.first().height();
    setGeometry(0, 0, w, schirmHoehe - 100);

    Form9_Merkzettel->laden();
    if (Form9_Merkzettel->zeilenzahl() > 0)
        Form9_Merkzettel->show();

    if (!QFileInfo::exists(Instanzdatei()))
        return;
    QFile marke(Instanzdatei());
    if (!marke.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(marke.readAll()).trimmed();
    const kelvo::Instanzentscheidung e = kelvo::rolleAusMarke(text);
    switch (e.rolle) {
    case kelvo::Instanzrolle::Erste:
        break;
    case kelvo::Instanzrolle::Neben:
        Nebeninstanz_Oben = schirmHoehe - 25;
        move(x(), Nebeninstanz_Oben);
        setWindowTitle(QStringLiteral("Nebeninstanz"));
        break;
    case kelvo::Instanzrolle::Weitere:
        m_weitereInstanz = true;
        oberesPanelFaerben(WeitereInstanzFarbe);
        if (schirme.size() > 1) {
            move(500, y());
            Zweitmonitor_Modus = true;
        }
        break;
    }
}

bool TForm1::istWeitereInstanz() const
{
    return m_weitereInstanz;
}

bool TForm1::FormCloseQuery()
{
    if (gespeichert)
        return true;
    return Frage(QStringLiteral("Wollen Sie wirklich das Programm beenden?"),
                 QStringLiteral("Vielleicht haben Sie noch nicht alle Dateien gesichert."));
}

void TForm1::closeEvent(QCloseEvent* e)
{
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    e->accept();
    FormDestroy();
    QCoreApplication::quit();
}

void TForm1::FormDestroy()
{
    Einstellung_schreiben(QStringLiteral("Breite des Eigenen Explorers"), QString::number(width()));
    vorgemerkte_Bilder.clear();
    vorgemerkte_Texte.clear();
    Bildpuffer1 = Bildpuffer2 = Bildpuffer3 = QImage();
    const QStringList zuSpeichern = kelvo::einstellungenZumSpeichern(Einstellungen);
    if (!m_weitereInstanz)
        kelvo::einstellungenSpeichern(zuSpeichern);
    Einstellungen.clear();
    const QString ordner = Programmordner();
    QStringList weg = {Instanzdatei(), ordner + QStringLiteral("i_view32.ini"),
                       ordner + QStringLiteral("kelvox"), ordner + QStringLiteral("kelvohh")};
    for (int i = 1; i <= 24; ++i)
        weg << ordner + QStringLiteral("kelvo_tmp%1.bmp").arg(i);
    for (const QString& pfad : weg) {
        if (QFileInfo::exists(pfad))
            QFile::remove(pfad);
    }
}

namespace {
bool markeSchreiben(const QString& text)
{
    return kelvo::textdateiSchreiben(Instanzdatei(), {text});
}
} // namespace

void TForm1::MI_weiterinstanzClick()
{
    markeSchreiben(kelvo::WeitereGestartet);
    neue_Instanz_starten();
}

void TForm1::MI_textextraClick()
{
    markeSchreiben(kelvo::NurTextfenster);
    neue_Instanz_starten();
    plattform().warten(1000);
    close();
}

void TForm1::MI_beendenClick()
{
    close();
}

void TForm1::MI_merkzettelClick()
{
    Form9_Merkzettel->show();
    Form9_Merkzettel->raise();
}

void TForm1::Timer1Timer()
{
    Tonlaenge = 1.0;
}
