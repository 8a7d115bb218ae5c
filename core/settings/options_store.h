#pragma once

#include "core/app/workspace.h"

namespace morvane::settings {

// Loading and saving "options.dat" of the data folder for a workspace.
class OptionsStore {
public:
    // A missing or unreadable file keeps the defaults; warehouse names found
    // in it go into the dictionary. A damaged file gives what it holds up to
    // the damage and is marked damaged (see DamagedFiles); one that exists
    // without a readable administrator password keeps the administrator
    // menu closed.
    static void LoadOptions(app::Workspace &ws);
    // Writes what this workstation changed since it loaded the file over
    // what the file holds now, so another workstation's change of the
    // password or a switch is not reverted. A failed write is reported; a
    // file that exists but cannot be read is reported and left as it is; a
    // damaged one is saved over only when the user agrees.
    static bool SaveOptions(app::Workspace &ws);
    static QString path(const app::Workspace &ws);

    enum class LoadResult { Read, Missing, Unreadable };
    // The options of any options file (a backup): they replace the
    // workspace's options and language. A missing or unreadable file changes
    // nothing. Read from another file they count as this workstation's change,
    // so the next SaveOptions writes them over the data folder's file.
    static LoadResult LoadOptionsFrom(app::Workspace &ws, const QString &filePath);
    // Writes the workspace's options as they are to any file (a backup, or
    // the data folder's file when a backup is restored), in one piece; a
    // failed write is reported and leaves the old file.
    static bool SaveOptionsUnder(app::Workspace &ws, const QString &filePath);
};

}  // namespace morvane::settings
