/*
 * Checks the character-reference table and the conversions between characters and references
 * against a slow reference rule. That rule replaces the table row by row. The first two tests pin
 * the table's contents and a few hand-picked conversions. The two randomized tests glue random
 * pieces into texts, or into bytes for the document form, and require the one-pass conversions to
 * match the reference rule exactly. Fixed seeds make every failing text reproducible, and each
 * failure prints the text.
 */
#include "editor/entitaeten.h"
#include "editor/kodierung.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <random>

namespace
{

// The conversions as the rule states them: every row of the table in turn, each replacing
// all occurrences left to right.
QString zeichenZuEntitaetenZeilenweise(QString text)
{
    // The reference rule turns the lozenge into &nbsp; before any row runs. The table holds the
    // same row too, so by the time the row loop reaches it no lozenge is left.
    text.replace(QChar(0x25CA), QStringLiteral("&nbsp;"));
    // Row order decides characters that have several references. For µ the &micro; row comes first
    // and replaces every µ, so the later &mu; row finds none and µ always encodes as &micro;.
    for (const Entitaet& e : Entitaetentabelle)
        text.replace(QChar(e.zeichen), QLatin1String(e.referenz));
    return text;
}

// Each row turns its reference back into its character. The old ě reference runs last and only in
// this direction, so it is read but never written.
QString entitaetenZuZeichenZeilenweise(QString text)
{
    for (const Entitaet& e : Entitaetentabelle)
        text.replace(QLatin1String(e.referenz), QString(QChar(e.zeichen)));
    text.replace(QLatin1String(AltesEHatschek.referenz), QString(QChar(AltesEHatschek.zeichen)));
    return text;
}

// Builds a QString from a UTF-8 literal so that non-ASCII test strings compare as characters.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Pins the table's size, its first and last rows, and sample rows, including rows that use a
// numeric reference instead of a name.
TEST(Entitaetentabelle, ZeilenUndAusnahmen)
{
    ASSERT_EQ(Entitaetentabelle.size(), 154u);
    EXPECT_EQ(Entitaetentabelle.front().zeichen, 0x00A2);
    EXPECT_STREQ(Entitaetentabelle.front().referenz, "&cent;");
    EXPECT_EQ(Entitaetentabelle.back().zeichen, 0x010C);
    EXPECT_STREQ(Entitaetentabelle.back().referenz, "&#x10C;");

    // referenzen lists each character's references in table order, so µ shows both of its
    // references in order. alle collects every distinct reference for the uniqueness check.
    QMap<char16_t, QStringList> referenzen;
    QSet<QString> alle;
    for (const Entitaet& e : Entitaetentabelle) {
        referenzen[e.zeichen].append(QLatin1String(e.referenz));
        alle.insert(QLatin1String(e.referenz));
    }
    const QList<std::pair<char16_t, QStringList>> erwartet = {
        {0x00E4, {"&auml;"}},  {0x00DF, {"&szlig;"}}, {0x20AC, {"&euro;"}},
        {0x00AB, {"&lt;"}},    {0x00BB, {"&gt;"}},    {0x25CA, {"&nbsp;"}},
        {0x201C, {"&rdquo;"}}, {0x201E, {"&bdquo;"}}, {0x011B, {"&#x11B;"}},
        {0x0159, {"&#x159;"}}, {0x016F, {"&#x16F;"}}, {0x03D1, {"&thetasym;"}},
        {0x0399, {"&Iota;"}},  {0x02C6, {"&circ;"}},  {0x00B5, {"&micro;", "&mu;"}},
    };
    // value() returns an empty list for a character the table lacks, so a missing row fails with
    // the character's code in the message.
    for (const auto& [zeichen, refs] : erwartet)
        EXPECT_EQ(referenzen.value(zeichen), refs) << int(zeichen);
    // Not in the table: no-break space, inverted exclamation mark, soft hyphen, and the two
    // references of markup itself.
    for (const char16_t fehlt : {char16_t(0x00A0), char16_t(0x00A1), char16_t(0x00AD)})
        EXPECT_FALSE(referenzen.contains(fehlt)) << int(fehlt);
    // &amp; and &quot; must stay out of the table so that escaped markup survives both conversions
    // unchanged.
    EXPECT_FALSE(alle.contains(QStringLiteral("&amp;")));
    EXPECT_FALSE(alle.contains(QStringLiteral("&quot;")));
    // The set having as many members as the table has rows proves that no reference repeats.
    EXPECT_EQ(alle.size(), 154) << "every reference appears once";
}

TEST(Entitaetentabelle, BeispieleBeiderRichtungen)
{
    // In this table &lt; and &gt; stand for the guillemets « and », not for < and >.
    EXPECT_EQ(Entitaeten_zu_Zeichen(QStringLiteral("&lt;b&gt;")), s("«b»"));
    EXPECT_EQ(Zeichen_zu_Entitaeten(s("«b»")), QStringLiteral("&lt;b&gt;"));
    EXPECT_EQ(Entitaeten_zu_Zeichen(QStringLiteral("&mu; &micro;")), s("µ µ"));
    EXPECT_EQ(Zeichen_zu_Entitaeten(s("µ")), QStringLiteral("&micro;"));
    // Only exact, complete references of the table change.
    for (const char* bleibt : {"&amp;auml;", "&auml", "&AUML;", "& auml;", "&#xE4;", "&quot;"})
        EXPECT_EQ(Entitaeten_zu_Zeichen(s(bleibt)), s(bleibt)) << bleibt;
    // The first ampersand starts no reference. The match begins at the second ampersand, and the
    // trailing semicolon stays as text.
    EXPECT_EQ(Entitaeten_zu_Zeichen(QStringLiteral("&&auml;;")), s("&ä;"));
    // The lozenge becomes &nbsp;, the dash its named reference, and ě its numeric reference.
    EXPECT_EQ(Zeichen_zu_Entitaeten(s("Grüße ◊ – ě")),
              QStringLiteral("Gr&uuml;&szlig;e &nbsp; &ndash; &#x11B;"));
    // The old and the current reference for ě both decode to the same character.
    EXPECT_EQ(Entitaeten_zu_Zeichen(QStringLiteral("&#x115; &#x11B;")), s("ě ě"));
}

// The one-pass conversions must equal the row-by-row rule on any text, in particular where
// references touch, nest in ampersands, lack their semicolon or differ in case.
TEST(Entitaetentabelle, EinDurchlaufGleichZeilenweiseErsetzung)
{
    // Besides each character and its reference, the pieces include near misses: no semicolon,
    // uppercase, no ampersand, or an extra ampersand in front. These are the places where a
    // one-pass scanner could part ways with the reference rule.
    QStringList stuecke;
    for (const Entitaet& e : Entitaetentabelle) {
        stuecke << QString(QChar(e.zeichen)) << QLatin1String(e.referenz);
        const QString ref = QLatin1String(e.referenz);
        stuecke << ref.chopped(1) << ref.toUpper() << ref.mid(1) << QLatin1Char('&') + ref;
    }
    stuecke << QLatin1String(AltesEHatschek.referenz);
    const QStringList weitere = {"&",         ";",    "&amp;",       "&#;",
                                 "&;",        "a",    "Z",           "0",
                                 " ",         "\r\n", "#",           "<b>",
                                 "&thetasym", "&#x1", "&thetasym;;", "abcdefghijklmnopqrstuvwxyz"};
    // Further pieces: no-break space and soft hyphen (neither is in the table), a surrogate pair,
    // whatever textAusBytes gives for two non-ASCII bytes, a NUL, and &lt with a NUL before its
    // semicolon.
    stuecke << weitere << s("\u00A0") << s("\u00AD") << s("😀")
            << kelvo::textAusBytes(QByteArray("\xE4\xFC", 2)) << QString(QChar(0))
            << QStringLiteral("&lt") + QChar(0) + QLatin1Char(';');
    std::mt19937 zufall(20240521);
    std::uniform_int_distribution<qsizetype> stueck(0, stuecke.size() - 1);
    // Lengths run from 0 pieces, which yields an empty text, up to 60 pieces.
    std::uniform_int_distribution<int> laenge(0, 60);
    for (int runde = 0; runde < 3000; ++runde) {
        QString text;
        for (int i = laenge(zufall); i > 0; --i)
            text += stuecke[stueck(zufall)];
        // ASSERT ends the test at the first mismatch rather than reporting thousands of follow-on
        // failures.
        ASSERT_EQ(Entitaeten_zu_Zeichen(text), entitaetenZuZeichenZeilenweise(text))
            << qPrintable(text);
        ASSERT_EQ(Zeichen_zu_Entitaeten(text), zeichenZuEntitaetenZeilenweise(text))
            << qPrintable(text);
    }
}

// The document form folds both conversions into decoding and encoding bytes, with fast paths
// for plain runs; it must still equal the rule applied row by row.
TEST(Entitaetentabelle, DokumentformGleichZeilenweiseErsetzung)
{
    QList<QByteArray> stuecke;
    for (const Entitaet& e : Entitaetentabelle) {
        const QByteArray ref(e.referenz);
        stuecke << QString(QChar(e.zeichen)).toUtf8() << ref << ref.chopped(1) << ref.toUpper();
    }
    stuecke << QByteArray(AltesEHatschek.referenz);
    // Raw byte pieces cover lone and doubled ampersands, NULs, every line-end form including LF
    // CR, and incomplete or non-ASCII UTF-8 sequences.
    const QList<QByteArray> weitere = {"&",
                                       ";",
                                       "&&",
                                       QByteArray("&lt\0;", 5),
                                       QByteArray(1, '\0'),
                                       "\r",
                                       "\n",
                                       "\r\n",
                                       "\n\r",
                                       "\xE4",
                                       "\xC3",
                                       "\xF4\x8F\xBA\x80",
                                       "\xF0\x9F\x98\x80",
                                       "Lorem ipsum dolor sit amet, consectetur",
                                       "0123456789abcdef",
                                       "&thetasym;"};
    stuecke << weitere;
    // The normalizer turns every CRLF, lone CR and lone LF into CRLF. CRLF goes to LF first so
    // that the pair is not doubled. For example, LF CR becomes LF LF, and then two CRLFs.
    const auto zeilenenden = [](QString t) {
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    };
    std::mt19937 zufall(4711);
    std::uniform_int_distribution<qsizetype> stueck(0, stuecke.size() - 1);
    std::uniform_int_distribution<int> laenge(0, 120);
    for (int runde = 0; runde < 2000; ++runde) {
        QByteArray bytes;
        for (int i = laenge(zufall); i > 0; --i)
            bytes += stuecke[stueck(zufall)];
        // Starting at -1 catches a call that never writes the line-break count.
        qsizetype umbrueche = -1;
        // With both flags set, the decoder must equal plain decoding followed by reference
        // conversion and line-end normalization, and it reports how many CRLFs the result holds.
        const QString text =
            kelvo::textAusBytes(bytes.constData(), bytes.size(), true, true, &umbrueche);
        const QString roh = kelvo::textAusBytes(bytes);
        const QString erwartet = zeilenenden(entitaetenZuZeichenZeilenweise(roh));
        ASSERT_EQ(text, erwartet) << bytes.toHex().constData();
        ASSERT_EQ(umbrueche, erwartet.count(QStringLiteral("\r\n")));

        QByteArray kodiert;
        // The encoder with both flags must equal: references from characters, then CRLF line ends,
        // then plain encoding, all taken from the unflagged text roh.
        kelvo::bytesAnhaengen(roh.constData(), roh.size(), true, true, kodiert);
        ASSERT_EQ(kodiert, kelvo::bytesAusText(zeilenenden(zeichenZuEntitaetenZeilenweise(roh))))
            << bytes.toHex().constData();
    }
}
