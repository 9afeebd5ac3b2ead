/*
 * Carries out the program's platform requests with Qt. Questions, input, messages and notices go
 * to the shared dialog windows, documents open through the desktop, and other programs run
 * detached or under a local event loop. WAV data plays on the default output, and screen geometry
 * is listed with the primary screen first. Each wait runs a QEventLoop that excludes user input,
 * so windows keep painting while the user cannot act in them.
 */
#include "platform/forms/qt_plattform.h"

#include "core/programm.h"
#include "platform/forms/dialogfenster.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace kelvo
{

bool QtPlattform::frage(const QString& frage, const QString& details)
{
    // Before the windows exist, a standard Qt box asks instead, with the details below a blank
    // line.
    if (!Form9frage)
        return QMessageBox::question(nullptr, QStringLiteral("Frage"), frage + "\n\n" + details) ==
               QMessageBox::Yes;
    return Form9frage->fragen(frage, details);
}

int QtPlattform::frageAbbruch(const QString& text, int links, int oben)
{
    // Requires Form9frage_abbruch to exist; unlike frage, this call has no fallback.
    return Form9frage_abbruch->fragen(text, links, oben, Zweitmonitor_Modus, zweitmonitorLinks());
}

bool QtPlattform::eingabe(QString& text, const QString& hinweis)
{
    return Form9eingabe->eingeben(text, hinweis);
}

void QtPlattform::info(const QString& text, const QString& titel, const QString& kennzeichen,
                       int breite, int hoehe)
{
    if (!Form9info) {
        QMessageBox::information(nullptr, titel, text);
        return;
    }
    const QList<QRect> schirme = bildschirme();
    // Height of the primary screen, which bildschirme lists first; 768 when no screen is known.
    const int hoeheSchirm = schirme.isEmpty() ? 768 : schirme.first().height();
    Form9info->zeigen(text, titel, kennzeichen, breite, hoehe, hoeheSchirm, Zweitmonitor_Modus,
                      zweitmonitorLinks());
}

void QtPlattform::hinweis(const QString& text, int ms)
{
    Form9einblenden->einblenden(text, ms);
}

void QtPlattform::nachHinweisen(std::function<void()> danach)
{
    Form9einblenden->nachHinweisen(std::move(danach));
}

bool QtPlattform::dokumentOeffnen(const QString& pfadOderAdresse)
{
    QUrl url(pfadOderAdresse);
    // A path starting with '/' or a text without a scheme is taken as a local file.
    if (pfadOderAdresse.startsWith(QLatin1Char('/')) || url.scheme().isEmpty())
        url = QUrl::fromLocalFile(pfadOderAdresse);
    else if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    // A local file that does not exist is refused before any opener runs.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    // The desktop's opener reports success as soon as it runs, even when it finds no program.
    if (url.isLocalFile() && ohneZugeordnetesProgramm(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

bool ohneZugeordnetesProgramm(const QString& pfad)
{
    // Without xdg-mime nothing can be learned, so a program is assumed to exist.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    const QMimeType typ = QMimeDatabase().mimeTypeForFile(pfad);
    QStringList typen = {typ.name()};
    // The type and all its ancestors are queried; a default for any of them, such as text/plain
    // for text/markdown, counts as a program.
    typen += typ.allAncestors();
    for (const QString& name : typen) {
        QProcess abfrage;
        abfrage.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), name});
        // A query that hangs for 5 seconds is killed and treated as unknown, not as missing.
        if (!abfrage.waitForFinished(5000)) {
            abfrage.kill();
            abfrage.waitForFinished(1000);
            return false;
        }
        // A failing xdg-mime tells nothing about the file.
        if (abfrage.exitStatus() != QProcess::NormalExit || abfrage.exitCode() != 0)
            return false;
        if (!abfrage.readAllStandardOutput().trimmed().isEmpty())
            return false;
    }
    // Reached only when every query succeeded with empty output.
    return true;
}

bool QtPlattform::programmStarten(const QString& programm, const QStringList& argumente,
                                  bool warten)
{
    // Detached, true means only that the program started.
    if (!warten)
        return QProcess::startDetached(programm, argumente);
    QProcess prozess;
    // The child's output goes to this program's own output channels.
    prozess.setProcessChannelMode(QProcess::ForwardedChannels);
    prozess.start(programm, argumente);
    if (!prozess.waitForStarted())
        return false;
    // The program waits for the end of the other one but keeps painting its windows.
    QEventLoop schleife;
    QObject::connect(&prozess, &QProcess::finished, &schleife, &QEventLoop::quit);
    // If the child has already ended, finished will not come again and the loop would never end.
    if (prozess.state() != QProcess::NotRunning)
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

int QtPlattform::programmAusfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess prozess;
    prozess.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop schleife;
    QObject::connect(&prozess, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&prozess, &QProcess::errorOccurred, &schleife,
                     [&](QProcess::ProcessError fehler) {
                         // Only a failed start ends the loop early; other errors leave the ending
                         // to finished.
                         if (fehler == QProcess::FailedToStart)
                             schleife.quit();
                     });
    prozess.start(programm, argumente);
    if (prozess.state() != QProcess::NotRunning)
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    // -1 for a program that did not start or that crashed; otherwise its exit code.
    if (prozess.error() == QProcess::FailedToStart || prozess.exitStatus() != QProcess::NormalExit)
        return -1;
    return prozess.exitCode();
}

bool QtPlattform::neueInstanzStarten()
{
    return QProcess::startDetached(programmdatei(), {});
}

QString QtPlattform::programmdatei() const
{
    return QCoreApplication::applicationFilePath();
}

void QtPlattform::wavSpielen(const QByteArray& wav)
{
    // Shorter data cannot hold the 44-byte header read below.
    if (wav.size() < 44)
        return;
    const QAudioDevice geraet = QMediaDevices::defaultAudioOutput();
    if (geraet.isNull())
        return;
    QAudioFormat format;
    // Rate at offset 24 and channel count at offset 22 of the canonical WAV header; samples are
    // taken as 16-bit whatever the header says.
    format.setSampleRate(qFromLittleEndian<quint32>(wav.constData() + 24));
    format.setChannelCount(qFromLittleEndian<quint16>(wav.constData() + 22));
    format.setSampleFormat(QAudioFormat::Int16);
    if (!geraet.isFormatSupported(format))
        return;
    // The header announces how much of the samples is played.
    const quint32 datengroesse = qFromLittleEndian<quint32>(wav.constData() + 40);
    // Example: a header announcing 100000 bytes with only 50000 present plays 50000.
    QByteArray daten = wav.mid(44, std::min<qsizetype>(datengroesse, wav.size() - 44));
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    QAudioSink ausgabe(geraet, format);
    QEventLoop schleife;
    QObject::connect(&ausgabe, &QAudioSink::stateChanged, &schleife, [&](QAudio::State s) {
        if (s == QAudio::IdleState || s == QAudio::StoppedState)
            schleife.quit();
    });
    // A sound system that never reports the end must not hang the program.
    QTimer::singleShot(2000, &schleife, &QEventLoop::quit);
    ausgabe.start(&puffer);
    // A failed start returns at once; the buffer and the sink end with this function.
    if (ausgabe.error() != QAudio::NoError)
        return;
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
    // Sounds longer than the 2-second cap are cut off here.
    ausgabe.stop();
}

QDateTime QtPlattform::jetzt() const
{
    return QDateTime::currentDateTime();
}

void QtPlattform::warten(int ms)
{
    // Blocks the calling thread and handles no events meanwhile; negative times sleep 0.
    QThread::msleep(static_cast<unsigned long>(std::max(0, ms)));
}

QList<QRect> QtPlattform::bildschirme() const
{
    QList<QRect> liste;
    const QScreen* primaer = QGuiApplication::primaryScreen();
    // Primary first, so index 0 is the primary screen and index 1 another one.
    if (primaer)
        liste << primaer->geometry();
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s != primaer)
            liste << s->geometry();
    }
    return liste;
}

int QtPlattform::zweitmonitorLinks() const
{
    const QList<QRect> schirme = bildschirme();
    // Left edge of the first non-primary screen; 0 with only one screen.
    return schirme.size() > 1 ? schirme[1].x() : 0;
}

} // namespace kelvo
