#include "pictures/bearbeitungslauf.h"

#include "core/dateisystem.h"
#include "core/hilfsprogramme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>

namespace kelvo
{

Bearbeitungslauf::~Bearbeitungslauf()
{
    if (m_prozess) {
        // The program outlives no run of kelvo's: the user's edit is lost with the program.
        m_prozess->disconnect(this);
        m_prozess->kill();
        m_prozess->waitForFinished(2000);
        delete m_prozess;
    }
}

bool Bearbeitungslauf::starten(const QImage& bild, const QStringList& argumente)
{
    if (m_prozess)
        return false;
    const QString programm = Hilfsprogramm_Pfad();
    // The program reads and writes its pictures in its own folder.
    const QString ordner = QFileInfo(programm).absolutePath() + QLatin1Char('/');
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    if (bild.isNull() || !QImageWriter(&puffer, "png").write(bild) ||
        !atomarSchreiben(ordner + QStringLiteral("tmp1.png"), png))
        return false;
    m_ausgabe = ordner + QStringLiteral("tmp2.png");
    // A result left from an earlier run is never taken for this one's.
    QFile::remove(m_ausgabe);
    if (QFileInfo::exists(m_ausgabe) || QFileInfo(m_ausgabe).isSymLink())
        return false;

    m_prozess = new QProcess(this);
    m_prozess->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(m_prozess, &QProcess::finished, this, [this](int status, QProcess::ExitStatus art) {
        ende(art == QProcess::NormalExit && status == 0);
    });
    // Queued: a program that cannot start ends the run after starten() has returned.
    connect(
        m_prozess, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError fehler) {
            if (fehler == QProcess::FailedToStart)
                ende(false);
        },
        Qt::QueuedConnection);
    m_prozess->start(programm, argumente);
    return true;
}

void Bearbeitungslauf::ende(bool ok)
{
    if (!m_prozess)
        return;
    m_prozess->deleteLater();
    m_prozess = nullptr;
    QImage ergebnis;
    if (ok && istRegulaereDatei(m_ausgabe)) {
        QImageReader leser(m_ausgabe, "png");
        ergebnis = leser.read();
    }
    emit beendet(ergebnis);
}

} // namespace kelvo
