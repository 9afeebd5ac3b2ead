/*
 * Checks the template filler and the template loader. vorlageFuellen replaces each {{name}} whose
 * exact name is in the value map, escaped according to the value's kind, and leaves all other
 * brace text as it stands. vorlageLaden returns a named resource with its CRLF line ends
 * unchanged, and an empty string for a name it does not know.
 */
#include "pictures/vorlage.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using kelvo::Vorlagenwert;

namespace
{

// Each kind is escaped in its own way. markup goes in as it stands, and its own {{datum}} is not
// filled a second time. text escapes &, < and >. attribut also turns " and ' into &quot; and
// &#39;. verweis percent-encodes %, space, # and ?. zahl prints the integer, so -12 gives "-12".
const kelvo::Vorlagenwerte werte{
    {QStringLiteral("titel"), Vorlagenwert::markup(QStringLiteral("Fest <i>{{datum}}</i>"))},
    {QStringLiteral("datum"), Vorlagenwert::text(QStringLiteral("9. & <10.>"))},
    {QStringLiteral("alt"), Vorlagenwert::attribut(QStringLiteral("a\"b'c"))},
    {QStringLiteral("bild"), Vorlagenwert::verweis(QStringLiteral("50% #1?.jpg"))},
    {QStringLiteral("n_2"), Vorlagenwert::zahl(-12)},
};

} // namespace

TEST(Vorlage, PlaetzeWerdenGefuelltUndFremdesBleibt)
{
    const struct {
        const char* vorlage;
        const char* erwartet;
    } faelle[] = {
        {"<title>{{titel}}</title>", "<title>Fest <i>{{datum}}</i></title>"},
        {"{{datum}}|{{alt}}|{{bild}}|{{n_2}}",
         "9. &amp; &lt;10.&gt;|a&quot;b&#39;c|50%25%20%231%3F.jpg|-12"},
        // Style sheets and places of other programs stay.
        {"a{color:red}{{x}} {{Titel}} {{ titel }} {{}} {{titel", "a{color:red}{{x}} {{Titel}} "
                                                                 "{{ titel }} {{}} {{titel"},
        {"{{{titel}}}", "{Fest <i>{{datum}}</i>}"},
        {"{{{{n_2}}}}{", "{{-12}}{"},
        {"\r\n{{n_2}}\r\n", "\r\n-12\r\n"},
        {"", ""},
    };
    // Outer braces that are not part of a place stay: "{{{titel}}}" keeps one brace on each side
    // of the filled place.
    for (const auto& f : faelle) {
        EXPECT_EQ(kelvo::vorlageFuellen(QString::fromUtf8(f.vorlage), werte),
                  QString::fromUtf8(f.erwartet))
            << f.vorlage;
    }
}

TEST(Vorlage, ResourceBehaeltSeineBytes)
{
    const QString seite = kelvo::vorlageLaden(QStringLiteral("bildseite"));
    EXPECT_TRUE(seite.startsWith(QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"de\">\r\n")));
    EXPECT_TRUE(seite.contains(QStringLiteral("<span class=\"gr\">Ü</span>bersicht")));
    EXPECT_TRUE(seite.endsWith(QStringLiteral("</body>\r\n</html>")));
    // Any LF not preceded by a CR fails this check, so a loader that rewrote the line ends would
    // be caught.
    EXPECT_FALSE(seite.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_TRUE(kelvo::vorlageLaden(QStringLiteral("gibtsnicht")).isEmpty());
}
