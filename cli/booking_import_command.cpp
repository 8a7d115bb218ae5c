// morvane-cli booking import FILE.csv: the booking file read with the import
// settings the user stored in the window, one booking per line.
#include "cli/command_registry.h"

#include "core/articles/article_io.h"
#include "core/booking/booking_import.h"
#include "core/settings/options_store.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

const char *const kImportUsage = "booking import FILE.csv";

int importBookingFile(CliContext &context, const QStringList &args)
{
    // Exactly one argument, the CSV path, is accepted; anything else prints the usage and returns
    // 2, the exit code for a misused command.
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: morvane-cli [--data DIR] " << kImportUsage << "\n";
        return 2;
    }
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    // Only Refused stops the import; any other result of reading the article file lets the import
    // go on.
    if (articles::OpenFile(*ws) == articles::ReadResult::Refused) {
        QTextStream(stderr) << "the article file could not be read\n";
        return 1;
    }
    settings::Session session;
    booking::PromptMemory memory;
    booking::ImportRequest request;
    // The settings come from the stored import settings, not from the command line.
    request.settings = booking::ImportBookingsStore::load();
    request.memory = &memory;
    const booking::ImportReport report = booking::importBookings(*ws, session, request, args[0]);
    // An unreadable booking file returns 1 before any line report is printed.
    if (report.unreadable)
        return 1;
    QTextStream out(stdout);
    for (const booking::ImportLineReport &line : report.lines) {
        booking::noteSkippedWishes(*ws, line.booking);
        out << booking::describeImportLine(line) << "\n";
    }
    out.flush();
    // Every line is described, but the exit code is 0 only when report.allBooked() holds;
    // otherwise it is 1.
    return report.allBooked() ? 0 : 1;
}

}  // namespace

static const CommandRegistration registration(QStringLiteral("booking import"), importBookingFile, kImportUsage);

}  // namespace morvane::cli
