#pragma once
// How an instance finds its role from the marker file, and the start-up rules that go with it.

#include <QString>

namespace kelvo
{

enum class Instanzrolle { Erste, Weitere, Neben };

struct Instanzentscheidung {
    Instanzrolle rolle = Instanzrolle::Erste;
    // For a side instance: the file to open, or empty for a new empty text form.
    QString datei;
};

inline const QString NurTextfenster = QStringLiteral("Nur ein Textfenster in extra Instanz");
inline const QString WeitereGestartet = QStringLiteral("kelvo gestartet");

// Role from the marker's text (trimmed): an existing file that is not a picture, or the
// text-form request, makes a side instance; an existing picture keeps the first-instance look;
// anything else makes a further instance.
Instanzentscheidung rolleAusMarke(const QString& markentext);

// Width of the main window from the setting "Breite des Eigenen Explorers".
int explorerBreite(const QString& einstellung);

// A remembered folder on removable or network storage is forgotten at start.
bool ordnerVergessen(const QString& ordner);

} // namespace kelvo
