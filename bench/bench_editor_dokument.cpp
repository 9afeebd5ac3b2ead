// Opening and saving a 20 MB HTML page rich in umlauts in the editor's document form, against a
// plain copy of the same file and against the character table applied row by row.
// Target: opening and saving each take at most four times as long as the plain copy.
//
// Run: bench_editor_dokument [megabytes=20] [folder=temp]

#include "editor/dokument.h"
#include "editor/entitaeten.h"
#include "editor/speichern.h"
#include "platform/plattform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <unistd.h>

namespace
{

// Recycle-bin names need a clock and a program folder; nothing else of the platform is used.
class BenchPlattform : public kelvo::Plattform
{
public:
    QString programm;
    bool frage(const QString&, const QString&) override { return false; }
    int frageAbbruch(const QString&, int, int) override { return 2; }
    bool eingabe(QString&, const QString&) override { return false; }
    void info(const QString&, const QString&, const QString&, int, int) override {}
    void hinweis(const QString&, int) override {}
    bool dokumentOeffnen(const QString&) override { return false; }
    bool programmStarten(const QString&, const QStringList&, bool) override { return false; }
    bool neueInstanzStarten() override { return false; }
    QString programmdatei() const override { return programm; }
    void wavSpielen(const QByteArray&) override {}
    QDateTime jetzt() const override { return QDateTime(QDate(2016, 5, 20), QTime(10, 37)); }
    void ereignisseVerarbeiten() override {}
    void warten(int) override {}
    QList<QRect> bildschirme() const override { return {QRect(0, 0, 1920, 1080)}; }
};

// German prose with markup; umlauts, ß, quotes, dashes and the euro sign on almost every line.
QString beispieltext(qsizetype zeichen)
{
    const QStringList woerter = {
        QString::fromUtf8("Grüße"),   QString::fromUtf8("aus"),     QString::fromUtf8("Köln"),
        QString::fromUtf8("schöne"),  QString::fromUtf8("Straße"),  QString::fromUtf8("über"),
        QString::fromUtf8("Mädchen"), QString::fromUtf8("Bäcker"),  QString::fromUtf8("für"),
        QString::fromUtf8("Übung"),   QString::fromUtf8("Größe"),   QString::fromUtf8("und"),
        QString::fromUtf8("die"),     QString::fromUtf8("Fotos"),   QString::fromUtf8("vom"),
        QString::fromUtf8("Ausflug"), QString::fromUtf8("„Zitat“"), QString::fromUtf8("–"),
        QString::fromUtf8("12 €"),    QString::fromUtf8("Öl"),      QString::fromUtf8("wäre"),
        QString::fromUtf8("Häuser"),  QString::fromUtf8("«b»"),     QString::fromUtf8("◊")};
    std::mt19937 zufall(2016);
    std::uniform_int_distribution<qsizetype> wort(0, woerter.size() - 1);
    std::uniform_int_distribution<int> zeilenlaenge(6, 16);
    QString text =
        QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head><title>Bench</title></head>\r\n"
                       "<body>\r\n<div id=\"seite\">\r\n");
    text.reserve(zeichen + 1024);
    while (text.size() < zeichen) {
        text += QStringLiteral("<p class=\"k\">");
        for (int i = zeilenlaenge(zufall); i > 0; --i) {
            text += woerter[wort(zufall)];
            text += QLatin1Char(' ');
        }
        text += QStringLiteral("</p>\r\n");
    }
    text += QStringLiteral("</div>\r\n</body>\r\n</html>");
    return text;
}

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void schreiben(const QString& pfad, const QByteArray& bytes, bool sync = false)
{
    QFile f(pfad);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.flush();
    if (sync)
        ::fsync(f.handle());
}

// Best of several runs, in seconds.
double zeit(const std::function<void()>& lauf, int laeufe = 5)
{
    double beste = 1e9;
    for (int i = 0; i < laeufe; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        lauf();
        beste = std::min(beste, uhr.nsecsElapsed() / 1e9);
    }
    return beste;
}

// The rules as written, one step after the other: lines, each table row in turn, trimming.
QString oeffnenZeilenweise(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    for (const Entitaet& e : Entitaetentabelle)
        text.replace(QLatin1String(e.referenz), QString(QChar(e.zeichen)));
    return text.trimmed();
}

QByteArray speichernZeilenweise(const QString& editortext)
{
    QString text = editortext;
    text.replace(QChar(0x25CA), QStringLiteral("&nbsp;"));
    for (const Entitaet& e : Entitaetentabelle)
        text.replace(QChar(e.zeichen), QLatin1String(e.referenz));
    return (text.trimmed() + QString(10, QLatin1Char(' ')) + QStringLiteral("\r\n")).toUtf8();
}

void zeile(const char* was, double sekunden, double mb, double kopie)
{
    std::printf("  %-44s %8.1f ms %9.1f MB/s %7.2f x Kopie\n", was, sekunden * 1000, mb / sekunden,
                sekunden / kopie);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 20.0;
    QTemporaryDir tmp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/kelvo-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/kelvo-bench-XXXXXX"));
    BenchPlattform plattform;
    QDir().mkpath(tmp.path() + QStringLiteral("/programm"));
    plattform.programm = tmp.path() + QStringLiteral("/programm/kelvo");
    kelvo::setzePlattform(&plattform);

    // The page is as long as it takes for the editor's file of it to have the size asked for.
    const QString probe = beispieltext(1 << 18);
    const double bytesProZeichen =
        double(kelvo::dokumentSpeichern(probe, 1, kelvo::Speicherbefehl::Speichern).size()) /
        double(probe.size());
    const QString editortext = beispieltext(qsizetype(megabytes * 1e6 / bytesProZeichen));
    const QString pfad = tmp.path() + QStringLiteral("/seite.html");
    const QString kopiePfad = tmp.path() + QStringLiteral("/kopie.html");
    // Two files of the same page: as the editor writes it (references), and as plain UTF-8
    // from elsewhere.
    const QByteArray mitReferenzen =
        kelvo::dokumentSpeichern(editortext, 1, kelvo::Speicherbefehl::Speichern);
    const QByteArray rohesUtf8 = editortext.toUtf8() + QByteArray(10, ' ') + "\r\n";

    int verfehlt = 0;
    for (const auto& [name, bytes] : {std::pair{"Referenzen (Datei des Editors)", mitReferenzen},
                                      std::pair{"UTF-8 (fremde Datei)", rohesUtf8}}) {
        schreiben(pfad, bytes);
        const double mb = bytes.size() / 1e6;
        std::printf("%s: %.1f MB, %lld Zeichen im Editor\n", name, mb,
                    static_cast<long long>(editortext.size()));

        const double kopie = zeit([&] { schreiben(kopiePfad, lesen(pfad)); });
        const double oeffnen = zeit([&] { kelvo::dokumentOeffnen(pfad, lesen(pfad)); });
        const kelvo::GeoeffnetesDokument d = kelvo::dokumentOeffnen(pfad, lesen(pfad));
        const double speichern = zeit([&] {
            schreiben(kopiePfad, kelvo::dokumentSpeichern(d.text, d.cursorzeile,
                                                          kelvo::Speicherbefehl::Speichern));
        });
        const double kopieSync = zeit([&] { schreiben(kopiePfad, lesen(pfad), true); });
        const double sicher = zeit([&] {
            kelvo::dokumentSicherSchreiben(
                kopiePfad,
                kelvo::dokumentSpeichern(d.text, d.cursorzeile, kelvo::Speicherbefehl::Speichern));
        });
        const double oeffnenZ = zeit([&] { oeffnenZeilenweise(lesen(pfad)); }, 1);
        const double speichernZ =
            zeit([&] { schreiben(kopiePfad, speichernZeilenweise(d.text)); }, 1);

        zeile("Kopie (lesen + schreiben)", kopie, mb, kopie);
        zeile("Oeffnen (lesen + Dokumentform)", oeffnen, mb, kopie);
        zeile("Speichern (Dokumentform + schreiben)", speichern, mb, kopie);
        zeile("Oeffnen zeilenweise (154 Ersetzungen)", oeffnenZ, mb, kopie);
        zeile("Speichern zeilenweise (154 Ersetzungen)", speichernZ, mb, kopie);
        std::printf(
            "  mit fsync: Kopie %.1f ms, sicheres Speichern (Papierkorb) %.1f ms = %.2f x\n",
            kopieSync * 1000, sicher * 1000, sicher / kopieSync);
        const bool ok = oeffnen <= 4 * kopie && speichern <= 4 * kopie;
        std::printf("  Ziel (hoechstens 4 x Kopie): %s\n\n", ok ? "erreicht" : "VERFEHLT");
        verfehlt += ok ? 0 : 1;
    }
    kelvo::setzePlattform(nullptr);
    return verfehlt == 0 ? 0 : 1;
}
