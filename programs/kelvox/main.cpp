// kelvox: the picture editor and browser that kelvo starts. It works on files in its own
// folder: "heller" brightens tmp1.bmp into tmp2.bmp; "erweitert" and "beschriften" edit
// tmp1.png and write tmp2.png on "OK"; without a parameter the white page tmp1.png is
// composed into tmp2.png; "browser" shows a page (the root folder of its site may follow) and
// writes its address into kelvoy.ini.
// The exit status is 0 when the output was written (or the browser ended normally).

#include "kelvox/bearbeiter.h"
#include "kelvox/bildoperationen.h"
#include "kelvox/browser.h"
#include "kelvox/dateien.h"
#include "kelvox/start.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

using namespace kelvox;

namespace
{

QString Programmordner()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void Fehlerzeile(const QString& text)
{
    std::fprintf(stderr, "kelvox: %s\n", qPrintable(text));
}

int Heller(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString ein = Programmordner() + QStringLiteral("tmp1.bmp");
    const QImage bild(ein, "BMP");
    if (bild.isNull()) {
        Fehlerzeile(QStringLiteral("\"%1\" kann nicht gelesen werden").arg(ein));
        return 2;
    }
    QString fehler;
    const QString aus = Programmordner() + QStringLiteral("tmp2.bmp");
    if (!Bild_schreiben(Aufhellen(bild), aus, "BMP", &fehler)) {
        Fehlerzeile(QStringLiteral("\"%1\" kann nicht geschrieben werden: %2").arg(aus, fehler));
        return 2;
    }
    return 0;
}

void Deutsch(QApplication& app)
{
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_de", "qtwebengine_de"}) {
        auto* t = new QTranslator(&app);
        if (t->load(QLatin1String(name), ordner))
            app.installTranslator(t);
        else
            delete t;
    }
}

int Bearbeiten(int argc, char** argv, Modus modus)
{
    QApplication app(argc, argv);
    Deutsch(app);
    const QString ein = Programmordner() + QStringLiteral("tmp1.png");
    const QImage bild(ein, "PNG");
    if (bild.isNull()) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Fehler!"),
            QStringLiteral("Das Bild \"%1\" kann nicht geladen werden.").arg(ein));
        return 2;
    }
    TBearbeiter fenster(modus, bild, Programmordner(),
                        Programmordner() + QStringLiteral("tmp2.png"));
    fenster.showMaximized();
    app.exec();
    return fenster.geschrieben() ? 0 : 1;
}

int Browser(int argc, char** argv, const QString& eingabe, const QString& wurzel)
{
    const Webumgebung u = Webumgebung_bestimmen(
        ::geteuid() == 0, Gpu_vorhanden(), qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
        qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), qgetenv("QT_QUICK_BACKEND"));
    if (!u.sandbox_aus.isEmpty())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", u.sandbox_aus);
    if (!u.quick_backend.isEmpty())
        qputenv("QT_QUICK_BACKEND", u.quick_backend);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", u.chromium_flags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Deutsch(app);
    TBrowser fenster(Programmordner(), Adresse_aus_Eingabe(eingabe, QDir::currentPath()),
                     wurzel.isEmpty() ? QString() : QDir(wurzel).absolutePath());
    fenster.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    // German numbers and dates, and German pages of the web engine (errors, dialogs),
    // whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList argumente;
    for (int i = 1; i < argc; ++i)
        argumente.append(QString::fromLocal8Bit(argv[i]));
    const Aufruf aufruf = Aufruf_lesen(argumente);
    switch (aufruf.modus) {
    case Modus::Heller:
        return Heller(argc, argv);
    case Modus::Erweitert:
    case Modus::Beschriften:
    case Modus::Seite:
        return Bearbeiten(argc, argv, aufruf.modus);
    case Modus::Browser:
        return Browser(argc, argv, aufruf.adresse, aufruf.wurzel);
    case Modus::Unbekannt:
        break;
    }
    Fehlerzeile(QStringLiteral("unbekannter Aufruf \"%1\"; erwartet: heller, erweitert, "
                               "beschriften, browser [Adresse] oder nichts")
                    .arg(argumente.join(QLatin1Char(' '))));
    return 2;
}
