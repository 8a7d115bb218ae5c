#include "core/base/cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace morvane::base {

namespace {

// 0x80..0x9F; 0 marks the five codes CP1252 leaves undefined (decoded as the
// C1 control of the same number, as Windows does).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte for each character below U+0100: itself, except the C1 controls
// whose codes CP1252 gives to other characters ("?").
constexpr std::array<char, 256> kFromLow = [] {
    std::array<char, 256> table{};
    for (int ch = 0; ch < 256; ++ch) {
        const bool taken = ch >= 0x80 && ch <= 0x9F && kHigh[std::size_t(ch - 0x80)] != 0;
        table[std::size_t(ch)] = static_cast<char>(taken ? '?' : ch);
    }
    return table;
}();

// The character of every byte.
constexpr std::array<char16_t, 256> kToUnicode = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char16_t high = b >= 0x80 && b <= 0x9F ? kHigh[std::size_t(b - 0x80)] : 0;
        table[std::size_t(b)] = high ? high : char16_t(b);
    }
    return table;
}();

#ifndef __SSE2__
constexpr std::uint64_t kNotAscii = 0xFF80FF80FF80FF80ULL;  // per code unit, four at a time
#endif

bool isSurrogate(char16_t ch)
{
    return (ch & 0xF800) == 0xD800;
}

}  // namespace

QChar Cp1252::toUnicode(unsigned char byte)
{
    return QChar(kToUnicode[byte]);
}

int Cp1252::fromUnicode(char16_t ch)
{
    if (ch < 0x100) [[likely]]
        return kFromLow[ch] == '?' && ch != u'?' ? -1 : static_cast<unsigned char>(kFromLow[ch]);
    switch (ch) {
    case 0x20AC: return 0x80;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x017D: return 0x8E;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return -1;
    }
}

QString Cp1252::decode(QByteArrayView bytes)
{
    // Most texts hold no byte of 0x80..0x9F, where CP1252 and Latin-1
    // differ: let Qt's vectorised Latin-1 conversion take those.
    bool latin1 = true;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            latin1 = false;
            break;
        }
    }
    if (latin1)
        return QString::fromLatin1(bytes);
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = toUnicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

void Cp1252::decodeInto(QByteArrayView bytes, QChar *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i)
        out[i] = QChar(kToUnicode[in[i]]);
}

QByteArray Cp1252::encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    encodeInto(text, out);
    return out;
}

void Cp1252::encodeInto(QStringView text, QByteArray &out)
{
    // Every code unit gives at most one byte: make room once, cut off what
    // a surrogate pair did not use.
    const qsizetype at = out.size();
    out.resize(at + text.size());
    out.truncate(at + encodeTo(text, out.data() + at));
}

qsizetype Cp1252::encodeLong(QStringView text, char *dst)
{
    // Most texts are short and plain Latin-1: runs of it go eight code
    // units at a time, the rest of the first 256 through a table, and only
    // characters above U+00FF (rare) through fromUnicode.
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype written = 0;
    while (i < n) {
        while (n - i >= 8) {
#ifdef __SSE2__
            // Below U+0100 every character but 0x80..0x9F is its own byte,
            // so umlauts stay on this path too.
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
            const __m128i latin1 = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF00))),
                                                   _mm_setzero_si128());
            const __m128i c1 = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFFE0))),
                                               _mm_set1_epi16(0x80));
            if (_mm_movemask_epi8(_mm_andnot_si128(c1, latin1)) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + written), _mm_packus_epi16(units, units));
#else
            std::uint64_t low;
            std::uint64_t high;
            std::memcpy(&low, src + i, 8);
            std::memcpy(&high, src + i + 4, 8);
            if ((low | high) & kNotAscii)
                break;
            for (int j = 0; j < 8; ++j)
                dst[written + j] = static_cast<char>(src[i + j]);
#endif
            i += 8;
            written += 8;
        }
        if (i == n)
            break;
        const char16_t ch = src[i++];
        if (ch < 0x100) [[likely]] {
            dst[written++] = kFromLow[ch];
            continue;
        }
        if (QChar::isHighSurrogate(ch) && i < n && QChar::isLowSurrogate(src[i]))
            ++i;  // one character outside the BMP becomes one "?"
        const int code = fromUnicode(ch);
        dst[written++] = code < 0 ? '?' : static_cast<char>(code);
    }
    return written;
}

qsizetype Cp1252::encodedSize(QStringView text)
{
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    bool surrogates = false;
    for (qsizetype i = 0; i < n; ++i)
        surrogates |= isSurrogate(src[i]);
    if (!surrogates) [[likely]]
        return n;
    qsizetype size = n;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (QChar::isHighSurrogate(src[i]) && QChar::isLowSurrogate(src[i + 1])) {
            --size;
            ++i;
        }
    }
    return size;
}

}  // namespace morvane::base
