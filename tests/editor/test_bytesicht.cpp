/*
 * Checks kelvo::bytesEinlesen, which reads a file into a Bytesicht holding a text form of the
 * bytes and a readable character preview. The fixture passes a callback that counts its calls in
 * fragen and answers weiter. Tests can therefore see when reading asks whether to go on, and what
 * each answer does. Files that cannot be opened, a FIFO included, give one hint and a false
 * result.
 */
#include "editor/bytesicht.h"
#include "editor/kodierung.h"
#include "testordner.h"

#include <QFile>

#include <sys/stat.h>

using kelvo::test::KelvoTest;

class Bytesicht : public KelvoTest
{
protected:
    kelvo::Bytesicht sicht;
    int fragen = 0;
    // Passes the fixture's sicht and a callback that counts its calls and returns weiter, so each
    // test fixes the answer to every question up front.
    bool einlesen(const QString& pfad, bool weiter)
    {
        return kelvo::bytesEinlesen(pfad, sicht, [&](const kelvo::Bytesicht&) {
            ++fragen;
            return weiter;
        });
    }
};

TEST_F(Bytesicht, AlleBytesInBeidenFeldern)
{
    QByteArray bytes;
    for (int i = 0; i < 200; ++i)
        bytes += char(i);
    ASSERT_TRUE(einlesen(t.datei("probe.bin", bytes), true));
    EXPECT_EQ(fragen, 0);

    // Bytes below 32 show as ?, except 10 and 13, which stay: 10 + 1 + 2 + 1 + 18 = 32 positions
    // before the rest comes through unchanged.
    QByteArray gezeigt(10, '?');
    gezeigt += "\n??\r";
    gezeigt += QByteArray(18, '?');
    gezeigt += bytes.mid(32);
    EXPECT_EQ(kelvo::bytesAusText(sicht.text), gezeigt);

    QString vorschau;
    for (int i = 0; i < 200; ++i)
        vorschau += (i >= 32 && i <= 122) ? QString(QChar(i)) : QStringLiteral("#%1 ").arg(i);
    EXPECT_EQ(sicht.zeichenvorschau, vorschau);
    EXPECT_TRUE(sicht.zeichenvorschau.contains(QStringLiteral("#31  !\"#$")));
    EXPECT_TRUE(sicht.zeichenvorschau.contains(QStringLiteral("xyz#123 #124 ")));
}

TEST_F(Bytesicht, LeereUndFehlendeDatei)
{
    ASSERT_TRUE(einlesen(t.datei("leer.txt"), true));
    EXPECT_TRUE(sicht.text.isEmpty());
    EXPECT_TRUE(sicht.zeichenvorschau.isEmpty());

    // A FIFO named like a text file is refused at once instead of waiting for a writer.
    const QString fifo = t.pfad("fifo.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& pfad : {t.pfad("fehlt.txt"), fifo}) {
        p.hinweise.clear();
        EXPECT_FALSE(einlesen(pfad, true));
        ASSERT_EQ(p.hinweise.size(), 1);
        EXPECT_EQ(p.hinweise[0].first, QStringLiteral("Datei \"") + pfad +
                                           QStringLiteral("\" konnte nicht geöffnet werden"));
        EXPECT_EQ(p.hinweise[0].second, 500);
    }
}

TEST_F(Bytesicht, GrosseDateiFragtNach50Bloecken)
{
    const qsizetype block = kelvo::bytesichtBlock;
    const QString pfad = t.datei("gross.txt", QByteArray(102 * block + 5, 'x'));
    ASSERT_TRUE(einlesen(pfad, true));
    // With 102 full blocks plus 5 bytes, the callback runs twice, and answering true reads
    // everything.
    EXPECT_EQ(fragen, 2) << "after block 50 and block 101";
    EXPECT_EQ(sicht.text.size(), 102 * block + 5);
    // The preview took the whole first block and then stopped growing.
    EXPECT_EQ(sicht.zeichenvorschau.size(), block);

    fragen = 0;
    // Answering false at the first question stops reading after 50 blocks.
    ASSERT_TRUE(einlesen(pfad, false));
    EXPECT_EQ(fragen, 1);
    EXPECT_EQ(sicht.text.size(), 50 * block);
}
