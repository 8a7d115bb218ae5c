#include "core/base/atomic_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace morvane::base {

namespace {

AtomicFile::Result failure(int error, const QString &context)
{
    return {false, context + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
}

bool writeAllAt(int fd, qint64 offset, QByteArrayView data)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, size_t(left), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
        offset += n;
    }
    return true;
}

// Start writing back what is written so far without waiting for it, so
// that the flush at the end finds most of a large file on the disk already.
class EarlyWriteback {
public:
    explicit EarlyWriteback(int fd) : fd_(fd) {}
    void written(qsizetype bytes)
    {
#ifdef Q_OS_LINUX
        // Whoever passes a step starts the writeback, once for that step.
        const qsizetype before = pending_.fetch_add(bytes);
        if (before / kStep != (before + bytes) / kStep)
            ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
        Q_UNUSED(bytes);
#endif
    }

private:
    static constexpr qsizetype kStep = 4 << 20;
    int fd_;
    std::atomic<qsizetype> pending_ = 0;
};

// Replacing a large file frees its pages and blocks, which the system does
// once the last name and descriptor of it are gone, and which takes about as
// long as writing it did. Held open over the rename, the old file is freed
// when it is closed, on a thread of its own, rather than in the rename the
// user waits for. Only on local file systems: a share may refuse to replace
// a file that is open, or keep it under a name of its own until it is closed.
class OldFileRelease {
public:
    OldFileRelease(int workFd, const QByteArray &target)
    {
#ifdef Q_OS_LINUX
        struct statfs fs {};
        if (::fstatfs(workFd, &fs) != 0 || !isLocal(fs.f_type))
            return;
        fd_ = ::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kLarge)) {
            ::close(fd_);
            fd_ = -1;
        }
#else
        Q_UNUSED(workFd);
        Q_UNUSED(target);
#endif
    }
    OldFileRelease(const OldFileRelease &) = delete;
    OldFileRelease &operator=(const OldFileRelease &) = delete;

    // After the rename: the old file is gone from the folder, and freeing
    // it must not hold up the caller.
    void replaced()
    {
        if (fd_ < 0)
            return;
        try {
            std::thread([fd = fd_] { ::close(fd); }).detach();
            fd_ = -1;
        } catch (const std::system_error &) {
            // No thread to be had: freed right here, as without this.
        }
    }

    ~OldFileRelease()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    static constexpr off_t kLarge = 1 << 20;

#ifdef Q_OS_LINUX
    static bool isLocal(decltype(statfs::f_type) type)
    {
        constexpr std::uint32_t kLocal[] = {EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, F2FS_SUPER_MAGIC,
                                            TMPFS_MAGIC};
        return std::find(std::begin(kLocal), std::end(kLocal), std::uint32_t(type)) != std::end(kLocal);
    }
#endif

    int fd_ = -1;
};

}  // namespace

AtomicFile::Result AtomicFile::write(const QString &path, QByteArrayView data)
{
    return write(path, [data](const PieceWriter &put) { return put(0, data); });
}

AtomicFile::Result AtomicFile::write(const QString &path, const std::function<bool(const PieceWriter &)> &produce)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    QByteArray work = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    const int fd = ::mkostemp(work.data(), O_CLOEXEC);
    if (fd >= 0)
        ::fchmod(fd, 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    if (fd < 0)
        return failure(errno, QFile::decodeName(work));

    // The first error is the one reported.
    std::atomic<int> writeError = 0;
    EarlyWriteback writeback(fd);
    const PieceWriter put = [&](qint64 offset, QByteArrayView bytes) {
        if (writeError != 0)
            return false;
        if (!writeAllAt(fd, offset, bytes)) {
            int none = 0;
            writeError.compare_exchange_strong(none, errno != 0 ? errno : EIO);
            return false;
        }
        writeback.written(bytes.size());
        return true;
    };
    const bool produced = produce(put);
    if (!produced && writeError == 0)
        writeError = EIO;  // the data could not be made whole
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    OldFileRelease old(fd, targetName);
    if (writeError != 0 || ::fsync(fd) != 0) {
        const int error = writeError != 0 ? writeError.load() : errno;
        ::close(fd);
        ::unlink(work.constData());
        return failure(error, path);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(work.constData());
        return failure(error, path);
    }
    if (::rename(work.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(work.constData());
        return failure(error, path);
    }
    old.replaced();
    return {true, {}};
}

}  // namespace morvane::base
