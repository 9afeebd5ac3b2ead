/*
 * Tests two programming aids. One turns a file's bytes into a hex string constant split into lines
 * of 61 bytes. The other collects the apostrophe-quoted strings of Pascal and form sources line by
 * line. The hex tests check line counts, line shapes and that the hex pairs decode back to the
 * input. The string tests check single lines and a folder scan that picks files by name.
 */
#include "core/hilfsprogramme.h"
#include "tools/programmierhilfen.h"

#include "testordner.h"

#include <QRegularExpression>

using namespace kelvo;
using namespace kelvo::test;

namespace
{

// Makes n test bytes whose values step by 37 modulo 256 from 11, so the first byte is 0x0b, which
// the one-byte case expects as '0b'.
QByteArray bytefolge(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char((i * 37 + 11) & 0xFF);
    return b;
}

TEST(Hexkonstante, EinundsechzigBytesJeZeile)
{
    struct Fall {
        int bytes;
        int zeilen;
        QString letzteZeile;
    };
    // The first line counts; a length that is a multiple of 61 ends with the line '';.
    const Fall faelle[] = {
        {0, 2, QStringLiteral("'';")},
        {1, 2, QStringLiteral("'0b';")},
        {60, 2, QString()},
        {61, 3, QStringLiteral("'';")},
        {62, 3, QString()},
        {122, 4, QStringLiteral("'';")},
        {65536 + 5, 1076, QString()}, // across the read blocks
    };
    Testordner t;
    for (const Fall& f : faelle) {
        const QByteArray bytes = bytefolge(f.bytes);
        const Hexkonstante hex = hexkonstanteAusDatei(t.datei(QStringLiteral("d.bin"), bytes));
        EXPECT_TRUE(hex.gelesen);
        const QStringList zeilen = hex.text.split(QLatin1Char('\n'));
        // Each line after the header holds 61 bytes as 122 hex digits; for 65541 bytes that is
        // 1074 full lines plus a last line of 27 bytes, so with the header 1076 lines.
        ASSERT_EQ(zeilen.size(), f.zeilen) << f.bytes;
        EXPECT_EQ(hex.zeilen, f.zeilen);
        EXPECT_EQ(zeilen.first(), QStringLiteral("bin_als_string="));
        if (!f.letzteZeile.isEmpty()) {
            EXPECT_EQ(zeilen.last(), f.letzteZeile) << f.bytes;
        }
        static const QRegularExpression voll(QStringLiteral("^'[0-9a-f]{122}'\\+$"));
        // Every line between the header and the last must be a full 122-digit literal closed by
        // '+; only the last line may be short, and it ends in ';.
        for (int i = 1; i + 1 < zeilen.size(); ++i)
            EXPECT_TRUE(voll.match(zeilen[i]).hasMatch()) << f.bytes << ": " << i;
        EXPECT_TRUE(zeilen.last().endsWith(QStringLiteral("';")));
        // The pairs decode to the file again.
        QString alles = hex.text.mid(hex.text.indexOf(QLatin1Char('\n')));
        // Everything after the header, stripped of quotes, plus signs, semicolons and line breaks,
        // must be only the hex pairs, which decode back to the input.
        alles.remove(QRegularExpression(QStringLiteral("['+;\n]")));
        EXPECT_EQ(hexDekodieren(alles), bytes) << f.bytes;
    }
    // A short file gives a single line of lowercase hex digits after the header.
    EXPECT_EQ(
        hexkonstanteAusDatei(t.datei(QStringLiteral("drei"), QByteArray("\x00\xab\xff", 3))).text,
        QStringLiteral("bin_als_string=\n'00abff';"));
}

TEST(Hexkonstante, NichtLesbareDateiEndetMitLeererZeile)
{
    Testordner t;
    for (const QString& pfad :
         {t.pfad(QStringLiteral("fehlt.bin")), t.ordner(QStringLiteral("ordner"))}) {
        // A missing file and a directory both count as unreadable: gelesen is false and the text
        // is the header with an empty literal.
        const Hexkonstante hex = hexkonstanteAusDatei(pfad);
        EXPECT_FALSE(hex.gelesen);
        EXPECT_EQ(hex.text, QStringLiteral("bin_als_string=\n'';"));
    }
}

TEST(Zeichenketten, JedesApostrophpaarEinEintrag)
{
    struct Fall {
        const char* zeile;
        QStringList eintraege;
    };
    // Each pair of apostrophes gives one entry "<line> <text>". A doubled apostrophe is no escape
    // here, so 'it''s' yields two entries. An empty pair yields an entry with empty text, and a
    // lone apostrophe at the end yields nothing.
    const Fall faelle[] = {
        {"a := 'x' + 'y';", {"7 x", "7 y"}},
        {"Caption = 'Schließen'", {"7 Schließen"}},
        {"it's", {}},
        {"'it''s'", {"7 it", "7 s"}},
        {"''", {"7 "}},
        {"'a' 'b", {"7 a"}},
        {"ohne", {}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Zeichenketten_der_Zeile(7, QString::fromUtf8(f.zeile)), f.eintraege) << f.zeile;
}

TEST(Zeichenketten, NurPasUndLfmDateienDesOrdners)
{
    Testordner t;
    const QString o = t.ordner(QStringLiteral("quellen")) + QLatin1Char('/');
    t.datei(QStringLiteral("quellen/b.pas"), "unit b;\r\n\r\n  s := 'eins' + 'zwei';\r\nend.\r\n");
    t.datei(QStringLiteral("quellen/a.lfm"), "object F\n  Caption = 'Fenster'\nend");
    t.datei(QStringLiteral("quellen/c.PAS"), "x := 'gross';");
    t.datei(QStringLiteral("quellen/.d.pas"), "x := 'versteckt';");
    t.datei(QStringLiteral("quellen/e.txt"), "x := 'text';");
    t.datei(QStringLiteral("quellen/u/f.pas"), "x := 'unten';");
    t.datei(QStringLiteral("quellen/g.pas"), "x := '\xe4';"); // Latin-1, not UTF-8
    // Only direct files ending in lowercase .pas or .lfm and not starting with a dot are scanned,
    // in name order. Each is listed with a separator line, then its strings numbered by zero-based
    // line. g.pas shows that bytes which are not UTF-8 are read as Latin-1.
    EXPECT_EQ(Quelltexte_durchsuchen(o),
              (QStringList{o + "a.lfm", "==========", "1 Fenster", o + "b.pas",
                           "==========", "2 eins", "2 zwei", o + "g.pas", "==========", "0 ä"}));
}

} // namespace
