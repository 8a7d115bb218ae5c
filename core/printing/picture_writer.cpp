/*
 * Turns a 24-bit Image into BMP, PNG or JPEG file bytes and writes them to disk. save picks the
 * format from the path's extension through formatForName. encode hands the image to a local BMP
 * writer, to libpng's simplified write API or to JpegCodec, and the bytes go to AtomicFile. No
 * step throws: encoding answers an empty optional and save answers an error text, so any failure
 * reaches the caller as a message.
 */
#include "core/printing/picture_writer.h"

#include "core/base/atomic_file.h"
#include "core/printing/picture_jpeg_codec.h"

#include <QFileInfo>

#include <png.h>

#include <cstring>

namespace morvane::printing {

namespace {

// Appends the low `bytes` bytes of v, least significant first, as BMP header fields are stored.
// For example, v = 0x1234 with 2 bytes appends 0x34, then 0x12.
void putLe(QByteArray &out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

std::optional<QByteArray> encodeBmp(const Image &image)
{
    // Every BMP row is padded to a multiple of four bytes. A width of 5 needs 15 bytes, rounded up
    // to 16.
    const std::uint64_t stride = (std::uint64_t(image.width) * 3 + 3) & ~std::uint64_t(3);
    const std::uint64_t pixels = stride * std::uint64_t(image.height);
    // Computed in 64 bits before any cast, so an image too big for the 32-bit size fields, or for
    // one QByteArray, is refused instead of wrapping.
    if (pixels + 54 > 0x7FFFFFFF)
        return std::nullopt;
    QByteArray out;
    out.reserve(qsizetype(pixels + 54));
    // A 14-byte file header (pixels start at offset 54), then a 40-byte info header with one
    // plane, 24 bits per pixel, no compression and no palette.
    out.append("BM");
    putLe(out, std::uint32_t(54 + pixels), 4);
    putLe(out, 0, 4);
    putLe(out, 54, 4);
    putLe(out, 40, 4);
    putLe(out, std::uint32_t(image.width), 4);
    putLe(out, std::uint32_t(image.height), 4);  // positive: rows bottom-up
    putLe(out, 1, 2);
    putLe(out, 24, 2);
    putLe(out, 0, 4);
    putLe(out, std::uint32_t(pixels), 4);
    putLe(out, 2835, 4);  // 72 dpi
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    // One padded row buffer is reused for every row. Only the first 3 × width bytes are
    // overwritten, so the padding stays zero.
    QByteArray row(qsizetype(stride), '\0');
    // A positive height means bottom-up storage, so the last image row is written first.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t *src = image.rgb.data() + std::size_t(y) * std::size_t(image.width) * 3;
        for (int x = 0; x < image.width; ++x) {
            // The Image holds R, G, B; a BMP pixel is stored B, G, R.
            row[3 * x] = char(src[3 * x + 2]);
            row[3 * x + 1] = char(src[3 * x + 1]);
            row[3 * x + 2] = char(src[3 * x]);
        }
        out.append(row);
    }
    return out;
}

std::optional<QByteArray> encodePng(const Image &image)
{
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = png_uint_32(image.width);
    info.height = png_uint_32(image.height);
    info.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call passes no buffer and only asks libpng for the size it needs. The second call
    // writes into a buffer of that size. A size of zero, or one too large for a QByteArray, ends
    // here.
    if (!png_image_write_to_memory(&info, nullptr, &size, 0, image.rgb.data(), 0, nullptr) || size == 0
        || size > 0x7FFFFFFF) {
        png_image_free(&info);
        return std::nullopt;
    }
    QByteArray out(qsizetype(size), '\0');
    const bool ok = png_image_write_to_memory(&info, out.data(), &size, 0, image.rgb.data(), 0, nullptr);
    png_image_free(&info);
    if (!ok)
        return std::nullopt;
    // Trims to the number of bytes actually written.
    out.resize(qsizetype(size));
    return out;
}

}  // namespace

Picture::Format PictureWriter::formatForName(const QString &path)
{
    // Only the text after the last dot counts, in lower case, so "Logo.PNG" gives Png.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp"))
        return Picture::Format::Bmp;
    if (ext == QLatin1String("png"))
        return Picture::Format::Png;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return Picture::Format::Jpeg;
    return Picture::Format::Unknown;
}

std::optional<QByteArray> PictureWriter::encode(const Image &image, Picture::Format format)
{
    if (image.isNull())
        return std::nullopt;
    switch (format) {
    case Picture::Format::Bmp:
        return encodeBmp(image);
    case Picture::Format::Png:
        return encodePng(image);
    case Picture::Format::Jpeg:
        // JPEG at quality 90.
        return JpegCodec::encode(image, 90, false);
    case Picture::Format::Unknown:
        break;
    }
    return std::nullopt;
}

QString PictureWriter::save(const Image &image, const QString &path)
{
    const Picture::Format format = formatForName(path);
    if (format == Picture::Format::Unknown)
        return QStringLiteral("Sorry, not supported.");
    const auto data = encode(image, format);
    if (!data)
        return QStringLiteral("The picture cannot be written in this format.");
    // The atomic write either replaces the file or leaves it as it was; its error text is passed
    // on unchanged.
    const auto written = base::AtomicFile::write(path, *data);
    return written ? QString() : written.error;
}

}  // namespace morvane::printing
