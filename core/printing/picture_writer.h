#pragma once

#include "core/printing/picture.h"

#include <optional>

namespace morvane::printing {

// Picture files written from a 24-bit Image: BMP (24 bits, our own writer),
// PNG through libpng and JPEG through libjpeg-turbo.
class PictureWriter {
public:
    // The format named by the file's extension (".bmp", ".png", ".jpg",
    // ".jpeg", any case); Unknown for anything else.
    static Picture::Format formatForName(const QString &path);
    // The file's bytes; empty for an empty picture or one the format cannot
    // hold.
    static std::optional<QByteArray> encode(const Image &image, Picture::Format format);
    // Writes through an atomic replace; the reason on failure, else empty.
    static QString save(const Image &image, const QString &path);
};

}  // namespace morvane::printing
