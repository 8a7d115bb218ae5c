#pragma once

#include <QDeadlineTimer>

namespace morvane::cli {

// How a command waits while another workstation writes, as a patient user
// would: short pauses of random length, so that waiting processes do not
// retry in step, for up to a minute.
class Patience {
public:
    Patience() : deadline_(60000) {}
    bool expired() const { return deadline_.hasExpired(); }
    // Pauses a little; false, without pausing, once the minute is over.
    bool pause();

private:
    QDeadlineTimer deadline_;
};

}  // namespace morvane::cli
