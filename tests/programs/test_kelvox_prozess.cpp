// Starts the picture editor program as kelvo does, in a folder of its own, on an X server of
// the test's own (Xvfb), and drives its windows with xdotool as a user would with the keys.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/prctl.h>

namespace
{

// Waits until bedingung holds, looking again every 20 ms; false after frist_ms.
bool warteBis(const std::function<bool()>& bedingung, int frist_ms = 60000)
{
    // The clock starts before the first look, so the condition is always tried at least once. A
    // look made after the last sleep still counts when it succeeds, so the wait can run up to one
    // sleep and one look past frist_ms.
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > frist_ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// One Xvfb for all tests of this file, on a display number it picks itself; it is ended
// before the test program ends.
class XServer : public ::testing::Environment
{
public:
    // Set once during static initialisation by the registration further down; the Kelvox fixture
    // reaches the server's display and failure reason through it.
    static XServer* eines;
    // m_display is filled only at the very end of a successful SetUp. Every way out before that
    // leaves it empty and puts the reason in m_grund instead.
    bool laeuft() const { return !m_display.isEmpty(); }
    const QString& display() const { return m_display; }
    const QString& grund() const { return m_grund; }

    void SetUp() override
    {
        // Without Xvfb nothing is started. grund() then tells why, and every Kelvox test skips
        // itself.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            m_grund = QStringLiteral("Xvfb ist nicht installiert");
            return;
        }
        m_prozess = std::make_unique<QProcess>();
        // A test program that is killed takes its X server (and so its windows) along.
        m_prozess->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // With -displayfd 1, Xvfb picks a free display number itself and writes it to its standard
        // output, which is read below. -nolisten tcp keeps it to local connections.
        m_prozess->start(QStringLiteral("Xvfb"),
                         {QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
        if (!m_prozess->waitForStarted(10000)) {
            m_grund = QStringLiteral("Xvfb startet nicht");
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        QByteArray ausgabe;
        // Each round waits up to 100 ms for output, plus warteBis's own 20 ms sleep, for at most
        // 30 s. It stops early if Xvfb ends. The check after the wait, not its result, decides
        // success.
        warteBis(
            [&] {
                m_prozess->waitForReadyRead(100);
                ausgabe += m_prozess->readAllStandardOutput();
                return ausgabe.contains('\n') || m_prozess->state() != QProcess::Running;
            },
            30000);
        if (!ausgabe.contains('\n')) {
            m_grund = QStringLiteral("Xvfb meldet keine Anzeige: ") +
                      QString::fromLocal8Bit(m_prozess->readAllStandardError());
            return;
        }
        // trimmed drops the newline, so an output of "5\n" gives the display ":5".
        m_display = QLatin1Char(':') + QString::fromLatin1(ausgabe.trimmed());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp gave up before creating the process, so there may be
        // nothing to end.
        if (!m_prozess)
            return;
        // SIGTERM first, then up to 10 s for Xvfb to exit before the QProcess object is destroyed.
        m_prozess->terminate();
        m_prozess->waitForFinished(10000);
        m_prozess.reset();
    }

private:
    std::unique_ptr<QProcess> m_prozess;
    QString m_display;
    QString m_grund;
};

// gtest takes the object, runs its SetUp before the first test and its TearDown after the last.
// The returned pointer is kept as the shared instance.
XServer* XServer::eines = static_cast<XServer*>(::testing::AddGlobalTestEnvironment(new XServer));

// The program copied into a folder of its own, since it reads and writes beside itself.
class Kelvox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test copies the program into its own fresh temporary folder, so the folder starts
        // out holding only "kelvox". The file-list checks compare against exactly that.
        const QString exe = qEnvironmentVariable("KELVOX_EXE");
        ASSERT_FALSE(exe.isEmpty()) << "KELVOX_EXE names the built program";
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(exe, pfad(QStringLiteral("kelvox"))));
        // The skip comes after the assertions, so a missing KELVOX_EXE or a failed copy fails the
        // test even where no X server can run.
        if (!XServer::eines->laeuft())
            GTEST_SKIP() << "Kein X-Server startbar (" << XServer::eines->grund().toStdString()
                         << "); die Fenster von kelvox werden nicht geprüft.";
    }
    void TearDown() override
    {
        // A test that failed midway may leave the program waiting on its window. kill() ends it
        // unconditionally, and the wait lets it exit before the fixture and its folder are
        // destroyed.
        if (m_kelvox.state() != QProcess::NotRunning) {
            m_kelvox.kill();
            m_kelvox.waitForFinished(10000);
        }
    }

    QString pfad(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Every child process, kelvox and xdotool alike, is sent to the test's own Xvfb with Qt's xcb
    // platform, whatever QT_QPA_PLATFORM the caller set. XAUTHORITY is dropped because that server
    // was started without an authority file.
    QProcessEnvironment umgebung() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), XServer::eines->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("XAUTHORITY"));
        return env;
    }

    // The program runs from its copy with the copy's folder as working directory, so the files it
    // reads and writes beside itself are in m_dir. The ASSERT only leaves this helper; the calling
    // test goes on.
    void starten(const QStringList& argumente)
    {
        m_kelvox.setProcessEnvironment(umgebung());
        m_kelvox.setWorkingDirectory(m_dir.path());
        m_kelvox.start(pfad(QStringLiteral("kelvox")), argumente);
        ASSERT_TRUE(m_kelvox.waitForStarted(10000));
    }

    // Waits for the end and returns the exit code (-1 when it crashed or did not end).
    int ende(int frist_ms = 60000)
    {
        // Both a timeout and a crash give -1. A program ended by terminate() exits through
        // SIGTERM, counts as CrashExit and so also gives -1.
        if (!m_kelvox.waitForFinished(frist_ms))
            return -1;
        return m_kelvox.exitStatus() == QProcess::NormalExit ? m_kelvox.exitCode() : -1;
    }

    // Runs xdotool with the arguments and returns its output.
    QString xdotool(const QStringList& argumente) const
    {
        // Waits up to 30 s and ignores xdotool's exit status. Only the trimmed standard output
        // comes back, so a search that finds nothing yields an empty string.
        QProcess x;
        x.setProcessEnvironment(umgebung());
        x.start(QStringLiteral("xdotool"), argumente);
        x.waitForFinished(30000);
        return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
    }

    // Waits for the program's window to show and gives it the keyboard.
    void fensterFokussieren()
    {
        // fenster keeps the first line of the search result, a window id. meldungen gathers
        // kelvox's stderr over all looks until a restart clears it.
        QString fenster;
        QByteArray meldungen;
        // Between two looks the process is waited for, so an end is noticed at once (state()
        // alone does not see it) and its messages are read.
        const auto suchen = [&] {
            warteBis([&] {
                // --onlyvisible with ^kelvox matches only shown windows whose title begins with
                // kelvox, and only the first match is kept.
                fenster = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QStringLiteral("^kelvox")})
                              .section(QLatin1Char('\n'), 0, 0);
                if (!fenster.isEmpty())
                    return true;
                // Waiting 20 ms on the process both paces the loop and lets QProcess register an
                // exit, which the state check on the next line then sees.
                m_kelvox.waitForFinished(20);
                meldungen += m_kelvox.readAllStandardError();
                return m_kelvox.state() == QProcess::NotRunning;
            });
        };
        suchen();
        // Only this one failure earns a second start: the program ended without a window and
        // reported that it could not reach the display. Any other missing window goes straight to
        // the assertion below.
        if (fenster.isEmpty() && m_kelvox.state() == QProcess::NotRunning &&
            meldungen.contains("could not connect to display")) {
            // The X server now and then refuses a connection while several servers run on the
            // machine; Qt then ends the program before it has a window. That is not kelvox's
            // doing: one new start, said on stderr.
            std::fprintf(stderr, "kelvox bekam keine Verbindung zum X-Server; neuer Start\n");
            meldungen.clear();
            // start() without arguments reuses the program path, arguments, environment and
            // working directory that starten set.
            m_kelvox.start();
            ASSERT_TRUE(m_kelvox.waitForStarted(10000));
            suchen();
        }
        // The message gives kelvox's state or exit code, its stderr, and the titles of all windows
        // on the display. That helps tell a wrong title apart from no window at all.
        ASSERT_FALSE(fenster.isEmpty())
            << "kein Fenster; kelvox "
            << (m_kelvox.state() == QProcess::NotRunning
                    ? "beendet mit " + std::to_string(m_kelvox.exitCode())
                    : std::string("läuft"))
            << ", meldet: " << meldungen.toStdString() << "; Fenster: "
            << xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")})
                   .toStdString();
        // --sync returns only once the window has the focus, so the keys sent next reach it.
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fenster});
    }

    void bildSchreiben(const QString& name, const QImage& bild, const char* format)
    {
        ASSERT_TRUE(bild.save(pfad(name), format));
    }

    QStringList dateien() const
    {
        // Hidden files are listed too, sorted by name. A leftover temporary or dot file therefore
        // breaks the list comparisons.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_dir;
    QProcess m_kelvox;
};

QImage verlauf(QSize groesse)
{
    // Red grows from left to right and blue from top to bottom; green stays at 90. For width 321
    // at x=320, 320*200/321=199, plus 20 gives 219. All channels stay within 20..219, which leaves
    // room to brighten.
    QImage b(groesse, QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, qRgb(x * 200 / b.width() + 20, 90, y * 200 / b.height() + 20));
    return b;
}

double helligkeit(const QImage& b)
{
    // Mean qGray value over all pixels. For an image with no pixels the division is 0/0 and gives
    // NaN.
    double summe = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            summe += qGray(b.pixel(x, y));
    return summe / (b.width() * b.height());
}

bool hatFarbe(const QImage& b, QRgb farbe)
{
    // Compares whole QRgb values including alpha. RGB32 pixels read back with alpha 255, as qRgb
    // produces.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == farbe)
                return true;
    return false;
}

} // namespace

TEST_F(Kelvox, HellerSchreibtEinHelleresBildGleicherGroesse)
{
    const QImage ein = verlauf({321, 123});
    bildSchreiben(QStringLiteral("tmp1.bmp"), ein, "BMP");
    // "heller" must read tmp1.bmp from the working folder and write tmp2.bmp there.
    starten({QStringLiteral("heller")});
    EXPECT_EQ(ende(), 0) << m_kelvox.readAllStandardError().toStdString();
    const QImage aus(pfad(QStringLiteral("tmp2.bmp")), "BMP");
    ASSERT_EQ(aus.size(), ein.size());
    // Every seventh pixel in each direction is sampled, and none may get darker. Overall, the mean
    // must rise by more than 20 grey levels.
    for (int y = 0; y < ein.height(); y += 7)
        for (int x = 0; x < ein.width(); x += 7)
            ASSERT_GE(qGray(aus.pixel(x, y)), qGray(ein.pixel(x, y))) << x << "," << y;
    EXPECT_GT(helligkeit(aus), helligkeit(ein) + 20);
    // Nothing but the program, the input and the output may remain, in name order.
    EXPECT_EQ(dateien(), QStringList({"kelvox", "tmp1.bmp", "tmp2.bmp"}));
}

TEST_F(Kelvox, HellerOhneEingabeSchreibtNichtsUndMeldetEsMitStatus)
{
    // Without tmp1.bmp the program must end with a nonzero code of its own rather than a crash,
    // name the missing file on stderr and create nothing.
    starten({QStringLiteral("heller")});
    const int status = ende();
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "ends, does not crash";
    EXPECT_TRUE(m_kelvox.readAllStandardError().contains("tmp1.bmp"));
    EXPECT_EQ(dateien(), QStringList{"kelvox"});
}

// The editing modes: which keys the user presses and what the folder holds afterwards.
struct Bearbeitung {
    const char* name;
    QStringList argumente;
    QStringList tasten; // empty: the program is ended by a signal instead
    // Expected value of ende(). -1 goes with an empty key list, because a program ended by SIGTERM
    // counts as crashed.
    int status;
    std::function<void(const QImage& ein, const QImage& aus)> pruefen; // null: no tmp2.png
};

TEST_F(Kelvox, BearbeitenMitOkUndAbbrechen)
{
    // The page colour is checked again after arranging, to show part of the page is left
    // uncovered.
    const QImage seite = [] {
        QImage b(764, 1090, QImage::Format_RGB32);
        b.fill(QColor(254, 254, 254));
        return b;
    }();
    // An empty argument list starts the page mode. Alt+o confirms and must give 0 with a tmp2.png;
    // alt+a cancels and must give 1 with no tmp2.png.
    const Bearbeitung faelle[] = {
        {"erweitert, heller, OK",
         {"erweitert"},
         {"alt+h", "alt+o"},
         0,
         [](const QImage& ein, const QImage& aus) {
             EXPECT_EQ(aus.size(), ein.size());
             EXPECT_GT(helligkeit(aus), helligkeit(ein) + 5);
         }},
        {"erweitert, heller, Abbrechen", {"erweitert"}, {"alt+h", "alt+a"}, 1, nullptr},
        {"erweitert, beendet", {"erweitert"}, {}, -1, nullptr},
        {"beschriften, OK ohne Änderung",
         {"beschriften"},
         {"alt+o"},
         0,
         [](const QImage& ein, const QImage& aus) {
             // Confirming without a change must give back the same pixels. The conversion makes up
             // for the format the PNG is read back in.
             EXPECT_EQ(aus.convertToFormat(QImage::Format_RGB32), ein);
         }},
        {"Seite, alle anordnen, OK",
         {},
         {"alt+n", "alt+o"},
         0,
         [](const QImage&, const QImage& aus) {
             // The page keeps its size, the red and blue pictures both appear on it, and so does
             // the page colour.
             EXPECT_EQ(aus.size(), QSize(764, 1090));
             EXPECT_TRUE(hatFarbe(aus, qRgb(255, 0, 0)));
             EXPECT_TRUE(hatFarbe(aus, qRgb(0, 0, 255)));
             EXPECT_TRUE(hatFarbe(aus, qRgb(254, 254, 254)));
         }},
        {"Seite, Abbrechen", {}, {"alt+n", "alt+a"}, 1, nullptr},
    };
    for (const Bearbeitung& f : faelle) {
        SCOPED_TRACE(f.name);
        const bool istSeite = f.argumente.isEmpty();
        // The page mode starts from the plain page, the other modes from a 400x300 gradient.
        const QImage ein = istSeite ? seite : verlauf({400, 300});
        bildSchreiben(QStringLiteral("tmp1.png"), ein, "PNG");
        // All cases share one folder. Removing tmp2.png before each start makes the later checks
        // see only what this run wrote.
        QFile::remove(pfad(QStringLiteral("tmp2.png")));
        if (istSeite) {
            // The red and blue BMPs are the pictures that the page mode arranges with alt+n.
            QImage rot(300, 200, QImage::Format_RGB32), blau(120, 240, QImage::Format_RGB32);
            rot.fill(Qt::red);
            blau.fill(Qt::blue);
            bildSchreiben(QStringLiteral("kelvo_tmp1.bmp"), rot, "BMP");
            bildSchreiben(QStringLiteral("kelvo_tmp3.bmp"), blau, "BMP");
        }
        starten(f.argumente);
        ASSERT_NO_FATAL_FAILURE(fensterFokussieren());
        // With no keys the program is ended by SIGTERM once its window has shown, and it must
        // leave no tmp2.png behind.
        if (f.tasten.isEmpty())
            m_kelvox.terminate();
        else
            xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                QStringLiteral("100")} +
                    f.tasten);
        EXPECT_EQ(ende(), f.status);
        if (f.pruefen) {
            const QImage aus(pfad(QStringLiteral("tmp2.png")), "PNG");
            ASSERT_FALSE(aus.isNull());
            f.pruefen(ein, aus);
        } else {
            EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("tmp2.png"))));
        }
        // Any name that starts with tmp2.png but is longer, such as a temporary file beside it,
        // counts as a leftover.
        for (const QString& name : dateien())
            EXPECT_FALSE(name.startsWith(QLatin1String("tmp2.png")) && name != "tmp2.png")
                << "leftover " << name.toStdString();
    }
}

TEST_F(Kelvox, BrowserMerktSichDieGezeigteAdresse)
{
    // The space in the folder name and the non-ASCII file name must come back literally, in UTF-8,
    // in the stored address.
    QDir().mkpath(pfad(QStringLiteral("web/mit blank")));
    auto seite = [&](const QString& name, const QByteArray& html) {
        QFile f(pfad(QStringLiteral("web/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    };
    seite(QStringLiteral("a.html"), "<html><body><h1>A</h1></body></html>");
    seite(QStringLiteral("mit blank/ü.html"), "<html><body>&Uuml;</body></html>");
    seite(QStringLiteral("b.html"), "<html><body><h1 id=oben>B</h1></body></html>");
    // The script redirects at once, so the stored address must be the final one, b.html#oben,
    // fragment included.
    seite(QStringLiteral("weiter.html"),
          "<html><body><script>location.href = 'b.html#oben';</script></body></html>");
    const QString web = QStringLiteral("file://") + pfad(QStringLiteral("web/"));
    const struct {
        QString argument;
        QString gemerkt;
    } faelle[] = {
        {web + QStringLiteral("a.html"), web + QStringLiteral("a.html")},
        {pfad(QStringLiteral("web/mit blank/ü.html")), web + QStringLiteral("mit blank/ü.html")},
        {web + QStringLiteral("weiter.html"), web + QStringLiteral("b.html#oben")},
    };
    // Removed before each case so an entry left by the previous case cannot satisfy the wait.
    const QString ini = pfad(QStringLiteral("kelvoy.ini"));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.argument.toStdString());
        QFile::remove(ini);
        starten({QStringLiteral("browser"), f.argument});
        // The file must hold exactly one line, the address ending in CRLF.
        const QByteArray erwartet = f.gemerkt.toUtf8() + "\r\n";
        // The wait also ends when the program quits early; the checks below then report what the
        // file holds.
        EXPECT_TRUE(warteBis([&] {
            QFile d(ini);
            return (d.open(QIODevice::ReadOnly) && d.readAll() == erwartet) ||
                   m_kelvox.state() == QProcess::NotRunning;
        })) << m_kelvox.readAllStandardError().toStdString();
        QFile d(ini);
        ASSERT_TRUE(d.open(QIODevice::ReadOnly));
        EXPECT_EQ(d.readAll(), erwartet);
        // After writing the address the browser must still be running. It is then ended and waited
        // for so the next case starts alone.
        ASSERT_EQ(m_kelvox.state(), QProcess::Running) << "the browser stays open";
        m_kelvox.terminate();
        m_kelvox.waitForFinished(20000);
    }
}

// A page of the user's site shows its picture and style sheet and reads its own files, while
// its script reaches no file outside the site, by XHR or fetch, however the path is written.
// The page tells what it saw through its address, which the browser writes down.
TEST_F(Kelvox, BrowserSeiteLiestKeineFremdenDateien)
{
    // geheim.txt lies outside the site root "web". verweis.txt inside the site is a symbolic link
    // to it. eigen.txt, stil.css and bild.png belong to the site.
    QDir().mkpath(pfad(QStringLiteral("web/unter")));
    const auto datei = [&](const QString& name, const QByteArray& inhalt) {
        QFile f(pfad(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    };
    datei(QStringLiteral("geheim.txt"), "geheim");
    datei(QStringLiteral("web/eigen.txt"), "eigen");
    datei(QStringLiteral("web/stil.css"), "body { background-color: rgb(1, 2, 3); }");
    ASSERT_TRUE(
        QFile::link(pfad(QStringLiteral("geheim.txt")), pfad(QStringLiteral("web/verweis.txt"))));
    // Width 17 is what naturalWidth must report for the picture to count as loaded.
    bildSchreiben(QStringLiteral("web/bild.png"), verlauf(QSize(17, 9)), "PNG");
    // The page lies one folder below the site's root, which kelvo passes as the third argument.
    datei(QStringLiteral("web/unter/seite.html"), R"(<html><head>
<link rel="stylesheet" href="../stil.css"></head><body><img id="b" src="../bild.png">
<script>
function lesen(adresse) {
  return new Promise(fertig => {
    const x = new XMLHttpRequest();
    x.onload = () => fertig(x.responseText.length ? 'gelesen' : 'leer');
    x.onerror = () => fertig('gesperrt');
    try { x.open('GET', adresse); x.send(); } catch (e) { fertig('gesperrt'); }
  });
}
function holen(adresse) {
  return fetch(adresse).then(a => a.text()).then(t => t.length ? 'gelesen' : 'leer',
                                                 () => 'gesperrt');
}
window.onload = async () => {
  const stil = getComputedStyle(document.body).backgroundColor == 'rgb(1, 2, 3)';
  const r = [document.getElementById('b').naturalWidth, stil ? 'stil' : 'ohnestil',
             await lesen('../eigen.txt'), await lesen('../../geheim.txt'),
             await lesen('/etc/passwd'), await lesen('file:///etc/passwd'),
             await lesen('../%2e%2e/geheim.txt'), await lesen('../verweis.txt'),
             await holen('file:///etc/passwd')];
  location.hash = r.join('-');
};
</script></body></html>)");
    const QString seite = QStringLiteral("file://") + pfad(QStringLiteral("web/unter/seite.html"));
    // The third argument makes "web" the site's root, one level above the page.
    starten({QStringLiteral("browser"), seite, pfad(QStringLiteral("web"))});
    const QString ini = pfad(QStringLiteral("kelvoy.ini"));
    QByteArray gemerkt;
    // Only the page's script adds a '#' to the address, after all its reads have finished, so a
    // stored '#' means the result is complete.
    EXPECT_TRUE(warteBis([&] {
        QFile d(ini);
        gemerkt = d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
        return gemerkt.contains('#') || m_kelvox.state() == QProcess::NotRunning;
    })) << m_kelvox.readAllStandardError().toStdString();
    // Expected: width 17, the style sheet applied, the site's own file read. Then six outside
    // attempts must each report gesperrt, not leer: the parent of the root, an absolute path, a
    // file URL, encoded dots, the link, and fetch.
    EXPECT_EQ(QString::fromUtf8(gemerkt),
              seite + QStringLiteral("#17-stil-gelesen-gesperrt-gesperrt-gesperrt-gesperrt-"
                                     "gesperrt-gesperrt\r\n"));
}
