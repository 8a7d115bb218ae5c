// morvane-cli journal export FILE [--summarised] [--filter TEXT] [--separator C] [--no-header]
// morvane-cli journal consumption NUMBER DAYS [--customer NAME] [--receipts]
// morvane-cli journal customers
// morvane-cli journal receipts-issues OUT.pdf [--from DD.MM.YYYY] [--to DD.MM.YYYY]
#include "cli/command_registry.h"

#include "core/articles/article_io.h"
#include "core/articles/field_update.h"
#include "core/booking/journal_evaluations.h"
#include "core/booking/journal_export.h"
#include "core/booking/journal_filter.h"
#include "core/booking/receipts_issues.h"
#include "core/booking/stock_of_day.h"
#include "core/printing/page_drawing.h"
#include "core/printing/protocol_print.h"
#include "core/dbase/dbf_error.h"
#include "core/settings/options_store.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Common exit for every failed journal read: describe() on stderr and code 1.
int journalUnreadable(const booking::JournalRead &read)
{
    err() << "the journal could not be read: " << read.describe() << "\n";
    return 1;
}

int usageOfJournal()
{
    err() << "usage: morvane-cli [--data DIR] journal export FILE [--summarised] [--filter TEXT] [--separator C] "
             "[--no-header]\n"
             "       morvane-cli [--data DIR] journal consumption NUMBER DAYS [--customer NAME] [--receipts]\n"
             "       morvane-cli [--data DIR] journal customers\n"
             "       morvane-cli [--data DIR] journal receipts-issues OUT.pdf [--from DD.MM.YYYY] [--to DD.MM.YYYY]\n";
    return 2;
}

// args[0] is the CSV file and options start at index 1; "--filter" or "--separator" without a
// value falls through to usage.
int exportJournal(CliContext &context, const QStringList &args)
{
    if (args.isEmpty())
        return usageOfJournal();
    booking::CsvFormat format;
    bool summarised = false;
    QString filter;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--summarised"))
            summarised = true;
        else if (args[i] == QLatin1String("--no-header"))
            format.header = false;
        else if (args[i] == QLatin1String("--filter") && i + 1 < args.size())
            filter = args[++i];
        else if (args[i] == QLatin1String("--separator") && i + 1 < args.size())
            format.separator = args[++i];
        else
            return usageOfJournal();
    }
    auto ws = context.workspace();
    dbase::Table table;
    const booking::JournalRead read = booking::openJournalToRead(*ws, table);
    if (!read.ok())
        return journalUnreadable(read);
    // A journal that does not exist still reads as ok(), so its absence is checked on its own.
    if (read.status == booking::JournalRead::Status::Missing) {
        err() << "there is no journal in " << ws->folders.progpath << "\n";
        return 1;
    }
    // A DbfError thrown while the filter text is turned into a filter or applied is printed as its
    // text, with code 1.
    try {
        booking::JournalFilter::forText(filter).applyTo(table);
    } catch (const dbase::DbfError &e) {
        err() << e.text() << "\n";
        return 1;
    }
    // Only JournalExport::Written counts as success; any other result gives 1 with no message from
    // this function.
    return booking::exportJournalCsv(*ws, table, args[0], format, summarised) == booking::JournalExport::Written ? 0 : 1;
}

int printConsumption(CliContext &context, const QStringList &args)
{
    // args[0] is the article number and args[1] the number of days; options follow from index 2.
    if (args.size() < 2)
        return usageOfJournal();
    bool ok = false;
    booking::ConsumptionQuery query;
    query.days = args[1].toInt(&ok);
    // Days must lie from 1 to 100000000, so "0", "-3" or "abc" give usage.
    if (!ok || query.days < 1 || query.days > 100000000)
        return usageOfJournal();
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--receipts"))
            query.countReceipts = true;
        else if (args[i] == QLatin1String("--customer") && i + 1 < args.size())
            query.customer = args[++i];
        else
            return usageOfJournal();
    }
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    if (articles::OpenFile(*ws) != articles::ReadResult::Read) {
        err() << "the article file could not be read\n";
        return 1;
    }
    // The article must be found in the article file before its consumption can be asked for.
    const int row = articles::findArticleByNumber(ws->articles, args[0]);
    if (row < 0) {
        err() << "no article with number " << args[0] << "\n";
        return 1;
    }
    const auto used = booking::consumption(*ws, ws->articles[std::size_t(row)], query);
    // The result carries its own journal read status; the value is printed with the workspace
    // separator, e.g. "12,5" when it is a comma.
    if (!used.ok())
        return journalUnreadable(used.read);
    QTextStream(stdout) << used.value.toString(ws->format.decimalSeparator) << "\n";
    return 0;
}

int printCustomers(CliContext &context)
{
    auto ws = context.workspace();
    const auto best = booking::bestCustomers(*ws);
    if (!best.ok())
        return journalUnreadable(best.read);
    QTextStream out(stdout);
    // One line per customer, count, then a tab, then the name, in the order bestCustomers returns
    // them.
    for (const auto &[customer, count] : best.value)
        out << count << '\t' << customer << '\n';
    return 0;
}

// args[0] is the PDF path; "--from" and "--to" may repeat and the last wins; a date that does not
// parse gives code 2 with its own message, not the usage text.
int printReceiptsIssues(CliContext &context, const QStringList &args)
{
    if (args.isEmpty())
        return usageOfJournal();
    printing::ReceiptsIssuesPrintSettings settings;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const bool from = args[i] == QLatin1String("--from");
        if ((from || args[i] == QLatin1String("--to")) && i + 1 < args.size()) {
            const auto date = booking::parseJournalDate(args[++i]);
            if (!date) {
                err() << "not a date: " << args[i] << "\n";
                return 2;
            }
            (from ? settings.from : settings.to) = *date;
        } else {
            return usageOfJournal();
        }
    }
    auto ws = context.workspace();
    booking::JournalRead read;
    // stockJournal fills read while the arguments are evaluated, so read is only checked after
    // receiptsIssues has run; on a failed read the entries are dropped.
    const auto entries =
        booking::receiptsIssues(booking::stockJournal(*ws, &read), settings.from, settings.to, ws->format);
    if (!read.ok())
        return journalUnreadable(read);
    const printing::PrintSettings print;
    // A4 in points.
    const printing::PageGeometry a4{{595, 842}, 72, 72};
    const auto written = printing::printToPdf(args[0], a4, [&](printing::Canvas &canvas, int page, bool printing) {
        return printing::printReceiptsIssues(canvas, settings, entries, print, ws->translator, ws->format, page,
                                             printing);
    });
    if (!written.ok) {
        err() << written.error << "\n";
        return 1;
    }
    return 0;
}

int runJournalCommand(CliContext &context, const QStringList &args)
{
    // Each verb gets the arguments after itself; "customers" accepts nothing further.
    if (args.value(0) == QLatin1String("receipts-issues"))
        return printReceiptsIssues(context, args.mid(1));
    const QString verb = args.value(0);
    if (verb == QLatin1String("export"))
        return exportJournal(context, args.mid(1));
    if (verb == QLatin1String("consumption"))
        return printConsumption(context, args.mid(1));
    if (verb == QLatin1String("customers") && args.size() == 1)
        return printCustomers(context);
    return usageOfJournal();
}

}  // namespace

// The help line lists all four forms of the command.
static const CommandRegistration registration(
    QStringLiteral("journal"), runJournalCommand,
    "journal export FILE [--summarised] [--filter TEXT] [--separator C] [--no-header] | "
    "journal consumption NUMBER DAYS [--customer NAME] [--receipts] | journal customers"
    " | journal receipts-issues OUT.pdf [--from DD.MM.YYYY] [--to DD.MM.YYYY]");

}  // namespace morvane::cli
