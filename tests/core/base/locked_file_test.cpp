/*
 * Tests base::updateLockedFile and base::withExclusiveLock, with the lock file zaehlerschreibe.dat
 * guarding the counter file zaehler.dat. Concurrent increments must not lose a step. A marker from
 * an older build and a QLockFile held elsewhere must both be respected, within a bounded wait and
 * with the lock named in the error. Stale locks are taken over by the dead holder's process number
 * or by their age. On any failure the counter keeps its old bytes and the lock is released.
 */
#include "core/base/locked_file.h"

#include "core/base/marker_file.h"

#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <thread>
#include <vector>

using namespace morvane;
using base::LockedResult;

namespace {

// Each test gets its own temporary folder through dir.
struct LockedFile : ::testing::Test {
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString lock() const { return path("zaehlerschreibe.dat"); }
    QString counter() const { return path("zaehler.dat"); }

    // Counts the decimal number in the counter file on by one.
    LockedResult countOn(int waitMs = 20000) const
    {
        return base::updateLockedFile(lock(), waitMs, counter(),
                                      [](const std::optional<QByteArray> &old, QString *) {
                                          // The updater sees the old bytes or nothing; no file
                                          // gives "1" and "41" gives "42". Text that is not a
                                          // number reads as 0 and becomes "1".
                                          return std::optional(QByteArray::number(old ? old->toInt() + 1 : 1));
                                      });
    }

    QTemporaryDir dir;
};

TEST_F(LockedFile, ThreadsCountingAtOnceLoseNoStep)
{
    constexpr int threads = 4;
    constexpr int rounds = 50;
    std::vector<std::thread> workers;
    // Atomic because all four threads increment it.
    std::atomic<int> failures = 0;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([&] {
            for (int r = 0; r < rounds; ++r)
                if (!countOn())
                    ++failures;
        });
    for (auto &w : workers)
        w.join();
    EXPECT_EQ(failures, 0);
    // 4 threads × 50 rounds must leave exactly "200".
    EXPECT_EQ(test::readAll(counter()), QByteArray::number(threads * rounds));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zaehler.dat")})
        << "neither the lock nor a work file is left";
}

TEST_F(LockedFile, OlderBuildsSeeTheLockUnderItsName)
{
    // Older builds create the name exclusively and wait while it exists.
    const base::MarkerFile olderBuild(lock());
    base::MarkerFile::Outcome whileHeld = base::MarkerFile::Outcome::Created;
    ASSERT_TRUE(base::withExclusiveLock(lock(), 100, [&] {
        // The marker's claim, tried while the new lock is held, must find the name taken.
        whileHeld = olderBuild.claim();
        return LockedResult::done();
    }));
    EXPECT_EQ(whileHeld, base::MarkerFile::Outcome::Exists);
    // Once the lock is released, its file is gone again.
    EXPECT_FALSE(olderBuild.exists());

    ASSERT_TRUE(olderBuild.tryCreate());
    // The marker made by tryCreate blocks the new lock, so counting fails within 50 ms.
    EXPECT_FALSE(countOn(50)) << "the older build's marker is respected";
    olderBuild.remove();
}

TEST_F(LockedFile, HeldLockIsWaitedForBoundedAndNamed)
{
    QLockFile other(lock());
    // tryLock(0) makes this QLockFile the holder at once.
    ASSERT_TRUE(other.tryLock(0));
    const auto refused = countOn(50);
    EXPECT_FALSE(refused);
    // The refusal names the lock file, and the counter is never created.
    EXPECT_TRUE(refused.error.contains(QStringLiteral("zaehlerschreibe.dat"))) << refused.error.toStdString();
    EXPECT_FALSE(QFile::exists(counter()));
    other.unlock();
    EXPECT_TRUE(countOn(50));
}

TEST_F(LockedFile, LockOfACrashedProcessIsTakenOver)
{
    // A process that has ended, so its number names nobody.
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
    ASSERT_TRUE(gone.waitForStarted());
    // Read before waiting, so the number belongs to a process that has since ended.
    const qint64 goneId = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // What a holder on this machine writes, with the ended process's number.
    QByteArray deadHolder;
    {
        QLockFile own(lock());
        ASSERT_TRUE(own.tryLock(0));
        deadHolder = test::readAll(lock());
        // Replaces the process number on the first line and keeps everything from the first line
        // break on, as the live holder wrote it.
        deadHolder = QByteArray::number(goneId) + deadHolder.mid(deadHolder.indexOf('\n'));
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const struct {
        const char *why;
        QByteArray content;
        QDateTime modified;
        bool taken;
    } cases[] = {
        {"holder gone, just now", deadHolder, now, true},
        // An older build's marker names no holder: only its age tells.
        {"empty marker, an hour old", {}, now.addSecs(-3600), true},
        {"empty marker, just made", {}, now, false},
    };
    for (const auto &c : cases) {
        QFile::remove(counter());
        {
            QFile marker(lock());
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
            marker.write(c.content);
            marker.close();
            // Reopened after closing because setFileTime needs an open file; the mtime is then set
            // to the case's age.
            ASSERT_TRUE(marker.open(QIODevice::ReadWrite));
            ASSERT_TRUE(marker.setFileTime(c.modified, QFileDevice::FileModificationTime));
        }
        const auto result = countOn(100);
        EXPECT_EQ(bool(result), c.taken) << c.why << ": " << result.error.toStdString();
        EXPECT_EQ(QFile::exists(counter()), c.taken) << c.why;
        // A lock that was taken over is removed after the update, while a fresh one stays.
        EXPECT_EQ(QFile::exists(lock()), !c.taken) << c.why;
        QFile::remove(lock());
    }
}

TEST_F(LockedFile, FileIsKeptWhenTheChangeOrTheWriteFails)
{
    test::writeAll(counter(), "41");
    // An updater that returns nothing fails the update with the text it set.
    const auto refused = base::updateLockedFile(lock(), 100, counter(), [](const auto &, QString *error) {
        *error = QStringLiteral("no numbers left");
        return std::optional<QByteArray>();
    });
    EXPECT_EQ(refused.error, QStringLiteral("no numbers left"));

    {
        const test::SimulatedFault fault(test::SimulatedFault::Call::Rename, "zaehler.dat", EIO);
        const auto failed = countOn(100);
        EXPECT_FALSE(failed);
        // The rename failure is reported with the counter path at the start of the message.
        EXPECT_TRUE(failed.error.startsWith(counter())) << failed.error.toStdString();
    }
    // Neither the refused change nor the failed rename touched the old "41".
    EXPECT_EQ(test::readAll(counter()), "41");
    EXPECT_FALSE(QFile::exists(lock())) << "released after a failure too";

    // A file that is there but cannot be read is not counted from scratch.
    QFile::remove(counter());
    // A folder under the counter's name must not be read as "no file yet" and overwritten.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("zaehler.dat")));
    EXPECT_FALSE(countOn(100));
    EXPECT_TRUE(QFileInfo(counter()).isDir());
}

TEST_F(LockedFile, LockThatCannotBeMadeIsNotReportedAsBusy)
{
    const QString lockInMissingFolder = path("fehlt/zaehlerschreibe.dat");
    bool ran = false;
    // The lock's folder does not exist, so the lock cannot be made at all; the callback must not
    // run.
    const auto result = base::withExclusiveLock(lockInMissingFolder, 20000, [&] {
        ran = true;
        return LockedResult::done();
    });
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
    // The error must not contain "another", so it is not worded as a report of some other holder.
    EXPECT_FALSE(result.error.contains(QStringLiteral("another"))) << result.error.toStdString();
}

}  // namespace
