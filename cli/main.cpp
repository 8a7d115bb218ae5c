// morvane-cli: scripting, checks and benchmarks over the program's core.
// Commands register themselves (see command_registry.h).
#include "cli/cli_context.h"
#include "cli/command_registry.h"
#include "core/app/folders.h"
#include "core/warehouses/warehouse_files.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    // Drawing text onto pictures needs the font machinery of a GUI
    // application, but never a display.
    std::unique_ptr<QCoreApplication> app;
    // Any argument equal to "barcode", in whatever position, selects the GUI application.
    bool draws = false;
    for (int i = 1; i < argc; ++i)
        draws |= QByteArray(argv[i]) == "barcode";
    if (draws) {
        // A platform set in the environment is kept; only an unset one becomes offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments().mid(1);
    morvane::cli::CliContext context;
    bool dataGiven = false;
    // Leading global options are taken in pairs, in any order and repeatable; the first other word
    // stops the loop, and a lone last "--data" is left for the command lookup.
    while (args.size() >= 2) {
        if (args.front() == QLatin1String("--data")) {
            context.dataFolder = args[1];
            dataGiven = true;
        } else if (args.front() == QLatin1String("--warehouse")) {
            bool ok = false;
            const int number = args[1].toInt(&ok);
            // The accepted range comes from WarehouseFiles; anything else, or non-numeric text,
            // exits with 2.
            if (!ok || number < morvane::warehouses::WarehouseFiles::kFirst
                || number > morvane::warehouses::WarehouseFiles::kLast) {
                QTextStream(stderr) << "--warehouse takes a number from 1 to 20\n";
                return 2;
            }
            context.warehouse = number;
        } else {
            break;
        }
        args = args.mid(2);
    }
    // Without --data, the data folder is derived from the application's own directory.
    if (!dataGiven)
        context.dataFolder = morvane::app::GetProgramDir(true, QCoreApplication::applicationDirPath());
    // An empty result means no registered command matched the words, so the general usage is
    // printed and its code returned.
    if (const auto status = morvane::cli::runRegisteredCommand(context, args))
        return *status;
    return morvane::cli::usage();
}
