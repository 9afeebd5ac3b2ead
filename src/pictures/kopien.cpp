/*
 * Makes copies of pictures, either resized or in another format, and writes them in batches.
 * kopieMachen either passes the file on as a byte copy or decodes it with verkleinertLesen. That
 * function picks one of three decoders (fotoLesen for the photo kinds fotoart recognizes, a
 * reduced-scale JPEG decoder, or Qt's readers), scales the result to the size the rule asks for,
 * and collects the metadata segments. bildKodieren then codes JPEG, PNG, BMP or TIFF, while GIF
 * and ICO images are handed to ueberKonverterSchreiben, which writes them through an external
 * converter from a temporary BMP. kopienSchreiben keeps the batch in a shared Stand: workers fill
 * one slot per index, the fertig callback empties it on the run's thread, picks the name and
 * writes without syncing, and ende syncs the folder once. Bilder_verkleinert_abspeichern wraps
 * this with a size question and a text report.
 */
#include "pictures/kopien.h"

#include "core/bildhilfen.h"
#include "core/dateihilfen.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/hilfsprogramme.h"
#include "core/ordner.h"
#include "core/stapel.h"
#include "pictures/bilddatei.h"
#include "pictures/fotoformate.h"
#include "pictures/jpegdrehung.h"
#include "pictures/jpegkodierung.h"
#include "pictures/ortsangaben.h"
#include "pictures/tiffkodierung.h"
#include "pictures/vorschaubild.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using namespace kelvo;

// Transparent parts go onto white: none of the targets but PNG keeps them, and a scaled
// picture must not show the colours hidden under transparent pixels.
QImage aufWeiss(const QImage& bild)
{
    // An opaque image is returned untouched; otherwise it is painted onto a white RGB32 canvas, so
    // every semi-transparent pixel is blended with white.
    if (!bild.hasAlphaChannel())
        return bild;
    QImage deckend(bild.size(), QImage::Format_RGB32);
    deckend.fill(Qt::white);
    QPainter(&deckend).drawImage(0, 0, bild);
    return deckend;
}

// Codes into memory through QImageWriter with the named format; a failed write yields an empty
// array, which every caller treats as failure.
QByteArray mitQtKodieren(const QImage& bild, const char* format)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, format);
    if (!schreiber.write(bild))
        return QByteArray();
    return bytes;
}

// Identity of a file, to tell whether the converter put a new file at a name.
struct Dateistand {
    // da is true only for an existing regular file; the inode and the nanosecond modification time
    // together identify which file version is at the path.
    bool da = false;
    ino_t inode = 0;
    struct timespec zeit {
    };
};

// A missing path, a directory or any other non-regular entry gives a Dateistand with da false.
Dateistand stand(const QString& pfad)
{
    Dateistand s;
    struct stat st {
    };
    if (::stat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        s.da = true;
        s.inode = st.st_ino;
        s.zeit = st.st_mtim;
    }
    return s;
}

// True when a regular file exists afterwards and either none was there before, or its inode or
// modification time changed: a converter that renames a new file into place gives a new inode, and
// one that writes in place changes the time.
bool neuGeschrieben(const Dateistand& vorher, const Dateistand& nachher)
{
    if (!nachher.da)
        return false;
    return !vorher.da || vorher.inode != nachher.inode ||
           vorher.zeit.tv_sec != nachher.zeit.tv_sec || vorher.zeit.tv_nsec != nachher.zeit.tv_nsec;
}

// Writes bytes as ziel without syncing (the batch syncs its folder once at the end); an
// existing file keeps its permissions.
bool bytesAblegen(const QString& ziel, const QByteArray& bytes, QString* grund)
{
    struct stat st {
    };
    // An existing target keeps all of its permission bits (07777 also keeps setuid, setgid and
    // sticky); a new file gets neueDateiModus.
    const unsigned modus = ::stat(QFile::encodeName(ziel).constData(), &st) == 0
                               ? unsigned(st.st_mode & 07777)
                               : neueDateiModus();
    Neufassung datei(ziel, modus);
    // There is no sync per file; ordnerSyncen flushes once at the end of the batch.
    datei.ohneSync();
    datei.schreiben(bytes);
    return datei.abschliessen(bytes.size(), grund);
}

void ordnerSyncen(const QString& ordner)
{
    // syncfs flushes the whole filesystem that holds the folder; if the folder cannot be opened,
    // nothing is synced and nothing is reported.
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
}

QString dateiname(const QString& pfad)
{
    // lastIndexOf gives -1 when there is no slash, so +1 returns the whole string.
    return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

QString nichtGeschrieben(const QString& quelle, const QString& ziel, const QString& grund)
{
    // The lines of the message are separated by '\r'; the reason becomes a third line only when it
    // is not empty.
    QString text = QStringLiteral("Konnte \"") + quelle + QStringLiteral("\" nicht laden\r") +
                   QStringLiteral("oder \"") + ziel + QStringLiteral("\" nicht speichern");
    if (!grund.isEmpty())
        text += QLatin1Char('\r') + grund;
    return text;
}

// The file's bytes with location and owner taken out (a JPEG or TIFF); empty when there is
// nothing to take out, and the file is copied as it is.
QByteArray ohneOrtsangaben(const QString& quelle)
{
    QByteArray bytes;
    // An unreadable file also yields empty bytes, so the caller falls back to copying the file
    // itself.
    if (!regulaereDateiLesen(quelle, bytes))
        return QByteArray();
    if (bytes.startsWith("\xFF\xD8")) {
        const QByteArray sauber = jpegOhneOrtsangaben(bytes);
        // When cleaning changes nothing, empty is returned, which means the file is copied as it
        // stands.
        return sauber == bytes ? QByteArray() : sauber;
    }
    // Anything else is passed to the TIFF cleaner, which edits bytes in place; those bytes are
    // used only when it returns true.
    return tiffOrtsangabenEntfernen(bytes) ? bytes : QByteArray();
}

} // namespace

namespace kelvo
{

bool ortsangabenBehalten()
{
    // Only the exact text "1" counts as on; an unset or other value means location data is
    // removed.
    return Einstellung_lesen(schluesselOrtsangabenBehalten) == QLatin1String("1");
}

bool kopiegroesseErlaubt(int breite, int hoehe)
{
    // The product is taken in 64 bits at 4 bytes per pixel, because 65500 × 65500 already exceeds
    // the range of int.
    return breite >= 1 && hoehe >= 1 && breite <= groessteKante && hoehe <= groessteKante &&
           qint64(breite) * hoehe * 4 <= bildSpeicherGrenze;
}

int groessteStapelkante()
{
    // This is the side of the largest square whose 4-byte pixels fit the limit: the limit is
    // divided by 4 in integers, then the square root is taken and truncated.
    return int(std::sqrt(double(bildSpeicherGrenze / 4)));
}

QSize vorgabegroesse(Groessenwahl wahl, QSize groesse)
{
    // b and h start as the picture's own size, so Original and Vorgabe return it unchanged; for
    // the other two presets Masse_einpassen overwrites them.
    int b = groesse.width();
    int h = groesse.height();
    switch (wahl) {
    case Groessenwahl::Halb:
        Masse_einpassen(groesse.width(), groesse.height(), 512, b, h);
        break;
    case Groessenwahl::Bildschirm:
        Masse_einpassen(groesse.width(), groesse.height(), 1024, b, h);
        break;
    case Groessenwahl::Original:
    case Groessenwahl::Vorgabe:
        break;
    }
    return QSize(b, h);
}

int gegenseite(int getippt, int diese, int andere)
{
    // A zero side would divide by zero, so 0 is returned instead.
    if (diese == 0)
        return 0;
    // The multiplication runs in 64 bits before the division. Example: typing 800 for a side of
    // 1600 whose other side is 1200 gives 1200 × 800 / 1600 = 600.
    return int(qint64(andere) * getippt / diese);
}

QSize hoechstensGroesse(QSize groesse, int max)
{
    const int b = groesse.width();
    const int h = groesse.height();
    if (b <= max && h <= max)
        return groesse;
    // The width is fitted to max first, and the height only if the result is still too tall. For
    // 4000×3000 at max 760 the result is 760×570. For 3000×4000 the height would be 1013, so it
    // becomes 760 and the width 3000 × 760 / 4000 = 570.
    qint64 w = max;
    // A zero width skips the division and takes max.
    qint64 hh = b == 0 ? max : qint64(h) * max / b;
    if (hh > max) {
        hh = max;
        w = h == 0 ? max : qint64(b) * max / h;
    }
    // A long thin strip keeps at least one pixel across.
    return QSize(int(std::max<qint64>(1, w)), int(std::max<qint64>(1, hh)));
}

QString formatEndung(Bildformat format)
{
    switch (format) {
    case Bildformat::Jpg:
        return QStringLiteral(".jpg");
    case Bildformat::Gif:
        return QStringLiteral(".gif");
    case Bildformat::Png:
        return QStringLiteral(".png");
    case Bildformat::Bmp:
        return QStringLiteral(".bmp");
    case Bildformat::Tif:
        return QStringLiteral(".tif");
    case Bildformat::Ico:
        return QStringLiteral(".ico");
    }
    // Reached only for a value outside the enumerators; such a value is treated as JPEG.
    return QStringLiteral(".jpg");
}

std::optional<Bildformat> formatAusEndung(const QString& endung)
{
    // The comparison ignores case and expects the dot to be part of the extension.
    const QString e = endung.toLower();
    if (e == QLatin1String(".jpg") || e == QLatin1String(".jpeg"))
        return Bildformat::Jpg;
    if (e == QLatin1String(".gif"))
        return Bildformat::Gif;
    if (e == QLatin1String(".png"))
        return Bildformat::Png;
    if (e == QLatin1String(".bmp"))
        return Bildformat::Bmp;
    if (e == QLatin1String(".tif") || e == QLatin1String(".tiff"))
        return Bildformat::Tif;
    if (e == QLatin1String(".ico"))
        return Bildformat::Ico;
    return std::nullopt;
}

bool ueberKonverter(Bildformat format)
{
    return format == Bildformat::Gif || format == Bildformat::Ico;
}

QByteArray jpegMetadaten(const QByteArray& jpeg)
{
    const auto* d = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    // Data that does not start with the SOI marker FF D8 carries no segments.
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return QByteArray();
    QByteArray segmente;
    qsizetype i = 2;
    // The walk needs four readable bytes (marker and length) and stops at the first byte that is
    // not FF.
    while (i + 4 <= n && d[i] == 0xFF) {
        const uchar marke = d[i + 1];
        // The scan stops at SOS (DA) or EOI (D9), since metadata comes before the image data.
        if (marke == 0xDA || marke == 0xD9)
            break;
        // The big-endian length counts itself but not the marker, so a segment spans 2 + laenge
        // bytes. For example FF E1 00 10 at offset 2 covers 18 bytes, and the next marker is at
        // 20.
        const qsizetype laenge = (d[i + 2] << 8) | d[i + 3];
        // A length below 2, or a segment reaching past the end, ends the scan and keeps what was
        // found so far.
        if (laenge < 2 || i + 2 + laenge > n)
            break;
        const QByteArray inhalt = jpeg.mid(i + 4, laenge - 2);
        const bool exif = marke == 0xE1 && inhalt.startsWith(QByteArray("Exif\0\0", 6));
        const bool xmp = marke == 0xE1 && inhalt.startsWith("http://ns.adobe.com/xap/1.0/");
        const bool icc = marke == 0xE2 && inhalt.startsWith("ICC_PROFILE");
        // Only APP1 with an Exif or XMP header and APP2 with an ICC profile are kept; JFIF,
        // comments and other segments are dropped.
        if (exif || xmp || icc)
            segmente += jpeg.mid(i, 2 + laenge);
        i += 2 + laenge;
    }
    if (segmente.isEmpty())
        return segmente;
    // The copy stands upright: a reader must not turn it once more.
    QByteArray kopf = QByteArray("\xFF\xD8", 2) + segmente;
    exifOrientierungAufEins(kopf);
    return kopf.mid(2);
}

QByteArray metadatenEinfuegen(const QByteArray& jpeg, const QByteArray& segmente)
{
    if (segmente.isEmpty())
        return jpeg;
    return segmentEinfuegen(jpeg, segmente);
}

QByteArray bildKodieren(const QImage& bild, Bildformat format, int qualitaet,
                        const QByteArray& metadaten)
{
    // A null image gives empty bytes, the value the batch reports as a coding failure.
    if (bild.isNull())
        return QByteArray();
    switch (format) {
    case Bildformat::Jpg: {
        // Below quality 90 the colour planes are stored at half resolution, as cameras do; a
        // copy asked for at 90 or more keeps its colour whole.
        const QByteArray jpeg = jpegKodieren(aufWeiss(bild), qualitaet, qualitaet < 90);
        // Metadata is inserted only into output that was actually produced.
        return jpeg.isEmpty() ? jpeg : metadatenEinfuegen(jpeg, metadaten);
    }
    case Bildformat::Png:
        // PNG keeps transparency, so it is the one format that skips aufWeiss.
        return mitQtKodieren(bild, "png");
    case Bildformat::Bmp:
        return mitQtKodieren(aufWeiss(bild), "bmp");
    case Bildformat::Tif:
        return tiffKodieren(aufWeiss(bild), metadaten);
    case Bildformat::Gif:
    // GIF and ICO are coded by the converter, so they fall through to an empty result here.
    case Bildformat::Ico:
        break;
    }
    return QByteArray();
}

bool ueberKonverterSchreiben(const QImage& bild, const QString& datei, const QString& ziel,
                             QString* fehler)
{
    // A leftover conversion file from an earlier call is removed before the BMP is written; the
    // BMP branch does not use the quality.
    QFile::remove(datei);
    const QByteArray bmp = bildKodieren(bild, Bildformat::Bmp, 0);
    QString grund;
    if (bmp.isEmpty() || !atomarSchreiben(datei, bmp, &grund)) {
        if (fehler)
            *fehler = datei + QStringLiteral(" Nicht gespeichert! ") + grund;
        return false;
    }
    // The state of the target is taken before the converter runs, so a file already present at
    // ziel is not taken for success.
    const Dateistand vorher = stand(ziel);
    const bool beendet =
        Hilfsprogramm_ausfuehren(Konverter_Pfad(), {datei, QStringLiteral("/convert=") + ziel});
    // The conversion file is removed whether or not the converter succeeded.
    QFile::remove(datei);
    if (!beendet || !neuGeschrieben(vorher, stand(ziel))) {
        if (fehler)
            *fehler = QStringLiteral("Der Konverter hat \"") + ziel +
                      QStringLiteral("\" nicht geschrieben.");
        return false;
    }
    return true;
}

QString temporaererBildordner()
{
    // A non-empty setting wins; otherwise HOME is used, with QDir::homePath as a fallback when
    // HOME is empty.
    const QString gesetzt = Einstellung_lesen(schluesselTemporaererOrdner);
    if (!gesetzt.isEmpty())
        return mitTrenner(gesetzt);
    // A folder of the user's own: the delete button offers every file in it.
    QString heim = qEnvironmentVariable("HOME");
    if (heim.isEmpty())
        heim = QDir::homePath();
    return mitTrenner(heim) + QStringLiteral("kelvo-tmp/");
}

Bildformat kopieformat(const QString& quelle, const Kopieregel& regel)
{
    if (regel.format)
        return *regel.format;
    return formatAusEndung(dateiEndung(quelle)).value_or(Bildformat::Jpg);
}

QString kopieziel(const QString& quelle, const QString& ordner, const Kopieregel& regel)
{
    QString name = dateiname(quelle);
    // The extension is replaced only when the rule fixes a format or the source's extension is
    // unknown: "scan.xyz" becomes "scan.jpg", while "a.JPEG" keeps its name.
    if (regel.format || !formatAusEndung(dateiEndung(quelle)))
        name = endungErsetzen(name, formatEndung(kopieformat(quelle, regel)));
    return mitTrenner(ordner) + name;
}

QImage verkleinertLesen(const QString& pfad,
                        const std::function<QSize(QSize aufrecht)>& groesseFuer, QSize* aufrecht,
                        QByteArray* metadaten)
{
    QByteArray bytes;
    if (!regulaereDateiLesen(pfad, bytes) || bytes.isEmpty())
        return QImage();
    QImage ergebnis;
    QSize aufrechtGross;
    // This branch covers photo kinds that fotoart recognizes from the first 16 bytes and the path;
    // fotoLesen returns them upright.
    if (const Fotoart art = fotoart(bytes.left(16), pfad); art != Fotoart::keine) {
        const Foto foto = fotoLesen(bytes, art);
        const QSize ziel = groesseFuer(foto.aufrecht);
        if (foto.bild.isNull() || !kopiegroesseErlaubt(ziel.width(), ziel.height()))
            return QImage();
        if (aufrecht)
            *aufrecht = foto.aufrecht;
        // Kept as a JPEG source's are: the photo's EXIF, its orientation set to 1.
        if (metadaten)
            *metadaten = jpegMetadaten(QByteArray("\xFF\xD8", 2) + exifAlsSegment(foto.exif));
        return ziel == foto.bild.size() ? foto.bild : lanczosSkalieren(aufWeiss(foto.bild), ziel);
    }
    if (bytes.startsWith("\xFF\xD8")) {
        QSize ziel;
        int ausrichtung = 1;
        // jpegVerkleinertLesen calls this with the stored size and orientation. Orientations 5 to
        // 8 swap the sides, so the size is transposed before groesseFuer and the target is
        // transposed back. For an empty or oversized target it returns the full size, leaving ziel
        // to be refused by kopiegroesseErlaubt.
        const auto mindestens = [&](QSize voll, int a) {
            aufrechtGross = a >= 5 ? voll.transposed() : voll;
            ziel = groesseFuer(aufrechtGross);
            if (ziel.isEmpty() || qint64(ziel.width()) * ziel.height() * 4 > bildSpeicherGrenze)
                return voll; // refused below
            return a >= 5 ? ziel.transposed() : ziel;
        };
        const QImage klein = jpegVerkleinertLesen(bytes, mindestens, &ausrichtung, nullptr, true);
        if (!klein.isNull() && kopiegroesseErlaubt(ziel.width(), ziel.height())) {
            // Scaling happens in stored orientation and nachAusrichtung then turns the picture
            // upright. With orientation 6, a stored 4000×3000 picture asked for as 570×760 is
            // scaled to 760×570 and turned to 570×760.
            const QSize gespeichert = ausrichtung >= 5 ? ziel.transposed() : ziel;
            ergebnis = nachAusrichtung(
                klein.size() == gespeichert ? klein : lanczosSkalieren(klein, gespeichert),
                ausrichtung);
        }
    }
    if (ergebnis.isNull()) {
        // Everything else (and a JPEG the library cannot turn into RGB) by Qt's codecs.
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::ReadOnly);
        QImageReader leser(&puffer);
        leser.setAutoTransform(true);
        const QSize groesse = leser.size();
        if (groesse.isValid() &&
            qint64(groesse.width()) * groesse.height() * 4 > bildSpeicherGrenze)
            return QImage();
        QImage bild;
        if (!leser.read(&bild) || bild.isNull())
            return QImage();
        aufrechtGross = bild.size();
        const QSize ziel = groesseFuer(aufrechtGross);
        if (!kopiegroesseErlaubt(ziel.width(), ziel.height()))
            return QImage();
        ergebnis = ziel == bild.size() ? bild : lanczosSkalieren(aufWeiss(bild), ziel);
    }
    if (aufrecht)
        *aufrecht = aufrechtGross;
    // Metadata always comes from the source bytes; jpegMetadaten returns empty for anything that
    // is not a JPEG.
    if (metadaten)
        *metadaten = jpegMetadaten(bytes);
    return ergebnis;
}

Kopie kopieMachen(const QString& quelle, const Kopieregel& regel)
{
    Kopie k;
    const Bildformat format = kopieformat(quelle, regel);
    // The same format at the same size: the file itself, not coded once more.
    const auto bytekopie = [&] {
        k.bytekopie = true;
        if (!regel.ortsangaben)
            k.bytes = ohneOrtsangaben(quelle);
        return k;
    };
    // The extension is compared exactly with the lowercase form from formatEndung, so for example
    // a ".JPG" source with a JPEG rule is decoded and coded again.
    if (regel.max == 0 && regel.format && dateiEndung(quelle) == formatEndung(*regel.format))
        return bytekopie();
    if (regel.nurVerkleinern && regel.max > 0) {
        const QSize groesse = aufrechteBildgroesse(quelle);
        // A picture that already fits within max and has a known extension is passed on unchanged,
        // with its upright size recorded as both the original and the new size.
        if (groesse.isValid() && !groesse.isEmpty() &&
            hoechstensGroesse(groesse, regel.max) == groesse &&
            formatAusEndung(dateiEndung(quelle))) {
            k.original = k.neu = groesse;
            return bytekopie();
        }
    }
    // Without a max the size is kept; with nurVerkleinern only larger pictures shrink; otherwise
    // Masse_einpassen brings every picture to max, and each side is kept at least 1.
    const auto groesseFuer = [&regel](QSize aufrecht) {
        if (regel.max <= 0)
            return aufrecht;
        if (regel.nurVerkleinern)
            return hoechstensGroesse(aufrecht, regel.max);
        int b = 0;
        int h = 0;
        Masse_einpassen(aufrecht.width(), aufrecht.height(), regel.max, b, h);
        return QSize(std::max(1, b), std::max(1, h));
    };
    QByteArray metadaten;
    const QImage bild = verkleinertLesen(quelle, groesseFuer, &k.original, &metadaten);
    if (bild.isNull()) {
        k.fehler = QStringLiteral("Das Bild kann nicht gelesen werden.");
        return k;
    }
    k.neu = bild.size();
    // For the converter formats the image itself is kept, because the writing step runs the
    // converter.
    if (ueberKonverter(format)) {
        k.bild = bild;
        return k;
    }
    QByteArray m;
    // Only JPEG and TIFF copies carry metadata, and location data is removed from it unless the
    // rule keeps it.
    if (metadatenFuer(format)) {
        m = metadaten;
        if (!regel.ortsangaben)
            m = segmenteOhneOrtsangaben(m);
    }
    k.bytes = bildKodieren(bild, format, regel.qualitaet, m);
    if (k.bytes.isEmpty())
        k.fehler = QStringLiteral("Das Bild kann nicht kodiert werden.");
    return k;
}

void kopienSchreiben(const QStringList& quellen, const QString& ordnerText, const Kopieregel& regel,
                     const Kopienumgebung& u, Stapellauf& lauf)
{
    // What the run needs after this call has returned.
    struct Stand {
        // Copies of all arguments live in Stand, because the run outlives this call; the shared
        // pointer keeps Stand alive as long as any of the three callbacks exists.
        QStringList quellen;
        QString ordner;
        Kopieregel regel;
        Kopienumgebung u;
        std::vector<Kopie> kopien;
        Kopienbericht bericht;
    };
    const auto stand = std::make_shared<Stand>();
    stand->quellen = quellen;
    stand->ordner = mitTrenner(ordnerText);
    stand->regel = regel;
    stand->u = u;
    // A folder that cannot be created shows up later as failed writes for each picture.
    QDir().mkpath(stand->ordner);
    // Every run asks afresh whether existing copies are replaced.
    Ueberschreibmodus = 0;

    const int n = int(quellen.size());
    // Each index has its own slot, written by its worker and moved out by fertig on the run's
    // thread.
    stand->kopien.resize(size_t(n));
    Stapelauftrag auftrag;
    auftrag.anzahl = n;
    auftrag.halt = u.halt;
    auftrag.arbeit = [stand](int i) {
        stand->kopien[size_t(i)] = kopieMachen(stand->quellen[i], stand->regel);
        // Errors of a picture travel in Kopie::fehler, so the worker returns an empty text.
        return QString();
    };
    auftrag.fertig = [stand](int i, const QString& ausnahme) {
        Kopienbericht& bericht = stand->bericht;
        const Kopienumgebung& u = stand->u;
        const Kopieregel& regel = stand->regel;
        // The copy is moved out so its image memory is freed once the picture has been handled.
        Kopie k = std::move(stand->kopien[size_t(i)]);
        const QString& quelle = stand->quellen[i];
        QString ziel = kopieziel(quelle, stand->ordner, regel);
        if (u.fortschritt)
            u.fortschritt(QStringLiteral("\"") + ziel + QStringLiteral("\" wird gespeichert"));
        // An exception text from the run takes precedence over the copy's own error.
        QString grund = ausnahme.isEmpty() ? k.fehler : ausnahme;
        QString geschrieben;
        if (!grund.isEmpty()) {
            bericht.fehler.append(nichtGeschrieben(quelle, ziel, grund));
        } else if (ziel == quelle || selbeDatei(quelle, ziel)) {
            bericht.fehler.append(QStringLiteral("\"") + ziel +
                                  QStringLiteral("\" ist das Original selbst und wird nicht "
                                                 "überschrieben."));
        } else {
            freier_Zielname(ziel);
            bool ok = false;
            // This is checked again because freier_Zielname may change ziel to a name that turns
            // out to be the source.
            if (ziel == quelle || selbeDatei(quelle, ziel))
                grund = QStringLiteral("Das Original wird nicht überschrieben.");
            else if (k.bytekopie && k.bytes.isEmpty())
                ok = dateiKopieren(quelle, ziel, &grund, false);
            else if (ueberKonverter(kopieformat(quelle, regel)))
                ok = ueberKonverterSchreiben(k.bild, Konvertierdatei(), ziel, &grund);
            else
                ok = bytesAblegen(ziel, k.bytes, &grund);
            if (ok) {
                ++bericht.geschrieben;
                geschrieben = ziel;
            } else {
                bericht.fehler.append(nichtGeschrieben(quelle, ziel, grund));
            }
        }
        if (u.erledigt)
            u.erledigt(i, k, geschrieben);
        return true;
    };
    auftrag.ende = [stand, n](const Stapelergebnis& ergebnis) {
        // The run also counts as stopped when fewer than n pictures were handed back.
        stand->bericht.angehalten = ergebnis.angehalten || ergebnis.erledigt < n;
        // The folder is synced once for the whole batch, before the caller's ende runs.
        ordnerSyncen(stand->ordner);
        if (stand->u.ende)
            stand->u.ende(stand->bericht);
    };
    lauf.starten(std::move(auftrag));
}

void Bilder_verkleinert_abspeichern(const QStringList& pfade, int qualitaet,
                                    const Kopienumgebung& u, Stapellauf& lauf)
{
    // 760 is offered as the default; cancelling returns without starting lauf.
    QString text = QStringLiteral("760");
    if (!Eingabe(text, QStringLiteral("Maximale Größe für Breite oder Höhe")))
        return;
    bool zahl = false;
    const int max = text.toInt(&zahl);
    // Only whole numbers from 1 to groessteKante are accepted.
    if (!zahl || max < 1 || max > groessteKante) {
        Fehler(QStringLiteral("Bitte nur eine Zahl eingeben"));
        return;
    }
    const QString ordner = temporaererBildordner();
    Kopieregel regel;
    regel.max = max;
    regel.nurVerkleinern = true;
    regel.qualitaet = qualitaet;
    regel.ortsangaben = ortsangabenBehalten();
    // The report text is shared by the erledigt and ende callbacks and grows as pictures are
    // handed back.
    const auto bericht = std::make_shared<QString>();
    Kopienumgebung umgebung = u;
    umgebung.erledigt = [pfade, bericht](int i, const Kopie& k, const QString& ziel) {
        // A picture that was not written gets no line here; its error arrives in the report's
        // error list at the end.
        if (ziel.isEmpty())
            return;
        const QString masse = QLatin1Char(' ') + QString::number(k.original.width()) +
                              QLatin1Char(' ') + QString::number(k.original.height());
        // A byte copy is logged with its original size as unchanged; any other copy with both
        // sizes, for example "/a/b.jpg 4000 3000 verkleinert zu 760 570".
        if (k.bytekopie)
            *bericht += pfade[i] + masse + QStringLiteral(" keine Änderung\r");
        else
            *bericht += pfade[i] + masse + QStringLiteral(" verkleinert zu ") +
                        QString::number(k.neu.width()) + QLatin1Char(' ') +
                        QString::number(k.neu.height()) + QLatin1Char('\r');
    };
    umgebung.ende = [u, ordner, bericht](const Kopienbericht& ergebnis) {
        // The progress display is called with an empty text before the report is shown.
        if (u.fortschritt)
            u.fortschritt(QString());
        if (!ergebnis.fehler.isEmpty())
            *bericht += ergebnis.fehler.join(QLatin1Char('\r')) + QLatin1Char('\r');
        *bericht +=
            QStringLiteral("Die Kopien stehen im Ordner \"") + ordner + QStringLiteral("\".");
        // The report is shown before the caller's own ende runs.
        Info(*bericht);
        if (u.ende)
            u.ende(ergebnis);
    };
    kopienSchreiben(pfade, ordner, regel, umgebung, lauf);
}

} // namespace kelvo
