#pragma once
// Shared by the picture batch benchmarks: a platform that answers every question
// the same way without showing anything, photo folders made of hard links, and medians.

#include "core/stapel.h"
#include "platform/plattform.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace bench
{

class StillePlattform : public kelvo::Plattform
{
public:
    // Answers of frage, front first; "Ja" when none is left.
    std::vector<bool> antworten;
    QStringList meldungen;

    bool frage(const QString&, const QString&) override
    {
        if (antworten.empty())
            return true;
        const bool a = antworten.front();
        antworten.erase(antworten.begin());
        return a;
    }
    int frageAbbruch(const QString&, int, int) override { return 0; }
    bool eingabe(QString&, const QString&) override { return true; }
    void info(const QString& text, const QString&, const QString&, int, int) override
    {
        meldungen << text;
    }
    void hinweis(const QString&, int) override {}
    bool dokumentOeffnen(const QString&) override { return true; }
    bool programmStarten(const QString&, const QStringList&, bool) override { return true; }
    int programmAusfuehren(const QString&, const QStringList&) override { return 0; }
    bool neueInstanzStarten() override { return true; }
    QString programmdatei() const override { return QDir::tempPath() + QStringLiteral("/kelvo"); }
    void wavSpielen(const QByteArray&) override {}
    QDateTime jetzt() const override { return QDateTime::currentDateTime(); }
    void warten(int) override {}
    QList<QRect> bildschirme() const override { return {QRect(0, 0, 1920, 1080)}; }
};

// The first n JPEG photos of quelle by name.
// A run started by a command, to its end; a command that ended at a question started none.
inline void bisZumEnde(const kelvo::Stapellauf& lauf)
{
    if (!lauf.laeuft())
        return;
    QEventLoop schleife;
    QObject::connect(&lauf, &kelvo::Stapellauf::beendet, &schleife, &QEventLoop::quit);
    schleife.exec();
}

inline QStringList fotos(const QString& quelle, int n)
{
    QStringList namen = QDir(quelle).entryList(
        {QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg")}, QDir::Files,
        QDir::Name);
    if (n > 0 && n < namen.size())
        namen = namen.mid(0, n);
    return namen;
}

// ziel (emptied) holds the photos as hard links; the commands replace files by renaming, so the
// originals are never touched. Falls back to copies across file systems.
inline void ordnerFuellen(const QString& quelle, const QStringList& namen, const QString& ziel)
{
    QDir(ziel).removeRecursively();
    QDir().mkpath(ziel);
    for (const QString& name : namen) {
        const QByteArray von = QFile::encodeName(quelle + QLatin1Char('/') + name);
        const QByteArray nach = QFile::encodeName(ziel + QLatin1Char('/') + name);
        if (::link(von.constData(), nach.constData()) != 0)
            QFile::copy(QString::fromLocal8Bit(von), QString::fromLocal8Bit(nach));
    }
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Peak resident memory of this process in MB.
inline double spitzenspeicherMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Peak signal-to-noise ratio of two pictures of the same size over their RGB bytes in dB
// (99 for equal pictures, -1 for different sizes).
inline double psnr(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size())
        return -1;
    double summe = 0;
    for (int r = 0; r < x.height(); ++r) {
        const uchar* p = x.constScanLine(r);
        const uchar* q = y.constScanLine(r);
        for (int i = 0; i < x.width() * 3; ++i) {
            const double d = double(p[i]) - double(q[i]);
            summe += d * d;
        }
    }
    const double mse = summe / (double(x.width()) * x.height() * 3);
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace bench
