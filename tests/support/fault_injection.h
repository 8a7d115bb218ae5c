#pragma once

#include <cerrno>  // the error numbers a fault is given
#include <string>

namespace morvane::test {

// Makes system calls of the code under test fail as a real share or disk
// would, where the machine cannot be made to (root ignores permissions; not
// every test machine may mount a file system without hard links). While the
// object lives, every call of `call` whose target path contains `pathPart`
// fails with `error`; other calls go through.
class SimulatedFault {
public:
    enum class Call { Rename, Link };
    SimulatedFault(Call call, std::string pathPart, int error);
    ~SimulatedFault();
    SimulatedFault(const SimulatedFault &) = delete;
    SimulatedFault &operator=(const SimulatedFault &) = delete;

    // How many calls failed because of this fault.
    int hits() const;
};

}  // namespace morvane::test
