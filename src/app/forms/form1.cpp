/*
 * TForm1 is the main window: a folder tree on the left, a picture list above a file list on the
 * right, and a top panel with a refresh button, a font-size toggle and a folder field. While it
 * exists, it is registered as kelvo's explorer. ordnerZeigen walks the tree to a folder with
 * m_baumStill set, so the tree's own signals list nothing on the way; ordnerEinlesen then fills
 * both lists and selects the remembered entries again. The first paint or show schedules
 * ersterAnstrich, which sizes the window, sets the font and reads the instance marker that decides
 * this process's role. Closing asks when needed, writes the settings, removes temporary files and
 * quits the application.
 */
#include "app/forms/form1.h"

#include "app/forms/dateioeffnen.h"
#include "app/forms/formulare.h"
#include "core/dateiklassen.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/hilfen.h"
#include "core/hilfsprogramme.h"
#include "core/instanz.h"
#include "core/programm.h"
#include "core/signaltoene.h"
#include "core/stapel.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform2html.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"
#include "pictures/bildpuffer.h"
#include "platform/forms/dialogfenster.h"
#include "platform/plattform.h"
#include "tools/forms/tform9_merkzettel.h"
#include "tools/programmierhilfen.h"
#include "widgets/fenstereinpassen.h"
#include "widgets/fokus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kelvo::plattform;

namespace
{
// Light yellow that ersterAnstrich gives the top panel of a further instance, so it can be told
// from the first one.
const QColor WeitereInstanzFarbe(255, 255, 170);
// Settings key that ordnerEinlesen reads to select that picture again after each listing.
const QString schluesselLetztesBild =
    QStringLiteral("Zuletzt gezeigtes Bild (vollstaendiger Pfad)");

// Sets a flag for the lifetime of the object and restores its former value.
class Solange
{
public:
    // The former value is kept, so nested use on one flag leaves it true until the outermost
    // object ends. ordnerZeigen holds one while calling knotenFuellen, which takes another.
    explicit Solange(bool& flag) : m_flag(flag), m_vorher(flag) { m_flag = true; }
    ~Solange() { m_flag = m_vorher; }
    Solange(const Solange&) = delete;
    Solange& operator=(const Solange&) = delete;

private:
    // Refers to the caller's flag, which must outlive this object; both uses here guard
    // m_baumStill.
    bool& m_flag;
    bool m_vorher;
};

// The visible subfolders of a folder (names beginning with "." are left out), in tree order.
// Links to folders count as folders.
QStringList unterordner(const QString& ordner)
{
    QStringList namen;
    const QByteArray pfad = QFile::encodeName(ordner);
    // O_DIRECTORY makes a path that is not a folder fail here and give an empty list. The
    // descriptor is kept for the fstatat calls on the entries.
    const int fd = ::open(pfad.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return namen;
    // On success fdopendir takes over fd and closedir closes it; fd is closed by hand only when
    // fdopendir fails.
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return namen;
    }
    while (const dirent* e = ::readdir(d)) {
        // This one test drops ".", ".." and every hidden name.
        if (e->d_name[0] == '.')
            continue;
        bool istOrdner = e->d_type == DT_DIR;
        // Links, and file systems that report no type, are resolved with fstatat relative to the
        // folder. Flags 0 follow links, so a link to a folder counts and a broken link does not.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {
            };
            istOrdner = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (istOrdner)
            namen.append(QFile::decodeName(e->d_name));
    }
    ::closedir(d);
    // knotenFuellen merges this list with the tree's children using kelvo::eintragVor, so the two
    // orders must agree.
    kelvo::eintraegeSortieren(namen);
    return namen;
}

// One of the program's windows by its object name; the classes of windows built by other
// parts of the program need not be known here.
QWidget* fensterNamens(const QString& name)
{
    // Null entries from alle_Fenster are skipped.
    for (QWidget* w : alle_Fenster()) {
        if (w && w->objectName() == name)
            return w;
    }
    return nullptr;
}
} // namespace

// The pictures are compiled into the static forms library; without a reference the linker
// drops them from the program.
static void bilderEinbinden()
{
    Q_INIT_RESOURCE(kelvo);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    // The resources are registered before bedienelementeErzeugen loads the refresh icon from
    // ":/kelvo/".
    bilderEinbinden();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Öffnen: Klick auf Bild - Doppelklick auf Datei"));
    resize(465, 651);
    bedienelementeErzeugen();
    menuesErzeugen();
    menuesVerbinden();
    dateibefehleVerbinden();
    ordnerbefehleVerbinden();
    bildbefehleVerbinden();
    hilfebefehleVerbinden();

    // Each second Timer1Timer sets Tonlaenge back to 1.0.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    // The explorer registered before this window is kept so that the destructor can restore it.
    // FormCreate runs after registration, so anything it reaches already finds this window as the
    // explorer.
    m_vorigerExplorer = kelvo::explorer();
    kelvo::setzeExplorer(this);
    FormCreate();
}

TForm1::~TForm1()
{
    // The previous explorer is restored only if no other window has registered itself since.
    if (kelvo::explorer() == this)
        kelvo::setzeExplorer(m_vorigerExplorer);
}

void TForm1::bedienelementeErzeugen()
{
    auto* mitte = new QWidget(this);
    mitte->setObjectName(QStringLiteral("Form1_Mitte"));
    auto* layout = new QVBoxLayout(mitte);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The top panel places its controls itself: the refresh button is taller than the panel
    // and shows only its middle.
    P_oben = new QFrame(mitte);
    P_oben->setObjectName(QStringLiteral("P_oben"));
    // The controls are placed by fixed geometry inside the fixed 24 px height; only the folder
    // field is sized, in eventFilter on each resize of the panel.
    P_oben->setFixedHeight(24);
    P_oben->setAutoFillBackground(true);
    P_oben->installEventFilter(this);
    layout->addWidget(P_oben);

    BB_aktualisieren = new QToolButton(P_oben);
    BB_aktualisieren->setObjectName(QStringLiteral("BB_aktualisieren"));
    BB_aktualisieren->setIcon(QIcon(QStringLiteral(":/kelvo/aktualisieren.png")));
    BB_aktualisieren->setIconSize(QSize(20, 20));
    BB_aktualisieren->setAutoRaise(true);
    BB_aktualisieren->setToolTip(QStringLiteral(
        "Datei- und Verzeichnislisten aktualisieren. Dabei wechselseitig nach Namen, Größe oder "
        "Datum sortieren."));
    // A 30 px button at y = -3 in the 24 px panel: 3 px are cut off at the top and 3 px at the
    // bottom.
    BB_aktualisieren->setGeometry(0, -3, 30, 30);
    connect(BB_aktualisieren, &QToolButton::clicked, this, &TForm1::BB_aktualisierenClick);

    B_plus = new QPushButton(QStringLiteral("+"), P_oben);
    B_plus->setObjectName(QStringLiteral("B_plus"));
    QFont plusSchrift(QStringLiteral("Tahoma"));
    plusSchrift.setPixelSize(19);
    plusSchrift.setBold(true);
    B_plus->setFont(plusSchrift);
    // Layout from the left: button 0–30, "+" 32–59, label 64–104; the folder field starts at 106
    // (eventFilter).
    B_plus->setGeometry(32, 2, 27, 20);
    connect(B_plus, &QPushButton::clicked, this, &TForm1::B_plusClick);

    L_ordnersuchen = new QLabel(QStringLiteral("Ordner"), P_oben);
    L_ordnersuchen->setObjectName(QStringLiteral("L_ordnersuchen"));
    L_ordnersuchen->setGeometry(64, 2, 40, 20);

    DirectoryEdit1 = new QLineEdit(P_oben);
    DirectoryEdit1->setObjectName(QStringLiteral("DirectoryEdit1"));
    // The trailing folder icon opens ordnerWaehlen; Return takes the typed text through
    // DirectoryEdit1KeyDown.
    DirectoryEdit1_Knopf = DirectoryEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                                     QLineEdit::TrailingPosition);
    DirectoryEdit1_Knopf->setObjectName(QStringLiteral("DirectoryEdit1_Knopf"));
    DirectoryEdit1_Knopf->setToolTip(QStringLiteral("Ordner auswählen"));
    connect(DirectoryEdit1_Knopf, &QAction::triggered, this, &TForm1::ordnerWaehlen);
    connect(DirectoryEdit1, &QLineEdit::returnPressed, this, &TForm1::DirectoryEdit1KeyDown);

    S_vertikal = new QSplitter(Qt::Horizontal, mitte);
    S_vertikal->setObjectName(QStringLiteral("S_vertikal"));
    S_vertikal->setHandleWidth(5);
    S_vertikal->setChildrenCollapsible(false);
    layout->addWidget(S_vertikal, 1);

    P_links = new QWidget(S_vertikal);
    P_links->setObjectName(QStringLiteral("P_links"));
    P_links->setMinimumWidth(100);
    auto* linksLayout = new QVBoxLayout(P_links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    ShellTreeView1 = new QTreeWidget(P_links);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setHeaderHidden(true);
    ShellTreeView1->setColumnCount(1);
    ShellTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ShellTreeView1->setUniformRowHeights(true);
    // Hot tracking: the node under the mouse is highlighted.
    ShellTreeView1->setMouseTracking(true);
    // Without WA_Hover on the viewport the style gets no hover events and draws no highlight under
    // the mouse.
    ShellTreeView1->viewport()->setAttribute(Qt::WA_Hover);
    ShellTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses on the tree go to ShellTreeView1KeyPress. Presses on the viewport reset
    // m_klickHatGelistet before the click is handled.
    ShellTreeView1->installEventFilter(this);
    ShellTreeView1->viewport()->installEventFilter(this);
    linksLayout->addWidget(ShellTreeView1);
    // The single top-level node is "/", and it is both its text and its path. knotenOrdner adds no
    // second separator to it, so its children become "/name/".
    ShellTreeView1->addTopLevelItem(neuerKnoten(QStringLiteral("/"), QStringLiteral("/")));
    // m_baumStill is set while ordnerZeigen or knotenFuellen moves the current node by code, so
    // only changes made by the user list a folder here.
    connect(ShellTreeView1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_baumStill)
            ShellTreeView1Change();
    });
    connect(ShellTreeView1, &QTreeWidget::itemClicked, this, &TForm1::ShellTreeView1Click);
    // Only an expansion by the user fills a node here; the walk in ordnerZeigen fills each node on
    // its path itself.
    connect(ShellTreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* k) {
        if (!m_baumStill)
            knotenFuellen(k);
    });

    P_rechts = new QWidget(S_vertikal);
    P_rechts->setObjectName(QStringLiteral("P_rechts"));
    auto* rechtsLayout = new QVBoxLayout(P_rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    S_horizontal = new QSplitter(Qt::Vertical, P_rechts);
    S_horizontal->setObjectName(QStringLiteral("S_horizontal"));
    S_horizontal->setHandleWidth(5);
    S_horizontal->setChildrenCollapsible(false);
    rechtsLayout->addWidget(S_horizontal);

    ListBox_Bild = new kelvo::Dateiliste(S_horizontal);
    ListBox_Bild->setObjectName(QStringLiteral("ListBox_Bild"));
    ListBox_Bild->setToolTip(QStringLiteral("Bilddateien\nEinfachklick: Bildvorschau"));
    ListBox_Bild->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox_Bild, &kelvo::Dateiliste::geklickt, this, &TForm1::ListBox_BildClick);

    ListBox_Text = new kelvo::Dateiliste(S_horizontal);
    ListBox_Text->setObjectName(QStringLiteral("ListBox_Text"));
    ListBox_Text->setToolTip(QStringLiteral("Textdateien\nDoppelklick: Datei wird geöffnet"));
    ListBox_Text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox_Text, &kelvo::Dateiliste::geklickt, this, &TForm1::ListBox_TextClick);

    // The picture list keeps the height each listing gives it; the file list takes the rest.
    S_horizontal->setStretchFactor(0, 0);
    S_horizontal->setStretchFactor(1, 1);
    // A wider window widens the lists; the tree keeps its width.
    S_vertikal->setStretchFactor(0, 0);
    S_vertikal->setStretchFactor(1, 1);
    // 179 px for the tree, 5 for the handle and 281 for the lists together make up the initial
    // width of 465.
    S_vertikal->setSizes({179, 465 - 179 - 5});
    // The handle's drags are taken over (eventFilter): the splitter on its own would stop
    // where the lists reach their minimum width instead of widening the window.
    S_vertikal->handle(1)->installEventFilter(this);

    P_unsichtbar = new QLabel(P_rechts);
    P_unsichtbar->setObjectName(QStringLiteral("P_unsichtbar"));
    P_unsichtbar->setGeometry(0, 0, 206, 23);
    P_unsichtbar->setAutoFillBackground(true);
    QPalette rot = P_unsichtbar->palette();
    rot.setColor(QPalette::Window, Qt::red);
    rot.setColor(QPalette::WindowText, Qt::white);
    P_unsichtbar->setPalette(rot);
    P_unsichtbar->hide();

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);

    setCentralWidget(mitte);
}

void TForm1::FormCreate()
{
    Bildpuffer1 = kelvo::einfarbigesBild(QColor(0, 0, 255));
    Bildpuffer2 = kelvo::einfarbigesBild(QColor(255, 255, 0));
    Bildpuffer3 = kelvo::einfarbigesBild(QColor(255, 0, 0));
    // Settings and marked lists start empty; einstellungenLaden then fills Einstellungen from the
    // settings file.
    Einstellungen.clear();
    vorgemerkte_Bilder.clear();
    vorgemerkte_Texte.clear();
    kelvo::einstellungenLaden();
    Aufraeumen_beim_Start();
    move(0, 0);
    // An existing marker file at creation means another instance started this one. That instance
    // remembers its folder under a second key, kept apart from the first instance's.
    Instanzschluessel = QFileInfo::exists(Instanzdatei()) ? QStringLiteral("aktdir_instanz2")
                                                          : QStringLiteral("aktdir_instanz1");
    // A remembered folder that kelvo::ordnerVergessen rejects is cleared before a start folder is
    // chosen.
    if (kelvo::ordnerVergessen(Einstellung_lesen(Instanzschluessel)))
        Ordner_merken(QString());
    // The first start opens the user's pictures, never the root of the file system.
    Ordner_zeigen(kelvo::startordner(Einstellung_lesen(Instanzschluessel)));
}

void TForm1::paintEvent(QPaintEvent* e)
{
    QMainWindow::paintEvent(e);
    // The menu check runs on every paint; ersterAnstrichEinplanen acts only on the first paint or
    // show.
    fenstermenuePruefen();
    ersterAnstrichEinplanen();
}

// A window that the desktop never exposes (covered, on another workspace) is never painted;
// its role and layout must be decided all the same, so showing it counts as the first paint.
void TForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    ersterAnstrichEinplanen();
}

void TForm1::ersterAnstrichEinplanen()
{
    // The flag is cleared before the timer is set, so a second paint before the timer fires does
    // not schedule ersterAnstrich again.
    if (!m_ersterAnstrich)
        return;
    m_ersterAnstrich = false;
    // Dialogs opened from the first paint must not run inside the paint or show event.
    QTimer::singleShot(0, this, &TForm1::ersterAnstrich);
}

void TForm1::oberesPanelFaerben(const QColor& farbe)
{
    QPalette pal = P_oben->palette();
    pal.setColor(QPalette::Window, farbe);
    P_oben->setPalette(pal);
}

void TForm1::ersterAnstrich()
{
    const int w =
        kelvo::explorerBreite(Einstellung_lesen(QStringLiteral("Breite des Eigenen Explorers")));
    // Resets the top panel to the window colour; a further instance recolours it below.
    oberesPanelFaerben(palette().color(QPalette::Window));
    const QList<QRect> schirme = plattform().bildschirme();
    // With no screen reported, 768 is assumed. The window is the screen height less 100 px, e.g.
    // 1080 gives 980.
    const int schirmHoehe = schirme.isEmpty() ? 768 : schirme.first().height();
    // The frame, title bar included, at the top left of the screen's free area.
    const QRect frei = kelvo::verfuegbareFlaeche(this);
    setGeometry(frei.left(), frei.top(), w, schirmHoehe - 100);
    kelvo::fensterEinpassen(this);
    // Only when no size has been set yet (0). A setting that is not a number throws
    // kelvo::Zahlfehler, which leaves 0, the default font.
    if (m_schriftgroesse == 0) {
        int groesse = 0;
        try {
            groesse = Zahl_aus_Text(Einstellung_lesen(QStringLiteral("Schriftgroesse")));
        } catch (const kelvo::Zahlfehler&) {
        }
        Schrift_setzen(groesse);
    }

    // The notes are always loaded but are shown only when they have at least one line.
    Form9_Merkzettel->laden();
    if (Form9_Merkzettel->zeilenzahl() > 0)
        Form9_Merkzettel->show();

    // The marker is written by markeSchreiben in the instance that started this one. Without the
    // file this is the first instance, and the defaults above stay.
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
        // The side instance sits 25 px above the bottom of the screen, e.g. 1080 gives 1055. A
        // non-zero Nebeninstanz_Oben also stops kelvoAusfuehren from offering the kept texts. Its
        // editor opens the file named in the marker, or a new document.
        Nebeninstanz_Oben = schirmHoehe - 25;
        if (Form2HTML) {
            if (e.datei.isEmpty())
                Form2HTML->MI_neuhtmlClick(nullptr);
            else
                Form2HTML->Datei_laden(e.datei);
        }
        move(x(), Nebeninstanz_Oben);
        setWindowTitle(QStringLiteral("Nebeninstanz"));
        break;
    case kelvo::Instanzrolle::Weitere:
        // m_weitereInstanz also keeps closeEvent from writing the settings, so a further instance
        // does not overwrite the first one's.
        m_weitereInstanz = true;
        oberesPanelFaerben(WeitereInstanzFarbe);
        // Only with a second screen is the window moved to x = 500 and Zweitmonitor_Modus set.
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
    // Closes without a question only when gespeichert is set and the editor holds no unsaved
    // change. nachSignalBeenden sets gespeichert and discards the editor's changes, so a signal
    // closes without asking.
    if (gespeichert && !(Form2HTML && Form2HTML->Text_geaendert()))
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
    // The width is stored before the settings are written, so ersterAnstrich at the next start
    // reads it.
    Einstellung_schreiben(QStringLiteral("Breite des Eigenen Explorers"), QString::number(width()));
    // When the settings cannot be written, the window stays open, so the user can react before the
    // program ends.
    if (!m_weitereInstanz && !kelvo::einstellungenAmEndeSpeichern(m_einstellungsfehlerGemeldet)) {
        e->ignore();
        return;
    }
    e->accept();
    // The items in flight finish when the run is destroyed with the window; none starts now.
    if (m_langlauf)
        m_langlauf->anhalten();
    // The answer covers the editor's text: its window closes with the program without asking
    // the same again.
    if (Form2HTML)
        Form2HTML->Aenderungen_verwerfen();
    // kelvoAusfuehren turns off quitting when the last window closes, so the event loop ends only
    // through this quit.
    FormDestroy();
    QCoreApplication::quit();
}

// The settings were written by closeEvent, which keeps the window open when that fails.
void TForm1::FormDestroy()
{
    if (Form2HTML)
        Form2HTML->Vorschaudateien_entfernen();
    vorgemerkte_Bilder.clear();
    vorgemerkte_Texte.clear();
    Bildpuffer1 = Bildpuffer2 = Bildpuffer3 = QImage();
    Einstellungen.clear();
    const QString ordner = Programmordner();
    // Besides the marker, these fixed names and kelvo_tmp1.bmp to kelvo_tmp24.bmp in the program
    // folder are removed, but only those that exist.
    QStringList weg = {Instanzdatei(), ordner + QStringLiteral("i_view32.ini"),
                       ordner + QStringLiteral("kelvox"), ordner + QStringLiteral("kelvohh")};
    for (int i = 1; i <= 24; ++i)
        weg << ordner + QStringLiteral("kelvo_tmp%1.bmp").arg(i);
    for (const QString& pfad : weg) {
        if (QFileInfo::exists(pfad))
            QFile::remove(pfad);
    }
    Hilfsprogramme_aufraeumen();
}

namespace
{
bool markeSchreiben(const QString& text)
{
    // The marker holds one line, the role or a file path. textdateiSchreiben writes it through a
    // temporary file; the callers ignore its result.
    return kelvo::textdateiSchreiben(Instanzdatei(), {text});
}
} // namespace

void TForm1::MI_weiterinstanzClick()
{
    // The marker is written before the new process is started, so that process's ersterAnstrich
    // finds it.
    markeSchreiben(kelvo::WeitereGestartet);
    neue_Instanz_starten();
}

void TForm1::MI_textextraClick()
{
    markeSchreiben(kelvo::NurTextfenster);
    neue_Instanz_starten();
    // The notice of a failed start is read before the program ends.
    Nach_Hinweisen([this] { QTimer::singleShot(1000, this, &TForm1::close); });
}

void TForm1::MI_beendenClick()
{
    close();
}

void TForm1::MI_neueInstanzClick()
{
    // Needs a selected text file; its name becomes the marker that the new instance reads.
    if (ListBox_Text->anzahl() == 0 || ListBox_Text->itemIndex() < 0)
        return;
    markeSchreiben(gewaehlte_Datei());
    neue_Instanz_starten();
}

void TForm1::MI_merkzettelClick()
{
    kelvo::nachVorne(Form9_Merkzettel);
}

void TForm1::MI_P_hilfeClick()
{
    kelvo::nachVorne(Form9binaer);
}

void TForm1::MI_pascaldateienClick()
{
    // MI_neuhtmlClick may leave the old text when the user keeps it; the list is added only to an
    // empty editor.
    Form2HTML->MI_neuhtmlClick(nullptr);
    // The user kept the unsaved text instead of starting a new document.
    if (!Form2HTML->SynEdit1->text().isEmpty())
        return;
    QStringList zeilen = {QStringLiteral("<html><body><pre>")};
    // File names and the literals in them are text of the page, never its markup.
    for (const QString& zeile : Quelltexte_durchsuchen(Programmordner()))
        zeilen << kelvo::htmlText(zeile);
    Form2HTML->SynEdit1->append(zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TForm1::Timer1Timer()
{
    Tonlaenge = 1.0;
}

void TForm1::fenstermenuePruefen()
{
    // The picture and text window entries must stay the first two of the "Fenster" menu.
    const QList<QAction*> oben = MainMenu1->actions();
    QList<QAction*> fenster;
    // The "Fenster" menu is expected as the submenu of the menu bar's fourth entry (index 3).
    // "enster" matches both "Fenster" and "fenster", e.g. "Bildfenster".
    if (oben.size() > 3 && oben[3]->menu())
        fenster = oben[3]->menu()->actions();
    QStringList fehler;
    for (int i = 0; i < 2; ++i) {
        if (i >= fenster.size() || !fenster[i]->text().contains(QLatin1String("enster")))
            fehler << QStringLiteral("Programmierfehler Menü[3,%1]").arg(i);
    }
    // m_menuefehlerAngemeldet lets repeated paints queue one batch of messages at a time. It is
    // cleared after the batch is shown, so a later paint can report again.
    if (fehler.isEmpty() || m_menuefehlerAngemeldet)
        return;
    // A message window must not open inside the paint event.
    m_menuefehlerAngemeldet = true;
    QTimer::singleShot(0, this, [this, fehler] {
        for (const QString& f : fehler)
            Fehler(f);
        m_menuefehlerAngemeldet = false;
    });
}

void TForm1::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The window has grown for a drag of the splitter: the tree takes the new room.
    if (m_linksWunsch >= 0) {
        splitterSetzen(m_linksWunsch);
        m_linksWunsch = -1;
    }
    // The width of the lists is recorded after every resize; S_vertikalMoved keeps the lists at
    // this width.
    Breite_rechts = P_rechts->width();
}

void TForm1::S_vertikalMoved(int links)
{
    // The lists keep their width: a window narrower than the tree and the lists need grows by
    // the difference, however far one mouse move takes the splitter.
    links = std::max(links, P_links->minimumWidth());
    // Example: tree 300, handle 5, lists 281, splitter 465 gives 300 + 5 + 281 - 465 = 121, so the
    // window grows by 121 px.
    const int fehlt = links + S_vertikal->handleWidth() + Breite_rechts - S_vertikal->width();
    if (fehlt > 0) {
        // A window manager may grow the window later than asked; resizeEvent then places the
        // splitter.
        m_linksWunsch = links;
        resize(width() + fehlt, height());
    }
    splitterSetzen(links);
}

void TForm1::splitterSetzen(int links)
{
    // The two sizes and the handle always add up to the splitter's width.
    S_vertikal->setSizes({links, S_vertikal->width() - S_vertikal->handleWidth() - links});
}

bool TForm1::eventFilter(QObject* o, QEvent* e)
{
    // The filter on P_oben is installed before the tree and the folder field exist, so events that
    // arrive during construction are passed on untouched.
    if (!ShellTreeView1 || !DirectoryEdit1)
        return QMainWindow::eventFilter(o, e);
    if (o == P_oben && e->type() == QEvent::Resize) {
        // 106 is the right edge of the label (64 + 40) plus 2 px. The field is at least 40 px wide
        // and leaves 2 px on the right.
        const int links = 106;
        DirectoryEdit1->setGeometry(links, 1, qMax(40, P_oben->width() - links - 2), 22);
    } else if (o == ShellTreeView1 && e->type() == QEvent::KeyPress) {
        if (ShellTreeView1KeyPress(static_cast<QKeyEvent*>(e)->text()))
            return true;
    } else if (o == ShellTreeView1->viewport() && e->type() == QEvent::MouseButtonPress) {
        // A new press starts a click; ShellTreeView1Change sets the flag again if this click
        // changes the node.
        m_klickHatGelistet = false;
    } else if (S_vertikal && o == S_vertikal->handle(1) &&
               (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove)) {
        const auto* maus = static_cast<QMouseEvent*>(e);
        if (e->type() == QEvent::MouseButtonPress) {
            // The grab point inside the handle is kept, so the handle's left edge stays where it
            // was grabbed: the mouse position in the splitter less this offset is the tree's new
            // width.
            m_griffVersatz = qRound(maus->position().x());
        } else if (maus->buttons() & Qt::LeftButton) {
            S_vertikalMoved(S_vertikal->mapFromGlobal(maus->globalPosition().toPoint()).x() -
                            m_griffVersatz);
            // The move is consumed, so QSplitter's own dragging, which stops at the lists' minimum
            // width, does not act.
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- The folder tree ----

QTreeWidgetItem* TForm1::neuerKnoten(const QString& text, const QString& pfad)
{
    auto* k = new QTreeWidgetItem(QStringList{text});
    k->setToolTip(0, pfad);
    // A new node always shows an expander, so a folder can be opened before its subfolders are
    // read; knotenFuellen then hides it for a childless folder.
    k->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return k;
}

void TForm1::knotenFuellen(QTreeWidgetItem* knoten)
{
    // The nodes are brought in line with the disk without replacing the ones that stay, so
    // that the selected node survives a refresh. When the user opened a node whose selected
    // subfolder is gone, the node that takes its place is listed.
    const bool vonAussen = !m_baumStill;
    QTreeWidgetItem* vorher = ShellTreeView1->currentItem();
    struct Nachher {
        TForm1* f;
        bool vonAussen;
        QTreeWidgetItem* vorher;
        ~Nachher()
        {
            if (vonAussen && f->ShellTreeView1->currentItem() != vorher)
                f->ShellTreeView1Change();
        }
    } nachher{this, vonAussen, vorher};
    Solange still(m_baumStill);
    const QString pfad = knotenOrdner(knoten);
    const QStringList namen = unterordner(pfad);
    int i = 0;
    for (const QString& name : namen) {
        // Both sides are in the same order. Example: children a, c, d and folders a, b, d on disk:
        // a is kept, b is inserted before c, then c is deleted because it sorts before d, and d is
        // kept.
        while (i < knoten->childCount() && knoten->child(i)->text(0) != name &&
               kelvo::eintragVor(knoten->child(i)->text(0), name))
            delete knoten->takeChild(i);
        if (i < knoten->childCount() && knoten->child(i)->text(0) == name) {
            ++i;
            continue;
        }
        knoten->insertChild(i++, neuerKnoten(name, pfad + name + QLatin1Char('/')));
    }
    // Children after the last folder on disk are kept only while they are still folders.
    while (i < knoten->childCount()) {
        // A node shown because it was walked to (a hidden folder) stays while it exists.
        QTreeWidgetItem* k = knoten->child(i);
        if (QFileInfo(pfad + k->text(0)).isDir())
            ++i;
        else
            delete knoten->takeChild(i);
    }
    knoten->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* TForm1::kindSuchen(QTreeWidgetItem* knoten, const QString& teil)
{
    for (int i = 0; i < knoten->childCount(); ++i) {
        if (knoten->child(i)->text(0) == teil)
            return knoten->child(i);
    }
    // A folder the tree does not offer (a hidden one) gets a node when it is walked to, so
    // that the tree and the lists always show the same folder.
    const QString pfad = knotenOrdner(knoten) + teil;
    // "." and names beginning with ".." never get a node. A new node goes to its sorted place
    // among the children.
    if (!teil.startsWith(QLatin1String("..")) && teil != QLatin1String(".") &&
        QFileInfo(pfad).isDir()) {
        int zeile = 0;
        while (zeile < knoten->childCount() &&
               kelvo::eintragVor(knoten->child(zeile)->text(0), teil))
            ++zeile;
        auto* k = neuerKnoten(teil, pfad + QLatin1Char('/'));
        knoten->insertChild(zeile, k);
        return k;
    }
    // Names differing only in case: exact matches win above, so this is a typed name.
    const QString klein = teil.toLower();
    for (int i = 0; i < knoten->childCount(); ++i) {
        if (knoten->child(i)->text(0).toLower() == klein)
            return knoten->child(i);
    }
    return nullptr;
}

QString TForm1::knotenOrdner(const QTreeWidgetItem* knoten)
{
    const auto mitTrenner = [](const QString& text) {
        return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
    };
    // Example: "Urlaub" under "Bilder" under "/" gives "Urlaub/", then "Bilder/Urlaub/", then
    // "/Bilder/Urlaub/". The walk also stops at a node with empty text.
    QString ordner = mitTrenner(knoten->text(0));
    for (const QTreeWidgetItem* k = knoten->parent(); k; k = k->parent()) {
        ordner.prepend(mitTrenner(k->text(0)));
        if (k->text(0).isEmpty())
            break;
    }
    return ordner;
}

QString TForm1::baumOrdner() const
{
    // Empty when no node is selected.
    const QList<QTreeWidgetItem*> gewaehlt = ShellTreeView1->selectedItems();
    if (gewaehlt.isEmpty())
        return QString();
    return knotenOrdner(gewaehlt.first());
}

void TForm1::ordnerZeigen(const QString& ordner)
{
    QTreeWidgetItem* knoten = nullptr;
    {
        Solange still(m_baumStill);
        // Everything is collapsed first, so only the path to the target stays open. The early
        // return for an empty folder still restores the flag through Solange and lists nothing.
        ShellTreeView1->collapseAll();
        if (ordner.isEmpty())
            return;
        // The part up to and including the first '/' selects the top-level node, compared without
        // case. For "/home/x/" this is "/", the root node.
        const qsizetype trenner = ordner.indexOf(QLatin1Char('/'));
        if (trenner >= 0) {
            const QString laufwerk = ordner.left(trenner + 1).toLower();
            for (int i = 0; i < ShellTreeView1->topLevelItemCount(); ++i) {
                if (ShellTreeView1->topLevelItem(i)->text(0).toLower() == laufwerk) {
                    knoten = ShellTreeView1->topLevelItem(i);
                    break;
                }
            }
        }
        if (knoten) {
            knotenFuellen(knoten);
            knoten->setExpanded(true);
            QString rest = ordner.mid(trenner + 1);
            for (;;) {
                // The walk stops at the end of the path or at an empty part ("//"). A part without
                // a node is skipped, and the deepest node found becomes current.
                const qsizetype s = rest.indexOf(QLatin1Char('/'));
                if (s <= 0)
                    break;
                const QString teil = rest.left(s);
                rest.remove(0, s + 1);
                if (QTreeWidgetItem* kind = kindSuchen(knoten, teil)) {
                    knotenFuellen(kind);
                    kind->setExpanded(true);
                    knoten = kind;
                }
            }
            ShellTreeView1->setCurrentItem(knoten);
            ShellTreeView1->scrollToItem(knoten);
        } else {
            // No node for the folder: the current folder is then the remembered one.
            ShellTreeView1->clearSelection();
        }
    }
    // "/" is listed through its node. A path with no node is still listed when it is longer than
    // one character.
    if (ordner.size() > 1 || knoten)
        ordnerEinlesen(ordner);
}

void TForm1::ordnerEinlesen(const QString& ordner)
{
    DirectoryEdit1->setText(aktueller_Ordner());
    kelvo::Ordnerinhalt inhalt = kelvo::ordnerAuflisten(ordner, Sortierart);
    const qsizetype b = inhalt.bilder.size();
    const qsizetype t = inhalt.texte.size();
    // The lists are given the folder with its trailing separator.
    const QString gelistet = kelvo::mitTrenner(ordner);
    ListBox_Bild->setzen(std::move(inhalt.bilder), std::move(inhalt.bildnamen), gelistet);
    ListBox_Text->setzen(std::move(inhalt.texte), std::move(inhalt.textnamen), gelistet);
    m_zuletztGelistet = ordner;

    // The picture list's height comes from both counts and the window's height; the file list gets
    // the rest, at least 1 px.
    const int hoehe = kelvo::bildlistenHoehe(b, t, height());
    const int gesamt = S_horizontal->height() - S_horizontal->handleWidth();
    S_horizontal->setSizes({hoehe, qMax(1, gesamt - hoehe)});

    // Only the part after the last '/' of the stored path is looked up in the list. An empty name,
    // or one that is not listed, leaves the selection as it is.
    const auto wiederwaehlen = [](kelvo::Dateiliste* liste, const QString& schluessel) {
        const QString pfad = Einstellung_lesen(schluessel);
        const QString name = pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
        if (name.isEmpty())
            return;
        const int zeile = liste->zeileVonName(name);
        if (zeile >= 0)
            liste->setItemIndex(zeile);
    };
    wiederwaehlen(ListBox_Bild, schluesselLetztesBild);
    wiederwaehlen(ListBox_Text, kelvo::schluesselLetzteDatei);
}

QString TForm1::aktuelleDatei(bool bilder) const
{
    const int i = liste(bilder)->itemIndex();
    // No selection (-1) gives an empty name.
    return i < 0 ? QString() : liste(bilder)->dateiname(i);
}

int TForm1::anzahl(bool bilder) const
{
    return liste(bilder)->anzahl();
}

QString TForm1::listendatei(bool bilder, int zeile) const
{
    return liste(bilder)->dateiname(zeile);
}

int TForm1::aktuelleZeile(bool bilder) const
{
    return liste(bilder)->itemIndex();
}

void TForm1::setzeAktuelleZeile(bool bilder, int zeile)
{
    liste(bilder)->setItemIndex(zeile);
}

QStringList TForm1::ausgewaehlteDateien(bool bilder) const
{
    return liste(bilder)->ausgewaehlteDateinamen();
}

void TForm1::listeFokussieren(bool bilder)
{
    fokussieren(liste(bilder));
}

int TForm1::fensterbreite() const
{
    return width();
}

void TForm1::fenstereintragFreigeben(bool bilder)
{
    if (QAction* a = menuEintrag(bilder ? QStringLiteral("MI_bildfenster")
                                        : QStringLiteral("MI_textfenster")))
        a->setEnabled(true);
}

void TForm1::schliessen()
{
    close();
}

void TForm1::dateiOeffnen(const QString& pfad)
{
    Datei_oeffnen(pfad);
}

// ---- Navigation ----

void TForm1::ShellTreeView1Change()
{
    // The flag tells the click that follows this node change that the folder has already been
    // listed.
    Ordner_einlesen(aktueller_Ordner());
    m_klickHatGelistet = true;
}

void TForm1::ShellTreeView1Click()
{
    const QString ordner = aktueller_Ordner();
    Ordner_merken(ordner);
    DirectoryEdit1->setText(ordner);
    // The node change of this click has just listed the folder.
    if (!(m_klickHatGelistet && m_zuletztGelistet == ordner))
        Ordner_einlesen(ordner);
    // Reset after each click, so the next one starts from a fresh press.
    m_klickHatGelistet = false;
}

bool TForm1::ShellTreeView1KeyPress(const QString& zeichen)
{
    if (zeichen.isEmpty())
        return false;
    // Type-ahead covers only the top-level nodes and is case-sensitive. Returning true consumes
    // the key; otherwise the tree handles it itself.
    for (int i = 0; i < ShellTreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* k = ShellTreeView1->topLevelItem(i);
        if (k->text(0).startsWith(zeichen)) {
            ShellTreeView1->setCurrentItem(k);
            return true;
        }
    }
    return false;
}

void TForm1::ordnerWaehlen()
{
    // Kelvo's own folder dialog: hidden folders are not offered whatever the desktop's setting.
    QFileDialog dialog(this, QStringLiteral("Ordner auswählen"), DirectoryEdit1->text());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        DirectoryEdit1AcceptDirectory(dialog.selectedFiles().first());
}

void TForm1::DirectoryEdit1AcceptDirectory(const QString& ordner)
{
    DirectoryEdit1->setText(ordner);
    ordnerfeldUebernehmen(ordner);
}

void TForm1::DirectoryEdit1KeyDown()
{
    ordnerfeldUebernehmen(DirectoryEdit1->text());
}

void TForm1::ordnerfeldUebernehmen(const QString& ordner)
{
    // The typed path gets a trailing separator. aktueller_Ordner is read afterwards because the
    // tree may reach only part of a path that was typed.
    Ordner_zeigen(kelvo::mitTrenner(ordner));
    const QString aktuell = aktueller_Ordner();
    Ordner_merken(aktuell);
    // Ordner_zeigen has listed it already when the tree reached the folder.
    if (m_zuletztGelistet != aktuell)
        Ordner_einlesen(aktuell);
}

void TForm1::BB_aktualisierenClick()
{
    Ansicht_aktualisieren();
}

void TForm1::MI_aktualisierenClick()
{
    Ansicht_aktualisieren();
}

void TForm1::MI_akt2Click()
{
    // Cycles 0, 1, 2, 0 before the view is refreshed.
    Sortierart = Sortierart + 1;
    if (Sortierart > 2)
        Sortierart = 0;
    Ansicht_aktualisieren();
}

void TForm1::MI_eigeneDateienClick()
{
    // HOME wins; QDir::homePath is used only when HOME is empty.
    QString heim = qEnvironmentVariable("HOME");
    if (heim.isEmpty())
        heim = QDir::homePath();
    Ordner_zeigen(kelvo::mitTrenner(heim));
}

void TForm1::MI1_windowsClick()
{
    // The file manager is a convenience: when the desktop has none, nothing is said.
    plattform().dokumentOeffnen(QUrl::fromLocalFile(aktueller_Ordner()).toString());
}

// ---- Font size ----

void TForm1::B_plusClick()
{
    // The button toggles: "+" sets 14 pt, "-" sets 0, the default. The value is stored for the
    // next start, and Schrift_setzen swaps the label.
    const int groesse = B_plus->text() == QLatin1String("+") ? 14 : 0;
    Einstellung_schreiben(QStringLiteral("Schriftgroesse"), QString::number(groesse));
    Schrift_setzen(groesse);
}

void TForm1::Schrift_setzen(int groesse)
{
    m_schriftgroesse = groesse;
    const auto setzen = [groesse](QWidget* w) {
        QFont f = w->font();
        // 0 means the application's default size for that widget's class. The editor then gets 10
        // pt, through a service that may be unset.
        f.setPointSize(groesse > 0 ? groesse : QApplication::font(w).pointSize());
        w->setFont(f);
    };
    setzen(ShellTreeView1);
    setzen(ListBox_Bild);
    setzen(ListBox_Text);
    if (Form9info)
        Form9info->Schrift_setzen(groesse);
    if (const auto& editorschrift = kelvo::fensterdienste().editorschriftSetzen)
        editorschrift(groesse > 0 ? groesse : 10);
    B_plus->setText(groesse > 0 ? QStringLiteral("-") : QStringLiteral("+"));
}

// ---- Lists ----

void TForm1::ListBox_BildClick()
{
    // Nothing happens without entries or without a selection, and nothing for a file deleted since
    // the listing.
    if (ListBox_Bild->anzahl() == 0 || ListBox_Bild->itemIndex() < 0)
        return;
    const QString pfad = ListBox_Bild->pfad(ListBox_Bild->itemIndex());
    if (!QFileInfo::exists(pfad))
        return;
    // neu_laden is set before the preview service, if one is set, gets the path.
    neu_laden = true;
    if (const auto& vorschau = kelvo::fensterdienste().bildvorschauAnzeigen)
        vorschau(pfad);
}

void TForm1::ListBox_TextClick()
{
    if (ListBox_Text->anzahl() == 0 || ListBox_Text->itemIndex() < 0)
        return;
    const QString pfad = ListBox_Text->pfad(ListBox_Text->itemIndex());
    // The title shows the path, its size, four spaces and its date.
    setWindowTitle(pfad + Dateigroesse_Text(pfad) + QStringLiteral("    ") + Dateidatum_Text(pfad));
}

void TForm1::MI2_alleauswaehlen_bildClick()
{
    ListBox_Bild->alleAuswaehlen();
}

void TForm1::MI3_alleauswahelentextClick()
{
    ListBox_Text->alleAuswaehlen();
}

// ---- Windows ----

void TForm1::MI_bildfensterClick()
{
    // Looked up by object name, because this file does not know the preview window's class;
    // without such a window nothing happens.
    if (QWidget* w = fensterNamens(QStringLiteral("Form2kl"))) {
        kelvo::nachVorne(w);
    }
}

void TForm1::MI_textfensterClick()
{
    if (QWidget* w = fensterNamens(QStringLiteral("Form2HTML"))) {
        kelvo::nachVorne(w);
    }
}
