// The table of programs by extension: which row a file takes, and how a desktop entry's Exec
// line becomes a program call.

#include "core/einstellungen.h"
#include "tools/programmtabelle.h"

#include "testordner.h"

#include <QFile>
#include <QProcess>

using namespace kelvo;
using kelvo::test::KelvoTest;

namespace
{

TEST(Programmtabelle, EndungDesDateinamens)
{
    const std::pair<QString, QString> faelle[] = {
        {"/a/brief.pdf", ".pdf"},      {"/a/Foto.JPG", ".JPG"}, {"/a/b.c/notiz", ""},
        {"/a/.htaccess", ".htaccess"}, {"/a/x.tar.gz", ".gz"},  {"/a/ende.", "."},
    };
    for (const auto& [pfad, endung] : faelle)
        EXPECT_EQ(dateiendung(pfad), endung) << pfad.toStdString();
}

TEST(Programmtabelle, ZeileExaktUndLeereEndung)
{
    Programmtabelle t;
    t.endung = {".jpg", "", ".pdf", "", ".JPG"};
    EXPECT_EQ(passendeZeile(t, ".jpg"), 0);
    EXPECT_EQ(passendeZeile(t, ".JPG"), 4); // case counts
    EXPECT_EQ(passendeZeile(t, ".Pdf"), -1);
    EXPECT_EQ(passendeZeile(t, ""), 1); // no extension: the first empty field
    EXPECT_EQ(freieZeile(t), 1);
    t.endung = {".a", ".b", ".c", ".d", ".e"};
    EXPECT_EQ(freieZeile(t), -1);
}

TEST_F(KelvoTest, ProgrammtabelleInDenEinstellungen)
{
    Programmtabelle t;
    t.endung[1] = ".pdf";
    t.programm[1] = "/usr/bin/okular";
    programmtabelleSchreiben(t);
    EXPECT_EQ(Einstellung_lesen("Extender2"), ".pdf");
    EXPECT_EQ(Einstellung_lesen("Extender2_"), "/usr/bin/okular");
    // Empty fields leave no keys behind.
    EXPECT_EQ(Einstellungen.size(), 2);
    const Programmtabelle gelesen = programmtabelleLesen();
    EXPECT_EQ(gelesen.endung, t.endung);
    EXPECT_EQ(gelesen.programm, t.programm);
}

TEST(Programmtabelle, ExecZeileMitFeldcodes)
{
    const QString d = "/home/u/Mein Brief.pdf";
    const QString url = "file:///home/u/Mein%20Brief.pdf";
    struct Fall {
        QString exec;
        QStringList argumente;
    };
    const Fall faelle[] = {
        {"okular %f", {"okular", d}},
        {"okular %U", {"okular", url}},
        {"evince --fullscreen %F", {"evince", "--fullscreen", d}},
        // No file code: the file is appended.
        {"gimp", {"gimp", d}},
        {"gimp %i %c", {"gimp", "--icon", "gimp-icon", "GIMP", d}},
        {"\"/opt/mein prog/run\" --datei=%f", {"/opt/mein prog/run", "--datei=" + d}},
        {"sh -c \"echo \\\"\\$1\\\" 100%%\" %f", {"sh", "-c", "echo \"$1\" 100%", d}},
        // In quotes a value is one word for the shell, wherever the quotes stand.
        {"sh -c \"wc -c %f\"", {"sh", "-c", "wc -c '" + d + "'"}},
        {"sh -c \"x %c\"%f", {"sh", "-c", "x 'GIMP'" + d}},
        {"prog --datei=\"%u\"", {"prog", "--datei='" + url + "'"}},
        {"prog %k %d %m %f", {"prog", "/e/prog.desktop", d}},
        {"prog \"\" %f", {"prog", "", d}},
        {"  prog   %f  ", {"prog", d}},
        {"prog \"offen %f", {}},
        {"", {}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(execArgumente(f.exec, d, "GIMP", "gimp-icon", "/e/prog.desktop"), f.argumente)
            << f.exec.toStdString();
}

// Hostile names through a desktop entry that hands them to a shell: the shell sees each name
// as one word, runs nothing of it, and the program gets the name unchanged.
TEST_F(KelvoTest, DesktopeintragMitShellFuehrtKeinenNamenAus)
{
    const QString eintrag = t.datei("zaehlen.desktop", "[Desktop Entry]\nName=Z\"hl $(touch "
                                                       "c)\nExec=sh -c \"printf %%s %f; echo "
                                                       "%c\"\n");
    const QString namen[] = {"a$(touch PWNED).zzq", "b`touch PWNED`.zzq", "c'; touch PWNED; '.zzq",
                             "d\"$(touch PWNED)\".zzq", "e\\'$(touch PWNED)\\'.zzq"};
    for (const QString& name : namen) {
        const QString datei = t.datei(name, "x");
        const Programmaufruf a = programmaufruf(eintrag, datei);
        QProcess prozess;
        prozess.setWorkingDirectory(t.pfad(""));
        prozess.start(a.programm, a.argumente);
        ASSERT_TRUE(prozess.waitForFinished(60000)) << name.toStdString();
        EXPECT_EQ(QString::fromUtf8(prozess.readAllStandardOutput()), datei + "Z\"hl $(touch c)\n")
            << name.toStdString();
        EXPECT_FALSE(QFile::exists(t.pfad("PWNED"))) << name.toStdString();
        EXPECT_FALSE(QFile::exists(t.pfad("c")));
    }
}

TEST_F(KelvoTest, ProgrammaufrufAusDesktopeintrag)
{
    const QString datei = t.pfad("Bild 1.png");
    // An executable is called with the file alone.
    Programmaufruf a = programmaufruf("/usr/bin/feh", datei);
    EXPECT_EQ(a.programm, "/usr/bin/feh");
    EXPECT_EQ(a.argumente, QStringList{datei});

    // Only the [Desktop Entry] group counts, and its values' escapes are resolved.
    const QString eintrag =
        t.datei("zeigen.desktop", "[Desktop Entry]\r\nName=Zeiger\\sneu\nExec=\"/opt/zeig bild\" "
                                  "--titel %c %f\n\n[Desktop Action neu]\nExec=/falsch %f\n");
    a = programmaufruf(eintrag, datei);
    EXPECT_EQ(a.programm, "/opt/zeig bild");
    EXPECT_EQ(a.argumente, (QStringList{"--titel", "Zeiger neu", datei}));

    const QString ohneExec = t.datei("leer.desktop", "[Desktop Entry]\nName=Leer\n");
    EXPECT_TRUE(programmaufruf(ohneExec, datei).programm.isEmpty());
    EXPECT_TRUE(programmaufruf(t.pfad("fehlt.desktop"), datei).programm.isEmpty());
}

} // namespace
