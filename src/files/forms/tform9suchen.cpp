/*
 * The search window: B_OKClick packs the current folder, the two trimmed texts and the two options
 * into a Suchauftrag and starts kelvo::Dateisuche through Fensterlauf on another thread. The
 * worker counts into the shared Suchstand and leaves its hits in m_ergebnis; fortschrittZeigen
 * reads the counters and sucheAbschliessen lists the hits, the two callbacks the constructor hands
 * to Fensterlauf. Suche_Abbruch is the stop flag shared by the window and the worker. The
 * destructor, closeEvent and reject first wait for a running search, so the worker never outlives
 * the state it writes to.
 */
#include "files/forms/tform9suchen.h"

#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "core/signaltoene.h"
#include "files/forms/tform9loeschen.h"
#include "widgets/benannt.h"
#include "widgets/knopf.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TForm9suchen::TForm9suchen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9suchen"));
    setWindowTitle(QStringLiteral("Dateien suchen oder Text in Dateien suchen"));
    resize(900, 640);

    Panel1 = benannt(new QFrame(this), "Panel1");
    Panel1->setAutoFillBackground(true);
    B_zurueck = knopf(Panel1, QStringLiteral("B_zurueck"), QStringLiteral("Zurück"));
    B_OK = knopf(Panel1, QStringLiteral("B_OK"), QStringLiteral("Suchen"));
    B_OK->setDefault(true);
    Button3 = knopf(Panel1, QStringLiteral("Button3"), QStringLiteral("Suche stoppen"));
    L_fertig = beschriftung("L_fertig", QStringLiteral("fertig"), Panel1);
    L_fertig->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: red; font-weight: bold; padding: 2px 8px; }"));
    // Hidden until a run ends; it then reads "fertig", or "Abbruch" after a stop.
    L_fertig->hide();
    CB_auch =
        benannt(new QCheckBox(QStringLiteral("auch Unterordnen durchsuchen"), Panel1), "CB_auch");
    CB_datum = benannt(new QCheckBox(QStringLiteral("Nach Datum geordnet"), Panel1), "CB_datum");
    Button1 = knopf(Panel1, QStringLiteral("Button1"), QStringLiteral("Alle löschen"));
    B_vormerken = knopf(Panel1, QStringLiteral("B_vormerken"),
                        QStringLiteral("Ausgewählte Dateien vormerken"));
    L_suchdatei = beschriftung("L_suchdatei", QStringLiteral("Datei"), Panel1);
    L_suchdatei->setMinimumWidth(100);
    // The ignored horizontal size hint keeps a long current path from widening the window.
    L_suchdatei->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label1 = beschriftung("Label1", QStringLiteral("Nach Dateinamen suchen"), Panel1);
    E_datei = benannt(new QLineEdit(Panel1), "E_datei");
    Label2 = beschriftung("Label2", QStringLiteral("Text in Dateien suchen"), Panel1);
    E_suchtext = benannt(new QLineEdit(Panel1), "E_suchtext");
    L_Anzahl = beschriftung("L_Anzahl", QStringLiteral("Anzahl Dateien:"), Panel1);
    L_MB = beschriftung("L_MB", QStringLiteral("MB:"), Panel1);
    Label3 = beschriftung("Label3", QStringLiteral("Doppelklick öffnet die Datei"), Panel1);
    ListBox1 = benannt(new QListWidget(this), "ListBox1");
    // Several hits can be selected at once for B_vormerken.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Equal row heights let a long hit list be laid out without measuring each row.
    ListBox1->setUniformItemSizes(true);

    auto* oben = new QGridLayout(Panel1);
    oben->addWidget(Label1, 0, 0);
    oben->addWidget(E_datei, 0, 1, 1, 3);
    oben->addWidget(Label2, 1, 0);
    oben->addWidget(E_suchtext, 1, 1, 1, 3);
    oben->addWidget(CB_auch, 2, 0);
    oben->addWidget(CB_datum, 2, 1);
    oben->addWidget(L_Anzahl, 2, 2);
    oben->addWidget(L_MB, 2, 3);
    auto* knoepfe = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(B_OK), static_cast<QWidget*>(Button3),
                       static_cast<QWidget*>(L_fertig), static_cast<QWidget*>(B_zurueck)})
        knoepfe->addWidget(w);
    knoepfe->addStretch(1);
    knoepfe->addWidget(B_vormerken);
    knoepfe->addWidget(Button1);
    oben->addLayout(knoepfe, 3, 0, 1, 4);
    oben->addWidget(L_suchdatei, 4, 0, 1, 4);
    oben->addWidget(Label3, 5, 0, 1, 4);
    oben->setColumnStretch(1, 1);
    oben->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(ListBox1, 1);

    // The stop flag is handed over by reference; the two lambdas show the counters and list the
    // hits.
    m_lauf = new Fensterlauf(
        Suche_Abbruch, this, [this] { fortschrittZeigen(); }, [this] { sucheAbschliessen(); });
    connect(B_OK, &QPushButton::clicked, this, &TForm9suchen::B_OKClick);
    connect(Button3, &QPushButton::clicked, this, &TForm9suchen::Button3Click);
    connect(B_zurueck, &QPushButton::clicked, this, &TForm9suchen::B_zurueckClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm9suchen::ListBox1DblClick);
    connect(B_vormerken, &QPushButton::clicked, this, &TForm9suchen::B_vormerkenClick);
    connect(Button1, &QPushButton::clicked, this, &TForm9suchen::Button1Click);
}

TForm9suchen::~TForm9suchen()
{
    // Waiting keeps the worker from writing into m_stand and m_ergebnis after they are gone.
    m_lauf->abwarten();
}

void TForm9suchen::B_OKClick()
{
    // While a run is on, a second click does nothing.
    if (m_lauf->laeuft())
        return;
    // The window cannot be left through B_zurueck during a run; only Button3 or the run's end
    // enables it again.
    B_zurueck->setEnabled(false);
    // A second search while one runs would mix their hits.
    B_OK->setEnabled(false);
    L_fertig->hide();
    ListBox1->clear();
    // A fresh state per run; the lambda gets a raw pointer because m_stand stays the owner, and it
    // is replaced only at the next start, which the guard above holds back while a run is on.
    m_stand = std::make_unique<kelvo::Suchstand>();
    m_ordner = aktueller_Ordner();
    // The texts and options are copied into the order and captured by value, so editing the fields
    // during the run does not change the search.
    const kelvo::Suchauftrag auftrag{m_ordner, E_datei->text().trimmed(),
                                     E_suchtext->text().trimmed(), CB_auch->isChecked(),
                                     CB_datum->isChecked()};
    kelvo::Suchstand* stand = m_stand.get();
    // Shows the zeroed counters at once, before the worker has counted anything.
    fortschrittZeigen();
    m_lauf->starten(
        [this, auftrag, stand] { m_ergebnis = kelvo::Dateisuche(auftrag, *stand, Suche_Abbruch); });
}

void TForm9suchen::fortschrittZeigen()
{
    if (!m_stand)
        return;
    // Loaded once so both labels show the same number of checked files.
    const qint64 geprueft = m_stand->geprueft.load();
    L_suchdatei->setText(QString::number(m_stand->treffer.load()) + QLatin1Char('/') +
                         QString::number(geprueft) + QLatin1Char(' ') + m_stand->aktuell());
    L_Anzahl->setText(QStringLiteral("Anzahl Dateien: ") + QString::number(geprueft));
    L_MB->setText(QStringLiteral("MB: ") + kelvo::Megabyte_Text(m_stand->bytes.load()));
}

void TForm9suchen::sucheAbschliessen()
{
    // Drawing is switched off while all hits are added, then on again once.
    ListBox1->setUpdatesEnabled(false);
    // eintraege and pfade are parallel lists: entry i is the shown text and path i the real path
    // kept in Qt::UserRole.
    for (qsizetype i = 0; i < m_ergebnis.eintraege.size(); ++i) {
        auto* zeile = new QListWidgetItem(m_ergebnis.eintraege[i], ListBox1);
        zeile->setData(Qt::UserRole, m_ergebnis.pfade[i]);
    }
    ListBox1->setUpdatesEnabled(true);
    // The label reads "fertig" only when neither the result nor the flag reports a stop; otherwise
    // it keeps the text set by Button3.
    if (!m_ergebnis.gestoppt && !Suche_Abbruch)
        L_fertig->setText(QStringLiteral("fertig"));
    L_fertig->show();
    B_zurueck->setEnabled(true);
    B_OK->setEnabled(true);
    // Files that could not be read are named once, together, after the search.
    if (!m_ergebnis.unlesbar.isEmpty())
        Info(m_ergebnis.unlesbar.join(QStringLiteral("\r\n")));
    emit sucheBeendet();
}

void TForm9suchen::Button3Click()
{
    // Sets the flag the worker checks; the label and B_zurueck change at once, while the hits are
    // listed only when the run has ended.
    Suche_Abbruch = true;
    L_fertig->setText(QStringLiteral("Abbruch"));
    B_zurueck->setEnabled(true);
}

void TForm9suchen::B_zurueckClick()
{
    L_fertig->hide();
    close();
}

void TForm9suchen::closeEvent(QCloseEvent* e)
{
    // A close waits for the running search before the window goes away.
    m_lauf->abwarten();
    QDialog::closeEvent(e);
}

void TForm9suchen::reject()
{
    // Escape reaches reject, which waits the same way.
    m_lauf->abwarten();
    QDialog::reject();
}

void TForm9suchen::ListBox1DblClick()
{
    const QListWidgetItem* eintrag = ListBox1->currentItem();
    if (!eintrag)
        return;
    // The path comes from Qt::UserRole, never from the shown text.
    const QString pfad = eintrag->data(Qt::UserRole).toString();
    // When the file cannot be shown, the search text is handed to the editor's search, if that
    // service is set and the text is not empty.
    if (kelvo::dateiZeigen(pfad))
        return;
    const kelvo::Fensterdienste& dienste = kelvo::fensterdienste();
    if (dienste.editorSuchen && !E_suchtext->text().isEmpty())
        dienste.editorSuchen(E_suchtext->text());
}

void TForm9suchen::B_vormerkenClick()
{
    QStringList pfade;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            pfade.append(ListBox1->item(i)->data(Qt::UserRole).toString());
    // With no such service set, the selection is dropped without a word.
    if (const auto& vormerken = kelvo::fensterdienste().texteVormerken)
        vormerken(pfade);
}

void TForm9suchen::Button1Click()
{
    // Two warning tones before the question.
    Fehlerton();
    Fehlerton();
    if (!Frage(QStringLiteral("Alles wirklich löschen?"),
               QStringLiteral("Alle löschen ist unter Umständen fatal.\r\nEs erfolgt dann noch "
                              "die Frage: unwiederruflich oder in den Papierkorb.")))
        return;
    QStringList pfade;
    pfade.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i)
        pfade.append(ListBox1->item(i)->data(Qt::UserRole).toString());
    // All listed hits are handed over, not only the selected ones; the delete window runs modally,
    // then this window closes without refreshing its list.
    Dateien_loeschen(pfade);
    close();
}
