#include "core/einstellungen.h"
#include "editor/kodierung.h"
#include "editor/wiederherstellung.h"
#include "core/papierkorb.h"
#include "testordner.h"

#include <QDir>
#include <QFile>

using kelvo::test::KelvoTest;
using kelvo::test::Testordner;

namespace
{

class Wiederherstellung : public KelvoTest
{
};

TEST_F(Wiederherstellung, KopieImPapierkorbWirdEinmalAngeboten)
{
    // Every byte of the editor text, also a NUL and a byte that is not UTF-8.
    const QString text = kelvo::textAusBytes(QByteArray("Zeile 1\r\n\0 \xE4 &auml;  \n", 22));
    const QString dokument = t.pfad("web/seite.html");
    const QString kopie = kelvo::wiederherstellungSchreiben(dokument, text);
    const QString binname = Papierkorb_Name(dokument, true);
    EXPECT_EQ(kopie, binname.chopped(5) + "_wiederherstellung.html");
    EXPECT_EQ(Testordner::lesen(kopie), kelvo::bytesAusText(text));

    // A second text of the same document in the same hour gets a free name.
    const QString zweite = kelvo::wiederherstellungSchreiben(dokument, "zwei");
    EXPECT_EQ(zweite, binname.chopped(5) + "_wiederherstellung_0_.html");
    // A path with a line break cannot be remembered; its text still lies in the bin.
    const QString umbruch = kelvo::wiederherstellungSchreiben(t.pfad("a\nb.txt"), "drei");
    EXPECT_EQ(Testordner::lesen(umbruch), "drei");

    ASSERT_TRUE(QFile::remove(zweite));
    const QList<kelvo::Wiederherstellung> liste = kelvo::wiederherstellungenNehmen();
    ASSERT_EQ(liste.size(), 1) << "the removed copy and the unrememberable one are not offered";
    EXPECT_EQ(liste[0].kopie, kopie);
    EXPECT_EQ(liste[0].dokument, dokument);
    QString gelesen;
    ASSERT_TRUE(kelvo::wiederherstellungLesen(kopie, gelesen));
    EXPECT_EQ(gelesen, text);

    EXPECT_TRUE(kelvo::wiederherstellungenNehmen().isEmpty()) << "offered once";
    EXPECT_FALSE(QFile::exists(Ini_Dateiname("wiederherstellung")));
}

TEST_F(Wiederherstellung, ZuLangerPapierkorbnameGibtKurzenNamen)
{
    QString tief = t.pfad();
    while (tief.toUtf8().size() < 300)
        tief += "ordner_mit_langem_namen/";
    const QString dokument = tief + "seite.html";
    const QString kopie = kelvo::wiederherstellungSchreiben(dokument, "Text");
    ASSERT_FALSE(kopie.isEmpty());
    EXPECT_TRUE(kopie.startsWith(Papierkorb_Ordner()));
    EXPECT_TRUE(kopie.contains("_wiederherstellung"));
    EXPECT_EQ(Testordner::lesen(kopie), "Text");
    const QList<kelvo::Wiederherstellung> liste = kelvo::wiederherstellungenNehmen();
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].dokument, dokument) << "the list keeps the full path";
}

} // namespace
