/*
 * Reads and writes label settings files as six groups of fields in a fixed order. The template
 * group() lists each group's fields once and runs with either a FieldWriter or a FieldReader, so
 * serializing and parsing share one field order. parse() tries each group on copies of the reader
 * and the settings and keeps them only when the whole group was read, stopping at the first group
 * that ends early, then bounds the result. load() adds the open and size checks around parse(),
 * and save() passes serialize()'s bytes to AtomicFile.
 */
#include "core/printing/label_settings_file.h"

#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace morvane::printing {

namespace {

using base::BinaryReader;
using base::BinaryWriter;

// Font record: character set, colour, name (length byte + UTF-16), pitch,
// pixels per inch, size in points, style bits.
constexpr std::uint8_t kDefaultCharset = 1;
// Written as the font's pixels per inch; the reader needs it only to convert a negative size, and
// the writer always stores a positive size in points.
constexpr int kScreenPixelsPerInch = 96;
enum FontStyleBit : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Whole numbers are kept as doubles in the file.
int wholeNumber(double value, int fallback)
{
    // The fallback is the field's current value, so a non-finite double leaves the field
    // unchanged. Other values are clamped to ±1e6 before rounding so the result fits an int, e.g.
    // 2.6 gives 3.
    if (!std::isfinite(value))
        return fallback;
    return int(std::lround(std::clamp(value, -1e6, 1e6)));
}

// Each method returns false when the stream runs short and then leaves its target unchanged, which
// lets the && chains in group() stop at the first missing field.
class FieldReader {
public:
    explicit FieldReader(BinaryReader &in) : in_(in) {}
    bool real(double &v) { return take(in_.readDouble(), v); }
    bool whole(int &v)
    {
        // Whole numbers are read as doubles and converted by wholeNumber, with the field's current
        // value as the fallback.
        const auto d = in_.readDouble();
        if (d)
            v = wholeNumber(*d, v);
        return bool(d);
    }
    bool integer(int &v) { return take(in_.readInt32(), v); }
    bool flag(bool &v) { return take(in_.readBool(), v); }
    bool text(QString &v) { return take(in_.readText(), v); }
    bool font(Font &f)
    {
        const auto charset = in_.readByte();
        const auto color = in_.readInt32();
        const auto length = in_.readByte();
        // Charset, colour and length are checked first because the name's byte count depends on
        // the length byte; on any failure the font is left untouched.
        if (!charset || !color || !length)
            return false;
        // The name is UTF-16 little-endian, two bytes per character, so the single length byte
        // limits it to 255 characters.
        const auto name = in_.readBytes(qsizetype(*length) * 2);
        const auto pitch = in_.readByte();
        const auto ppi = in_.readInt32();
        const auto size = in_.readInt32();
        const auto style = in_.readByte();
        if (!name || !pitch || !ppi || !size || !style)
            return false;
        QString family(int(*length), Qt::Uninitialized);
        // Each character is built from the low byte and then the high byte of its pair.
        for (int i = 0; i < *length; ++i)
            family[i] = QChar(char16_t(std::uint8_t((*name)[2 * i]) | (std::uint8_t((*name)[2 * i + 1]) << 8)));
        f.family = family;
        // System colours (high byte set) are the window text colour: black.
        f.color = (std::uint32_t(*color) & 0xFF000000u) ? Color::black() : Color::fromBgr(std::uint32_t(*color));
        // A negative size is a character height in pixels.
        const double points = *size < 0 ? -double(*size) * 72 / std::max(*ppi, 1) : double(*size);
        // Rounded to whole points and at least 1; e.g. a size of -16 at 96 pixels per inch gives
        // 16 * 72 / 96 = 12 points. The max with 1 keeps a zero ppi from dividing by zero.
        f.pointSize = std::max(1.0, std::round(points));
        // Only the four style bits 1, 2, 4 and 8 are looked at; other bits are ignored.
        f.bold = *style & fsBold;
        f.italic = *style & fsItalic;
        f.underline = *style & fsUnderline;
        f.strikeOut = *style & fsStrikeOut;
        return true;
    }

private:
    template <class T, class V>
    static bool take(const std::optional<T> &read, V &v)
    {
        if (read)
            v = V(*read);
        return bool(read);
    }
    BinaryReader &in_;
};

// Has the same interface as FieldReader so group() compiles for both. Each method always returns
// true, so the && chains in group() write every field. The references are non-const only because
// group() passes the same references to both.
class FieldWriter {
public:
    explicit FieldWriter(BinaryWriter &out) : out_(out) {}
    bool real(double &v) { return out_.writeDouble(v), true; }
    // Written as a double to match FieldReader::whole, which reads a double.
    bool whole(int &v) { return out_.writeDouble(v), true; }
    bool integer(int &v) { return out_.writeInt32(v), true; }
    bool flag(bool &v) { return out_.writeBool(v), true; }
    bool text(QString &v) { return out_.writeText(v), true; }
    bool font(Font &f)
    {
        // The character set is always written as 1; font() skips past it on reading.
        out_.writeByte(kDefaultCharset);
        out_.writeInt32(std::int32_t(f.color.toBgr()));
        // The family is cut to 255 characters so its length fits the one length byte.
        const QString name = f.family.left(255);
        out_.writeByte(std::uint8_t(name.size()));
        for (QChar c : name)
            out_.writeUInt16(c.unicode());
        out_.writeByte(0);  // default pitch
        out_.writeInt32(kScreenPixelsPerInch);
        // Always a positive value in points, so the reader never applies the pixel conversion to
        // files written here.
        out_.writeInt32(int(std::lround(f.pointSize)));
        out_.writeByte(std::uint8_t((f.bold ? fsBold : 0) | (f.italic ? fsItalic : 0) | (f.underline ? fsUnderline : 0)
                                    | (f.strikeOut ? fsStrikeOut : 0)));
        return true;
    }

private:
    BinaryWriter &out_;
};

// Switch, free position, left, top and prefix of texts 7 to 13.
template <class IO>
bool prefixedText(IO &io, LabelText &t)
{
    // Short-circuits, so reading stops at the first field that fails.
    return io.flag(t.on) && io.flag(t.freePosition) && io.real(t.left) && io.real(t.top) && io.text(t.prefix);
}

// The groups in file order; older files end after one of them.
template <class IO>
bool group(int nr, IO &io, LabelSettings &s)
{
    // Each case lists one group's fields in file order. A reader returns false at the first short
    // field, while a writer goes through every field.
    auto &t = s.texts;
    switch (nr) {
    case 0: {
        bool ok = io.whole(s.Anzahl) && io.real(s.randed) && io.real(s.randyed) && io.real(s.abstandy)
                  && io.real(s.abstandx) && io.whole(s.problatt) && io.whole(s.problattnebeneinander)
                  && io.real(s.breited) && io.real(s.hoched) && io.real(s.DPIEd) && io.real(s.RandinmmEd)
                  && io.real(s.zRandLEd) && io.real(s.zRandOEd) && io.integer(s.typeIndex) && io.text(s.heading)
                  && io.flag(s.centred) && io.flag(s.autoSize) && io.font(s.barcodeFont) && io.font(s.labelFont)
                  && io.flag(s.articlePicture) && io.text(s.replacementPicture) && io.real(s.pictureWidthPercent);
        // The file keeps a below-the-texts flag ahead of pictureFree. It is written as the inverse
        // of pictureFree; on reading it goes into this local, and pictureFree comes from its own
        // field.
        bool below = !s.pictureFree;
        ok = ok && io.flag(below) && io.flag(s.pictureFree) && io.real(s.pictureLeft) && io.real(s.pictureTop)
             && io.flag(s.background) && io.text(s.backgroundFile) && io.real(s.backgroundWidth);
        // File order differs from enum order here: the supplier number's flag comes before the
        // manufacturer's.
        for (int k : {ltName, ltNumber, ltSupplierNumber, ltManufacturer, ltFreeText})
            ok = ok && io.flag(t[k].on);
        // Free positions and offsets in this group cover only ltName through ltSupplierNumber, the
        // first five texts.
        for (int k = ltName; k <= ltSupplierNumber; ++k)
            ok = ok && io.flag(t[k].freePosition);
        for (int k = ltName; k <= ltSupplierNumber; ++k)
            ok = ok && io.real(t[k].left) && io.real(t[k].top);
        return ok && io.integer(s.printerIndex) && io.integer(s.orientation);
    }
    case 1:
        return io.flag(t[ltFree1].on) && io.flag(t[ltFree1].freePosition) && io.real(t[ltFree1].left)
               && io.real(t[ltFree1].top) && io.flag(s.nameLarger);
    case 2:
        return io.flag(s.fillCaptionWithName);
    case 3: {
        // Besides booked quantity and price, this group carries the prefixes of booked quantity
        // and Free1; Free2 to Free4 then follow in full.
        bool ok = io.flag(t[ltBookedQuantity].on) && io.flag(t[ltBookedQuantity].freePosition)
                  && io.real(t[ltBookedQuantity].left) && io.real(t[ltBookedQuantity].top) && io.flag(t[ltPrice].on)
                  && io.flag(t[ltPrice].freePosition) && io.real(t[ltPrice].left) && io.real(t[ltPrice].top)
                  && io.flag(s.salesPrice) && io.text(t[ltBookedQuantity].prefix) && io.text(t[ltFree1].prefix);
        for (int k = ltFree2; k <= ltFree4; ++k)
            ok = ok && prefixedText(io, t[k]);
        return ok;
    }
    case 4:
        return prefixedText(io, t[ltFree5]) && prefixedText(io, t[ltStoragePlace]) && prefixedText(io, t[ltDate]);
    case 5:
        return prefixedText(io, t[ltPackingNote]) && io.flag(s.wrapTexts) && io.flag(s.cutTexts);
    }
    // A group number outside 0..5 reads or writes nothing and fails.
    return false;
}
constexpr int kGroupCount = 6;

}  // namespace

QByteArray LabelSettingsFile::serialize(const LabelSettings &settings)
{
    // A copy, because group() takes non-const references even when writing.
    LabelSettings s = settings;
    BinaryWriter out(1024);
    FieldWriter io(out);
    // The results are ignored because the writer never fails.
    for (int g = 0; g < kGroupCount; ++g)
        group(g, io, s);
    return out.take();
}

LabelSettingsFile::Load LabelSettingsFile::parse(QByteArrayView data, const LabelSettings &current)
{
    Load result;
    result.settings = current;
    BinaryReader in(data);
    // Stopping at atEnd means a file that ends exactly after a group counts that group as read
    // whole.
    for (int g = 0; g < kGroupCount && !in.atEnd(); ++g) {
        // Reading works on copies, so a group that ends part-way changes neither the stream
        // position nor result.settings.
        BinaryReader attempt = in;
        LabelSettings next = result.settings;
        FieldReader io(attempt);
        // Later groups are not tried once one fails; their fields keep the current values.
        if (!group(g, io, next))
            break;
        in = attempt;
        result.settings = next;
        result.groups = g + 1;
    }
    // Without a whole first group the caller's settings come back unchanged, with ok false.
    if (result.groups == 0) {
        result.settings = current;
        result.error = QStringLiteral("no label settings");
        return result;
    }
    // Bytes after the sixth group are ignored.
    result.settings = result.settings.bounded();
    result.ok = true;
    return result;
}

LabelSettingsFile::Load LabelSettingsFile::load(const QString &path, const LabelSettings &current)
{
    QFile file(path);
    // An open failure returns the current settings with QFile's error text and ok false.
    if (!file.open(QIODevice::ReadOnly)) {
        Load failed;
        failed.settings = current;
        failed.error = file.errorString();
        return failed;
    }
    // Far more than any settings file; a bigger one is not ours.
    constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    // The size is checked before readAll so an oversized file is never read into memory.
    if (file.size() > kMaxBytes) {
        Load failed;
        failed.settings = current;
        failed.error = QStringLiteral("no label settings");
        return failed;
    }
    return parse(file.readAll(), current);
}

base::AtomicFile::Result LabelSettingsFile::save(const QString &path, const LabelSettings &settings)
{
    return base::AtomicFile::write(path, serialize(settings));
}

}  // namespace morvane::printing
