/*
 * Renames a batch of files in two steps, so names may be exchanged within the batch, and finishes
 * such a batch at the next start if the process died. umbenennungsplan pairs old and new paths,
 * and durchnummerieren supplies numbered names. umbenennenInZweiSchritten records the steps in a
 * plan file named after the process id, then gives each file a hidden name in its own folder and
 * only then its new one. unterbrocheneUmbenennungenAbschliessen reads the plan files of ended
 * instances and moves each still-hidden file back or on, by the section the plan had reached.
 */
#include "files/umbenennen.h"

#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/hilfen.h"
#include "core/programm.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace kelvo
{

namespace
{

QString ordnerTeil(const QString& pfad)
{
    return pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

QString mitStellen(qint64 n, int stellen)
{
    const QString zahl = QString::number(n);
    if (stellen == 2)
        return n < 10 ? QLatin1Char('0') + zahl : zahl;
    return zahl.rightJustified(stellen, QLatin1Char('0'));
}

QStringList reihe(const QString& praefix, qint64 start, int anzahl, int stellen)
{
    QStringList namen;
    namen.reserve(anzahl);
    for (int k = 0; k < anzahl; ++k)
        namen << praefix + mitStellen(start + 10 * qint64(k), stellen);
    return namen;
}

QString misslungen(const QString& alt, const QString& neu)
{
    return alt + QStringLiteral(" nicht umbenannt nach ") + neu;
}

bool existiert(const QString& pfad)
{
    struct stat st {
    };
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // missing.
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0;
}

QString ersterFreierName(QString pfad)
{
    // Each round inserts an 'a' between what ohneEndung and dateiEndung return, until no entry of
    // that name exists.
    while (existiert(pfad))
        pfad = ohneEndung(pfad) + QLatin1Char('a') + dateiEndung(pfad);
    return pfad;
}

// One file of a batch on its way: its old name, the hidden name it waits under, its new name.
struct Planschritt {
    QString alt;
    QString zwischen;
    QString neu;
};

// The plan on disk: a first line telling how far the batch got (1: files are being hidden,
// 2: all are hidden and take their new names), then one line per file with the three paths,
// each percent-encoded (names may hold tabs and line breaks).
const QByteArray plankopf = "kelvo-umbenennen ";

QString plandatei(const QString& programmordner, qint64 prozess)
{
    return programmordner + QStringLiteral("umbenennen-") + QString::number(prozess) +
           QStringLiteral(".plan");
}

QByteArray plantext(const QList<Planschritt>& schritte, int abschnitt)
{
    QByteArray text = plankopf + QByteArray::number(abschnitt) + '\n';
    // Percent-encoding leaves no tab or line break inside a field, so splitting on '\t' and '\n'
    // in planLesen gets the three fields back.
    for (const Planschritt& s : schritte)
        text += QFile::encodeName(s.alt).toPercentEncoding() + '\t' +
                QFile::encodeName(s.zwischen).toPercentEncoding() + '\t' +
                QFile::encodeName(s.neu).toPercentEncoding() + '\n';
    return text;
}

// The steps of a plan that can be trusted: the hidden name is one of ours, in the folder of
// the old name. abschnitt is 0 for a file that is no plan.
QList<Planschritt> planLesen(const QByteArray& bytes, int& abschnitt)
{
    abschnitt = 0;
    QList<Planschritt> schritte;
    const QList<QByteArray> zeilen = bytes.split('\n');
    if (zeilen.isEmpty() || !zeilen[0].startsWith(plankopf))
        return schritte;
    abschnitt = zeilen[0].mid(plankopf.size()).toInt();
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QList<QByteArray> teile = zeilen[i].split('\t');
        if (teile.size() != 3)
            continue;
        const Planschritt s{QFile::decodeName(QByteArray::fromPercentEncoding(teile[0])),
                            QFile::decodeName(QByteArray::fromPercentEncoding(teile[1])),
                            QFile::decodeName(QByteArray::fromPercentEncoding(teile[2]))};
        const QString zwischenname = s.zwischen.mid(ordnerTeil(s.zwischen).size());
        // A step is kept only when both names are absolute and the hidden name carries the prefix
        // in the old name's folder, so a plan read back cannot move files anywhere else.
        if (!s.alt.startsWith(QLatin1Char('/')) || ordnerTeil(s.zwischen) != ordnerTeil(s.alt) ||
            !zwischenname.startsWith(QStringLiteral(".kelvo_umbenennen_")) ||
            !s.neu.startsWith(QLatin1Char('/')))
            continue;
        schritte.append(s);
    }
    return schritte;
}

} // namespace

qint64 startnummer(const QString& text, qint64 ersatz)
{
    qint64 s = ersatz;
    try {
        s = Zahl_aus_Text(text);
    } catch (const Zahlfehler&) {
        s = ersatz;
    }
    // Rounded up to a multiple of 10: 23 becomes 30, and 30 stays.
    while (s % 10 != 0)
        ++s;
    return s;
}

QStringList durchnummerieren(const QString& praefix, const QString& starttext, int anzahl)
{
    const QString p = praefix.trimmed();
    qint64 s = startnummer(starttext, 10);
    QStringList namen = reihe(p, s, anzahl, 2);
    // Example: start "50" with 6 names gives 50 + 60 = 110 > 100, so three digits from 50: "050" …
    // "100". With no readable number and 12 names, 10 + 120 > 100 gives 100 … 210 in three digits.
    if (s + 10 * qint64(anzahl) > 100) {
        s = startnummer(starttext, 100);
        namen = reihe(p, s, anzahl, 3);
    }
    if (s + 10 * qint64(anzahl) > 1000) {
        s = startnummer(starttext, 1000);
        namen = reihe(p, s, anzahl, 4);
    }
    return namen;
}

QString neuerPfad(const QString& ordner, const QString& name, const QString& endungszeile)
{
    QString endung = endungszeile;
    // An extension without a dot gets one ("txt" becomes ".txt"); one that holds a dot anywhere is
    // used as typed.
    if (!endung.isEmpty() && !endung.contains(QLatin1Char('.')))
        endung.prepend(QLatin1Char('.'));
    QString datei = name + endung;
    // A slash in the new name becomes 'z', so the name cannot lead into another folder.
    datei.replace(QLatin1Char('/'), QLatin1Char('z'));
    return ordner + Pfad_vereinfachen(datei);
}

QList<Umbenennung> umbenennungsplan(const QString& ordner, const QStringList& alteNamen,
                                    const QStringList& behalteneEndungen,
                                    const QStringList& neueNamen, const QStringList& endungszeilen,
                                    QString* fehler)
{
    const qsizetype n = alteNamen.size();
    if (neueNamen.size() < n || endungszeilen.size() < n || behalteneEndungen.size() < n) {
        if (fehler)
            *fehler = QStringLiteral("Es gibt %1 bisherige Namen, aber nur %2 neue Namen und %3 "
                                     "Extender.\rEs wurde nichts umbenannt.")
                          .arg(n)
                          .arg(neueNamen.size())
                          .arg(endungszeilen.size());
        return {};
    }
    QList<Umbenennung> plan;
    for (qsizetype i = 0; i < n; ++i)
        plan.append({ordner + alteNamen[i] + behalteneEndungen[i],
                     neuerPfad(ordner, neueNamen[i], endungszeilen[i])});
    return plan;
}

QString umbenennenInZweiSchritten(const QList<Umbenennung>& plan, const QString& programmordner,
                                  const std::function<void(int getan, int gesamt)>& fortschritt)
{
    QStringList fehler;
    QList<Planschritt> schritte;
    QSet<QString> aufgegeben;
    for (const Umbenennung& u : plan) {
        if (u.alt == u.neu)
            continue;
        const QString name = u.neu.mid(u.neu.lastIndexOf(QLatin1Char('/')) + 1);
        // A name of nothing but an extension would hide the file.
        if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !existiert(u.alt)) {
            fehler << misslungen(u.alt, u.neu);
            continue;
        }
        schritte.append({u.alt, QString(), u.neu});
        // Old names of the batch will be vacated, so a target equal to one of them counts as free.
        // A and B can exchange names because both are hidden before either takes its new name.
        aufgegeben.insert(u.alt);
    }
    if (schritte.isEmpty())
        return fehler.join(QStringLiteral("\r\n"));

    // Every target is decided, and every question asked, before the first file changes: a
    // batch killed while a question is open has changed nothing.
    Ueberschreibmodus = 0;
    QSet<QString> vergeben;
    const auto belegt = [&](const QString& pfad) {
        // vergeben keeps two files of the batch from receiving the same target. An existing file
        // blocks a target only when it is not itself leaving.
        return vergeben.contains(pfad) || (dateiBelegt(pfad) && !aufgegeben.contains(pfad));
    };
    for (Planschritt& s : schritte) {
        freier_Zielname(s.neu, belegt);
        vergeben.insert(s.neu);
        // The hidden name lies in the file's own folder, so each step is a rename within one
        // folder.
        s.zwischen = freierZwischenname(ordnerTeil(s.alt));
    }

    // Hidden files without a record of their names would be lost to the user.
    const QString planpfad = plandatei(programmordner, ::getpid());
    QString grund;
    // Until the plan is on disk no file has moved, so a failure here ends the batch with nothing
    // renamed.
    if (!atomarSchreiben(planpfad, plantext(schritte, 1), &grund)) {
        fehler << QStringLiteral("Es wurde nichts umbenannt: Der Plan der Umbenennung konnte "
                                 "nicht gespeichert werden (") +
                      grund + QStringLiteral(").");
        return fehler.join(QStringLiteral("\r\n"));
    }
    const int gesamt = int(2 * schritte.size());
    int getan = 0;
    const auto melden = [&] {
        if (fortschritt)
            fortschritt(getan++, gesamt);
    };
    QList<Planschritt> versteckt;
    for (const Planschritt& s : schritte) {
        melden();
        if (umbenennenOhneErsetzen(s.alt, s.zwischen))
            versteckt.append(s);
        else
            fehler << misslungen(s.alt, s.neu);
    }
    // From here a killed batch is completed rather than rolled back.
    atomarSchreiben(planpfad, plantext(versteckt, 2));

    // Only files that really were hidden take part. One that failed to hide kept its old name and
    // is already reported.
    for (const Planschritt& s : versteckt) {
        melden();
        if (umbenennenOhneErsetzen(s.zwischen, s.neu))
            continue;
        fehler << misslungen(s.alt, s.neu);
        // When the new name cannot be taken, the file goes back to its old name, or to the first
        // free variant of it if the old name has been taken meanwhile.
        const QString zurueck = ersterFreierName(s.alt);
        if (!umbenennenOhneErsetzen(s.zwischen, zurueck))
            fehler << QStringLiteral("Die Datei liegt noch unter ") + s.zwischen;
        else if (zurueck != s.alt)
            fehler << QStringLiteral("Die Datei heißt jetzt ") + zurueck;
    }
    QFile::remove(planpfad);
    return fehler.join(QStringLiteral("\r\n"));
}

QString unterbrocheneUmbenennungenAbschliessen(const QString& programmordner)
{
    QStringList bericht;
    for (const QString& name : listenBeendeterInstanzen(
             programmordner, QStringLiteral("umbenennen-"), QStringLiteral(".plan"))) {
        const QString pfad = programmordner + name;
        QByteArray bytes;
        if (!regulaereDateiLesen(pfad, bytes))
            continue;
        int abschnitt = 0;
        QList<Planschritt> offen;
        for (const Planschritt& s : planLesen(bytes, abschnitt)) {
            // A step whose old folder is not present as a folder now stays in the plan for a later
            // start.
            if (!QFileInfo(ordnerTeil(s.alt)).isDir()) {
                offen.append(s);
                continue;
            }
            // No hidden file means the step had finished or never began, so nothing is left to do
            // for it.
            if (!existiert(s.zwischen))
                continue;
            // While files were still being hidden, no old name was taken yet: back to it.
            // Once all were hidden, the new names were free: on to them.
            const QString erstes = abschnitt == 2 ? s.neu : s.alt;
            const QString zweites = abschnitt == 2 ? s.alt : s.neu;
            // Example: in section 1, with s.alt "/d/a.txt" now taken by another file, the hidden
            // file goes to the first free name built from s.neu.
            const QString ziel = existiert(erstes) ? ersterFreierName(zweites) : erstes;
            if (umbenennenOhneErsetzen(s.zwischen, ziel))
                bericht << s.alt + QStringLiteral(" → ") + ziel;
            else
                offen.append(s);
        }
        // Steps that could not finish are written back under the same section; with none left the
        // plan is removed.
        if (offen.isEmpty())
            QFile::remove(pfad);
        else
            atomarSchreiben(pfad, plantext(offen, abschnitt));
    }
    if (bericht.isEmpty())
        return QString();
    return QStringLiteral("Eine Umbenennung mehrerer Dateien wurde beim letzten Mal "
                          "unterbrochen. Beim Start wurde sie zu Ende gebracht; die Dateien "
                          "heißen jetzt:\r") +
           bericht.join(QLatin1Char('\r'));
}

} // namespace kelvo
