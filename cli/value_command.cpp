// morvane-cli articles value
#include "cli/command_registry.h"

#include "core/articles/article_io.h"
#include "core/articles/list_totals.h"
#include "core/settings/options_store.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

const char *const kUsage = "articles value";

// The total lines of the stock value and the sales value, as the value
// window ends with them.
int runValue(CliContext &context, const QStringList &args)
{
    QTextStream err(stderr);
    if (!args.isEmpty()) {
        err << "usage: morvane-cli [--data DIR] [--warehouse N] " << kUsage << "\n";
        return 2;
    }
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    const auto read = articles::OpenFile(*ws);
    if (read != articles::ReadResult::Read && read != articles::ReadResult::Missing) {
        err << "the article file could not be read\n";
        return 1;
    }
    QTextStream out(stdout);
    for (const auto kind : {articles::ValueKind::Stock, articles::ValueKind::Sales})
        out << articles::stockValue(*ws, kind).lines.last() << "\n";
    return 0;
}

}  // namespace

static const CommandRegistration registration(QStringLiteral("articles value"), runValue, kUsage);

}  // namespace morvane::cli
