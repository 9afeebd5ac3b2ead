/*
 * Makes thumbnails of a fixed height that keep the picture's proportions, scaled with a Lanczos-3
 * filter on RGB888. A photo format known to fotoart is decoded through fotoLesen, and a JPEG is
 * decoded reduced where the library can do that. Anything else goes through QImageReader, but only
 * when its size fits bildSpeicherGrenze.
 */
#include "pictures/vorschaubild.h"

#include "bild/lanczos.h"
#include "core/dateisystem.h"
#include "pictures/bilddatei.h"
#include "pictures/fotoformate.h"
#include "pictures/jpegkodierung.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace kelvo
{

QSize vorschauGroesse(QSize groesse, int hoehe)
{
    if (groesse.height() <= 0)
        return QSize(1, hoehe);
    // For 4000×3000 at height 200 the width is 800000 / 3000 = 266, rounded down; it is never
    // below 1.
    return QSize(std::max(1, int(qint64(groesse.width()) * hoehe / groesse.height())), hoehe);
}

QImage lanczosSkalieren(const QImage& bild, QSize ziel)
{
    if (bild.isNull() || ziel.isEmpty())
        return QImage();
    // Converts only when the picture is not already RGB888, which is the 3-channel layout the
    // filter is given.
    const QImage quelle =
        bild.format() == QImage::Format_RGB888 ? bild : bild.convertToFormat(QImage::Format_RGB888);
    QImage ergebnis(ziel, QImage::Format_RGB888);
    if (ergebnis.isNull())
        return QImage();
    bild::lanczos3Skalieren(quelle.constBits(), size_t(quelle.bytesPerLine()), quelle.width(),
                            quelle.height(), 3, ergebnis.bits(), size_t(ergebnis.bytesPerLine()),
                            ziel.width(), ziel.height());
    return ergebnis;
}

QImage vorschaubildAusBild(const QImage& bild, int hoehe)
{
    if (bild.isNull())
        return QImage();
    return lanczosSkalieren(bild, vorschauGroesse(bild.size(), hoehe));
}

QImage vorschaubildLaden(const QString& pfad, int hoehe)
{
    QByteArray bytes;
    if (!regulaereDateiLesen(pfad, bytes) || bytes.isEmpty())
        return QImage();
    if (const Fotoart art = fotoart(bytes.left(16), pfad); art != Fotoart::keine) {
        const Foto foto = fotoLesen(bytes, art, QSize(3 * hoehe / 2, 3 * hoehe / 2));
        return lanczosSkalieren(foto.bild, vorschauGroesse(foto.aufrecht, hoehe));
    }
    // JPEG: decoded by the library at 1/8, 1/4 or 1/2 where that still leaves one and a half
    // times the thumbnail's size for the filter (more costs time and gains no visible detail).
    if (bytes.startsWith("\xFF\xD8")) {
        int ausrichtung = 1;
        // Either side may become the height once the picture is turned upright.
        const QSize mindestens(3 * hoehe / 2, 3 * hoehe / 2);
        QSize voll;
        QImage klein = jpegVerkleinertLesen(bytes, mindestens, &ausrichtung, &voll);
        if (!klein.isNull()) {
            // The thumbnail's width follows the full picture, not the rounded-up decode.
            QSize aufrecht = voll;
            // Orientations 5 to 8 swap the sides. A 4000×3000 JPEG with orientation 6 is 3000×4000
            // upright, giving a target of 150×200; it is scaled to 200×150 as stored and then
            // turned to 150×200.
            if (ausrichtung >= 5)
                aufrecht.transpose();
            QSize ziel = vorschauGroesse(aufrecht, hoehe);
            QSize gespeichert = ziel;
            if (ausrichtung >= 5)
                gespeichert.transpose();
            return nachAusrichtung(lanczosSkalieren(klein, gespeichert), ausrichtung);
        }
    }
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer);
    leser.setAutoTransform(true);
    const QSize groesse = leser.size();
    // Four bytes per pixel are weighed against the limit; when the reader reports no size, the
    // check is skipped.
    if (groesse.isValid() && qint64(groesse.width()) * groesse.height() * 4 > bildSpeicherGrenze)
        return QImage();
    QImage bild;
    if (!leser.read(&bild))
        return QImage();
    return vorschaubildAusBild(bild, hoehe);
}

QImage vorschaubildVerbreitern(const QImage& bild, int breite)
{
    // The picture is centred on white; one wider than breite gets a negative offset and loses
    // equal parts on both sides.
    QImage breit(breite, bild.height(), QImage::Format_RGB32);
    breit.fill(Qt::white);
    QPainter maler(&breit);
    maler.drawImage((breite - bild.width()) / 2, 0, bild);
    return breit;
}

QByteArray alsJpeg(const QImage& bild, int qualitaet)
{
    return jpegKodieren(bild, qualitaet);
}

} // namespace kelvo
