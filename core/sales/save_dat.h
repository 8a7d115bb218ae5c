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
    // nullopt when even the first three groups cannot be read: such a file
    // must never be written over.
    static std::optional<DocumentFile> parse(QByteArrayView bytes);
    static QByteArray write(const DocumentFile &file);
};

}  // namespace morvane::sales
