#pragma once
// The text and HTML editor: one document at a time in a QScintilla control, the strip of
// markup buttons, the (hidden) search strip and the editor's menu. The rules of documents and
// markup live in editor/*.h; this window keeps the control, the modified flag and the dialogs.
//
// For the main window: Datei_laden(pfad) shows a file, MI_neuhtmlClick(action or nullptr)
// starts a new document, show() brings the editor back (F11). The font size of the explorer
// reaches the editor through kelvo::fensterdienste() (core/explorer.h).

#include "editor/dokument.h"
#include "editor/markup.h"

#include <QDialog>
#include <QFont>
#include <QHash>

#include <memory>

class QAction;
class QCheckBox;
class QFile;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProcess;
class QPushButton;
class QToolButton;
class QsciLexer;
class QsciLexerCSS;
class QsciLexerHTML;
class QsciLexerJavaScript;
class QsciLexerPascal;
class TForm9pruefung;

namespace kelvo
{
class Editorfeld;
struct Pruefmeldung;
class Rechtschreibung;
} // namespace kelvo

class TForm2HTML : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2HTML(QWidget* parent = nullptr);
    ~TForm2HTML() override;

    QMenuBar* MainMenu1 = nullptr;

    QFrame* Panel2 = nullptr;
    QLabel* L_zeilen = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QCheckBox* CB_center = nullptr;

    QFrame* Panel1 = nullptr;
    QPushButton* B_suchen_x = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* B_suchenF3 = nullptr;
    QPushButton* B_suchen_next = nullptr;
    QPushButton* B_suchen_zuvor = nullptr;
    QLabel* L_anz = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit2 = nullptr;

    kelvo::Editorfeld* SynEdit1 = nullptr;
    QsciLexerHTML* SynHTMLSyn1 = nullptr;
    QsciLexerCSS* SynCssSyn1 = nullptr;
    QsciLexerPascal* SynPasSyn1 = nullptr;
    QsciLexerJavaScript* SynJScriptSyn1 = nullptr;

    // Started by the browser preview without waiting; ended with the window.
    QProcess* Browserprozess = nullptr;

    // The "Fenster" menu: two fixed entries, then one entry per document path.
    QMenu* MI_fenster = nullptr;

    // Menu entry (or menu) by its objectName; nullptr when there is none.
    QAction* menuEintrag(const QString& name) const;
    // The captions of the "Fenster" menu as the user reads them (fixed entries first).
    QStringList fensterliste() const;
    kelvo::Hervorhebung hervorhebung() const { return m_hervorhebung; }

    // The document routines the rest of the program calls.
    void Datei_laden(const QString& pfad);
    // The file's text as it is on disk (character references, blanks and the caret-line run
    // unconverted), for the main window's "Direkt einlesen". Like Datei_laden an unsaved text
    // is offered for saving first. A file that cannot be read (gone, no regular file, too
    // large for memory) is reported, and name and text stay as they were.
    void Datei_roh_laden(const QString& pfad);
    // sender: the menu entry that asked (MI_speichern, MI_speichernunter, MI_utf8) or none.
    // True when the text was written.
    bool Speichere_Html(const QAction* sender);
    // Offers to save a modified text before it is replaced. False when the user wanted it
    // saved and that did not happen (dialog cancelled, write failed): the text stays modified
    // and must not be replaced.
    bool Aenderungen_sichern();
    // The user has agreed to end the program with the text unsaved: the window closes with
    // it without asking again.
    void Aenderungen_verwerfen();
    // The text was changed since it was loaded or saved.
    bool Text_geaendert() const;
    // A signal ends the program: a modified text is kept in the recycle bin for the next
    // start (editor/wiederherstellung.h). False when it could not be written.
    bool Text_fuer_Wiederherstellung_sichern();
    // At start: offers each text kept at the last end, one question each; "Ja" shows it
    // under its document's name, modified, for the user to save.
    void Wiederherstellung_anbieten();
    void Fensterliste_ergaenzen(const QString& pfad);
    void Stylesheet_oeffnen(const QString& editordatei);
    // sender is the main window's MI_neuhtml, MI_neutext or MI_neuCSS, or nullptr (an
    // empty document without highlighting).
    // False when an unsaved text was kept (its saving failed or was cancelled).
    bool MI_neuhtmlClick(const QObject* sender = nullptr);
    // A generated page as a new document without highlighting; false (and nothing replaced)
    // when the user keeps an unsaved text.
    bool Seite_zeigen(const QString& text);
    // Font size of the editor text in points.
    void Schrift_setzen(int punkte);
    // A report of the main window becomes a new, unsaved document: a modified text is
    // offered for saving first (false, and nothing changed, when that fails), then the
    // document gets a new name, the window is emptied, placed, titled and shown.
    bool Bericht_beginnen(const QString& titel);
    // The report's whole text, set in one step.
    void Bericht_setzen(const QString& text);

    // The document in the own browser, one browser window at a time: an earlier one started
    // from here is ended first.
    void Browser_zeigen(const QString& pfad);
    // Page margin in cm for printing through the browser; kept for the run.
    QString Randbreite = QStringLiteral("2");
    // The page text of the document (a path, or empty or the new-document marker) written as
    // its preview file, with character references; its path, or empty after the failure was
    // reported. The file is removed at the end like the editor's own previews.
    QString Vorschau_schreiben(const QString& dokument, const QString& text);
    // Removes the preview files written beside documents (and "kelvotmp.html") at the end.
    void Vorschaudateien_entfernen();
    // The hunspell marks are on (MI_rechtschreibung checked) and the words marked now.
    bool rechtschreibungAn() const;
    QStringList markierteWoerter() const;
    // The window of the local HTML check; nullptr before the first check.
    TForm9pruefung* pruefung() const { return m_pruefung; }

    // The editor text and caret as the rules see them (lines joined by CR LF; 1-based line).
    QString editortext() const;
    int cursorzeile() const;

public slots:
    // Part of the window's own menu and buttons.
    void MI_speichernClick();
    void MI_tmpspeichernClick();
    void MenuItem3Click();
    void MI_fensterClick();
    void MI_dummyClick();
    void MI_neuClick();
    void MI_ansiClick();
    void MI_dateipfadClick();
    void MenuItem2Click();
    void MenuItem2MI_zug_cssClick();
    void MI_suchenClick();
    void B_suchen_xClick();
    // The search strip and the line tools.
    void B_suchen1Click();
    void B_suchen_nextClick();
    void B_suchen_zuvorClick();
    void Button1Click();
    void MI_ersetze_a_durch_bClick();
    void MItypo3Click();
    void MI_tab_leerzeichenClick();
    void MI_TabsClick();
    void MI_zeile_in_zwischenablClick();
    void MI_zwischenablagemitzeilenumbruchClick();
    void MI_ZeilenumbruchClick();
    void MI_inloeschpufferClick();
    void MI_gleicheZClick();
    void MI_ausschneidenClick();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void MenuItem6Click();
    void MenuItem14Click();
    void MenuItem13Click();
    void MI_h3Click();
    void MI_h4Click();
    void MI_brClick();
    void MI_bold_brClick();
    void MI_spaceClick();
    void MI_spanClick();
    void MI_span1Click();
    void MI_divClick();
    void MI_Div_brClick();
    void MenuItem15Click();
    void MI_align_centerClick();
    void MenuItem8Click();
    void MI_br_leerzeichenClick();
    void MI_Bild_einfuegenClick();
    void MI_sonntagClick();

    // Browser, outside checks and links of the caret line.
    void MI_im_browser_zeigenClick();
    void MI_standardbrowserClick();
    void MI_internetClick();
    void MI_InternetzuordnungstabelleClick();
    void MI_DruckenueberbrowserClick();
    void MI_validierungClick();
    void MI_rechtschreibungClick();
    void MI_QuelltextClick();
    void MI_Bild_zeigenClick();
    void MI_BildlinkClick();
    void MI_TextlinkClick();
    void MI_WeblinkClick();

    // Structure of the whole page, comparison, amounts, the template and the link overview.
    void MI_divstrukturierenClick();
    void Kopf_undFussClick();
    void MI_vergleichClick();
    void MI_addierenClick();
    void MI_vorlageClick();
    void MI_uebersichtClick();
    // The site check of the document's site, in its own window.
    void MI_seite_pruefenClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void bedienelementeErzeugen();
    void menuesErzeugen();
    void editorEinrichten();
    void SynEdit1Change();
    void SynEdit1Modified(int position, int art, int zeilenDazu);
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    void hervorhebungSetzen(kelvo::Hervorhebung h);
    void aussehenAnwenden();
    void zeilennummernBreite();
    void textSetzen(const QString& text);
    // The text as the control holds it (UTF-8, editor/kodierung.h escapes included).
    void textSetzen(const QByteArray& utf8);
    // The text decoded from a file into the control; false when memory ran out.
    bool textLaden(const std::function<QByteArrayView()>& naechstes, qsizetype laenge);
    void textGesetzt();
    void ladenMisslungen(const QString& pfad);
    void geaendertSetzen(bool geaendert);
    void aenderungsmarkenSpeichern();
    void fensterBemessen(int oben, int hoeheAbzug);
    // The save dialog; empty when cancelled.
    QString speicherpfadWaehlen(const QString& dateiname, const QString& ordner);
    // The whole text replaced as one undoable edit; the caret stays on its line.
    void ganzenTextErsetzen(const QString& text);
    void textfensterFreigeben();
    // Datei_laden and Datei_roh_laden up to opening the file (and reading it whole): false,
    // after saying so, when the text stays as it was.
    bool ladenVorbereiten(const QString& pfad, QByteArray& bytes);
    bool ladenVorbereiten(const QString& pfad, QFile& datei);
    // The text just set is the file pfad's, unmodified.
    void dokumentBenennen(const QString& pfad);

    // Finds the next line with the search text below or above the caret line.
    void suchenAb(bool abwaerts);
    // The whole text through a transform, as one undoable edit when it changed.
    void umformen(QByteArray (*umformung)(QByteArrayView));
    // The selection replaced by itself followed by the text.
    void nachAuswahlEinfuegen(const QString& text);

    // Replaces the selection as the markup command asks and places the caret.
    void einfuegen(const kelvo::Einfuegung& e);
    void markup(kelvo::Markupbefehl befehl);

    // The editor text as a page written to the preview file; its path, or empty after the
    // failure was reported.
    QString vorschauSchreiben();
    QString dokumentordner() const;
    QString caretzeilenText() const;
    void htmlPruefen();
    void pruefungZeigen(const QString& datei, const QList<kelvo::Pruefmeldung>& meldungen);
    void rechtschreibungMarkieren(int ersteZeile, int letzteZeile);
    void rechtschreibungLoeschen();
    void rechtschreibungKontextmenue(QMenu* menue, long position);

    // Preview files written in this run (key) and the document each shows; noted in the program
    // folder as well, for the next start after a crash.
    void vorschauMerken(const QString& datei, const QString& dokument);
    QHash<QString, QString> m_vorschaudateien;
    // Folder of the browser program started last: it writes "kelvoy.ini" there.
    QString m_browserordner;
    TForm9pruefung* m_pruefung = nullptr;
    QProcess* m_tidy = nullptr; // the HTML check while it runs
    std::unique_ptr<kelvo::Rechtschreibung> m_rechtschreibung;
    bool m_rechtschreibungAn = false;
    // Lines changed since the spelling marks were last set (-1: none).
    int m_rechtschreibungVon = -1;
    int m_rechtschreibungBis = -1;

    QFileDialog* m_speicherdialog = nullptr;
    QsciLexer* m_lexer = nullptr;
    kelvo::Hervorhebung m_hervorhebung = kelvo::Hervorhebung::Html;
    QFont m_schrift;
    bool m_zweitmonitor = false;
    // Programmatic text changes are no user edits.
    bool m_still = false;
    int m_nummernStellen = 0;
};

// Created once at start with the other windows, in their fixed order.
inline TForm2HTML* Form2HTML = nullptr;
