/*
 * Builds the window that copies a folder onto another drive and runs the copy on a thread of its
 * own through Fensterlauf. Fuellen supplies the drives and the folder, giving one radio button per
 * drive that carries its root path. Start checks the choice, creates a fresh Sicherungsstand and
 * starts kelvo::Ordner_sichern on the worker, which fills that stand while standZeigen copies it
 * into the fields and the list every tenth of a second. When the work returns, laufAbschliessen
 * shows the outcome, records a complete run and enables Start again. Stop only sets the shared
 * stop flag; closing or Escape waits for the worker first.
 */
#include "files/forms/tform3auffestplatte.h"

#include "core/baumlauf.h"
#include "core/dialoge.h"
#include "platform/plattform.h"
#include "widgets/benannt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace
{

// A read-only field for a path, time stamp or count of the run's stand.
QLineEdit* feld(const char* name, QWidget* eltern, const QString& text = QString())
{
    auto* e = benannt(new QLineEdit(text, eltern), name);
    e->setReadOnly(true);
    return e;
}

// The property name under which each drive button keeps its root path, read back by Button2Click.
const char* const Wurzeleigenschaft = "wurzel";

// The main window, found by its name: it is moved out of the way while the run is prepared.
void hauptfensterVerschieben(bool ecke)
{
    // With ecke, the window goes to three quarters of the first screen's width and height: on 1920
    // by 1080 that is (1440, 810). Without screens, 1024 by 768 is assumed, giving (768, 576).
    // Without ecke, it goes to the top left. If no window is named Form1, nothing moves.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("Form1"))
            continue;
        if (!ecke) {
            w->move(0, 0);
            return;
        }
        const QList<QRect> schirme = kelvo::plattform().bildschirme();
        const QRect s = schirme.isEmpty() ? QRect(0, 0, 1024, 768) : schirme.first();
        w->move(3 * s.width() / 4, 3 * s.height() / 4);
        return;
    }
}

// Drops one trailing slash for display, so "/data/fotos/" becomes "/data/fotos". A lone "/" stays,
// because the size must exceed one.
QString ohneTrenner(const QString& ordner)
{
    return ordner.size() > 1 && ordner.endsWith(QLatin1Char('/')) ? ordner.chopped(1) : ordner;
}

} // namespace

TForm3auffestplatte::TForm3auffestplatte(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3auffestplatte"));
    setWindowTitle(QStringLiteral("Dateien auf extrene Festplatte übertragen"));
    resize(1000, 760);

    Button1 = benannt(new QPushButton(QStringLiteral("Zurück"), this), "Button1");
    RadioGroup1 = benannt(
        new QGroupBox(QStringLiteral("Auf welches Laufwerk soll die Datensicherung?"), this),
        "RadioGroup1");
    // The group box gets its layout here, so Fuellen can add drive buttons through
    // RadioGroup1->layout().
    new QVBoxLayout(RadioGroup1);
    // A QButtonGroup is exclusive by default, so at most one drive is checked.
    m_laufwerke = new QButtonGroup(this);
    Label2 = beschriftung("Label2", QStringLiteral("Alle Dateien vom Ordner"), this);
    L_ordner = beschriftung("L_ordner", QString(), this);
    L_ordner->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    Label3 = beschriftung(
        "Label3",
        QStringLiteral("werden auf die (externe) Festplatte kopiert.\r\n"
                       "Ist eine Datei schon auf der (externen) Festplatte,\r\n"
                       "wird sie nur überschrieben, wenn die Datei\r\n"
                       "auf der (externen) Festplatte ein älteres Datums besitzt.\r\n"
                       "\r\n"
                       "Die Ordnerstruktur bleibt erhalten. Zum Beispiel\r\n"
                       "sind nach der Aktion die folgenden Dateien gleich:\r\n"
                       "\"x:\\abc\\def\\text.doc\" (Computerdatei)\r\n"
                       "\"y:\\abc\\def\\text.doc\" (Sicherungskopie).\r\n"
                       "\r\n"
                       "Sie können auf analoge Weise Ihre auf ext. Festplatte gesicherten\r\n"
                       "Daten auf gleiche Weise auf den Computer zurückübertragen."),
        this);
    L_start = beschriftung("L_start", QStringLiteral("Laufwerk wählen, dann \"Start\""), this);
    L_start->setStyleSheet(QStringLiteral("QLabel { color: red; font-size: 20pt; }"));
    CheckBox1 = benannt(new QCheckBox(QStringLiteral("Auch alle Unterordner übertragen."), this),
                        "CheckBox1");
    CheckBox1->setChecked(true);
    Label9 =
        beschriftung("Label9", QStringLiteral("Kopieren in Ordner\r\n(kann leer bleiben)"), this);
    E_zusatzordner = benannt(new QLineEdit(this), "E_zusatzordner");
    Label10 = beschriftung("Label10", QStringLiteral("Vorhanden Ordner\r\nweglassen"), this);
    E_weglassen = benannt(new QLineEdit(this), "E_weglassen");
    Button2 = benannt(new QPushButton(QStringLiteral("Start"), this), "Button2");
    Button3 = benannt(new QPushButton(QStringLiteral("Stop"), this), "Button3");
    Button3->setEnabled(false);
    Label6 = beschriftung("Label6", QStringLiteral("Datei"), this);
    E_alt = feld("E_alt", this);
    Label7 = beschriftung("Label7", QStringLiteral("Sicherungsdatei"), this);
    E_neu = feld("E_neu", this);
    Label8 = beschriftung("Label8", QStringLiteral("Datumsstempel"), this);
    E_alt_d = feld("E_alt_d", this);
    E_neu_d = feld("E_neu_d", this);
    Label4 = beschriftung("Label4", QStringLiteral("Anzahl der erfassten Dateien"), this);
    E_nr_alt = feld("E_nr_alt", this, QStringLiteral("0"));
    Label5 = beschriftung("Label5", QStringLiteral("Anzahl der übertragenen Dateien"), this);
    E_nr_neu = feld("E_nr_neu", this, QStringLiteral("0"));
    ListBox1 = benannt(new QListWidget(this), "ListBox1");
    ListBox1->setUniformItemSizes(true);

    auto* oben = new QGridLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(Button1, 0, Qt::AlignLeft);
    links->addWidget(RadioGroup1);
    links->addWidget(L_start);
    links->addStretch(1);
    auto* mitte = new QVBoxLayout;
    mitte->addWidget(Label2);
    mitte->addWidget(L_ordner);
    mitte->addWidget(Label3);
    mitte->addStretch(1);
    auto* rechts = new QGridLayout;
    rechts->addWidget(CheckBox1, 0, 0, 1, 2);
    rechts->addWidget(Label9, 1, 0);
    rechts->addWidget(E_zusatzordner, 1, 1);
    rechts->addWidget(Label10, 2, 0);
    rechts->addWidget(E_weglassen, 2, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button2);
    knoepfe->addWidget(Button3);
    rechts->addLayout(knoepfe, 3, 0, 1, 2);
    rechts->setRowStretch(4, 1);
    oben->addLayout(links, 0, 0);
    oben->addLayout(mitte, 0, 1);
    oben->addLayout(rechts, 0, 2);
    oben->setColumnStretch(1, 1);
    auto* stand = new QGridLayout;
    stand->addWidget(Label6, 0, 0);
    stand->addWidget(E_alt, 0, 1, 1, 2);
    stand->addWidget(Label7, 1, 0);
    stand->addWidget(E_neu, 1, 1, 1, 2);
    stand->addWidget(Label8, 2, 0);
    stand->addWidget(E_alt_d, 2, 1);
    stand->addWidget(E_neu_d, 2, 2);
    stand->addWidget(Label4, 3, 0);
    stand->addWidget(E_nr_alt, 3, 1);
    stand->addWidget(Label5, 4, 0);
    stand->addWidget(E_nr_neu, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(stand);
    layout->addWidget(ListBox1, 1);

    // standZeigen and laufAbschliessen are both called on the window's thread, never on the
    // worker.
    m_lauf = new Fensterlauf(
        m_stopp, this, [this] { standZeigen(); }, [this] { laufAbschliessen(); });
    connect(Button1, &QPushButton::clicked, this, &TForm3auffestplatte::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3auffestplatte::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3auffestplatte::Button3Click);
}

TForm3auffestplatte::~TForm3auffestplatte()
{
    // Ends a running copy before m_stand, m_ganz and m_stopp, which the worker uses, are
    // destroyed.
    m_lauf->abwarten();
}

QList<QStorageInfo> TForm3auffestplatte::Laufwerke()
{
    QList<QStorageInfo> liste;
    // Leaves out volumes Qt reports as invalid and those whose file system type
    // kelvo::istPseudoDateisystem rejects.
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && !kelvo::istPseudoDateisystem(s.fileSystemType()))
            liste.append(s);
    return liste;
}

void TForm3auffestplatte::Fuellen(const QList<QStorageInfo>& laufwerke, const QString& ordner)
{
    // The old buttons leave the group before they are deleted, so calling Fuellen again leaves no
    // stale drives behind.
    for (QAbstractButton* b : m_laufwerke->buttons()) {
        m_laufwerke->removeButton(b);
        delete b;
    }
    for (const QStorageInfo& s : laufwerke) {
        // The text is the root path, eight blanks, the display name and the file system type in
        // brackets; only the root path, kept as a property, is used for the copy.
        const QString text = s.rootPath() + QStringLiteral("        ") + s.displayName() +
                             QLatin1Char('(') + QString::fromUtf8(s.fileSystemType()) +
                             QLatin1Char(')');
        auto* knopf = new QRadioButton(text, RadioGroup1);
        knopf->setProperty(Wurzeleigenschaft, s.rootPath());
        RadioGroup1->layout()->addWidget(knopf);
        m_laufwerke->addButton(knopf);
    }
    m_ordner = ordner;
    L_ordner->setText(ohneTrenner(ordner));
}

void TForm3auffestplatte::Button1Click()
{
    close();
}

void TForm3auffestplatte::Button2Click()
{
    // A second Start during a run is ignored.
    if (m_lauf->laeuft())
        return;
    // The main window moves to the corner while the choice is checked, and comes back to the top
    // left only once both checks pass.
    hauptfensterVerschieben(true);
    L_start->setText(QStringLiteral("Dateien werden durchsucht..."));
    ListBox1->clear();
    Button3->setEnabled(true);
    m_stopp = false;
    E_nr_alt->setText(QStringLiteral("0"));
    E_nr_neu->setText(QStringLiteral("0"));
    QAbstractButton* gewaehlt = m_laufwerke->checkedButton();
    if (!gewaehlt) {
        Fehler(QStringLiteral("Sie haben noch nicht das Laufwerk, auf das die Dateien kopiert "
                              "werden sollen, ausgewählt."));
        Button3->setEnabled(false);
        return;
    }
    const QString zielWurzel = gewaehlt->property(Wurzeleigenschaft).toString();
    const QString quellWurzel = QStorageInfo(m_ordner).rootPath();
    // Compares mount roots, so two folders on one drive count as the same drive. That is allowed
    // only when a folder to copy into is given.
    if (zielWurzel == quellWurzel && E_zusatzordner->text().trimmed().isEmpty()) {
        Fehler(QStringLiteral("Sie dürfen nicht dasselbe Laufwerk auswählen!"));
        Button3->setEnabled(false);
        return;
    }
    hauptfensterVerschieben(false);
    // "Start" waits for the end of the run; "Stop" and "Zurück" end it.
    Button2->setEnabled(false);
    // Each run gets a new stand, so counters and lines of the last run are not carried over. The
    // old stand can be freed here only because no run goes.
    m_stand = std::make_unique<kelvo::Sicherungsstand>();
    const kelvo::Sicherungsauftrag auftrag{m_ordner,
                                           quellWurzel,
                                           zielWurzel,
                                           E_zusatzordner->text(),
                                           E_weglassen->text(),
                                           CheckBox1->isChecked()};
    kelvo::Sicherungsstand* stand = m_stand.get();
    m_auftrag = auftrag;
    // The worker gets a copy of the task and the raw stand pointer, which stays valid because
    // laeuft() blocks the next Start until this run ends. m_ganz is written on the worker and read
    // only after the thread has finished or been waited for.
    m_lauf->starten(
        [this, auftrag, stand] { m_ganz = kelvo::Ordner_sichern(auftrag, *stand, m_stopp); });
}

void TForm3auffestplatte::standZeigen()
{
    // Nothing is shown before the first Start, when no stand exists yet.
    if (!m_stand)
        return;
    const kelvo::Sicherungsstand::Anzeige a = m_stand->anzeige();
    E_alt->setText(a.datei);
    E_neu->setText(a.ziel);
    E_alt_d->setText(a.dateistempel);
    E_neu_d->setText(a.zielstempel);
    E_nr_alt->setText(QString::number(m_stand->erfasst.load()));
    E_nr_neu->setText(QString::number(m_stand->kopiert.load()));
    const QStringList zeilen = m_stand->neueZeilen();
    if (!zeilen.isEmpty()) {
        // Lines are appended, so the list keeps every line of the run until the next Start clears
        // it.
        ListBox1->addItems(zeilen);
        ListBox1->scrollToBottom();
    }
}

void TForm3auffestplatte::laufAbschliessen()
{
    // Shows Abbruch after a stop or when Ordner_sichern reports the run as not complete; only the
    // remaining case shows Fertig.
    L_start->setText(m_stopp || !m_ganz ? QStringLiteral("Abbruch") : QStringLiteral("Fertig"));
    // A whole run is what the site check compares the pages with; a stopped one copied a part.
    struct stat st {
    };
    // The target root's device number is stored with the task and the current time; if stat fails
    // on the root, no record is made.
    if (!m_stopp && m_ganz && ::stat(QFile::encodeName(m_auftrag.zielWurzel).constData(), &st) == 0)
        kelvo::sicherungVermerken(
            {m_auftrag, kelvo::plattform().jetzt().toSecsSinceEpoch(), quint64(st.st_dev)});
    Button3->setEnabled(false);
    Button2->setEnabled(true);
    emit laufBeendet();
}

void TForm3auffestplatte::Button3Click()
{
    // Stop only raises the flag. The worker notices it and returns, and its end reaches
    // laufAbschliessen through the finished signal, which enables Start again.
    L_start->setText(QStringLiteral("Abbruch"));
    hauptfensterVerschieben(false);
    m_stopp = true;
    Button3->setEnabled(false);
}

void TForm3auffestplatte::closeEvent(QCloseEvent* e)
{
    // "Zurück" during a run stops it: the copy in progress is finished, nothing more.
    m_lauf->abwarten();
    QDialog::closeEvent(e);
}

void TForm3auffestplatte::reject()
{
    // Escape reaches the dialog through reject, not through a close event, so the run is ended
    // here too; abwarten does nothing when no run goes.
    m_lauf->abwarten();
    QDialog::reject();
}
