/*
 * Encodes Code 93, whose 47 values are each six bar/space widths summing to nine modules, expanded
 * once into a table. Text becomes values either directly or through the Code 39 full-ASCII pairs,
 * with the four shift characters mapped to values 43..46. One or two check values follow, and
 * fixed start and stop patterns frame the data. Any character without a value makes the encoder
 * return with the pattern untouched.
 */
#include "core/barcode/encoder_support.h"

#include "core/barcode/check_digits.h"

#include <cstring>

namespace morvane::barcode::detail {

namespace {

// Values 0..46: digits, letters, "-. $/+%" and the four shifts ($) (%) (/) (+),
// which the standard set writes as & " ( ).
const char kCode93Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%&\"()";
// Widths in modules, alternating bar and space, starting with a bar.
const char *const kCode93[47] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211",
};

// Each value written out as its 9 modules, and the value of every ASCII
// character (-1 outside the set), built once.
struct Tables {
    // Code 93 characters abut, so there is no gap column.
    char modules[47][9];
    signed char value[128];
    Tables()
    {
        std::memset(value, -1, sizeof value);
        for (int v = 0; v < 47; ++v) {
            value[int(kCode93Chars[v])] = static_cast<signed char>(v);
            int at = 0;
            bool bar = true;
            for (const char *w = kCode93[v]; *w; ++w, bar = !bar)
                for (int k = 0; k < *w - '0'; ++k)
                    modules[v][at++] = bar ? '1' : '0';
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

// Returns -1 above 127 or for characters outside the set.
int valueOf(QChar c)
{
    return c.unicode() < 128 ? tables().value[c.unicode()] : -1;
}

// Full ASCII uses the pairs of Code 39 with the four shift characters in
// place of "$", "%", "/" and "+".
std::vector<int> fullAsciiValues(const QString &text)
{
    const QString pairs = code39FullAscii(text);
    std::vector<int> values;
    values.reserve(std::size_t(pairs.size()));
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QChar c = pairs[i];
        // A shift needs a following uppercase letter; "$A" becomes 43, then 10.
        const bool shift = i + 1 < pairs.size() && (c == u'$' || c == u'%' || c == u'/' || c == u'+')
                           && pairs[i + 1] >= u'A' && pairs[i + 1] <= u'Z';
        if (shift) {
            // Shift values follow their positions at the end of kCode93Chars.
            values.push_back(c == u'$' ? 43 : c == u'%' ? 44 : c == u'/' ? 45 : 46);
            values.push_back(valueOf(pairs[i + 1]));
            ++i;
        } else {
            values.push_back(valueOf(c));
        }
    }
    return values;
}

}  // namespace

void encodeCode93(const QString &text, bool fullAscii, const EncodeOptions &options, BarPattern &p)
{
    std::vector<int> values;
    if (fullAscii) {
        values = fullAsciiValues(text);
    } else {
        values.reserve(std::size_t(text.size()) + 2);
        for (QChar c : text)
            values.push_back(valueOf(c));
    }
    // On any unknown character, p is left exactly as passed in.
    for (int v : values)
        if (v < 0)
            return;
    // The value built with argument 15 is always appended and is computed over every value before
    // it, including this optional one.
    if (options.autoCheckDigit)
        values.push_back(code93CheckValue(values, 20));
    values.push_back(code93CheckValue(values, 15));
    std::string &m = p.modules;
    // 9 start modules, 9 per value, and 10 for the stop.
    m.resize(9 + values.size() * 9 + 10);
    std::memcpy(m.data(), "202022220", 9);
    char *out = m.data() + 9;
    for (int v : values) {
        std::memcpy(out, tables().modules[v], 9);
        out += 9;
    }
    p.markers.LeftHalfStart = 9;
    // The data area includes the check values.
    p.markers.LeftHalfEnd = int(9 + values.size() * 9);
    std::memcpy(out, "2020222202", 10);
}

}  // namespace morvane::barcode::detail
