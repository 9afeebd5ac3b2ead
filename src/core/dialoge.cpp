/*
 * Routes questions, messages, notices and program starts to the platform object returned by
 * plattform(), mostly by passing the arguments straight through. A few add behaviour of their own:
 * Fehler plays the error sound first, and a failed document open, program start or new instance
 * shows a message or a short notice before returning false.
 */
#include "core/dialoge.h"

#include "core/programm.h"
#include "core/signaltoene.h"
#include "platform/plattform.h"

#include <QFileInfo>

using kelvo::plattform;

bool Frage(const QString& frage, const QString& details)
{
    return plattform().frage(frage, details);
}

int Frage_abbruch(const QString& text, int links, int oben)
{
    return plattform().frageAbbruch(text, links, oben);
}

bool Eingabe(QString& text, const QString& hinweis)
{
    return plattform().eingabe(text, hinweis);
}

void Info(const QString& text)
{
    plattform().info(text, QStringLiteral("Information"), QStringLiteral("I"), 0, 0);
}

void Info_Groesse(const QString& text, int breite, int hoehe)
{
    // Differs from Info only in passing breite and hoehe on to the platform.
    plattform().info(text, QStringLiteral("Information"), QStringLiteral("I"), breite, hoehe);
}

void Fehler(const QString& text)
{
    // The sound is started before the message box appears.
    Fehlerton();
    plattform().info(text, QStringLiteral("Fehler!"), QStringLiteral("?"), 0, 0);
}

void Hinweis_einblenden(const QString& text, int ms)
{
    plattform().hinweis(text, ms);
}

void Nach_Hinweisen(std::function<void()> danach)
{
    plattform().nachHinweisen(std::move(danach));
}

bool Dokument_oeffnen(const QString& pfad)
{
    // On failure a one-second notice names the path and false goes back to the caller.
    if (plattform().dokumentOeffnen(pfad))
        return true;
    Hinweis_einblenden(QStringLiteral("Kann Datei \"") + pfad + QStringLiteral("\" nicht zeigen!"),
                       1000);
    return false;
}

bool Programm_starten(const QString& programm, const QString& parameter1, const QString& parameter2,
                      bool warten)
{
    if (!QFileInfo::exists(programm))
        Info(QStringLiteral("Programmierfehler \"Startprogramm. Informieren Sie bitte den Autor "
                            "K.Tolmar"));
    // parameter1 is always passed, even when empty; parameter2 is left out when empty, so the
    // program never receives an empty second argument.
    QStringList argumente;
    argumente << parameter1;
    if (!parameter2.isEmpty())
        argumente << parameter2;
    // warten is handed to the platform unchanged.
    if (plattform().programmStarten(programm, argumente, warten))
        return true;
    Info(QStringLiteral("Fehler ") + programm +
         QStringLiteral(" Informieren Sie bitte den Autor K.Tolmar"));
    return false;
}

bool neue_Instanz_starten()
{
    if (plattform().neueInstanzStarten())
        return true;
    Hinweis_einblenden(QStringLiteral("Kann Datei \"") + Programmdatei() +
                           QStringLiteral("\" nicht zeigen!"),
                       1000);
    return false;
}
