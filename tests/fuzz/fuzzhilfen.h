#pragma once
// Shared by the fuzz targets: the input as text in the ways a file of the program is read, and
// a split into parts at NUL bytes so one input can feed several arguments.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace kelvofuzz
{

inline QByteArray bytes(const uint8_t* daten, size_t laenge)
{
    return QByteArray(reinterpret_cast<const char*>(daten), qsizetype(laenge));
}

inline QString text(const uint8_t* daten, size_t laenge)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(daten), qsizetype(laenge));
}

// The parts between NUL bytes; at least anzahl of them (missing ones are empty).
inline QList<QString> teile(const uint8_t* daten, size_t laenge, int anzahl)
{
    QList<QString> t;
    for (const QByteArray& teil : bytes(daten, laenge).split('\0'))
        t.append(QString::fromUtf8(teil));
    while (t.size() < anzahl)
        t.append(QString());
    return t;
}

} // namespace kelvofuzz
