/*
 * Holds two aids. hexkonstanteAusDatei turns a file's bytes into lowercase hex, split over the
 * quoted lines of a string constant. The remaining functions list the apostrophe-delimited strings
 * of .pas and .lfm files: Quelltexte_durchsuchen calls Quelltext_auswerten for each file of a
 * folder, and Quelltext_auswerten decodes the file and passes each line to
 * Zeichenketten_der_Zeile.
 */
#include "tools/programmierhilfen.h"

#include "core/dateisystem.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace kelvo
{

namespace
{

// Progress is told every this many lines; one call per line would cost more than the work.
constexpr int fortschrittAlleZeilen = 4096;

} // namespace

Hexkonstante hexkonstanteAusDatei(const QString& pfad,
                                  const std::function<void(int zeilen)>& fortschritt)
{
    static constexpr char ziffern[] = "0123456789abcdef";
    Hexkonstante ergebnis;
    QByteArray text = "bin_als_string=\n";
    int zeilen = 1;
    QFile datei(pfad);
    // Only a regular file: opening a FIFO or device would block or never end.
    ergebnis.gelesen = istRegulaereDatei(pfad) && datei.open(QIODevice::ReadOnly);
    int inZeile = 0;
    if (ergebnis.gelesen) {
        const qint64 groesse = datei.size();
        // Room for two hex digits per byte plus each line's joint, so the text is not regrown
        // while it is built.
        text.reserve(qsizetype(groesse * 2 + groesse / hexBytesJeZeile * 5 + 64));
        text += '\'';
        QByteArray block;
        for (;;) {
            block = datei.read(65536);
            for (const char c : std::as_const(block)) {
                const auto b = static_cast<unsigned char>(c);
                text += ziffern[b >> 4];
                text += ziffern[b & 15];
                if (++inZeile == hexBytesJeZeile) {
                    text += "'+\n'";
                    inZeile = 0;
                    // fortschritt gets zeilen when it reaches 4096, 8192 and so on.
                    if (++zeilen % fortschrittAlleZeilen == 0 && fortschritt)
                        fortschritt(zeilen);
                }
            }
            // A block shorter than 64 KiB, an empty one included, means the file has no more to
            // give.
            if (block.size() < 65536)
                break;
        }
        text += "';";
    } else {
        text += "'';";
    }
    // Only ASCII has been appended, so the Latin-1 conversion is exact.
    ergebnis.text = QString::fromLatin1(text);
    ergebnis.zeilen = zeilen + 1;
    return ergebnis;
}

} // namespace kelvo

QStringList Zeichenketten_der_Zeile(int zeilennummer, const QString& zeile)
{
    QStringList eintraege;
    QStringView rest(zeile);
    for (;;) {
        const qsizetype anfang = rest.indexOf(QLatin1Char('\''));
        if (anfang < 0)
            break;
        rest = rest.mid(anfang + 1);
        const qsizetype ende = rest.indexOf(QLatin1Char('\''));
        if (ende < 0)
            break;
        eintraege << QString::number(zeilennummer) + QLatin1Char(' ') + rest.left(ende).toString();
        rest = rest.mid(ende + 1);
    }
    return eintraege;
}

QStringList Quelltext_auswerten(const QString& pfad)
{
    // The extension test is case-sensitive: Unit.PAS gives nothing.
    if (!pfad.endsWith(QLatin1String(".pas")) && !pfad.endsWith(QLatin1String(".lfm")))
        return {};
    QStringList eintraege = {pfad, QStringLiteral("==========")};
    QFile datei(pfad);
    if (!kelvo::istRegulaereDatei(pfad) || !datei.open(QIODevice::ReadOnly))
        return eintraege;
    const QByteArray bytes = datei.readAll();
    // Older sources are in a Windows code page; those read as Latin-1 keep every byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A final line break makes no empty last line; an empty file gives only the path and the
    // separator.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return eintraege;
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    for (int i = 0; i < zeilen.size(); ++i)
        eintraege << Zeichenketten_der_Zeile(i, zeilen[i]);
    return eintraege;
}

QStringList Quelltexte_durchsuchen(const QString& ordner)
{
    QStringList eintraege;
    QDir dir(ordner);
    const QStringList namen =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QString basis = ordner;
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    for (const QString& name : namen) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        eintraege << Quelltext_auswerten(basis + name);
    }
    return eintraege;
}
