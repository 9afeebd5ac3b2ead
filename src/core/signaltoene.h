#pragma once
// Short synthesised tones; a quick series of them gets shorter until the timer resets it.

#include "core/programmzustand.h"

#include <QByteArray>

// Length factor of the next tone; the main window's timer resets it to 1.
inline double& Tonlaenge = kelvo::programmzustand().tonlaenge;

// The WAVE image of one tone of frequency f at length factor laenge.
QByteArray Ton_bytes(int frequenz, double laenge);
// Builds and plays one tone and shortens the next one by 10 %.
void Ton_spielen(int frequenz);
void Signalton_tief();
void Signalton();
void Signalton_hoch();
void Fehlerton();
