/*
 * Reads a TrueType font file and builds a smaller TrueType file holding only the glyphs a set of
 * characters needs, for embedding in a PDF. parse checks the table directory and the tables the
 * subset needs, records where each table lies, and chooses a Unicode character map. glyphFor,
 * advance, leftSideBearing and glyphData then read from the kept bytes through table(). subset
 * gathers the glyphs for the characters plus every part of a composite glyph and numbers them
 * anew. It writes new glyf, loca, hmtx, cmap, head, hhea, maxp and post tables, copies the naming
 * and hinting tables, then writes the directory and the whole-file checksum.
 */
#include "core/printing/truetype_subset.h"


#include <algorithm>
#include <map>

namespace morvane::printing {

namespace {

constexpr std::uint32_t tag(const char *t)
{
    // Packs four characters big-endian into the number the directory stores, so tag("head")
    // compares directly with a table record.
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16
        | std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}

// Big-endian reads that answer 0 outside the data; callers check the size
// of what they walk first, so a 0 never stands for a real value there.
bool inside(QByteArrayView d, std::uint64_t at, std::uint64_t n)
{
    // Written as n ≤ size − at after checking at ≤ size, so no sum is formed that could wrap.
    return at <= std::uint64_t(d.size()) && n <= std::uint64_t(d.size()) - at;
}

std::uint16_t u16(QByteArrayView d, std::uint64_t at)
{
    if (!inside(d, at, 2))
        return 0;
    return std::uint16_t(std::uint8_t(d[qsizetype(at)]) << 8 | std::uint8_t(d[qsizetype(at + 1)]));
}

std::int16_t s16(QByteArrayView d, std::uint64_t at)
{
    return std::int16_t(u16(d, at));
}

std::uint32_t u32(QByteArrayView d, std::uint64_t at)
{
    // Each half is bounds-checked separately, so a value cut off by the end has a zero low half.
    return std::uint32_t(u16(d, at)) << 16 | u16(d, at + 2);
}

void put16(QByteArray &d, qsizetype at, std::uint16_t v)
{
    // Writes in place; the caller makes sure the two bytes exist.
    d[at] = char(v >> 8);
    d[at + 1] = char(v & 0xFF);
}

void put32(QByteArray &d, qsizetype at, std::uint32_t v)
{
    put16(d, at, std::uint16_t(v >> 16));
    put16(d, at + 2, std::uint16_t(v & 0xFFFF));
}

void append16(QByteArray &d, std::uint16_t v)
{
    d += char(v >> 8);
    d += char(v & 0xFF);
}

void append32(QByteArray &d, std::uint32_t v)
{
    append16(d, std::uint16_t(v >> 16));
    append16(d, std::uint16_t(v & 0xFFFF));
}

std::uint32_t checksum(QByteArrayView d)
{
    std::uint32_t sum = 0;
    // Sums big-endian 32-bit words modulo 2^32, padding a short last word with zeros. For example,
    // the bytes 00 00 00 01 FF sum to 1 + 0xFF000000.
    for (qsizetype i = 0; i < d.size(); i += 4) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word = word << 8 | (i + k < d.size() ? std::uint8_t(d[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Composite glyph flags.
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXYScale = 0x0040;
constexpr std::uint16_t kHaveTwoByTwo = 0x0080;

// Offsets of the glyph index fields of a composite glyph; empty for a simple
// one, and the walk stops at the end of the data.
std::vector<qsizetype> componentFields(QByteArrayView g)
{
    std::vector<qsizetype> fields;
    // A negative contour count at offset 0 marks a composite glyph. Its components start after the
    // 10-byte glyph header.
    if (g.size() < 10 || s16(g, 0) >= 0)
        return fields;
    qsizetype at = 10;
    for (;;) {
        if (!inside(g, std::uint64_t(at), 4))
            break;
        const std::uint16_t flags = u16(g, std::uint64_t(at));
        fields.push_back(at + 2);
        // Flags and the glyph index take 4 bytes, followed by two arguments of 2 bytes each or 1
        // byte each. For example, flags 0x0021 advance 8 bytes before any transform.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        // Only one transform form is counted, checked in this order: one scale, separate x and y
        // scales, or a 2×2 matrix.
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        if (!(flags & kMoreComponents))
            break;
    }
    return fields;
}

QByteArray fail(QString *error, const QString &reason)
{
    // Sets the reason only when the caller asked for one, and always answers an empty array.
    if (error)
        *error = reason;
    return {};
}

// The name a PDF may carry as it is: printable ASCII without delimiters.
QByteArray plainName(QByteArrayView raw)
{
    // Drops control characters, blanks, bytes outside ASCII and the PDF delimiters, then keeps at
    // most 63 bytes.
    static const QByteArray delimiters("#%()/<>[]{} ");
    QByteArray name;
    for (const char c : raw) {
        if (c > 32 && c < 127 && !delimiters.contains(c))
            name += c;
    }
    return name.left(63);
}

}  // namespace

QByteArrayView TrueTypeFont::table(const char *t) const
{
    const std::uint32_t wanted = tag(t);
    // The first table with the tag wins, and an absent table gives an empty view. Offsets and
    // lengths were bounds-checked in parse, so slicing stays inside data_.
    for (const auto &[tg, place] : tables_) {
        if (tg == wanted)
            return QByteArrayView(data_).sliced(place.offset, place.length);
    }
    return {};
}

std::optional<TrueTypeFont> TrueTypeFont::parse(QByteArray data, QString *error)
{
    TrueTypeFont font;
    // Tables are kept as offsets and sliced from data_ on each request.
    font.data_ = std::move(data);
    const QByteArrayView d(font.data_);
    const auto refuse = [&](const QString &reason) -> std::optional<TrueTypeFont> {
        fail(error, reason);
        return std::nullopt;
    };
    if (d.size() < 12)
        return refuse(QStringLiteral("too short for a font file"));
    // Only version 0x00010000 and "true" pass. CFF fonts and collections get reasons of their own.
    const std::uint32_t version = u32(d, 0);
    if (version == tag("OTTO"))
        return refuse(QStringLiteral("PostScript outlines (CFF) cannot be embedded as TrueType"));
    if (version == tag("ttcf"))
        return refuse(QStringLiteral("a font collection, not a single font"));
    if (version != 0x00010000 && version != tag("true"))
        return refuse(QStringLiteral("not a TrueType font"));
    const int count = u16(d, 4);
    // The whole directory of 16-byte records must lie in the file before any record is read.
    if (!inside(d, 12, std::uint64_t(count) * 16))
        return refuse(QStringLiteral("table directory runs past the end"));
    for (int i = 0; i < count; ++i) {
        const std::uint64_t rec = 12 + std::uint64_t(i) * 16;
        // Each record holds the tag at 0, the offset at 8 and the length at 12; its stored
        // checksum is not read.
        Table place{u32(d, rec + 8), u32(d, rec + 12)};
        if (!inside(d, place.offset, place.length))
            return refuse(QStringLiteral("a table runs past the end"));
        font.tables_.emplace_back(u32(d, rec), place);
    }
    // These tables must exist; name, OS/2 and post may be missing.
    for (const char *needed : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cmap"}) {
        if (std::none_of(font.tables_.begin(), font.tables_.end(), [&](const auto &t) { return t.first == tag(needed); }))
            return refuse(QStringLiteral("the table \"%1\" is missing").arg(QLatin1StringView(needed)));
    }

    const QByteArrayView head = font.table("head");
    const QByteArrayView hhea = font.table("hhea");
    const QByteArrayView maxp = font.table("maxp");
    // The sizes reach the last fields read: the long-offset flag at 50 in head, the metric count
    // at 34 in hhea and the glyph count at 4 in maxp.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6)
        return refuse(QStringLiteral("a header table is too short"));
    font.unitsPerEm_ = u16(head, 18);
    if (font.unitsPerEm_ < 16 || font.unitsPerEm_ > 16384)
        return refuse(QStringLiteral("units per em out of range"));
    // Only the value 1 selects 32-bit loca offsets; any other value means 16-bit ones.
    font.longOffsets_ = s16(head, 50) == 1;
    font.glyphCount_ = u16(maxp, 4);
    font.horizontalMetrics_ = u16(hhea, 34);
    if (font.glyphCount_ < 1 || font.horizontalMetrics_ < 1 || font.horizontalMetrics_ > font.glyphCount_)
        return refuse(QStringLiteral("glyph counts do not agree"));
    // One 4-byte record per long metric, then a 2-byte bearing for each remaining glyph. For
    // example, 100 glyphs with 90 metrics need 360 + 20 = 380 bytes.
    const std::uint64_t hmtxSize
        = std::uint64_t(font.horizontalMetrics_) * 4 + std::uint64_t(font.glyphCount_ - font.horizontalMetrics_) * 2;
    if (std::uint64_t(font.table("hmtx").size()) < hmtxSize)
        return refuse(QStringLiteral("the metrics table is too short"));
    // loca holds one more offset than there are glyphs, so the last glyph has an end too.
    if (std::uint64_t(font.table("loca").size()) < std::uint64_t(font.glyphCount_ + 1) * (font.longOffsets_ ? 4 : 2))
        return refuse(QStringLiteral("the glyph location table is too short"));

    // Character map: a Windows Unicode subtable, the full range preferred.
    const QByteArrayView cmap = font.table("cmap");
    const int maps = u16(cmap, 2);
    // The cmap holds 8-byte encoding records after a 4-byte header.
    if (!inside(cmap, 4, std::uint64_t(maps) * 8))
        return refuse(QStringLiteral("the character map directory runs past the end"));
    int best = 0;
    for (int i = 0; i < maps; ++i) {
        const std::uint64_t rec = 4 + std::uint64_t(i) * 8;
        const int platform = u16(cmap, rec), encoding = u16(cmap, rec + 2);
        const std::uint32_t offset = u32(cmap, rec + 4);
        // A format 12 map ranks 3 when its group array lies inside the table. A format 4 map ranks
        // 2 when its stated length does. A later subtable of the same rank does not replace an
        // earlier one.
        const int format = u16(cmap, offset);
        int rank = 0;
        if (format == 12 && ((platform == 3 && encoding == 10) || platform == 0) && inside(cmap, offset, 16)
            && inside(cmap, offset + 16, std::uint64_t(u32(cmap, offset + 12)) * 12))
            rank = 3;
        else if (format == 4 && ((platform == 3 && encoding == 1) || platform == 0) && inside(cmap, offset, 14)
                 && inside(cmap, offset, u16(cmap, offset + 2)))
            rank = 2;
        if (rank > best) {
            best = rank;
            font.cmapSubtable_ = offset;
            font.cmapFormat_ = format;
        }
    }
    // Neither usable format was found.
    if (!best)
        return refuse(QStringLiteral("no Unicode character map"));

    // PostScript name (name id 6), Windows UTF-16 or Macintosh Roman.
    const QByteArrayView name = font.table("name");
    // The name table holds the record count at 2, the string storage offset at 4 and 12-byte
    // records from offset 6. The first record with name id 6 that lies inside and leaves a usable
    // name wins.
    const int names = u16(name, 2);
    const std::uint64_t strings = u16(name, 4);
    for (int i = 0; i < names && font.postScriptName_.isEmpty(); ++i) {
        const std::uint64_t rec = 6 + std::uint64_t(i) * 12;
        if (!inside(name, rec, 12) || u16(name, rec + 6) != 6)
            continue;
        const int platform = u16(name, rec);
        const std::uint64_t length = u16(name, rec + 8), at = strings + u16(name, rec + 10);
        if (!inside(name, at, length))
            continue;
        QByteArray raw;
        // Platform 3 strings are UTF-16BE and are stepped in 2-byte units; other platforms are
        // read byte by byte. Only the low seven bits of each unit are kept.
        for (std::uint64_t k = 0; k < length; k += (platform == 3 ? 2 : 1))
            raw += char(platform == 3 ? u16(name, at + k) & 0x7F : std::uint8_t(name[qsizetype(at + k)]) & 0x7F);
        font.postScriptName_ = plainName(raw);
    }
    if (font.postScriptName_.isEmpty())
        font.postScriptName_ = "Embedded";
    return font;
}

std::uint16_t TrueTypeFont::glyphFor(char32_t ch) const
{
    const QByteArrayView cmap = table("cmap");
    const std::uint64_t at = cmapSubtable_;
    std::uint32_t glyph = 0;
    if (cmapFormat_ == 12) {
        // The binary search relies on groups sorted by start code. A hit adds the offset into the
        // group: a group 0x41 to 0x5A starting at glyph 36 maps 0x43 to glyph 38.
        const std::uint32_t groups = u32(cmap, at + 12);
        std::uint32_t lo = 0, hi = groups;
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            const std::uint64_t g = at + 16 + std::uint64_t(mid) * 12;
            const std::uint32_t start = u32(cmap, g), end = u32(cmap, g + 4);
            if (ch < start) {
                hi = mid;
            } else if (ch > end) {
                lo = mid + 1;
            } else {
                glyph = u32(cmap, g + 8) + (ch - start);
                break;
            }
        }
    } else if (cmapFormat_ == 4 && ch <= 0xFFFF) {
        // Counts segments from the doubled count at +6. The end codes begin at +14, and the start
        // codes follow after a 2-byte pad, then the deltas, then the range offsets.
        const int segments = u16(cmap, at + 6) / 2;
        const std::uint64_t ends = at + 14, starts = ends + 2 * std::uint64_t(segments) + 2;
        const std::uint64_t deltas = starts + 2 * std::uint64_t(segments), ranges = deltas + 2 * std::uint64_t(segments);
        for (int s = 0; s < segments; ++s) {
            // Segments are sorted by end code. The first one ending at or after ch is the only
            // candidate, and if it starts after ch the character has no glyph.
            if (ch > u16(cmap, ends + 2 * s))
                continue;
            const std::uint16_t start = u16(cmap, starts + 2 * s);
            if (ch < start)
                break;
            const std::uint16_t range = u16(cmap, ranges + 2 * s);
            if (range == 0) {
                // The delta is added modulo 65536. ch 0x41 with delta 0xFFE3 gives 65 − 29 = 36.
                glyph = std::uint16_t(ch + u16(cmap, deltas + 2 * s));
            } else {
                // The range offset counts bytes from its own entry into the glyph array, two bytes
                // per character past the segment start.
                const std::uint64_t where = ranges + 2 * s + range + 2 * (ch - start);
                const std::uint16_t raw = u16(cmap, where);
                // A zero in the glyph array means no glyph; any other value still gets the delta.
                if (raw != 0 && inside(cmap, where, 2))
                    glyph = std::uint16_t(raw + u16(cmap, deltas + 2 * s));
            }
            break;
        }
    }
    // Any index beyond the font becomes glyph 0, so callers only ever get a valid index.
    return glyph < std::uint32_t(glyphCount_) ? std::uint16_t(glyph) : 0;
}

bool TrueTypeFont::mayEmbed() const
{
    const QByteArrayView os2 = table("OS/2");
    // A missing or short OS/2 table allows embedding. Otherwise only a low nibble of exactly 2 in
    // the field at offset 8 refuses it.
    return os2.size() < 10 || (u16(os2, 8) & 0x000F) != 0x0002;
}

int TrueTypeFont::advance(std::uint16_t glyph) const
{
    const QByteArrayView hmtx = table("hmtx");
    // Glyphs past the last long metric share its advance.
    const int entry = std::min<int>(glyph, horizontalMetrics_ - 1);
    return u16(hmtx, std::uint64_t(entry) * 4);
}

int TrueTypeFont::leftSideBearing(std::uint16_t glyph) const
{
    const QByteArrayView hmtx = table("hmtx");
    if (glyph < horizontalMetrics_)
        return s16(hmtx, std::uint64_t(glyph) * 4 + 2);
    // Their bearings follow the long records, 2 bytes each.
    return s16(hmtx, std::uint64_t(horizontalMetrics_) * 4 + 2 * std::uint64_t(glyph - horizontalMetrics_));
}

std::optional<QByteArrayView> TrueTypeFont::glyphData(std::uint16_t glyph) const
{
    if (glyph >= glyphCount_)
        return std::nullopt;
    const QByteArrayView loca = table("loca");
    const QByteArrayView glyf = table("glyf");
    // Short offsets are stored halved, hence the doubling.
    const std::uint64_t from = longOffsets_ ? u32(loca, 4 * std::uint64_t(glyph)) : 2 * std::uint64_t(u16(loca, 2 * std::uint64_t(glyph)));
    const std::uint64_t to
        = longOffsets_ ? u32(loca, 4 * std::uint64_t(glyph) + 4) : 2 * std::uint64_t(u16(loca, 2 * std::uint64_t(glyph) + 2));
    // An offset pair out of order, or one beyond glyf, gives no data. Equal offsets give an empty
    // glyph, one without outline.
    if (from > to || !inside(glyf, from, to - from))
        return std::nullopt;
    return glyf.sliced(qsizetype(from), qsizetype(to - from));
}

std::vector<std::uint16_t> TrueTypeFont::components(QByteArrayView glyph) const
{
    std::vector<std::uint16_t> parts;
    for (const qsizetype field : componentFields(glyph))
        parts.push_back(u16(glyph, std::uint64_t(field)));
    return parts;
}

QByteArray TrueTypeFont::subset(const std::vector<char32_t> &characters) const
{
    // Old glyph numbers in their new order; parts of composites follow.
    std::vector<std::uint16_t> order{0};
    // Glyph 0 stays first, as the new glyph 0. keep gives an old glyph the next new number the
    // first time it is seen; later calls return that same number.
    std::map<std::uint16_t, std::uint16_t> renumber{{0, 0}};
    std::map<char32_t, std::uint16_t> charMap;
    const auto keep = [&](std::uint16_t old) {
        if (renumber.emplace(old, std::uint16_t(order.size())).second)
            order.push_back(old);
        return renumber[old];
    };
    // One map segment per character: a format 4 table holds about 8000.
    constexpr std::size_t kMostCharacters = 8000;
    for (const char32_t ch : characters) {
        const std::uint16_t g = glyphFor(ch);
        // Unmapped characters and those above 0xFFFF, which a format 4 map cannot hold, are left
        // out.
        if (g != 0 && ch <= 0xFFFF && charMap.size() < kMostCharacters)
            charMap[ch] = keep(g);
    }
    // order grows while it is walked, so parts of parts are collected too. The walk stops before
    // 0xFFFF glyphs, so new numbers fit 16 bits.
    for (std::size_t i = 0; i < order.size() && order.size() < 0xFFFF; ++i) {
        if (const auto g = glyphData(order[i]))
            for (const std::uint16_t part : components(*g))
                if (part < glyphCount_)
                    keep(part);
    }
    const int count = int(order.size());

    QByteArray glyf, loca, hmtx;
    for (const std::uint16_t old : order) {
        // Offsets are written as 32-bit values, to match the long-offset flag set in head below.
        append32(loca, std::uint32_t(glyf.size()));
        QByteArray g = glyphData(old).value_or(QByteArrayView()).toByteArray();
        for (const qsizetype field : componentFields(g)) {
            const std::uint16_t part = u16(g, std::uint64_t(field));
            // Component indices take their new numbers; a part never kept becomes glyph 0.
            put16(g, field, renumber.contains(part) ? renumber[part] : 0);
        }
        glyf += g;
        // Each glyph is padded to four bytes, so every loca offset is a multiple of four.
        while (glyf.size() % 4)
            glyf += '\0';
        // Every glyph gets a full long metric, which is why hhea's metric count becomes `count`.
        append16(hmtx, std::uint16_t(advance(old)));
        append16(hmtx, std::uint16_t(leftSideBearing(old)));
    }
    append32(loca, std::uint32_t(glyf.size()));

    // Format 4, one segment per character, then the closing segment.
    QByteArray cmap;
    {
        const int segments = int(charMap.size()) + 1;
        // power is the largest power of two not above the segment count. With 5 segments: power 4,
        // log 2, searchRange 8, rangeShift 10 − 8 = 2.
        int power = 1, log = 0;
        while (power * 2 <= segments) {
            power *= 2;
            ++log;
        }
        QByteArray sub;
        append16(sub, 4);
        // A 14-byte header, the 2-byte pad, and four 2-byte arrays per segment.
        append16(sub, std::uint16_t(16 + 8 * segments));
        append16(sub, 0);
        append16(sub, std::uint16_t(2 * segments));
        append16(sub, std::uint16_t(2 * power));
        append16(sub, std::uint16_t(log));
        append16(sub, std::uint16_t(2 * segments - 2 * power));
        // Each segment spans one character: its end and start are both ch, and its delta is the
        // new glyph minus ch modulo 65536.
        for (const auto &[ch, g] : charMap)
            append16(sub, std::uint16_t(ch));
        append16(sub, 0xFFFF);
        append16(sub, 0);
        for (const auto &[ch, g] : charMap)
            append16(sub, std::uint16_t(ch));
        append16(sub, 0xFFFF);
        for (const auto &[ch, g] : charMap)
            append16(sub, std::uint16_t(g - ch));
        // The closing segment's delta of 1 maps 0xFFFF to glyph 0.
        append16(sub, 1);
        // All range offsets are zero, so the deltas alone give the glyphs.
        for (int s = 0; s < segments; ++s)
            append16(sub, 0);
        // Version 0 and one record for platform 3, encoding 1, whose subtable starts at 12, just
        // after this 4-byte header and 8-byte record.
        append16(cmap, 0);
        append16(cmap, 1);
        append16(cmap, 3);
        append16(cmap, 1);
        append32(cmap, 12);
        cmap += sub;
    }

    // Taking the first 54 bytes is within range, since parse refused shorter head tables.
    QByteArray head = table("head").first(54).toByteArray();
    put32(head, 8, 0);   // checkSumAdjustment, set at the end
    put16(head, 50, 1);  // long glyph offsets
    QByteArray hhea = table("hhea").first(36).toByteArray();
    // hhea and maxp carry the new glyph count; the rest of maxp is copied as it was.
    put16(hhea, 34, std::uint16_t(count));
    QByteArray maxp = table("maxp").toByteArray();
    put16(maxp, 4, std::uint16_t(count));
    // Glyph names are left out: the character map says what each glyph is.
    QByteArray post(32, '\0');
    // Keeps the old post header when it is at least 32 bytes long, else zeros. Version 3 then
    // declares that no glyph names follow.
    if (const QByteArrayView old = table("post"); old.size() >= 32)
        post = old.first(32).toByteArray();
    put32(post, 0, 0x00030000);

    // A map ordered by tag writes the directory sorted by tag.
    std::map<std::uint32_t, QByteArray> out{{tag("head"), head}, {tag("hhea"), hhea}, {tag("maxp"), maxp},
                                            {tag("hmtx"), hmtx}, {tag("loca"), loca}, {tag("glyf"), glyf},
                                            {tag("cmap"), cmap}, {tag("post"), post}};
    // Copied only when present and non-empty, byte for byte.
    for (const char *copied : {"OS/2", "name", "cvt ", "fpgm", "prep", "gasp"}) {
        if (const QByteArrayView t = table(copied); !t.isEmpty())
            out[tag(copied)] = t.toByteArray();
    }

    const int tables = int(out.size());
    // Uses the same search fields as the cmap, with 16-byte records. 12 tables give power 8, log
    // 3, searchRange 128 and rangeShift 192 − 128 = 64.
    int power = 1, log = 0;
    while (power * 2 <= tables) {
        power *= 2;
        ++log;
    }
    QByteArray file;
    append32(file, 0x00010000);
    append16(file, std::uint16_t(tables));
    append16(file, std::uint16_t(16 * power));
    append16(file, std::uint16_t(log));
    append16(file, std::uint16_t(16 * tables - 16 * power));
    // The first table follows the 12-byte header and the directory. Each table starts on a
    // four-byte boundary, and its checksum is the same padded or not.
    qsizetype offset = 12 + 16 * tables;
    qsizetype headAt = 0;
    for (const auto &[tg, body] : out) {
        append32(file, tg);
        append32(file, checksum(body));
        append32(file, std::uint32_t(offset));
        append32(file, std::uint32_t(body.size()));
        if (tg == tag("head"))
            headAt = offset;
        offset += (body.size() + 3) / 4 * 4;
    }
    for (const auto &[tg, body] : out) {
        file += body;
        while (file.size() % 4)
            file += '\0';
    }
    // head's adjustment field was zeroed, so the sum covers the file without it. Storing the
    // constant minus that sum makes the whole file sum to the constant.
    put32(file, headAt + 8, 0xB1B0AFBA - checksum(file));
    return file;
}

}  // namespace morvane::printing
