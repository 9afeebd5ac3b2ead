// The clipboard stores' files and the programmer's literal.

#include "tools/zwischenablagen.h"

#include "testordner.h"

using namespace kelvo;
using kelvo::test::KelvoTest;

namespace
{

TEST(Zwischenablagen, LiteralFuerProgrammierer)
{
    // Each case pairs a text with its expected literal: quotes are doubled, every line break
    // becomes #13#10+ followed by a newline, and the literal ends with ';' and a newline.
    const std::pair<QString, QString> faelle[] = {
        {"abc", "'abc';\n"},
        {"it's", "'it''s';\n"},
        {"abc\ndef", "'abc'#13#10+\n'def';\n"},
        // A final line break ends the last line; an empty line inside stays.
        {"abc\n\ndef\n", "'abc'#13#10+\n''#13#10+\n'def';\n"},
        {"", "'';\n"},
    };
    for (const auto& [text, literal] : faelle)
        EXPECT_EQ(programmiererLiteral(text), literal) << text.toStdString();
}

TEST_F(KelvoTest, ZwischenablageDateien)
{
    EXPECT_EQ(zwischenablageDatei(3), t.pfad("programm/kelvo_pfad_zwischenablage3.ini"));

    // Reading a store that has not been written fails and must leave the passed text untouched.
    QString text = "bleibt";
    EXPECT_FALSE(zwischenablageLesen(1, text));
    EXPECT_EQ(text, "bleibt");

    ASSERT_TRUE(zwischenablageSchreiben(1, "eins\nzwei ä\n"));
    // The file holds UTF-8 with CRLF line ends.
    EXPECT_EQ(t.lesen(zwischenablageDatei(1)), QByteArray("eins\r\nzwei \xc3\xa4\r\n"));
    ASSERT_TRUE(zwischenablageLesen(1, text));
    // Reading converts back to LF and drops the final line break.
    EXPECT_EQ(text, "eins\nzwei ä");

    // An empty text gives an empty file that still reads successfully.
    ASSERT_TRUE(zwischenablageSchreiben(2, ""));
    EXPECT_TRUE(t.lesen(zwischenablageDatei(2)).isEmpty());
    ASSERT_TRUE(zwischenablageLesen(2, text));
    EXPECT_EQ(text, "");
}

} // namespace
