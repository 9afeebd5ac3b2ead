// The editor window: its controls, menu and editor control. The document handling is in
// tform2html_datei.cpp, the markup commands in tform2html_markup.cpp.

#include "editor/forms/tform2html.h"

#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/programm.h"
#include "editor/forms/editorfeld.h"
#include "editor/kodierung.h"
#include "editor/rechtschreibung.h"
#include "widgets/textfeld.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Menu texts mark mnemonics with "&"; the captions here are shown as written.
QString alsMenuetext(const QString& beschriftung)
{
    // Each "&" is doubled so the menu shows it literally. For example, the caption part "&nbsp;"
    // becomes "&&nbsp;" and is displayed as "&nbsp;". fensterliste undoes this when it reads the
    // texts back.
    QString t = beschriftung;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QMenu* neuesMenue(QMenuBar* leiste, const char* name, const QString& text)
{
    // The menu and its menu action both get the name. menuEintrag searches all QAction children by
    // name, so it can find a menu as well as an entry.
    auto* m = new QMenu(text, leiste);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    // Without this, menus do not show action tooltips, such as the hint on MI_vergleichen.
    m->setToolTipsVisible(true);
    leiste->addMenu(m);
    return m;
}

void trenner(QMenu* m, const char* name)
{
    // Separators are named as well, so they can be looked up by name like the entries.
    m->addSeparator()->setObjectName(QLatin1String(name));
}

QString schriftfamilie()
{
    // Courier New is used when it is installed; otherwise the system's fixed-width font is used.
    const QString courier = QStringLiteral("Courier New");
    if (QFontDatabase::families().contains(courier))
        return courier;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// The picture of the colour button: a coloured "A" over a colour bar.
QIcon farbSymbol()
{
    // A 20×20 transparent picture. The top 15 rows hold the letter and the bottom 5 rows hold the
    // colour bar.
    QPixmap bild(20, 20);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    const QColor farben[] = {QColor(230, 30, 30), QColor(30, 160, 30), QColor(30, 60, 220),
                             QColor(240, 190, 0)};
    // Four blocks 5 pixels wide, at x = 0, 5, 10 and 15, fill the full width of 20.
    for (int i = 0; i < 4; ++i)
        p.fillRect(i * 5, 15, 5, 5, farben[i]);
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(180, 0, 120));
    p.drawText(QRect(0, 0, 20, 15), Qt::AlignCenter, QStringLiteral("A"));
    return QIcon(bild);
}

} // namespace

TForm2HTML::TForm2HTML(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2HTML"));
    setWindowTitle(QStringLiteral("Text-Datei"));
    setWindowFlags(Qt::Window);
    resize(1100, 700);
    // The order matters here. editorEinrichten configures the SynEdit1 created by
    // bedienelementeErzeugen. menuesErzeugen needs that layout for setMenuBar and the editor's
    // command set to unbind keys.
    bedienelementeErzeugen();
    editorEinrichten();
    menuesErzeugen();

    // FormCreate
    Browserprozess = new QProcess(this);
    Browserprozess->setObjectName(QStringLiteral("Browserprozess"));
    // Lets other parts of the program change the editor's point size. FormDestroy clears this
    // callback again, so it is never called after the window is gone.
    kelvo::fensterdienste().editorschriftSetzen = [this](int punkte) { Schrift_setzen(punkte); };
}

TForm2HTML::~TForm2HTML()
{
    // Clears the callback, removes the preview files and stops a running browser process.
    FormDestroy();
}

void TForm2HTML::FormDestroy()
{
    kelvo::fensterdienste().editorschriftSetzen = nullptr;
    Vorschaudateien_entfernen();
    // Asks the process to end, waits up to 2 s, then kills it and waits up to 1 s more.
    if (Browserprozess && Browserprozess->state() != QProcess::NotRunning) {
        Browserprozess->terminate();
        if (!Browserprozess->waitForFinished(2000))
            Browserprozess->kill();
        Browserprozess->waitForFinished(1000);
    }
}

void TForm2HTML::bedienelementeErzeugen()
{
    // The window's column, from top to bottom: Panel2 with the markup buttons, Panel1 with the
    // hidden search strip, and the editor. The menu bar is attached to this layout later.
    auto* senkrecht = new QVBoxLayout(this);
    senkrecht->setContentsMargins(0, 0, 0, 0);
    senkrecht->setSpacing(0);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    QFont fett(QStringLiteral("Tahoma"), 13, QFont::Bold);
    Panel2->setFont(fett);
    auto* oben = new QHBoxLayout(Panel2);
    oben->setContentsMargins(4, 2, 4, 2);
    L_zeilen = new QLabel(QStringLiteral("Zeilen"), Panel2);
    L_zeilen->setObjectName(QStringLiteral("L_zeilen"));
    L_zeilen->setMinimumWidth(130);
    oben->addWidget(L_zeilen);
    // Tool buttons take no focus, so clicking one leaves the keyboard focus and caret in the
    // editor, where the markup commands act.
    const auto knopf = [this, oben](const char* name, const QString& text) {
        auto* b = new QToolButton(Panel2);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setMinimumSize(34, 28);
        b->setFocusPolicy(Qt::NoFocus);
        oben->addWidget(b);
        return b;
    };
    SpeedButton1 = knopf("SpeedButton1", QStringLiteral("F"));
    SpeedButton2 = knopf("SpeedButton2", QStringLiteral("K"));
    SpeedButton3 = knopf("SpeedButton3", QString());
    SpeedButton3->setIcon(farbSymbol());
    SpeedButton4 = knopf("SpeedButton4", QStringLiteral("h1"));
    SpeedButton5 = knopf("SpeedButton5", QStringLiteral("h2"));
    SpeedButton7 = knopf("SpeedButton7", QStringLiteral("h3"));
    SpeedButton8 = knopf("SpeedButton8", QStringLiteral("h4"));
    CB_center = new QCheckBox(QStringLiteral("center"), Panel2);
    CB_center->setObjectName(QStringLiteral("CB_center"));
    CB_center->setFocusPolicy(Qt::NoFocus);
    oben->addSpacing(8);
    oben->addWidget(CB_center);
    oben->addStretch(1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2HTML::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm2HTML::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm2HTML::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm2HTML::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm2HTML::SpeedButton5Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm2HTML::SpeedButton7Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TForm2HTML::SpeedButton8Click);
    senkrecht->addWidget(Panel2);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setToolTip(QStringLiteral("Anzahl der Fundstellen"));
    auto* suche = new QHBoxLayout(Panel1);
    suche->setContentsMargins(4, 2, 4, 2);
    const auto suchknopf = [this, suche](const char* name, const QString& text) {
        auto* b = new QPushButton(text, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        suche->addWidget(b);
        return b;
    };
    B_suchen_x = suchknopf("B_suchen_x", QStringLiteral("X"));
    B_suchen_x->setMaximumWidth(30);
    Edit1 = textfeld(Panel1, QStringLiteral("Edit1"));
    // Stretch 2 lets the two text fields take most of the strip's spare width.
    suche->addWidget(Edit1, 2);
    B_suchenF3 = suchknopf("B_suchenF3", QStringLiteral("OK"));
    // As the default button, OK runs the search when Enter is pressed in the strip.
    B_suchenF3->setDefault(true);
    B_suchen_next = suchknopf("B_suchen_next", QStringLiteral("u"));
    B_suchen_next->setMaximumWidth(30);
    B_suchen_zuvor = suchknopf("B_suchen_zuvor", QStringLiteral("o"));
    B_suchen_zuvor->setMaximumWidth(30);
    L_anz = new QLabel(QStringLiteral("Anzahl"), Panel1);
    L_anz->setObjectName(QStringLiteral("L_anz"));
    suche->addWidget(L_anz);
    Button1 = suchknopf("Button1", QStringLiteral("Ersetzte alle Vorkommen durch"));
    Edit2 = textfeld(Panel1, QStringLiteral("Edit2"));
    suche->addWidget(Edit2, 2);
    connect(B_suchen_x, &QPushButton::clicked, this, &TForm2HTML::B_suchen_xClick);
    connect(B_suchenF3, &QPushButton::clicked, this, &TForm2HTML::B_suchen1Click);
    connect(B_suchen_next, &QPushButton::clicked, this, &TForm2HTML::B_suchen_nextClick);
    connect(B_suchen_zuvor, &QPushButton::clicked, this, &TForm2HTML::B_suchen_zuvorClick);
    connect(Button1, &QPushButton::clicked, this, &TForm2HTML::Button1Click);
    // The search strip stays hidden until a search is opened.
    Panel1->hide();
    senkrecht->addWidget(Panel1);

    SynEdit1 = new kelvo::Editorfeld(this);
    // Stretch 1 gives the editor all remaining height.
    senkrecht->addWidget(SynEdit1, 1);
}

void TForm2HTML::editorEinrichten()
{
    // The font starts at 13 points. Schrift_setzen changes only the size later.
    m_schrift = QFont(schriftfamilie(), 13);
    m_schrift.setStyleHint(QFont::Monospace);
    m_schrift.setFixedPitch(true);

    SynEdit1->setUtf8(true);
    // New line breaks are CR LF.
    SynEdit1->setEolMode(QsciScintilla::EolWindows);
    SynEdit1->setAutoIndent(true);
    SynEdit1->setTabWidth(8);
    SynEdit1->setMarginType(kelvo::Editorfeld::randNummern, QsciScintilla::NumberMargin);
    SynEdit1->setMarginLineNumbers(kelvo::Editorfeld::randNummern, true);
    SynEdit1->setMarginType(kelvo::Editorfeld::randSymbole, QsciScintilla::SymbolMargin);
    SynEdit1->setMarginWidth(kelvo::Editorfeld::randSymbole, 18);
    // Mask 0xFFF covers markers 0–11: bookmarks 0–9 plus markeGeaendert (10) and markeGespeichert
    // (11). Other markers are not drawn in this margin.
    SynEdit1->setMarginMarkerMask(kelvo::Editorfeld::randSymbole, 0xFFF);
    SynEdit1->setFolding(QsciScintilla::BoxedTreeFoldStyle, kelvo::Editorfeld::randFalten);
    SynEdit1->setWhitespaceVisibility(QsciScintilla::WsVisible);
    // Tabs are drawn as a long arrow, next to the visible spaces.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTABDRAWMODE, 1L /* long arrow */);
    SynEdit1->setWhitespaceForegroundColor(QColor(150, 150, 150));

    // Bytes that are not UTF-8 are held as escape code points (editor/kodierung.h); show each
    // as its byte value, as a hex editor would.
    for (int b = 0x80; b <= 0xFF; ++b) {
        // For each byte 0x80–0xFF, the two-unit escape pair that holds it in the text is encoded
        // to UTF-8. That sequence is then registered to be drawn as a replacement text.
        const QChar paar[2] = {QChar(kelvo::utf8::escapeHoch),
                               QChar(kelvo::utf8::escapeTiefBasis + b)};
        const QByteArray zeichen = QString(paar, 2).toUtf8();
        // number(b, 16) is lower case, so toUpper is needed. For example, b = 0xE4 gives "e4",
        // then "E4", and the byte is shown as "xE4".
        const QByteArray darstellung = "x" + QByteArray::number(b, 16).toUpper();
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETREPRESENTATION, zeichen.constData(),
                                darstellung.constData());
    }

    // All four lexers are created once and owned by the window. hervorhebungSetzen only switches
    // which one is attached.
    SynHTMLSyn1 = new QsciLexerHTML(this);
    SynHTMLSyn1->setObjectName(QStringLiteral("SynHTMLSyn1"));
    SynCssSyn1 = new QsciLexerCSS(this);
    SynCssSyn1->setObjectName(QStringLiteral("SynCssSyn1"));
    SynPasSyn1 = new QsciLexerPascal(this);
    SynPasSyn1->setObjectName(QStringLiteral("SynPasSyn1"));
    SynJScriptSyn1 = new QsciLexerJavaScript(this);
    SynJScriptSyn1->setObjectName(QStringLiteral("SynJScriptSyn1"));
    // Empty lines stay outside the folded block above them.
    SynHTMLSyn1->setFoldCompact(false);
    SynCssSyn1->setFoldCompact(false);
    SynPasSyn1->setFoldCompact(false);
    SynJScriptSyn1->setFoldCompact(false);

    // textChanged updates the line count and the saved flag. SCN_MODIFIED delivers the position,
    // the kind of change and the lines added, for the change marks and the spelling check.
    connect(SynEdit1, &QsciScintilla::textChanged, this, &TForm2HTML::SynEdit1Change);
    connect(SynEdit1, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int art, const char*, int, int zeilenDazu, int, int, int, int,
                   int) { SynEdit1Modified(position, art, zeilenDazu); });
    // Escape in the editor goes through close(), so it reaches closeEvent and its questions about
    // unsaved text.
    connect(SynEdit1, &kelvo::Editorfeld::escape, this, &QWidget::close);
    connect(SynEdit1, &kelvo::Editorfeld::suchen, this, &TForm2HTML::MI_suchenClick);

    // The editor has no lexer attached yet, so this call always reaches aussehenAnwenden and
    // applies the first fonts and colours.
    hervorhebungSetzen(kelvo::Hervorhebung::Html);
}

void TForm2HTML::menuesErzeugen()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // setMenuBar places the bar above all widgets of the window's layout.
    layout()->setMenuBar(MainMenu1);

    // An entry whose command comes with a later part of the editor stays disabled.
    using Slot = void (TForm2HTML::*)();
    // Captions are escaped with alsMenuetext. A shortcut is set only when one is given. An entry
    // without a slot is added but disabled.
    const auto eintrag = [this](QMenu* m, const char* name, const QString& text, Slot slot,
                                const QKeySequence& kuerzel = QKeySequence()) {
        QAction* a = m->addAction(alsMenuetext(text));
        a->setObjectName(QLatin1String(name));
        if (!kuerzel.isEmpty())
            a->setShortcut(kuerzel);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        else
            a->setEnabled(false);
        return a;
    };

    QMenu* m = neuesMenue(MainMenu1, "MI_datei", QStringLiteral("Datei"));
    eintrag(m, "MI_ansi",
            QStringLiteral(
                "Die Datei als Ansi-Datei darstellen (falls äöü etc. nur als ??? erscheinen)"),
            &TForm2HTML::MI_ansiClick);
    eintrag(m, "MenuItem2MI_zug_css", QStringLiteral("Lade zugehörige CSS-Datei"),
            &TForm2HTML::MenuItem2MI_zug_cssClick);
    eintrag(m, "MI_im_browser_zeigen", QStringLiteral("Im eigenen Browser zeigen"),
            &TForm2HTML::MI_im_browser_zeigenClick, QKeySequence(Qt::Key_F9));
    eintrag(m, "MI_standardbrowser", QStringLiteral("Im Standardwebbrowser zeigen"),
            &TForm2HTML::MI_standardbrowserClick);
    eintrag(m, "MI_internet", QStringLiteral("Internet zeigen"), &TForm2HTML::MI_internetClick);
    eintrag(m, "MI_Internetzuordnungstabelle", QStringLiteral("Internetzuordnungstabelle zeigen"),
            &TForm2HTML::MI_InternetzuordnungstabelleClick);
    eintrag(m, "MI_vorlage", QStringLiteral("Als Vorlage in extra Fenster zuoberst"),
            &TForm2HTML::MI_vorlageClick);
    eintrag(m, "MI_speichern", QStringLiteral("Speichern"), &TForm2HTML::MI_speichernClick,
            QKeySequence(Qt::CTRL | Qt::Key_S));
    eintrag(m, "MI_speichernunter", QStringLiteral("Speichern unter ..."),
            &TForm2HTML::MI_speichernClick);
    eintrag(m, "MI_utf8", QStringLiteral("Speichern als UTF-8 unter ...."),
            &TForm2HTML::MI_speichernClick);
    eintrag(m, "MI_tmpspeichern", QStringLiteral("Temporär speichern"),
            &TForm2HTML::MI_tmpspeichernClick, QKeySequence(Qt::ALT | Qt::Key_S));
    eintrag(m, "MI_Druckenueberbrowser", QStringLiteral("Drucken über Browser"),
            &TForm2HTML::MI_DruckenueberbrowserClick);
    eintrag(m, "MenuItem3", QStringLiteral("Beenden"), &TForm2HTML::MenuItem3Click,
            QKeySequence(Qt::ALT | Qt::Key_F4));

    MI_fenster = neuesMenue(MainMenu1, "MI_fenster", QStringLiteral("Fenster"));
    eintrag(MI_fenster, "MI_Quelltext", QStringLiteral("Quelltext des kelvo-Browsers"),
            &TForm2HTML::MI_QuelltextClick);
    eintrag(MI_fenster, "MI_neu", QStringLiteral("Neu..."), &TForm2HTML::MI_neuClick);
    connect(MI_fenster, &QMenu::aboutToShow, this, &TForm2HTML::MI_fensterClick);

    m = neuesMenue(MainMenu1, "MenuItem5", QStringLiteral("Suchen"));
    QAction* suchen = eintrag(m, "MI_suchen", QStringLiteral("Suche ..."),
                              &TForm2HTML::MI_suchenClick, QKeySequence(Qt::Key_F3));
    // F3 and Ctrl+F both open the search. Ctrl+F typed inside the editor also arrives as the
    // editor's suchen signal.
    suchen->setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_F)});

    m = neuesMenue(MainMenu1, "MenuItem7", QStringLiteral("Einfügen/Ausgewähltes ..."));
    eintrag(m, "MI_zeile_in_zwischenabl", QStringLiteral("ganze Zeile in die Zwischenablage"),
            &TForm2HTML::MI_zeile_in_zwischenablClick);
    eintrag(m, "MI_space",
            QStringLiteral("◊  (Erzwungenes Leerzeichen, wird als \"&nbsp;\" HTML-konform "
                           "abgespeichert)"),
            &TForm2HTML::MI_spaceClick, QKeySequence(Qt::CTRL | Qt::Key_P));
    eintrag(m, "MI_br",
            QStringLiteral("<br> (Neue Zeile. Wird eingefügt, falls nichts ausgewählt, sonst ...)"),
            &TForm2HTML::MI_brClick, QKeySequence(Qt::CTRL | Qt::Key_B));
    // MI_br and MI_b both run MI_brClick on Ctrl+B.
    QAction* fett = eintrag(m, "MI_b", QStringLiteral("... in \"<b>...</b>\" einschließen (fett)"),
                            &TForm2HTML::MI_brClick, QKeySequence(Qt::CTRL | Qt::Key_B));
    // Both entries run the same command; one active binding keeps Ctrl+B unambiguous.
    fett->setShortcutContext(Qt::WidgetShortcut);
    eintrag(m, "MenuItem6",
            QStringLiteral("... in \"<i>...</i>\" einschließen (kursiv, engl. italic)"),
            &TForm2HTML::MenuItem6Click);
    trenner(m, "MenuItem11");
    eintrag(m, "MI_bold_br", QStringLiteral("... in \"<br><b>...</b>\" einschließen"),
            &TForm2HTML::MI_bold_brClick, QKeySequence(Qt::CTRL | Qt::Key_R));
    eintrag(m, "MI_span", QStringLiteral("Farbe/Größe etc."), &TForm2HTML::MI_spanClick,
            QKeySequence(Qt::CTRL | Qt::Key_G));
    eintrag(m, "MI_span1", QStringLiteral("... in \"<span ...>...</span>\" einschließen"),
            &TForm2HTML::MI_span1Click);
    eintrag(m, "MI_div", QStringLiteral("... in \"<div ...>...</div>\" einschließen"),
            &TForm2HTML::MI_divClick, QKeySequence(Qt::CTRL | Qt::Key_D));
    eintrag(m, "MI_Div_br", QStringLiteral("... in \"<div ...>...</div<br>\" einschließen"),
            &TForm2HTML::MI_Div_brClick, QKeySequence(Qt::CTRL | Qt::Key_I));
    eintrag(m, "MenuItem15",
            QStringLiteral(
                "... in \"<li>...</li>\" einschließen. (Vor <li> wird <ul> ...</ul> gesetzt)"),
            &TForm2HTML::MenuItem15Click, QKeySequence(Qt::CTRL | Qt::Key_L));
    eintrag(m, "MenuItem14", QStringLiteral("... in \"<h1>...</h1>\" einschließen"),
            &TForm2HTML::MenuItem14Click);
    eintrag(m, "MenuItem13", QStringLiteral("... in \"<h2>...</h2>\" einschließen"),
            &TForm2HTML::MenuItem13Click);
    eintrag(m, "MI_h3", QStringLiteral("... in \"<h3>...</h3>\" einschließen"),
            &TForm2HTML::MI_h3Click);
    eintrag(m, "MI_h4", QStringLiteral("... in \"<h4>...</h4>\" einschließen"),
            &TForm2HTML::MI_h4Click);
    eintrag(m, "MI_align_center", QStringLiteral("align=\"center\""),
            &TForm2HTML::MI_align_centerClick);
    trenner(m, "MenuItem12");
    eintrag(m, "MI_zwischenablagemitzeilenumbruch",
            QStringLiteral("Zwischenablage mit Zeilenumbruch einfügen"),
            &TForm2HTML::MI_zwischenablagemitzeilenumbruchClick);
    eintrag(m, "MI_Zeilenumbruch",
            QStringLiteral("Zwischenablage mit \"<br>\" für jeden Zeilumbruch einfügen"),
            &TForm2HTML::MI_ZeilenumbruchClick);
    eintrag(m, "MI_Bild_einfuegen", QStringLiteral("Bild(er) einfügen"),
            &TForm2HTML::MI_Bild_einfuegenClick);
    eintrag(m, "MI_Bild_zeigen",
            QStringLiteral("Bild zeigen, wenn ausgewähltes \"xyz.jpg\" etc. ist."),
            &TForm2HTML::MI_Bild_zeigenClick);
    eintrag(m, "MI_sonntag", QStringLiteral("\"Sonntag\", \"Montag\" ... fett"),
            &TForm2HTML::MI_sonntagClick);
    eintrag(
        m, "MenuItem8",
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        &TForm2HTML::MenuItem8Click);

    m = neuesMenue(MainMenu1, "MenuItem9", QStringLiteral("Bild/Datei zeigen"));
    eintrag(m, "MI_uebersicht", QStringLiteral("Übersicht über alle Links (Bilder, HTML etc.)"),
            &TForm2HTML::MI_uebersichtClick);
    eintrag(m, "MI_Bildlink", QStringLiteral("Wenn Cursor in Zeile mit Bild-Link"),
            &TForm2HTML::MI_BildlinkClick);
    eintrag(m, "MI_Textlink", QStringLiteral("Wenn Cursor in Zeile mit Text-Link"),
            &TForm2HTML::MI_TextlinkClick);
    eintrag(m, "MI_Weblink", QStringLiteral("Wenn Cursor in Zeile mit Weblink"),
            &TForm2HTML::MI_WeblinkClick);

    m = neuesMenue(MainMenu1, "MI_extras", QStringLiteral("Extras"));
    eintrag(m, "MI_inloeschpuffer", QStringLiteral("Löschpuffer"),
            &TForm2HTML::MI_inloeschpufferClick);
    eintrag(m, "MI_divstrukturieren", QStringLiteral("Mache aus \"<div\" <!-- n --><div\""),
            &TForm2HTML::MI_divstrukturierenClick);
    eintrag(m, "MI_tab_leerzeichen", QStringLiteral("Ersetzte Tab durch Leerzeichen"),
            &TForm2HTML::MI_tab_leerzeichenClick);
    eintrag(m, "MI_br_leerzeichen", QStringLiteral("Jede Zeile mit <br> beginnen"),
            &TForm2HTML::MI_br_leerzeichenClick);
    trenner(m, "MenuItem4");
    eintrag(m, "Kopf_undFuss",
            QStringLiteral("bis <!-- text --> 000kopf.txt . Ab <!-- /text --> 000fuss.txt"),
            &TForm2HTML::Kopf_undFussClick);
    eintrag(m, "MI_ersetze_a_durch_b", QStringLiteral("Ersetze a durch b (siehe Quelletext)"),
            &TForm2HTML::MI_ersetze_a_durch_bClick);
    eintrag(m, "MI_gleicheZ", QStringLiteral("Gleiche Zeilen suchen"),
            &TForm2HTML::MI_gleicheZClick);
    eintrag(m, "MI_validierung", QStringLiteral("HTML/CSS-Validierung"),
            &TForm2HTML::MI_validierungClick);
    eintrag(m, "MI_seite_pruefen", QStringLiteral("Webseite prüfen"),
            &TForm2HTML::MI_seite_pruefenClick);
    eintrag(m, "MI_dateipfad", QStringLiteral("Dateipfad in die Zwischenablage"),
            &TForm2HTML::MI_dateipfadClick);
    // Opens the clipboard store window. The editor's undo keeps Ctrl+Z (the control claims
    // the key before any menu binding).
    QAction* ablage = eintrag(m, "MenuItem2", QStringLiteral("Zwischenablage zwischenspeichern"),
                              &TForm2HTML::MenuItem2Click, QKeySequence(Qt::CTRL | Qt::Key_Z));
    ablage->setShortcutContext(Qt::WidgetShortcut);
    eintrag(m, "MI_Tabs", QStringLiteral("Tabs zu Leerzeichen"), &TForm2HTML::MI_TabsClick);
    eintrag(m, "MItypo3", QStringLiteral("◊  zu Et_nbsp;"), &TForm2HTML::MItypo3Click);
    eintrag(m, "MI_ausschneiden", QStringLiteral("Rechteck im Ausgewählten ausschneiden/einfügen"),
            &TForm2HTML::MI_ausschneidenClick);
    eintrag(m, "MI_addieren", QStringLiteral("Betrag addieren"), &TForm2HTML::MI_addierenClick,
            QKeySequence(Qt::Key_F4));
    // setCheckable lets the entry show whether the spelling check is on.
    eintrag(m, "MI_rechtschreibung", QStringLiteral("Rechtschreibung überprüfen"),
            &TForm2HTML::MI_rechtschreibungClick)
        ->setCheckable(true);
    QAction* vergleichen =
        eintrag(m, "MI_vergleichen", QStringLiteral("Datei 1 und Datei 2 vergleichen"),
                &TForm2HTML::MI_vergleichClick);
    vergleichen->setToolTip(
        QStringLiteral("Zuvor evtl. Neustart notwendig.\r\nDann Datei 1 und Datei 2 einlesen."));
    // The status tip repeats the tooltip text.
    vergleichen->setStatusTip(vergleichen->toolTip());

    // The menu's keys win over the editor control's own bindings of the same keys (its line
    // cut on Ctrl+L, duplicate on Ctrl+D); undo keeps Ctrl+Z.
    for (QAction* a : findChildren<QAction*>()) {
        // Entries with a widget-only shortcut (MI_b, MenuItem2) are skipped, so the editor keeps
        // its own binding for those keys, such as undo on Ctrl+Z.
        if (a->shortcutContext() == Qt::WidgetShortcut)
            continue;
        for (const QKeySequence& k : a->shortcuts()) {
            // Only the first key of a sequence is compared. Every shortcut set above is a single
            // key.
            const int taste = k[0].toCombined();
            // Each pass clears whichever of the command's two bindings uses the key. The loop ends
            // once no standard command is bound to it any more.
            while (QsciCommand* befehl = SynEdit1->standardCommands()->boundTo(taste)) {
                if (befehl->key() == taste)
                    befehl->setKey(0);
                if (befehl->alternateKey() == taste)
                    befehl->setAlternateKey(0);
            }
        }
    }
}

QAction* TForm2HTML::menuEintrag(const QString& name) const
{
    // This is a linear search over every action below the window, including menu actions. It
    // returns the first action with the name, or nullptr if none has it.
    for (QAction* a : findChildren<QAction*>()) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

QStringList TForm2HTML::fensterliste() const
{
    QStringList texte;
    for (const QAction* a : MI_fenster->actions()) {
        QString t = a->text();
        // Reverses the doubling done by alsMenuetext. For example, "A && B" becomes "A & B".
        texte.append(t.replace(QStringLiteral("&&"), QStringLiteral("&")));
    }
    return texte;
}

// ---- Look ----

void TForm2HTML::hervorhebungSetzen(kelvo::Hervorhebung h)
{
    using H = kelvo::Hervorhebung;
    // For Keine the pointer stays null, so the editor runs without a lexer, using plain font and
    // colours.
    QsciLexer* neu = nullptr;
    switch (h) {
    case H::Html:
        neu = SynHTMLSyn1;
        break;
    case H::Css:
        neu = SynCssSyn1;
        break;
    case H::Pascal:
        neu = SynPasSyn1;
        break;
    case H::JavaScript:
        neu = SynJScriptSyn1;
        break;
    case H::Keine:
        break;
    }
    // The requested mode is stored even when the lexer stays the same.
    m_hervorhebung = h;
    // Attaching a lexer colours the whole text at once; keep the one attached.
    if (neu == m_lexer && SynEdit1->lexer() == neu)
        return;
    m_lexer = neu;
    aussehenAnwenden();
}

void TForm2HTML::aussehenAnwenden()
{
    // When m_zweitmonitor is set the paper is pale yellow; otherwise it is white.
    const QColor papier = m_zweitmonitor ? QColor(255, 255, 170) : QColor(Qt::white);
    // All four lexers are restyled, not only the attached one, so each switch finds the current
    // font and paper already set.
    for (QsciLexer* l :
         std::initializer_list<QsciLexer*>{SynHTMLSyn1, SynCssSyn1, SynPasSyn1, SynJScriptSyn1}) {
        l->setDefaultFont(m_schrift);
        l->setDefaultPaper(papier);
        // Keep each style's weight and slant; family and size are the editor's.
        for (int stil = 0; stil < 128; ++stil) {
            if (l->description(stil).isEmpty())
                continue;
            QFont f = m_schrift;
            const QFont vorgabe = l->defaultFont(stil);
            f.setBold(vorgabe.bold());
            f.setItalic(vorgabe.italic());
            l->setFont(f, stil);
        }
        // Style -1 sets the paper of every style at once, including those skipped above.
        l->setPaper(papier, -1);
    }
    SynEdit1->setLexer(m_lexer);
    // With no lexer, the editor's own font, paper and text colour take the place of the lexer's
    // styles.
    if (!m_lexer) {
        SynEdit1->setFont(m_schrift);
        SynEdit1->setPaper(papier);
        SynEdit1->setColor(Qt::black);
    }
    SynEdit1->setMarginsFont(m_schrift);
    // Folding properties and the fold margin are set again after every lexer change, since a newly
    // attached lexer does not carry them over.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "1");
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold.html", "1");
    SynEdit1->setFolding(QsciScintilla::BoxedTreeFoldStyle, kelvo::Editorfeld::randFalten);
    // Resetting the stored digit count makes zeilennummernBreite measure again with the new margin
    // font, even if the line count has not changed.
    m_nummernStellen = 0;
    zeilennummernBreite();
}

void TForm2HTML::zeilennummernBreite()
{
    // The width follows the number of digits in the line count. For example, 1234 lines gives 4
    // digits and a margin as wide as "00000". Any count below 1000 uses the minimum of 3 digits,
    // so "0000".
    const int stellen = int(QString::number(SynEdit1->lines()).size());
    // The margin is measured again only when the digit count changes, not on every edit.
    if (stellen == m_nummernStellen)
        return;
    m_nummernStellen = stellen;
    SynEdit1->setMarginWidth(kelvo::Editorfeld::randNummern,
                             QString(std::max(stellen, 3) + 1, QLatin1Char('0')));
}

void TForm2HTML::Schrift_setzen(int punkte)
{
    // A size of zero or below falls back to 10 points.
    m_schrift.setPointSize(punkte > 0 ? punkte : 10);
    aussehenAnwenden();
}

// ---- Events ----

void TForm2HTML::SynEdit1Change()
{
    // The line label and the number margin follow every change. m_still keeps a change made while
    // it is set, such as a load, from marking the text as unsaved.
    L_zeilen->setText(kelvo::zeilenText(SynEdit1->lines()));
    zeilennummernBreite();
    if (!m_still)
        gespeichert = false;
}

void TForm2HTML::SynEdit1Modified(int position, int art, int zeilenDazu)
{
    // Only inserts and deletes count. Style or marker changes do not, and nothing is marked while
    // m_still is set.
    if (m_still ||
        !(art & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
        return;
    const int zeile =
        int(SynEdit1->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(position)));
    SynEdit1->zeilenMarkieren(zeile, 1 + std::max(zeilenDazu, 0));
    if (!m_rechtschreibungAn)
        return;
    // The marks are set again after the change: not while the control reports it.
    const bool geplant = m_rechtschreibungVon >= 0;
    m_rechtschreibungVon = geplant ? std::min(m_rechtschreibungVon, zeile) : zeile;
    m_rechtschreibungBis = std::max(m_rechtschreibungBis, zeile + std::max(zeilenDazu, 0));
    // Only the first change of a batch queues the timer. The zero delay runs it after the control
    // has finished reporting.
    if (!geplant)
        QTimer::singleShot(0, this, [this] {
            const int von = m_rechtschreibungVon;
            const int bis = m_rechtschreibungBis;
            // The range is reset before marking, so a change made while marking starts a new batch
            // instead of being lost.
            m_rechtschreibungVon = m_rechtschreibungBis = -1;
            rechtschreibungMarkieren(von, bis);
        });
}

void TForm2HTML::keyPressEvent(QKeyEvent* e)
{
    // Escape in the search strip ends the search; elsewhere it closes the window.
    if (e->key() == Qt::Key_Escape && Panel1->isVisible() && Panel1->isAncestorOf(focusWidget())) {
        B_suchen_xClick();
        return;
    }
    // Other keys go to QDialog, which turns Escape into reject(), and reject() here calls close().
    QDialog::keyPressEvent(e);
}

void TForm2HTML::reject()
{
    // Every way of closing goes through the close handlers (questions about unsaved text).
    close();
}

void TForm2HTML::closeEvent(QCloseEvent* e)
{
    // The close query runs before the close handling. The event is then accepted regardless of
    // their outcome.
    FormCloseQuery();
    FormClose();
    // QDialog's own handling would call reject() again.
    e->accept();
}
