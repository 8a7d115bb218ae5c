#pragma once

#include "core/app/workspace.h"
#include "core/transfer/transfer_settings.h"

#include <QStringList>

namespace morvane::transfer {

// The automatic CSV export (program end, Timer4): all articles to the
// configured name, or to the next numbered name. Nothing is shown; false
// when the file could not be written.
bool runAutoExport(app::Workspace &ws, const AutoExportSettings &settings, const CsvSettings &csv);

struct AutoBackupReport {
    bool articlesWritten = false;
    bool journalWritten = false;
    QStringList copyErrors;  // "source->target" of every copy that failed
};

// The automatic backup (program end, Timer5). Without running numbers the
// backup already there is first kept under the second name, when one is
// set and there is a backup to keep. The article backup is skipped while
// the list cannot be brought up to date, and with "no copy without
// articles" on an empty list. The journal is copied under its header lock.
// Every failed copy is reported with message 246; the other steps go on.
AutoBackupReport runAutoBackup(app::Workspace &ws, const AutoBackupSettings &settings);

}  // namespace morvane::transfer
