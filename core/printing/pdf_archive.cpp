/*
 * Builds the page-independent parts of an archivable PDF as raw bytes: an sRGB colour profile
 * assembled tag by tag, the XMP packet, and the string and date encodings that the writer shares
 * between the information dictionary and the metadata. The profile code writes each tag's data
 * into a body while a table records each signature, offset and size. It then prefixes a header
 * whose first field is the total length. Big-endian integer and fixed-point helpers serve every
 * binary field.
 */
#include "core/printing/pdf_archive.h"

#include <QTimeZone>

#include <cmath>

namespace morvane::printing::archive {

namespace {

// Big-endian, most significant byte first, as ICC profiles store numbers; e.g. 240 gives 00 00 00
// F0.
void append32(QByteArray &d, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        d += char((v >> shift) & 0xFF);
}

void append16(QByteArray &d, std::uint16_t v)
{
    d += char(v >> 8);
    d += char(v & 0xFF);
}

// Signed 15.16 fixed point, with negatives as two's complement; e.g. 0.9642 × 65536 = 63189.8,
// rounded to 63190, which is 0x0000F6D6.
std::uint32_t fixed(double v)
{
    return std::uint32_t(std::int32_t(std::lround(v * 65536.0)));
}

// An XYZ tag is the type signature, four reserved zero bytes and three fixed-point numbers, 20
// bytes in all.
QByteArray xyzTag(double x, double y, double z)
{
    QByteArray t("XYZ \0\0\0\0", 8);
    append32(t, fixed(x));
    append32(t, fixed(y));
    append32(t, fixed(z));
    return t;
}

// Tag data starts on 4-byte boundaries in a profile, so padding each tag keeps the next one
// aligned.
QByteArray pad4(QByteArray d)
{
    while (d.size() % 4)
        d += '\0';
    return d;
}

}  // namespace

QByteArray srgbIccProfile()
{
    const QByteArray description("sRGB IEC61966-2.1");
    QByteArray desc("desc\0\0\0\0", 8);
    // The ASCII count includes the terminating zero; the Unicode and ScriptCode parts that follow
    // stay empty.
    append32(desc, std::uint32_t(description.size() + 1));
    desc += description;
    desc += '\0';
    append32(desc, 0);             // Unicode language
    append32(desc, 0);             // Unicode count
    append16(desc, 0);             // ScriptCode code
    desc += '\0';                  // ScriptCode count
    desc += QByteArray(67, '\0');  // ScriptCode text

    QByteArray cprt("text\0\0\0\0", 8);
    cprt += QByteArray("No copyright, use freely");
    cprt += '\0';

    // The sRGB decoding curve in 1024 steps of 16 bits, linear below 0.04045 and the 2.4 power
    // above; e.g. the last sample is 65535, and the whole curve tag is 12 + 2048 = 2060 bytes,
    // already a multiple of 4.
    constexpr int kSamples = 1024;
    QByteArray curve("curv\0\0\0\0", 8);
    append32(curve, kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double x = double(i) / (kSamples - 1);
        const double y = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        append16(curve, std::uint16_t(std::lround(y * 65535.0)));
    }

    struct Tag {
        const char *sig;
        QByteArray data;
    };
    // D50 white and the Bradford-adapted sRGB primaries.
    const Tag tags[] = {
        {"desc", pad4(desc)},
        {"cprt", pad4(cprt)},
        {"wtpt", xyzTag(0.9642, 1.0, 0.8249)},
        {"rXYZ", xyzTag(0.4360747, 0.2225045, 0.0139322)},
        {"gXYZ", xyzTag(0.3850649, 0.7168786, 0.0971045)},
        {"bXYZ", xyzTag(0.1430804, 0.0606169, 0.7141733)},
        {"rTRC", pad4(curve)},
    };
    const int tagCount = int(std::size(tags)) + 2;  // gTRC and bTRC share rTRC's data
    QByteArray table;
    QByteArray body;
    // Data begins after the 128-byte header, the 4-byte tag count and 12 bytes per table entry:
    // with 9 tags, at 240.
    qsizetype offset = 128 + 4 + 12 * tagCount;
    qsizetype curveAt = 0;
    for (const Tag &t : tags) {
        table += QByteArray(t.sig, 4);
        append32(table, std::uint32_t(offset));
        append32(table, std::uint32_t(t.data.size()));
        // gTRC and bTRC reuse this offset below, so the curve is stored only once.
        if (QByteArrayView(t.sig) == "rTRC")
            curveAt = offset;
        body += t.data;
        offset += t.data.size();
    }
    for (const char *sig : {"gTRC", "bTRC"}) {
        table += QByteArray(sig, 4);
        append32(table, std::uint32_t(curveAt));
        append32(table, std::uint32_t(curve.size()));
    }

    QByteArray header;
    // The first header field is the profile size. After the loop, offset is the end of the last
    // tag, and that is the whole length because header, count and table fill exactly the space
    // reserved above.
    append32(header, std::uint32_t(offset));
    append32(header, 0);           // preferred CMM
    append32(header, 0x02100000);  // version 2.1
    header += "mntrRGB XYZ ";
    for (const int part : {2026, 1, 1, 0, 0, 0})
        append16(header, std::uint16_t(part));
    header += "acsp";
    header += QByteArray(4 + 4 + 4 + 4 + 8 + 4, '\0');  // platform, flags, maker, model, attributes, intent
    // The profile illuminant, the same D50 white as the wtpt tag.
    append32(header, fixed(0.9642));
    append32(header, fixed(1.0));
    append32(header, fixed(0.8249));
    header += QByteArray(4 + 44, '\0');  // creator, reserved

    QByteArray profile = header;
    append32(profile, std::uint32_t(tagCount));
    profile += table;
    profile += body;
    return profile;
}

QByteArray pdfDate(const QDateTime &time)
{
    // Both date forms convert to UTC and drop milliseconds, so the written offset is always zero.
    return "D:" + time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "+00'00'";
}

QByteArray xmpDate(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "+00:00";
}

// Empty text counts as plain and gives "()". Any character outside 32–126 switches the whole
// string to hex; e.g. "Grüße" gives "<FEFF0047007200FC00DF0065>". Characters beyond the basic
// plane go out as their two surrogate units.
QByteArray pdfTextString(const QString &text)
{
    bool plain = true;
    for (const QChar c : text)
        plain = plain && c.unicode() >= 32 && c.unicode() < 127;
    if (plain) {
        QByteArray s = "(";
        for (const QChar c : text) {
            if (c == u'(' || c == u')' || c == u'\\')
                s += '\\';
            s += char(c.unicode());
        }
        return s + ')';
    }
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text)
        append16(utf16, c.unicode());
    return '<' + utf16.toHex().toUpper() + '>';
}

QByteArray xmlEscaped(const QString &text)
{
    QString clean;
    for (const QChar c : text) {
        // XML 1.0 has no place for other control characters at all.
        if (c.unicode() >= 32 || c == u'\t' || c == u'\n' || c == u'\r')
            clean += c;
    }
    // toHtmlEscaped replaces <, >, & and the double quote with entities.
    return clean.toHtmlEscaped().toUtf8();
}

// The packet always holds dc:format and the producer. Title and description go into language
// alternatives with an x-default entry, the author into an ordered sequence, and all three dates
// carry the same instant. The pdfaid block, declaring part 3 and conformance B, appears only when
// pdfA3 is set.
QByteArray xmpPacket(const XmpFields &f)
{
    QByteArray x = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                   "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    if (f.pdfA3)
        x += "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
             "<pdfaid:part>3</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n</rdf:Description>\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
         "<dc:format>application/pdf</dc:format>\n";
    if (!f.title.isEmpty())
        x += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xmlEscaped(f.title)
            + "</rdf:li></rdf:Alt></dc:title>\n";
    if (!f.author.isEmpty())
        x += "<dc:creator><rdf:Seq><rdf:li>" + xmlEscaped(f.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!f.subject.isEmpty())
        x += "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xmlEscaped(f.subject)
            + "</rdf:li></rdf:Alt></dc:description>\n";
    x += "</rdf:Description>\n";
    x += "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n<pdf:Producer>"
        + xmlEscaped(f.producer) + "</pdf:Producer>\n</rdf:Description>\n";
    const QByteArray date = xmpDate(f.created);
    x += "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    if (!f.creator.isEmpty())
        x += "<xmp:CreatorTool>" + xmlEscaped(f.creator) + "</xmp:CreatorTool>\n";
    x += "<xmp:CreateDate>" + date + "</xmp:CreateDate>\n<xmp:ModifyDate>" + date
        + "</xmp:ModifyDate>\n<xmp:MetadataDate>" + date + "</xmp:MetadataDate>\n</rdf:Description>\n";
    // The extra descriptions are copied unchecked, so they must already be well-formed
    // rdf:Description elements; a missing final newline is added.
    x += f.extraDescriptions;
    if (!f.extraDescriptions.isEmpty() && !f.extraDescriptions.endsWith('\n'))
        x += '\n';
    x += "</rdf:RDF>\n</x:xmpmeta>\n";
    // Room for a later editor to grow the packet in place.
    for (int i = 0; i < 20; ++i)
        x += QByteArray(99, ' ') + '\n';
    x += "<?xpacket end=\"w\"?>";
    return x;
}

}  // namespace morvane::printing::archive
