#include "kelvox/browser.h"

#include "kelvox/dateien.h"
#include "kelvox/seitenschutz.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace kelvox
{

namespace
{

// Refuses every local file a page asks for outside its site, whoever asks: the page's own
// pictures and style sheets pass, a script's XHR for ~/.ssh or /etc/passwd does not. A
// navigation of the whole view passes, as a link the user follows or types: the page that
// made it is gone then, and the file shown becomes a page with a site of its own.
class Seitenwaechter : public QWebEngineUrlRequestInterceptor
{
public:
    Seitenwaechter(const QString& wurzel, QObject* eltern)
        : QWebEngineUrlRequestInterceptor(eltern), m_wurzel(wurzel)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        if (!Datei_erlaubt(info.requestUrl(), info.firstPartyUrl(), m_wurzel))
            info.block(true);
    }

private:
    const QString m_wurzel;
};

// Links that ask for a new window open in this one: the editor keeps one browser window.
class Ansicht : public QWebEngineView
{
public:
    using QWebEngineView::QWebEngineView;

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

} // namespace

TBrowser::TBrowser(const QString& ordner, const QUrl& adresse, const QString& wurzel,
                   QWidget* eltern)
    : QMainWindow(eltern), m_ordner(ordner)
{
    setObjectName(QStringLiteral("Form_browser"));
    setWindowTitle(QStringLiteral("kelvo-Browser"));

    m_ansicht = new Ansicht(this);
    // A local page keeps its file access (since Qt 5.15 it would lose its own pictures
    // without it); the guard on the profile draws the line at its site, and nothing local
    // talks to the web.
    QWebEngineProfile* profil = m_ansicht->page()->profile();
    profil->setUrlRequestInterceptor(new Seitenwaechter(wurzel, profil));
    QWebEngineSettings* einstellungen = m_ansicht->settings();
    einstellungen->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    einstellungen->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_ansicht->setObjectName(QStringLiteral("WebBrowser1"));
    setCentralWidget(m_ansicht);

    auto* leiste = addToolBar(QStringLiteral("Navigation"));
    leiste->setObjectName(QStringLiteral("TB_navigation"));
    leiste->setMovable(false);
    leiste->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto aktion = [&](const char* name, const QString& text, const QKeySequence& taste) {
        QAction* a = leiste->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(taste);
        a->setToolTip(text + QStringLiteral(" (") + taste.toString(QKeySequence::NativeText) +
                      QStringLiteral(")"));
        return a;
    };
    QAction* zurueck = aktion("MI_zurueck", QStringLiteral("Zurück"), QKeySequence::Back);
    QAction* vor = aktion("MI_vor", QStringLiteral("Vor"), QKeySequence::Forward);
    QAction* neu = aktion("MI_neuladen", QStringLiteral("Neu laden"), QKeySequence::Refresh);
    connect(zurueck, &QAction::triggered, m_ansicht, &QWebEngineView::back);
    connect(vor, &QAction::triggered, m_ansicht, &QWebEngineView::forward);
    connect(neu, &QAction::triggered, m_ansicht, &QWebEngineView::reload);

    m_adresse = new QLineEdit(leiste);
    m_adresse->setObjectName(QStringLiteral("E_adresse"));
    m_adresse->setPlaceholderText(QStringLiteral("Adresse oder Pfad eingeben"));
    m_adresse->setClearButtonEnabled(true);
    leiste->addWidget(m_adresse);
    connect(m_adresse, &QLineEdit::returnPressed, this, [this] {
        const QUrl ziel = Adresse_aus_Eingabe(m_adresse->text(), QDir::currentPath());
        if (ziel.isValid() && !ziel.isEmpty())
            m_ansicht->setUrl(ziel);
    });
    QAction* drucken = aktion("MI_drucken", QStringLiteral("Drucken …"), QKeySequence::Print);
    connect(drucken, &QAction::triggered, this, &TBrowser::drucken);
    QAction* schliessen = aktion("MI_schliessen", QStringLiteral("Schließen"),
                                 QKeySequence(QStringLiteral("Ctrl+W")));
    connect(schliessen, &QAction::triggered, this, &QWidget::close);

    auto verlaufPruefen = [this, zurueck, vor] {
        zurueck->setEnabled(m_ansicht->history()->canGoBack());
        vor->setEnabled(m_ansicht->history()->canGoForward());
    };
    verlaufPruefen();
    connect(m_ansicht, &QWebEngineView::urlChanged, this, [this, verlaufPruefen](const QUrl& u) {
        verlaufPruefen();
        adresseGezeigt(u);
    });
    connect(m_ansicht, &QWebEngineView::titleChanged, this, [this](const QString& titel) {
        setWindowTitle(titel.isEmpty() ? QStringLiteral("kelvo-Browser")
                                       : titel + QStringLiteral(" - kelvo-Browser"));
    });
    connect(m_ansicht, &QWebEngineView::printFinished, this, [this](bool ok) {
        m_drucker.reset();
        if (!ok)
            QMessageBox::warning(this, QStringLiteral("Fehler!"),
                                 QStringLiteral("Die Seite konnte nicht gedruckt werden."));
    });

    if (QScreen* s = screen()) {
        const QRect frei = s->availableGeometry();
        resize(frei.width() * 4 / 5, frei.height() * 9 / 10);
        move(frei.center() - rect().center());
    }
    if (adresse.isValid() && !adresse.isEmpty())
        m_ansicht->setUrl(adresse);
    else
        m_adresse->setFocus();
}

TBrowser::~TBrowser() = default;

void TBrowser::adresseGezeigt(const QUrl& adresse)
{
    if (adresse.isEmpty() || adresse.scheme() == QLatin1String("about"))
        return;
    m_adresse->setText(Adresse_Text(adresse));
    m_adresse->setCursorPosition(0);
    Adresse_merken(m_ordner, adresse);
}

void TBrowser::drucken()
{
    if (m_drucker)
        return; // the page is still being printed
    auto drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(drucker.get(), this);
    dialog.setWindowTitle(QStringLiteral("Seite drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_drucker = std::move(drucker);
    m_ansicht->print(m_drucker.get());
}

} // namespace kelvox
