#include "core/base/file_snapshot.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::base {

namespace {

constexpr int kTries = 5;

bool sameState(const struct stat &a, const struct stat &b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ino == b.st_ino;
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file's size is taken from its folder entry, which a hostile or broken
// file can make anything (a sparse file of terabytes): what would not fit
// into half the machine's memory is not read at all.
bool fitsIntoMemory(off_t size)
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    return pages <= 0 || page <= 0 || size <= off_t(pages) * page / 2;
}

}  // namespace

FileSnapshot::~FileSnapshot()
{
    free();
}

void FileSnapshot::free()
{
    if (data_)
        ::munmap(data_, std::size_t(capacity_));
    data_ = nullptr;
    size_ = capacity_ = 0;
}

QString FileSnapshot::take(const QString &path)
{
    free();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return reason(errno);
    QString failure;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (attempt > 0)
            QThread::msleep(20 * attempt);
        struct stat before {};
        if (::fstat(fd, &before) != 0) {
            failure = reason(errno);
            break;
        }
        if (!fitsIntoMemory(before.st_size)) {
            failure = QStringLiteral("the file is too large to read (%1 bytes)").arg(qint64(before.st_size));
            break;
        }
        free();
        // One byte more than the file holds, to see a file that grew.
        const qsizetype wanted = qsizetype(before.st_size) + 1;
        // Populated at once: cheaper than a fault per page while reading.
        void *memory = ::mmap(nullptr, std::size_t(wanted), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED) {
            failure = reason(errno);
            break;
        }
        data_ = static_cast<char *>(memory);
        capacity_ = wanted;
        qsizetype got = 0;
        int error = 0;
        while (got < wanted) {
            const ssize_t n = ::pread(fd, data_ + got, std::size_t(wanted - got), off_t(got));
            if (n > 0)
                got += n;
            else if (n == 0)
                break;
            else if (errno != EINTR) {
                error = errno;
                break;
            }
        }
        if (error != 0) {
            failure = reason(error);
            break;
        }
        struct stat after {};
        if (::fstat(fd, &after) == 0 && sameState(before, after) && got == qsizetype(before.st_size)) {
            size_ = got;
            ::close(fd);
            return {};
        }
        failure = QStringLiteral("the file changed while it was read");
    }
    ::close(fd);
    free();
    return failure;
}

void FileSnapshot::release(qsizetype from, qsizetype to)
{
    const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    if (!data_ || page <= 0)
        return;
    // Whole pages only: the ends may be shared with bytes still to come.
    from = (from + page - 1) / page * page;
    to = std::min(to, size_) / page * page;
    if (to > from)
        ::madvise(data_ + from, std::size_t(to - from), MADV_DONTNEED);
}

}  // namespace morvane::base
