#pragma once
// The editor keeps a document's bytes. Text in memory is a QString; bytes that are not valid
// UTF-8 (a Windows-1252 file, a stray byte in a UTF-8 file) are held as "escape" code points
// U+10FE80..U+10FEFF (one per byte 0x80..0xFF, in the supplementary private use area, which
// ordinary text practically never uses) and written back as the same byte. Decoding a byte
// sequence that happens to be the UTF-8 form of an escape code point escapes its bytes one by
// one, so bytes -> text -> bytes is the identity for every input.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace kelvo
{

namespace utf8
{

// Escape code point b -> U+10FE00 + b; as UTF-16 the high surrogate is always 0xDBFF.
constexpr char16_t escapeHoch = 0xDBFF;
constexpr char16_t escapeTiefBasis = 0xDE00; // + byte
constexpr char32_t escapeErster = 0x10FE80;
constexpr char32_t escapeLetzter = 0x10FEFF;

// True when (hoch, tief) is the UTF-16 pair of an escape code point.
inline bool istEscape(char16_t hoch, char16_t tief)
{
    return hoch == escapeHoch && tief >= escapeTiefBasis + 0x80 && tief <= escapeTiefBasis + 0xFF;
}

// Length of the valid UTF-8 sequence at p (1 to 4) with its code point in cp, or 0 when the
// byte at p does not start a valid sequence (overlong forms, surrogates, values above
// U+10FFFF and cut sequences are invalid). An escape code point counts as invalid.
inline int sequenz(const unsigned char* p, const unsigned char* ende, char32_t& cp)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    const qsizetype rest = ende - p;
    auto folge = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) {
        if (rest < 2 || !folge(p[1]))
            return 0;
        cp = (char32_t(c & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (rest < 3 || !folge(p[1]) || !folge(p[2]))
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
            return 0;
        cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (rest < 4 || !folge(p[1]) || !folge(p[2]) || !folge(p[3]))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
            return 0;
        cp = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
             (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        if (cp >= escapeErster && cp <= escapeLetzter)
            return 0;
        return 4;
    }
    return 0;
}

// Writes the UTF-16 form of cp at w and returns the position behind it.
inline char16_t* alsUtf16(char32_t cp, char16_t* w)
{
    if (cp < 0x10000) {
        *w++ = char16_t(cp);
        return w;
    }
    cp -= 0x10000;
    *w++ = char16_t(0xD800 + (cp >> 10));
    *w++ = char16_t(0xDC00 + (cp & 0x3FF));
    return w;
}

inline char16_t* escapeSchreiben(unsigned char byte, char16_t* w)
{
    *w++ = escapeHoch;
    *w++ = char16_t(escapeTiefBasis + byte);
    return w;
}

// Writes the bytes for the UTF-16 unit(s) at s (one unit, or a surrogate pair when the
// next unit completes it) and returns how many units were used. Escape code points give
// their byte; a lone surrogate, which our decoding never produces, gives U+FFFD.
inline int alsUtf8(const char16_t* s, const char16_t* ende, char*& w)
{
    const char16_t c = s[0];
    if (c < 0x80) {
        *w++ = char(c);
        return 1;
    }
    if (c < 0x800) {
        *w++ = char(0xC0 | (c >> 6));
        *w++ = char(0x80 | (c & 0x3F));
        return 1;
    }
    if (c >= 0xD800 && c <= 0xDBFF && s + 1 < ende && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
        if (istEscape(c, s[1])) {
            *w++ = char(s[1] - escapeTiefBasis);
            return 2;
        }
        const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (s[1] - 0xDC00);
        *w++ = char(0xF0 | (cp >> 18));
        *w++ = char(0x80 | ((cp >> 12) & 0x3F));
        *w++ = char(0x80 | ((cp >> 6) & 0x3F));
        *w++ = char(0x80 | (cp & 0x3F));
        return 2;
    }
    const char16_t u = (c >= 0xD800 && c <= 0xDFFF) ? char16_t(0xFFFD) : c;
    *w++ = char(0xE0 | (u >> 12));
    *w++ = char(0x80 | ((u >> 6) & 0x3F));
    *w++ = char(0x80 | (u & 0x3F));
    return 1;
}

} // namespace utf8

// The bytes as text: valid UTF-8 as characters, every other byte as its escape code point.
// Line ends and everything else stay as they are.
QString textAusBytes(const QByteArray& bytes);

// The inverse of textAusBytes: UTF-8 for characters, the original byte for escape code points.
QByteArray bytesAusText(const QString& text);

// Number of bytes bytesAusText would give, without building them.
qsizetype byteLaenge(const QString& text);

// The same two directions with the rules of the editor's documents folded into the one pass
// (a 20 MB page must open and save about as fast as it is copied):
// - entitaeten: on decoding every reference of the Entitaetentabelle becomes its character
//   (Entitaeten_zu_Zeichen), on encoding every table character its reference
//   (Zeichen_zu_Entitaeten);
// - zeilenenden: CR, LF and CR LF all become CR LF; umbrueche, if given, receives their number.
QString textAusBytes(const char* bytes, qsizetype laenge, bool entitaeten, bool zeilenenden,
                     qsizetype* umbrueche = nullptr);
// Appends the bytes of text[0..laenge) to ziel.
void bytesAnhaengen(const QChar* text, qsizetype laenge, bool entitaeten, bool zeilenenden,
                    QByteArray& ziel);

// The same two directions with the editor control's own form of the text in place of UTF-16:
// UTF-8, each escape code point as its four bytes F4 8F BA 80 .. F4 8F BB BF. Opening and
// saving a page then never build a UTF-16 copy of it.
//
// Decoding piece by piece, so that a large file goes into the control without a second whole
// copy of it: each piece covers about blockgroesse bytes of the input and is at most four
// times as long.
class Editorbytes
{
public:
    // quelleFreigeben: the caller drops the bytes afterwards, so the memory pages of the part
    // already converted go back to the system on the way (only for large inputs).
    Editorbytes(char* bytes, qsizetype laenge, bool entitaeten, bool zeilenenden,
                bool quelleFreigeben = false);
    Editorbytes(const char* bytes, qsizetype laenge, bool entitaeten, bool zeilenenden);
    // The next piece; empty when the input is done. Valid until the next call.
    QByteArrayView naechstes(qsizetype blockgroesse = qsizetype(1) << 20);
    // Line breaks met so far.
    qsizetype umbrueche() const { return m_umbrueche; }
    // Bytes of the input not converted yet (at its end).
    qsizetype rest() const { return m_ende - m_p; }
    // Goes on with new input; the count of line breaks and the piece buffer stay.
    void weiterMit(const char* bytes, qsizetype laenge);
    // At least the length of the whole result unless the input holds bytes that are not
    // UTF-8 (each of which grows to four): the input and one byte per CR or LF.
    qsizetype laengeSchaetzen() const;

private:
    const unsigned char* m_p;
    const unsigned char* m_ende;
    const unsigned char* m_freigegeben;
    bool m_entitaeten;
    bool m_zeilenenden;
    bool m_freigeben;
    qsizetype m_umbrueche = 0;
    QByteArray m_puffer;
};

// Decoding a file while it is read, from byte anfang to byte ende of the open file fd: only a
// window of it is in memory at any time. A read that fails or finds the file shorter ends the
// pieces early and sets fehler().
class Dateieditorbytes
{
public:
    Dateieditorbytes(int fd, qint64 anfang, qint64 ende, bool entitaeten, bool zeilenenden,
                     qsizetype fenster = qsizetype(1) << 19);
    // The next piece; empty at the end or after a failed read.
    QByteArrayView naechstes();
    bool fehler() const { return m_fehler; }
    qsizetype umbrueche() const { return m_dekoder.umbrueche(); }
    // About the length of the result, for the control's room: the file's part scaled by what
    // its first quarter megabyte gives, and a little more. Call before the first piece.
    qsizetype laengeSchaetzen() const;

private:
    int m_fd;
    bool m_entitaeten;
    qint64 m_pos;
    qint64 m_ende;
    QByteArray m_fenster;
    qsizetype m_fenstergroesse;
    qsizetype m_gueltig = 0;
    bool m_zeilenenden;
    bool m_fehler = false;
    Editorbytes m_dekoder;
};

// All pieces at once.
QByteArray editorbytesAusBytes(const char* bytes, qsizetype laenge, bool entitaeten,
                               bool zeilenenden, qsizetype* umbrueche = nullptr);
// Appends the file bytes of the editor text utf8[0..laenge) to ziel. Bytes that are not UTF-8
// (which the control holds only when they were put there as such) are written as they are.
void bytesAusEditorbytes(const char* utf8, qsizetype laenge, bool entitaeten, bool zeilenenden,
                         QByteArray& ziel);
// The same in pieces, each from about blockgroesse bytes of the text and cut where no
// character or line break spans the cut, handed to schreiben one after the other; false when
// schreiben refused one (the rest is then not converted).
bool bytesAusEditorbytes(const char* utf8, qsizetype laenge, bool entitaeten, bool zeilenenden,
                         const std::function<bool(QByteArrayView)>& schreiben,
                         qsizetype blockgroesse = qsizetype(1) << 20);

} // namespace kelvo

// Reads every byte of the text's bytes as a Windows-1252 character and gives it as text
// (so as UTF-8 when saved). The text is not examined first: applied to UTF-8 text it doubles
// the encoding. The five bytes Windows-1252 leaves undefined become the control characters of
// the same number, as the code page's usual decoders do.
QString AnsiNachUtf8(const QString& text);
