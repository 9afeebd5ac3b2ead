// Starts the real program in a temporary program folder and ends it the way a desktop
// session does, to see which role each start takes and what it leaves behind.

#include "core/einstellungen.h"
#include "core/ordner.h"
#include "testordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace
{

class Programmordner
{
public:
    Programmordner()
    {
        const QString exe = qEnvironmentVariable("KELVO_EXE");
        m_programm = m_dir.path() + QStringLiteral("/kelvo");
        m_gueltig = !exe.isEmpty() && QFile::copy(exe, m_programm);
    }
    bool gueltig() const { return m_gueltig; }
    QString pfad(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    void schreiben(const QString& name, const QByteArray& inhalt) const
    {
        QFile f(pfad(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    QByteArray lesen(const QString& name) const
    {
        return kelvo::test::Testordner::lesen(pfad(name));
    }

    // Starts the program, waits until its first paint has decided the role, and ends it.
    // Returns its standard error output.
    void startenUndBeenden() const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(m_programm, {});
        ASSERT_TRUE(p.waitForStarted(10000));
        // The role is decided at the first paint; the marker names what happens after it.
        QThread::msleep(1500);
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    }

private:
    QTemporaryDir m_dir;
    QString m_programm;
    bool m_gueltig = false;
};

} // namespace

TEST(Instanzen, ErsteInstanzSchreibtSortierteEinstellungen)
{
    Programmordner o;
    ASSERT_TRUE(o.gueltig());
    o.schreiben("kelvo.ini",
                "zeta=1\r\n  Alpha=2 \r\nalpha=2\r\nBreite des Eigenen Explorers=460\r\n");
    o.startenUndBeenden();
    // The first start shows, and so remembers, the user's picture folder.
    EXPECT_EQ(o.lesen("kelvo.ini"),
              "aktdir_instanz1=" + kelvo::startordner(QString()).toUtf8() +
                  "\r\nAlpha=2\r\nBreite des Eigenen Explorers=450\r\nzeta=1\r\n");
}

TEST(Instanzen, ZurueckgelasseneMarkeMachtWeitereInstanz)
{
    Programmordner o;
    ASSERT_TRUE(o.gueltig());
    o.schreiben("kelvo.ini", "a=1\r\n");
    o.schreiben("kelvo_gestartet.ini", "kelvo gestartet\r\n");
    o.schreiben("kelvox", "x");
    o.schreiben("kelvo_tmp7.bmp", "x");
    o.startenUndBeenden();
    EXPECT_EQ(o.lesen("kelvo.ini"), QByteArray("a=1\r\n")) << "a further instance writes nothing";
    EXPECT_FALSE(QFileInfo::exists(o.pfad("kelvo_gestartet.ini")));
    EXPECT_FALSE(QFileInfo::exists(o.pfad("kelvox")));
    EXPECT_FALSE(QFileInfo::exists(o.pfad("kelvo_tmp7.bmp")));

    // The next start is a first instance again.
    o.startenUndBeenden();
    EXPECT_TRUE(o.lesen("kelvo.ini").contains("Breite des Eigenen Explorers=300"));
}

TEST(Instanzen, MarkeMitBildBehaeltErstesAussehenUndSchreibt)
{
    Programmordner o;
    ASSERT_TRUE(o.gueltig());
    o.schreiben("foto.jpg", "kein echtes Bild");
    o.schreiben("kelvo.ini", "aktdir_instanz2=/tmp/\r\n");
    o.schreiben("kelvo_gestartet.ini", (o.pfad("foto.jpg") + "\r\n").toUtf8());
    o.startenUndBeenden();
    const QByteArray ini = o.lesen("kelvo.ini");
    EXPECT_TRUE(ini.contains("Breite des Eigenen Explorers=300")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("aktdir_instanz2=/tmp/")) << ini.toStdString();
}

TEST(Instanzen, MarkeMitFehlenderDateiMachtWeitereInstanz)
{
    Programmordner o;
    ASSERT_TRUE(o.gueltig());
    o.schreiben("kelvo.ini", "a=1\r\n");
    o.schreiben("kelvo_gestartet.ini", (o.pfad("weg.txt") + "\r\n").toUtf8());
    o.startenUndBeenden();
    EXPECT_EQ(o.lesen("kelvo.ini"), QByteArray("a=1\r\n"));
}
