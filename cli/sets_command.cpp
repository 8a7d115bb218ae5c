// morvane-cli sets add SET_NUMBER COMPONENT_NUMBER RATIO
// morvane-cli sets list
#include "cli/command_registry.h"
#include "cli/decimal_argument.h"

#include "core/booking/set_links.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

// One usage text serves both subcommands; it is printed by usageOfSets and registered with the
// command.
const char *const kSetsUsage = "sets add SET_NUMBER COMPONENT_NUMBER RATIO | sets list";

int usageOfSets()
{
    QTextStream(stderr) << "usage: morvane-cli [--data DIR] " << kSetsUsage << "\n";
    return 2;
}

// The set and component numbers must be non-empty. The ratio is parsed in the workspace's number
// format and stored as text written with the workspace's decimal separator. Any non-empty text
// from appendSetLink counts as failure and gives exit code 1.
int add(CliContext &context, const QStringList &args)
{
    if (args.size() != 3 || args[0].isEmpty() || args[1].isEmpty())
        return usageOfSets();
    auto ws = context.workspace();
    const auto ratio = decimalArgument(args[2], ws->format);
    if (!ratio || *ratio <= base::Decimal()) {
        QTextStream(stderr) << "the ratio must be a number greater than 0: " << args[2] << "\n";
        return 2;
    }
    booking::SetLink link;
    link.set = args[0];
    link.component = args[1];
    link.ratio = ratio->toString(ws->format.decimalSeparator);
    const QString error = booking::appendSetLink(*ws, link);
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    return 0;
}

int list(CliContext &context)
{
    auto ws = context.workspace();
    QString error;
    // readSetLinks can hand back links and an error together. The links it did read are still
    // printed first, and the error then turns the exit code into 1.
    const std::vector<booking::SetLink> links = booking::readSetLinks(*ws, &error);
    QTextStream out(stdout);
    for (const booking::SetLink &l : links)
        out << l.set << '\t' << l.component << '\t' << l.ratio << '\t' << l.mode << '\n';
    out.flush();
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    return 0;
}

int runSetsCommand(CliContext &context, const QStringList &args)
{
    if (args.value(0) == QLatin1String("add"))
        return add(context, args.mid(1));
    // "list" takes no further arguments, so "sets list x" falls through to the usage text.
    if (args.value(0) == QLatin1String("list") && args.size() == 1)
        return list(context);
    return usageOfSets();
}

}  // namespace

static const CommandRegistration registration(QStringLiteral("sets"), runSetsCommand, kSetsUsage);

}  // namespace morvane::cli
