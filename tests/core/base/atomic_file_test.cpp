/*
 * Tests base::AtomicFile::write on regular files, links, special files and folders. Faults are
 * injected with test::SimulatedFault around the rename step, and each case checks both the result
 * and what is left in the folder. Replacement must leave exactly one file, with either the new or
 * the old bytes. It must keep the old permission bits and refuse read-only targets. A later write
 * must clear work files left by a killed process while leaving one that a running save still
 * holds.
 */
#include "core/base/atomic_file.h"
#include "core/base/work_files.h"

#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace morvane;

TEST(AtomicFile, ReplacingLeavesTheNewFileOrOnFailureTheOldOne)
{
    // A large old file is kept open over the rename and let go of
    // afterwards; whether the rename succeeds or not, the folder ends with
    // exactly one file, holding the new bytes or the old ones.
    const QByteArray small("alt");
    // 3 << 20 is 3,145,728 bytes; the four cases pair each size with a rename that succeeds or
    // fails.
    const QByteArray large(3 << 20, 'a');
    const struct {
        QByteArray old;
        bool renameFails;
    } cases[] = {{small, false}, {small, true}, {large, false}, {large, true}};
    for (const auto &c : cases) {
        // Labels each failure with the old size and the failing rename, e.g. "3145728 rename
        // fails".
        SCOPED_TRACE(testing::Message() << c.old.size() << (c.renameFails ? " rename fails" : ""));
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ziel.dat"));
        test::writeAll(path, c.old);
        // Optional so that a fault exists only in the failing cases; its scope is what makes the
        // rename fail.
        std::optional<test::SimulatedFault> fault;
        if (c.renameFails)
            fault.emplace(test::SimulatedFault::Call::Rename, "/ziel.dat", EIO);
        const base::AtomicFile::Result result = base::AtomicFile::write(path, QByteArray("neu"));
        // Ends the simulated fault before the checks, so only the write under test meets it.
        fault.reset();
        EXPECT_EQ(bool(result), !c.renameFails) << qPrintable(result.error);
        EXPECT_EQ(test::readAll(path), c.renameFails ? c.old : QByteArray("neu"));
        // Hidden files are listed too, so a leftover work file would show up beside ziel.dat.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ziel.dat")});
    }
}

namespace {

// Returns 0 if stat fails, because st is zero-initialised beforehand.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode;
}

}  // namespace

// The cases with 0444 and 0400 give the owner no write bit, and those are the two cases expected
// to be refused.
TEST(AtomicFile, ReplacementKeepsPermissionsAndRefusesReadOnlyFiles)
{
    // Under a strict umask a group-shared file stays shared; a file made
    // read-only keeps its bytes and the refusal names it.
    const struct {
        mode_t before;
        bool written;
    } cases[] = {{0664, true}, {0640, true}, {0600, true}, {0444, false}, {0400, false}};
    // With umask 077 a freshly created file would lose its group and other bits, so 0664 surviving
    // shows the old mode was carried over; the old umask is restored after the loop.
    const mode_t umaskBefore = ::umask(077);
    for (const auto &c : cases) {
        // Prints the mode in octal, e.g. 640.
        SCOPED_TRACE(testing::Message() << std::oct << c.before);
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lager.dat"));
        test::writeAll(path, "alt");
        ::chmod(QFile::encodeName(path).constData(), c.before);
        const base::AtomicFile::Result result = base::AtomicFile::write(path, QByteArray("neu"));
        EXPECT_EQ(bool(result), c.written) << qPrintable(result.error);
        EXPECT_EQ(test::readAll(path), c.written ? QByteArray("neu") : QByteArray("alt"));
        // The 0777 mask drops the file-type bits from st_mode.
        EXPECT_EQ(modeOf(path) & 0777, c.before);
        if (!c.written)
            EXPECT_TRUE(result.error.contains(path)) << qPrintable(result.error);
    }
    ::umask(umaskBefore);
}

// Writes must follow symbolic links, write into FIFOs and devices in place, and fail on a folder
// without touching it.
TEST(AtomicFile, WritesThroughLinksAndIntoSpecialFilesButNeverOverAFolder)
{
    const QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("share/ziel.csv"));
    QDir(dir.path()).mkpath(QStringLiteral("share"));
    test::writeAll(target, "alt");
    const QString link = dir.filePath(QStringLiteral("aktuell.csv"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(base::AtomicFile::write(link, QByteArray("neu")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test::readAll(target), "neu");
    // Only ziel.csv may remain in share, so no work file is left beside the link target.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("share"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ziel.csv")});

    // A link to a file that is not there yet makes that file.
    const QString dangling = dir.filePath(QStringLiteral("neu.csv"));
    // The link points at share/neu.csv, which does not exist yet.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("share/neu.csv")), dangling));
    ASSERT_TRUE(base::AtomicFile::write(dangling, QByteArray("eins")));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(test::readAll(dir.filePath(QStringLiteral("share/neu.csv"))), "eins");

    // A FIFO is written into, not replaced; its reader may come a little
    // after the writer, as in a pipeline.
    const QString fifo = dir.filePath(QStringLiteral("rohr"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // The reader opens only after 200 ms, so the writer has to wait for it; reading goes on until
    // end of file, which comes when the writer closes.
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
        char buffer[64];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            received.append(buffer, n);
        ::close(fd);
    });
    // A blocking open of a FIFO for writing waits until a reader opens it, so this call returns
    // only after the reader has started.
    const base::AtomicFile::Result written = base::AtomicFile::write(fifo, QByteArray("durchs Rohr"));
    // Joined before the checks so that received is complete.
    reader.join();
    EXPECT_TRUE(written) << qPrintable(written.error);
    EXPECT_EQ(received, "durchs Rohr");
    // The FIFO still exists and is not a regular file, so it was written into rather than renamed
    // over.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

    // /dev/null is a character device and must also be written in place.
    EXPECT_TRUE(base::AtomicFile::write(QStringLiteral("/dev/null"), QByteArray("weg")));
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists() && !QFileInfo(QStringLiteral("/dev/null")).isFile());

    // Fails, and the check after it confirms the folder is still a folder.
    const base::AtomicFile::Result folder = base::AtomicFile::write(dir.filePath(QStringLiteral("share")), "x");
    EXPECT_FALSE(folder);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("share"))).isDir());
}

// A forked child dies by SIGKILL in the middle of a save, and the parent then checks what the next
// write cleans up.
TEST(AtomicFile, TheNextWriteRemovesWorkFilesOfAProcessThatDied)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lager.dat"));
    test::writeAll(path, "alt");
    const pid_t child = ::fork();
    if (child == 0) {
        // Killed half-way through its save, as by kill -9 or a power cut.
        base::AtomicFile::write(path, [](const base::AtomicFile::PieceWriter &put) {
            // Writes 1 << 16 = 65,536 bytes at offset 0 into the work file, then kills its own
            // process, so the callback never returns.
            put(0, QByteArray(1 << 16, 'x'));
            ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms the child ended by a signal and never reached _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Re-reads the folder on each call, hidden files included.
    const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    // Two files are expected: lager.dat and the dead child's work file.
    ASSERT_EQ(files().size(), 2) << qPrintable(files().join(u' '));

    // A work file of a save still running is left alone.
    const QByteArray running = base::WorkFiles::pattern(path);
    // Copied because mkstemp rewrites its template in place with the unique name.
    QByteArray name = running;
    const int fd = ::mkstemp(name.data());
    // The descriptor stays open and is registered with hold, standing for a save that is still
    // running.
    base::WorkFiles::hold(fd);

    ASSERT_TRUE(base::AtomicFile::write(path, QByteArray("neu")));
    EXPECT_EQ(test::readAll(path), "neu");
    // The dead child's work file is gone and the held one stays; the expected order relies on
    // entryList sorting by name, with the work file's name before lager.dat.
    EXPECT_EQ(files(), (QStringList{QFileInfo(QFile::decodeName(name)).fileName(), QStringLiteral("lager.dat")}));
    ::close(fd);
}
