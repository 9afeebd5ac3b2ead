/*
 * Lists a document's links in an always-on-top window and checks them, either by whether local
 * files exist or page by page in the browser. A walk started by laufBeginnen revisits the list's
 * entries (Art::Web) or collects the current folder's pages for a sitemap (Art::Sitemap). Each
 * step is queued on a zero-time timer that carries the run number m_lauf. Once laufBeenden has
 * ended that run, or a new run has replaced it, the queued step does nothing. An entry's text can
 * collect marks while its link stays in the item's UserRole data.
 */
#include "editor/forms/tform3links.h"

#include "core/dialoge.h"
#include "core/explorer.h"
#include "core/internetzuordnung.h"
#include "core/ordner.h"
#include "editor/forms/tform2html.h"
#include "editor/linkliste.h"
#include "editor/vergleich.h"
#include "editor/vorschau.h"
#include "widgets/fenstereinpassen.h"
#include "widgets/knopf.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

QLabel* beschriftung(QWidget* eltern, const char* name, const QString& text)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    return l;
}

// "404 Not Found"; empty while the reply has no HTTP status.
QString serverstatus(const QNetworkReply* abruf)
{
    const QVariant status = abruf->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return QString();
    return QString::number(status.toInt()) + QLatin1Char(' ') +
           abruf->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
}

} // namespace

TForm3links::TForm3links(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3links"));
    setWindowTitle(QStringLiteral("Die Links der Datei"));
    // Stays on top so the list remains visible next to the browser.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(900, 700);

    auto* spalte = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    Button1 = knopf(this, "Button1", QStringLiteral("OK"));
    // OK is the default button; Return activates it unless the focused widget takes the key.
    Button1->setDefault(true);
    Label1 = beschriftung(this, "Label1", QStringLiteral("Ausgewählte Datei ..."));
    B_oeffnen = knopf(this, "B_oeffnen", QStringLiteral("Öffnen"));
    B_Zwischenablage = knopf(this, "B_Zwischenablage",
                             QStringLiteral("ausgewählte Pfade in die (ZA) Zwischenablage"));
    Label2 = beschriftung(this, "Label2", QStringLiteral("Tote Links markieren"));
    Button2 = knopf(this, "Button2", QStringLiteral("lokal"));
    Button3 = knopf(this, "Button3", QStringLiteral("Im Web"));
    B_sitemap = knopf(this, "B_sitemap", QStringLiteral("Sitemap erstellen"));
    Button5 = knopf(this, "Button5", QStringLiteral("Von ZA"));
    Button4 = knopf(this, "Button4", QStringLiteral("Alles in  ZA 1"));
    B_ZA2 = knopf(this, "B_ZA2", QStringLiteral("IN ZA 2"));
    B_abbrechen = knopf(this, "B_abbrechen", QStringLiteral("Abbrechen"));
    // Enabled only while a walk runs; laufBeginnen and laufBeenden switch it.
    B_abbrechen->setEnabled(false);
    oben->addWidget(Button1);
    oben->addWidget(Label1);
    oben->addWidget(B_oeffnen);
    oben->addWidget(B_Zwischenablage);
    oben->addSpacing(12);
    oben->addWidget(Label2);
    oben->addWidget(Button2);
    oben->addWidget(Button3);
    oben->addSpacing(12);
    oben->addWidget(B_sitemap);
    oben->addWidget(Button5);
    oben->addWidget(Button4);
    oben->addWidget(B_ZA2);
    oben->addSpacing(12);
    oben->addWidget(B_abbrechen);
    oben->addStretch(1);
    spalte->addLayout(oben);
    L_antwort = beschriftung(this, "L_antwort", QString());
    spalte->addWidget(L_antwort);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Extended selection lets several entries be copied at once; the list is sorted by its
    // displayed text, marks included.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setSortingEnabled(true);
    spalte->addWidget(ListBox1, 1);

    m_netz = new QNetworkAccessManager(this);
    // Redirects are followed unless they go from HTTPS to HTTP; a transfer that stays idle for 20
    // seconds is aborted and ends as an error.
    m_netz->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_netz->setTransferTimeout(20000);

    connect(Button1, &QPushButton::clicked, this, &TForm3links::Button1Click);
    connect(B_oeffnen, &QPushButton::clicked, this, &TForm3links::B_oeffnenClick);
    connect(B_Zwischenablage, &QPushButton::clicked, this, &TForm3links::B_ZwischenablageClick);
    connect(Button2, &QPushButton::clicked, this, &TForm3links::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3links::Button3Click);
    connect(B_sitemap, &QPushButton::clicked, this, &TForm3links::B_sitemapClick);
    connect(Button4, &QPushButton::clicked, this, &TForm3links::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm3links::Button5Click);
    connect(B_ZA2, &QPushButton::clicked, this, &TForm3links::B_ZA2Click);
    // Cancelling records in Sitemap_Abbruch whether the cancelled walk was a sitemap walk.
    connect(B_abbrechen, &QPushButton::clicked, this, [this] {
        if (!m_laeuft)
            return;
        Sitemap_Abbruch = m_art == Art::Sitemap;
        laufBeenden(true);
    });
    // A double click opens the entry like the Öffnen button.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm3links::B_oeffnenClick);
}

TForm3links::~TForm3links()
{
    // The reply is cut off from this object before the abort, so none of its signals reaches a
    // form being destroyed.
    if (m_abruf) {
        m_abruf->disconnect(this);
        m_abruf->abort();
    }
}

// The displayed texts, marks included.
QStringList TForm3links::eintraege() const
{
    QStringList texte;
    for (int i = 0; i < ListBox1->count(); ++i)
        texte.append(ListBox1->item(i)->text());
    return texte;
}

// The links from each item's data, without the marks, trimmed.
QStringList TForm3links::links() const
{
    QStringList l;
    for (int i = 0; i < ListBox1->count(); ++i)
        l.append(ListBox1->item(i)->data(Qt::UserRole).toString().trimmed());
    return l;
}

// Each text serves as both the displayed text and the link.
void TForm3links::eintraegeSetzen(const QStringList& texte)
{
    ListBox1->clear();
    for (const QString& text : texte)
        linkAnhaengen(text, text);
}

void TForm3links::linkAnhaengen(const QString& text, const QString& link)
{
    // The check appends its marks to the text; the link itself stays in the entry's data.
    auto* eintrag = new QListWidgetItem(text, ListBox1);
    eintrag->setData(Qt::UserRole, link);
}

void TForm3links::zeigen(const QStringList& links)
{
    // A running walk is ended as cancelled before its list is replaced.
    if (m_laeuft)
        laufBeenden(true);
    eintraegeSetzen(links);
    L_antwort->clear();
    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    // The full available height minus 50 pixels, at least 200; for example, a 1040-pixel-high area
    // gives 990.
    setGeometry(x(), schirm.top(), width(), std::max(200, schirm.height() - 50));
    // A window whose frame lies left of the screen moves to the left edge; it always goes to the
    // top.
    move(frameGeometry().left() < schirm.left() ? schirm.left() : x(), schirm.top());
    kelvo::nachVorne(this);
}

void TForm3links::hideEvent(QHideEvent* e)
{
    // Hiding, closing included, ends a running walk, so no fetch or question outlives the visible
    // window.
    if (m_laeuft)
        laufBeenden(true);
    QDialog::hideEvent(e);
}

void TForm3links::Button1Click()
{
    close();
}

void TForm3links::B_oeffnenClick()
{
    QListWidgetItem* eintrag = ListBox1->currentItem();
    // The current item counts only while selected, because in extended selection it can be current
    // without being selected.
    if (!eintrag || !eintrag->isSelected()) {
        Fehler(QStringLiteral("Sie müssen noch ein Datei auswählen."));
        return;
    }
    // A link that does not name an existing file is ignored without a message.
    const QString pfad = kelvo::linkDateiname(eintrag->data(Qt::UserRole).toString());
    if (!QFileInfo(pfad).isFile())
        return;
    kelvo::dateiZeigen(pfad);
    close();
}

void TForm3links::B_ZwischenablageClick()
{
    QString text;
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (ListBox1->item(i)->isSelected())
            text += QStringLiteral("\r\n") + ListBox1->item(i)->text();
    }
    if (text.isEmpty()) {
        Fehler(QStringLiteral("Sie müssen noch ein Datei auswählen."));
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

void TForm3links::Button2Click()
{
    for (int i = 0; i < ListBox1->count(); ++i) {
        QListWidgetItem* e = ListBox1->item(i);
        const bool da =
            QFileInfo::exists(kelvo::linkDateiname(e->data(Qt::UserRole).toString().trimmed()));
        // Every run appends another mark; the link in the data stays as it was.
        e->setText(e->text() + (da ? kelvo::lokalOk : kelvo::lokalTot));
    }
}

void TForm3links::Button4Click()
{
    // Copies the displayed texts, marks included, one per line.
    QGuiApplication::clipboard()->setText(kelvo::alsZeilen(eintraege()));
}

void TForm3links::Button5Click()
{
    // Lines copied from the list may carry the marks of a check; the link is what they mark.
    ListBox1->clear();
    // A list copied out with Button4 after a check can be loaded back this way, and its marks show
    // again.
    for (const QString& zeile : kelvo::zeilenDerDatei(QGuiApplication::clipboard()->text()))
        linkAnhaengen(zeile, kelvo::linkOhneMarken(zeile));
}

void TForm3links::B_ZA2Click()
{
    // Copies the texts in the form nachTiefe gives them.
    QGuiApplication::clipboard()->setText(kelvo::nachTiefe(eintraege()));
}

void TForm3links::Button3Click()
{
    Info(QStringLiteral("Schließen Sie im folgenden jeweils den Webbrowser!\rBei der Meldung "
                        "\"Datei nicht gefunden\" auf \"Nein\" sonst auf \"Ja\" klicken!"));
    QList<Seite> seiten;
    for (int i = 0; i < ListBox1->count(); ++i)
        seiten.append({ListBox1->item(i), QString()});
    laufBeginnen(Art::Web, seiten);
}

void TForm3links::B_sitemapClick()
{
    Sitemap_Abbruch = false;
    // Yes empties the list. No keeps the entries, and naechsteSeite then skips the pages already
    // listed.
    if (Frage(QStringLiteral("Inhalt vorher löschen?"),
              QStringLiteral("Oder haben Sie schon eine vorhergehende abgebrochene Sitzung aus "
                             "der Zwischenablage eingefügt?")))
        ListBox1->clear();
    Info(QStringLiteral("Schließen Sie im folgenden jeweils den Webbrowser!\rWenn die Datei in "
                        "das Verzeichnis aufgenommen werden soll, klicken Sie auf \"Ja\"!"));
    QList<Seite> seiten;
    // Pages without an item; their answers are appended to the list as new entries.
    for (const QString& datei : kelvo::sitemapSeiten(aktueller_Ordner()))
        seiten.append({nullptr, datei});
    laufBeginnen(Art::Sitemap, seiten);
}

void TForm3links::laufBeginnen(Art art, QList<Seite> seiten)
{
    m_art = art;
    // A new page list, index 0 and a new run number, so every step still queued from an earlier
    // run does nothing.
    m_seiten = std::move(seiten);
    m_naechste = 0;
    m_laeuft = true;
    ++m_lauf;
    // The list stays as it is while the walk works on it.
    for (QWidget* w : std::initializer_list<QWidget*>{B_oeffnen, B_Zwischenablage, Button2, Button3,
                                                      B_sitemap, Button5, ListBox1})
        w->setEnabled(false);
    B_abbrechen->setEnabled(true);
    // The first page is handled after the click has returned, on a later turn of the event loop.
    QTimer::singleShot(0, this, [this, lauf = m_lauf] {
        if (lauf == m_lauf)
            naechsteSeite();
    });
}

void TForm3links::naechsteSeite()
{
    if (!m_laeuft)
        return;
    QString adresse;
    for (;;) {
        // Past the last page the walk ends normally, which for a sitemap reports completion.
        if (m_naechste >= m_seiten.size()) {
            laufBeenden(false);
            return;
        }
        const Seite& s = m_seiten[m_naechste];
        if (m_art == Art::Web) {
            // A web address is itself what is looked at; a local file through the mapping.
            const QString link = s.eintrag->data(Qt::UserRole).toString().trimmed();
            // Links starting with "http" are fetched as they are; others become a file name and
            // then a URL through Pfad_zu_URL.
            adresse = link.startsWith(QLatin1String("http"))
                          ? link
                          : Pfad_zu_URL(kelvo::linkDateiname(link));
            break;
        }
        adresse = Pfad_zu_URL(s.datei);
        // A page no row of the mapping table reaches, or one already in the list, is skipped.
        if (!adresse.isEmpty() && !links().contains(adresse))
            break;
        // Sitemap entries store their address as their link, so links() finds pages added earlier
        // in this walk or kept from a previous one; skipped pages advance without a question.
        ++m_naechste;
    }

    L_antwort->setText(adresse.isEmpty() ? QString() : QStringLiteral("Abruf: ") + adresse);
    const QUrl url(adresse);
    // An address that cannot be fetched, being empty, invalid or without a scheme, still goes to
    // the question, with no answer text.
    if (adresse.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        QTimer::singleShot(0, this, [this, adresse, lauf = m_lauf] {
            if (lauf == m_lauf)
                seiteFragen(adresse, QString());
        });
        return;
    }
    QNetworkRequest anfrage(url);
    QNetworkReply* abruf = m_netz->get(anfrage);
    // m_abruf names the one fetch whose end counts; abrufBeenden ignores any other reply.
    m_abruf = abruf;
    // Whatever a server sends, the reply holds no more than this before the download waits.
    abruf->setReadBufferSize(64 * 1024);
    // The server's status is all the check needs: once the headers of the final answer are
    // there, the fetch ends, so an endless or huge body costs nothing.
    connect(abruf, &QNetworkReply::metaDataChanged, this, [this, adresse, abruf] {
        // A redirect reply carries a status too; only a status without a redirect target ends the
        // fetch here, otherwise the next request's headers are awaited.
        const QString status = serverstatus(abruf);
        if (!status.isEmpty() &&
            !abruf->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
            abrufBeenden(abruf, adresse, status);
    });
    // An answer without a status (a file: address) has been read once its first bytes come.
    connect(abruf, &QNetworkReply::readyRead, this, [this, adresse, abruf] {
        if (serverstatus(abruf).isEmpty())
            abrufBeenden(abruf, adresse, QStringLiteral("gelesen"));
    });
    connect(abruf, &QNetworkReply::finished, this, [this, adresse, abruf] {
        // The server's status where there is one (404 and the like), else the failure.
        QString antwort = serverstatus(abruf);
        // For example, a refused connection has no status and an error, giving "Fehler: " and Qt's
        // error text; a read ending without error gives "gelesen".
        if (antwort.isEmpty())
            antwort = abruf->error() != QNetworkReply::NoError
                          ? QStringLiteral("Fehler: ") + abruf->errorString()
                          : QStringLiteral("gelesen");
        abrufBeenden(abruf, adresse, antwort);
    });
}

void TForm3links::abrufBeenden(QNetworkReply* abruf, const QString& adresse, const QString& antwort)
{
    // Once is enough: the abort's own signals must not end the fetch a second time.
    abruf->disconnect(this);
    // Abort stops the transfer; deleteLater keeps the reply alive until control returns to the
    // event loop, since this may run inside one of the reply's own signals.
    abruf->abort();
    abruf->deleteLater();
    // A reply from a replaced or ended walk is still cleaned up but leads to no question.
    if (abruf != m_abruf || !m_laeuft)
        return;
    m_abruf = nullptr;
    // The question waits in a modal loop: it is asked once the reply has let go.
    QTimer::singleShot(0, this, [this, adresse, antwort, lauf = m_lauf] {
        if (lauf == m_lauf)
            seiteFragen(adresse, antwort);
    });
}

void TForm3links::seiteFragen(const QString& adresse, const QString& antwort)
{
    if (!m_laeuft)
        return;
    L_antwort->setText(adresse +
                       (antwort.isEmpty() ? QString() : QStringLiteral("  →  ") + antwort));
    // Moves to the left edge of the available area, keeping the vertical position.
    move(QGuiApplication::primaryScreen()->availableGeometry().left(), y());
    // The browser is shown only while Form2HTML exists; the question is asked either way.
    if (Form2HTML)
        Form2HTML->Browser_zeigen(adresse);
    // A result of 0 counts as shown and 2 cancels the walk; any other value counts as not shown.
    const int r = Frage_abbruch(QStringLiteral("Wurde die Seite angezeigt?"), 0, 0);
    // The question runs a modal loop during which the walk may have been cancelled or the window
    // hidden; then nothing more happens.
    if (!m_laeuft)
        return;
    if (r == 2) {
        Sitemap_Abbruch = m_art == Art::Sitemap;
        laufBeenden(true);
        return;
    }
    // The index advances past an asked page only here, after its answer.
    const Seite s = m_seiten[m_naechste++];
    // A sitemap page is added with its address as link; a no answer prefixes abgelehnt to the text
    // only, so the link still matches when pages are skipped.
    if (m_art == Art::Web)
        s.eintrag->setText(s.eintrag->text() + kelvo::webMarke(adresse, r == 0));
    else
        linkAnhaengen(r == 0 ? adresse : kelvo::abgelehnt + adresse, adresse);
    // The next page follows on a later turn of the event loop, and only while the same run is
    // still going.
    QTimer::singleShot(0, this, [this, lauf = m_lauf] {
        if (lauf == m_lauf && m_laeuft)
            naechsteSeite();
    });
}

// m_laeuft and the run number change first, so every queued step or late reply signal finds the
// run over.
void TForm3links::laufBeenden(bool abgebrochen)
{
    const bool warSitemap = m_art == Art::Sitemap;
    m_laeuft = false;
    ++m_lauf;
    // A fetch still open is detached, aborted and deleted later, the same way abrufBeenden does
    // it.
    if (m_abruf) {
        QNetworkReply* r = m_abruf;
        m_abruf = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    m_seiten.clear();
    // The list and its buttons can be used again.
    for (QWidget* w : std::initializer_list<QWidget*>{B_oeffnen, B_Zwischenablage, Button2, Button3,
                                                      B_sitemap, Button5, ListBox1})
        w->setEnabled(true);
    B_abbrechen->setEnabled(false);
    // Only a sitemap walk that reached its end reports that all files were taken; a cancelled walk
    // or a web walk says nothing.
    if (warSitemap && !abgebrochen)
        Info(QStringLiteral("Alle Dateien sind erfaßt worden."));
}
