#pragma once

#include <QString>

#include <functional>

namespace morvane::test {

// How a forked child runs: root ignores file permissions, so by default the
// child drops to the unprivileged user "nobody" before running the body; a
// file size limit makes every write beyond it fail as on a full disk.
struct ChildLimits {
    bool unprivileged = true;
    long long fileSizeLimit = -1;  // bytes; -1 = none
};

// Runs `body` in a forked child and answers its result (0..255), or -1 when
// the child did not end normally. The body reports its findings on stderr.
int runInChild(const std::function<int()> &body, ChildLimits limits = {});

// Lets the unprivileged child create and replace files in `folder`.
void openToEveryone(const QString &folder);

}  // namespace morvane::test
