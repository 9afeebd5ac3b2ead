// The editor window's commands that hand the document to programs outside the editor (own
// browser, default browser, printing, the validators and tidy, spelling) and that follow the
// link of the caret line.

#include "editor/forms/tform2html.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/hilfsprogramme.h"
#include "core/internetzuordnung.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "editor/dokument.h"
#include "editor/entitaeten.h"
#include "editor/forms/editorfeld.h"
#include "editor/forms/tform9pruefung.h"
#include "editor/kodierung.h"
#include "editor/rechtschreibung.h"
#include "editor/vorschau.h"
#include "widgets/fenstereinpassen.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace
{

QString ordnerVon(const QString& pfad)
{
    return pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

QByteArray alsZeilen(const QString& text)
{
    QByteArray bytes = kelvo::bytesAusText(text);
    if (!bytes.endsWith("\r\n"))
        bytes.append("\r\n");
    return bytes;
}

// The preview is written beside the document; where that folder takes no file (a CD, a
// folder of someone else) it goes into the program folder, as for a new document.
QString schreibenMitAusweg(const QString& ziel, const QByteArray& bytes)
{
    if (kelvo::atomarSchreiben(ziel, bytes))
        return ziel;
    const QString ausweg = kelvo::vorschaudatei(QString(), Programmordner());
    if (ziel != ausweg && kelvo::atomarSchreiben(ausweg, bytes))
        return ausweg;
    return QString();
}

void bildvorschau(const QString& pfad)
{
    if (const auto& vorschau = kelvo::fensterdienste().bildvorschauAnzeigen)
        vorschau(pfad);
}

} // namespace

// ---- Own browser ----

void TForm2HTML::Browser_zeigen(const QString& pfad)
{
    const QString exe = Hilfsprogramm_Pfad();
    if (!QFileInfo(exe).isFile())
        Info(QStringLiteral(
            "Programmierfehler 1  \"Startprogramm. Informieren Sie bitte den Autor K.Tolmar"));
    // One browser window from the editor at a time.
    if (Browserprozess->state() != QProcess::NotRunning) {
        Browserprozess->terminate();
        if (!Browserprozess->waitForFinished(3000)) {
            Browserprozess->kill();
            Browserprozess->waitForFinished(3000);
        }
    }
    // Remembered for MI_QuelltextClick, which looks for the "kelvoy.ini" the browser writes into
    // this folder.
    m_browserordner = ordnerVon(exe);
    // The arguments are "browser", then the page, then its site root, with the root given only
    // together with a page.
    QStringList argumente = {QStringLiteral("browser")};
    if (!pfad.isEmpty())
        argumente.append(pfad);
    // The browser lets a page load the files of its site only: the homepage folder the
    // mapping table names for it, else (with no third argument) the page's own folder.
    const QString wurzel = kelvo::seitenwurzel(kelvo::internetzuordnungLesen(), pfad);
    if (!pfad.isEmpty() && !wurzel.isEmpty())
        argumente.append(wurzel);
    Browserprozess->setProgram(exe);
    Browserprozess->setArguments(argumente);
    Browserprozess->start();
    if (!Browserprozess->waitForStarted(10000))
        Info(QStringLiteral(
            "Programmierfehler 2 \"Startprogramm. Informieren Sie bitte den Autor K.Tolmar"));
}

// The current document and the control's text as they are now, so a new document gets the preview
// name for a new document.
QString TForm2HTML::vorschauSchreiben()
{
    return Vorschau_schreiben(Editordatei, SynEdit1->text());
}

QString TForm2HTML::Vorschau_schreiben(const QString& dokument, const QString& text)
{
    // The text gets character references and a closing CR LF before writing; when the folder
    // beside the document takes no file, the preview goes to the program folder instead.
    const QString ziel = kelvo::vorschaudatei(dokument, Programmordner());
    const QString geschrieben = schreibenMitAusweg(ziel, alsZeilen(Zeichen_zu_Entitaeten(text)));
    if (geschrieben.isEmpty()) {
        Fehler(QStringLiteral("Nicht möglich!"));
        return QString();
    }
    vorschauMerken(geschrieben, dokument);
    return geschrieben;
}

// A file is noted in the program folder only the first time it is written in this run; writing it
// again only updates which document it shows.
void TForm2HTML::vorschauMerken(const QString& datei, const QString& dokument)
{
    if (!m_vorschaudateien.contains(datei))
        kelvo::vorschauVermerken(Programmordner(), datei);
    m_vorschaudateien.insert(datei, dokument);
}

// Each preview of this run is removed, and the note in the program folder is deleted only when
// there was one to delete.
void TForm2HTML::Vorschaudateien_entfernen()
{
    for (auto it = m_vorschaudateien.cbegin(); it != m_vorschaudateien.cend(); ++it)
        QFile::remove(it.key());
    if (!m_vorschaudateien.isEmpty())
        kelvo::vorschauvermerkLoeschen(Programmordner());
    m_vorschaudateien.clear();
}

void TForm2HTML::MI_im_browser_zeigenClick()
{
    const QString ziel = vorschauSchreiben();
    if (!ziel.isEmpty())
        Browser_zeigen(ziel);
}

void TForm2HTML::MI_standardbrowserClick()
{
    const QString ziel = vorschauSchreiben();
    if (!ziel.isEmpty())
        Dokument_oeffnen(ziel);
}

// Every line of the control goes to kelvo::druckseite together with the margin kept in Randbreite
// and a callback that asks for the margin; no page back means the user cancelled and nothing is
// written.
void TForm2HTML::MI_DruckenueberbrowserClick()
{
    QStringList zeilen;
    for (int i = 0; i < SynEdit1->lines(); ++i)
        zeilen.append(SynEdit1->zeilentext(i));
    const std::optional<QStringList> seite = kelvo::druckseite(
        zeilen,
        [](QString& rand) {
            return Eingabe(rand, QStringLiteral("Wieviel cm breit soll der Rand sein"));
        },
        Randbreite);
    if (!seite)
        return;
    // The print page is written under the document's preview name, so it is noted and removed like
    // any other preview.
    const QString ziel = schreibenMitAusweg(kelvo::vorschaudatei(Editordatei, Programmordner()),
                                            alsZeilen(seite->join(QStringLiteral("\r\n"))));
    if (ziel.isEmpty()) {
        Fehler(QStringLiteral("Nicht möglich!"));
        return;
    }
    vorschauMerken(ziel, Editordatei);
    Browser_zeigen(ziel);
}

void TForm2HTML::MI_QuelltextClick()
{
    // The browser writes its address beside its program file.
    QString ini;
    // The folder of the browser started last is tried before the program folder; with no browser
    // started this run, only the program folder counts.
    for (const QString& ordner : {m_browserordner, Programmordner()}) {
        if (!ordner.isEmpty() && QFileInfo(ordner + QStringLiteral("kelvoy.ini")).isFile()) {
            ini = ordner + QStringLiteral("kelvoy.ini");
            break;
        }
    }
    QStringList zeilen;
    if (ini.isEmpty() || !kelvo::textdateiLesen(ini, zeilen)) {
        Fehler(QStringLiteral("Lokale Datei \"kelvoy.ini\" nicht gefunden!"));
        return;
    }
    // The first line holds the browser's address; when kelvo::browseradresseZuPfad gives no path,
    // the address is read as a URL of the mapping table instead.
    const QString adresse = zeilen.value(0).trimmed();
    QString p = kelvo::browseradresseZuPfad(adresse);
    if (p.isEmpty() && !adresse.isEmpty())
        p = URL_zu_Pfad(adresse);
    // The browser shows the preview's copy; its source is the document it was written from.
    const QString dokument = m_vorschaudateien.value(p);
    // A preview of a new document has no file of its own to show, so the preview path itself is
    // opened then.
    if (!dokument.isEmpty() && !kelvo::istNeueDatei(dokument))
        p = dokument;
    if (!QFileInfo(p).isFile()) {
        Fehler(QStringLiteral("Lokale Datei \"") + (p.isEmpty() ? adresse : p) +
               QStringLiteral("\" nicht gefunden!"));
    } else if (Frage(QStringLiteral("In neuer Instanz laden?"),
                     QStringLiteral("Und die bisher geladene Datei beibehalten"))) {
        // The path is left in the instance file for the new instance to read; the return skips
        // remembering the folder in this one.
        kelvo::textdateiSchreiben(Instanzdatei(), {p});
        neue_Instanz_starten();
        return;
    } else if (kelvo::Explorer* e = kelvo::explorer()) {
        e->dateiOeffnen(p);
    }
    // The folder is remembered even when the file was not found, as long as the path names one.
    if (!ordnerVon(p).isEmpty()) {
        Ordner_merken(ordnerVon(p));
        Ordner_zeigen(Einstellung_lesen(Instanzschluessel));
    }
}

// ---- Web server ----

void TForm2HTML::MI_internetClick()
{
    // An empty URL means the mapping table has no entry for the document's folder; either that or
    // a failed open shows the example and then opens the table to fill it in.
    const QString url = Pfad_zu_URL(Editordatei);
    if (!url.isEmpty() && Dokument_oeffnen(url))
        return;
    Fehler(QStringLiteral("Sie müssen noch in der Internetzuordnungstabelle eintragen:\rLinks: "
                          "Ihre lokale Adresse. Zum Beispiel: c:\\meinehomepage\r\nRechts: Ihre "
                          "Webadresse. Zum Beispiel: ") +
           kelvo::beispieladresse());
    MI_InternetzuordnungstabelleClick();
}

void TForm2HTML::MI_InternetzuordnungstabelleClick()
{
    if (const auto& zeigen = kelvo::fensterdienste().internetzuordnungZeigen)
        zeigen(Editordatei);
}

// ---- Outside checks ----

void TForm2HTML::MI_validierungClick()
{
    // Any path containing ".css" goes to the CSS validator alone; every other path goes to the
    // HTML validator and also to the local tidy check.
    if (Editordatei.contains(QStringLiteral(".css"))) {
        Dokument_oeffnen(kelvo::validierungCss());
        return;
    }
    Dokument_oeffnen(kelvo::validierungHtml());
    htmlPruefen();
}

void TForm2HTML::htmlPruefen()
{
    // Without tidy on the search path the local check is skipped without a message.
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        return;
    // The check runs beside the editor: a large page may take tidy a while, and the user keeps
    // typing meanwhile. A new check replaces one still running; the findings name the page as
    // it was when the check began.
    if (m_tidy) {
        // The old process is cut off from this window before being killed, so its finished signal
        // can no longer show findings of an outdated check.
        m_tidy->disconnect(this);
        m_tidy->kill();
        m_tidy->deleteLater();
    }
    auto* prozess = new QProcess(this);
    m_tidy = prozess;
    const QString datei = Editordatei;
    // Clears m_tidy only while it still points to this process, so ending an older check never
    // forgets a newer one that replaced it.
    const auto ende = [this, prozess] {
        if (m_tidy == prozess)
            m_tidy = nullptr;
        prozess->disconnect(this);
        prozess->deleteLater();
    };
    // A program that does not start sends no end; one that crashes or is killed does.
    connect(prozess, &QProcess::errorOccurred, this, [ende](QProcess::ProcessError f) {
        if (f == QProcess::FailedToStart)
            ende();
    });
    connect(prozess, &QProcess::finished, this,
            [this, prozess, datei, ende](int, QProcess::ExitStatus status) {
                // tidy with -e writes its findings to standard error; they are read before ende
                // schedules the process for deletion.
                const QByteArray ausgabe = prozess->readAllStandardError();
                ende();
                // A crashed or killed check, the minute's timeout included, shows nothing.
                if (status == QProcess::NormalExit)
                    pruefungZeigen(datei, kelvo::tidyMeldungen(QString::fromUtf8(ausgabe)));
            });
    // A check that hangs is ended after a minute.
    QTimer::singleShot(60000, prozess, [prozess] { prozess->kill(); });
    prozess->start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-utf8")});
    // tidy reads the page from standard input in the same form as the preview file, so its line
    // numbers match the editor lines.
    prozess->write(alsZeilen(Zeichen_zu_Entitaeten(SynEdit1->text())));
    prozess->closeWriteChannel();
}

void TForm2HTML::pruefungZeigen(const QString& datei, const QList<kelvo::Pruefmeldung>& meldungen)
{
    // The window and its link to the editor are made once; later checks only refill it.
    if (!m_pruefung) {
        m_pruefung = new TForm9pruefung(this);
        connect(m_pruefung, &TForm9pruefung::stelleGewaehlt, this, [this](int zeile, int spalte) {
            SynEdit1->setCursorPosition(zeile - 1, std::max(spalte - 1, 0));
            SynEdit1->ensureLineVisible(zeile - 1);
            raise();
            activateWindow();
            SynEdit1->setFocus();
        });
    }
    m_pruefung->meldungenZeigen(datei, meldungen);
    kelvo::nachVorne(m_pruefung);
}

// ---- Spelling ----

bool TForm2HTML::rechtschreibungAn() const
{
    return m_rechtschreibungAn;
}

void TForm2HTML::MI_rechtschreibungClick()
{
    // The menu entry has already toggled its check when this runs, so an unchecked entry means the
    // user is turning the marks off.
    QAction* eintrag = menuEintrag(QStringLiteral("MI_rechtschreibung"));
    if (eintrag && !eintrag->isChecked()) {
        m_rechtschreibungAn = false;
        rechtschreibungLoeschen();
        return;
    }
    if (!m_rechtschreibung)
        m_rechtschreibung = std::make_unique<kelvo::Rechtschreibung>();
    // Without a dictionary the entry is unchecked again, so the menu never shows marks that are
    // not there.
    if (!m_rechtschreibung->bereit()) {
        if (eintrag)
            eintrag->setChecked(false);
        Fehler(QStringLiteral("Für die Rechtschreibprüfung fehlt das deutsche Wörterbuch von "
                              "hunspell (Paket \"hunspell-de-de\")."));
        return;
    }
    if (eintrag)
        eintrag->setChecked(true);
    m_rechtschreibungAn = true;
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE,
                            long(kelvo::Editorfeld::indikatorRechtschreibung),
                            long(QsciScintillaBase::INDIC_SQUIGGLE));
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE,
                            long(kelvo::Editorfeld::indikatorRechtschreibung), QColor(Qt::red));
    // Right-clicking in the editor now lets rechtschreibungKontextmenue add suggestions for a
    // marked word.
    SynEdit1->kontextmenueErgaenzen = [this](QMenu* menue, long position) {
        rechtschreibungKontextmenue(menue, position);
    };
    rechtschreibungMarkieren(0, SynEdit1->lines() - 1);
}

void TForm2HTML::rechtschreibungLoeschen()
{
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                            long(kelvo::Editorfeld::indikatorRechtschreibung));
    // Clears the spelling marks over the whole text from position 0 to the length; other
    // indicators stay.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L,
                            SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

void TForm2HTML::rechtschreibungMarkieren(int ersteZeile, int letzteZeile)
{
    if (!m_rechtschreibungAn || !m_rechtschreibung)
        return;
    // The range is clamped to the existing lines, so a caller may pass -1 or a line past the end.
    ersteZeile = std::max(ersteZeile, 0);
    letzteZeile = std::min(letzteZeile, SynEdit1->lines() - 1);
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                            long(kelvo::Editorfeld::indikatorRechtschreibung));
    // A tag open at the end of the line above goes on; lines checked alone start outside.
    bool imTag = false;
    for (int z = ersteZeile; z <= letzteZeile; ++z) {
        const long anfang =
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(z));
        const long ende =
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(z));
        // Old marks of the line go first, so a word corrected since the last pass loses its mark.
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, anfang, ende - anfang);
        const QString zeile = SynEdit1->zeilentext(z);
        for (const kelvo::Wortstelle& w : kelvo::woerterDerZeile(zeile, imTag)) {
            const QString wort = zeile.mid(w.anfang, w.laenge);
            if (m_rechtschreibung->richtig(wort))
                continue;
            // The control counts positions in UTF-8 bytes, so the word's start is the byte length
            // of the text before it: in "Größe Wort" the word at character 6 starts 8 bytes in.
            const long von = anfang + long(zeile.left(w.anfang).toUtf8().size());
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, von,
                                    long(wort.toUtf8().size()));
        }
    }
}

QStringList TForm2HTML::markierteWoerter() const
{
    QStringList woerter;
    const unsigned long ind = kelvo::Editorfeld::indikatorRechtschreibung;
    const long laenge = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    long p = 0;
    while (p < laenge) {
        // Each step jumps to the end of the run at p; runs with a nonzero value are marked words,
        // the rest is the text between them.
        const long ende = SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, ind, p);
        if (SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, ind, p) != 0)
            woerter.append(SynEdit1->text(int(p), int(ende)));
        // A run end that does not move past p would loop forever, so the walk stops there.
        if (ende <= p)
            break;
        p = ende;
    }
    return woerter;
}

void TForm2HTML::rechtschreibungKontextmenue(QMenu* menue, long position)
{
    if (!m_rechtschreibungAn || !m_rechtschreibung)
        return;
    const unsigned long ind = kelvo::Editorfeld::indikatorRechtschreibung;
    // Suggestions are only offered when the click position lies on a marked word.
    if (SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, ind, position) == 0)
        return;
    // Start and end of the mark around the click give the whole word even when the click hit its
    // middle.
    const long von = SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORSTART, ind, position);
    const long bis = SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, ind, position);
    const QString wort = SynEdit1->text(int(von), int(bis));
    QAction* erster = menue->actions().value(0);
    // At most 8 suggestions are offered, inserted above the menu's existing entries.
    const QStringList vorschlaege = m_rechtschreibung->vorschlaege(wort).mid(0, 8);
    for (const QString& v : vorschlaege) {
        // An ampersand is doubled so that Qt shows it instead of taking it as a shortcut mark.
        auto* a = new QAction(QString(v).replace(QLatin1Char('&'), QStringLiteral("&&")), menue);
        a->setObjectName(QStringLiteral("Rechtschreibvorschlag"));
        // The captured range is replaced, so choosing a suggestion always rewrites the word that
        // was right-clicked.
        connect(a, &QAction::triggered, this, [this, von, bis, v] {
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETSEL, von, bis);
            SynEdit1->replaceSelectedText(v);
        });
        menue->insertAction(erster, a);
    }
    if (vorschlaege.isEmpty()) {
        auto* a = new QAction(QStringLiteral("Keine Vorschläge für \"%1\"").arg(wort), menue);
        a->setEnabled(false);
        menue->insertAction(erster, a);
    }
    menue->insertSeparator(erster);
}

// ---- Links of the caret line ----

QString TForm2HTML::dokumentordner() const
{
    return ordnerVon(Editordatei);
}

QString TForm2HTML::caretzeilenText() const
{
    // An empty control has no caret line to read, so the empty string stands in.
    if (SynEdit1->lines() == 0)
        return QString();
    return SynEdit1->zeilentext(SynEdit1->caretzeile());
}

void TForm2HTML::MI_Bild_zeigenClick()
{
    // kelvo::bildAusZeile returns either a message to show or the picture's name and whether it
    // came from a URL.
    const kelvo::Bildangabe b = kelvo::bildAusZeile(caretzeilenText());
    if (!b.fehler.isEmpty()) {
        Fehler(b.fehler);
        return;
    }
    const QString pfad = dokumentordner() + kelvo::linkDateiname(b.name);
    if (!QFileInfo(pfad).isFile()) {
        Fehler(QStringLiteral("Keine Datei \"") + pfad + QStringLiteral("\" gefunden."));
        return;
    }
    // A picture taken from a URL is only previewed; a local one is opened and its size is copied
    // for the tag.
    if (b.ausUrl) {
        bildvorschau(pfad);
        return;
    }
    Favorit_oeffnen(pfad);
    const auto& groesse = kelvo::fensterdienste().bildgroesseFuerTag;
    if (!groesse)
        return;
    const QSize s = groesse(pfad);
    // A picture of 640 by 480 puts "width=640 height=480" on the clipboard, and a hint says so for
    // 2 seconds.
    const QString masse = QStringLiteral("width=%1 height=%2").arg(s.width()).arg(s.height());
    QGuiApplication::clipboard()->setText(masse);
    Hinweis_einblenden(QStringLiteral("In der Zwischenablage steht:\r") + masse, 2000);
}

void TForm2HTML::MI_TextlinkClick()
{
    const QString zeile = caretzeilenText();
    QString link;
    // The extensions are tried in this order, and the first link found is taken.
    for (const char* ext : {".htm", ".php", ".css", ".txt"}) {
        link = Link_aus_Zeile(zeile, QLatin1String(ext));
        if (!link.isEmpty())
            break;
    }
    const QString pfad = dokumentordner() + kelvo::linkDateiname(link);
    if (!link.isEmpty() && QFileInfo(pfad).isFile()) {
        if (kelvo::Explorer* e = kelvo::explorer())
            e->dateiOeffnen(pfad);
        return;
    }
    // The message names the document folder alone when no link was found in the line.
    Fehler(QStringLiteral("Keine Datei \"") + pfad + QStringLiteral("\" gefunden."));
}

void TForm2HTML::MI_BildlinkClick()
{
    const QString zeile = caretzeilenText();
    QString link;
    for (const char* ext : {".jp", ".bmp", ".ico", ".gif", ".png"}) {
        link = Link_aus_Zeile(zeile, QLatin1String(ext));
        if (!link.isEmpty())
            break;
    }
    const QString pfad = dokumentordner() + kelvo::linkDateiname(link);
    if (!link.isEmpty() && QFileInfo(pfad).isFile())
        bildvorschau(pfad);
    else
        Fehler(QStringLiteral("Kein Bild gefunden."));
}

void TForm2HTML::MI_WeblinkClick()
{
    const QString adresse = kelvo::weblinkAusZeile(caretzeilenText());
    if (!adresse.isEmpty())
        Dokument_oeffnen(adresse);
    else
        MI_InternetzuordnungstabelleClick();
}
