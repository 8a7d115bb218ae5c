/*
 * Runs a test body in a forked child so limits apply to it and not to the test process. When
 * running as root, the child drops to user and group 65534, may cap the size of written files,
 * runs the body and exits with its result. The parent waits for the child and turns any abnormal
 * end into -1.
 */
#include "support/child_process.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::test {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

int runInChild(const std::function<int()> &body, ChildLimits limits)
{
    // Flushing first keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (limits.unprivileged && ::geteuid() == 0) {
            // Supplementary groups and the group are dropped while still root; after setuid there
            // is no right left to change them. Failure exits with 120.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                std::fprintf(stderr, "cannot drop privileges\n");
                ::_exit(120);
            }
        }
        if (limits.fileSizeLimit >= 0) {
            // The write then fails with EFBIG instead of killing the child.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are equal, so the body cannot raise the limit again.
            const rlimit limit{rlim_t(limits.fileSizeLimit), rlim_t(limits.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The child keeps 121 as its exit status when the body throws.
        int result = 121;
        try {
            result = body();
        } catch (...) {
            std::fprintf(stderr, "uncaught exception in child\n");
        }
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    // A wait interrupted by a signal is repeated; any other error gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal reports -1, not an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sets mode 0777 on the folder; the result of chmod is not checked.
void openToEveryone(const QString &folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0777);
}

}  // namespace morvane::test
