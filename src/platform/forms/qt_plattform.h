#pragma once
// The platform layer of the running program: kelvo's own dialog windows, the desktop's
// associations, QProcess, Qt Multimedia and the screens.

#include "platform/plattform.h"

namespace kelvo
{

class QtPlattform : public Plattform
{
public:
    bool frage(const QString& frage, const QString& details) override;
    int frageAbbruch(const QString& text, int links, int oben) override;
    bool eingabe(QString& text, const QString& hinweis) override;
    void info(const QString& text, const QString& titel, const QString& kennzeichen, int breite,
              int hoehe) override;
    void hinweis(const QString& text, int ms) override;
    void nachHinweisen(std::function<void()> danach) override;
    bool dokumentOeffnen(const QString& pfadOderAdresse) override;
    bool programmStarten(const QString& programm, const QStringList& argumente,
                         bool warten) override;
    int programmAusfuehren(const QString& programm, const QStringList& argumente) override;
    bool neueInstanzStarten() override;
    QString programmdatei() const override;
    void wavSpielen(const QByteArray& wav) override;
    QDateTime jetzt() const override;
    void warten(int ms) override;
    QList<QRect> bildschirme() const override;

private:
    int zweitmonitorLinks() const;
};

// Whether the desktop has no program for the local file: its MIME type and every type it
// derives from have no default application by "xdg-mime query default". False when that cannot
// be told (no xdg-mime): the desktop is then simply asked to open the file.
bool ohneZugeordnetesProgramm(const QString& pfad);

} // namespace kelvo
