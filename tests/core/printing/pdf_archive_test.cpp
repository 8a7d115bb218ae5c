/*
 * Checks PdfCanvas's output with archive options, and the TrueType subsetter, against independent
 * programs run through runTool: qpdf, the poppler tools, mutool, fontTools and PIL's colour
 * management. writeArchive sets the options, draws through a callback (two drawSample pages by
 * default), closes with endDoc and reads the bytes back. The tests then inspect those bytes or
 * hand the file to a checker. They cover the archive header and metadata, an XMP packet whose
 * extension properties are all declared, attachments, font widths against the embedded programs,
 * the sRGB profile, refusal of a face that cannot be embedded, and subsetting with composites, a
 * full-range map and damaged input.
 */
#include "core/base/cp1252.h"
#include "core/printing/font_metrics.h"
#include "core/printing/pdf_archive.h"
#include "core/printing/pdf_canvas.h"
#include "core/printing/pdf_facturx_xmp.h"
#include "core/printing/picture.h"
#include "core/printing/truetype_subset.h"
#include "external_tool.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace morvane::printing;
using morvane::printing::test::runTool;
using morvane::printing::test::ToolRun;

namespace {

const QString kPoppler = QStringLiteral("poppler-utils");
// Umlauts, ß, the euro sign, an en dash and typographic quotes, so text extraction and font
// subsets must handle characters outside ASCII.
const QString kText = QString::fromUtf8("Grüße aus Köln: 1.234,56 € (Maß & Öl) – „Äpfel“");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Returns empty bytes when the file cannot be opened, so a missing output shows as a mismatch,
    // not a crash.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the whole array was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString liberationSansPath()
{
    // The font file that FontMetrics resolves for the Arial family, regular style; the subset
    // tests use it as the full font.
    FontMetrics metrics;
    return metrics.face(QStringLiteral("Arial"), false, false).file;
}

QByteArray liberationSans()
{
    return readAll(liberationSansPath());
}

// Runs fontTools on a font file: "glyphs <count> <units per em> <missing
// glyph's advance>", then per character "U+XXXX <advance>" of its glyph (-1
// when unmapped) and, given a reference font, whether the outline with its
// composites resolved is the reference's.
ToolRun fontToolsAdvances(const QString &fontPath, const QString &characters, const QString &referencePath = {})
{
    // load() first recalculates every glyph's bounds. outline() looks a character up in the
    // Windows Unicode (3, 1) map and returns its coordinates with composite parts resolved. A
    // subset whose composites point to renumbered parts therefore still compares as the same.
    const QString script = QStringLiteral(
        "import sys\n"
        "from fontTools.ttLib import TTFont\n"
        "def load(path):\n"
        "    f = TTFont(path)\n"
        "    for name in f.getGlyphOrder():\n"
        "        f['glyf'][name].recalcBounds(f['glyf'])\n"
        "    return f\n"
        "def outline(f, ch):\n"
        "    name = f['cmap'].getcmap(3, 1).cmap.get(ord(ch))\n"
        "    return list(f['glyf'][name].getCoordinates(f['glyf'])[0]) if name else None\n"
        "f = load(sys.argv[1])\n"
        "ref = load(sys.argv[3]) if len(sys.argv) > 3 else None\n"
        "cmap = f['cmap'].getcmap(3, 1).cmap\n"
        "print('glyphs', len(f.getGlyphOrder()), f['head'].unitsPerEm, f['hmtx'][f.getGlyphOrder()[0]][0])\n"
        "for ch in sys.argv[2]:\n"
        "    name = cmap.get(ord(ch))\n"
        "    same = '' if ref is None else (' same' if outline(f, ch) == outline(ref, ch) else ' differs')\n"
        "    print('U+%04X' % ord(ch), (f['hmtx'][name][0] if name else -1), same)\n");
    // The script receives the font, the characters and the reference, in that order; it reads the
    // reference only when that argument exists.
    QStringList arguments{QStringLiteral("-c"), script, fontPath, characters};
    if (!referencePath.isEmpty())
        arguments << referencePath;
    return runTool(QStringLiteral("/usr/bin/python3"), arguments, QStringLiteral("python3-fonttools"));
}

// One written PDF: its path, the bytes read back after endDoc, and endDoc's result.
struct Archive {
    QString path;
    QByteArray bytes;
    PdfCanvas::Result result;
};

// Holds UTF-8 umlauts and an escaped ampersand, so the attachment must come back byte for byte.
const QByteArray kInvoiceXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice "
                               "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
                               "<x>Müller &amp; Söhne</x></rsm:CrossIndustryInvoice>\n";

PdfArchiveOptions invoiceOptions()
{
    PdfArchiveOptions o;
    o.pdfA3 = true;
    // A title with an en dash and an umlaut, so the information dictionary and the XMP must both
    // carry text beyond Latin-1.
    o.title = QString::fromUtf8("Rechnung 4711 – Müller");
    o.author = QStringLiteral("Beispiel GmbH");
    o.subject = QStringLiteral("Rechnung (Kopie)");
    o.creator = QStringLiteral("Morvane");
    PdfAttachment xml;
    xml.fileName = QStringLiteral("factur-x.xml");
    xml.data = kInvoiceXml;
    xml.description = QStringLiteral("Factur-X/ZUGFeRD Rechnung");
    o.attachments.push_back(xml);
    // Extra XMP descriptions for the attached invoice; the XMP test checks that every property
    // they use is declared.
    o.xmpExtraDescriptions = facturXXmpDescriptions();
    return o;
}

// Two pages with a picture each: the archive objects are numbered after
// the pictures, so both counts shift them.
void drawSample(PdfCanvas &pdf, int pages = 2)
{
    Image logo;
    Picture::allocate(logo, 40, 20);
    // A 40 x 20 picture whose bytes run i * 13, wrapping at 256, so it is not one flat colour.
    for (std::size_t i = 0; i < logo.rgb.size(); ++i)
        logo.rgb[i] = std::uint8_t(i * 13);
    for (int p = 0; p < pages; ++p) {
        // A new page only between pages, none before the first.
        if (p)
            pdf.newPage();
        pdf.drawImage({400, 20, 480, 60}, logo);
        // Four faces are used: Arial, Arial bold, Times New Roman italic and Courier New. That is
        // why the font checks expect four fonts.
        pdf.setFont(Font{QStringLiteral("Arial"), 11});
        pdf.textOut(40, 40, kText);
        pdf.setFont(Font{QStringLiteral("Arial"), 14, true});
        pdf.textOut(40, 80, QStringLiteral("Rechnung Nr. 4711"));
        pdf.setFont(Font{QStringLiteral("Times New Roman"), 10, false, true});
        // The tab reaches the missing glyph, which an archive file turns into a space, as the
        // plain-file test shows.
        pdf.textOut(40, 120, QString::fromUtf8("Zahlbar ohne Abzug – Tab\there, ¼ ½"));
        pdf.setFont(Font{QStringLiteral("Courier New"), 9});
        pdf.textOut(40, 160, QString::fromUtf8("IBAN DE02 1203 0000 0000 2020 51 ™ Ω"));
        pdf.setPen({Color{0, 0, 0}, 1});
        pdf.moveTo(40, 200);
        pdf.lineTo(500, 200);
    }
}

// Draws two sample pages by default. The EXPECTs let a failing writer report and still return
// whatever bytes are on disk.
Archive writeArchive(const QTemporaryDir &dir, const PdfArchiveOptions &options, const char *name = "a.pdf",
                     const std::function<void(PdfCanvas &)> &draw = [](PdfCanvas &p) { drawSample(p); })
{
    Archive a{dir.filePath(QString::fromUtf8(name)), {}, {}};
    PdfCanvas pdf;
    pdf.setArchiveOptions(options);
    EXPECT_TRUE(pdf.beginDoc(a.path));
    draw(pdf);
    a.result = pdf.endDoc();
    EXPECT_TRUE(a.result.ok) << a.result.error.toStdString();
    a.bytes = readAll(a.path);
    return a;
}

QByteArray xmpOf(const QByteArray &pdf)
{
    // Takes everything from the packet's begin marker through the end marker, inclusive; empty
    // when either marker is absent.
    const qsizetype from = pdf.indexOf("<?xpacket begin=");
    const QByteArray end = "<?xpacket end=\"w\"?>";
    const qsizetype to = pdf.indexOf(end, from);
    return from < 0 || to < 0 ? QByteArray() : pdf.mid(from, to + end.size() - from);
}

}  // namespace

TEST(TrueTypeSubset, KeepsTheUsedGlyphsWithTheirWidthsAndReadsBackElsewhere)
{
    QString error;
    const auto full = TrueTypeFont::parse(liberationSans(), &error);
    ASSERT_TRUE(full) << error.toStdString();
    ASSERT_GT(full->glyphCount(), 300);

    // One entry per UTF-16 unit; every character of kText lies in the Basic Multilingual Plane.
    std::vector<char32_t> chars;
    for (const QChar c : kText)
        chars.push_back(c.unicode());
    const QByteArray bytes = full->subset(chars);
    const auto subset = TrueTypeFont::parse(bytes, &error);
    ASSERT_TRUE(subset) << error.toStdString();
    EXPECT_EQ(subset->unitsPerEm(), full->unitsPerEm());
    EXPECT_EQ(subset->postScriptName(), full->postScriptName());
    // Distinct characters + the missing glyph, plus parts of composites.
    const int distinct = int(QSet<QChar>(kText.begin(), kText.end()).size());
    EXPECT_GE(subset->glyphCount(), distinct + 1);
    EXPECT_LT(subset->glyphCount(), distinct + 12);
    for (const char32_t ch : chars) {
        const std::uint16_t g = subset->glyphFor(ch);
        // Each character keeps a glyph of its own, with the same advance width it had in the full
        // font.
        ASSERT_NE(g, 0) << "U+" << std::hex << unsigned(ch);
        EXPECT_EQ(subset->advance(g), full->advance(full->glyphFor(ch))) << "U+" << std::hex << unsigned(ch);
    }
    EXPECT_EQ(subset->glyphFor(U'Z'), 0);  // not in the text

    // An independent reader agrees, composites resolved.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ttf"));
    ASSERT_TRUE(writeFile(path, bytes));
    const ToolRun run = fontToolsAdvances(path, kText, liberationSansPath());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    // The first line reads "glyphs <count> ...": fontTools must see as many glyphs as this parser
    // does.
    EXPECT_EQ(lines.value(0).split(' ').value(1).toInt(), subset->glyphCount());
    for (qsizetype i = 0; i < kText.size(); ++i) {
        const int expected = full->advance(full->glyphFor(kText[i].unicode()));
        // The script prints one line per character of kText, in order, repeats included.
        const QList<QByteArray> fields = lines.value(i + 1).split(' ');
        EXPECT_EQ(fields.value(1).toInt(), expected) << lines.value(i + 1).toStdString();
        // The script prints " same" with its own leading space, so the line splits into code,
        // advance, an empty field, and "same" at index 3.
        EXPECT_EQ(fields.value(3), "same") << lines.value(i + 1).toStdString();
    }
}

TEST(TrueTypeSubset, RefusesDamagedOrForeignFontFilesWithAReason)
{
    const QByteArray good = liberationSans();
    ASSERT_GT(good.size(), 10000);
    const auto patched = [&](qsizetype at, QByteArrayView bytes) {
        QByteArray d = good;
        d.replace(at, bytes.size(), bytes.toByteArray());
        return d;
    };
    // Offset of the first table record's offset field is 12 + 8.
    const struct {
        // PostScript-outline and collection files begin with their own four-byte tags. The other
        // cases keep a good font's start but cut it short, raise the table count at offset 4 to
        // its largest value, or move the first table far past the end.
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"PostScript outlines", QByteArray("OTTO\0\0\0\0\0\0\0\0", 12)},
        {"collection", QByteArray("ttcf\0\0\0\0\0\0\0\0", 12)},
        {"cut after the directory", good.left(400)},
        {"table count past the end", patched(4, QByteArray("\xFF\xFF", 2))},
        {"table offset past the end", patched(20, QByteArray("\x7F\xFF\xFF\xFF", 4))},
    };
    for (const auto &c : cases) {
        QString error;
        // Each damaged or foreign file is refused with a non-empty reason instead of yielding a
        // font.
        EXPECT_FALSE(TrueTypeFont::parse(c.data, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(TrueTypeSubset, GlyphLocationsPastTheOutlinesGiveEmptyGlyphsNotACrash)
{
    QByteArray d = liberationSans();
    // Find "loca" in the directory and point every entry far away.
    const int tables = (uchar(d[4]) << 8) | uchar(d[5]);
    for (int i = 0; i < tables; ++i) {
        // Table records follow the 12-byte header, 16 bytes each: tag at 0, offset at 8 to 11,
        // length at 12 to 15.
        const qsizetype rec = 12 + 16 * i;
        if (d.mid(rec, 4) != "loca")
            continue;
        const qsizetype at = (qsizetype(uchar(d[rec + 8])) << 24) | (uchar(d[rec + 9]) << 16) | (uchar(d[rec + 10]) << 8)
            | uchar(d[rec + 11]);
        // Takes the length from its low two bytes and overwrites at most 4000 bytes with 0xF0, so
        // the glyph offsets point far beyond the outlines.
        const qsizetype length = (uchar(d[rec + 14]) << 8) | uchar(d[rec + 15]);
        for (qsizetype k = at; k < at + std::min<qsizetype>(length, 4000); ++k)
            d[k] = char(0xF0);
    }
    const auto font = TrueTypeFont::parse(d);
    ASSERT_TRUE(font);
    const QByteArray subset = font->subset({U'A', U'ä', U'€'});
    QString error;
    const auto back = TrueTypeFont::parse(subset, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // The character map is untouched, so A still maps to a glyph even though its outline is now
    // empty.
    EXPECT_NE(back->glyphFor(U'A'), 0);
}

TEST(PdfArchive, InvoicePdfPassesTheIndependentCheckers)
{
    QTemporaryDir dir;
    const Archive a = writeArchive(dir, invoiceOptions());
    // An archive file starts with version 1.7 and a binary comment line.
    ASSERT_TRUE(a.bytes.startsWith("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"));

    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), a.path}, QStringLiteral("qpdf"));
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();

    // Every font embedded as a subset with its Unicode map.
    const ToolRun fonts = runTool(QStringLiteral("pdffonts"), {a.path}, kPoppler);
    // pdffonts prints two heading lines, then one row per font.
    const QList<QByteArray> rows = fonts.out.trimmed().split('\n').mid(2);
    EXPECT_EQ(rows.size(), 4) << fonts.out.toStdString();
    for (const QByteArray &row : rows) {
        // Each row must show a six-letter subset tag, the TrueType type, WinAnsi encoding, and yes
        // for both embedded and subset.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+\\s+TrueType\\s+WinAnsi\\s+yes yes"))
                        .match(QString::fromLatin1(row))
                        .hasMatch())
            << row.toStdString();
    }

    const ToolRun list = runTool(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), a.path}, kPoppler);
    EXPECT_TRUE(list.out.contains("1: factur-x.xml")) << list.out.toStdString();
    const QString saved = dir.filePath(QStringLiteral("out.xml"));
    // Saves attachment 1 so its bytes can be compared with what was attached.
    runTool(QStringLiteral("pdfdetach"), {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), saved, a.path},
            kPoppler);
    EXPECT_EQ(readAll(saved), kInvoiceXml);

    const ToolRun text = runTool(QStringLiteral("pdftotext"), {a.path, QStringLiteral("-")}, kPoppler);
    // Text extraction gives back kText whole, so the fonts' Unicode maps cover every character.
    EXPECT_TRUE(QString::fromUtf8(text.out).contains(kText)) << text.out.toStdString();

    // Information dictionary and XMP say the same.
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), a.path}, kPoppler);
    const QString infoText = QString::fromUtf8(info.out);
    EXPECT_TRUE(infoText.contains(QString::fromUtf8("Title:           Rechnung 4711 – Müller"))) << info.out.toStdString();
    EXPECT_TRUE(infoText.contains(QStringLiteral("Subject:         Rechnung (Kopie)")));
    EXPECT_TRUE(infoText.contains(QStringLiteral("PDF version:     1.7")));
    const QByteArray xmp = xmpOf(a.bytes);
    // pdfinfo -isodates gives the creation date in ISO form. Its first 19 characters, the date and
    // the time to the second, must open the XMP CreateDate, whatever zone suffix follows.
    const QString created = QRegularExpression(QStringLiteral("CreationDate:\\s+(\\S+)")).match(infoText).captured(1);
    ASSERT_FALSE(created.isEmpty()) << info.out.toStdString();
    EXPECT_TRUE(xmp.contains("<xmp:CreateDate>" + created.left(19).toLatin1())) << created.toStdString();
}

TEST(PdfArchive, XmpPacketIsWellFormedAndDeclaresEveryExtensionProperty)
{
    QTemporaryDir dir;
    PdfArchiveOptions options = invoiceOptions();
    // XML-special characters in the title test escaping; the reader unescapes them again.
    options.title = QStringLiteral("A & B <C>");
    const Archive a = writeArchive(dir, options);
    const QByteArray xmp = xmpOf(a.bytes);
    ASSERT_FALSE(xmp.isEmpty());
    // The stream is stored as it is, its length exact.
    const qsizetype at = a.bytes.indexOf(xmp);
    // The dictionary text runs from the last "<<" before the packet up to the packet itself. Its
    // /Length must equal the packet size and it must name no /Filter, so the packet is stored
    // uncompressed.
    const QByteArray dict = a.bytes.mid(a.bytes.lastIndexOf("<<", at), at - a.bytes.lastIndexOf("<<", at));
    EXPECT_TRUE(dict.contains("/Type /Metadata /Subtype /XML /Length " + QByteArray::number(xmp.size()) + " >>"))
        << dict.toStdString();
    EXPECT_FALSE(dict.contains("/Filter"));

    QXmlStreamReader xml(xmp);
    QMap<QString, QString> values;
    QSet<QString> declared, used;
    QString fxNamespace, declaredNamespace;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.qualifiedName().toString();
        // Every element with the fx prefix records its local name as used, along with its
        // namespace URI.
        if (name.startsWith(u"fx:")) {
            used.insert(xml.name().toString());
            fxNamespace = xml.namespaceUri().toString();
        }
        // Only the first rdf:li is read, because once it is stored, values contains that name.
        const bool firstListItem = name == u"rdf:li" && !values.contains(name);
        if (name == u"pdfaid:part" || name == u"pdfaid:conformance" || name == u"pdfaProperty:name"
            || name == u"pdfaSchema:namespaceURI" || name == u"fx:DocumentFileName" || firstListItem) {
            // Reads the element's text and moves past it. Declared property names and the schema
            // namespace go to their own holders; the other names keep their first value.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (name == u"pdfaProperty:name")
                declared.insert(text);
            else if (name == u"pdfaSchema:namespaceURI")
                declaredNamespace = text;
            else if (!values.contains(name))
                values[name] = text;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(values[QStringLiteral("pdfaid:part")], QStringLiteral("3"));
    EXPECT_EQ(values[QStringLiteral("pdfaid:conformance")], QStringLiteral("B"));
    EXPECT_EQ(values[QStringLiteral("fx:DocumentFileName")], QStringLiteral("factur-x.xml"));
    EXPECT_EQ(values[QStringLiteral("rdf:li")], QStringLiteral("A & B <C>"));  // the title, first of the lists
    EXPECT_EQ(used, (QSet<QString>{QStringLiteral("DocumentType"), QStringLiteral("DocumentFileName"),
                                   QStringLiteral("Version"), QStringLiteral("ConformanceLevel")}));
    // Every property used is declared, and no declared property goes unused.
    EXPECT_EQ(declared, used);
    EXPECT_EQ(declaredNamespace, fxNamespace);
}

// The PDF/A rule behind this: the widths a font dictionary gives must be
// those of the embedded program's glyphs, checked here with another reader.
TEST(PdfArchive, FontWidthsAgreeWithTheEmbeddedPrograms)
{
    QTemporaryDir dir;
    const Archive a = writeArchive(dir, invoiceOptions());
    // Stream data is inline and decoded, so the embedded font program comes out as plain base64 of
    // the font file.
    const ToolRun json = runTool(QStringLiteral("qpdf"),
                                 {QStringLiteral("--json"), QStringLiteral("--json-stream-data=inline"),
                                  QStringLiteral("--decode-level=generalized"), a.path},
                                 QStringLiteral("qpdf"));
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // The second entry of the "qpdf" array maps "obj:" plus an object reference to that object;
    // only fonts are examined.
    const QJsonObject objects = QJsonDocument::fromJson(json.out)[QStringLiteral("qpdf")][1].toObject();
    int checked = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject font = it.value()[QStringLiteral("value")].toObject();
        if (font[QStringLiteral("/Type")].toString() != u"/Font")
            continue;
        const QString descriptorRef = font[QStringLiteral("/FontDescriptor")].toString();
        // The descriptor may be inline or referenced.
        const QJsonObject descriptor = font[QStringLiteral("/FontDescriptor")].isObject()
            ? font[QStringLiteral("/FontDescriptor")].toObject()
            : objects[QStringLiteral("obj:") + descriptorRef][QStringLiteral("value")].toObject();
        const QString fileRef = descriptor[QStringLiteral("/FontFile2")].toString();
        ASSERT_FALSE(fileRef.isEmpty());
        const QByteArray program = QByteArray::fromBase64(
            objects[QStringLiteral("obj:") + fileRef][QStringLiteral("stream")][QStringLiteral("data")].toString().toLatin1());
        const QString path = dir.filePath(QStringLiteral("f%1.ttf").arg(checked));
        ASSERT_TRUE(writeFile(path, program));
        const int first = font[QStringLiteral("/FirstChar")].toInt();
        const QJsonArray widths = font[QStringLiteral("/Widths")].toArray();
        ASSERT_FALSE(widths.isEmpty());
        QString characters;
        // Each code from FirstChar on becomes its Unicode character through CP1252, which
        // fontTools then looks up in the embedded program.
        for (int code = first; code < first + int(widths.size()); ++code)
            characters += morvane::base::Cp1252::toUnicode(static_cast<unsigned char>(code));
        const ToolRun run = fontToolsAdvances(path, characters);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        const QList<QByteArray> head = lines.value(0).split(' ');
        const double upem = head.value(2).toDouble();
        const int missing = head.value(3).toInt();
        for (qsizetype i = 0; i < widths.size(); ++i) {
            const int advance = lines.value(i + 1).split(' ').value(1).toInt();
            // The width in thousandths of an em, rounded; an unmapped code takes the missing
            // glyph's advance. Example: an advance of 1139 at 2048 units per em gives 556.
            const int expected = int(std::lround((advance < 0 ? missing : advance) * 1000.0 / upem));
            EXPECT_NEAR(widths[i].toInt(), expected, 1) << "code " << first + i << " in " << it.key().toStdString();
        }
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

TEST(PdfArchive, DefaultOptionsLeaveThePlainFileAndArchiveTextShowsNoMissingGlyph)
{
    QTemporaryDir dir;
    const Archive plain = writeArchive(dir, PdfArchiveOptions{}, "plain.pdf");
    // Default options write PDF 1.3 with the first object right after the header and no binary
    // comment line.
    ASSERT_TRUE(plain.bytes.startsWith("%PDF-1.3\n1 0 obj\n"));
    // None of the archive-only entries appears in the plain file.
    for (const char *absent : {"/Info", "/FontFile2", "/Metadata", "/AF", "/Names"})
        EXPECT_FALSE(plain.bytes.contains(absent)) << absent;
    // The plain file names the bold face by family with ",Bold" instead of embedding it.
    EXPECT_TRUE(plain.bytes.contains("/BaseFont /Arial,Bold\n"));

    // A tab would reach the missing glyph, which an archive file must not
    // show: it becomes a space there, and a viewer renders it cleanly.
    const Archive archive = writeArchive(dir, invoiceOptions());
    const ToolRun text = runTool(QStringLiteral("pdftotext"), {archive.path, QStringLiteral("-")}, kPoppler);
    // The tab came out as a space.
    EXPECT_TRUE(text.out.contains("Tab here")) << text.out.toStdString();
    QTemporaryDir out;
    const ToolRun draw = runTool(QStringLiteral("mutool"),
                                 {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("36"),
                                  QStringLiteral("-o"), out.filePath(QStringLiteral("p%d.png")), archive.path},
                                 QStringLiteral("mupdf-tools"));
    EXPECT_EQ(draw.exitCode, 0);
    QStringList complaints = QString::fromUtf8(draw.err).split(u'\n', Qt::SkipEmptyParts);
    // The only complaint allowed is mutool's note that it lacks ICC support; any other line on
    // stderr fails the test.
    complaints.removeIf([](const QString &l) { return l.contains(QStringLiteral("ICC support is not available")); });
    EXPECT_TRUE(complaints.isEmpty()) << draw.err.toStdString();
}

TEST(PdfArchive, AttachmentsAreListedInNameOrderAndComeBackExactly)
{
    QTemporaryDir dir;
    PdfArchiveOptions options;  // attachments alone, no archive profile
    // Fields in order: file name, data, MIME type, relationship, and two left empty.
    PdfAttachment second{QString::fromUtf8("Übersicht.csv"), QByteArray("a;b\r\n1;2\r\n"), "text/csv", "Data", {}, {}};
    PdfAttachment first{QStringLiteral("factur-x.xml"), kInvoiceXml, "text/xml", "Alternative", {}, {}};
    // 70000 bytes following i * 7 mod 251, zeros included, to show that binary data survives.
    QByteArray binary(70000, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7 % 251);
    PdfAttachment third{QStringLiteral("anlage.bin"), binary, "", "Supplement", {}, {}};  // type not known
    // Given out of order: pdfdetach must list them sorted by name, so Übersicht.csv comes last.
    options.attachments = {second, first, third};
    const Archive a = writeArchive(dir, options);
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), a.path}, QStringLiteral("qpdf")).exitCode, 0);
    const ToolRun list = runTool(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), a.path}, kPoppler);
    EXPECT_EQ(list.out, QString::fromUtf8("3 embedded files\n1: anlage.bin\n2: factur-x.xml\n3: Übersicht.csv\n").toUtf8());
    // Expected contents in the listed order, not the order given.
    const QByteArray expected[] = {binary, kInvoiceXml, second.data};
    for (int n = 1; n <= 3; ++n) {
        const QString out = dir.filePath(QStringLiteral("x%1").arg(n));
        runTool(QStringLiteral("pdfdetach"), {QStringLiteral("-save"), QString::number(n), QStringLiteral("-o"), out, a.path},
                kPoppler);
        EXPECT_EQ(readAll(out), expected[n - 1]) << n;
    }
    EXPECT_TRUE(a.bytes.contains("/AFRelationship /Alternative"));
    // A slash in a MIME type is written as #2F inside a PDF name, and the attachment with no type
    // gets application/octet-stream.
    EXPECT_TRUE(a.bytes.contains("/Subtype /text#2Fxml"));
    EXPECT_TRUE(a.bytes.contains("/Subtype /application#2Foctet-stream"));
    // Without the archive profile nothing is embedded that was not asked for.
    EXPECT_FALSE(a.bytes.contains("/FontFile2"));
    EXPECT_FALSE(a.bytes.contains("/OutputIntents"));
}

TEST(PdfArchive, ColourProfileIsReadAsSrgbByAColourEngine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("srgb.icc"));
    // Writes the profile the archive embeds to a file, so the colour engine can open it.
    ASSERT_TRUE(writeFile(path, archive::srgbIccProfile()));
    // Colours through the built-in sRGB of lcms and back through ours come
    // back as they went in when both describe the same space.
    const QString script = QStringLiteral(
        "import sys\n"
        "from PIL import Image, ImageCms\n"
        "ours = ImageCms.getOpenProfile(sys.argv[1])\n"
        "print(ImageCms.getProfileDescription(ours).strip())\n"
        "t = ImageCms.buildTransform(ImageCms.createProfile('sRGB'), ours, 'RGB', 'RGB', ImageCms.Intent.RELATIVE_COLORIMETRIC)\n"
        "for rgb in [(200, 100, 50), (10, 240, 128), (255, 255, 255), (0, 0, 0), (128, 128, 128)]:\n"
        "    out = ImageCms.applyTransform(Image.new('RGB', (1, 1), rgb), t).getpixel((0, 0))\n"
        "    print(max(abs(a - b) for a, b in zip(rgb, out)))\n");
    // The script prints the profile's description, then for five colours the largest channel
    // difference after converting from the engine's own sRGB into this profile.
    const ToolRun run = runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path}, QStringLiteral("python3-pil"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    // The description plus five differences.
    ASSERT_EQ(lines.size(), 6) << run.out.toStdString();
    EXPECT_EQ(lines[0], "sRGB IEC61966-2.1");
    // At most 2 levels per channel, so the profile describes sRGB.
    for (int i = 1; i < 6; ++i)
        EXPECT_LE(lines[i].toInt(), 2) << i;
}

TEST(PdfArchive, AFaceThatCannotBeEmbeddedFailsTheFileAndNamesTheFont)
{
    // Z003 of the URW set exists only with PostScript outlines.
    FontMetrics metrics;
    const QString file = metrics.face(QStringLiteral("Z003"), false, true).file;
    // If the face resolves to a .ttf file, the test cannot show the failure, so it stops and names
    // the package to install.
    ASSERT_FALSE(file.endsWith(QStringLiteral(".ttf"), Qt::CaseInsensitive))
        << "Z003 resolves to " << file.toStdString() << ": apt-get install -y fonts-urw-base35";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.pdf"));
    PdfCanvas pdf;
    pdf.setArchiveOptions(invoiceOptions());
    ASSERT_TRUE(pdf.beginDoc(path));
    pdf.setFont(Font{QStringLiteral("Z003"), 12, false, true});
    pdf.textOut(10, 10, QStringLiteral("Unterschrift"));
    const PdfCanvas::Result result = pdf.endDoc();
    // endDoc fails, its error names the face, and no file is left at the path.
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("Z003"))) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// A four-glyph font: "A" and "B" squares, "ä" a composite of both, and a
// full-range character map that also sends U+1F600 to "B".
TEST(TrueTypeSubset, CompositesBringTheirPartsRenumberedAndTheFullRangeMapIsRead)
{
    const QString path = QStringLiteral(MORVANE_SOURCE_DIR "/tests/core/printing/data/composite_cmap12.ttf");
    const auto font = TrueTypeFont::parse(readAll(path));
    ASSERT_TRUE(font);
    // Four glyphs, glyph 0 (the missing glyph) included.
    ASSERT_EQ(font->glyphCount(), 4);
    EXPECT_EQ(font->glyphFor(U'A'), 1);
    // U+1F600 lies beyond 16 bits, so this lookup goes through the full-range map to B's glyph 2.
    EXPECT_EQ(font->glyphFor(U'\U0001F600'), 2);
    EXPECT_EQ(font->glyphFor(U'C'), 0);
    EXPECT_EQ(font->postScriptName(), "Fuzz-Regular");

    // Traced: ä alone keeps glyph 0, ä, A and B, which makes 4. B alone keeps glyph 0 and B, which
    // makes 2. An empty list keeps only glyph 0.
    const struct {
        std::vector<char32_t> chars;
        int glyphs;  // in the subset, the missing glyph included
    } cases[] = {
        {{U'ä'}, 4},                 // the composite pulls in both parts
        {{U'B', U'ä', U'A'}, 4},     // parts already kept are not doubled
        {{U'B'}, 2},
        {{U'\U0001F600'}, 1},        // beyond the 16-bit map: not carried
        {{}, 1},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QByteArray bytes = font->subset(c.chars);
        const auto subset = TrueTypeFont::parse(bytes);
        ASSERT_TRUE(subset);
        EXPECT_EQ(subset->glyphCount(), c.glyphs) << c.chars.size();
        QString text;
        // Only BMP characters go to fontTools, which reads the 16-bit (3, 1) map. The emoji case
        // and the empty case skip the outline check.
        for (const char32_t ch : c.chars)
            if (ch <= 0xFFFF)
                text += QChar(char16_t(ch));
        if (text.isEmpty())
            continue;
        const QString out = dir.filePath(QStringLiteral("s.ttf"));
        ASSERT_TRUE(writeFile(out, bytes));
        const ToolRun run = fontToolsAdvances(out, text, path);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("differs")) << run.out.toStdString();
        // Exactly one " same" for each character checked.
        EXPECT_EQ(run.out.count(" same"), text.size()) << run.out.toStdString();
    }
}
