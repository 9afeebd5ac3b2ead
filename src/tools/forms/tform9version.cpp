/*
 * The about dialog. Versionsfenster_zeigen fills the version label, the program path and the
 * homepage caption, then shows the dialog modally. Every button except OK opens a page of the site
 * from kelvo::herstellerseite, built by seite. Button5 adds the program folder as a query
 * parameter. Versionstext supplies a fixed version string.
 */
#include "tools/forms/tform9version.h"

#include "core/dialoge.h"
#include "core/internetzuordnung.h"
#include "core/programm.h"
#include "widgets/knopf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

QString seitenname()
{
    const QUrl url(kelvo::herstellerseite());
    return url.host().isEmpty() ? kelvo::herstellerseite() : url.host();
}

} // namespace

QString Versionstext()
{
    // A fixed string that does not depend on any setting or file.
    return QStringLiteral("Version 21. September 2015");
}

TForm9version::TForm9version(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9version"));
    setWindowTitle(QStringLiteral("Über kelvo"));
    // Without autoFillBackground, the white Window colour of the palette would not be painted
    // behind the children.
    setAutoFillBackground(true);
    QPalette hell = palette();
    hell.setColor(QPalette::Window, Qt::white);
    setPalette(hell);
    resize(700, 430);

    Label1 = new QLabel(QStringLiteral("kelvo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral(
        "QLabel { background: #ff0000; color: white; font-size: 36pt; font-weight: bold; "
        "padding: 4px 24px; }"));
    L_version = new QLabel(this);
    L_version->setObjectName(QStringLiteral("L_version"));
    QFont gross = L_version->font();
    gross.setPointSize(gross.pointSize() + 4);
    L_version->setFont(gross);
    Button4 = knopf(this, QStringLiteral("Button4"), QStringLiteral("Gibt es eine neue Version?"));
    Button5 = knopf(this, QStringLiteral("Button5"), QStringLiteral("Neue Version herunterladen"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The lines are joined with "\n"; the empty entry gives a blank line between the two
    // paragraphs.
    Memo1->setPlainText(QStringList{
        QStringLiteral("kelvo – ein Explorer für Bilder und Dateien mit Texteditor"),
        QStringLiteral("Autor: K. Tolmar"),
        QStringLiteral("Fragen, Wünsche und Fehlermeldungen bitte über das Kontaktformular der "
                       "Homepage."),
        QString(),
        QStringLiteral("Dieses Programm ist ohne Installation lauffähig. Kopieren Sie es in einen "
                       "mit Schreibrechten "),
        QStringLiteral("versehenen Ordner und rufen Sie es dort auf. Entfernung vom Rechner: Alle "
                       "kelvo-Dateien "),
        QStringLiteral("in diesem Ordner löschen.  Es bleiben keine Einträge in der Registrierung "
                       "etc. zurück."),
    }
                            .join(QLatin1Char('\n')));
    L_gespeichert = new QLabel(this);
    L_gespeichert->setObjectName(QStringLiteral("L_gespeichert"));
    // The path can be selected with the mouse, so it can be copied.
    L_gespeichert->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_gespeichert->setWordWrap(true);
    Button1 = knopf(this, QStringLiteral("Button1"), QStringLiteral("OK"));
    // Enter presses OK.
    Button1->setDefault(true);
    // The caption stays empty until Versionsfenster_zeigen sets it.
    Button2 = knopf(this, QStringLiteral("Button2"), QString());
    Button3 = knopf(this, QStringLiteral("Button3"), QStringLiteral("Zum Kontaktformular"));

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(Label1);
    auto* version = new QVBoxLayout;
    version->addWidget(L_version);
    auto* neu = new QHBoxLayout;
    neu->addWidget(Button4);
    neu->addWidget(Button5);
    neu->addStretch(1);
    version->addLayout(neu);
    kopf->addLayout(version, 1);

    auto* unten = new QHBoxLayout;
    unten->addWidget(Button2);
    unten->addWidget(Button3);
    unten->addStretch(1);
    unten->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(Memo1, 1);
    layout->addWidget(L_gespeichert);
    layout->addLayout(unten);

    connect(Button1, &QPushButton::clicked, this, &TForm9version::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm9version::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm9version::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm9version::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm9version::Button5Click);
}

QString TForm9version::seite(const QString& pfad)
{
    QString adresse = kelvo::herstellerseite();
    while (adresse.endsWith(QLatin1Char('/')))
        adresse.chop(1);
    return adresse + pfad;
}

QString TForm9version::downloadadresse(const QString& ordner)
{
    // The folder is percent-encoded, including ':' and '/'. For example, "C:/kelvo" becomes
    // "C%3A%2Fkelvo".
    return seite(QStringLiteral("/download/downloadkelvo.php?ordner=")) +
           QString::fromLatin1(QUrl::toPercentEncoding(ordner));
}

void TForm9version::Versionsfenster_zeigen(const QString& version)
{
    L_version->setText(version);
    L_gespeichert->setText(QStringLiteral("Speicherort: ") + Programmdatei());
    // The site is a setting that may have changed since the window was made.
    Button2->setText(QStringLiteral("Homepage ") + seitenname());
    exec();
}

void TForm9version::Button1Click()
{
    // accept ends the exec started in Versionsfenster_zeigen.
    accept();
}

void TForm9version::Button2Click()
{
    Dokument_oeffnen(seite(QStringLiteral("/index.html")));
}

void TForm9version::Button3Click()
{
    Dokument_oeffnen(seite(QStringLiteral("/kontakt.html")));
}

void TForm9version::Button4Click()
{
    Dokument_oeffnen(seite(QStringLiteral("/kelvo.html")));
}

// The new version is fetched in the browser; a packaged program is updated by its package, so
// the program is neither ended nor replaced here.
void TForm9version::Button5Click()
{
    QString ordner = Programmordner();
    // One trailing slash is removed, for example "C:/kelvo/" becomes "C:/kelvo". A folder of just
    // "/" is kept because its size is 1.
    if (ordner.size() > 1 && ordner.endsWith(QLatin1Char('/')))
        ordner.chop(1);
    Dokument_oeffnen(downloadadresse(ordner));
}
