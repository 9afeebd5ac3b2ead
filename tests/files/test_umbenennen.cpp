/*
 * Tests batch renaming. The pure helpers come first: the start number, numbered series and
 * simplified new paths, and the plan that pairs old and new names. Then umbenennenInZweiSchritten
 * runs in real folders. The fixture's p records the questions asked and gives the answers the
 * tests set, and the tests check final names and contents. The last tests kill a forked child
 * partway through a batch. unterbrocheneUmbenennungenAbschliessen must then roll it back or
 * complete it from the program folder, report this once and leave no umbenennen-* file behind.
 */
#include "core/dateihilfen.h"
#include "core/programm.h"
#include "files/umbenennen.h"
#include "testordner.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

// Names sorted by name, including hidden entries, so foreign or leftover files show up in the
// comparison.
QStringList namen(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

// The start number is rounded up to the next ten: 24 gives 30 and -15 gives -10. "abc" gives 0,
// while "1-2" and "x5y" give the fallback.
TEST(Durchnummerieren, StartnummerAufZehnerAufgerundet)
{
    const struct {
        const char* text;
        qint64 ersatz, erwartet;
    } faelle[] = {
        {"10", 10, 10}, {"24", 10, 30},  {"30", 10, 30},    {"-15", 10, -10},
        {"abc", 10, 0}, {"1-2", 10, 10}, {"1-2", 100, 100}, {"x5y", 10, 10},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::startnummer(QString::fromUtf8(f.text), f.ersatz), f.erwartet) << f.text;
}

// Numbers step by ten, and all are padded to the width of the largest. With 10 names from 10 the
// last is 100, so the first becomes xyz010. Spaces around the prefix are dropped, and start "abc"
// gives 0 padded to xyz00.
TEST(Durchnummerieren, StellenNachGroesseDerReihe)
{
    const struct {
        const char* praefix;
        const char* start;
        int anzahl;
        const char* erster;
        const char* letzter;
    } faelle[] = {
        {"xyz", "10", 9, "xyz10", "xyz90"},
        {"xyz", "10", 10, "xyz010", "xyz100"},
        {" xyz ", "10", 99, "xyz010", "xyz990"},
        {"xyz", "10", 100, "xyz0010", "xyz1000"},
        {"xyz", "abc", 3, "xyz00", "xyz20"},
        {"xyz", "24", 2, "xyz30", "xyz40"},
        // No number: the fallback start of the width that the series needs.
        {"xyz", "1-2", 10, "xyz100", "xyz190"},
        {"b", "1-2", 95, "b1000", "b1940"},
        {"", "5", 1, "10", "10"},
    };
    for (const auto& f : faelle) {
        const QStringList n = kelvo::durchnummerieren(QString::fromUtf8(f.praefix),
                                                      QString::fromUtf8(f.start), f.anzahl);
        ASSERT_EQ(n.size(), f.anzahl) << f.start;
        EXPECT_EQ(n.first(), QString::fromUtf8(f.erster)) << f.start << " " << f.anzahl;
        EXPECT_EQ(n.last(), QString::fromUtf8(f.letzter)) << f.start << " " << f.anzahl;
    }
    EXPECT_TRUE(kelvo::durchnummerieren("xyz", "10", 0).isEmpty());
}

// Names are lowercased, spaces and dots become underscores and ö becomes oe. The extension is
// lowercased and gets a dot if it lacks one. "../" parts lose their meaning, so the result stays
// in /o/. An empty name keeps ".htaccess".
TEST(Umbenennen, NeuerPfadVereinfacht)
{
    const struct {
        const char* name;
        const char* endung;
        const char* erwartet;
    } faelle[] = {
        {"Urlaub 1", ".JPG", "/o/urlaub_1.jpg"},
        {"Schöne Ferien.2014", ".jpg", "/o/schoene_ferien_2014.jpg"},
        {"liesmich", "", "/o/liesmich"},
        {"bild", "png", "/o/bild.png"},
        {"../../etc/x", ".txt", "/o/__z__zetczx.txt"},
        {"", ".htaccess", "/o/.htaccess"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::neuerPfad("/o/", QString::fromUtf8(f.name), QString::fromUtf8(f.endung)),
                  QString::fromUtf8(f.erwartet))
            << f.name;
}

// One new name for two old ones fails with a message and an empty plan. Three for two gives a plan
// of two, and the third is not used. Old paths keep their case, and new extensions are lowercased.
TEST(Umbenennen, PlanVergleichtZeilenzahlenVorher)
{
    QString fehler;
    EXPECT_TRUE(kelvo::umbenennungsplan("/o/", {"a", "b"}, {".jpg", ".jpg"}, {"x"},
                                        {".jpg", ".jpg"}, &fehler)
                    .isEmpty());
    EXPECT_FALSE(fehler.isEmpty());
    fehler.clear();
    const auto plan = kelvo::umbenennungsplan("/o/", {"A", "b"}, {".JPG", ""}, {"x", "y", "z"},
                                              {".JPG", ""}, &fehler);
    EXPECT_TRUE(fehler.isEmpty());
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].alt, "/o/A.JPG");
    EXPECT_EQ(plan[0].neu, "/o/x.jpg");
    EXPECT_EQ(plan[1].alt, "/o/b");
    EXPECT_EQ(plan[1].neu, "/o/y");
}

// Separate fixture name so the two-step rename tests are grouped.
class Zweischritt : public KelvoTest
{
};

// Each target is the name the next file has at the start. The batch still succeeds without a
// question and without losing content: xyz50's content ends in xyz60.
TEST_F(Zweischritt, NummerierteReiheNimmtIhreEigenenNamen)
{
    const QString o = t.ordner("o") + "/";
    QList<kelvo::Umbenennung> plan;
    // The list order: the new picture first, then the series, each one step up.
    t.datei("o/foto.jpg", "neu");
    plan.append({o + "foto.jpg", o + "xyz10.jpg"});
    for (int i = 1; i <= 5; ++i) {
        t.datei(QStringLiteral("o/xyz%1.jpg").arg(i * 10), QByteArray::number(i * 10));
        plan.append({o + QStringLiteral("xyz%1.jpg").arg(i * 10),
                     o + QStringLiteral("xyz%1.jpg").arg(i * 10 + 10)});
    }
    EXPECT_EQ(kelvo::umbenennenInZweiSchritten(plan, Programmordner()), QString());
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_EQ(namen(o), QStringList({"xyz10.jpg", "xyz20.jpg", "xyz30.jpg", "xyz40.jpg",
                                     "xyz50.jpg", "xyz60.jpg"}));
    EXPECT_EQ(Testordner::lesen(o + "xyz10.jpg"), "neu");
    EXPECT_EQ(Testordner::lesen(o + "xyz60.jpg"), "50");
}

// Only x.jpg, a name outside the batch, leads to a question. c's clash with b, which keeps its
// name, is resolved without asking by appending "a".
TEST_F(Zweischritt, FremderNameFragtUndGleicherBleibt)
{
    const QString o = t.ordner("o") + "/";
    t.datei("o/a.jpg", "A");
    t.datei("o/b.jpg", "B");
    t.datei("o/c.jpg", "C");
    t.datei("o/x.jpg", "fremd");
    // b keeps its name, so c cannot take it; "Nein" saves under the next free name.
    p.frageAntworten = {false};
    EXPECT_EQ(
        kelvo::umbenennenInZweiSchritten(
            {{o + "a.jpg", o + "x.jpg"}, {o + "b.jpg", o + "b.jpg"}, {o + "c.jpg", o + "b.jpg"}},
            Programmordner()),
        QString());
    EXPECT_EQ(p.fragen.size(), 1);
    EXPECT_EQ(namen(o), QStringList({"b.jpg", "ba.jpg", "x.jpg", "xa.jpg"}));
    EXPECT_EQ(Testordner::lesen(o + "x.jpg"), "fremd");
    EXPECT_EQ(Testordner::lesen(o + "xa.jpg"), "A");
    EXPECT_EQ(Testordner::lesen(o + "ba.jpg"), "C");
}

// The report joins the failed renames with CRLF. The missing source and the name ".jpg" are listed
// first, and a.jpg, put back to its old name, is listed last. b to c still succeeds.
TEST_F(Zweischritt, MisslungenesKommtZurueckUndWirdGemeldet)
{
    const QString o = t.ordner("o") + "/";
    t.datei("o/a.jpg", "A");
    t.datei("o/b.jpg", "B");
    t.datei("o/x.jpg", "fremd");
    // "Ja" keeps the taken name, which a rename never replaces: a goes back.
    p.frageAntworten = {true};
    const QString bericht = kelvo::umbenennenInZweiSchritten({{o + "a.jpg", o + "x.jpg"},
                                                              {o + "b.jpg", o + "c.jpg"},
                                                              {o + "fehlt.jpg", o + "d.jpg"},
                                                              {o + "x.jpg", o + ".jpg"}},
                                                             Programmordner());
    EXPECT_EQ(bericht, QStringList({o + "fehlt.jpg nicht umbenannt nach " + o + "d.jpg",
                                    o + "x.jpg nicht umbenannt nach " + o + ".jpg",
                                    o + "a.jpg nicht umbenannt nach " + o + "x.jpg"})
                           .join("\r\n"));
    EXPECT_EQ(namen(o), QStringList({"a.jpg", "c.jpg", "x.jpg"}));
    EXPECT_EQ(Testordner::lesen(o + "a.jpg"), "A");
    EXPECT_EQ(Testordner::lesen(o + "x.jpg"), "fremd");
}

namespace
{

// A question nobody answers: the process is killed while it is open.
class TodBeiDerFrage : public kelvo::SkriptPlattform
{
public:
    // SIGKILL cannot be caught, so the process dies while the question is open; the return is
    // never reached.
    bool frage(const QString&, const QString&) override
    {
        ::raise(SIGKILL);
        return false;
    }
};

// Runs the batch in a process of its own that is killed (kill -9) at its question, or before
// rename number bei; true when it was killed.
bool getoetet(const QList<kelvo::Umbenennung>& plan, int bei)
{
    // Read before fork, so child and parent use the same program folder.
    const QString programmordner = Programmordner();
    const pid_t kind = ::fork();
    if (kind == 0) {
        TodBeiDerFrage fragend;
        fragend.programm = kelvo::plattform().programmdatei();
        // A negative bei kills at the question. Otherwise the progress callback kills once getan
        // reaches bei.
        if (bei < 0)
            kelvo::setzePlattform(&fragend);
        kelvo::umbenennenInZweiSchritten(plan, programmordner, [bei](int getan, int) {
            if (getan == bei)
                ::raise(SIGKILL);
        });
        ::_exit(0);
    }
    // True only when the child ended by SIGKILL. A failed fork, with kind negative, gives false.
    int status = 0;
    return kind > 0 && ::waitpid(kind, &status, 0) == kind && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

} // namespace

// xyz10.jpg lies outside the batch, so the question comes and the child dies there. Recovery then
// finds nothing to do and reports nothing.
TEST_F(Zweischritt, GetoetetBeiDerFrageBleibtAllesWieEsWar)
{
    const QString o = t.ordner("o") + "/";
    t.datei("o/xyz10.jpg", "fremd");
    QList<kelvo::Umbenennung> plan;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        t.datei(QStringLiteral("o/%1.jpg").arg(name), name);
        plan.append(
            {o + name + ".jpg", o + "xyz" + QString::number(10 * (plan.size() + 1)) + ".jpg"});
    }
    ASSERT_TRUE(getoetet(plan, -1));
    EXPECT_EQ(kelvo::unterbrocheneUmbenennungenAbschliessen(Programmordner()), QString());
    EXPECT_EQ(namen(o), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "xyz10.jpg"}));
}

// The kill points include 0, 1 and the edges around anzahl, up to 2 * anzahl - 1, plus six drawn
// from a fixed seed so failures repeat. Only bei 0 leaves nothing to report. The second recovery
// call must return an empty message.
TEST_F(Zweischritt, GetoetetMittendrinWirdBeimStartZuEndeGebracht)
{
    // 500 files, each taking the name of the next, one of them with a tab and a line break.
    constexpr int anzahl = 500;
    // Four digits pad the series from xyz0000 to xyz5000.
    const auto name = [](int i) {
        return i == 7 ? QStringLiteral("mit\tTab\nUmbruch.jpg")
                      : QStringLiteral("xyz%1.jpg").arg(i * 10, 4, 10, QLatin1Char('0'));
    };
    std::mt19937 zufall(20261217);
    std::vector<int> punkte = {0, 1, anzahl - 1, anzahl, anzahl + 1, 2 * anzahl - 1};
    for (int i = 0; i < 6; ++i)
        punkte.push_back(int(zufall() % (2 * anzahl)));
    for (const int bei : punkte) {
        SCOPED_TRACE(bei);
        const QString o = t.ordner(QStringLiteral("o%1").arg(bei)) + "/";
        QList<kelvo::Umbenennung> plan;
        QMap<QString, QByteArray> vorher, nachher;
        for (int i = 0; i < anzahl; ++i) {
            const QByteArray inhalt = QByteArray::number(i);
            // t.datei takes a path below t.pfad(), so that prefix is cut from o.
            t.datei(o.mid(t.pfad().size()) + name(i), inhalt);
            plan.append({o + name(i), o + name(i + 1)});
            vorher[name(i)] = inhalt;
            nachher[name(i + 1)] = inhalt;
        }
        ASSERT_TRUE(getoetet(plan, bei));
        const QString meldung = kelvo::unterbrocheneUmbenennungenAbschliessen(Programmordner());
        EXPECT_EQ(meldung.isEmpty(), bei == 0);
        EXPECT_EQ(kelvo::unterbrocheneUmbenennungenAbschliessen(Programmordner()), QString())
            << "told once";
        QMap<QString, QByteArray> jetzt;
        for (const QString& n : namen(o))
            jetzt[n] = Testordner::lesen(o + n);
        // Rolled back while files were being hidden, completed once all were.
        EXPECT_EQ(jetzt, bei < anzahl ? vorher : nachher);
    }
    // No umbenennen-* file may stay in the program folder after recovery.
    EXPECT_EQ(QDir(Programmordner()).entryList({"umbenennen-*"}), QStringList());
}
