#pragma once

#include "core/sales/document.h"

#include <QByteArray>

#include <optional>

namespace morvane::sales {

// The layout of "save.dat": documents, local articles and the company
// settings first, then the groups added later. A file that ends after any
// group from the fourth on is read with the later settings at their
// defaults; a group that ends part-way, or whose counts do not match the
// documents, is dropped as a whole and reading stops there.
class SaveDat {
public:
    struct Read {
        // nullopt when even the first three groups cannot be read.
        std::optional<DocumentFile> file;
        // Where a group began that did not read whole (cut off, a count
        // that does not match, a price or quantity that is no number): the
        // file is damaged there and must not be saved over unasked.
        std::optional<qsizetype> damagedAt;
    };
    static Read read(QByteArrayView bytes);
    // What `read` gives, without where it is damaged.
    static std::optional<DocumentFile> parse(QByteArrayView bytes);
    static QByteArray write(const DocumentFile &file);
};

}  // namespace morvane::sales
