#pragma once
// Photos in the formats of phones and cameras, made on the spot: HEIC and AVIF through
// libheif's own encoder program, and a tiny DNG whose embedded preview is a given JPEG.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace kelvo::test
{

// The JPEG coded by heif-enc as HEIC (or AVIF); empty when heif-enc is missing or fails.
// heif-enc keeps the JPEG's EXIF block and, in the versions Debian ships, leaves its
// orientation to it rather than writing a turn of HEIF's own.
inline QByteArray mitHeifEnc(const QByteArray& jpeg, bool avif)
{
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("heif-enc"));
    QTemporaryDir ordner;
    if (programm.isEmpty() || !ordner.isValid())
        return QByteArray();
    const QString ein = ordner.filePath(QStringLiteral("ein.jpg"));
    const QString aus =
        ordner.filePath(avif ? QStringLiteral("aus.avif") : QStringLiteral("aus.heic"));
    QFile datei(ein);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(jpeg) != jpeg.size())
        return QByteArray();
    datei.close();
    QStringList argumente{QStringLiteral("-q"), QStringLiteral("90")};
    if (avif)
        argumente << QStringLiteral("-A");
    argumente << ein << QStringLiteral("-o") << aus;
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    QFile ergebnis(aus);
    return ergebnis.open(QIODevice::ReadOnly) ? ergebnis.readAll() : QByteArray();
}

// A little-endian TIFF directory written entry by entry; values longer than four bytes go
// behind all directories.
class TiffBauer
{
public:
    struct Eintrag {
        std::uint16_t tag, typ;
        std::uint32_t anzahl;
        QByteArray wert; // the value's bytes
    };

    static QByteArray kurz(std::initializer_list<std::uint16_t> werte)
    {
        QByteArray b;
        for (auto w : werte)
            b += QByteArray(reinterpret_cast<const char*>(&w), 2);
        return b;
    }
    static QByteArray lang(std::uint32_t w)
    {
        return QByteArray(reinterpret_cast<const char*>(&w), 4);
    }
    static Eintrag text(std::uint16_t tag, const QByteArray& t)
    {
        return {tag, 2, std::uint32_t(t.size() + 1), t + '\0'};
    }
    static Eintrag kurzwerte(std::uint16_t tag, std::initializer_list<std::uint16_t> w)
    {
        return {tag, 3, std::uint32_t(w.size()), kurz(w)};
    }
    static Eintrag langwert(std::uint16_t tag, std::uint32_t w) { return {tag, 4, 1, lang(w)}; }
    static Eintrag bytes(std::uint16_t tag, const QByteArray& b)
    {
        return {tag, 1, std::uint32_t(b.size()), b};
    }
};

// A DNG of a 32 x 32 raw mosaic whose sub-directory holds vorschau (a JPEG of breite × hoehe)
// as the camera's preview, with the orientation and capture date ("yyyy:MM:dd HH:mm:ss").
inline QByteArray kleineDng(const QByteArray& vorschau, int breite, int hoehe, int orientierung,
                            const QByteArray& datum)
{
    using T = TiffBauer;
    constexpr int seite = 32;
    const QByteArray mosaik(seite * seite * 2, '\x40');
    // Offsets are filled in once the layout is known: raw data, preview, sub-directory.
    std::vector<T::Eintrag> ifd0{
        T::langwert(0xFE, 0),
        T::langwert(0x100, seite),
        T::langwert(0x101, seite),
        T::kurzwerte(0x102, {16}),
        T::kurzwerte(0x103, {1}),
        T::kurzwerte(0x106, {32803}),
        T::text(0x10F, "Kelvo"),
        T::text(0x110, "Probe 1"),
        T::langwert(0x111, 0),
        T::kurzwerte(0x112, {std::uint16_t(orientierung)}),
        T::kurzwerte(0x115, {1}),
        T::langwert(0x116, seite),
        T::langwert(0x117, std::uint32_t(mosaik.size())),
        T::text(0x132, datum),
        T::langwert(0x14A, 0),
        T::kurzwerte(0x828D, {2, 2}),
        T::bytes(0x828E, QByteArray("\0\x01\x01\x02", 4)),
        T::bytes(0xC612, QByteArray("\x01\x04\0\0", 4)),
    };
    std::vector<T::Eintrag> unter{
        T::langwert(0xFE, 1),
        T::langwert(0x100, std::uint32_t(breite)),
        T::langwert(0x101, std::uint32_t(hoehe)),
        T::kurzwerte(0x102, {8, 8, 8}),
        T::kurzwerte(0x103, {7}),
        T::kurzwerte(0x106, {6}),
        T::langwert(0x111, 0),
        T::kurzwerte(0x115, {3}),
        T::langwert(0x116, std::uint32_t(hoehe)),
        T::langwert(0x117, std::uint32_t(vorschau.size())),
    };
    const auto laenge = [](const std::vector<T::Eintrag>& e) { return 2 + 12 * e.size() + 4; };
    const std::uint32_t ifd0Stelle = 8;
    const std::uint32_t unterStelle = ifd0Stelle + std::uint32_t(laenge(ifd0));
    std::uint32_t datenStelle = unterStelle + std::uint32_t(laenge(unter));
    const auto setzen = [](std::vector<T::Eintrag>& e, std::uint16_t tag, std::uint32_t w) {
        for (auto& x : e)
            if (x.tag == tag)
                x.wert = T::lang(w);
    };
    setzen(ifd0, 0x14A, unterStelle);

    QByteArray anhang;
    QByteArray datei("II*\0", 4);
    datei += T::lang(ifd0Stelle);
    const auto schreiben = [&](const std::vector<T::Eintrag>& eintraege) {
        datei += T::kurz({std::uint16_t(eintraege.size())});
        for (const auto& e : eintraege) {
            datei += T::kurz({e.tag, e.typ});
            datei += T::lang(e.anzahl);
            if (e.wert.size() <= 4) {
                datei += e.wert.leftJustified(4, '\0');
            } else {
                datei += T::lang(datenStelle + std::uint32_t(anhang.size()));
                anhang += e.wert;
                if (anhang.size() % 2)
                    anhang += '\0';
            }
        }
        datei += T::lang(0);
    };
    // Two passes: the first finds where the raw data and the preview will lie.
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        datei.truncate(8);
        anhang.clear();
        schreiben(ifd0);
        schreiben(unter);
        const std::uint32_t mosaikStelle = datenStelle + std::uint32_t(anhang.size());
        setzen(ifd0, 0x111, mosaikStelle);
        setzen(unter, 0x111, mosaikStelle + std::uint32_t(mosaik.size()));
    }
    return datei + anhang + mosaik + vorschau;
}

} // namespace kelvo::test
