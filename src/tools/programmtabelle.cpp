/*
 * Keeps the five rows of the extension table in the settings and turns a row's program into a
 * call. Row i uses the keys Extender<i + 1> and Extender<i + 1>_. For a desktop entry,
 * programmaufruf reads the [Desktop Entry] group through desktopeintragLesen, whose values
 * wertEntschluesseln unescapes. execArgumente then splits the Exec line into words and fills in
 * the field codes; where a value stands inside double quotes, fuerShellZitiert quotes it for a
 * shell.
 */
#include "tools/programmtabelle.h"

#include "core/einstellungen.h"

#include <QFile>
#include <QUrl>

namespace kelvo
{

namespace
{

QString endungsSchluessel(int zeile)
{
    return QStringLiteral("Extender") + QString::number(zeile + 1);
}

QString programmSchluessel(int zeile)
{
    return endungsSchluessel(zeile) + QLatin1Char('_');
}

// The escapes of a desktop entry's string values (\s \n \t \r \\).
QString wertEntschluesseln(const QString& wert)
{
    QString ergebnis;
    // Example: a\sb becomes a b; an unknown escape such as \x stays \x, and a backslash at the
    // very end is kept.
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const QChar c = wert[i];
        if (c != QLatin1Char('\\') || i + 1 == wert.size()) {
            ergebnis += c;
            continue;
        }
        const QChar n = wert[++i];
        switch (n.unicode()) {
        case 's':
            ergebnis += QLatin1Char(' ');
            break;
        case 'n':
            ergebnis += QLatin1Char('\n');
            break;
        case 't':
            ergebnis += QLatin1Char('\t');
            break;
        case 'r':
            ergebnis += QLatin1Char('\r');
            break;
        case '\\':
            ergebnis += QLatin1Char('\\');
            break;
        default:
            ergebnis += QLatin1Char('\\');
            ergebnis += n;
        }
    }
    return ergebnis;
}

struct Desktopeintrag {
    QString exec, name, icon;
};

// The keys of the [Desktop Entry] group that a start needs (untranslated values).
bool desktopeintragLesen(const QString& pfad, Desktopeintrag& eintrag)
{
    QStringList zeilen;
    if (!textdateiLesen(pfad, zeilen))
        return false;
    bool inGruppe = false;
    for (const QString& roh : zeilen) {
        const QString zeile = roh.trimmed();
        // Any group header switches the state, so the keys of later groups such as [Desktop Action
        // …] are ignored.
        if (zeile.startsWith(QLatin1Char('['))) {
            inGruppe = zeile == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGruppe || zeile.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        if (gleich < 0)
            continue;
        // Keys are compared exactly, so localized forms like Name[de] are skipped; a repeated key
        // keeps its last value, and missing keys stay empty.
        const QString schluessel = zeile.left(gleich).trimmed();
        const QString wert = wertEntschluesseln(zeile.mid(gleich + 1).trimmed());
        if (schluessel == QLatin1String("Exec"))
            eintrag.exec = wert;
        else if (schluessel == QLatin1String("Name"))
            eintrag.name = wert;
        else if (schluessel == QLatin1String("Icon"))
            eintrag.icon = wert;
    }
    // Only an unreadable file fails; an entry without Exec still succeeds here and is refused
    // later, because execArgumente returns nothing.
    return true;
}

// One word for a POSIX shell whatever the text holds: in single quotes, where nothing is
// special but the single quote itself, which closes, is escaped and reopens.
QString fuerShellZitiert(const QString& text)
{
    // Example: it's becomes 'it'\''s'.
    QString ergebnis = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            ergebnis += QStringLiteral("'\\''");
        else
            ergebnis += c;
    }
    return ergebnis + QLatin1Char('\'');
}

} // namespace

Programmtabelle programmtabelleLesen()
{
    Programmtabelle t;
    for (int i = 0; i < Programmtabelle::zeilen; ++i) {
        t.endung[i] = Einstellung_lesen(endungsSchluessel(i));
        t.programm[i] = Einstellung_lesen(programmSchluessel(i));
    }
    return t;
}

void programmtabelleSchreiben(const Programmtabelle& tabelle)
{
    for (int i = 0; i < Programmtabelle::zeilen; ++i) {
        Einstellung_schreiben(endungsSchluessel(i), tabelle.endung[i]);
        Einstellung_schreiben(programmSchluessel(i), tabelle.programm[i]);
    }
}

QString dateiendung(const QString& pfad)
{
    // Only the last path part is searched, so /a.b/c has no extension; /x/a.tar.gz gives .gz, and
    // a name like .profile is all extension.
    const QString name = pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt < 0 ? QString() : name.mid(punkt);
}

int passendeZeile(const Programmtabelle& tabelle, const QString& endung)
{
    for (int i = 0; i < Programmtabelle::zeilen; ++i) {
        // Case-sensitive: .PDF does not match .pdf.
        if (tabelle.endung[i] == endung)
            return i;
    }
    return -1;
}

int freieZeile(const Programmtabelle& tabelle)
{
    return passendeZeile(tabelle, QString());
}

QStringList execArgumente(const QString& exec, const QString& datei, const QString& name,
                          const QString& icon, const QString& eintrag)
{
    // First the words, each as its pieces in and out of quotes, quotes removed and their
    // escapes resolved; a field code alone in a bare word stands for whole arguments.
    struct Teil {
        QString text;
        bool zitiert = false;
    };
    using Wort = QList<Teil>;
    QList<Wort> woerter;
    Wort wort;
    bool hatWort = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Inside double quotes a backslash escapes only ", `, $ and itself; before any other
        // character the backslash stays.
        if (c == QLatin1Char('"')) {
            hatWort = true;
            Teil teil{QString(), true};
            bool geschlossen = false;
            for (++i; i < exec.size(); ++i) {
                const QChar z = exec[i];
                if (z == QLatin1Char('"')) {
                    geschlossen = true;
                    break;
                }
                if (z == QLatin1Char('\\') && i + 1 < exec.size() &&
                    QStringLiteral("\"`$\\").contains(exec[i + 1]))
                    ++i;
                teil.text += exec[i];
            }
            // An unclosed quote makes the whole line unusable.
            if (!geschlossen)
                return {};
            wort << teil;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (hatWort)
                woerter << wort;
            wort.clear();
            hatWort = false;
        } else {
            hatWort = true;
            // Consecutive bare characters join one piece; a new piece starts after a quoted one.
            if (wort.isEmpty() || wort.last().zitiert)
                wort << Teil();
            wort.last().text += c;
        }
    }
    if (hatWort)
        woerter << wort;

    // The file URL is percent-encoded, so a space becomes %20.
    const QString url = QUrl::fromLocalFile(datei).toString(QUrl::FullyEncoded);
    QStringList argumente;
    bool dateiGegeben = false;
    for (const Wort& w : woerter) {
        // Only a word that is exactly one bare code becomes whole arguments; %i gives two
        // arguments, or none when there is no icon.
        if (w.size() == 1 && !w[0].zitiert) {
            const QString& t = w[0].text;
            if (t == QLatin1String("%f") || t == QLatin1String("%F")) {
                argumente << datei;
                dateiGegeben = true;
                continue;
            }
            if (t == QLatin1String("%u") || t == QLatin1String("%U")) {
                argumente << url;
                dateiGegeben = true;
                continue;
            }
            if (t == QLatin1String("%i")) {
                if (!icon.isEmpty())
                    argumente << QStringLiteral("--icon") << icon;
                continue;
            }
        }
        // Codes inside a word become text; unknown and deprecated ones vanish. Quoted text is
        // mostly a command line for a shell (sh -c "wc -c %f"), so there a value is quoted
        // for the shell as GLib does, and a name like a$(rm x) stays a name.
        QString text;
        bool zitiert = false;
        // Example: Exec sh -c "wc -c %f" with datei /tmp/a b gives sh, -c and wc -c '/tmp/a b'.
        for (const Teil& teil : w) {
            zitiert = zitiert || teil.zitiert;
            const auto einsetzen = [&teil](const QString& wert) {
                return teil.zitiert ? fuerShellZitiert(wert) : wert;
            };
            const QString& t = teil.text;
            for (qsizetype i = 0; i < t.size(); ++i) {
                // A % at the end of a piece stays as it is; %% gives a single %.
                if (t[i] != QLatin1Char('%') || i + 1 == t.size()) {
                    text += t[i];
                    continue;
                }
                switch (t[++i].unicode()) {
                case '%':
                    text += QLatin1Char('%');
                    break;
                case 'f':
                case 'F':
                    text += einsetzen(datei);
                    dateiGegeben = true;
                    break;
                case 'u':
                case 'U':
                    text += einsetzen(url);
                    dateiGegeben = true;
                    break;
                case 'c':
                    text += einsetzen(name);
                    break;
                case 'k':
                    text += einsetzen(eintrag);
                    break;
                // Other codes, %i inside a word among them, give nothing.
                default:
                    break;
                }
            }
        }
        // A word that ends up empty is dropped unless it had quotes, so "" stays as an empty
        // argument while a bare %d vanishes.
        if (!text.isEmpty() || zitiert)
            argumente << text;
    }
    // An Exec line of blanks only, or of vanished codes only, yields no program.
    if (argumente.isEmpty())
        return {};
    // An entry that takes no file is still asked to open it, as the user chose it for that.
    if (!dateiGegeben)
        argumente << datei;
    return argumente;
}

Programmaufruf programmaufruf(const QString& programm, const QString& datei)
{
    // Any other program is run directly with the file as its only argument; whether it exists is
    // not checked here.
    if (!programm.endsWith(QLatin1String(".desktop")))
        return {programm, {datei}};
    Desktopeintrag e;
    if (!desktopeintragLesen(programm, e))
        return {};
    QStringList argumente = execArgumente(e.exec, datei, e.name, e.icon, programm);
    if (argumente.isEmpty())
        return {};
    // The first word is the executable; the rest are its arguments.
    const QString ausfuehrbar = argumente.takeFirst();
    return {ausfuehrbar, argumente};
}

} // namespace kelvo
