/*
 * Writes a PDF file from canvas drawing calls and keeps the whole file in memory until endDoc.
 * beginDoc checks the target and opens the first page. Drawing calls append operators to the
 * current page's content stream, while fonts and images are only collected by number and written
 * at the end. As each page ends, its content and its length become two numbered objects, so object
 * numbers and byte offsets grow in file order. endDoc plans the numbers of everything still to
 * come, writes those objects and the cross-reference table, and writes the file only if no failure
 * was recorded.
 */
#include "core/printing/pdf_canvas.h"

#include "core/base/atomic_file.h"
#include "core/base/cp1252.h"
#include "core/printing/font_metrics.h"
#include "core/printing/pdf_archive.h"
#include "core/printing/picture.h"
#include "core/printing/picture_jpeg_codec.h"
#include "core/printing/truetype_subset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvane::printing {

namespace {

// JPEG quality for each newly stored picture; pictures that JPEG cannot hold are kept lossless
// instead.
constexpr int kJpegQuality = 90;

// Decimal with up to three places, no exponent, "." whatever the locale.
QByteArray num(double v)
{
    // Whole numbers print without a point. Other values are rounded to three places and lose their
    // trailing zeros: e.g. 12.5 gives "12.500", then "12.5", and -0.0004 gives "-0.000", then
    // "-0", which becomes "0".
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QByteArray::number(qint64(v));
    QByteArray s = QByteArray::number(v, 'f', 3);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s == "-0" ? QByteArray("0") : s;
}

QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}

// Compresses at zlib's default level into a buffer of zlib's worst-case size, then trims it. A
// failed allocation or a zlib error gives nullopt, which callers turn into a recorded failure.
std::optional<QByteArray> deflate(QByteArrayView data)
{
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out;
    try {
        out.resize(qsizetype(length));
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(data.data()),
                  uLong(data.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return std::nullopt;
    out.resize(qsizetype(length));
    return out;
}

// Dash arrays for the pen styles, in points. Clear gives an empty result, and applyStroke never
// asks for it.
QByteArray dashPattern(PenStyle style)
{
    switch (style) {
    case PenStyle::Solid:
        return "[ ] 0 d";
    case PenStyle::Dash:
        return "[3] 0 d";
    case PenStyle::Dot:
        return "[1] 0 d";
    case PenStyle::DashDot:
        return "[3 1 1 1] 0 d";
    case PenStyle::DashDotDot:
        return "[3 1 1 1 1 1] 0 d";
    case PenStyle::Clear:
        break;
    }
    return {};
}

}  // namespace

// The default constructor owns its metrics object; the other borrows one, which must outlive the
// canvas.
PdfCanvas::PdfCanvas() : ownMetrics_(std::make_unique<FontMetrics>()), metrics_(ownMetrics_.get()) {}

PdfCanvas::PdfCanvas(FontMetrics &metrics) : metrics_(&metrics) {}

PdfCanvas::~PdfCanvas() = default;

// Takes effect when the current page ends, because endPage records the size; a change made
// mid-page applies to that whole page.
void PdfCanvas::setPageSize(Size points)
{
    pageWidth_ = points.width;
    pageHeight_ = points.height;
}

// Converts printer dots to points (1/72 inch), truncating; e.g. 4960 × 7016 dots at 600 dpi give
// 595 × 841. Invalid input falls back to that same size, and each side is capped at 14400 points.
Size PdfCanvas::pageSizeFromPrinter(Size dots, int dpiX, int dpiY)
{
    if (dpiX <= 0 || dpiY <= 0 || dots.width <= 0 || dots.height <= 0)
        return {595, 841};
    // 200 inches, the largest page PDF readers accept.
    constexpr qint64 kLargest = 14400;
    return {int(std::min(kLargest, qint64(dots.width) * 72 / dpiX)),
            int(std::min(kLargest, qint64(dots.height) * 72 / dpiY))};
}

// Makes bytes usable after "/" in a name. Printable ASCII other than the delimiters stays as it
// is; anything else becomes "#" and two upper-case hex digits, e.g. a space gives "#20" and "/"
// gives "#2F". NUL bytes are dropped.
QByteArray PdfCanvas::escapeName(QByteArrayView bytes)
{
    static const QByteArray delimiters("#%()/<>[]{}");
    QByteArray name;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            continue;
        if (c >= 33 && c <= 126 && !delimiters.contains(char(c)))
            name += char(c);
        else
            name += '#' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return name;
}

// The name a viewer uses to find an installed TrueType face, with the style after a comma; e.g.
// family "Arial", bold and italic, gives "Arial,BoldItalic".
QByteArray PdfCanvas::pdfFontName(const QString &family, bool bold, bool italic)
{
    QByteArray name = escapeName(base::Cp1252::encode(family));
    if (bold && italic)
        name += ",BoldItalic";
    else if (italic)
        name += ",Italic";
    else if (bold)
        name += ",Bold";
    return name;
}

// Red, green and blue as fractions from 0 to 1 with up to 15 significant digits; e.g. 255 gives
// "1" and 0 gives "0".
QByteArray PdfCanvas::colorOperands(Color color)
{
    QByteArray s;
    for (const std::uint8_t c : {color.r, color.g, color.b}) {
        if (!s.isEmpty())
            s += ' ';
        s += QByteArray::number(c / 255.0, 'g', 15);
    }
    return s;
}

namespace {

// Escapes bytes for a literal string. Backslash and parentheses get a backslash, common controls
// their letter escapes, and other codes below 32 three octal digits (0x01 gives "\001"). Bytes
// from 128 up pass unchanged.
QByteArray escapeBytes(QByteArrayView bytes)
{
    QByteArray out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 32)
                out += '\\' + QByteArray::number(c, 8).rightJustified(3, '0');
            else
                out += ch;
        }
    }
    return out;
}

// The codes an archive file may show: every one must name a glyph, so
// control characters become spaces and the five codes WinAnsi leaves
// undefined become "?", as any other character the code page lacks.
QByteArray archiveCodes(const QString &text)
{
    QByteArray codes = base::Cp1252::encode(text);
    for (char &ch : codes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32)
            ch = ' ';
        else if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            ch = '?';
    }
    return codes;
}

}  // namespace

// Text as WinAnsi bytes for a non-archive file, where no code set is tracked.
QByteArray PdfCanvas::escapeText(const QString &text)
{
    return escapeBytes(base::Cp1252::encode(text));
}

// ---------------------------------------------------------------- document

bool PdfCanvas::beginDoc(const QString &path)
{
    // Discards any document still open, so a canvas can be reused; if a check below fails, the
    // canvas stays closed.
    abort();
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir() || (target.exists() && !target.isWritable()))
        return false;
    // The file itself is written at the end; prove now that it can be, so
    // the caller can say so before anything is laid out.
    QTemporaryFile probe(QDir(target.absolutePath()).filePath(QStringLiteral(".pdfprobe-XXXXXX")));
    if (!probe.open())
        return false;
    probe.close();

    path_ = target.absoluteFilePath();
    failure_.clear();
    // The pending archive options apply to the whole document; later changes wait for the next
    // beginDoc.
    archive_ = nextArchive_;
    created_ = QDateTime::currentDateTimeUtc();
    // Keeps whole seconds, all that either date form writes, so every date in the file comes from
    // one value.
    created_.setTime(QTime(created_.time().hour(), created_.time().minute(), created_.time().second()));
    // Archive files need 1.7 features (/AF, output intents); the comment of
    // high bytes tells transfer programs the file is binary.
    out_ = extended() ? QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n") : QByteArray("%PDF-1.3\n");
    offsets_.clear();
    pages_.clear();
    fonts_.clear();
    fontCodes_.clear();
    images_.clear();
    imageByDigest_.clear();
    // Object 1 is the procedure set that every page's resources refer to as "1 0 R", so page
    // content objects start at 2.
    beginObject();
    out_ += "[/PDF /Text /ImageB /ImageC /ImageI]\nendobj\n";
    open_ = true;
    // An open document always has a current page; the next page starts only with newPage.
    beginPage();
    return true;
}

void PdfCanvas::abort()
{
    open_ = false;
    out_.clear();
    content_.clear();
    offsets_.clear();
    pages_.clear();
    fonts_.clear();
    fontCodes_.clear();
    images_.clear();
    imageByDigest_.clear();
}

// Any archive setting, even a single text field, switches to the 1.7 header and adds the
// information dictionary. Only pdfA3 adds the metadata, the colour profile and embedded font
// programs.
bool PdfCanvas::extended() const
{
    return archive_.pdfA3 || !archive_.attachments.empty() || !archive_.title.isEmpty() || !archive_.author.isEmpty()
        || !archive_.subject.isEmpty() || !archive_.creator.isEmpty();
}

// Keeps only the first reason; endDoc reports it and writes nothing.
void PdfCanvas::fail(const QString &reason)
{
    if (failure_.isEmpty())
        failure_ = reason;
}

// Numbers objects from 1 in the order they start and records each start's byte offset for the
// cross-reference table, so objects must be written one after another, never interleaved.
int PdfCanvas::beginObject()
{
    offsets_.push_back(out_.size());
    const int number = int(offsets_.size());
    out_ += num(qint64(number)) + " 0 obj\n";
    return number;
}

// A content stream starts with the default graphics state, so the cached pen, fill colour and font
// are forgotten and emitted again on first use.
void PdfCanvas::beginPage()
{
    content_.clear();
    stroke_.reset();
    fill_.reset();
    fontNr_ = 0;
    fontSize_ = 0;
}

// Writes the page's compressed content as object n and its byte length as object n+1, which the
// stream refers to ahead as "n+1 0 R". Only pages are written before endDoc, so page i (from 0)
// gets content object 2 + 2i, and endDoc relies on that.
void PdfCanvas::endPage()
{
    std::optional<QByteArray> packed = deflate(content_);
    if (!packed) {
        // The page becomes empty but keeps its two objects, so the numbering stays intact.
        fail(QStringLiteral("not enough memory to compress page %1").arg(pages_.size() + 1));
        packed = QByteArray();
    }
    const int n = beginObject();
    out_ += "<< /Length " + num(qint64(n + 1)) + " 0 R /Filter /FlateDecode >>\nstream\n";
    out_ += *packed;
    out_ += "\nendstream\nendobj\n";
    beginObject();
    out_ += num(qint64(packed->size())) + "\nendobj\n";
    pages_.push_back({pageWidth_, pageHeight_});
    content_.clear();
}

// Ignored while no document is open.
void PdfCanvas::newPage()
{
    if (!open_)
        return;
    endPage();
    beginPage();
}

// Builds the subset of one face for the WinAnsi codes set in codes. Each code is mapped to its
// Unicode character, and the first and last used codes bound the width table; e.g. the text "AB"
// gives FirstChar 65, LastChar 66 and two widths. A refusal records a failure and returns nullopt,
// leaving *program empty.
std::optional<PdfCanvas::EmbeddedFont> PdfCanvas::embedFont(const FontKey &font, const std::bitset<256> &codes,
                                                            QByteArray *program)
{
    const FaceMetrics &m = metrics_->face(font.family, font.bold, font.italic);
    const auto refuse = [&](const QString &why) -> std::optional<EmbeddedFont> {
        fail(QStringLiteral("the font \"%1\" cannot be embedded: %2").arg(font.family, why));
        return std::nullopt;
    };
    if (m.file.isEmpty())
        return refuse(QStringLiteral("no font file found"));
    QFile file(m.file);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    QString error;
    const std::optional<TrueTypeFont> face = TrueTypeFont::parse(file.readAll(), &error);
    if (!face)
        return refuse(error);
    if (!face->mayEmbed())
        return refuse(QStringLiteral("its licence does not allow embedding"));

    EmbeddedFont e;
    std::vector<char32_t> characters;
    for (int code = 0; code < 256; ++code) {
        if (!codes[std::size_t(code)])
            continue;
        characters.push_back(base::Cp1252::toUnicode(static_cast<unsigned char>(code)).unicode());
        if (!e.firstChar)
            e.firstChar = code;
        e.lastChar = code;
    }
    *program = face->subset(characters);
    // Codes in the range that the text does not show reach the subset's
    // missing glyph: their width is that glyph's, so the table and the
    // embedded program agree everywhere.
    const int missing = int(std::lround(face->advance(0) * 1000.0 / face->unitsPerEm()));
    for (int code = e.firstChar; code <= e.lastChar; ++code)
        e.widths.push_back(codes[std::size_t(code)] ? m.widths[std::size_t(code)] : missing);
    // Six letters from the glyph set, the same for the same text.
    const QByteArray digest = QCryptographicHash::hash(*program, QCryptographicHash::Sha1);
    // Each letter is one digest byte modulo 26, so the prefix uses only A–Z.
    for (int i = 0; i < 6; ++i)
        e.baseName += char('A' + static_cast<unsigned char>(digest[i]) % 26);
    e.baseName += '+' + face->postScriptName();
    return e;
}

// Builds the font dictionary with its descriptor inline. When embedded is set, it points at the
// program object fontFile and lists widths only for the subset's range; otherwise it lists codes
// 32–255. Widths are written 16 to a line.
QByteArray PdfCanvas::fontObject(const FontKey &font, const EmbeddedFont *embedded, qint64 fontFile)
{
    const FaceMetrics &m = metrics_->face(font.family, font.bold, font.italic);
    const QByteArray name = embedded ? embedded->baseName : pdfFontName(font.family, font.bold, font.italic);
    // The flags sum descriptor bits: 1 fixed pitch, 2 serif, 32 non-symbolic, 64 italic and 1<<18
    // force bold; e.g. a bold italic serif face gives 262242.
    int flags = 32;  // non-symbolic: the WinAnsi codes name the glyphs
    if (m.fixedPitch)
        flags |= 1;
    if (m.serif)
        flags |= 2;
    if (font.italic || m.italicAngle != 0)
        flags |= 64;
    // Viewers without the face pick a bold substitute by this flag; the
    // name alone does not say it for "Arial Black".
    if (font.bold || m.bold)
        flags |= 1 << 18;
    QByteArray s = "<<\n/Type /Font\n/Subtype /TrueType\n/Encoding /WinAnsiEncoding\n/BaseFont /" + name + "\n";
    s += "/FontDescriptor <</Type/FontDescriptor/FontName/" + name + "/FontBBox[" + num(qint64(m.bboxLeft)) + ' '
        + num(qint64(m.bboxBottom)) + ' ' + num(qint64(m.bboxRight)) + ' ' + num(qint64(m.bboxTop)) + "]/Flags "
        + num(qint64(flags)) + "/Ascent " + num(qint64(m.ascent)) + "/Descent " + num(qint64(m.descent))
        + "/CapHeight " + num(qint64(m.capHeight)) + "/StemV " + num(qint64(font.bold || m.bold ? 120 : 80))
        + "/ItalicAngle " + num(qint64(m.italicAngle))
        + (embedded ? "/FontFile2 " + num(fontFile) + " 0 R>>\n" : QByteArray(">>\n"));
    if (embedded) {
        s += "/FirstChar " + num(qint64(embedded->firstChar)) + "\n/LastChar " + num(qint64(embedded->lastChar))
            + "\n/Widths [";
        for (std::size_t i = 0; i < embedded->widths.size(); ++i) {
            s += num(qint64(embedded->widths[i]));
            s += (i % 16 == 15) ? '\n' : ' ';
        }
        s += "]\n>>\nendobj\n";
        return s;
    }
    // Every code a WinAnsi string can hold, whatever the face's own range.
    s += "/FirstChar 32\n/LastChar 255\n/Widths [";
    for (int code = 32; code < 256; ++code) {
        s += num(qint64(m.widths[code]));
        s += (code % 16 == 15) ? '\n' : ' ';
    }
    s += "]\n>>\nendobj\n";
    return s;
}

// Closes the last page and writes every collected object in the order whose numbers are computed
// below, then the cross-reference table and the trailer. The file is written only when nothing
// failed; either way the canvas is closed and emptied afterwards.
PdfCanvas::Result PdfCanvas::endDoc()
{
    if (!open_)
        return {false, QStringLiteral("no PDF document is open")};
    endPage();

    const qint64 pageCount = qint64(pages_.size());
    // Archive files carry each font's program, written ahead of the fonts so
    // these keep consecutive numbers.
    std::vector<std::optional<EmbeddedFont>> embedded(fonts_.size());
    std::vector<qint64> fontFiles(fonts_.size());
    // A refused font still gets its program object, empty, so the numbers stay as planned; the
    // recorded failure keeps the file from being written.
    if (archive_.pdfA3) {
        for (std::size_t f = 0; f < fonts_.size(); ++f) {
            QByteArray program;
            embedded[f] = embedFont(fonts_[f], fontCodes_[f], &program);
            fontFiles[f] = beginObject();
            writeStream("/Length1 " + num(qint64(program.size())), program);
        }
    }
    // Fonts are numbered consecutively from here to match /F1, /F2… in the resources: font f+1 is
    // object firstFont + f.
    const qint64 firstFont = qint64(offsets_.size()) + 1;
    for (std::size_t f = 0; f < fonts_.size(); ++f) {
        beginObject();
        out_ += fontObject(fonts_[f], embedded[f] ? &*embedded[f] : nullptr, fontFiles[f]);
    }
    // The number plan after the fonts is the page tree at tree, pages from tree+1 to
    // tree+pageCount, the catalog, the outlines, then images from tree+pageCount+3. E.g. with 2
    // pages and no fonts: tree 6, pages 7–8, catalog 9, outlines 10, first image 11.
    const qint64 tree = qint64(offsets_.size()) + 1;
    const qint64 firstImage = tree + pageCount + 3;

    beginObject();
    out_ += "<<\n/Type /Pages\n/Count " + num(pageCount) + "\n/Kids [";
    for (qint64 i = 0; i < pageCount; ++i)
        out_ += num(tree + 1 + i) + (i + 1 < pageCount ? " 0 R " : " 0 R]\n");
    out_ += ">>\nendobj\n";

    // One resource dictionary lists every image and font of the document and is repeated on each
    // page.
    QByteArray resources = "/Resources <</XObject << ";
    for (qsizetype j = 0; j < qsizetype(images_.size()); ++j)
        resources += "/Im" + num(qint64(j)) + ' ' + num(firstImage + j) + " 0 R";
    resources += " >>\n/Font << ";
    for (qsizetype f = 0; f < qsizetype(fonts_.size()); ++f)
        resources += "/F" + num(qint64(f + 1)) + ' ' + num(firstFont + f) + " 0 R";
    resources += ">> /ProcSet 1 0 R\n>>\n";
    for (qint64 i = 0; i < pageCount; ++i) {
        const Size size = pages_[std::size_t(i)];
        beginObject();
        out_ += "<<\n/Type /Page\n/Parent " + num(tree) + " 0 R\n" + resources;
        // E.g. a 595 × 841 point page gives [0 0 594 840].
        out_ += "/MediaBox [0 0 " + num(qint64(size.width) - 1) + ' ' + num(qint64(size.height) - 1) + "]\n";
        // The content object of page i, as endPage numbered it.
        out_ += "/Contents " + num(2 + 2 * i) + " 0 R\n>>\nendobj\n";
    }
    const int root = beginObject();
    out_ += "<<\n/Type /Catalog\n/Pages " + num(tree) + " 0 R\n/Outlines " + num(tree + pageCount + 2) + " 0 R\n";
    // The archive objects follow the images; their numbers are known now.
    const qint64 archiveFirst = firstImage + qint64(images_.size());
    std::vector<PdfAttachment> attachments = archive_.attachments;
    // An embedded-file name tree needs its keys in sorted order; sorting by the encoded string
    // gives the tree and the /AF array the same order.
    std::sort(attachments.begin(), attachments.end(), [](const PdfAttachment &a, const PdfAttachment &b) {
        return archive::pdfTextString(a.fileName) < archive::pdfTextString(b.fileName);
    });
    // The archive objects are, with pdfA3, the metadata then the colour profile; next two objects
    // per attachment, file specification then data; the information dictionary comes last.
    // writeArchiveObjects must write them in exactly this order.
    const qint64 metadataNr = archiveFirst;
    const qint64 firstAttachment = archiveFirst + (archive_.pdfA3 ? 2 : 0);
    const qint64 infoNr = firstAttachment + 2 * qint64(attachments.size());
    if (archive_.pdfA3) {
        out_ += "/Metadata " + num(metadataNr) + " 0 R\n";
        out_ += "/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1)"
                " /RegistryName (http://www.color.org) /Info (sRGB IEC61966-2.1) /DestOutputProfile "
            + num(metadataNr + 1) + " 0 R >>]\n";
    }
    if (!attachments.empty()) {
        QByteArray names, af;
        for (qsizetype a = 0; a < qsizetype(attachments.size()); ++a) {
            const QByteArray ref = num(firstAttachment + 2 * a) + " 0 R";
            names += archive::pdfTextString(attachments[std::size_t(a)].fileName) + ' ' + ref + ' ';
            af += ref + ' ';
        }
        names.chop(1);
        af.chop(1);
        out_ += "/Names << /EmbeddedFiles << /Names [" + names + "] >> >>\n/AF [" + af + "]\n";
    }
    out_ += ">>\nendobj\n";
    beginObject();
    out_ += "<<\n/Type /Outlines\n/Count 0\n>>\nendobj\n";

    for (const StoredImage &image : images_) {
        beginObject();
        out_ += "<< /Type /XObject /Subtype /Image /Width " + num(qint64(image.width)) + " /Height "
            + num(qint64(image.height)) + " /BitsPerComponent 8 /ColorSpace "
            + (image.gray ? "/DeviceGray" : "/DeviceRGB") + " /Length " + num(qint64(image.data.size()))
            + (image.jpeg ? " /Filter /DCTDecode" : " /Filter /FlateDecode") + " >>\nstream\n";
        out_ += image.data;
        out_ += "\nendstream\nendobj\n";
    }
    if (extended())
        writeArchiveObjects(attachments);

    // Entry 0 heads the free list, and each offset is ten digits, so every entry line is the fixed
    // 20 bytes the table format requires.
    const qsizetype xref = out_.size();
    const qint64 objects = qint64(offsets_.size()) + 1;
    out_ += "xref\n0 " + num(objects) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets_)
        out_ += num(qint64(offset)).rightJustified(10, '0') + " 00000 n \n";
    // Seventeen random bytes, 34 hex digits, serve as both identifiers of the newly created file.
    QByteArray id(17, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(id.data()), 4);
    id[16] = char(QRandomGenerator::system()->bounded(256));
    const QByteArray hexId = id.toHex().toUpper();
    out_ += "trailer\n<<\n/Size " + num(objects) + "\n/Root " + num(qint64(root)) + " 0 R\n";
    if (extended())
        out_ += "/Info " + num(infoNr) + " 0 R\n";
    out_ += "/ID [ <" + hexId + "><" + hexId + "> ]\n>>\nstartxref\n" + num(qint64(xref)) + "\n%%EOF";

    Result result;
    if (!failure_.isEmpty()) {
        result.error = failure_;
    } else {
        // The writer's error text, if any, becomes the result's.
        const base::AtomicFile::Result written = base::AtomicFile::write(path_, out_);
        result.ok = written.ok;
        result.error = written.error;
    }
    // Frees the buffers; a second endDoc then answers that no document is open.
    abort();
    return result;
}

// Appends a compressed stream after an object header the caller has already begun. Entries come
// before /Length; e.g. "/N 3" gives "<< /N 3 /Length … /Filter /FlateDecode >>".
void PdfCanvas::writeStream(const QByteArray &entries, QByteArrayView data)
{
    std::optional<QByteArray> packed = deflate(data);
    if (!packed) {
        fail(QStringLiteral("not enough memory to compress the file's parts"));
        packed = QByteArray();
    }
    out_ += "<< " + entries + (entries.isEmpty() ? "" : " ") + "/Length " + num(qint64(packed->size()))
        + " /Filter /FlateDecode >>\nstream\n";
    out_ += *packed;
    out_ += "\nendstream\nendobj\n";
}

void PdfCanvas::writeArchiveObjects(const std::vector<PdfAttachment> &attachments)
{
    const QByteArray producer = "Morvane";
    if (archive_.pdfA3) {
        archive::XmpFields fields;
        fields.title = archive_.title;
        fields.author = archive_.author;
        fields.subject = archive_.subject;
        fields.creator = archive_.creator;
        fields.producer = QString::fromLatin1(producer);
        fields.created = created_;
        fields.extraDescriptions = archive_.xmpExtraDescriptions;
        const QByteArray xmp = archive::xmpPacket(fields);
        // Uncompressed, so that archive tools read it without a PDF parser.
        beginObject();
        out_ += "<< /Type /Metadata /Subtype /XML /Length " + num(qint64(xmp.size())) + " >>\nstream\n" + xmp
            + "\nendstream\nendobj\n";
        beginObject();
        writeStream("/N 3", archive::srgbIccProfile());
    }
    for (const PdfAttachment &a : attachments) {
        const int fileSpec = beginObject();
        QByteArray plainName;
        // /F takes an ASCII-only form of the name, with every other character as "_" (e.g.
        // "Rechnung-ä.xml" gives "Rechnung-_.xml"); /UF carries the full name.
        for (const QChar c : a.fileName)
            plainName += (c.unicode() >= 32 && c.unicode() < 127) ? char(c.unicode()) : '_';
        const QByteArray relationship = a.relationship.isEmpty() ? QByteArray("Unspecified") : a.relationship;
        out_ += "<< /Type /Filespec /F " + archive::pdfTextString(QString::fromLatin1(plainName)) + " /UF "
            + archive::pdfTextString(a.fileName) + " /AFRelationship /" + escapeName(relationship);
        if (!a.description.isEmpty())
            out_ += " /Desc " + archive::pdfTextString(a.description);
        // The embedded data is the next object, written right after this one.
        const QByteArray ref = num(qint64(fileSpec + 1)) + " 0 R";
        out_ += " /EF << /F " + ref + " /UF " + ref + " >> >>\nendobj\n";
        beginObject();
        const QDateTime modified = a.modified.isValid() ? a.modified : created_;
        // Archive files need a type for every embedded file.
        const QByteArray mimeType = a.mimeType.isEmpty() ? QByteArray("application/octet-stream") : a.mimeType;
        // The MIME type goes out as a name, so "/" is escaped; e.g. "text/xml" gives "text#2Fxml".
        // The checksum is the MD5 of the unpacked data.
        writeStream("/Type /EmbeddedFile /Subtype /" + escapeName(mimeType) + " /Params << /Size "
                        + num(qint64(a.data.size())) + " /ModDate " + archive::pdfTextString(QString::fromLatin1(archive::pdfDate(modified)))
                        + " /CheckSum <" + QCryptographicHash::hash(a.data, QCryptographicHash::Md5).toHex().toUpper()
                        + "> >>",
                    a.data);
    }
    // The information dictionary holds the same texts and dates as the XMP packet, with creation
    // and modification dates both taken from created_.
    beginObject();
    const QByteArray date = archive::pdfTextString(QString::fromLatin1(archive::pdfDate(created_)));
    out_ += "<<\n";
    const std::pair<const char *, const QString *> texts[] = {{"Title", &archive_.title},
                                                              {"Author", &archive_.author},
                                                              {"Subject", &archive_.subject},
                                                              {"Creator", &archive_.creator}};
    for (const auto &[key, value] : texts) {
        if (!value->isEmpty())
            out_ += QByteArray("/") + key + ' ' + archive::pdfTextString(*value) + '\n';
    }
    out_ += "/Producer (" + producer + ")\n/CreationDate " + date + "\n/ModDate " + date + "\n>>\nendobj\n";
}

// ----------------------------------------------------------------- drawing

void PdfCanvas::line(const QByteArray &text)
{
    // Every operator goes on its own line of the current page's content.
    content_ += text;
    content_ += '\n';
}

QByteArray PdfCanvas::point(int x, int y) const
{
    return num(qint64(x)) + ' ' + num(pdfY(y));
}

// Emits dash, width and colour only when the pen differs from the last one used on this page, and
// returns whether anything should be stroked. A Clear pen is remembered too, so switching back to
// a visible pen emits its state again.
bool PdfCanvas::applyStroke()
{
    const Pen &pen = pen_;
    if (!stroke_ || stroke_->style != pen.style || stroke_->width != pen.width || stroke_->color != pen.color) {
        stroke_ = pen;
        if (pen.style != PenStyle::Clear) {
            line(dashPattern(pen.style));
            line(num(qint64(pen.width)) + " w");
            line(colorOperands(pen.color) + " RG");
        }
    }
    return pen.style != PenStyle::Clear;
}

// Skips the operator when the page's fill colour already is color; shapes, text backgrounds and
// text colour share this cache.
void PdfCanvas::applyFillColor(Color color)
{
    if (fill_ && *fill_ == color)
        return;
    fill_ = color;
    line(colorOperands(color) + " rg");
}

bool PdfCanvas::applyFill()
{
    if (brush_.style == BrushStyle::Clear)
        return false;
    applyFillColor(brush_.color);
    return true;
}

// Finds the face by family and style, adding it with an empty code set when it is new; its 1-based
// index names it /F1, /F2… Tf is emitted only when the face or size changed since the last one on
// this page.
void PdfCanvas::applyFont()
{
    const FontKey key{font_.family, font_.bold, font_.italic};
    int nr = 0;
    for (std::size_t i = 0; i < fonts_.size() && !nr; ++i) {
        if (fonts_[i] == key)
            nr = int(i) + 1;
    }
    if (!nr) {
        fonts_.push_back(key);
        fontCodes_.emplace_back();
        nr = int(fonts_.size());
    }
    if (nr == fontNr_ && font_.pointSize == fontSize_)
        return;
    fontNr_ = nr;
    fontSize_ = font_.pointSize;
    line("/F" + num(qint64(nr)) + ' ' + num(font_.pointSize) + " Tf");
}

void PdfCanvas::moveTo(int x, int y)
{
    penPos_ = {x, y};
}

void PdfCanvas::lineTo(int x, int y)
{
    // Draws from the pen position; the position moves even when nothing is drawn.
    if (open_ && applyStroke()) {
        line(point(penPos_.x, penPos_.y) + " m");
        line(point(x, y) + " l");
        line("S");
    }
    penPos_ = {x, y};
}

// The box excludes its right column and bottom row, and y counts from the page top; e.g. left 10,
// right 20, top 5, bottom 15 on an 841-point page gives "10 826 9 9 re". Reversed edges give
// negative sizes.
void PdfCanvas::fillRect(const Rect &r)
{
    if (!open_ || r.left == r.right || r.top == r.bottom || !applyFill())
        return;
    const qint64 w = r.right > r.left ? qint64(r.right) - r.left - 1 : qint64(r.right) - r.left + 1;
    const qint64 h = r.bottom > r.top ? qint64(r.bottom) - r.top - 1 : qint64(r.bottom) - r.top + 1;
    line(num(qint64(r.left)) + ' ' + num(qint64(pageHeight_) - r.bottom) + ' ' + num(w) + ' ' + num(h) + " re");
    line("f");
}

// Takes coordinates in 1/kFillSubdivision of a point and keeps the full width and height, without
// fillRect's one-point reduction.
void PdfCanvas::fillFine(const Rect &r)
{
    if (!open_ || r.width() <= 0 || r.height() <= 0 || !applyFill())
        return;
    // Device dot (x, y) is the unit square above (x, PageHeight - y - 1).
    constexpr double k = kFillSubdivision;
    line(num(r.left / k) + ' ' + num(pageHeight_ - r.bottom / k) + ' ' + num(r.width() / k) + ' '
         + num(r.height() / k) + " re");
    line("f");
}

void PdfCanvas::rectangle(const Rect &r)
{
    // With no pen, the rectangle is a plain fill.
    if (pen_.style == PenStyle::Clear) {
        fillRect(r);
        return;
    }
    if (!open_ || r.left == r.right || r.top == r.bottom)
        return;
    applyStroke();
    if (applyFill()) {
        const qint64 w = r.right > r.left ? qint64(r.right) - r.left - 1 : qint64(r.right) - r.left + 1;
        const qint64 h = r.bottom > r.top ? qint64(r.bottom) - r.top - 1 : qint64(r.bottom) - r.top + 1;
        line(num(qint64(r.left)) + ' ' + num(qint64(pageHeight_) - r.bottom) + ' ' + num(w) + ' ' + num(h) + " re");
        line("B");
        return;
    }
    // Without a fill, four separately stroked lines run along the box's last column and row; e.g.
    // left 10 and right 20 draw verticals at x 10 and 19.
    const Point corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                             {r.left, r.bottom - 1}, {r.left, r.top}};
    for (int i = 0; i < 4; ++i) {
        line(point(corners[i].x, corners[i].y) + " m");
        line(point(corners[i + 1].x, corners[i + 1].y) + " l");
        line("S");
    }
}

void PdfCanvas::polygon(std::span<const Point> points)
{
    // Needs at least two points; the path is closed back to the first point whether it is stroked,
    // filled or both.
    if (!open_ || points.size() < 2)
        return;
    const bool stroke = applyStroke();
    const bool fill = applyFill();
    if (!stroke && !fill)
        return;
    line(point(points[0].x, points[0].y) + " m");
    for (std::size_t i = 1; i < points.size(); ++i)
        line(point(points[i].x, points[i].y) + " l");
    // Even-odd, the filling rule of a Windows polygon.
    line(fill ? (stroke ? "h B*" : "h f*") : "s");
}

void PdfCanvas::ellipse(const Rect &r)
{
    if (!open_ || r.left == r.right || r.top == r.bottom)
        return;
    const bool stroke = applyStroke();
    const bool fill = applyFill();
    if (!stroke && !fill)
        return;
    // Same box as rectangle(): the outline runs through the last column/row.
    const double x0 = r.left, x1 = r.right - 1, y0 = pdfY(r.top), y1 = pdfY(r.bottom - 1);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y0 - y1) / 2;
    // The Bézier handle length for a quarter ellipse, about 0.5523 of each radius; four curves
    // make the whole outline.
    const double k = 4.0 * (std::numbers::sqrt2 - 1) / 3;
    const auto p = [](double x, double y) { return num(x) + ' ' + num(y); };
    line(p(cx + rx, cy) + " m");
    line(p(cx + rx, cy + k * ry) + ' ' + p(cx + k * rx, cy + ry) + ' ' + p(cx, cy + ry) + " c");
    line(p(cx - k * rx, cy + ry) + ' ' + p(cx - rx, cy + k * ry) + ' ' + p(cx - rx, cy) + " c");
    line(p(cx - rx, cy - k * ry) + ' ' + p(cx - k * rx, cy - ry) + ' ' + p(cx, cy - ry) + " c");
    line(p(cx + k * rx, cy - ry) + ' ' + p(cx + rx, cy - k * ry) + ' ' + p(cx + rx, cy) + " c");
    line(fill ? (stroke ? "h B" : "h f") : "s");
}

void PdfCanvas::textOut(int x, int y, const QString &text)
{
    if (!open_ || text.isEmpty())
        return;
    // The ascent in points for the current font; y is the top of the text cell, so the baseline
    // lies this far below it.
    const int ascent = metrics_->ascent(font_, 72);
    // escapement is in tenths of a degree, e.g. 900 turns the text 90° counter-clockwise;
    // multiples of 3600 keep the plain Td form.
    const double angle = font_.escapement / 10.0 * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const bool rotated = font_.escapement % 3600 != 0;
    // The text and its cell in text space: origin on the baseline, so the
    // top-left corner is (0, ascent), turned about the anchor (x, y).
    const double top = pdfY(y);
    const auto matrix = [&](double dx, double dy) {
        const double ox = x + dx * c - dy * s;
        const double oy = top + dx * s + dy * c;
        // Rounding to five places makes the cosine of 90° exactly 0 instead of about 6e-17.
        return num(std::round(c * 1e5) / 1e5) + ' ' + num(std::round(s * 1e5) / 1e5) + ' '
            + num(-std::round(s * 1e5) / 1e5) + ' ' + num(std::round(c * 1e5) / 1e5) + ' ' + num(ox) + ' ' + num(oy);
    };

    // An opaque background is a brush-coloured box of the text's width and height, drawn before
    // the text in the same turned frame; q and Q keep that transform from reaching later drawing.
    if (opaque_ && brush_.style != BrushStyle::Clear) {
        applyFillColor(brush_.color);
        const QByteArray box = "0 0 " + num(qint64(textWidth(text))) + ' ' + num(qint64(textHeight(text))) + " re f";
        line("q " + matrix(0, -textHeight(text)) + " cm " + box + " Q");
    }

    line("BT");
    applyFillColor(font_.color);
    applyFont();
    QByteArray shown;
    // Archive files show the cleaned codes and record them for this font, so the embedded subset
    // holds every glyph shown.
    if (archive_.pdfA3) {
        const QByteArray codes = archiveCodes(text);
        std::bitset<256> &used = fontCodes_[std::size_t(fontNr_ - 1)];
        for (const char ch : codes)
            used.set(static_cast<unsigned char>(ch));
        shown = escapeBytes(codes);
    } else {
        shown = escapeText(text);
    }
    // Rotated text sets the full text matrix at the baseline point. Upright text just moves there
    // with Td, which counts from the origin inside a fresh BT.
    if (rotated)
        line(matrix(0, -ascent) + " Tm (" + shown + ") Tj");
    else
        line(num(qint64(x)) + ' ' + num(top - ascent) + " Td (" + shown + ") Tj");
    line("ET");

    // The bars are drawn in the turned frame from the baseline. Face metrics are per 1000 of the
    // point size, and the thickness is at least half a point. The underline is centred on the
    // face's underline position and the strike-out on half the cap height.
    if (font_.underline || font_.strikeOut) {
        const FaceMetrics &face = metrics_->face(font_);
        const double scale = font_.pointSize / 1000.0;
        const double thickness = std::max(0.5, face.underlineThickness * scale);
        const double width = metrics_->textUnits(font_, text) * scale;
        QByteArray bars;
        if (font_.underline)
            bars += "0 " + num(face.underlinePosition * scale - thickness / 2) + ' ' + num(width) + ' '
                + num(thickness) + " re f ";
        if (font_.strikeOut)
            bars += "0 " + num(face.capHeight * scale / 2 - thickness / 2) + ' ' + num(width) + ' ' + num(thickness)
                + " re f ";
        line("q " + matrix(0, -ascent) + " cm " + bars + "Q");
    }
}

int PdfCanvas::textWidth(const QString &text)
{
    return metrics_->textWidth(font_, text, 72);
}

// The line height of the current font; the text itself plays no part.
int PdfCanvas::textHeight(const QString &)
{
    return metrics_->textHeight(font_, 72);
}

// ----------------------------------------------------------------- images

int PdfCanvas::drawImage(const Rect &rect, const Image &image)
{
    // Each distinct picture is stored once, keyed by a SHA-256 over both sides and the RGB
    // samples, so drawing it again adds only a placement. Returns the picture's number for
    // drawImageNr, or -1 when nothing was drawn.
    if (!open_ || image.isNull() || rect.width() == 0 || rect.height() == 0)
        return -1;
    // Samples take 3 bytes per pixel; e.g. 100 × 50 gives 15000 bytes, or 5000 when stored as
    // gray.
    const std::size_t bytes = std::size_t(image.width) * std::size_t(image.height) * 3;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const qint64 size[2] = {image.width, image.height};
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(size), sizeof size));
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.rgb.data()), qsizetype(bytes)));
    const QByteArray digest = hash.result();

    int nr = imageByDigest_.value(digest, -1);
    if (nr < 0) {
        StoredImage stored;
        stored.width = image.width;
        stored.height = image.height;
        // Gray pictures are stored with one channel, taken from the red samples.
        stored.gray = Picture::isGray(image);
        if (std::optional<QByteArray> jpeg = JpegCodec::encode(image, kJpegQuality, stored.gray)) {
            stored.data = std::move(*jpeg);
        } else {
            // JPEG cannot hold it (a side over 65500 pixels): keep the
            // samples losslessly instead of leaving the page's reference empty.
            stored.jpeg = false;
            std::optional<QByteArray> packed;
            if (stored.gray) {
                QByteArray samples(qsizetype(bytes / 3), Qt::Uninitialized);
                for (std::size_t i = 0; i < bytes / 3; ++i)
                    samples[qsizetype(i)] = char(image.rgb[3 * i]);
                packed = deflate(samples);
            } else {
                packed = deflate(QByteArrayView(reinterpret_cast<const char *>(image.rgb.data()), qsizetype(bytes)));
            }
            if (!packed) {
                fail(QStringLiteral("not enough memory for a picture of %1 x %2").arg(image.width).arg(image.height));
                return -1;
            }
            stored.data = std::move(*packed);
        }
        // Numbers follow storage order, which is also the /Im name and the order in which endDoc
        // writes the pictures.
        nr = int(images_.size());
        images_.push_back(std::move(stored));
        imageByDigest_.insert(digest, nr);
    }
    placeImage(rect, nr);
    return nr;
}

// Places a picture stored earlier by number; numbers that are out of range are ignored.
void PdfCanvas::drawImageNr(const Rect &rect, int imageNr)
{
    if (!open_ || imageNr < 0 || imageNr >= int(images_.size()) || rect.width() == 0 || rect.height() == 0)
        return;
    placeImage(rect, imageNr);
}

void PdfCanvas::placeImage(const Rect &rect, int imageNr)
{
    // Maps the image's unit square onto the rectangle, one point smaller than it like fillRect's
    // box, and negative sides mirror the picture. E.g. left 10, top 100, 61 × 51 on an 841-point
    // page gives "60 0 0 50 10 691 cm".
    const qint64 w = rect.width() < 1 ? qint64(rect.width()) + 1 : qint64(rect.width()) - 1;
    const qint64 h = rect.height() < 1 ? qint64(rect.height()) + 1 : qint64(rect.height()) - 1;
    line("q");
    line(num(w) + " 0 0 " + num(h) + ' ' + num(qint64(rect.left)) + ' ' + num(qint64(pageHeight_) - rect.top - h)
         + " cm");
    line("/Im" + num(qint64(imageNr)) + " Do");
    line("Q");
}

}  // namespace morvane::printing
