#pragma once
// The main window: the explorer from which everything starts. A folder tree on the left, the
// pictures of the chosen folder above and its other files below, a small tool bar on top, the
// main menu and three context menus.

#include "core/explorer.h"
#include "core/ordner.h"
#include "widgets/dateiliste.h"

#include <QImage>
#include <QMainWindow>

#include <functional>

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvo
{
class Stapellauf;
enum class Vormerkart;
} // namespace kelvo

class TForm1 : public QMainWindow, private kelvo::Explorer
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* PM_bild = nullptr;
    QMenu* PM_text = nullptr;
    QMenu* PopupMenu1 = nullptr;

    QFrame* P_oben = nullptr;
    QToolButton* BB_aktualisieren = nullptr;
    QPushButton* B_plus = nullptr;
    QLabel* L_ordnersuchen = nullptr;
    QLineEdit* DirectoryEdit1 = nullptr;
    // The field's button that opens the folder dialog.
    QAction* DirectoryEdit1_Knopf = nullptr;

    QSplitter* S_vertikal = nullptr;
    QWidget* P_links = nullptr;
    QTreeWidget* ShellTreeView1 = nullptr;
    QWidget* P_rechts = nullptr;
    QSplitter* S_horizontal = nullptr;
    kelvo::Dateiliste* ListBox_Bild = nullptr;
    kelvo::Dateiliste* ListBox_Text = nullptr;
    // Shown while a batch runs, with the name of the file being handled.
    QLabel* P_unsichtbar = nullptr;

    QTimer* Timer1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

    // Width of P_rechts, remembered at every resize of the window.
    int Breite_rechts = 0;

    // True while this instance is a further instance (light-yellow top panel).
    bool istWeitereInstanz() const;

    // Menu entry (or menu) by its name; nullptr when there is none.
    QAction* menuEintrag(const QString& name) const;

    // Font size of the tree, the lists, the information window and the editor; 0 is the
    // default size.
    void Schrift_setzen(int groesse);
    int schriftgroesse() const { return m_schriftgroesse; }

    // The search text of "Dateien suchen", offered again at the next search of this run.
    QString Suchtext;

public slots:
    void MI_weiterinstanzClick();
    void MI_textextraClick();
    void MI_beendenClick();
    void MI_merkzettelClick();
    void MI_P_hilfeClick();
    void MI_pascaldateienClick();
    void MI_neueInstanzClick();
    void Timer1Timer();

    void ShellTreeView1Change();
    void ShellTreeView1Click();
    void DirectoryEdit1AcceptDirectory(const QString& ordner);
    void DirectoryEdit1KeyDown();
    void BB_aktualisierenClick();
    void MI_aktualisierenClick();
    void MI_akt2Click();
    void MI_eigeneDateienClick();
    void MI1_windowsClick();
    void B_plusClick();
    // The splitter is dragged to put P_links at this width.
    void S_vertikalMoved(int links);
    void ListBox_BildClick();
    void ListBox_TextClick();
    void MI2_alleauswaehlen_bildClick();
    void MI3_alleauswahelentextClick();
    void MI_bildfensterClick();
    void MI_textfensterClick();

    // Marked files. The paste handlers copy, unless the menu entry that raised them is the
    // one that moves.
    void MI2_bild_vormClick();
    void MI3_txtvormClick();
    void MI_allevormerkenClick();
    void MI2_bildeinfuegenClick();
    void MI_vorgemerktetxteinfuegenClick();
    void MI_einfuegenClick();

    // File commands of the two lists.
    void ListBox_TextDblClick();
    void MI_DateioeffnenClick();
    void MI_groesseDatumClick();
    void MenuItem3Click();
    void MI3_externClick();
    void MI2_externesBildClick();
    void MI_zwischenablageClick();
    // Pages generated as HTML: the installed fonts into the editor, download links of the
    // selected files onto the clipboard.
    void mi_schriftenClick();
    void MI_spezialClick();
    void MI3_Dateiensuchen_textClick();
    void MI2_dateiensuchen_bildClick();
    void MI_textdateieinlesenClick();
    void MI2_bildloeschenClick();
    void MI3_text_loeschenClick();
    void MI_imgetcClick();
    void MI2_BildumbenennenClick();
    void MI3_textumbenennenClick();

    // Commands of the folder tree's context menu on the current folder.
    void MI1_neuer_ordnerClick();
    void MI1_leeerenordnerloeschenClick();
    void MI1_umbennenClick();
    void MI1_anzahlClick();
    void MI1_suchenClick();
    void MI1_aufFestplatteClick();
    void MI_seite_pruefenClick();
    void MI_groesseClick();
    void MI1_ae_etcClick();
    void MI_schreibschutzwegClick();
    void MI_jahreszahlenClick();

    // Galleries (all four entries; the sender picks the page head) and recompression.
    void MI_galerieClick();
    void MI_kompressionClick();
    void MI_bilderspeichernClick();
    void MI_dina4Click();
    void MI_clipboardbildClick();
    void MI_screenshotClick();

    // The help menu, the settings as text and the test window (form1_hilfe.cpp).
    void MI_anleitungClick();
    void MI_indexClick();
    void MI_testbilderClick();
    void MI_vonKameraaufComputerClick();
    void MI_hilfe_emailClick();
    void MI_inidatei_zeigenClick();
    void MI_testClick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void bedienelementeErzeugen();
    void menuesErzeugen();
    void menuesVerbinden();
    void FormCreate();
    void ersterAnstrich();
    void ersterAnstrichEinplanen();
    void fenstermenuePruefen();
    bool FormCloseQuery();
    void FormDestroy();
    void oberesPanelFaerben(const QColor& farbe);
    void ordnerfeldUebernehmen(const QString& ordner);
    void ordnerWaehlen();
    bool ShellTreeView1KeyPress(const QString& zeichen);

    // Marked files and file commands (form1_dateibefehle.cpp).
    void bilderEinfuegen(bool verschieben);
    void texteEinfuegen(bool verschieben);
    // A paste of the marks of one kind in lauf; danach follows its end.
    void einfuegen(kelvo::Vormerkart art, bool verschieben, kelvo::Stapellauf& lauf,
                   const std::function<void()>& danach);
    bool vomEintrag(const char* name) const;
    void Eintraege_markieren(kelvo::Dateiliste* liste);
    // Full paths of the selected entries of a list, top to bottom.
    QStringList ausgewaehltePfade(const kelvo::Dateiliste* liste) const;
    void dateibefehleVerbinden();
    void ordnerbefehleVerbinden();
    void bildbefehleVerbinden();
    void hilfebefehleVerbinden();
    // File names of the picture list, taken when a command over the folder starts.
    QStringList bildnamen() const;
    // The progress panel with a text; an empty text hides it.
    void fortschrittZeigen(const QString& text);
    // Runs a command over the folder that may start a long run; the window stays blocked from
    // its first question until the run has ended, and refuses a second such command meanwhile.
    void langerLauf(const std::function<void(kelvo::Stapellauf&)>& befehl);
    void sperren(bool gesperrt);
    void umbenennen(bool bilder);

    // The folder tree.
    QTreeWidgetItem* neuerKnoten(const QString& text, const QString& pfad);
    void knotenFuellen(QTreeWidgetItem* knoten);
    QTreeWidgetItem* kindSuchen(QTreeWidgetItem* knoten, const QString& teil);
    static QString knotenOrdner(const QTreeWidgetItem* knoten);

    // kelvo::Explorer
    QString baumOrdner() const override;
    void ordnerZeigen(const QString& ordner) override;
    void ordnerEinlesen(const QString& ordner) override;
    QString aktuelleDatei(bool bilder) const override;
    int anzahl(bool bilder) const override;
    QString listendatei(bool bilder, int zeile) const override;
    int aktuelleZeile(bool bilder) const override;
    void setzeAktuelleZeile(bool bilder, int zeile) override;
    QStringList ausgewaehlteDateien(bool bilder) const override;
    void listeFokussieren(bool bilder) override;
    int fensterbreite() const override;
    void fenstereintragFreigeben(bool bilder) override;
    void schliessen() override;
    void dateiOeffnen(const QString& pfad) override;
    kelvo::Dateiliste* liste(bool bilder) const { return bilder ? ListBox_Bild : ListBox_Text; }

    bool m_ersterAnstrich = true;
    bool m_weitereInstanz = false;
    // Writing the settings at the end failed once and the user was told.
    bool m_einstellungsfehlerGemeldet = false;
    bool m_menuefehlerAngemeldet = false;
    int m_schriftgroesse = 0;
    // While the window walks or fills the tree itself, node changes list nothing.
    bool m_baumStill = false;
    // The change of node by the running mouse click has already listed the folder.
    bool m_klickHatGelistet = false;
    // Where the mouse took the splitter's handle, and the tree's width a drag asks for until
    // the window has grown to hold it (-1: none).
    int m_griffVersatz = 0;
    int m_linksWunsch = -1;
    void splitterSetzen(int links);
    QString m_zuletztGelistet;
    kelvo::Explorer* m_vorigerExplorer = nullptr;
    // The long run going (gallery, recompression, reduced copies); a child of the window.
    kelvo::Stapellauf* m_langlauf = nullptr;
};

// Created once at start with the other windows, in their fixed order.
inline TForm1* Form1 = nullptr;
