// How long kelvox takes from its start until the page is painted in browser mode, against
// the same program's editing window painting a picture (the part of the start that is not
// the web engine), in the same run and interleaved. Runs on an Xvfb of its own; the time
// ends when the screen's centre shows the page's (or picture's) red.
//
//   bench_kelvox_start [Anzahl]   (Anzahl = runs of each kind, default 9; the first run of
//                                  each kind warms the disk cache and is not counted)

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool istRot(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 60 && qBlue(p) < 80;
}

QRgb mitte()
{
    QScreen* s = QGuiApplication::primaryScreen();
    const QPoint m = s->geometry().center();
    return s->grabWindow(0, m.x(), m.y(), 1, 1).toImage().pixel(0, 0);
}

// Milliseconds from the start of kelvox until the centre of the screen turns red; -1 when
// it does not within 60 s.
double messen(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    QElapsedTimer uhr;
    uhr.start();
    p.start(programm, argumente);
    double ms = -1;
    while (uhr.elapsed() < 60000 && p.state() != QProcess::NotRunning) {
        if (istRot(mitte())) {
            ms = uhr.nsecsElapsed() / 1e6;
            break;
        }
        QThread::msleep(2);
    }
    p.kill();
    p.waitForFinished(10000);
    // The next run starts on an empty screen.
    while (istRot(mitte()) && uhr.elapsed() < 90000)
        QThread::msleep(5);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const int anzahl = argc > 1 ? std::max(2, std::atoi(argv[1])) : 9;

    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    QByteArray nummer;
    while (!nummer.contains('\n') && xvfb.waitForReadyRead(30000))
        nummer += xvfb.readAllStandardOutput();
    if (!nummer.contains('\n')) {
        std::fprintf(stderr, "Xvfb startet nicht\n");
        return 1;
    }
    qputenv("DISPLAY", ":" + nummer.trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);

    QTemporaryDir ordner;
    const QString kelvox = ordner.filePath(QStringLiteral("kelvox"));
    QFile::copy(QStringLiteral(KELVOX_EXE), kelvox);
    QFile seite(ordner.filePath(QStringLiteral("rot.html")));
    seite.open(QIODevice::WriteOnly);
    seite.write("<!DOCTYPE html><html><body style=\"background:#d00000\"><h1>Seite</h1>"
                "</body></html>");
    seite.close();
    QImage rot(1600, 1000, QImage::Format_RGB32);
    rot.fill(QColor(208, 0, 0));
    rot.save(ordner.filePath(QStringLiteral("tmp1.png")));
    const QString adresse = QStringLiteral("file://") + seite.fileName();

    std::vector<double> browser, editor;
    for (int i = 0; i < anzahl; ++i) {
        const double b = messen(kelvox, {QStringLiteral("browser"), adresse});
        const double e = messen(kelvox, {QStringLiteral("erweitert")});
        std::printf("Lauf %d: Browser %.0f ms, Bearbeitung %.0f ms\n", i + 1, b, e);
        if (i > 0 && b > 0 && e > 0) {
            browser.push_back(b);
            editor.push_back(e);
        }
    }
    if (browser.empty())
        return 1;
    const double mb = median(browser), me = median(editor);
    std::printf("\nkelvox browser bis die Seite gemalt ist: Median %.0f ms (%zu Läufe)\n", mb,
                browser.size());
    std::printf("kelvox erweitert bis das Bild gemalt ist: Median %.0f ms\n", me);
    std::printf("Verhältnis Browser / Bearbeitung: %.2f\n", mb / me);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return 0;
}
