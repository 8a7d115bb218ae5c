/*
 * Opens a workspace for a command on the data folder and warehouse given on the command line, and
 * prints the usage of every registered command. Each call to workspace builds a fresh workspace
 * that the caller owns.
 */
#include "cli/cli_context.h"

#include "cli/command_registry.h"
#include "core/app/folders.h"

#include <QCoreApplication>
#include <QTextStream>

namespace morvane::cli {

std::unique_ptr<app::Workspace> CliContext::workspace()
{
    const QString programFolder = app::withTrailingSlash(QCoreApplication::applicationDirPath());
    app::Folders folders{app::withTrailingSlash(dataFolder), programFolder,
                         app::withTrailingSlash(app::GetProgramDir(true, programFolder))};
    auto ws = std::make_unique<app::Workspace>(folders, clock, prompter);
    ws->files = warehouses::WarehouseFiles::forWarehouse(warehouse);
    // Formatting is fixed to the German settings, so argument parsers that also accept the other
    // decimal separator have to try it themselves.
    ws->format = base::FormatSettings::german();
    ws->loadDictionary();
    return ws;
}

int usage()
{
    QTextStream err(stderr);
    err << "usage: morvane-cli [--data DIR] [--warehouse N] COMMAND ...\n";
    for (const QString &line : registeredUsages())
        err << "  morvane-cli " << line << "\n";
    // Returns 2, the same code each command gives for wrong arguments.
    return 2;
}

}  // namespace morvane::cli
