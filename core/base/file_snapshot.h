#pragma once

#include <QByteArrayView>
#include <QString>

namespace morvane::base {

// A whole file read into memory of our own, as one consistent state of it.
// The file is not mapped: a file that another program shortens while it is
// mapped takes the reading process down. A file that changed while it was
// read (its size or time moved, or it ended early) is read again.
class FileSnapshot {
public:
    FileSnapshot() = default;
    FileSnapshot(const FileSnapshot &) = delete;
    FileSnapshot &operator=(const FileSnapshot &) = delete;
    ~FileSnapshot();

    // Empty on success, else why the file could not be read (also "changed
    // while reading" when it kept changing over several tries).
    QString take(const QString &path);

    QByteArrayView bytes() const { return {data_, size_}; }
    // Bytes [from, to) will not be looked at again: their memory may go back
    // to the system (whole pages only). They read as zeros afterwards.
    void release(qsizetype from, qsizetype to);

private:
    void free();

    char *data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

}  // namespace morvane::base
