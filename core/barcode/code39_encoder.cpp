/*
 * Turns text into Code 39 bar modules. A table, built on first use, expands each of the 43
 * characters' nine narrow/wide elements into bar and space modules plus a one-module gap. The
 * encoder copies those rows between fixed start and stop runs and skips characters outside the
 * set. code39FullAscii rewrites any text into two-character shift pairs built only from the base
 * set; its output also feeds the Code 93 encoder.
 */
#include "core/barcode/encoder_support.h"

#include <cstring>

namespace morvane::barcode {

namespace {

const char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Nine elements each, "1" wide, in the order of kCode39Chars.
const char *const kCode39[43] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001",
    "100011000", "001011000", "000001101", "100001100", "001001100", "000011100", "100000011",
    "001000011", "101000010", "000010011", "100010010", "001010010", "000000111", "100000110",
    "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000",
    "011010000", "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010",
};

// Each character as its 13 modules and the gap after it, and the index of
// every ASCII character (-1 outside the set), built once.
struct ModuleTable {
    // One row per character of '1' bars and '0' spaces; e.g. "000110100" gives
    // 1,0,1,00,11,0,11,0,1 and the gap, 13 modules.
    char modules[43][13];
    // Modules actually written for the character, used as the copy length.
    int width[43];
    signed char index[128];
    ModuleTable()
    {
        // Sets every byte to -1, so every ASCII code starts outside the set.
        std::memset(index, -1, sizeof index);
        for (int i = 0; i < 43; ++i) {
            index[int(kCode39Chars[i])] = static_cast<signed char>(i);
            int at = 0;
            // Elements alternate bar and space, starting with a bar.
            bool bar = true;
            for (const char *e = kCode39[i]; *e; ++e, bar = !bar)
                for (int k = 0; k < (*e == '1' ? 2 : 1); ++k)
                    modules[i][at++] = bar ? '1' : '0';
            // Narrow gap that separates this character from the next.
            modules[i][at++] = '0';
            width[i] = at;
        }
    }
};

const ModuleTable &moduleTable()
{
    // A function-local static is built once, on the first call.
    static const ModuleTable table;
    return table;
}

}  // namespace

QString code39FullAscii(const QString &text)
{
    QString out;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        auto pair = [&](char shift, char letter) {
            out += QChar(shift);
            out += QChar(letter);
        };
        // Control codes: 0 becomes %U, 1..26 become $A..$Z, 27..31 become %A..%E; e.g. a tab (9)
        // gives "$I".
        if (c == 0)
            pair('%', 'U');
        else if (c <= 26)
            pair('$', char('A' + c - 1));
        else if (c <= 31)
            pair('%', char('A' + c - 27));
        else if (c == u' ' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            out += ch;
        else if (c >= 33 && c <= 44)
            pair('/', char('A' + c - 33));
        else if (c == u'/')
            pair('/', 'O');
        else if (c == u':')
            pair('/', 'Z');
        else if (c >= 59 && c <= 63)
            pair('%', char('F' + c - 59));
        else if (c == u'@')
            pair('%', 'V');
        else if (c >= 91 && c <= 95)
            pair('%', char('K' + c - 91));
        else if (c == u'`')
            pair('%', 'W');
        else if (c >= u'a' && c <= u'z')
            pair('+', char(c - 32));
        else if (c >= 123 && c <= 126)
            pair('%', char('P' + c - 123));
        else if (c == 0x20AC)
            pair('%', 'T');
    }
    // Characters above 127, other than U+20AC, produce nothing.
    return out;
}

namespace detail {

void encodeCode39(const QString &text, BarPattern &p)
{
    std::string &m = p.modules;
    const ModuleTable &table = moduleTable();
    // Upper bound of 13 start, 13 per character and 12 stop; skipped characters leave slack that
    // is trimmed at the end.
    m.resize(13 + std::size_t(text.size()) * 13 + 12);
    // The start character, with gap, written with '2' bars rather than '1'.
    std::memcpy(m.data(), "2002022022020", 13);
    std::size_t at = 13;
    // Data modules begin here, just after the start character.
    p.markers.LeftHalfStart = int(at);
    for (QChar c : text) {
        // Anything at or above 128 is treated as outside the set, so the 128-entry index is never
        // overrun.
        const int i = c.unicode() < 128 ? table.index[c.unicode()] : -1;
        if (i < 0)
            continue;
        std::memcpy(m.data() + at, table.modules[i], std::size_t(table.width[i]));
        at += std::size_t(table.width[i]);
    }
    p.markers.LeftHalfEnd = int(at);
    std::memcpy(m.data() + at, "200202202202", 12);
    // Drops the slack that skipped characters left behind.
    m.resize(at + 12);
}

}  // namespace detail

}  // namespace morvane::barcode
