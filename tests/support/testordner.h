#pragma once
// A temporary program folder with the scripted platform installed, and helpers that create
// files with chosen content, size and modification time.

#include "skript_plattform.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvo::test
{

class Testordner
{
public:
    Testordner();
    ~Testordner();
    Testordner(const Testordner&) = delete;
    Testordner& operator=(const Testordner&) = delete;

    // Absolute path inside the folder (no trailing separator unless rel has one).
    QString pfad(const QString& rel = QString()) const;
    // Creates rel (and its folders) with the given bytes and, if valid, modification time.
    QString datei(const QString& rel, const QByteArray& inhalt = QByteArray(),
                  const QDateTime& zeit = QDateTime());
    QString ordner(const QString& rel);
    static QByteArray lesen(const QString& pfad);

    SkriptPlattform plattform;

private:
    QTemporaryDir m_dir;
};

// Fixture: every test gets a fresh program folder, empty settings and reset globals.
class KelvoTest : public ::testing::Test
{
protected:
    KelvoTest();
    Testordner t;
    SkriptPlattform& p = t.plattform;
};

// Resets the program-wide state (settings, tone length, overwrite mode, instance state).
void globalenZustandZuruecksetzen();

} // namespace kelvo::test
