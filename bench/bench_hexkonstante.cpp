// The programmer's hex window on a large file: building the hex constant in memory and handing
// it to the memo once, against `xxd -p` writing the same digits, interleaved in one run.
// Usage: bench_hexkonstante [MB] [rounds]

#include "tools/programmierhilfen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Sorts a copy and returns the element at index size/2, so with an even count it is the upper of
// the two middle values (four rounds give the third smallest); it needs at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Only sets the offscreen platform when the caller has not chosen one, so a real display can
    // still be used by setting QT_QPA_PLATFORM.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int mb = argc > 1 ? std::atoi(argv[1]) : 50;
    const int runden = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("gross.bin"));
    {
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        // One 1 MiB block, written mb times. Since 131 is odd, (i * 131 + 7) & 0xFF runs through
        // all 256 byte values in every 256 consecutive bytes, so the file is not uniform.
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 131 + 7) & 0xFF);
        for (int i = 0; i < mb; ++i)
            f.write(block);
    }
    // Seconds per round for building the hex text, for handing it to the memo, and for xxd.
    std::vector<double> eigen, memo, xxd;
    for (int r = 0; r < runden; ++r) {
        QElapsedTimer uhr;
        uhr.start();
        const kelvo::Hexkonstante hex = kelvo::hexkonstanteAusDatei(pfad);
        eigen.push_back(uhr.nsecsElapsed() / 1e9);
        QPlainTextEdit feld;
        // No wrapping, so the memo lays out the long lines as they are.
        feld.setLineWrapMode(QPlainTextEdit::NoWrap);
        uhr.restart();
        feld.setPlainText(hex.text);
        memo.push_back(uhr.nsecsElapsed() / 1e9);

        uhr.restart();
        QProcess p;
        // Output goes to a file rather than a pipe, so xxd never waits for this process to read.
        p.setStandardOutputFile(dir.filePath(QStringLiteral("xxd.txt")));
        p.start(QStringLiteral("xxd"), {QStringLiteral("-p"), QStringLiteral("-c"),
                                        QStringLiteral("61"), pfad});
        // -1 waits without a timeout; the time includes the process start.
        p.waitForFinished(-1);
        xxd.push_back(uhr.nsecsElapsed() / 1e9);
    }
    std::printf("%d MB, medians of %d rounds: hex text %.2f s, into the memo %.2f s; xxd -p %.2f s\n",
                mb, runden, median(eigen), median(memo), median(xxd));
    return 0;
}
