/*
 * Converts between a file's bytes and the editor text. Opening plans the highlighter, the caret
 * marker and the trimmed byte range, either from the whole bytes or, for a large open file, from
 * its two 64 KiB ends and a scan in windows, and dokumentOeffnen decodes that range. Saving trims
 * the editor bytes, converts them with or without references and appends the blank marker, handing
 * pieces to a writer that the byte-array forms collect. The rest are small helpers for the save
 * dialog, new-document paths, the HTML template, the window list and ".htaccess" lines with
 * "require".
 */
#include "editor/dokument.h"

#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "editor/kodierung.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace kelvo
{

namespace
{

bool leerraum(char16_t c)
{
    // No other character counts as a blank when trimming.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// ASCII search ignoring case; muster is lower case.
bool enthaeltOhneGross(const QByteArray& text, const char* muster)
{
    const qsizetype m = qsizetype(std::strlen(muster));
    const char* p = text.constData();
    const char* const letzter = p + text.size() - m;
    const char erster = muster[0];
    const bool buchstabe = erster >= 'a' && erster <= 'z';
    // A text shorter than muster gives no match.
    for (; p <= letzter; ++p) {
        // Only the first byte is folded by OR-ing 0x20 without a range check; for a letter only
        // 'A'..'Z' and 'a'..'z' fold onto it, so this gives no false match. A non-letter such as
        // '<' is compared as it is.
        const char c = buchstabe ? char(*p | 0x20) : *p;
        if (c != erster)
            continue;
        qsizetype i = 1;
        for (; i < m; ++i) {
            const char d = p[i];
            // Later bytes are folded only in 'A'..'Z', which is why muster must be lower case.
            const char klein = (d >= 'A' && d <= 'Z') ? char(d | 0x20) : d;
            if (klein != muster[i])
                break;
        }
        if (i == m)
            return true;
    }
    return false;
}

// The bytes without the line break that ends the file's last line, if any.
qsizetype ohneLetztenUmbruch(const QByteArray& bytes)
{
    // "ab\n", "ab\r\n" and "ab\r" all give 2, while "ab\n\n" gives 3: only one break is removed.
    qsizetype e = bytes.size();
    if (e > 0 && bytes[e - 1] == '\n') {
        --e;
        if (e > 0 && bytes[e - 1] == '\r')
            --e;
    } else if (e > 0 && bytes[e - 1] == '\r') {
        --e;
    }
    return e;
}

} // namespace

Hervorhebung hervorhebungWaehlen(const QString& pfad, const QByteArray& bytes)
{
    // The tests run in this order, so a file with both "<body" and "div." is HTML; ".js" is a
    // plain substring, so a path with ".json" also counts.
    if (pfad.contains(QStringLiteral(".js")))
        return Hervorhebung::JavaScript;
    if (enthaeltOhneGross(bytes, "<body"))
        return Hervorhebung::Html;
    if (bytes.contains("div."))
        return Hervorhebung::Css;
    if (enthaeltOhneGross(bytes, "implementation"))
        return Hervorhebung::Pascal;
    return Hervorhebung::Keine;
}

int cursorzeilenmarkeLesen(const QByteArray& bytes)
{
    // The rule walks back over the blanks before the final CR LF of the editor text T (CR LF
    // after every line, references already turned into characters) while the byte position
    // stays above 10. The run ends the last line, so only the text before it needs T's
    // length, and only when it is short: references shrink at most fivefold, so 64 bytes on
    // disk are always more than 10 in T.
    if (bytes.isEmpty())
        return 0;
    const qsizetype e = ohneLetztenUmbruch(bytes);
    qsizetype blanks = 0;
    while (blanks < e && bytes[e - 1 - blanks] == ' ')
        ++blanks;
    const qsizetype davor = e - blanks;
    // With 64 or more bytes before the blanks their count is the marker and nothing needs
    // decoding.
    if (davor >= 64)
        return int(std::min<qsizetype>(blanks, INT_MAX));
    // A decoded text of 20 bytes (blanks included) with 15 blanks gives laengeT 22 and the marker
    // min(15, 10) = 10; a text of 10 bytes or fewer gives 0.
    const qsizetype laengeT =
        byteLaenge(textAusBytes(bytes.constData(), e, true, true)) + 2; // + final CR LF
    if (laengeT - 2 <= 10)
        return 0;
    return int(std::min(blanks, laengeT - 12));
}

Oeffnungsplan oeffnungPlanen(const QString& pfad, const QByteArray& bytes)
{
    Oeffnungsplan plan;
    plan.hervorhebung = hervorhebungWaehlen(pfad, bytes);
    plan.marke = cursorzeilenmarkeLesen(bytes);
    // References never stand for blanks, tabs or line breaks, so trimming the bytes before
    // decoding is the same as trimming the decoded text.
    const char* b = bytes.constData();
    plan.ende = bytes.size();
    // anfang and ende index the given bytes, so the caller decodes from the same buffer; an
    // all-blank file gives an empty range.
    while (plan.anfang < plan.ende && leerraum(char16_t(b[plan.anfang])))
        ++plan.anfang;
    while (plan.ende > plan.anfang && leerraum(char16_t(b[plan.ende - 1])))
        --plan.ende;
    return plan;
}

namespace
{

bool ganzLesen(int fd, QByteArray& puffer, qint64 ab)
{
    qsizetype n = 0;
    while (n < puffer.size()) {
        // pread takes the offset itself, so the file position of fd is not moved; a partial read
        // goes on at ab + n.
        const ssize_t r = ::pread(fd, puffer.data() + n, std::size_t(puffer.size() - n), ab + n);
        if (r < 0 && errno == EINTR)
            continue;
        // End of file before the buffer is full fails just as any error other than EINTR does.
        if (r <= 0)
            return false;
        n += r;
    }
    return true;
}

} // namespace

bool oeffnungPlanen(const QString& pfad, int fd, qint64 groesse, Oeffnungsplan& plan)
{
    constexpr qsizetype rand = 65536;
    // Below 256 KiB the file is read whole; the limit also keeps the head and tail windows apart,
    // so anfang and ende each come from one of them.
    if (groesse < 4 * rand)
        return false;
    QByteArray kopf(rand, Qt::Uninitialized);
    QByteArray schwanz(rand, Qt::Uninitialized);
    if (!ganzLesen(fd, kopf, 0) || !ganzLesen(fd, schwanz, groesse - rand))
        return false;
    qsizetype anfang = 0;
    while (anfang < rand && leerraum(char16_t(kopf[anfang])))
        ++anfang;
    qsizetype ende = rand;
    while (ende > 0 && leerraum(char16_t(schwanz[ende - 1])))
        --ende;
    const qsizetype e = ohneLetztenUmbruch(schwanz);
    qsizetype blanks = 0;
    while (blanks < e && schwanz[e - 1 - blanks] == ' ')
        ++blanks;
    // As cursorzeilenmarkeLesen: with 64 bytes before the blanks their count is the marker.
    if (anfang == rand || ende == 0 || e - blanks < 64)
        return false;

    Hervorhebung hervorhebung = Hervorhebung::Keine;
    if (pfad.contains(QStringLiteral(".js"))) {
        hervorhebung = Hervorhebung::JavaScript;
    } else {
        // In windows that overlap by more than the longest word looked for.
        constexpr qsizetype fenster = qsizetype(1) << 20;
        constexpr qsizetype ueberlappung = 16;
        QByteArray puffer(fenster, Qt::Uninitialized);
        bool css = false;
        bool pascal = false;
        // For 1.5 MiB the windows start at 0 and at 1 MiB - 16, so a word crossing the first
        // border is whole in the second. "<body" ends the scan, while "div." and "implementation"
        // are only noted, so HTML anywhere still wins as in hervorhebungWaehlen.
        for (qint64 ab = 0; ab < groesse; ab += fenster - ueberlappung) {
            puffer.resize(qsizetype(std::min<qint64>(fenster, groesse - ab)));
            if (!ganzLesen(fd, puffer, ab))
                return false;
            if (enthaeltOhneGross(puffer, "<body")) {
                hervorhebung = Hervorhebung::Html;
                break;
            }
            css = css || puffer.contains("div.");
            pascal = pascal || enthaeltOhneGross(puffer, "implementation");
            // Without this, the window that reached groesse would be followed by one more inside
            // its overlap.
            if (ab + puffer.size() >= groesse)
                break;
        }
        if (hervorhebung != Hervorhebung::Html)
            hervorhebung =
                css ? Hervorhebung::Css : (pascal ? Hervorhebung::Pascal : Hervorhebung::Keine);
    }
    plan.hervorhebung = hervorhebung;
    plan.marke = int(std::min<qsizetype>(blanks, INT_MAX));
    plan.anfang = anfang;
    // ende counts within the tail window: groesse 300000 and ende 65530 give 300000 - 65536 +
    // 65530 = 299994.
    plan.ende = qsizetype(groesse - rand + ende);
    return true;
}

GeoeffnetesDokument dokumentOeffnen(const QString& pfad, const QByteArray& bytes)
{
    const Oeffnungsplan plan = oeffnungPlanen(pfad, bytes);
    GeoeffnetesDokument d;
    d.hervorhebung = plan.hervorhebung;
    qsizetype umbrueche = 0;
    d.text = textAusBytes(bytes.constData() + plan.anfang, plan.ende - plan.anfang, true, true,
                          &umbrueche);
    // The line count is the breaks found plus one, so an empty text has one line.
    d.zeilen = int(std::min<qsizetype>(umbrueche + 1, INT_MAX));
    d.cursorzeile = std::clamp(plan.marke, 1, d.zeilen);
    return d;
}

QByteArray dokumentSpeichern(const QString& text, int cursorzeile, Speicherbefehl befehl)
{
    return dokumentSpeichern(QByteArrayView(text.toUtf8()), cursorzeile, befehl);
}

QByteArray dokumentSpeichern(QByteArrayView text, int cursorzeile, Speicherbefehl befehl)
{
    QByteArray bytes;
    dokumentSpeichern(text, cursorzeile, befehl, [&bytes](QByteArrayView stueck) {
        bytes.append(stueck);
        return true;
    });
    return bytes;
}

bool dokumentSpeichern(QByteArrayView text, int cursorzeile, Speicherbefehl befehl,
                       const std::function<bool(QByteArrayView)>& schreiben)
{
    // This test looks at the untrimmed text and is case-sensitive, unlike the one used when
    // opening.
    const bool html = text.contains("<body") || text.contains("<pre");
    const bool entitaeten = html || befehl != Speicherbefehl::Utf8;
    // No table character is a blank or line break and no reference begins or ends with one,
    // so trimming before the conversion gives the same text.
    const char* s = text.data();
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && leerraum(char16_t(s[anfang])))
        ++anfang;
    while (ende > anfang && leerraum(char16_t(s[ende - 1])))
        --ende;
    const int blanks = std::max(10, cursorzeile);
    // The marker is written only when every piece of the text was taken.
    return bytesAusEditorbytes(s + anfang, ende - anfang, entitaeten, true, schreiben) &&
           schreiben(QByteArray(blanks, ' ') + "\r\n");
}

QByteArray zeilenSpeichern(const QString& text)
{
    return zeilenSpeichern(QByteArrayView(text.toUtf8()));
}

QByteArray zeilenSpeichern(QByteArrayView text)
{
    QByteArray bytes;
    // An empty text gives no bytes at all, not even a CR LF.
    if (text.isEmpty())
        return bytes;
    bytesAusEditorbytes(text.data(), text.size(), false, true, bytes);
    bytes.append("\r\n");
    return bytes;
}

Speicherdialog speicherdialogVorbereiten(const QString& editordatei, Speicherbefehl befehl,
                                         const QString& aktuellerOrdner)
{
    Speicherdialog d;
    const bool ohnePfad = editordatei.isEmpty() || istNeueDatei(editordatei);
    if (ohnePfad) {
        d.ordner = aktuellerOrdner;
    } else {
        // Without a '/', trenner is -1: the whole path becomes the file name and the folder is
        // empty; otherwise the folder keeps its trailing '/'.
        const qsizetype trenner = editordatei.lastIndexOf(QLatin1Char('/'));
        d.dateiname = editordatei.mid(trenner + 1);
        d.ordner = editordatei.left(trenner + 1);
    }
    // The dialog is skipped only for a plain save of a document that already has a path.
    d.zeigen =
        ohnePfad || befehl == Speicherbefehl::SpeichernUnter || befehl == Speicherbefehl::Utf8;
    return d;
}

bool istNeueDatei(const QString& editordatei)
{
    return editordatei.contains(neueDateiMarke);
}

QString neueDateiPfad(const QString& bisherigeEditordatei)
{
    // "/a/b.html" gives "/a" here, and the separator is added back before the marker.
    const qsizetype trenner = bisherigeEditordatei.lastIndexOf(QLatin1Char('/'));
    const QString ordner = trenner >= 0 ? bisherigeEditordatei.left(trenner) : QString();
    return ordner + QLatin1Char('/') + neueDateiMarke;
}

QString htmlVorlage(const QDateTime& jetzt)
{
    // The title is the time as day.month.year hours:minutes:seconds, formatted in the German
    // locale.
    const QString dt =
        QLocale(QLocale::German).toString(jetzt, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n  <head>\r\n    <meta "
                          "charset=\"UTF-8\">\r\n    <meta name=\"description\" "
                          "content=\"\">\r\n    <title>") +
           dt +
           QStringLiteral(
               "</title>\r\n"
               "    <style type=\"text/css\">\r\n"
               "      body {font-family: Arial, Helvetica, sans-serif; text-align:center;}\r\n"
               "      div#seite {text-align: left; margin: 0 auto; max-width: 760px; padding: "
               "0.5em;}\r\n"
               "      a:hover {background-color : #d60093; color : white; border-bottom : 1px "
               "dotted white;}\r\n"
               "    </style>\r\n"
               "  </head>\r\n"
               "<body>\r\n"
               "<div id=\"seite\">\r\n"
               "<a href=\"../index.php\">Startseite</a>\r\n"
               "<hr>\r\n"
               "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
               "</div><!-- seite -->\r\n"
               "</body>\r\n"
               "</html>");
}

bool fensterlisteErgaenzen(QStringList& beschriftungen, const QString& pfad)
{
    // The comparison is exact and case-sensitive.
    if (beschriftungen.contains(pfad))
        return false;
    beschriftungen.append(pfad);
    return true;
}

bool fenstereintragAktiv(const QString& beschriftung, const QString& editordatei)
{
    return beschriftung != editordatei;
}

QString zeilenText(int zeilen)
{
    return QString::number(zeilen) + QStringLiteral(" Zeilen");
}

QStringList htaccessWarnungen(const QString& pfad)
{
    QStringList warnungen;
    const QString ordner = QFileInfo(pfad).absolutePath();
    QStringList ordnerListe{ordner};
    QDir oben(ordner);
    // cdUp fails or leaves the path unchanged at the root, so the root is checked only once.
    if (oben.cdUp() && oben.absolutePath() != ordner)
        ordnerListe.append(oben.absolutePath());
    const QString require = QStringLiteral("require");
    for (const QString& o : std::as_const(ordnerListe)) {
        QByteArray bytes;
        if (!regulaereDateiLesen(o + QStringLiteral("/.htaccess"), bytes))
            continue;
        const QString text = textAusBytes(bytes);
        // A file without "require" is not split into lines.
        if (!text.contains(require))
            continue;
        QString zeile;
        // i runs one past the end so the last line is checked even without a line break; CR, LF
        // and CR LF each end a line, and empty lines never match.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool ende = i == text.size();
            const QChar c = ende ? QChar() : text[i];
            if (!ende && c != u'\r' && c != u'\n') {
                zeile += c;
                continue;
            }
            if (zeile.contains(require))
                warnungen.append(zeile);
            zeile.clear();
            if (!ende && c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        }
    }
    return warnungen;
}

} // namespace kelvo

void htaccess_pruefen(const QString& pfad)
{
    // An empty list shows nothing.
    for (const QString& zeile : kelvo::htaccessWarnungen(pfad))
        Hinweis_einblenden(zeile, 1000);
}
