// morvane-cli backup articles|options|journal|links|settings FILE
// morvane-cli restore articles|options|journal|links|settings FILE
#include "cli/command_registry.h"

#include "core/articles/article_io.h"
#include "core/settings/options_store.h"
#include "core/transfer/backups.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Exit code 2 marks a usage error, as in the other commands.
int usageOfBackup()
{
    err() << "usage: morvane-cli [--data DIR] backup articles|options|journal|links|settings FILE\n"
             "       morvane-cli [--data DIR] restore articles|options|journal|links|settings FILE\n";
    return 2;
}

// Shared by backup and restore. args must be exactly KIND and FILE, and KIND must be known to
// backupKindNamed. Options are loaded for every kind; only the articles kind also reads the
// article file first, and an unreadable file stops the command before the backup routine runs.
int run(CliContext &context, const QStringList &args, bool restore)
{
    if (args.size() != 2)
        return usageOfBackup();
    const auto kind = transfer::backupKindNamed(args[0]);
    if (!kind)
        return usageOfBackup();
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    if (*kind == transfer::BackupKind::Articles) {
        const auto read = articles::OpenFile(*ws);
        if (read != articles::ReadResult::Read && read != articles::ReadResult::Missing) {
            err() << "the article file could not be read\n";
            return 1;
        }
    }
    const transfer::BackupOutcome out =
        restore ? transfer::restoreBackup(*ws, *kind, args[1]) : transfer::makeBackup(*ws, *kind, args[1]);
    // Every error collected by the backup routine is printed, then out.ok() chooses between exit
    // codes 0 and 1.
    for (const QString &error : out.errors)
        err() << error << "\n";
    return out.ok() ? 0 : 1;
}

}  // namespace

// The two verbs differ only in the restore flag they pass to run.
static const CommandRegistration backupRegistration(
    QStringLiteral("backup"), [](CliContext &c, const QStringList &a) { return run(c, a, false); },
    "backup articles|options|journal|links|settings FILE");
static const CommandRegistration restoreRegistration(
    QStringLiteral("restore"), [](CliContext &c, const QStringList &a) { return run(c, a, true); },
    "restore articles|options|journal|links|settings FILE");

}  // namespace morvane::cli
