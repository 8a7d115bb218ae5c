#include "core/base/atomic_file.h"

#include "support/fault_injection.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace morvane;

TEST(AtomicFile, ReplacingLeavesTheNewFileOrOnFailureTheOldOne)
{
    // A large old file is kept open over the rename and let go of
    // afterwards; whether the rename succeeds or not, the folder ends with
    // exactly one file, holding the new bytes or the old ones.
    const QByteArray small("alt");
    const QByteArray large(3 << 20, 'a');
    const struct {
        QByteArray old;
        bool renameFails;
    } cases[] = {{small, false}, {small, true}, {large, false}, {large, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.old.size() << (c.renameFails ? " rename fails" : ""));
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ziel.dat"));
        test::writeAll(path, c.old);
        std::optional<test::SimulatedFault> fault;
        if (c.renameFails)
            fault.emplace(test::SimulatedFault::Call::Rename, "/ziel.dat", EIO);
        const base::AtomicFile::Result result = base::AtomicFile::write(path, QByteArray("neu"));
        fault.reset();
        EXPECT_EQ(bool(result), !c.renameFails) << qPrintable(result.error);
        EXPECT_EQ(test::readAll(path), c.renameFails ? c.old : QByteArray("neu"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ziel.dat")});
    }
}
