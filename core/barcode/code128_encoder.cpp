/*
 * Encodes text as Code 128. ValueWriter turns the text into symbol values, starting in set C for a
 * leading run of four or more digits, then switching or shifting between sets A, B and C.
 * code128CheckValue adds the weighted check. encodeCode128 copies each value's 11 modules from a
 * table built once, marks the data part and appends a fixed tail.
 */
#include "core/barcode/encoder_support.h"

#include <cstring>

namespace morvane::barcode {

namespace {

const char *const kCode128[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232",
};

// Each pattern written out as its 11 modules, built once.
struct ModuleTable {
    char modules[106][11];
    // The widths alternate bar and space, starting with a bar, and each width digit becomes that
    // many '1' or '0' modules.
    ModuleTable()
    {
        for (int v = 0; v < 106; ++v) {
            int at = 0;
            bool bar = true;
            for (const char *w = kCode128[v]; *w; ++w, bar = !bar)
                for (int k = 0; k < *w - '0'; ++k)
                    modules[v][at++] = bar ? '1' : '0';
        }
    }
};

const ModuleTable &moduleTable()
{
    // The table is built on the first call; a function-local static is initialised only once, even
    // with concurrent callers.
    static const ModuleTable table;
    return table;
}

enum : int { kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102, kStartA = 103, kStartB = 104,
             kStartC = 105 };

bool isControl(QChar c)
{
    return c.unicode() < 32;
}
// Characters only code set B holds.
bool isLower(QChar c)
{
    return c.unicode() >= 96 && c.unicode() <= 127;
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

class ValueWriter {
public:
    // The writer keeps a reference to `text`, so it must not outlive it. run() moves its values
    // out and is meant to be called once.
    explicit ValueWriter(const QString &text) : t_(text) { v_.reserve(std::size_t(text.size()) + 4); }

    std::vector<int> run(bool fnc1)
    {
        const int n = int(t_.size());
        int i = 0;
        // The even part of the leading digit run goes out in pairs. For "12345A" it writes 12 and
        // 34, and the odd "5" is left to the loop.
        if (digitRun(0) >= 4) {
            v_.push_back(kStartC);
            set_ = 'C';
            if (fnc1)
                v_.push_back(kFnc1);
            const int run = digitRun(0);
            i = writePairs(0, run - run % 2);
        } else if (n >= 2 && isControl(at(0)) && isLower(at(1))) {
            v_.push_back(kStartA);
            if (fnc1)
                v_.push_back(kFnc1);
            v_.push_back(at(0).unicode() + 64);
            v_.push_back(kCodeB);
            v_.push_back(at(1).unicode() - 32);
            set_ = 'B';
            i = 2;
        } else {
            v_.push_back(kStartB);
            set_ = 'B';
            if (fnc1)
                v_.push_back(kFnc1);
        }
        while (i < n) {
            const QChar c = at(i);
            const int run = digitRun(i);
            if (set_ != 'C' && run >= 4) {
                // With an odd run, the first digit goes out in the current set so the rest pairs
                // up. "A12345" writes "1", then Code C, then 23 and 45.
                if (run % 2) {
                    v_.push_back(c.unicode() - 32);
                    ++i;
                }
                v_.push_back(kCodeC);
                set_ = 'C';
                i = writePairs(i, run - run % 2);
                continue;
            }
            if (set_ == 'C') {
                // In set C, a lone digit or a non-digit leaves C. The character is written in the
                // new set on the next pass, because i is not advanced here.
                if (run >= 2) {
                    i = writePairs(i, 2);
                    continue;
                }
                if (isControl(c) && isLower(at(i + 1))) {
                    v_.push_back(kCodeA);
                    set_ = 'A';
                } else {
                    v_.push_back(kCodeB);
                    set_ = 'B';
                }
                continue;
            }
            if (set_ == 'B' && isControl(c)) {
                // A control character, a B-only character and another control character stay in B
                // with two shifts; otherwise the writer switches to A and stays there.
                if (isLower(at(i + 1)) && isControl(at(i + 2))) {
                    v_.insert(v_.end(), {kShift, c.unicode() + 64, at(i + 1).unicode() - 32, kShift,
                                         at(i + 2).unicode() + 64});
                    i += 3;
                } else {
                    v_.push_back(kCodeA);
                    v_.push_back(c.unicode() + 64);
                    set_ = 'A';
                    ++i;
                }
                continue;
            }
            if (set_ == 'A' && isLower(c)) {
                // The mirror of the case above: in set A, a B-only character, a control character
                // and another B-only character stay in A with two shifts.
                if (isControl(at(i + 1)) && isLower(at(i + 2))) {
                    v_.insert(v_.end(), {kShift, c.unicode() - 32, at(i + 1).unicode() + 64, kShift,
                                         at(i + 2).unicode() - 32});
                    i += 3;
                } else {
                    v_.push_back(kShift);
                    v_.push_back(c.unicode() - 32);
                    ++i;
                }
                continue;
            }
            // The character's value in the current set: a control character adds 64 (reached only
            // in set A), any other character subtracts 32.
            v_.push_back(isControl(c) ? c.unicode() + 64 : c.unicode() - 32);
            ++i;
        }
        return std::move(v_);
    }

private:
    // Reading past either end returns 0xFFFF, which is neither a digit, a control character nor a
    // B-only character. Look-aheads at the end of the text therefore simply fail.
    QChar at(int i) const { return i >= 0 && i < t_.size() ? t_[i] : QChar(0xFFFF); }
    int digitRun(int i) const
    {
        int n = 0;
        while (isDigit(at(i + n)))
            ++n;
        return n;
    }
    int writePairs(int i, int count)
    {
        // Each call here passes an even count; with an odd count, the last digit would be skipped
        // without being written.
        for (int k = 0; k + 1 < count; k += 2)
            v_.push_back((at(i + k).unicode() - u'0') * 10 + (at(i + k + 1).unicode() - u'0'));
        return i + count;
    }

    const QString &t_;
    std::vector<int> v_;
    char set_ = 'B';
};

}  // namespace

std::vector<int> code128Values(const QString &text, bool fnc1)
{
    return ValueWriter(text).run(fnc1);
}

int code128CheckValue(const std::vector<int> &values)
{
    // An empty list has no check value.
    if (values.empty())
        return -1;
    // The first value counts once and each later value times its position, all modulo 103. For
    // example, {104, 33} gives 104 + 33 = 137, so the check is 34.
    long long sum = values.front();
    for (std::size_t i = 1; i < values.size(); ++i)
        sum += (long long)i * values[i];
    return int(sum % 103);
}

namespace detail {

void encodeCode128(const QString &text, bool fnc1, const EncodeOptions &options, BarPattern &p)
{
    // A character above 126 leaves the pattern as it was.
    for (QChar c : text)
        if (c.unicode() > 126)
            return;
    std::vector<int> values = code128Values(text, fnc1);
    if (options.autoCheckDigit)
        values.push_back(code128CheckValue(values));
    std::string &m = p.modules;
    // Room for 11 modules per value plus the 13-module tail written last.
    m.resize(values.size() * 11 + 13);
    const ModuleTable &table = moduleTable();
    char *out = m.data();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        // A value outside the table clears the pattern, so no partial symbol is drawn.
        if (v < 0 || v > 105) {
            m.clear();
            return;
        }
        std::memcpy(out, table.modules[v], 11);
        if (i == 0) {
            // The start character's bars are drawn long.
            for (int k = 0; k < 11; ++k)
                if (out[k] == '1')
                    out[k] = '2';
        }
        out += 11;
    }
    // The marked part runs from after the start character to the end of the last value, check
    // value included.
    p.markers.LeftHalfStart = 11;
    p.markers.LeftHalfEnd = int(values.size() * 11);
    // The fixed tail, appended after the last value.
    std::memcpy(out, "2200022202022", 13);
}

}  // namespace detail

}  // namespace morvane::barcode
