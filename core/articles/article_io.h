#pragma once

#include "core/app/workspace.h"

namespace morvane::articles {

enum class ReadResult { Read, Refused, Missing, Unreadable };
// Refused: the file did not read completely when it was last read, and
// saving would write back less than it holds; nothing was written.
enum class SaveResult { Saved, IoError, Refused };

// Reads an article file into the workspace inside a read phase: the list and
// the settings that travel with it are replaced; column renamings go into the
// dictionary. A missing file leaves the list as it is; an unreadable one
// shows message 13, once while it stays unreadable. A damaged one is read as
// far as it goes and marked damaged (see DamagedFiles). Reading never writes
// the article file.
ReadResult OpenFileFromName(app::Workspace &ws, const QString &path);
ReadResult OpenFile(app::Workspace &ws);

// Writes the whole list through a work file of its own that replaces the
// old file in one step; a failed write shows message 12 and leaves the old
// file as it was. The warehouse's own file is not written while it is
// marked damaged.
SaveResult SaveFileUnderName(app::Workspace &ws, const QString &path);
SaveResult SaveFile(app::Workspace &ws);

// The read itself, without opening or ending a phase (the caller holds one)
// and without a word to the user, who must not wait on a message while the
// phase is held: why a file could not be read goes to `*error`.
ReadResult readArticleFile(app::Workspace &ws, const QString &path, QString *error = nullptr);
// Message 13 for a file that could not be read, with the system's reason.
void informUnreadable(app::Workspace &ws, const QString &path, const QString &reason);
// The write itself, without the check for a damaged file.
SaveResult writeArticleFile(app::Workspace &ws, const QString &path);

}  // namespace morvane::articles
