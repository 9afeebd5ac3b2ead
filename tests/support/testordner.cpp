/*
 * Sets up a temporary program folder for tests. The constructor creates its programm subfolder,
 * points the scripted platform's program path at programm/kelvo inside it and installs that
 * platform. The destructor runs Hilfsprogramme_aufraeumen before uninstalling it. datei and ordner
 * build paths with pfad and create the missing parent folders. KelvoTest's member t is constructed
 * before its constructor body runs, so globalenZustandZuruecksetzen clears the program-wide
 * globals after the platform is already installed.
 */
#include "testordner.h"

#include "core/dateihilfen.h"
#include "core/einstellungen.h"
#include "core/hilfsprogramme.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "editor/dokument.h"
#include "core/signaltoene.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bildpuffer.h"
#include "tools/rechner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvo::test
{

Testordner::Testordner()
{
    EXPECT_TRUE(m_dir.isValid());
    QDir().mkpath(pfad(QStringLiteral("programm")));
    plattform.programm = pfad(QStringLiteral("programm/kelvo"));
    // Installed only after programm is set, so the first call to programmdatei already gets the
    // folder's path.
    setzePlattform(&plattform);
}

Testordner::~Testordner()
{
    // Runs while the scripted platform is still installed, so any platform call made during
    // cleanup still reaches the script.
    Hilfsprogramme_aufraeumen();
    setzePlattform(nullptr);
}

QString Testordner::pfad(const QString& rel) const
{
    // An empty rel gives the folder with a trailing slash, e.g. "/tmp/x/"; pfad("a") gives
    // "/tmp/x/a".
    if (rel.isEmpty())
        return m_dir.path() + QLatin1Char('/');
    return m_dir.path() + QLatin1Char('/') + rel;
}

QString Testordner::datei(const QString& rel, const QByteArray& inhalt, const QDateTime& zeit)
{
    const QString p = pfad(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
    f.write(inhalt);
    // Buffered bytes written at close would set the time anew.
    f.flush();
    // The default QDateTime is invalid, so the file keeps the time of the write.
    if (zeit.isValid())
        f.setFileTime(zeit, QFileDevice::FileModificationTime);
    f.close();
    return p;
}

QString Testordner::ordner(const QString& rel)
{
    const QString p = pfad(rel);
    QDir().mkpath(p);
    return p;
}

QByteArray Testordner::lesen(const QString& pfad)
{
    QFile f(pfad);
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void globalenZustandZuruecksetzen()
{
    kelvo::programmzustand() = {};
    Editordatei.clear();
    Bildmodus = 0;
    neu_laden = true;
    Zoomprozent = 100;
    Vorschau_erstmals = true;
    grosse_Datei.clear();
    Bildpuffer1 = Bildpuffer2 = Bildpuffer3 = QImage();
    vorschauVergessen();
    Fehlertext.clear();
    kelvo::setzeZufallsquelle({});
    kelvo::setzeHilfsprogrammquelle({});
}

KelvoTest::KelvoTest()
{
    globalenZustandZuruecksetzen();
}

} // namespace kelvo::test
