#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace morvane::base {

// Whole-file writes that never leave a short file: the data goes to a work
// file in the same folder, is flushed to disk, and then replaces the target
// with one rename. On failure the target is untouched and the work file gone.
//
// The path is taken as the user means it: a symbolic link is written
// through to its file, a FIFO or device gets the data directly, a folder is
// refused. The replacement keeps the old file's permissions and group; a
// file that is read-only, or that we may not write, is refused.
class AtomicFile {
public:
    struct Result {
        bool ok = false;
        QString error;  // the system's reason when !ok
        explicit operator bool() const { return ok; }
    };

    // The work file gets a name of its own for every write, so that two
    // workstations saving at once never write into each other's work file.
    static Result write(const QString &path, QByteArrayView data);

    // Puts `bytes` at `offset` of the work file; false once writing failed.
    using PieceWriter = std::function<bool(qint64 offset, QByteArrayView bytes)>;
    // The same for data too large to build in memory first: `produce` hands
    // every piece of the file to the writer, in any order and from as many
    // threads at once as it likes, and answers whether all of them were
    // written.
    static Result write(const QString &path, const std::function<bool(const PieceWriter &)> &produce);
};

}  // namespace morvane::base
