/*
 * Plays a list of picture paths as a slide show. gehe records the wanted position, stops the timer
 * and calls vorausladen, which keeps decoded pictures only for that position and the next two and
 * gives each missing one to a task on a two-thread pool. Each task hands its picture to fertig on
 * the object's thread, which caches it and shows it if it is awaited. Only a shown picture starts
 * the single-shot timer. The mutex-guarded Wunsch list, shared with the tasks, lets a task skip an
 * unwanted picture.
 */
#include "pictures/diashow.h"

#include "core/bildhilfen.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/bilddatei.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace kelvo
{

int diashowSekunden(int sekunden)
{
    return std::clamp(sekunden, diashowSekundenMin, diashowSekundenMax);
}

int diashowSekundenAusText(const QString& text)
{
    bool zahl = false;
    // A text that is no whole number gives the standard duration; any value is then clamped to the
    // limits.
    const int wert = text.trimmed().toInt(&zahl);
    return diashowSekunden(zahl ? wert : diashowSekundenStandard);
}

Diashowfolge diashowFolge(const QString& ordner, const QStringList& namen, int aktuelleZeile,
                          const QList<int>& ausgewaehlt)
{
    Diashowfolge folge;
    QList<int> zeilen;
    // Only a selection of two or more rows limits the show, in row order. A row listed twice
    // appears twice, and start then marks its last occurrence. start is not set here when
    // aktuelleZeile is not among the rows.
    if (ausgewaehlt.size() > 1) {
        zeilen = ausgewaehlt;
        std::sort(zeilen.begin(), zeilen.end());
    } else {
        for (int i = 0; i < namen.size(); ++i)
            zeilen.append(i);
    }
    for (int zeile : zeilen) {
        if (zeile < 0 || zeile >= namen.size())
            continue;
        if (zeile == aktuelleZeile)
            folge.start = int(folge.pfade.size());
        folge.pfade.append(ordner + namen[zeile]);
    }
    return folge;
}

int diashowSchirm(const QString& gewaehlt, const QList<Schirm>& schirme, QRect betrachter)
{
    if (!gewaehlt.isEmpty()) {
        for (int i = 0; i < schirme.size(); ++i) {
            if (schirme[i].name == gewaehlt)
                return i;
        }
    }
    for (int i = 0; i < schirme.size(); ++i) {
        if (schirme[i].geometrie == betrachter)
            return i;
    }
    return schirme.isEmpty() ? -1 : 0;
}

int praesentationsSchirm(int diashow, int anzahl)
{
    for (int i = 0; i < anzahl; ++i) {
        if (i != diashow)
            return i;
    }
    return -1;
}

QString laufzeitText(qint64 sekunden)
{
    sekunden = std::max<qint64>(0, sekunden);
    // For 3725 seconds, h = 1, m = 2 and s = 5 give "1:02:05"; 125 seconds give "2:05", and a
    // negative count "0:00".
    const qint64 h = sekunden / 3600, m = sekunden / 60 % 60, s = sekunden % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m).arg(ss);
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
}

struct Diashow::Wunsch {
    QMutex schutz;
    QList<int> indizes;

    bool enthaelt(int i)
    {
        QMutexLocker sperre(&schutz);
        return indizes.contains(i);
    }
    void setzen(const QList<int>& neu)
    {
        QMutexLocker sperre(&schutz);
        indizes = neu;
    }
};

Diashow::Lader Diashow::bildschirmLader(QSize schirm, qreal dpr)
{
    return [schirm, dpr](const QString& pfad) {
        QImage bild = bildInGroesseLaden(pfad, [schirm, dpr](QSize voll) {
            // Computed in logical pixels and multiplied by dpr, so the picture is decoded at
            // device pixels. The ratio set below makes it paint at the logical size.
            return (QSizeF(bildschirmGroesse(voll, schirm)) * dpr).toSize();
        });
        // Converted here, so that painting it is a plain copy on the GUI thread.
        bild = bild.convertToFormat(bild.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
        bild.setDevicePixelRatio(dpr);
        return bild;
    };
}

Diashow::Diashow(Diashowfolge folge, Lader lader, QObject* parent)
    : QObject(parent), m_pfade(std::move(folge.pfade)), m_lader(std::move(lader)),
      m_wunsch(std::make_shared<Wunsch>())
{
    m_position = m_pfade.isEmpty() ? 0 : std::clamp(folge.start, 0, int(m_pfade.size()) - 1);
    // Two workers: the next picture and the one after it decode while the current one shows.
    m_pool.setMaxThreadCount(2);
    m_uhr.setSingleShot(true);
    connect(&m_uhr, &QTimer::timeout, this, &Diashow::weiter);
}

Diashow::~Diashow()
{
    // Emptying the wish first makes running tasks skip their decode. Queued tasks are dropped, and
    // running ones are awaited before the members go.
    m_wunsch->setzen({});
    m_pool.clear();
    m_pool.waitForDone();
}

QString Diashow::gezeigterPfad() const
{
    return m_gezeigt < 0 ? QString() : m_pfade.value(m_gezeigt);
}

int Diashow::index(int von, int schritt) const
{
    const int n = anzahl();
    if (n == 0)
        return 0;
    // Wraps in both directions: with 5 pictures, index(0, -1) = (-1 % 5 + 5) % 5 = 4.
    return ((von + schritt) % n + n) % n;
}

void Diashow::setzeSekunden(int sekunden)
{
    m_sekunden = diashowSekunden(sekunden);
    setzeTakt(m_sekunden * 1000);
}

void Diashow::setzeTakt(int ms)
{
    m_taktMs = std::max(0, ms);
    if (m_uhr.isActive())
        uhrStarten();
}

void Diashow::setzePause(bool pause)
{
    m_pause = pause;
    // Resuming starts the timer only when the wanted picture is on screen. Otherwise gehe starts
    // it once fertig delivers that picture.
    if (pause)
        m_uhr.stop();
    else if (m_gezeigt == m_position)
        uhrStarten();
}

void Diashow::starten()
{
    m_laeuft = true;
    gehe(m_position);
}

void Diashow::weiter()
{
    gehe(index(m_position, 1));
}

void Diashow::zurueck()
{
    gehe(index(m_position, -1));
}

void Diashow::gehe(int i)
{
    if (anzahl() == 0 || !m_laeuft)
        return;
    m_position = i;
    // Stopped so the timer cannot fire while the wanted picture is still loading. If it is not
    // ready, m_position is already set, and fertig calls gehe again when it arrives.
    m_uhr.stop();
    vorausladen();
    if (bereit(i)) {
        m_gezeigt = i;
        emit gewechselt(i);
        uhrStarten();
    }
}

void Diashow::uhrStarten()
{
    if (m_laeuft && !m_pause)
        m_uhr.start(m_taktMs);
}

QList<int> Diashow::gewuenscht() const
{
    QList<int> liste;
    // min keeps a short show from listing an index twice: 2 pictures at position 1 give [1, 0].
    for (int schritt = 0; schritt < std::min(3, anzahl()); ++schritt)
        liste.append(index(m_position, schritt));
    return liste;
}

void Diashow::vorausladen()
{
    const QList<int> liste = gewuenscht();
    for (auto it = m_bilder.begin(); it != m_bilder.end();) {
        if (liste.contains(it.key()))
            ++it;
        else
            it = m_bilder.erase(it);
    }
    m_wunsch->setzen(liste);
    for (int i : liste) {
        if (m_bilder.contains(i) || m_inArbeit.contains(i))
            continue;
        m_inArbeit.insert(i);
        m_pool.start([this, i, pfad = m_pfade[i], lader = m_lader, wunsch = m_wunsch] {
            // Skipped when the show has moved on meanwhile; the destructor waits for the pool,
            // so the show is still there to be told.
            QImage bild;
            // A skipped task posts a null image. A loaded one is never null, because Bild_pruefen
            // turns an empty result into the error picture.
            const bool gebraucht = wunsch->enthaelt(i);
            if (gebraucht) {
                bild = lader(pfad);
                Bild_pruefen(bild);
            }
            QMetaObject::invokeMethod(
                this, [this, i, bild] { fertig(i, bild); }, Qt::QueuedConnection);
        });
    }
}

void Diashow::fertig(int i, const QImage& bild)
{
    m_inArbeit.remove(i);
    // The picture is discarded when its task was skipped or it is no longer wanted. vorausladen
    // then restarts any wanted picture whose task was skipped while it was still in m_inArbeit.
    if (bild.isNull() || !gewuenscht().contains(i)) {
        vorausladen();
        return;
    }
    m_bilder.insert(i, bild);
    // The awaited picture goes through gehe, which shows it, starts the timer and preloads. Any
    // other arrival only tops up the preloading.
    if (i == m_position && m_gezeigt != i)
        gehe(i);
    else
        vorausladen();
}

} // namespace kelvo
