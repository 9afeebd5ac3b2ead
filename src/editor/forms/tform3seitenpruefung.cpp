/*
 * Runs the site check of a folder on a worker thread and lists what it finds. pruefen builds a
 * Seitenpruefungsauftrag on the window's thread, moves a Seitenpruefer onto a new QThread and
 * starts it. Progress and the final report come back as queued signals to fortschrittZeigen and
 * berichtZeigen. m_lauf marks a run under way, and m_stopp, which the worker holds by reference,
 * asks the run to end. laufAbwarten sets that flag and waits whenever the window closes, is
 * rejected or is destroyed. Activating an entry opens the page in the editor at the reported line,
 * or shows a file that has no line.
 */
#include "editor/forms/tform3seitenpruefung.h"

#include "core/explorer.h"
#include "core/internetzuordnung.h"
#include "editor/dokument.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace
{

// Item data role for the finding's line, with the path in Qt::UserRole; -1 marks a finding without
// a page, which eintragGewaehlt shows as a file instead of opening it in the editor.
constexpr int rolleZeile = Qt::UserRole + 1;

} // namespace

// Runs on the worker thread once QThread::started fires; the stop flag goes in by reference, and
// fertig is emitted exactly once with the whole result, complete or ended early.
void Seitenpruefer::laufen()
{
    emit fertig(kelvo::webseitePruefen(m_auftrag, m_stopp, [this](int gelesen, int seiten) {
        emit fortschritt(gelesen, seiten);
    }));
}

TForm3seitenpruefung::TForm3seitenpruefung(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3seitenpruefung"));
    setWindowTitle(QStringLiteral("Webseite prüfen"));
    setWindowFlags(Qt::Window);
    resize(900, 600);
    L_wurzel = new QLabel(this);
    L_wurzel->setObjectName(QStringLiteral("L_wurzel"));
    L_wurzel->setWordWrap(true);
    L_stand = new QLabel(this);
    L_stand->setObjectName(QStringLiteral("L_stand"));
    L_stand->setWordWrap(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setUniformItemSizes(true);
    B_stop = new QPushButton(QStringLiteral("Stop"), this);
    B_stop->setObjectName(QStringLiteral("B_stop"));
    B_stop->setEnabled(false);
    B_neu = new QPushButton(QStringLiteral("Erneut prüfen"), this);
    B_neu->setObjectName(QStringLiteral("B_neu"));
    Button1 = new QPushButton(QStringLiteral("Schließen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(B_stop);
    knoepfe->addWidget(B_neu);
    knoepfe->addStretch(1);
    knoepfe->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_wurzel);
    layout->addWidget(L_stand);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(knoepfe);

    // Stop only sets the shared flag; the worker still reports through fertig, and berichtZeigen
    // then resets the buttons.
    connect(B_stop, &QPushButton::clicked, this, [this] {
        m_stopp = true;
        B_stop->setEnabled(false);
    });
    connect(B_neu, &QPushButton::clicked, this, [this] { pruefen(m_wurzel); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    connect(ListBox1, &QListWidget::itemActivated, this, &TForm3seitenpruefung::eintragGewaehlt);
}

TForm3seitenpruefung::~TForm3seitenpruefung()
{
    laufAbwarten();
}

void TForm3seitenpruefung::pruefen(const QString& ordner)
{
    show();
    raise();
    activateWindow();
    // A call while a run is under way only brings the window forward; the running check keeps its
    // folder.
    if (m_lauf)
        return;
    // The settings are read here, on the window's thread; the check gets what it needs.
    m_wurzel = kelvo::pruefwurzel(kelvo::internetzuordnungLesen(), ordner);
    kelvo::Seitenpruefungsauftrag auftrag;
    auftrag.wurzel = m_wurzel;
    if (const auto& bildkopf = kelvo::fensterdienste().bildkopf)
        auftrag.bild = [bildkopf](const QString& pfad) {
            bool ort = false;
            const QSize groesse = bildkopf(pfad, &ort);
            return kelvo::Bildangaben{groesse, ort};
        };
    // The change list is computed here, once, before the thread starts, so the worker never calls
    // the window service for it.
    if (const auto& geaendert = kelvo::fensterdienste().seitSicherungGeaendert)
        auftrag.geaendert = geaendert(m_wurzel);

    L_wurzel->setText(QStringLiteral("Webseite im Ordner \"%1\"").arg(m_wurzel));
    L_stand->setText(QStringLiteral("Die Dateien werden gesammelt ..."));
    ListBox1->clear();
    // Reset before the new thread starts because the worker reads this same flag; a stop left over
    // from the last run would end the new one at once.
    m_stopp = false;
    B_stop->setEnabled(true);
    B_neu->setEnabled(false);

    m_lauf = new QThread(this);
    // The HTML parser frees a page's tree recursively: a page nested very deep needs room.
    m_lauf->setStackSize(256u << 20);
    // The worker has no parent so it can be moved to the thread; the destructor waits for the run,
    // so the m_stopp it references stays alive while the worker reads it.
    auto* pruefer = new Seitenpruefer(std::move(auftrag), m_stopp);
    pruefer->moveToThread(m_lauf);
    connect(m_lauf, &QThread::started, pruefer, &Seitenpruefer::laufen);
    connect(pruefer, &Seitenpruefer::fortschritt, this, &TForm3seitenpruefung::fortschrittZeigen);
    // A run ended by closing the window may still have its report on the way: only the
    // current run's is shown.
    const int nummer = ++m_laufnummer;
    // Example: run 1 is ended by closing the window and run 2 starts, so m_laufnummer is 2; run
    // 1's late report carries 1 and is dropped. m_lauf is null after laufAbwarten, which drops a
    // report with no run open.
    connect(pruefer, &Seitenpruefer::fertig, this, [this, nummer](const kelvo::Seitenpruefung& e) {
        if (nummer == m_laufnummer && m_lauf)
            berichtZeigen(e);
    });
    // Ends the thread from the thread itself, so that waiting for it never needs this one.
    connect(pruefer, &Seitenpruefer::fertig, m_lauf, &QThread::quit, Qt::DirectConnection);
    // The worker is deleted on its own thread once the loop stopped by quit has ended.
    connect(m_lauf, &QThread::finished, pruefer, &QObject::deleteLater);
    m_lauf->start();
}

void TForm3seitenpruefung::fortschrittZeigen(int gelesen, int seiten)
{
    // Progress arriving after laufAbwarten ended the run is ignored, so "Abbruch" stays shown.
    if (m_lauf)
        L_stand->setText(QStringLiteral("Seiten gelesen: %1 von %2").arg(gelesen).arg(seiten));
}

void TForm3seitenpruefung::berichtZeigen(const kelvo::Seitenpruefung& ergebnis)
{
    // quit was already called from the worker thread, so wait returns once that loop ends.
    m_lauf->wait();
    m_lauf->deleteLater();
    m_lauf = nullptr;
    B_stop->setEnabled(false);
    B_neu->setEnabled(true);
    ListBox1->clear();
    for (const kelvo::Befund& b : ergebnis.befunde) {
        auto* eintrag = new QListWidgetItem(b.text, ListBox1);
        // A finding on a page keeps the page and its line; one without a page keeps its file and
        // line -1.
        eintrag->setData(Qt::UserRole, b.seite.isEmpty() ? b.datei : b.seite);
        eintrag->setData(rolleZeile, b.seite.isEmpty() ? -1 : b.zeile);
    }
    // Unreadable files carry no data, so activating them finds an empty path and does nothing.
    for (const QString& f : ergebnis.fehler)
        new QListWidgetItem(QStringLiteral("Nicht lesbar: ") + f, ListBox1);
    QString stand = QStringLiteral("%1 Seiten und %2 Dateien geprüft: ")
                        .arg(ergebnis.seiten)
                        .arg(ergebnis.dateien);
    stand += ergebnis.befunde.isEmpty()
                 ? QStringLiteral("nichts gefunden.")
                 : QStringLiteral("%1 Befunde. Ein Doppelklick zeigt die Stelle.")
                       .arg(ergebnis.befunde.size());
    // A run that did not finish (ganz false) shows only "Abbruch" instead of the counts.
    L_stand->setText(ergebnis.ganz ? stand : QStringLiteral("Abbruch"));
    emit berichtGezeigt();
}

void TForm3seitenpruefung::eintragGewaehlt(QListWidgetItem* eintrag)
{
    if (!eintrag)
        return;
    const QString pfad = eintrag->data(Qt::UserRole).toString();
    const int zeile = eintrag->data(rolleZeile).toInt();
    if (pfad.isEmpty())
        return;
    if (zeile < 0) {
        kelvo::dateiZeigen(pfad);
        return;
    }
    if (!Form2HTML)
        return;
    Form2HTML->Datei_laden(pfad);
    // When the editor did not end up with this file loaded, the caret is not moved.
    if (Editordatei != pfad)
        return;
    // The editor opens a page without the blank lines before its text.
    QFile datei(pfad);
    const int davor =
        datei.open(QIODevice::ReadOnly) ? kelvo::zeilenVorDemText(datei.read(64 * 1024)) : 0;
    Form2HTML->SynEdit1->caretAnZeilenanfang(std::max(zeile - 1 - davor, 0));
    Form2HTML->raise();
    Form2HTML->activateWindow();
}

void TForm3seitenpruefung::laufAbwarten()
{
    if (!m_lauf)
        return;
    // Blocks until the worker returns; its queued fertig may still arrive later, but it is dropped
    // because m_lauf is null by then.
    m_stopp = true;
    m_lauf->wait();
    m_lauf->deleteLater();
    m_lauf = nullptr;
    B_stop->setEnabled(false);
    B_neu->setEnabled(true);
    L_stand->setText(QStringLiteral("Abbruch"));
}

void TForm3seitenpruefung::closeEvent(QCloseEvent* e)
{
    // Closing by the title bar comes here and Escape comes through reject; both wait for the run
    // before the window goes away.
    laufAbwarten();
    QDialog::closeEvent(e);
}

void TForm3seitenpruefung::reject()
{
    laufAbwarten();
    QDialog::reject();
}
