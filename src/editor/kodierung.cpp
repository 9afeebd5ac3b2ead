#include "editor/kodierung.h"

#include "editor/entitaeten.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <QStringDecoder>

namespace kelvo
{

namespace
{

// A large result buffer is filled once from front to back; with huge pages that costs a few
// hundred page faults instead of thousands.
void grosseSeiten(void* anfang, std::size_t laenge)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t seite = std::uintptr_t(2) << 20;
    if (laenge < 4 * seite)
        return;
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(anfang) + seite - 1) & ~(seite - 1);
    const std::uintptr_t e = (reinterpret_cast<std::uintptr_t>(anfang) + laenge) & ~(seite - 1);
    if (e > a)
        ::madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
#else
    (void)anfang;
    (void)laenge;
#endif
}

template <bool Entitaeten, bool Zeilenenden>
QString dekodieren(const unsigned char* p, const unsigned char* const ende, qsizetype* umbrueche)
{
    // No byte gives more than two UTF-16 units (an escape code point, a LF that becomes
    // CR LF). The unused rest of the buffer is never touched, so it costs address space only.
    QString text;
    text.resize(2 * (ende - p));
    auto* w = reinterpret_cast<char16_t*>(text.data());
    grosseSeiten(w, std::size_t(text.size()) * 2);
    char16_t* const anfang = w;
    qsizetype zaehler = 0;
#ifdef __SSE2__
    const __m128i null = _mm_setzero_si128();
    const __m128i und = _mm_set1_epi8('&');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
#endif
    while (p < ende) {
#ifdef __SSE2__
        // Sixteen bytes at a time up to the first one that needs a look: widened and stored
        // whole (the buffer has room), then only the plain ones count.
        if (ende - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i besonders = v; // bytes from 0x80 up have their top bit set
            if constexpr (Entitaeten)
                besonders = _mm_or_si128(besonders, _mm_cmpeq_epi8(v, und));
            if constexpr (Zeilenenden)
                besonders = _mm_or_si128(
                    besonders, _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
            const unsigned maske = unsigned(_mm_movemask_epi8(besonders));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_unpacklo_epi8(v, null));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 8), _mm_unpackhi_epi8(v, null));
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
                        *w++ = z;
                        p += n;
                        continue;
                    }
                }
            }
            if constexpr (Zeilenenden) {
                if (c == '\r' || c == '\n') {
                    *w++ = u'\r';
                    *w++ = u'\n';
                    p += (c == '\r' && p + 1 < ende && p[1] == '\n') ? 2 : 1;
                    ++zaehler;
                    continue;
                }
            }
            *w++ = c;
            ++p;
            continue;
        }
        char32_t cp;
        const int n = utf8::sequenz(p, ende, cp);
        if (n == 0) {
            w = utf8::escapeSchreiben(c, w);
            ++p;
        } else {
            w = utf8::alsUtf16(cp, w);
            p += n;
        }
    }
    text.truncate(w - anfang);
    if (umbrueche)
        *umbrueche = zaehler;
    return text;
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
        if (bedarf > ziel.capacity()) {
            // Typical text needs about one and a half bytes per unit.
            ziel.reserve(std::max({bedarf, ziel.capacity() + ziel.capacity() / 2,
                                   pos + (ende - s) * 3 / 2 + block * proEinheit}));
            grosseSeiten(ziel.data(), std::size_t(ziel.capacity()));
        }
        ziel.resize(bedarf);
        char* const basis = ziel.data();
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
    if (entitaeten && zeilenenden)
        return dekodieren<true, true>(p, e, umbrueche);
    if (entitaeten)
        return dekodieren<true, false>(p, e, umbrueche);
    if (zeilenenden)
        return dekodieren<false, true>(p, e, umbrueche);
    return dekodieren<false, false>(p, e, umbrueche);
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
    if (entitaeten && zeilenenden)
        kodieren<true, true>(s, e, ziel);
    else if (entitaeten)
        kodieren<true, false>(s, e, ziel);
    else if (zeilenenden)
        kodieren<false, true>(s, e, ziel);
    else
        kodieren<false, false>(s, e, ziel);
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
