#pragma once
// Questions, messages and notices, and the shell, for every window and rule.

#include <QString>

#include <functional>

bool Frage(const QString& frage, const QString& details);
// 0 "Ja", 1 "Nein", 2 "Abbrechen".
int Frage_abbruch(const QString& text, int links, int oben);
bool Eingabe(QString& text, const QString& hinweis);
void Info(const QString& text);
void Info_Groesse(const QString& text, int breite, int hoehe);
void Fehler(const QString& text);
// Shows the notice for ms milliseconds; the program goes on meanwhile.
void Hinweis_einblenden(const QString& text, int ms);
// Runs danach once the notices shown have gone: for a window that must not open under one.
void Nach_Hinweisen(std::function<void()> danach);
bool Dokument_oeffnen(const QString& pfad);
// Runs an external program; parameter2 is passed only when it is not empty.
bool Programm_starten(const QString& programm, const QString& parameter1, const QString& parameter2,
                      bool warten);
// Starts the program file once more; a failure shows a notice.
bool neue_Instanz_starten();
