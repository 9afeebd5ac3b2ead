#include "core/einstellungen.h"
#include "core/internetzuordnung.h"
#include "testordner.h"

using kelvo::test::KelvoTest;

namespace
{

kelvo::Internetzuordnung tabelle(std::initializer_list<std::pair<const char*, const char*>> zeilen)
{
    kelvo::Internetzuordnung z;
    int k = 0;
    for (const auto& [lokal, server] : zeilen) {
        z.lokal[k] = QString::fromUtf8(lokal);
        z.server[k] = QString::fromUtf8(server);
        ++k;
    }
    return z;
}

} // namespace

TEST(Internetzuordnung, PfadZuUrlUndZurueck)
{
    // Row order matters: the first matching row wins even where a later one is more exact.
    const kelvo::Internetzuordnung z = tabelle({
        {"", "https://leer.example"},
        {"/home/u/web/", "https://Example.org/"},
        {"/home/u/web/intern", "https://intern.example.org"},
        {"/home/u/Website", "http://site.example/u"},
        {"/srv/x", ""},
    });
    struct Fall {
        const char* pfad;
        const char* url;
    };
    const Fall faelle[] = {
        {"/home/u/web/Sub/Index.html", "https://Example.org/Sub/Index.html"},
        {"/home/u/web/Mein Ordner/Bäume.HTML", "https://Example.org/Mein%20Ordner/B%C3%A4ume.HTML"},
        {"/home/u/web/intern/a.html", "https://Example.org/intern/a.html"},
        {"/home/u/Website/a b.html", "http://site.example/u/a%20b.html"},
        {"/home/u/web", "https://Example.org"},
        // A root matches at a folder boundary only, with the exact case, from the start.
        {"/home/u/website/x.html", ""},
        {"/home/u/WEB/x.html", ""},
        {"/backup/home/u/web/x.html", ""},
        // A row without a server address maps nothing.
        {"/srv/x/a.html", ""},
        {"", ""},
    };
    for (const Fall& f : faelle) {
        const QString pfad = QString::fromUtf8(f.pfad);
        const QString url = QString::fromUtf8(f.url);
        EXPECT_EQ(kelvo::pfadZuUrl(z, pfad), url) << f.pfad;
        // The site of a mapped page is its row's local root.
        EXPECT_EQ(kelvo::seitenwurzel(z, pfad).isEmpty(), url.isEmpty()) << f.pfad;
        if (!url.isEmpty()) {
            EXPECT_EQ(kelvo::urlZuPfad(z, url), pfad) << f.url;
        }
    }
}

TEST(Internetzuordnung, SeitenwurzelIstDieLokaleWurzelDerZeile)
{
    const kelvo::Internetzuordnung z = tabelle({
        {"/home/u/web/", "https://example.org/"},
        {"/home/u/web/intern", "https://intern.example.org"},
    });
    EXPECT_EQ(kelvo::seitenwurzel(z, "/home/u/web/intern/a.html"), "/home/u/web");
    EXPECT_EQ(kelvo::seitenwurzel(z, "/home/u/web"), "/home/u/web");
    EXPECT_EQ(kelvo::seitenwurzel(z, "/home/u/webseite/a.html"), "");
}

TEST(Internetzuordnung, UrlZuPfad)
{
    const kelvo::Internetzuordnung z = tabelle({
        {"/home/u/web", "https://example.org/"},
        {"/home/u/blog", "https://example.org/blog"},
    });
    const std::pair<const char*, const char*> faelle[] = {
        // Scheme and host without regard to case; query and fragment dropped.
        {"HTTPS://Example.ORG/Sub/a%20b.html#oben", "/home/u/web/Sub/a b.html"},
        {"https://example.org/s.php?x=1", "/home/u/web/s.php"},
        {"https://example.org/Bäume.html", "/home/u/web/Bäume.html"},
        // The first row takes addresses below the second one's root too.
        {"https://example.org/blog/a.html", "/home/u/web/blog/a.html"},
        {"https://example.organic/a.html", ""},
        {"http://example.org/a.html", ""},
        // Nothing above the root, written or encoded, and no name cut short by a NUL.
        {"https://example.org/%2e%2e/%2e%2e/etc/passwd", ""},
        {"https://example.org/Sub/%2E%2E/%2e%2e/%2e%2e/etc/passwd", ""},
        {"https://example.org/a/..%2f..%2f/etc/passwd", ""},
        {"https://example.org/../web2/a.html", ""},
        {"https://example.org/geheim.txt%00.html", ""},
        {"https://example.org/Sub/%2e%2e/a.html", "/home/u/web/Sub/../a.html"},
        {"https://example.org/x..y/.../a.html", "/home/u/web/x..y/.../a.html"},
        {"", ""},
    };
    for (const auto& [url, pfad] : faelle)
        EXPECT_EQ(kelvo::urlZuPfad(z, QString::fromUtf8(url)), QString::fromUtf8(pfad)) << url;
}

class Favoriten : public KelvoTest
{
};

TEST_F(Favoriten, HundertWerdenGespeichertUndGelesenMehrNicht)
{
    using kelvo::Favoritenart;
    QStringList zeilen;
    for (int i = 0; i < 100; ++i)
        zeilen << QStringLiteral("/home/u/Ordner %1/datei.html").arg(i);
    // Empty lines are no favourites and take no key.
    zeilen.insert(3, QString());
    zeilen.insert(50, QStringLiteral("   "));
    ASSERT_TRUE(kelvo::favoritenSchreiben(Favoritenart::Lokal, zeilen));
    const QStringList gelesen = kelvo::favoritenLesen(Favoritenart::Lokal);
    EXPECT_EQ(gelesen, kelvo::favoritenZeilen(zeilen));
    EXPECT_EQ(gelesen.size(), 100);
    EXPECT_EQ(Einstellung_lesen(QStringLiteral("FavoritenLokal99")),
              QStringLiteral("/home/u/Ordner 99/datei.html"));

    // The 101st refuses the whole list: nothing is cut off, the stored list stays.
    zeilen << QStringLiteral("/home/u/zuviel.html");
    EXPECT_FALSE(kelvo::favoritenSchreiben(Favoritenart::Lokal, zeilen));
    EXPECT_EQ(kelvo::favoritenLesen(Favoritenart::Lokal), gelesen);
    EXPECT_TRUE(kelvo::favoritenLesen(Favoritenart::Web).isEmpty());

    // A shorter list removes the keys behind it.
    ASSERT_TRUE(kelvo::favoritenSchreiben(Favoritenart::Lokal, {QStringLiteral("/a")}));
    EXPECT_EQ(kelvo::favoritenLesen(Favoritenart::Lokal), QStringList{QStringLiteral("/a")});
    EXPECT_TRUE(Einstellung_lesen(QStringLiteral("FavoritenLokal01")).isEmpty());
}

TEST(Webfavoriten, OeffnenDieAdresseOhneKurzname)
{
    EXPECT_EQ(kelvo::webfavoritAdresse(QStringLiteral(" https://a.example/x  Meine Seite")),
              QStringLiteral("https://a.example/x"));
    EXPECT_EQ(kelvo::webfavoritAdresse(QStringLiteral("https://a.example/")),
              QStringLiteral("https://a.example/"));
}
