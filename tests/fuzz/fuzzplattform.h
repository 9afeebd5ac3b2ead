#pragma once
// A scripted platform for fuzz targets whose routines reach the program folder, the clock or
// the message windows: the program folder is a temporary folder, nothing is started.

#include "skript_plattform.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace kelvofuzz
{

inline QTemporaryDir& programmordner()
{
    static QTemporaryDir ordner;
    return ordner;
}

// Once, from LLVMFuzzerInitialize; with a (headless) application where pictures are drawn.
inline kelvo::SkriptPlattform& plattformEinrichten(int* argc, char*** argv, bool mitAnwendung)
{
    if (mitAnwendung) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(*argc, *argv);
    }
    auto* p = new kelvo::SkriptPlattform;
    p->programm = programmordner().filePath(QStringLiteral("kelvo"));
    p->programmStartGelingt = false;
    kelvo::setzePlattform(p);
    return *p;
}

// What a run recorded, dropped so that memory stays flat over millions of runs.
inline void aufzeichnungenLeeren(kelvo::SkriptPlattform& p)
{
    p.meldungen.clear();
    p.fragen.clear();
    p.starts.clear();
    p.hinweise.clear();
    p.geoeffnet.clear();
}

} // namespace kelvofuzz
