#include "core/articles/shared_access.h"

#include "core/articles/article_io.h"
#include "core/base/marker_file.h"

#include <QFileInfo>

namespace morvane::articles {

namespace {

// Message 42 and, when "NEIN" is forbidden, message 231. True = go on.
bool mayProceedDespiteMarker(app::Workspace &ws)
{
    const base::Answer answer = ws.ask(42, base::Buttons::YesNoCancel, base::Icon::Stop);
    if (answer != base::Answer::No)
        return false;
    if (ws.options.doNotAllowNein) {
        ws.inform(231, base::Icon::Error);
        return false;
    }
    return true;
}

}  // namespace

bool SharedAccess::changedOnDisk(const app::Workspace &ws)
{
    return fileAge(ws.articleFilePath()) != ws.kownfileage;
}

namespace {

enum class Phase { Read, Write };

// The exclusive create makes this workstation the owner of the phase; a
// marker that already exists belongs to someone else, and ending our phase
// would delete it under their feet. A folder where no marker can be made at
// all (read-only share, no permission, full disk) still lets the list be
// read; a change there is refused with the reason, since nothing could keep
// another workstation from writing at the same time.
bool openPhase(app::Workspace &ws, Phase phase)
{
    const base::MarkerFile marker(ws.markerPath());
    QString error;
    switch (marker.claim(&error)) {
    case base::MarkerFile::Outcome::Created:
        return true;
    case base::MarkerFile::Outcome::Failed:
        if (phase == Phase::Read)
            return true;
        ws.inform(12, base::Icon::Error, ws.markerPath(), QStringLiteral("\n") + error);
        return false;
    case base::MarkerFile::Outcome::Exists:
        break;
    }
    if (!mayProceedDespiteMarker(ws))
        return false;
    marker.touch();
    return true;
}

}  // namespace

bool SharedAccess::canreadnow(app::Workspace &ws)
{
    return openPhase(ws, Phase::Read);
}

namespace {

// The write phase with the list brought up to date; false (and no phase)
// when the file could not be read.
bool openUpToDate(app::Workspace &ws)
{
    if (!openPhase(ws, Phase::Write))
        return false;
    const base::MarkerFile marker(ws.markerPath());
    if (SharedAccess::changedOnDisk(ws)) {
        // Read under our own marker: the phase is already open.
        QString error;
        const ReadResult read = readArticleFile(ws, ws.articleFilePath(), &error);
        if (read == ReadResult::Unreadable || (read != ReadResult::Read && SharedAccess::changedOnDisk(ws))) {
            marker.remove();
            // A refused change says why, once the phase is given back.
            if (read == ReadResult::Unreadable)
                informUnreadable(ws, ws.articleFilePath(), error);
            return false;
        }
    }
    return true;
}

}  // namespace

bool SharedAccess::canwritenow(app::Workspace &ws)
{
    if (!openUpToDate(ws))
        return false;
    const QString path = ws.articleFilePath();
    if (!ws.damagedFiles.of(path))
        return true;
    EndWriteMow(ws);
    if (!ws.damagedFiles.askToSaveWhatWasRead(path, ws.translator, *ws.prompter))
        return false;
    if (const Change saved = saveWhatWasRead(ws); saved == Change::Refused || saved == Change::IoError)
        return false;
    if (!openUpToDate(ws))
        return false;
    if (!ws.damagedFiles.of(path))
        return true;
    EndWriteMow(ws);
    return false;
}

SharedAccess::Change SharedAccess::saveWhatWasRead(app::Workspace &ws)
{
    const QString path = ws.articleFilePath();
    if (!openPhase(ws, Phase::Write))
        return Change::Refused;
    Change result = Change::Cancelled;
    // Only the file that was read is saved over: one changed since (a
    // backup put back, another workstation's save) is read instead.
    if (changedOnDisk(ws)) {
        readArticleFile(ws, path);
    } else if (ws.damagedFiles.of(path)) {
        result = writeArticleFile(ws, path) == SaveResult::Saved ? Change::Saved : Change::IoError;
        if (result == Change::Saved) {
            ws.damagedFiles.cleared(path);
            ws.addProtocolLine(ws.translator.translate(QStringLiteral("Beschädigte Datei durch das Gelesene ersetzt: "))
                               + path);
        }
    }
    EndWriteMow(ws);
    return result;
}

bool SharedAccess::waitingCannotHelp(const app::Workspace &ws)
{
    return ws.kownfileage == base::FileStamp::unknown() || ws.damagedFiles.of(ws.articleFilePath());
}

void SharedAccess::EndWriteMow(app::Workspace &ws)
{
    base::MarkerFile(ws.markerPath()).remove();
}

bool SharedAccess::IstDBAktuell(app::Workspace &ws)
{
    if (!changedOnDisk(ws))
        return true;
    OpenFile(ws);
    return !changedOnDisk(ws);
}

}  // namespace morvane::articles

namespace morvane::articles {

SharedAccess::Change SharedAccess::inWritePhase(app::Workspace &ws, const std::function<bool()> &change)
{
    if (!canwritenow(ws))
        return Change::Refused;
    Change result = Change::Cancelled;
    if (change()) {
        result = SaveFile(ws) == SaveResult::Saved ? Change::Saved : Change::IoError;
        // A failed save left the old file, which the list matched before the
        // change: reading it again takes the change back, so that the next
        // unrelated save does not write it after all.
        if (result == Change::IoError && QFileInfo::exists(ws.articleFilePath()))
            readArticleFile(ws, ws.articleFilePath());
    }
    EndWriteMow(ws);
    return result;
}

}  // namespace morvane::articles
