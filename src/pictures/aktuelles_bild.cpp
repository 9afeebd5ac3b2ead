#include "pictures/aktuelles_bild.h"

#include "core/bildhilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/explorer.h"
#include "core/ordner.h"
#include "core/programm.h"
#include "pictures/bilddatei.h"
#include "pictures/bildpuffer.h"
#include "pictures/jpegdrehung.h"
#include "pictures/jpegkodierung.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>

namespace
{

// The scaled copy the preview shows while the buffers are empty, and for which picture.
struct Vorschaukopie {
    QString pfad;
    QImage bild;
    QSize volleGroesse;
};
Vorschaukopie vorschau;

// Quarter turns to the left of Bildpuffer1 and of the file on disk, both against the picture
// as loaded.
int lage = 0;
int gespeicherteLage = 0;
// Bildpuffer1 was edited since loading; Bildpuffer2 (the loaded state) is of no file.
bool bearbeitet = false;
bool pufferOhneDatei = false;

bool haeltAktuellesBild(const QString& pfad)
{
    return !Bildpuffer1.isNull() || (!vorschau.bild.isNull() && vorschau.pfad == pfad);
}

void neuesBild(const QString& pfad)
{
    neu_laden = false;
    Einstellung_schreiben(kelvo::schluesselAktuellesBild, pfad);
    // Release the previous picture before decoding the next, so paging keeps memory flat.
    Bildpuffer1 = QImage();
    Bildpuffer2 = QImage();
    kelvo::vorschauVergessen();
    lage = gespeicherteLage = 0;
}

void vollLaden(const QString& pfad)
{
    Bilddatei_laden(Bildpuffer1, pfad);
    Bildpuffer2 = Bildpuffer1;
}

} // namespace

void Bild_laden(const QString& pfad)
{
    Zoomprozent = 100;
    if (!neu_laden && kelvo::aktuellesBild() == pfad && haeltAktuellesBild(pfad)) {
        kelvo::Bildpuffer_laden();
        return;
    }
    neuesBild(pfad);
    vollLaden(pfad);
}

void Bild_vormerken(const QImage& bild)
{
    for (int n = 1; n <= 24; ++n) {
        const QString pfad = Programmordner() + QStringLiteral("kelvo_tmp") + QString::number(n) +
                             QStringLiteral(".bmp");
        if (QFileInfo::exists(pfad))
            continue;
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        if (QImageWriter(&puffer, "bmp").write(bild))
            kelvo::atomarSchreiben(pfad, bytes);
        return;
    }
}

namespace kelvo
{

QString aktuellesBild()
{
    return Einstellung_lesen(schluesselAktuellesBild);
}

QSize vorschauGroesse(QSize bild, QSize flaeche)
{
    if (bild.isEmpty())
        bild = QSize(100, 100);
    const qint64 w = bild.width(), h = bild.height();
    const qint64 a = std::max(1, flaeche.width()), b = std::max(1, flaeche.height());
    if (w < a && h < b)
        return bild;
    // a / w <= b / h: the width is the tighter bound.
    if (a * h <= b * w)
        return QSize(int(a), int(std::max<qint64>(1, a * h / w)));
    return QSize(int(std::max<qint64>(1, b * w / h)), int(b));
}

QSize bildschirmGroesse(QSize bild, QSize schirm)
{
    if (bild.isEmpty())
        bild = QSize(100, 100);
    return Bild_einpassen_Groesse(bild.width(), bild.height(),
                                  std::min(schirm.width(), bild.width()),
                                  std::min(schirm.height(), bild.height()));
}

void Bild_laden_fuer_Vorschau(const QString& pfad, int a, int b)
{
    Bild_laden_in_Groesse(pfad, [a, b](QSize voll) { return vorschauGroesse(voll, QSize(a, b)); });
}

void Bild_laden_in_Groesse(const QString& pfad, const std::function<QSize(QSize)>& groesse)
{
    Zoomprozent = 100;
    if (!neu_laden && aktuellesBild() == pfad && haeltAktuellesBild(pfad))
        return;
    neuesBild(pfad);

    // Only a picture that the preview shrinks is worth a scaled decode; a smaller one is
    // shown as it is and its full decode is all there is.
    const QSize voll = aufrechteBildgroesse(pfad);
    if (voll.isValid()) {
        const QSize gezeigt = groesse(voll);
        if (gezeigt.width() < voll.width() && !gezeigt.isEmpty()) {
            QImage klein = verkleinertLaden(pfad, gezeigt);
            if (!klein.isNull()) {
                vorschau = {pfad, klein, voll};
                return;
            }
        }
    }
    vollLaden(pfad);
}

void Bildpuffer_laden()
{
    if (!Bildpuffer1.isNull() || vorschau.bild.isNull() || vorschau.pfad != aktuellesBild())
        return;
    const QString pfad = vorschau.pfad;
    vorschauVergessen();
    vollLaden(pfad);
}

QImage vorschauBild()
{
    if (Bildpuffer1.isNull() && vorschau.pfad == aktuellesBild())
        return vorschau.bild;
    return Bildpuffer1;
}

QSize bildGroesse()
{
    if (Bildpuffer1.isNull() && !vorschau.bild.isNull() && vorschau.pfad == aktuellesBild())
        return vorschau.volleGroesse;
    return Bildpuffer1.size();
}

void gedreht(int winkel)
{
    lage = (lage + (((winkel / 90) % 4) + 4)) % 4;
}

void lageZuruecksetzen()
{
    lage = 0;
    bearbeitet = false;
}

void bildBearbeitet()
{
    bearbeitet = true;
}

bool bildOhneDatei()
{
    return bearbeitet || pufferOhneDatei;
}

void bildUebernehmen(const QString& pfad, const QImage& bild, bool ohneDatei)
{
    neuesBild(pfad);
    Bildpuffer1 = bild;
    Bildpuffer2 = bild;
    pufferOhneDatei = ohneDatei;
}

void drehungAbspeichern(const QImage& bild)
{
    const QString pfad = aktuellesBild();
    if (bildOhneDatei()) {
        // The file under the current path is not this picture: a turn never writes over it.
        if (!fensterdienste().speichernOeffnen ||
            !Frage(QStringLiteral("So abspeichern"),
                   QStringLiteral("Das bearbeitete Bild wird - so gedreht - im Fenster \"Bild "
                                  "speichern\" abgespeichert. Das Originalbild bleibt, wie es "
                                  "ist.")))
            return;
        fensterdienste().speichernOeffnen(bild, pfad);
        return;
    }
    if (!Frage(QStringLiteral("So abspeichern"),
               QStringLiteral("Abgespeichert wird das Originalbild - so gedreht - als JPG-Datei. "
                              "eine vorhandene Datei gleichen Namens wird überschrieben.")))
        return;
    const QString jpg = endungErsetzen(pfad, QStringLiteral(".jpg"));
    // The lists show the JPEG: a new entry beside a PNG, or a new size and date.
    if (gedrehtSpeichern(bild, pfad) &&
        jpg.left(jpg.lastIndexOf(QLatin1Char('/')) + 1) == aktueller_Ordner())
        Ansicht_aktualisieren();
}

bool gedrehtSpeichern(const QImage& bild, const QString& pfad)
{
    const QString ziel = endungErsetzen(pfad, QStringLiteral(".jpg"));
    QFile datei;
    QByteArray jpeg;
    if (regulaereDateiOeffnen(pfad, datei))
        jpeg = datei.read(bildSpeicherGrenze);
    datei.close();
    // A damaged JPEG decodes with grey or smeared parts; turned and saved, they would replace
    // what is still in the file for good.
    if (jpeg.startsWith("\xFF\xD8") && !jpegFehlerfrei(jpeg)) {
        Fehler(QStringLiteral("\"") + pfad +
               QStringLiteral("\" ist beschädigt und wird nicht gedreht."));
        return false;
    }
    const QByteArray exif = exifSegment(jpeg);
    QByteArray neu = jpegVerlustfreiDrehen(jpeg, lage - gespeicherteLage);
    if (neu.isEmpty() && jpeg.startsWith("\xFF\xD8")) {
        // A JPEG whose size is no multiple of the block size: encoded again, never cut.
        QBuffer puffer(&neu);
        puffer.open(QIODevice::WriteOnly);
        QImageWriter schreiber(&puffer, "jpeg");
        schreiber.setQuality(95);
        if (bild.isNull() || !schreiber.write(bild))
            neu.clear();
        else if (!exif.isEmpty()) {
            QByteArray block = exif;
            exifOrientierungAufEins(block);
            neu = segmentEinfuegen(neu, block);
        }
    } else if (neu.isEmpty()) {
        return als_JPG_speichern(bild, pfad);
    }
    if (QFileInfo::exists(ziel))
        schreibbarMachen(ziel);
    if (neu.isEmpty() || !atomarSchreiben(ziel, neu)) {
        Fehler(QStringLiteral("Fehler1: Nicht gespeichert!"));
        return false;
    }
    if (ziel == pfad)
        gespeicherteLage = lage;
    return true;
}

void vorschauVergessen()
{
    vorschau = Vorschaukopie();
    bearbeitet = pufferOhneDatei = false;
}

} // namespace kelvo
