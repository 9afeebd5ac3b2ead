/*
 * These helpers handle the disk files the program trades with its caller. Pictures are encoded in
 * memory and then written whole through Sicher_schreiben; marked pictures are found by their fixed
 * numbered names; and typed input becomes an address that is stored as one line.
 */
#include "kelvox/dateien.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace kelvox
{

namespace
{

bool Sicher_schreiben(const QString& pfad, const QByteArray& bytes, QString* fehler)
{
    QSaveFile datei(pfad);
    auto fehlschlag = [&](const QString& grund) {
        if (fehler)
            *fehler = grund;
        // cancelWriting discards the temporary file, so a failed write leaves any earlier target
        // as it was.
        datei.cancelWriting();
        return false;
    };
    if (!datei.open(QIODevice::WriteOnly))
        return fehlschlag(datei.errorString());
    // flush hands Qt's buffer to the system, so the fsync below covers every byte.
    if (datei.write(bytes) != bytes.size() || !datei.flush())
        return fehlschlag(datei.errorString());
    // QSaveFile does not sync; the bytes must be on disk before the rename makes them count.
    if (::fsync(datei.handle()) != 0)
        return fehlschlag(QStringLiteral("Schreiben auf den Datenträger fehlgeschlagen"));
    if (!datei.commit()) {
        if (fehler)
            *fehler = datei.errorString();
        return false;
    }
    return true;
}

} // namespace

bool Bild_schreiben(const QImage& bild, const QString& pfad, const char* format, QString* fehler)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means a picture that cannot be encoded never touches the target
    // file.
    if (bild.isNull() || !bild.save(&puffer, format)) {
        if (fehler)
            *fehler = QStringLiteral("Das Bild lässt sich nicht umwandeln");
        return false;
    }
    return Sicher_schreiben(pfad, bytes, fehler);
}

QList<Vormerkbild> Vorgemerkte_Bilder(const QString& ordner)
{
    QList<Vormerkbild> bilder;
    for (int n = 1; n <= 24; ++n) {
        const QString pfad = ordner + QStringLiteral("kelvo_tmp%1.bmp").arg(n);
        // Gaps are skipped: if only numbers 2 and 5 exist, the list holds those two, and a folder
        // with such a name does not count.
        if (QFileInfo(pfad).isFile())
            bilder.append({n, pfad});
    }
    return bilder;
}

QUrl Adresse_aus_Eingabe(const QString& eingabe, const QString& arbeitsordner)
{
    const QString text = eingabe.trimmed();
    if (text.isEmpty())
        return {};
    // An absolute path wins even when nothing exists there. A relative one is used only if it
    // exists under arbeitsordner; otherwise QUrl::fromUserInput guesses.
    if (QDir::isAbsolutePath(text))
        return QUrl::fromLocalFile(QDir::cleanPath(text));
    const QFileInfo relativ(QDir(arbeitsordner), text);
    if (relativ.exists())
        return QUrl::fromLocalFile(relativ.absoluteFilePath());
    return QUrl::fromUserInput(text);
}

QString Adresse_Text(const QUrl& adresse)
{
    return adresse.toString(QUrl::RemovePassword);
}

bool Adresse_merken(const QString& ordner, const QUrl& adresse)
{
    return Sicher_schreiben(ordner + QStringLiteral("kelvoy.ini"),
                            Adresse_Text(adresse).toUtf8() + "\r\n", nullptr);
}

} // namespace kelvox
