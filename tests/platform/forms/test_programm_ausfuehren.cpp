#include "platform/forms/qt_plattform.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Only a program that ended by itself with status 0 counts as done: a killed or crashed helper
// must not look like one that finished its work.
TEST(ProgrammAusfuehren, LiefertDenStatusUndMinusEinsFuerAbbrueche)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Fall {
        QByteArray zeile;
        int status;
    };
    const Fall faelle[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"kill -9 $$", -1},
        {"kill -SEGV $$", -1},
        {"[ \"$1\" = ' /convert=a b.bmp' ] && [ $# = 2 ]", 0}, // one argument per switch
    };
    kelvo::QtPlattform plattform;
    for (const Fall& f : faelle) {
        const QString pfad = dir.filePath(QStringLiteral("versuch"));
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write("#!/bin/sh\n" + f.zeile + "\n");
        datei.close();
        datei.setPermissions(datei.permissions() | QFileDevice::ExeOwner);
        EXPECT_EQ(plattform.programmAusfuehren(
                      pfad, {QStringLiteral(" /convert=a b.bmp"), QStringLiteral("zwei")}),
                  f.status)
            << f.zeile.constData();
    }
    EXPECT_EQ(plattform.programmAusfuehren(dir.filePath(QStringLiteral("fehlt")), {}), -1);
}

} // namespace
