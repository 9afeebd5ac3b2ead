#include "editor/kodierung.h"

#include "core/speicherseiten.h"
#include "editor/entitaeten.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <QStringDecoder>

namespace kelvo
{

namespace
{

// Calls f with the template flags that match the run-time ones.
template <class F> decltype(auto) mitSchaltern(bool entitaeten, bool zeilenenden, F&& f)
{
    if (entitaeten && zeilenenden)
        return f.template operator()<true, true>();
    if (entitaeten)
        return f.template operator()<true, false>();
    if (zeilenenden)
        return f.template operator()<false, true>();
    return f.template operator()<false, false>();
}

// The per-encoding steps of the decoder: how a decoded item is written. Each step writes at w
// and returns the position behind what it wrote.

// UTF-16 units, for a QString.
struct NachUtf16 {
    using Einheit = char16_t;
#ifdef __SSE2__
    // Sixteen bytes widened and stored whole.
    static Einheit* sechzehn(__m128i v, Einheit* w)
    {
        const __m128i null = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_unpacklo_epi8(v, null));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 8), _mm_unpackhi_epi8(v, null));
        return w;
    }
#endif
    // A character a reference names.
    static Einheit* zeichen(char16_t z, Einheit* w)
    {
        *w++ = z;
        return w;
    }
    // A byte that starts no valid sequence: its escape code point.
    static Einheit* escape(unsigned char c, Einheit* w)
    {
        return utf8::escapeSchreiben(c, w);
    }
    // The valid sequence of n bytes at p, code point cp.
    static Einheit* sequenz(const unsigned char*, int, char32_t cp, Einheit* w)
    {
        return utf8::alsUtf16(cp, w);
    }
};

// Makes ziel bedarf bytes long and returns its data. Room grows by half at least, or at once to
// the estimate of the whole output, so that a large text is moved only a few times.
char* platzSchaffen(QByteArray& ziel, qsizetype bedarf, qsizetype schaetzung)
{
    if (bedarf > ziel.capacity()) {
        ziel.reserve(std::max({bedarf, ziel.capacity() + ziel.capacity() / 2, schaetzung}));
        grosseSeiten(ziel.data(), std::size_t(ziel.capacity()));
    }
    ziel.resize(bedarf);
    return ziel.data();
}

template <bool Entitaeten, bool Zeilenenden>
void kodieren(const char16_t* s, const char16_t* const ende, QByteArray& ziel)
{
    // Worst case per UTF-16 unit: a reference, or three bytes of UTF-8. The buffer grows
    // block by block so that a large text needs no worst-case allocation up front.
    constexpr qsizetype proEinheit = Entitaeten ? laengsteReferenz : 3;
    constexpr qsizetype block = 16384;
    qsizetype pos = ziel.size();
    while (s < ende) {
        const char16_t* const blockEnde = s + std::min(block, qsizetype(ende - s));
        const qsizetype bedarf = pos + (blockEnde - s) * proEinheit + 16;
        // Typical text needs about one and a half bytes per unit.
        char* const basis =
            platzSchaffen(ziel, bedarf, pos + (ende - s) * 3 / 2 + block * proEinheit);
        char* w = basis + pos;
        while (s < blockEnde) {
#ifdef __SSE2__
            // Eight units at a time while they are plain ASCII: narrowed and stored whole.
            if (blockEnde - s >= 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
                // Units from 0x80 up, and CR or LF where line ends are rewritten.
                // (signed lanes: units from 0x8000 up are negative)
                __m128i besonders = _mm_or_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x7F)),
                                                 _mm_cmplt_epi16(v, _mm_setzero_si128()));
                if constexpr (Zeilenenden)
                    besonders = _mm_or_si128(
                        besonders, _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\r')),
                                                _mm_cmpeq_epi16(v, _mm_set1_epi16('\n'))));
                const unsigned maske = unsigned(_mm_movemask_epi8(besonders));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_packus_epi16(v, v));
                const int schlicht = maske ? std::countr_zero(maske) / 2 : 8;
                s += schlicht;
                w += schlicht;
                if (schlicht == 8)
                    continue;
            }
#endif
            const char16_t c = *s;
            if (c < 0x80) {
                if constexpr (Zeilenenden) {
                    if (c == u'\r' || c == u'\n') {
                        *w++ = '\r';
                        *w++ = '\n';
                        s += (c == u'\r' && s + 1 < ende && s[1] == u'\n') ? 2 : 1;
                        continue;
                    }
                }
                *w++ = char(c);
                ++s;
                continue;
            }
            if constexpr (Entitaeten) {
                using namespace entitaetsindex;
                if (c < zeichenGrenze && zeile[c]) {
                    const unsigned z = zeile[c] - 1u;
                    std::memcpy(w, gepolstert[z].data(), 16);
                    w += laenge[z];
                    ++s;
                    continue;
                }
            }
            s += utf8::alsUtf8(s, ende, w);
        }
        pos = w - basis;
    }
    ziel.resize(pos);
}

// UTF-8 bytes, for the editor control.
struct NachUtf8 {
    using Einheit = char;
#ifdef __SSE2__
    static Einheit* sechzehn(__m128i v, Einheit* w)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
        return w;
    }
#endif
    static Einheit* zeichen(char16_t z, Einheit* w)
    {
        if (z < 0x800) {
            *w++ = char(0xC0 | (z >> 6));
            *w++ = char(0x80 | (z & 0x3F));
            return w;
        }
        *w++ = char(0xE0 | (z >> 12));
        *w++ = char(0x80 | ((z >> 6) & 0x3F));
        *w++ = char(0x80 | (z & 0x3F));
        return w;
    }
    static Einheit* escape(unsigned char c, Einheit* w)
    {
        w[0] = char(0xF4);
        w[1] = char(0x8F);
        w[2] = char(0xB8 | (c >> 6));
        w[3] = char(0x80 | (c & 0x3F));
        return w + 4;
    }
    static Einheit* sequenz(const unsigned char* p, int n, char32_t, Einheit* w)
    {
        std::memcpy(w, p, 4); // the input has room or n bytes are all there is
        return w + n;
    }
};

// The one decoder loop: the items of the input that start in [p, blockEnde) written by Ziel's
// steps at ziel; an item may read on up to ende. Room at ziel: two units per input byte for
// UTF-16, four bytes per input byte for UTF-8, and 16 more.
template <class Ziel, bool Entitaeten, bool Zeilenenden>
const unsigned char* dekodieren(const unsigned char* p, const unsigned char* const blockEnde,
                                const unsigned char* const ende, typename Ziel::Einheit*& ziel,
                                qsizetype& zaehler)
{
    auto* w = ziel;
#ifdef __SSE2__
    const __m128i und = _mm_set1_epi8('&');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
#endif
    while (p < blockEnde) {
#ifdef __SSE2__
        // Sixteen bytes at a time up to the first one that needs a look: stored whole (the
        // buffer has room), then only the plain ones count.
        if (blockEnde - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i besonders = v; // bytes from 0x80 up have their top bit set
            if constexpr (Entitaeten)
                besonders = _mm_or_si128(besonders, _mm_cmpeq_epi8(v, und));
            if constexpr (Zeilenenden)
                besonders = _mm_or_si128(
                    besonders, _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
            const unsigned maske = unsigned(_mm_movemask_epi8(besonders));
            Ziel::sechzehn(v, w);
            const int schlicht = maske ? std::countr_zero(maske) : 16;
            p += schlicht;
            w += schlicht;
            if (schlicht == 16)
                continue;
        }
#endif
        const unsigned char c = *p;
        if (c < 0x80) {
            if constexpr (Entitaeten) {
                char16_t z;
                if (c == '&') {
                    if (const int n = referenzLesen(p, ende, z)) {
                        w = Ziel::zeichen(z, w);
                        p += n;
                        continue;
                    }
                }
            }
            if constexpr (Zeilenenden) {
                if (c == '\r' || c == '\n') {
                    *w++ = '\r';
                    *w++ = '\n';
                    p += (c == '\r' && p + 1 < ende && p[1] == '\n') ? 2 : 1;
                    ++zaehler;
                    continue;
                }
            }
            *w++ = typename Ziel::Einheit(c);
            ++p;
            continue;
        }
        char32_t cp;
        const int n = utf8::sequenz(p, ende, cp);
        if (n == 0) {
            w = Ziel::escape(c, w);
            ++p;
        } else {
            w = Ziel::sequenz(p, n, cp, w);
            p += n;
        }
    }
    ziel = w;
    return p;
}

// The whole input as a QString.
template <bool Entitaeten, bool Zeilenenden>
QString dekodierenUtf16(const unsigned char* p, const unsigned char* const ende,
                        qsizetype* umbrueche)
{
    // No byte gives more than two UTF-16 units (an escape code point, a LF that becomes
    // CR LF). The unused rest of the buffer is never touched, so it costs address space only.
    QString text;
    text.resize(2 * (ende - p));
    auto* w = reinterpret_cast<char16_t*>(text.data());
    grosseSeiten(w, std::size_t(text.size()) * 2);
    char16_t* const anfang = w;
    qsizetype zaehler = 0;
    dekodieren<NachUtf16, Entitaeten, Zeilenenden>(p, ende, ende, w, zaehler);
    text.truncate(w - anfang);
    if (umbrueche)
        *umbrueche = zaehler;
    return text;
}

template <bool Entitaeten, bool Zeilenenden>
void kodierenUtf8(const unsigned char* s, const unsigned char* const ende, QByteArray& ziel)
{
    // Worst case per input byte: half a reference (a two-byte character), or CR LF for LF.
    constexpr qsizetype proByte = Entitaeten ? (laengsteReferenz + 1) / 2 : 2;
    constexpr qsizetype block = 65536;
    qsizetype pos = ziel.size();
    while (s < ende) {
        const unsigned char* const blockEnde = s + std::min(block, qsizetype(ende - s));
        const qsizetype bedarf = pos + (blockEnde - s) * proByte + 32;
        // A page saved by the editor is about as long as its text.
        char* const basis =
            platzSchaffen(ziel, bedarf, pos + (ende - s) * 9 / 8 + block * proByte + 32);
        char* w = basis + pos;
        while (s < blockEnde) {
#ifdef __SSE2__
            if (blockEnde - s >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
                __m128i besonders = v;
                if constexpr (Zeilenenden)
                    besonders = _mm_or_si128(besonders,
                                             _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
                const unsigned maske = unsigned(_mm_movemask_epi8(besonders));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
                const int schlicht = maske ? std::countr_zero(maske) : 16;
                s += schlicht;
                w += schlicht;
                if (schlicht == 16)
                    continue;
            }
#endif
            const unsigned char c = *s;
            if (c < 0x80) {
                if constexpr (Zeilenenden) {
                    if (c == '\r' || c == '\n') {
                        *w++ = '\r';
                        *w++ = '\n';
                        s += (c == '\r' && s + 1 < ende && s[1] == '\n') ? 2 : 1;
                        continue;
                    }
                }
                *w++ = char(c);
                ++s;
                continue;
            }
            const qsizetype rest = ende - s;
            if (c == 0xF4 && rest >= 4 && s[1] == 0x8F && (s[2] == 0xBA || s[2] == 0xBB) &&
                (s[3] & 0xC0) == 0x80) {
                *w++ = char(((s[2] & 3) << 6) | (s[3] & 0x3F));
                s += 4;
                continue;
            }
            char32_t cp;
            const int n = utf8::sequenz(s, ende, cp);
            if (n == 0) {
                *w++ = char(c);
                ++s;
                continue;
            }
            if constexpr (Entitaeten) {
                using namespace entitaetsindex;
                if (cp < zeichenGrenze && zeile[cp]) {
                    const unsigned z = zeile[cp] - 1u;
                    std::memcpy(w, gepolstert[z].data(), 16);
                    w += laenge[z];
                    s += n;
                    continue;
                }
            }
            for (int i = 0; i < n; ++i)
                *w++ = char(s[i]);
            s += n;
        }
        pos = w - basis;
    }
    ziel.resize(pos);
}
} // namespace

QString textAusBytes(const QByteArray& bytes)
{
    return textAusBytes(bytes.constData(), bytes.size(), false, false);
}

QString textAusBytes(const char* bytes, qsizetype laenge, bool entitaeten, bool zeilenenden,
                     qsizetype* umbrueche)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto* e = p + laenge;
    return mitSchaltern(entitaeten, zeilenenden,
                        [&]<bool E, bool Z>() { return dekodierenUtf16<E, Z>(p, e, umbrueche); });
}

QByteArray bytesAusText(const QString& text)
{
    QByteArray bytes;
    bytesAnhaengen(text.constData(), text.size(), false, false, bytes);
    return bytes;
}

void bytesAnhaengen(const QChar* text, qsizetype laenge, bool entitaeten, bool zeilenenden,
                    QByteArray& ziel)
{
    const auto* s = reinterpret_cast<const char16_t*>(text);
    const auto* e = s + laenge;
    mitSchaltern(entitaeten, zeilenenden, [&]<bool E, bool Z>() { kodieren<E, Z>(s, e, ziel); });
}

Editorbytes::Editorbytes(char* bytes, qsizetype laenge, bool entitaeten, bool zeilenenden,
                         bool quelleFreigeben)
    : m_p(reinterpret_cast<const unsigned char*>(bytes)), m_ende(m_p + laenge), m_freigegeben(m_p),
      m_entitaeten(entitaeten), m_zeilenenden(zeilenenden),
      m_freigeben(quelleFreigeben && laenge >= (qsizetype(4) << 20))
{
}

Editorbytes::Editorbytes(const char* bytes, qsizetype laenge, bool entitaeten, bool zeilenenden)
    : m_p(reinterpret_cast<const unsigned char*>(bytes)), m_ende(m_p + laenge), m_freigegeben(m_p),
      m_entitaeten(entitaeten), m_zeilenenden(zeilenenden), m_freigeben(false)
{
}

void Editorbytes::weiterMit(const char* bytes, qsizetype laenge)
{
    m_p = reinterpret_cast<const unsigned char*>(bytes);
    m_ende = m_p + laenge;
    m_freigegeben = m_p;
    m_freigeben = false;
}

namespace
{

// An item (a reference, a character, CR LF) is read on at most this far from its start; items
// that start closer to a window's end wait for the next window.
constexpr qsizetype vorschau = 32;

} // namespace

Dateieditorbytes::Dateieditorbytes(int fd, qint64 anfang, qint64 ende, bool entitaeten,
                                   bool zeilenenden, qsizetype fenster)
    : m_fd(fd), m_entitaeten(entitaeten), m_pos(anfang), m_ende(ende),
      m_fenstergroesse(std::max(fenster, 2 * vorschau)), m_zeilenenden(zeilenenden),
      m_dekoder(static_cast<const char*>(nullptr), 0, entitaeten, zeilenenden)
{
}

QByteArrayView Dateieditorbytes::naechstes()
{
    const qsizetype fenster = m_fenstergroesse;
    if (m_fehler)
        return {};
    if (m_fenster.isEmpty())
        m_fenster = QByteArray(fenster, Qt::Uninitialized);
    char* const f = m_fenster.data();
    qsizetype gueltig = m_dekoder.rest();
    std::memmove(f, f + m_gueltig - gueltig, std::size_t(gueltig));
    while (gueltig < fenster && m_pos < m_ende) {
        const ssize_t n =
            ::pread(m_fd, f + gueltig,
                    std::size_t(std::min<qint64>(fenster - gueltig, m_ende - m_pos)), m_pos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_fehler = true;
            return {};
        }
        gueltig += n;
        m_pos += n;
    }
    m_gueltig = gueltig;
    m_dekoder.weiterMit(f, gueltig);
    return m_dekoder.naechstes(m_pos >= m_ende ? gueltig : gueltig - vorschau);
}

qsizetype Dateieditorbytes::laengeSchaetzen() const
{
    // References shrink a page, line breaks that become CR LF grow it; the room is not made
    // for the worst case, because the control fills all of it. Should the rest of the file
    // need more than the sample promised, the control grows on its own.
    const qint64 n = m_ende - m_pos;
    QByteArray probe(qsizetype(std::min<qint64>(n, qint64(1) << 18)), Qt::Uninitialized);
    qsizetype gelesen = 0;
    while (gelesen < probe.size()) {
        const ssize_t r = ::pread(m_fd, probe.data() + gelesen, std::size_t(probe.size() - gelesen),
                                  m_pos + gelesen);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        gelesen += r;
    }
    if (gelesen < probe.size() || gelesen == 0)
        return qsizetype(n + n / 16);
    Editorbytes dekoder(probe.constData(), gelesen, m_entitaeten, m_zeilenenden);
    qsizetype aus = 0;
    for (QByteArrayView st = dekoder.naechstes(); !st.isEmpty(); st = dekoder.naechstes())
        aus += st.size();
    if (gelesen == n)
        return aus;
    return qsizetype(double(n) * double(aus) / double(gelesen) * 1.03) + 65536;
}

QByteArrayView Editorbytes::naechstes(qsizetype blockgroesse)
{
    if (m_p >= m_ende)
        return {};
    const unsigned char* const blockEnde = m_p + std::min(blockgroesse, qsizetype(m_ende - m_p));
    const qsizetype bedarf = 4 * (blockEnde - m_p) + 16;
    if (m_puffer.size() < bedarf)
        m_puffer = QByteArray(bedarf, Qt::Uninitialized);
    char* w = m_puffer.data();
    // A valid sequence is copied as four bytes at once; near the end of the input it is
    // copied byte by byte instead (the last three bytes have no room behind them).
    const unsigned char* const sicher = m_ende - std::min<qsizetype>(3, m_ende - m_p);
    const unsigned char* p = m_p;
    // The items from q up to bis, where they may read on up to ende.
    const auto schritt = [&](const unsigned char* q, const unsigned char* bis,
                             const unsigned char* ende) {
        return mitSchaltern(m_entitaeten, m_zeilenenden, [&]<bool E, bool Z>() {
            return dekodieren<NachUtf8, E, Z>(q, bis, ende, w, m_umbrueche);
        });
    };
    if (blockEnde <= sicher) {
        p = schritt(p, blockEnde, m_ende);
    } else {
        p = schritt(p, sicher, m_ende);
        // The tail: through a copy with room behind it.
        if (p < m_ende) {
            unsigned char rest[20] = {};
            const qsizetype n = m_ende - p;
            std::memcpy(rest, p, std::size_t(n));
            schritt(rest, rest + n, rest + n);
            p = m_ende;
        }
    }
    m_p = p;
    if (m_freigeben) {
        constexpr std::uintptr_t seite = 4096;
        const auto a = (reinterpret_cast<std::uintptr_t>(m_freigegeben) + seite - 1) & ~(seite - 1);
        const auto e = reinterpret_cast<std::uintptr_t>(m_p) & ~(seite - 1);
        if (e > a) {
            ::madvise(reinterpret_cast<void*>(a), e - a, MADV_DONTNEED);
            m_freigegeben = reinterpret_cast<const unsigned char*>(e);
        }
    }
    return QByteArrayView(m_puffer.constData(), w - m_puffer.constData());
}

qsizetype Editorbytes::laengeSchaetzen() const
{
    qsizetype zeilenenden = 0;
    if (m_zeilenenden) {
        const unsigned char* p = m_p;
#ifdef __SSE2__
        for (; m_ende - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i umbruch = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                 _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
            zeilenenden += std::popcount(unsigned(_mm_movemask_epi8(umbruch)));
        }
#endif
        for (; p < m_ende; ++p)
            zeilenenden += (*p == '\r') | (*p == '\n');
    }
    return (m_ende - m_p) + zeilenenden;
}

QByteArray editorbytesAusBytes(const char* bytes, qsizetype laenge, bool entitaeten,
                               bool zeilenenden, qsizetype* umbrueche)
{
    Editorbytes quelle(bytes, laenge, entitaeten, zeilenenden);
    QByteArray ergebnis;
    ergebnis.reserve(quelle.laengeSchaetzen());
    for (QByteArrayView stueck = quelle.naechstes(); !stueck.isEmpty(); stueck = quelle.naechstes())
        ergebnis.append(stueck);
    if (umbrueche)
        *umbrueche = quelle.umbrueche();
    return ergebnis;
}

void bytesAusEditorbytes(const char* utf8, qsizetype laenge, bool entitaeten, bool zeilenenden,
                         QByteArray& ziel)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    const auto* e = s + laenge;
    mitSchaltern(entitaeten, zeilenenden,
                 [&]<bool E, bool Z>() { kodierenUtf8<E, Z>(s, e, ziel); });
}

bool bytesAusEditorbytes(const char* utf8, qsizetype laenge, bool entitaeten, bool zeilenenden,
                         const std::function<bool(QByteArrayView)>& schreiben,
                         qsizetype blockgroesse)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    QByteArray puffer;
    qsizetype anfang = 0;
    while (anfang < laenge) {
        // The cut goes before a byte that starts a character (a continuation byte belongs to
        // the sequence before it), and never between CR and LF.
        qsizetype ende = anfang + std::min(std::max<qsizetype>(blockgroesse, 1), laenge - anfang);
        while (ende < laenge && ((s[ende] & 0xC0) == 0x80 || s[ende - 1] == '\r'))
            ++ende;
        puffer.resize(0);
        bytesAusEditorbytes(utf8 + anfang, ende - anfang, entitaeten, zeilenenden, puffer);
        if (!schreiben(QByteArrayView(puffer)))
            return false;
        anfang = ende;
    }
    return true;
}

qsizetype byteLaenge(const QString& text)
{
    const auto* s = reinterpret_cast<const char16_t*>(text.constData());
    const auto* const ende = s + text.size();
    qsizetype n = 0;
    char puffer[4];
    while (s < ende) {
        char* w = puffer;
        s += utf8::alsUtf8(s, ende, w);
        n += w - puffer;
    }
    return n;
}

} // namespace kelvo

QString AnsiNachUtf8(const QString& text)
{
    // Qt's decoder (through ICU) maps the five undefined bytes to the control characters of
    // the same number.
    QStringDecoder windows1252("windows-1252");
    if (!windows1252.isValid())
        throw std::runtime_error("Programmierfehler: keine Zeichentabelle Windows-1252");
    return windows1252.decode(kelvo::bytesAusText(text));
}
