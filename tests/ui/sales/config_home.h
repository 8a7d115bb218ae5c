#pragma once

#include <QTemporaryDir>

namespace morvane::test {

// Window states and printer slots of the test go into a folder of their own,
// not into the real user's file, for as long as this lives: declare it
// before the windows.
struct ConfigHome {
    QTemporaryDir dir;
    ConfigHome() { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }
    ~ConfigHome() { qunsetenv("XDG_CONFIG_HOME"); }
};

}  // namespace morvane::test
