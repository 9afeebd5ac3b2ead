#include "files/umbenennen.h"

#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/hilfen.h"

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

} // namespace

qint64 startnummer(const QString& text, qint64 ersatz)
{
    qint64 s = ersatz;
    try {
        s = Zahl_aus_Text(text);
    } catch (const Zahlfehler&) {
        s = ersatz;
    }
    while (s % 10 != 0)
        ++s;
    return s;
}

QStringList durchnummerieren(const QString& praefix, const QString& starttext, int anzahl)
{
    const QString p = praefix.trimmed();
    qint64 s = startnummer(starttext, 10);
    QStringList namen = reihe(p, s, anzahl, 2);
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
    if (!endung.isEmpty() && !endung.contains(QLatin1Char('.')))
        endung.prepend(QLatin1Char('.'));
    QString datei = name + endung;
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

QString umbenennenInZweiSchritten(const QList<Umbenennung>& plan)
{
    QStringList fehler;
    struct Schritt {
        Umbenennung u;
        QString zwischen;
    };
    QList<Schritt> schritte;
    for (const Umbenennung& u : plan) {
        if (u.alt == u.neu)
            continue;
        const QString name = u.neu.mid(u.neu.lastIndexOf(QLatin1Char('/')) + 1);
        // A name of nothing but an extension would hide the file.
        if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) {
            fehler << misslungen(u.alt, u.neu);
            continue;
        }
        const QString zwischen = freierZwischenname(ordnerTeil(u.alt));
        if (!umbenennenOhneErsetzen(u.alt, zwischen)) {
            fehler << misslungen(u.alt, u.neu);
            continue;
        }
        schritte.append({u, zwischen});
    }

    Ueberschreibmodus = 0;
    for (const Schritt& s : schritte) {
        QString ziel = s.u.neu;
        freier_Zielname(ziel);
        if (umbenennenOhneErsetzen(s.zwischen, ziel))
            continue;
        fehler << misslungen(s.u.alt, ziel);
        QString zurueck = s.u.alt;
        while (dateiBelegt(zurueck))
            zurueck = ohneEndung(zurueck) + QLatin1Char('a') + dateiEndung(zurueck);
        if (!umbenennenOhneErsetzen(s.zwischen, zurueck))
            fehler << QStringLiteral("Die Datei liegt noch unter ") + s.zwischen;
        else if (zurueck != s.u.alt)
            fehler << QStringLiteral("Die Datei heißt jetzt ") + zurueck;
    }
    return fehler.join(QStringLiteral("\r\n"));
}

} // namespace kelvo
