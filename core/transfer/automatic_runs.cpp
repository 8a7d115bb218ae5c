/*
 * Runs the unattended CSV export and the unattended backup. Both pick their target through
 * targetName: the configured name as is, or the next numbered name, claimed on disk before
 * anything is written. The writes go through exportArticles, SaveFileUnderName or AtomicFile. When
 * a claimed numbered file is not written, it is removed again. Copy failures are gathered in the
 * report and announced with message 246, and the remaining steps still run.
 */
#include "core/transfer/automatic_runs.h"

#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"
#include "core/transfer/article_csv.h"
#include "core/transfer/backups.h"
#include "core/transfer/numbered_file.h"

#include <QFile>
#include <QFileInfo>

namespace morvane::transfer {

namespace {

// The name to write: the configured one, or the next numbered one (taken).
std::optional<QString> targetName(const QString &configured, bool numbered)
{
    // The configured name comes back unchanged and no file is claimed, so a failed write has
    // nothing to remove.
    if (!numbered)
        return configured;
    // nullopt when no numbered file could be created; the callers then skip the write.
    return takeNumberedFile(configured);
}

void reportCopyError(app::Workspace &ws, AutoBackupReport &report, const QString &source, const QString &target)
{
    // The "source->target" form that report.copyErrors keeps.
    const QString pair = source + QStringLiteral("->") + target;
    report.copyErrors << pair;
    ws.inform(246, base::Icon::Information, {}, QStringLiteral(" ") + pair + u'!');
}

// Keeps the previous generation under the second name: only when there is
// one to keep.
void keepSecondCopy(app::Workspace &ws, AutoBackupReport &report, const QString &first, const QString &second)
{
    if (second.isEmpty() || !QFileInfo::exists(first))
        return;
    QFile file(first);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Testing isOpen catches a failed open, so empty bytes never reach the write as if they were
    // the old backup.
    if (!file.isOpen() || file.error() != QFileDevice::NoError || !base::AtomicFile::write(second, bytes))
        reportCopyError(ws, report, first, second);
}

}  // namespace

bool runAutoExport(app::Workspace &ws, const AutoExportSettings &settings, const CsvSettings &csv)
{
    // An empty name means the export is switched off; true, so this is not counted as a failure.
    if (settings.fileName.isEmpty())
        return true;
    const auto target = targetName(settings.fileName, settings.runningNumbers);
    if (!target)
        return false;
    // automatic = true keeps exportArticles from showing message 12.
    const bool ok = exportArticles(ws, *target, ExportKind::Csv, csv, nullptr, true) == ExportResult::Written;
    // Removes the claimed numbered file so that a failed run does not leave an empty file under
    // the next number.
    if (!ok && settings.runningNumbers)
        QFile::remove(*target);
    return ok;
}

AutoBackupReport runAutoBackup(app::Workspace &ws, const AutoBackupSettings &settings)
{
    AutoBackupReport report;
    if (!settings.articleFile.isEmpty() && (!settings.skipWhenNoArticles || !ws.articles.empty())) {
        // This must come before the new write, because that write replaces the first file.
        if (!settings.runningNumbers)
            keepSecondCopy(ws, report, settings.articleFile, settings.articleSecondCopy);
        // When the list cannot be brought up to date the article backup is skipped without a
        // report, and articlesWritten stays false.
        if (articles::SharedAccess::IstDBAktuell(ws)) {
            if (const auto target = targetName(settings.articleFile, settings.runningNumbers)) {
                report.articlesWritten = articles::SaveFileUnderName(ws, *target) == articles::SaveResult::Saved;
                if (!report.articlesWritten && settings.runningNumbers)
                    QFile::remove(*target);
            }
        }
    }
    if (!settings.journalFile.isEmpty()) {
        if (!settings.runningNumbers)
            keepSecondCopy(ws, report, settings.journalFile, settings.journalSecondCopy);
        const QString journal = ws.dataFile(ws.files.buchungendbf);
        QString error;
        const auto target = targetName(settings.journalFile, settings.runningNumbers);
        // A missing journal yields no bytes and, further down, no error report.
        const auto bytes = QFileInfo::exists(journal) ? readTableLocked(journal, &error) : std::nullopt;
        if (target && bytes && base::AtomicFile::write(*target, *bytes)) {
            report.journalWritten = true;
        } else if (QFileInfo::exists(journal)) {
            if (target && settings.runningNumbers)
                QFile::remove(*target);
            // When no numbered name could be taken, the error names the configured name instead.
            reportCopyError(ws, report, journal, target.value_or(settings.journalFile));
        }
    }
    return report;
}

}  // namespace morvane::transfer
