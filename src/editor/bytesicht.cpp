/*
 * Turns a file into the two texts of the byte view: each 64 KiB block is added to the preview and
 * to the shown bytes, which are decoded again at every question and once at the end.
 */
#include "editor/bytesicht.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "editor/kodierung.h"

#include <QFile>

namespace kelvo
{

QByteArray bytesichtZeigen(const QByteArray& block)
{
    QByteArray gezeigt = block;
    for (char& c : gezeigt) {
        const auto b = static_cast<unsigned char>(c);
        // CR and LF are kept so the text keeps its lines; byte 0 and every other control byte
        // become '?'.
        if (b < 32 && b != 13 && b != 10)
            c = '?';
    }
    return gezeigt;
}

QString bytesichtVorschau(const QByteArray& block)
{
    QString vorschau;
    vorschau.reserve(block.size() * 2);
    for (const char c : block) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b <= 122) {
            vorschau += QLatin1Char(c);
        } else {
            // Byte 200, for example, becomes "#200 ", so the reserve of twice the block size is
            // only a first guess.
            vorschau += QLatin1Char('#');
            vorschau += QString::number(b);
            vorschau += QLatin1Char(' ');
        }
    }
    return vorschau;
}

bool bytesEinlesen(const QString& pfad, Bytesicht& sicht,
                   const std::function<bool(const Bytesicht&)>& weiterFragen)
{
    sicht = Bytesicht();
    QFile datei;
    if (!regulaereDateiOeffnen(pfad, datei)) {
        Hinweis_einblenden(QStringLiteral("Datei \"") + pfad +
                               QStringLiteral("\" konnte nicht geöffnet werden"),
                           500);
        return false;
    }
    // The shown bytes are decoded as a whole, so a character cut by a block border stays whole.
    QByteArray gezeigt;
    // Block i sees k = i + 1, so the first question comes after block 50; resetting to 0 gives 51
    // blocks between later questions. A short block ends reading before any question.
    int k = 1;
    while (true) {
        ++k;
        const QByteArray block = datei.read(bytesichtBlock);
        if (sicht.zeichenvorschau.size() < 100)
            sicht.zeichenvorschau += bytesichtVorschau(block);
        gezeigt += bytesichtZeigen(block);
        if (block.size() < bytesichtBlock)
            break;
        if (k > 50) {
            sicht.text = textAusBytes(gezeigt);
            if (!weiterFragen(sicht))
                break;
            k = 0;
        }
    }
    sicht.text = textAusBytes(gezeigt);
    return true;
}

} // namespace kelvo
