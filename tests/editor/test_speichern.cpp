#include "editor/speichern.h"
#include "core/papierkorb.h"
#include "files/papierkorb_verwaltung.h"
#include "kleines_dateisystem.h"
#include "testordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using kelvo::test::KelvoTest;
using kelvo::test::KleinesDateisystem;
using kelvo::test::Testordner;

namespace
{

// Files of a folder, hidden ones included: a failed save must leave no temporary file.
QStringList dateien(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Limits the size of files this process may write, as a full disk does; root is bound too.
class Dateigroessengrenze
{
public:
    explicit Dateigroessengrenze(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_vorher);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit neu = m_vorher;
        neu.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~Dateigroessengrenze()
    {
        setrlimit(RLIMIT_FSIZE, &m_vorher);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_vorher{};
    void (*m_signal)(int);
};

} // namespace

class SicherSpeichern : public KelvoTest
{
protected:
    const QDateTime alteZeit = QDateTime(QDate(2016, 5, 19), QTime(8, 15, 0));
    // The clock of the fixture stands at 20.05.2016 10:37.
    QString ablage(const QString& pfad) const { return Papierkorb_Name(pfad, true); }
};

TEST_F(SicherSpeichern, AlteFassungKommtInDenPapierkorb)
{
    const QString pfad = t.datei("web/seite.html", "alte Fassung\r\n", alteZeit);
    QFile(pfad).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ReadGroup);
    // Saving as root keeps the file its owner's.
    const bool alsRoot = ::geteuid() == 0;
    if (alsRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(pfad).constData(), 1234, 1234), 0);
    }
    QString fehler;
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(pfad, "neue Fassung\r\n", &fehler))
        << fehler.toStdString();
    EXPECT_EQ(Testordner::lesen(pfad), QByteArray("neue Fassung\r\n"));

    const QString bin = ablage(pfad);
    EXPECT_TRUE(bin.startsWith(t.pfad("programm/papierkorb/")));
    EXPECT_TRUE(bin.endsWith(QStringLiteral("_bs_web_bs_seite_2016_05_20_10uhr.html")));
    EXPECT_EQ(Testordner::lesen(bin), QByteArray("alte Fassung\r\n"));
    EXPECT_EQ(QFileInfo(bin).lastModified(), alteZeit);
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(pfad).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the new file keeps the old permissions";
    if (alsRoot) {
        EXPECT_EQ(st.st_uid, 1234u);
    }
    EXPECT_EQ(dateien(t.pfad("web")), QStringList{"seite.html"});

    // A second save in the same hour keeps the first old version in the bin.
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(pfad, "dritte Fassung\r\n"));
    EXPECT_EQ(Testordner::lesen(pfad), QByteArray("dritte Fassung\r\n"));
    EXPECT_EQ(Testordner::lesen(bin), QByteArray("alte Fassung\r\n"));
    EXPECT_EQ(dateien(t.pfad("programm/papierkorb")).size(), 1);

    // An hour later the version of that hour is kept as well.
    p.uhr = p.uhr.addSecs(3600);
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(pfad, "vierte Fassung\r\n"));
    EXPECT_EQ(Testordner::lesen(ablage(pfad)), QByteArray("dritte Fassung\r\n"));
}

TEST_F(SicherSpeichern, NeueDateiBrauchtKeinenPapierkorb)
{
    const QString pfad = t.pfad("web/neu.txt");
    t.ordner("web");
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(pfad, "Text\r\n"));
    EXPECT_EQ(Testordner::lesen(pfad), QByteArray("Text\r\n"));
    EXPECT_FALSE(QFileInfo::exists(t.pfad("programm/papierkorb")));
    QString fehler;
    EXPECT_FALSE(kelvo::dokumentSicherSchreiben(t.pfad("fehlt/neu.txt"), "x", &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(kelvo::dokumentSicherSchreiben(t.ordner("web/ordner"), "x"));
    EXPECT_TRUE(QFileInfo(t.pfad("web/ordner")).isDir());
}

TEST_F(SicherSpeichern, SymbolischeVerknuepfungBleibt)
{
    const QString ziel = t.datei("daten/echt.html", "alt");
    const QString link = t.pfad("web/link.html");
    t.ordner("web");
    ASSERT_TRUE(QFile::link(ziel, link));
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(link, "neu"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Testordner::lesen(ziel), QByteArray("neu"));
    EXPECT_EQ(Testordner::lesen(ablage(link)), QByteArray("alt"));
}

TEST_F(SicherSpeichern, GescheitertesSchreibenLaesstAlteDatei)
{
    const QByteArray alt(3000, 'a');
    const QString pfad = t.datei("web/seite.html", alt, alteZeit);
    QString fehler;
    {
        Dateigroessengrenze grenze(4096);
        EXPECT_FALSE(kelvo::dokumentSicherSchreiben(pfad, QByteArray(10000, 'n'), &fehler));
    }
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(Testordner::lesen(pfad), alt);
    EXPECT_EQ(QFileInfo(pfad).lastModified(), alteZeit);
    EXPECT_EQ(dateien(t.pfad("web")), QStringList{"seite.html"});
    EXPECT_FALSE(QFileInfo::exists(ablage(pfad)));
}

TEST_F(SicherSpeichern, VolleFestplatteUndPapierkorbAufAnderemDateisystem)
{
    KleinesDateisystem fs(64);
    if (!fs.isValid())
        GTEST_SKIP() << fs.grund().toStdString();
    const QByteArray alt(20 * 1024, 'a');
    const QString pfad = fs.pfad("seite.html");
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(alt);
        f.close();
        f.open(QIODevice::ReadWrite);
        f.setFileTime(alteZeit, QFileDevice::FileModificationTime);
    }
    // Disk full: the temporary file cannot be completed; the old file stays whole.
    EXPECT_FALSE(kelvo::dokumentSicherSchreiben(pfad, QByteArray(100 * 1024, 'n')));
    EXPECT_EQ(Testordner::lesen(pfad), alt);
    EXPECT_EQ(dateien(fs.pfad()), QStringList{"seite.html"});

    // The bin lies on another file system: the old version is copied with its time.
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(pfad, "neu"));
    EXPECT_EQ(Testordner::lesen(pfad), QByteArray("neu"));
    EXPECT_EQ(Testordner::lesen(ablage(pfad)), alt);
    EXPECT_EQ(QFileInfo(ablage(pfad)).lastModified(), alteZeit);
}

TEST_F(SicherSpeichern, OhnePapierkorbKeinUeberschreiben)
{
    const QString pfad = t.datei("web/seite.html", "alt");
    // A file where the bin folder should be: the old version has nowhere to go.
    t.datei("programm/papierkorb", "kein Ordner");
    QString fehler;
    EXPECT_FALSE(kelvo::dokumentSicherSchreiben(pfad, "neu", &fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("Papierkorb"))) << fehler.toStdString();
    EXPECT_EQ(Testordner::lesen(pfad), QByteArray("alt"));
    EXPECT_EQ(dateien(t.pfad("web")), QStringList{"seite.html"});
}

TEST_F(SicherSpeichern, TieferOrdnerSpeichertMitGekuerztemNamenImPapierkorb)
{
    // Encoded, each separator takes four characters: the bin name passes 255 bytes.
    QString rel;
    for (const char c : {'a', 'b', 'c', 'd', 'e'})
        rel += QString(40, QLatin1Char(c)) + "/";
    const QString pfad = t.datei(rel + "brief.txt", "alt", alteZeit);
    ASSERT_GT(QFile::encodeName(QFileInfo(ablage(pfad)).fileName()).size(), 255);
    QString fehler;
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(pfad, "neu", &fehler)) << fehler.toStdString();
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(pfad, "neuer"));
    EXPECT_EQ(Testordner::lesen(pfad), "neuer");

    // One entry an hour, as for any file, under a name that fits and still shows the file.
    const QString korb = Papierkorb_Ordner();
    const QStringList imKorb = dateien(korb);
    ASSERT_EQ(imKorb.size(), 1);
    EXPECT_LE(QFile::encodeName(imKorb[0]).size(), 255);
    EXPECT_TRUE(imKorb[0].endsWith("_bs_brief_2016_05_20_10uhr.txt")) << imKorb[0].toStdString();
    EXPECT_EQ(Testordner::lesen(korb + imKorb[0]), "alt");

    // The manager shows the whole former path and restores the old version there.
    const QString gezeigt = t.pfad(rel + "brief_2016_05_20_10uhr.txt");
    const kelvo::Papierkorbinhalt inhalt = kelvo::papierkorbAuflisten();
    ASSERT_EQ(inhalt.texte.size(), 1);
    EXPECT_EQ(inhalt.texte[0].gezeigt, gezeigt);
    kelvo::papierkorbEintraegeWiederherstellen(inhalt.texte, t.ordner("anders/"));
    EXPECT_EQ(Testordner::lesen(gezeigt), "alt");
    EXPECT_TRUE(dateien(korb).isEmpty());
    EXPECT_TRUE(dateien(korb + ".pfade").isEmpty()) << "the side file leaves with its file";
    EXPECT_TRUE(p.meldungen.isEmpty()) << p.meldungstexte().join(" ").toStdString();
}

TEST_F(SicherSpeichern, ZurueckgelasseneTemporaerdateiEinesAbgebrochenenSpeicherns)
{
    // A save killed between writing and renaming left its temporary file; the next save into
    // that folder clears it once it is older than a minute.
    const QString pfad = t.datei("web2/seite.html", "alt");
    t.datei("web2/.kelvo_5eed.tmp", "halb geschrieben");
    p.uhr = QDateTime::currentDateTime().addSecs(120);
    ASSERT_TRUE(kelvo::dokumentSicherSchreiben(pfad, "neu"));
    EXPECT_EQ(dateien(t.pfad("web2")), QStringList{"seite.html"});
}
