/*
 * Recognises BMP, PNG and JPEG data by their leading bytes, decodes them through the matching
 * reader into an RGB Image, and scales such images by exact area averaging. load reads the file
 * under the byte limit, then decode dispatches on sniff and returns an empty image whenever an
 * error is set. Images hold three bytes per pixel, row by row. The scaler computes coverage
 * weights per axis, sums along rows, then along columns, and divides once at the end.
 */
#include "core/printing/picture.h"

#include "core/printing/picture_bmp_reader.h"
#include "core/printing/picture_jpeg_codec.h"
#include "core/printing/picture_png_reader.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace morvane::printing {

// Only the signature is checked: "BM", the eight-byte PNG signature, or FF D8 FF. Anything shorter
// or different is Unknown.
Picture::Format Picture::sniff(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.data());
    if (data.size() >= 2 && p[0] == 'B' && p[1] == 'M')
        return Format::Bmp;
    if (data.size() >= 8 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G' && p[4] == 0x0D
        && p[5] == 0x0A && p[6] == 0x1A && p[7] == 0x0A)
        return Format::Png;
    if (data.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return Format::Jpeg;
    return Format::Unknown;
}

PictureLoad Picture::load(const QString &path, const PictureLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1: %2").arg(path, file.errorString())};
    // Checked before readAll, so an oversized file is never read into memory.
    if (file.size() > limits.maxFileBytes)
        return {{}, QStringLiteral("%1: file too large for a picture").arg(path)};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("%1: %2").arg(path, file.errorString())};
    PictureLoad result = decode(data, limits);
    if (!result.error.isEmpty())
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

PictureLoad Picture::decode(QByteArrayView data, const PictureLimits &limits)
{
    PictureLoad result;
    switch (sniff(data)) {
    case Format::Bmp:
        result.error = BmpReader::decode(data, limits, result.image);
        break;
    case Format::Png:
        result.error = PngReader::decode(data, limits, result.image);
        break;
    case Format::Jpeg:
        result.error = JpegCodec::decode(data, limits, result.image);
        break;
    case Format::Unknown:
        result.error = QStringLiteral("not a BMP, PNG or JPEG picture");
        break;
    }
    // A reader that filled part of the image and then failed still yields no half image.
    if (!result.error.isEmpty())
        result.image = Image{};
    return result;
}

QString Picture::openFilter()
{
    return QStringLiteral(
        "Alle Bilddateien (*.bmp *.dib *.png *.jpg *.jpeg *.jpe *.jfif);;"
        "Windows Bitmap (*.bmp *.dib);;"
        "PNG (*.png);;"
        "JPEG (*.jpg *.jpeg *.jpe *.jfif);;"
        "Alle Dateien (*)");
}

// Bytes beyond the last multiple of three are ignored. An empty image counts as gray.
bool Picture::isGray(const Image &image)
{
    const std::uint8_t *p = image.rgb.data();
    const std::uint8_t *end = p + image.rgb.size() / 3 * 3;
    for (; p != end; p += 3) {
        if (p[0] != p[1] || p[1] != p[2])
            return false;
    }
    return true;
}

QString Picture::checkSize(long long width, long long height, const PictureLimits &limits)
{
    if (width <= 0 || height <= 0)
        return QStringLiteral("picture without pixels (%1 x %2)").arg(width).arg(height);
    // The product is taken in long long, so two large sides cannot wrap around before the pixel
    // limit is applied.
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
        return QStringLiteral("picture too large (%1 x %2)").arg(width).arg(height);
    return {};
}

// Pixels start as white (0xFF). On bad_alloc the image is reset and width and height stay unset.
bool Picture::allocate(Image &image, int width, int height)
{
    try {
        image.rgb.assign(std::size_t(width) * std::size_t(height) * 3, 0xFF);
    } catch (const std::bad_alloc &) {
        image = Image{};
        return false;
    }
    image.width = width;
    image.height = height;
    return true;
}

namespace {

// For each target index along one axis: the source pixels it covers and how
// much of each. Lengths are counted in 1/to of a source pixel, so every
// weight is a whole number and the weights of one index sum to `from`:
// averages come out exact, with no rounding drift.
struct Span {
    int first = 0;
    std::vector<std::int64_t> weights;
};

// Example with from=3 and to=2: index 0 gets weights 2,1 starting at source 0, and index 1 gets
// 1,2 starting at source 1. Each index sums to 3. When upscaling 2 to 3, index 0 gets the single
// weight 2.
std::vector<Span> coverage(int from, int to)
{
    std::vector<Span> spans(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const std::int64_t a = std::int64_t(i) * from;
        const std::int64_t b = a + from;
        Span &s = spans[std::size_t(i)];
        s.first = int(a / to);
        // The j<from bound keeps the last span inside the source.
        for (std::int64_t j = s.first; j < from && j * to < b; ++j)
            s.weights.push_back(std::min(b, (j + 1) * to) - std::max(a, j * to));
    }
    return spans;
}

}  // namespace

Image DIBHalftoneDIBXY(const Image &source, int width, int height)
{
    Image out;
    // Rejects a null source and non-positive target sizes, and checks the target against default
    // PictureLimits.
    if (source.isNull() || width <= 0 || height <= 0 || !Picture::checkSize(width, height, {}).isEmpty())
        return out;
    const std::vector<Span> xs = coverage(source.width, width);
    const std::vector<Span> ys = coverage(source.height, height);
    // Rows first (source height x target width, sums of source.width parts
    // per pixel), then columns.
    std::vector<std::int64_t> rows(std::size_t(width) * std::size_t(source.height) * 3);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t *src = source.rgb.data() + std::size_t(y) * std::size_t(source.width) * 3;
        std::int64_t *dst = rows.data() + std::size_t(y) * std::size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            const Span &s = xs[std::size_t(x)];
            for (std::size_t k = 0; k < s.weights.size(); ++k) {
                const std::uint8_t *p = src + (std::size_t(s.first) + k) * 3;
                for (int c = 0; c < 3; ++c)
                    dst[3 * x + c] += s.weights[k] * p[c];
            }
        }
    }
    out.width = width;
    out.height = height;
    out.rgb.assign(std::size_t(width) * std::size_t(height) * 3, 255);
    // Each output sum equals total times the average, so (2*sum+total)/(2*total) rounds half up:
    // an average of 127.5 gives 128.
    const std::int64_t total = std::int64_t(source.width) * source.height;
    for (int y = 0; y < height; ++y) {
        const Span &s = ys[std::size_t(y)];
        std::uint8_t *dst = out.rgb.data() + std::size_t(y) * std::size_t(width) * 3;
        for (std::size_t x = 0; x < std::size_t(width) * 3; ++x) {
            std::int64_t sum = 0;
            for (std::size_t k = 0; k < s.weights.size(); ++k)
                sum += s.weights[k] * rows[(std::size_t(s.first) + k) * std::size_t(width) * 3 + x];
            dst[x] = std::uint8_t(std::clamp<std::int64_t>((2 * sum + total) / (2 * total), 0, 255));
        }
    }
    return out;
}

// Only target's width and height are read as the wanted size. Target is replaced on success and
// left untouched on failure.
bool DIBHalftoneDIB(const Image &source, Image &target)
{
    if (source.isNull() || target.width <= 0 || target.height <= 0)
        return false;
    Image scaled = DIBHalftoneDIBXY(source, target.width, target.height);
    if (scaled.isNull())
        return false;
    target = std::move(scaled);
    return true;
}

}  // namespace morvane::printing
