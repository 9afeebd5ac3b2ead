/*
 * Stands in for the program's platform in tests. Every question, input request, message, hint,
 * opened document and program start is recorded, and answers are taken in order from queues the
 * test fills beforehand. A question that finds its queue empty fails the current test and gets a
 * negative answer: false, or 2 for the three-way question. Program runs are only recorded unless
 * programmeAusfuehren is set, in which case they really run.
 */
#include "skript_plattform.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace kelvo
{

bool SkriptPlattform::frage(const QString& frage, const QString& details)
{
    fragen.append({frage, details});
    if (frageAntworten.empty()) {
        ADD_FAILURE() << "unexpected question: " << frage.toStdString() << " / "
                      << details.toStdString();
        return false;
    }
    // Answers are taken from the front, so they must be queued in the order the questions come.
    bool a = frageAntworten.front();
    frageAntworten.pop_front();
    return a;
}

int SkriptPlattform::frageAbbruch(const QString& text, int, int)
{
    abbruchFragen << text;
    if (abbruchAntworten.empty()) {
        ADD_FAILURE() << "unexpected three-way question: " << text.toStdString();
        return 2;
    }
    int a = abbruchAntworten.front();
    abbruchAntworten.pop_front();
    return a;
}

bool SkriptPlattform::eingabe(QString& text, const QString& hinweis)
{
    eingaben << hinweis;
    if (eingabeAntworten.empty()) {
        ADD_FAILURE() << "unexpected input request: " << hinweis.toStdString();
        return false;
    }
    // Each queued input holds the OK flag and the new text. The text is replaced even when the
    // flag is false.
    auto [ok, neu] = eingabeAntworten.front();
    eingabeAntworten.pop_front();
    text = neu;
    return ok;
}

void SkriptPlattform::info(const QString& text, const QString& titel, const QString& kennzeichen,
                           int breite, int hoehe)
{
    meldungen.append({text, titel, kennzeichen, breite, hoehe});
}

void SkriptPlattform::hinweis(const QString& text, int ms)
{
    hinweise.append({text, ms});
}

bool SkriptPlattform::dokumentOeffnen(const QString& pfadOderAdresse)
{
    geoeffnet << pfadOderAdresse;
    return dokumentOeffnenGelingt;
}

bool SkriptPlattform::programmStarten(const QString& programm, const QStringList& argumente,
                                      bool warten)
{
    starts.append({programm, argumente, warten});
    return programmStartGelingt;
}

int SkriptPlattform::programmAusfuehren(const QString& programm, const QStringList& argumente)
{
    starts.append({programm, argumente, true});
    if (!programmeAusfuehren)
        return programmStatus;
    QProcess prozess;
    // The child's output goes straight to the test's own. The wait has no limit, and a crash or
    // failed wait gives -1.
    prozess.setProcessChannelMode(QProcess::ForwardedChannels);
    prozess.start(programm, argumente);
    if (!prozess.waitForFinished(-1) || prozess.exitStatus() != QProcess::NormalExit)
        return -1;
    return prozess.exitCode();
}

bool SkriptPlattform::neueInstanzStarten()
{
    ++instanzStarts;
    return instanzStartGelingt;
}

void SkriptPlattform::wavSpielen(const QByteArray& wav)
{
    toene << wav;
}

QStringList SkriptPlattform::meldungstexte() const
{
    QStringList t;
    for (const auto& m : meldungen)
        t << m.text;
    return t;
}

} // namespace kelvo
