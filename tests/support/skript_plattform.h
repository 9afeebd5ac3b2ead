#pragma once
// Scripted platform for tests: answers come from queues, everything shown, played or
// started is recorded, and the clock and the screens are fixed.

#include "platform/plattform.h"

#include <QList>
#include <deque>

namespace kelvo
{

class SkriptPlattform : public Plattform
{
public:
    struct Frage {
        QString frage, details;
    };
    struct Meldung {
        QString text, titel, kennzeichen;
        int breite = 0, hoehe = 0;
    };
    struct Start {
        QString programm;
        QStringList argumente;
        bool warten = false;
    };

    // Scripted answers, used front first. A question without a queued answer fails the test.
    std::deque<bool> frageAntworten;
    std::deque<int> abbruchAntworten;
    std::deque<std::pair<bool, QString>> eingabeAntworten;

    // Results of the shell.
    bool dokumentOeffnenGelingt = true;
    bool programmStartGelingt = true;
    bool instanzStartGelingt = true;
    // programmAusfuehren runs the program for real when set, else answers programmStatus.
    bool programmeAusfuehren = false;
    int programmStatus = 0;

    // Fixed state.
    QDateTime uhr = QDateTime(QDate(2016, 5, 20), QTime(10, 37, 0));
    QList<QRect> monitore = {QRect(0, 0, 1920, 1080)};
    QString programm; // full path of the program file; set by the test fixture

    // Records.
    QList<Frage> fragen;
    QList<QString> abbruchFragen;
    QList<QString> eingaben;
    QList<Meldung> meldungen;
    QList<std::pair<QString, int>> hinweise;
    QStringList geoeffnet;
    QList<Start> starts;
    int instanzStarts = 0;
    QList<QByteArray> toene;
    QList<int> wartezeiten;

    bool frage(const QString& frage, const QString& details) override;
    int frageAbbruch(const QString& text, int links, int oben) override;
    bool eingabe(QString& text, const QString& hinweis) override;
    void info(const QString& text, const QString& titel, const QString& kennzeichen, int breite,
              int hoehe) override;
    void hinweis(const QString& text, int ms) override;
    // A recorded notice is gone at once.
    void nachHinweisen(std::function<void()> danach) override { danach(); }
    bool dokumentOeffnen(const QString& pfadOderAdresse) override;
    bool programmStarten(const QString& programm, const QStringList& argumente,
                         bool warten) override;
    int programmAusfuehren(const QString& programm, const QStringList& argumente) override;
    bool neueInstanzStarten() override;
    QString programmdatei() const override { return programm; }
    void wavSpielen(const QByteArray& wav) override;
    QDateTime jetzt() const override { return uhr; }
    void warten(int ms) override { wartezeiten << ms; }
    QList<QRect> bildschirme() const override { return monitore; }

    // The texts of all information and error windows, in order.
    QStringList meldungstexte() const;
};

} // namespace kelvo
