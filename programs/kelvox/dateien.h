#pragma once
// The files through which kelvox and kelvo talk: pictures in and out, the marked pictures
// offered for inserting, and the address the browser showed last.

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

namespace kelvox
{

// Writes the picture in format ("PNG", "BMP") through a temporary file in the target's
// folder that is synced and then renamed, so the target is either whole or not there.
// On failure fehler (if given) says why.
bool Bild_schreiben(const QImage& bild, const QString& pfad, const char* format,
                    QString* fehler = nullptr);

struct Vormerkbild {
    int nummer = 0;
    QString pfad;
};

// The marked pictures "kelvo_tmp1.bmp" … "kelvo_tmp24.bmp" that exist in ordner (which ends
// with a separator), in the order of their numbers.
QList<Vormerkbild> Vorgemerkte_Bilder(const QString& ordner);

// The address a path or address given to the browser stands for: an existing file (also
// relative to arbeitsordner) or an absolute path becomes a file:/// address, anything with a
// scheme is taken as written, and a bare host name becomes a web address. Empty for "".
QUrl Adresse_aus_Eingabe(const QString& eingabe, const QString& arbeitsordner);

// The address as the browser shows it and writes it down: decoded, without a password.
QString Adresse_Text(const QUrl& adresse);

// Writes Adresse_Text(adresse) as the single line of "kelvoy.ini" in ordner.
bool Adresse_merken(const QString& ordner, const QUrl& adresse);

} // namespace kelvox
