// The editor window's document: loading, saving, new documents and the window list.

#include "editor/forms/tform2html.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/hilfen.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "core/signaltoene.h"
#include "editor/forms/editorfeld.h"
#include "editor/kodierung.h"
#include "editor/speichern.h"
#include "editor/wiederherstellung.h"
#include "platform/plattform.h"
#include "widgets/fenstereinpassen.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <climits>
#include <new>

namespace
{

// Loads, saves and replaces the document of the editor window and keeps its window menu of opened
// paths. Each load goes through ladenVorbereiten, which opens the file and, for a modified text,
// first offers to save it; Datei_laden then plans the opening, attaches the highlighter to an
// empty text and streams the decoded bytes into the control, ending in dokumentBenennen or
// ladenMisslungen. Editordatei, gespeichert and the control's modified flag are the shared state
// that loads, saves and discards set together, and Aenderungen_sichern is the check that commands
// replacing the text pass first. textSetzen and textLaden bracket each content change with m_still
// and finish in textGesetzt.
QString ordnerVon(const QString& pfad)
{
    // Keeps everything up to and including the last slash: "/a/b/c.html" gives "/a/b/". A path
    // without a slash gives an empty string, since lastIndexOf returns -1 and left(0) is empty.
    return pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

void nichtGeladen(const QString& pfad)
{
    Fehler(QStringLiteral("\"") + pfad + QStringLiteral("\" kann nicht geladen werden."));
}

QRect hauptbildschirm()
{
    const QList<QRect> monitore = kelvo::plattform().bildschirme();
    // With no screen reported, sizes are taken from a 1024 by 768 rectangle at the origin.
    return monitore.isEmpty() ? QRect(0, 0, 1024, 768) : monitore.first();
}

} // namespace

QString TForm2HTML::editortext() const
{
    return SynEdit1->text();
}

int TForm2HTML::cursorzeile() const
{
    int zeile = 0;
    int spalte = 0;
    SynEdit1->getCursorPosition(&zeile, &spalte);
    // The control counts lines from zero; callers get the line counted from one, so the first line
    // is 1.
    return zeile + 1;
}

void TForm2HTML::textSetzen(const QString& text)
{
    textSetzen(text.toUtf8());
}

void TForm2HTML::textSetzen(const QByteArray& utf8)
{
    // m_still stays true while the control takes the new content; textGesetzt sets it back to
    // false.
    m_still = true;
    SynEdit1->utf8Setzen(utf8);
    textGesetzt();
}

bool TForm2HTML::textLaden(const std::function<QByteArrayView()>& naechstes, qsizetype laenge)
{
    m_still = true;
    // textGesetzt runs even when loading fails, so the control ends unmodified and m_still cleared
    // either way; only the result tells the caller.
    const bool geladen = SynEdit1->utf8Laden(naechstes, laenge);
    textGesetzt();
    return geladen;
}

void TForm2HTML::textGesetzt()
{
    SynEdit1->markerDeleteAll(-1);
    SynEdit1->setModified(false);
    m_still = false;
    L_zeilen->setText(kelvo::zeilenText(SynEdit1->lines()));
    zeilennummernBreite();
    rechtschreibungMarkieren(0, SynEdit1->lines() - 1);
}

void TForm2HTML::geaendertSetzen(bool geaendert)
{
    SynEdit1->setModified(geaendert);
}

void TForm2HTML::ganzenTextErsetzen(const QString& text)
{
    const int zeile = cursorzeile() - 1;
    // Select-all and replace form one undo step, so a single undo brings the whole old text back.
    SynEdit1->beginUndoAction();
    SynEdit1->selectAll();
    SynEdit1->replaceSelectedText(text);
    SynEdit1->endUndoAction();
    SynEdit1->setCursorPosition(std::min(zeile, SynEdit1->lines() - 1), 0);
}

void TForm2HTML::fensterBemessen(int oben, int hoeheAbzug)
{
    // The window starts 25 pixels from the left and is 50 narrower than the screen; with the 1024
    // by 768 fallback, fensterBemessen(0, 100) gives 974 by 668 at (25, 0).
    const QRect b = hauptbildschirm();
    move(25, oben);
    resize(b.width() - 50, b.height() - hoeheAbzug);
}

void TForm2HTML::textfensterFreigeben()
{
    // Without an explorer there is no entry to release.
    if (kelvo::Explorer* e = kelvo::explorer())
        e->fenstereintragFreigeben(false);
}

bool TForm2HTML::ladenVorbereiten(const QString& pfad, QByteArray& bytes)
{
    QFile datei;
    if (!ladenVorbereiten(pfad, datei))
        return false;
    bool gelesen = false;
    try {
        // Running out of memory while reading counts as a failed read: the partial bytes are
        // dropped and the file is reported as not loadable.
        gelesen = kelvo::dateiGanzLesen(datei, bytes);
    } catch (const std::bad_alloc&) {
        bytes.clear();
    }
    if (!gelesen)
        nichtGeladen(pfad);
    return gelesen;
}

bool TForm2HTML::ladenVorbereiten(const QString& pfad, QFile& datei)
{
    textfensterFreigeben();
    // A file that cannot be opened changes nothing: no question about the text, which stays
    // under its own name, so that the next save cannot write it over the unread file.
    if (!kelvo::regulaereDateiOeffnen(pfad, datei)) {
        nichtGeladen(pfad);
        return false;
    }
    // An unmodified text needs no question; the file stays open for the caller.
    if (!SynEdit1->isModified())
        return true;
    // A declined save question still returns true and the changes are dropped, so only a failed or
    // cancelled save stops the load.
    if (!Aenderungen_sichern()) {
        // The text the user wanted saved could not be written: keep it in front of them.
        kelvo::nachVorne(this);
        return false;
    }
    // The save may have written this very file.
    datei.close();
    if (!kelvo::regulaereDateiOeffnen(pfad, datei)) {
        nichtGeladen(pfad);
        return false;
    }
    return true;
}

void TForm2HTML::dokumentBenennen(const QString& pfad)
{
    // The modified flag and gespeichert are settled before the path changes, so the freshly loaded
    // text never asks to be saved.
    geaendertSetzen(false);
    gespeichert = true;
    Editordatei = pfad;
    Fensterliste_ergaenzen(pfad);
    setWindowTitle(pfad);
}

void TForm2HTML::ladenMisslungen(const QString& pfad)
{
    // The old text is gone and the new one is not complete: the empty text gets no name, so
    // that no save can write it over a file.
    Editordatei = kelvo::neueDateiPfad(pfad);
    // Marked as saved so the empty unnamed text raises no save question later.
    gespeichert = true;
    setWindowTitle(QStringLiteral("Neu"));
    nichtGeladen(pfad);
}

void TForm2HTML::Datei_laden(const QString& pfad)
{
    QFile datei;
    if (!ladenVorbereiten(pfad, datei))
        return;
    // A large file is decoded as it is read, so that it is never in memory twice; a small
    // one, or one whose ends need all of it to plan the opening, is read whole first.
    QByteArray bytes;
    kelvo::Oeffnungsplan plan;
    // oeffnungPlanen decides from the open handle and the size whether the file can be streamed;
    // when it cannot, the plan is made again from the complete bytes.
    const bool stueckweise = kelvo::oeffnungPlanen(pfad, datei.handle(), datei.size(), plan);
    if (!stueckweise) {
        bool gelesen = false;
        try {
            gelesen = kelvo::dateiGanzLesen(datei, bytes);
        } catch (const std::bad_alloc&) {
            bytes.clear();
        }
        if (!gelesen) {
            nichtGeladen(pfad);
            return;
        }
        plan = kelvo::oeffnungPlanen(pfad, bytes);
    }
    if (plan.hervorhebung == kelvo::Hervorhebung::JavaScript)
        Info(QStringLiteral("Java-Script"));
    // A lexer is attached to an empty text: attached to a large one it colours all of it.
    // Left alone it colours only what is shown.
    textSetzen(QString());
    // The second-monitor look is applied once per window; m_zweitmonitor latches it.
    if (Zweitmonitor_Modus && !m_zweitmonitor) {
        m_zweitmonitor = true;
        aussehenAnwenden();
    }
    hervorhebungSetzen(plan.hervorhebung);
    // Decoded piece by piece straight into the control; the file's bytes read whole give
    // their memory back on the way.
    bool geladen = false;
    qsizetype umbrueche = 0;
    if (stueckweise) {
        kelvo::Dateieditorbytes quelle(datei.handle(), plan.anfang, plan.ende, true, true);
        geladen = textLaden([&quelle] { return quelle.naechstes(); }, quelle.laengeSchaetzen());
        // A read error the source reports after the control took the text empties it again, so a
        // partly read file is never shown under its name; geladen turns false and the load ends in
        // ladenMisslungen.
        if (geladen && quelle.fehler())
            textSetzen(QString());
        geladen = geladen && !quelle.fehler();
        // The breaks counted by the source give the line count that bounds the caret below.
        umbrueche = quelle.umbrueche();
    } else {
        kelvo::Editorbytes quelle(bytes.data() + plan.anfang, plan.ende - plan.anfang, true, true,
                                  true);
        geladen = textLaden([&quelle] { return quelle.naechstes(); }, quelle.laengeSchaetzen());
        umbrueche = quelle.umbrueche();
    }
    bytes = QByteArray();
    datei.close();
    if (!geladen) {
        ladenMisslungen(pfad);
        return;
    }
    dokumentBenennen(pfad);
    // Lines are breaks plus one, capped at INT_MAX for the int clamp; plan.marke counts from 1:
    // with 9 breaks there are 10 lines, marke 15 puts the caret on index 9 and marke 0 on index 0.
    const int zeilen = int(std::min<qsizetype>(umbrueche + 1, INT_MAX));
    SynEdit1->setCursorPosition(std::clamp(plan.marke, 1, zeilen) - 1, 0);
    // Scrolls so that the caret line is visible.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);

    fensterBemessen(0, 100);
    if (Zweitmonitor_Modus) {
        const QList<QRect> monitore = kelvo::plattform().bildschirme();
        // With a second screen reported, the window's x becomes that screen's width while y stays.
        if (monitore.size() > 1)
            move(monitore[1].width(), y());
    }
    kelvo::nachVorne(this);
}

void TForm2HTML::Datei_roh_laden(const QString& pfad)
{
    QByteArray bytes;
    if (!ladenVorbereiten(pfad, bytes))
        return;
    // The break that ends the file's last line starts no further line, so that the lines
    // written back by "Temporär speichern" are the file's bytes again.
    qsizetype ende = bytes.size();
    // At most one trailing "\n" and then one "\r" are cut: "abc\r\n" of size 5 ends at 3, "abc\n"
    // and "abc\r" also at 3, while "abc\n\n" only loses its last byte.
    if (ende > 0 && bytes[ende - 1] == '\n')
        --ende;
    if (ende > 0 && bytes[ende - 1] == '\r')
        --ende;
    kelvo::Editorbytes quelle(bytes.data(), ende, false, true, true);
    const bool geladen =
        textLaden([&quelle] { return quelle.naechstes(); }, quelle.laengeSchaetzen());
    bytes = QByteArray();
    if (!geladen) {
        ladenMisslungen(pfad);
        return;
    }
    dokumentBenennen(pfad);
    // A raw load has no planned position and always starts at the first line.
    SynEdit1->setCursorPosition(0, 0);
    kelvo::nachVorne(this);
}

QString TForm2HTML::speicherpfadWaehlen(const QString& dateiname, const QString& ordner)
{
    // The dialog is made once and reused between saves; the window is its Qt parent and deletes it
    // with itself.
    if (!m_speicherdialog) {
        m_speicherdialog = new QFileDialog(this);
        m_speicherdialog->setObjectName(QStringLiteral("Speicherdialog"));
        m_speicherdialog->setAcceptMode(QFileDialog::AcceptSave);
        m_speicherdialog->setFileMode(QFileDialog::AnyFile);
        // The dialog itself never asks before an existing file is chosen.
        m_speicherdialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    m_speicherdialog->setDirectory(ordner);
    m_speicherdialog->selectFile(dateiname);
    // Cancelling, or accepting with nothing selected, yields an empty path, which Speichere_Html
    // treats as not saved.
    if (m_speicherdialog->exec() != QDialog::Accepted)
        return QString();
    const QStringList gewaehlt = m_speicherdialog->selectedFiles();
    return gewaehlt.isEmpty() ? QString() : gewaehlt.first();
}

bool TForm2HTML::Speichere_Html(const QAction* sender)
{
    using kelvo::Speicherbefehl;
    // The triggering action picks the command; nullptr or any other action leaves
    // Speicherbefehl::Ohne.
    Speicherbefehl befehl = Speicherbefehl::Ohne;
    if (sender == menuEintrag(QStringLiteral("MI_speichern")))
        befehl = Speicherbefehl::Speichern;
    else if (sender == menuEintrag(QStringLiteral("MI_speichernunter")))
        befehl = Speicherbefehl::SpeichernUnter;
    else if (sender == menuEintrag(QStringLiteral("MI_utf8")))
        befehl = Speicherbefehl::Utf8;

    const kelvo::Speicherdialog dialog =
        kelvo::speicherdialogVorbereiten(Editordatei, befehl, aktueller_Ordner());
    if (dialog.zeigen) {
        const QString gewaehlt = speicherpfadWaehlen(dialog.dateiname, dialog.ordner);
        if (gewaehlt.isEmpty()) {
            Info(QStringLiteral("Nicht gespeichert!"));
            return false;
        }
        // A newly chosen path joins the window list before it becomes the document's path; a
        // cancelled dialog returned above with path and flags untouched.
        if (gewaehlt != Editordatei)
            Fensterliste_ergaenzen(gewaehlt);
        Editordatei = gewaehlt;
    }

    // Converted piece by piece while it is written: no copy of the whole file in memory.
    const QByteArrayView text = SynEdit1->utf8Sicht();
    const int zeile = cursorzeile();
    // text is a non-owning view into the control's buffer, so the control must not change until
    // dokumentSicherSchreiben returns; erzeugen hands the writer to dokumentSpeichern with the
    // caret line and the command.
    const auto erzeugen = [&](const std::function<bool(QByteArrayView)>& schreiben) {
        return kelvo::dokumentSpeichern(text, zeile, befehl, schreiben);
    };
    QString grund;
    if (!kelvo::dokumentSicherSchreiben(Editordatei, erzeugen, &grund)) {
        // The text is not on disk: it stays modified, and the end of the program asks again.
        gespeichert = false;
        Fehler(QStringLiteral("\"") + Editordatei +
               QStringLiteral("\" wurde nicht gespeichert.\r") + grund);
        return false;
    }
    // Only a successful write clears the modified flag, records the marks as saved and sets the
    // title.
    geaendertSetzen(false);
    SynEdit1->markenGespeichert();
    gespeichert = true;
    setWindowTitle(Editordatei);
    Signalton();
    return true;
}

void TForm2HTML::MI_speichernClick()
{
    // gespeichert is set first and cleared only when the save fails with the text still modified,
    // which also covers a cancelled dialog, where Speichere_Html leaves gespeichert alone.
    gespeichert = true;
    if (!Speichere_Html(qobject_cast<QAction*>(sender())) && SynEdit1->isModified())
        gespeichert = false;
}

void TForm2HTML::MI_tmpspeichernClick()
{
    Signalton();
    // The document moves to the program folder's file, so later saves go there too; the modified
    // flag is left as it is.
    Editordatei = Programmordner_Html();
    setWindowTitle(Editordatei);
    if (!kelvo::atomarSchreiben(Editordatei, kelvo::zeilenSpeichern(SynEdit1->utf8Sicht())))
        Fehler(QStringLiteral("Nicht gespeichert."));
}

bool TForm2HTML::Aenderungen_sichern()
{
    // A declined question counts as success: the changes are dropped by clearing the flag below.
    // Only a failed or cancelled save returns false.
    if (SynEdit1->isModified() && Frage(QStringLiteral("Datei abspeichern?"), QString())) {
        const bool gesichert = Speichere_Html(nullptr);
        // The explorer entry is released after the save, whatever its result.
        textfensterFreigeben();
        if (!gesichert) {
            gespeichert = false;
            return false;
        }
    }
    geaendertSetzen(false);
    gespeichert = true;
    return true;
}

void TForm2HTML::Aenderungen_verwerfen()
{
    geaendertSetzen(false);
    gespeichert = true;
}

bool TForm2HTML::Text_fuer_Wiederherstellung_sichern()
{
    // An unmodified text needs no copy and counts as secured.
    if (!SynEdit1->isModified())
        return true;
    // An unnamed document gets a new-file path so that its copy has a document name to be offered
    // under.
    const QString dokument =
        Editordatei.isEmpty() ? kelvo::neueDateiPfad(Editordatei) : Editordatei;
    // wiederherstellungSchreiben reports success by a non-empty result.
    return !kelvo::wiederherstellungSchreiben(dokument, editortext()).isEmpty();
}

void TForm2HTML::Wiederherstellung_anbieten()
{
    // Each copy is offered in turn; a No or an unreadable copy moves on to the next.
    for (const kelvo::Wiederherstellung& w : kelvo::wiederherstellungenNehmen()) {
        if (!Frage(QStringLiteral("Ungesicherten Text wiederherstellen?"),
                   QStringLiteral("Das Programm wurde beendet, bevor der geänderte Text von \"") +
                       w.dokument +
                       QStringLiteral("\" gespeichert war.\rEr wurde im Papierkorb als \"") +
                       w.kopie +
                       QStringLiteral("\" gesichert.\rAntwort Ja: Der Text wird im Editor "
                                      "gezeigt. Speichern Sie ihn dort.\rAntwort Nein: Der Text "
                                      "bleibt nur im Papierkorb.")))
            continue;
        QString text;
        if (!kelvo::wiederherstellungLesen(w.kopie, text)) {
            nichtGeladen(w.kopie);
            continue;
        }
        textfensterFreigeben();
        // If the current text cannot be saved, no further copy is offered and the window comes to
        // the front with its text intact.
        if (SynEdit1->isModified() && !Aenderungen_sichern()) {
            kelvo::nachVorne(this);
            return;
        }
        // Emptied first and the highlighter chosen from the document's name and the recovered
        // text, as in Datei_laden.
        textSetzen(QString());
        hervorhebungSetzen(kelvo::hervorhebungWaehlen(w.dokument, kelvo::bytesAusText(text)));
        // Added to the empty text as one edit, so the control counts it as unsaved.
        m_still = true;
        SynEdit1->append(text);
        m_still = false;
        // Unsaved, with the path it came from, so a save writes it back there.
        gespeichert = false;
        Editordatei = w.dokument;
        // New, never saved documents stay out of the window list and get the title "Neu".
        if (!kelvo::istNeueDatei(w.dokument))
            Fensterliste_ergaenzen(w.dokument);
        fensterBemessen(0, 100);
        setWindowTitle(kelvo::istNeueDatei(w.dokument) ? QStringLiteral("Neu") : w.dokument);
        kelvo::nachVorne(this);
    }
}

bool TForm2HTML::MI_neuhtmlClick(const QObject* sender)
{
    textfensterFreigeben();
    // A failed or cancelled save keeps the old text and returns false; Seite_zeigen then stops
    // too.
    if (!Aenderungen_sichern()) {
        kelvo::nachVorne(this);
        return false;
    }
    Editordatei = kelvo::neueDateiPfad(Editordatei);
    const QString name = sender ? sender->objectName() : QString();
    textSetzen(QString());
    // The sender's object name picks the highlighter: MI_neuhtml gives HTML plus the template for
    // the current time, MI_neuCSS gives CSS, anything else including no sender gives none.
    if (name == QLatin1String("MI_neuhtml"))
        hervorhebungSetzen(kelvo::Hervorhebung::Html);
    else if (name == QLatin1String("MI_neuCSS"))
        hervorhebungSetzen(kelvo::Hervorhebung::Css);
    else
        hervorhebungSetzen(kelvo::Hervorhebung::Keine);
    if (name == QLatin1String("MI_neuhtml"))
        textSetzen(kelvo::htmlVorlage(kelvo::plattform().jetzt()));
    // New documents sit 25 pixels down and are 50 shorter than the screen, where loaded ones sit
    // at the top and are 100 shorter.
    fensterBemessen(25, 50);
    setWindowTitle(QStringLiteral("Neu"));
    kelvo::nachVorne(this);
    return true;
}

bool TForm2HTML::Seite_zeigen(const QString& text)
{
    // Passes the same save check as a new empty document with no highlighter; the page text comes
    // in only when that check passes.
    if (!MI_neuhtmlClick(nullptr))
        return false;
    textSetzen(text);
    return true;
}

bool TForm2HTML::Bericht_beginnen(const QString& titel)
{
    // A report gets the same save check, path and window size as a new document, but its own title
    // and no highlighter; Bericht_setzen fills in its text later.
    textfensterFreigeben();
    if (!Aenderungen_sichern()) {
        kelvo::nachVorne(this);
        return false;
    }
    Editordatei = kelvo::neueDateiPfad(Editordatei);
    hervorhebungSetzen(kelvo::Hervorhebung::Keine);
    textSetzen(QString());
    fensterBemessen(25, 50);
    setWindowTitle(titel);
    kelvo::nachVorne(this);
    return true;
}

void TForm2HTML::Bericht_setzen(const QString& text)
{
    textSetzen(text);
}

// ---- Window list ----

void TForm2HTML::Fensterliste_ergaenzen(const QString& pfad)
{
    QStringList beschriftungen = fensterliste();
    // fensterlisteErgaenzen decides from the current labels whether pfad is added; when it returns
    // false the menu stays as it is.
    if (!kelvo::fensterlisteErgaenzen(beschriftungen, pfad))
        return;
    // Ampersands are doubled so Qt shows them instead of reading them as shortcut marks:
    // "a&b.html" shows as written.
    QAction* a =
        MI_fenster->addAction(QString(pfad).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The unchanged path goes into the action's data, which MI_dummyClick loads.
    a->setData(pfad);
    connect(a, &QAction::triggered, this, &TForm2HTML::MI_dummyClick);
}

void TForm2HTML::MI_fensterClick()
{
    const QList<QAction*> eintraege = MI_fenster->actions();
    const QStringList beschriftungen = fensterliste();
    // The first entry is skipped and entries named MI_Quelltext keep their state; each other one
    // is enabled by fenstereintragAktiv from the label at the same index and the current document.
    for (qsizetype i = 1; i < eintraege.size(); ++i) {
        if (eintraege[i]->objectName() == QLatin1String("MI_Quelltext"))
            continue;
        eintraege[i]->setEnabled(kelvo::fenstereintragAktiv(beschriftungen[i], Editordatei));
    }
}

void TForm2HTML::MI_dummyClick()
{
    const auto* eintrag = qobject_cast<QAction*>(sender());
    if (!eintrag)
        return;
    const QString pfad = eintrag->data().toString();
    // Choosing the document already open does nothing.
    if (pfad == Editordatei)
        return;
    Signalton();
    // After loading, the file's folder is remembered ("/a/b/c.html" gives "/a/b/") and the folder
    // held in this instance's setting is shown.
    Datei_laden(pfad);
    Ordner_merken(ordnerVon(pfad));
    Ordner_zeigen(Einstellung_lesen(Instanzschluessel));
}

void TForm2HTML::MI_neuClick()
{
    // An unmodified text, or one the user chooses not to save, lets the window close; only a
    // failed or cancelled save keeps it open.
    if (SynEdit1->isModified() && !Aenderungen_sichern())
        return;
    close();
    Info(QStringLiteral("Öffnen Sie das passende Fenster über Menü \"Datei|Neu...\""));
}

// ---- Closing ----

bool TForm2HTML::FormCloseQuery()
{
    // Closing always goes ahead; a save is offered only for a modified text.
    if (SynEdit1->isModified() &&
        Frage(QStringLiteral("Wollen Sie den geänderten Text noch abspeichern?"), QString()))
        Speichere_Html(nullptr);
    return true;
}

void TForm2HTML::FormClose()
{
    // Asks again only if the text is still modified, and leaves it marked saved unless a save
    // fails.
    Aenderungen_sichern();
    // A further instance started for the editor ends with it.
    if (Nebeninstanz_Oben > 0 && kelvo::explorer())
        kelvo::explorer()->schliessen();
}

void TForm2HTML::MenuItem3Click()
{
    close();
}

// ---- Other commands of the file menu ----

void TForm2HTML::MI_ansiClick()
{
    if (!Frage(
            QStringLiteral("Jetzt Ansi zu Unicode konvertieren."),
            QStringLiteral(
                "Die Notwendigkeit dafür erkennen Sie daran, dass äöü etc. als ??? dargestellt "
                "werden.\rDer veraltete Ansizeichensatz kann nur 256 Zeichen unterscheiden.\rMit "
                "Unicode (hier utf-8) kann man alle europäischen Spezialzeichen und auch "
                "griechische, kyrillische, japanische, chinesische Zeichnsätze etc. darstellen.")))
        return;
    // The converted text replaces all of it as one undo step and keeps the caret line.
    ganzenTextErsetzen(AnsiNachUtf8(SynEdit1->text()));
}

void TForm2HTML::MI_dateipfadClick()
{
    QGuiApplication::clipboard()->setText(Editordatei);
}

void TForm2HTML::MenuItem2Click()
{
    // The service is optional; with none set the entry does nothing.
    if (const auto& zeigen = kelvo::fensterdienste().zwischenablagenZeigen)
        zeigen();
}

void TForm2HTML::MenuItem2MI_zug_cssClick()
{
    Stylesheet_oeffnen(Editordatei);
}

void TForm2HTML::Stylesheet_oeffnen(const QString& editordatei)
{
    // The folder without its trailing slash; the slash is added back when the href is joined.
    const QString ordner = editordatei.left(editordatei.lastIndexOf(QLatin1Char('/')));
    const int n = SynEdit1->lines();
    // The lines are read from whatever the editor shows by then: once a style sheet is
    // open, the following lines are its lines.
    for (int i = 0; i <= n - 2; ++i) {
        const QString zeile = SynEdit1->text(i);
        if (!zeile.contains(QStringLiteral("rel=\"stylesheet\"")))
            continue;
        // A stylesheet line without "href", or without a closing quote after it, ends the whole
        // search.
        const qsizetype p = zeile.indexOf(QStringLiteral("href"));
        if (p < 0)
            return;
        // Six characters past the start of "href" is just past href=" when written without spaces,
        // so rest begins with the path: href="s.css" gives s.css.
        const QString rest = zeile.mid(p + 6);
        const qsizetype q = rest.indexOf(QLatin1Char('"'));
        if (q < 0)
            return;
        const QString voll = ordner + QLatin1Char('/') + rest.left(q);
        // Only an existing regular file is opened, and only through an explorer when there is one.
        if (kelvo::istRegulaereDatei(voll))
            if (kelvo::Explorer* e = kelvo::explorer())
                e->dateiOeffnen(voll);
    }
}

bool TForm2HTML::Text_geaendert() const
{
    return SynEdit1->isModified();
}
