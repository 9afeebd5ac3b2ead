#pragma once
// The one layer between kelvo's rules and the desktop: modal dialogs, notices, the shell,
// sound, the clock and the screens. The running program installs the Qt implementation;
// tests install a scripted double (skript_plattform.h).

#include <QByteArray>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace kelvo
{

class Plattform
{
public:
    virtual ~Plattform() = default;

    // Form9frage: true for "Ja".
    virtual bool frage(const QString& frage, const QString& details) = 0;
    // Form9frage_abbruch: 0 "Ja", 1 "Nein", 2 "Abbrechen".
    virtual int frageAbbruch(const QString& text, int links, int oben) = 0;
    // Form9eingabe: text is updated with the field's content also after "Abbruch".
    virtual bool eingabe(QString& text, const QString& hinweis) = 0;
    // Form9info. kennzeichen is "I" for information and "?" for errors; breite/hoehe of 0
    // size the window to its text.
    virtual void info(const QString& text, const QString& titel, const QString& kennzeichen,
                      int breite, int hoehe) = 0;
    // Form9einblenden, shown for ms milliseconds while the program goes on; a notice asked for
    // while one is up follows it.
    virtual void hinweis(const QString& text, int ms) = 0;
    // Runs danach once no notice is up any more (at once when none is), for a step that must
    // not come before the notice is read.
    virtual void nachHinweisen(std::function<void()> danach) = 0;

    // Shell.
    virtual bool dokumentOeffnen(const QString& pfadOderAdresse) = 0;
    // Runs program with the arguments; with warten the call returns when it has ended.
    virtual bool programmStarten(const QString& programm, const QStringList& argumente,
                                 bool warten) = 0;
    // Runs program to its end (windows keep painting, input waits) and returns its exit
    // status; -1 when it could not start, crashed or was killed.
    virtual int programmAusfuehren(const QString& programm, const QStringList& argumente) = 0;
    // Starts the running executable once more, detached, without arguments.
    virtual bool neueInstanzStarten() = 0;
    // Full path of the running program file; its folder is the program folder.
    virtual QString programmdatei() const = 0;

    // Plays a WAVE image from memory; returns when it has ended.
    virtual void wavSpielen(const QByteArray& wav) = 0;

    virtual QDateTime jetzt() const = 0;
    // Waits ms milliseconds without handling input.
    virtual void warten(int ms) = 0;

    // Geometry of every monitor, the primary one first.
    virtual QList<QRect> bildschirme() const = 0;
};

// The installed layer; installing replaces the previous one (not owned).
Plattform& plattform();
void setzePlattform(Plattform* p);

} // namespace kelvo
