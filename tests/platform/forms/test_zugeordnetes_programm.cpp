#include "platform/forms/qt_plattform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

void schreiben(const QString& pfad, const QByteArray& inhalt, bool ausfuehrbar = false)
{
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(inhalt);
    datei.close();
    if (ausfuehrbar)
        datei.setPermissions(datei.permissions() | QFileDevice::ExeOwner);
}

// The desktop's opener starts for any file; whether a program will show it is asked of
// xdg-mime, for the file's type and the types it derives from.
TEST(ZugeordnetesProgramm, NachXdgMime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QByteArray altPfad = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit());

    const QString text = dir.filePath(QStringLiteral("brief.txt"));
    const QString quelle = dir.filePath(QStringLiteral("prog.c"));
    const QString pdf = dir.filePath(QStringLiteral("buch.pdf"));
    for (const QString& p : {text, quelle, pdf})
        schreiben(p, "x");

    // Without xdg-mime nothing can be told: the opener is asked.
    EXPECT_FALSE(kelvo::ohneZugeordnetesProgramm(pdf));

    schreiben(bin + QStringLiteral("/xdg-mime"),
              "#!/bin/sh\n[ \"$1 $2\" = 'query default' ] || exit 1\n"
              "[ \"$3\" = text/plain ] && echo editor.desktop\nexit 0\n",
              true);
    EXPECT_FALSE(kelvo::ohneZugeordnetesProgramm(text));
    EXPECT_FALSE(kelvo::ohneZugeordnetesProgramm(quelle)); // C source is plain text
    EXPECT_TRUE(kelvo::ohneZugeordnetesProgramm(pdf));

    // A failing xdg-mime says nothing about the file.
    schreiben(bin + QStringLiteral("/xdg-mime"), "#!/bin/sh\nexit 3\n", true);
    EXPECT_FALSE(kelvo::ohneZugeordnetesProgramm(pdf));

    qputenv("PATH", altPfad);
}

} // namespace
