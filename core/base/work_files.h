#pragma once

#include <QByteArray>
#include <QString>

namespace morvane::base {

// The work files a whole-file write makes beside its target
// (".lager.dat.<pid>@<host>.XXXXXX"). A process killed half-way through a
// save leaves its work file behind, as large as the file it was writing; the
// next write of the same target takes such left-overs away.
class WorkFiles {
public:
    // The mkstemp pattern for a new work file of `target` (absolute path).
    static QByteArray pattern(const QString &target);

    // Holds a work file against removal while it is being written: a lock
    // that every other workstation's clean-up sees. Taken on the open
    // descriptor; it goes with the descriptor.
    static void hold(int fd);

    // Removes the work files of `target` whose writer is gone: one of this
    // host whose process no longer runs, or one that nobody holds and that
    // has not been written for an hour (another host's, or an older
    // program's). Work files of running saves are never touched.
    static void removeLeftovers(const QString &target);
};

}  // namespace morvane::base
