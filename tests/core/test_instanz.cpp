/*
 * Tests three free functions of the instance handling: the explorer width read from a stored text,
 * the role of a starting instance taken from a marker text, and which remembered folders are
 * dropped.
 */
#include "core/instanz.h"
#include "testordner.h"

using kelvo::test::KelvoTest;

class Instanztest : public KelvoTest
{
};

// Values from 200 to 450 are taken, and text after the digits is ignored. 460 is clamped to 450,
// but 150, empty or unreadable text falls back to 300.
TEST_F(Instanztest, BreiteDesExplorers)
{
    const struct {
        const char* wert;
        int breite;
    } faelle[] = {{"", 300},    {"150", 300}, {"460", 450}, {"abc", 300},
                  {"1-2", 300}, {"200", 200}, {"450", 450}, {"320 px", 320}};
    for (const auto& f : faelle)
        EXPECT_EQ(kelvo::explorerBreite(f.wert), f.breite) << f.wert;
}

// A marker naming an existing file gives Erste, and with a leading blank it gives Neben and
// carries the path without the trailing CRLF. A missing file, a folder or other text gives
// Weitere, except the text for a separate text window, which gives Neben with no file.
TEST_F(Instanztest, RolleAusMarke)
{
    const QString bild = t.datei("foto.jpg", "x");
    const QString text = t.datei("brief.txt", "x");
    using kelvo::Instanzrolle;
    EXPECT_EQ(kelvo::rolleAusMarke("kelvo gestartet").rolle, Instanzrolle::Weitere);
    EXPECT_EQ(kelvo::rolleAusMarke(t.pfad("fehlt.txt")).rolle, Instanzrolle::Weitere);
    EXPECT_EQ(kelvo::rolleAusMarke(t.pfad()).rolle, Instanzrolle::Weitere) << "a folder";
    EXPECT_EQ(kelvo::rolleAusMarke(bild + "\r\n").rolle, Instanzrolle::Erste);
    const auto neben = kelvo::rolleAusMarke(" " + text + "\r\n");
    EXPECT_EQ(neben.rolle, Instanzrolle::Neben);
    EXPECT_EQ(neben.datei, text);
    const auto leer = kelvo::rolleAusMarke("Nur ein Textfenster in extra Instanz");
    EXPECT_EQ(leer.rolle, Instanzrolle::Neben);
    EXPECT_TRUE(leer.datei.isEmpty());
}

// Folders under /media, /run/media and /mnt are forgotten, while others are kept, even one with
// "media" in its name.
TEST_F(Instanztest, WechselmedienUndNetzordnerWerdenVergessen)
{
    EXPECT_TRUE(kelvo::ordnerVergessen("/media/anna/STICK/"));
    EXPECT_TRUE(kelvo::ordnerVergessen("/run/media/anna/KARTE/"));
    EXPECT_TRUE(kelvo::ordnerVergessen("/mnt/nas/fotos/"));
    EXPECT_FALSE(kelvo::ordnerVergessen("/"));
    EXPECT_FALSE(kelvo::ordnerVergessen(""));
    EXPECT_FALSE(kelvo::ordnerVergessen(t.pfad()));
    EXPECT_FALSE(kelvo::ordnerVergessen("/home/anna/mediathek/"));
}
