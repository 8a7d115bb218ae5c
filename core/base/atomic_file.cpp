#include "core/base/atomic_file.h"

#include "core/base/work_files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <mutex>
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

// The file a path names: a symbolic link is followed to the file it points
// to (also one that does not exist yet), so that a link the user keeps to a
// file elsewhere stays a link and the file behind it gets the data.
QString followLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return current;
        current = QFileInfo(next).absoluteFilePath();
    }
    return current;
}

constexpr int kReaderWaitMs = 5000;
constexpr int kReaderPollMs = 20;

// A FIFO, a terminal or another device cannot be replaced: it gets the data
// in file order, written straight into it. A FIFO is given a few seconds for
// its reader to come (a pipeline starts its parts in any order), then
// refused rather than waited for without end.
AtomicFile::Result writeDirectly(const QString &path, const QByteArray &target,
                                 const std::function<bool(const AtomicFile::PieceWriter &)> &produce)
{
    QByteArray whole;
    std::mutex guard;
    const bool produced = produce([&](qint64 offset, QByteArrayView bytes) {
        const std::lock_guard lock(guard);
        if (whole.size() < offset + bytes.size())
            whole.resize(offset + bytes.size());
        std::memcpy(whole.data() + offset, bytes.data(), std::size_t(bytes.size()));
        return true;
    });
    if (!produced)
        return failure(EIO, path);
    int fd = -1;
    for (int waited = 0; (fd = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)) < 0;
         waited += kReaderPollMs) {
        if (errno != ENXIO || waited >= kReaderWaitMs)
            return failure(errno, path);
        std::this_thread::sleep_for(std::chrono::milliseconds(kReaderPollMs));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A reader that goes away early is a failed write, not the end of the
    // program.
    sigset_t pipeSignal;
    sigset_t before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const char *p = whole.constData();
    qsizetype left = whole.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, p, std::size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
        } else if (n == 0 || errno != EINTR) {
            error = n == 0 ? EIO : errno;
        }
    }
    if (error == EPIPE) {
        const timespec none{};
        ::sigtimedwait(&pipeSignal, nullptr, &none);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(fd);
    return error == 0 ? AtomicFile::Result{true, {}} : failure(error, path);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

AtomicFile::Result AtomicFile::write(const QString &path, QByteArrayView data)
{
    return write(path, [data](const PieceWriter &put) { return put(0, data); });
}

AtomicFile::Result AtomicFile::write(const QString &path, const std::function<bool(const PieceWriter &)> &produce)
{
    const QString targetPath = followLinks(path);
    const QByteArray targetName = QFile::encodeName(targetPath);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return failure(EISDIR, path);
    if (exists && !S_ISREG(old.st_mode))
        return writeDirectly(path, targetName, produce);
    // Replacing a file is a matter of the folder's permissions; a file the
    // user may not write, or that was made read-only, keeps its contents.
    if (exists && (::access(targetName.constData(), W_OK) != 0 || (old.st_mode & 0222) == 0))
        return {false, path + QStringLiteral(": the file is read-only")};

    WorkFiles::removeLeftovers(targetPath);
    QByteArray work = WorkFiles::pattern(targetPath);
    const int fd = ::mkostemp(work.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno, QFile::decodeName(work));
    WorkFiles::hold(fd);
    if (exists) {
        // Other workstations' users keep their access: the new file gets
        // the old one's permissions and, where we may set it, its group.
        ::fchmod(fd, old.st_mode & 0777);
        if (old.st_gid != ::getegid())
            (void)::fchown(fd, uid_t(-1), old.st_gid);
    } else {
        ::fchmod(fd, 0666 & ~currentUmask());
    }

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
    OldFileRelease oldFile(fd, targetName);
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
    oldFile.replaced();
    return {true, {}};
}

}  // namespace morvane::base
