// morvane-cli articles import FILE.csv [--replace]
// morvane-cli articles export FILE.csv|FILE.html [--marked NUMBER,...]
#include "cli/command_registry.h"

#include "core/articles/article_io.h"
#include "core/articles/field_update.h"
#include "core/settings/options_store.h"
#include "core/transfer/article_csv.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Both article transfer forms share this text and exit code 2.
int usageOfTransfer()
{
    err() << "usage: morvane-cli [--data DIR] articles import FILE.csv [--replace]\n"
             "       morvane-cli [--data DIR] articles export FILE.csv|FILE.html [--marked NUMBER,...]\n";
    return 2;
}

// The workspace with options and articles read; nullptr after a message.
std::unique_ptr<app::Workspace> readWorkspace(CliContext &context)
{
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    const auto read = articles::OpenFile(*ws);
    // Missing counts as readable. An import can then fill an empty data folder, and an export
    // writes an empty list.
    if (read != articles::ReadResult::Read && read != articles::ReadResult::Missing) {
        err() << "the article file could not be read\n";
        return nullptr;
    }
    return ws;
}

int runImport(CliContext &context, const QStringList &args)
{
    // The file must come first and --replace second. "--replace x.csv" is therefore a usage error,
    // because args[1] is then "x.csv".
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args[1] != QLatin1String("--replace")))
        return usageOfTransfer();
    auto ws = readWorkspace(context);
    if (!ws)
        return 1;
    const transfer::ImportOutcome out =
        transfer::importArticles(*ws, args[0], transfer::CsvSettings::load(), {}, args.size() == 2);
    switch (out.result) {
    case transfer::ImportResult::Imported:
        QTextStream(stdout) << out.count << " articles imported\n";
        return 0;
    case transfer::ImportResult::AccessRefused:
        err() << "another workstation is changing the articles\n";
        return 1;
    case transfer::ImportResult::IoError:
        err() << "the article file could not be written\n";
        return 1;
    case transfer::ImportResult::Unreadable:
    // Unreadable and Cancelled share one message because in both cases the article file was left
    // as it was.
    case transfer::ImportResult::Cancelled:
        err() << "nothing imported\n";
        return 1;
    }
    // Reached only for a result value the switch does not list.
    return 1;
}

int runExport(CliContext &context, const QStringList &args)
{
    if (args.isEmpty())
        return usageOfTransfer();
    QStringList numbers;
    bool markedOnly = false;
    // Options start after the file name. A later --marked replaces the list of an earlier one, and
    // --marked without a value is a usage error.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--marked") && i + 1 < args.size()) {
            // Empty parts are dropped, so "A,,B" gives A and B. markedOnly stays true even when
            // the list comes out empty.
            numbers = args[++i].split(u',', Qt::SkipEmptyParts);
            markedOnly = true;
        } else {
            return usageOfTransfer();
        }
    }
    const QString lower = args[0].toLower();
    // The extension test ignores case and accepts .htm as well as .html; any other extension is a
    // usage error.
    const bool html = lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm"));
    if (!html && !lower.endsWith(QLatin1String(".csv")))
        return usageOfTransfer();
    auto ws = readWorkspace(context);
    if (!ws)
        return 1;
    std::vector<articles::ArticleIdentity> marked;
    for (const QString &number : numbers) {
        // Numbers are trimmed before lookup. The first unknown number stops the command before any
        // file is written.
        const int row = articles::findArticleByNumber(ws->articles, number.trimmed());
        if (row < 0) {
            err() << "no article with number " << number << "\n";
            return 1;
        }
        marked.push_back(articles::ArticleIdentity::of(ws->articles, row));
    }
    const auto result = transfer::exportArticles(*ws, args[0], html ? transfer::ExportKind::Html : transfer::ExportKind::Csv,
                                                 transfer::CsvSettings::load(), markedOnly ? &marked : nullptr);
    // Every export result except Written ends with 1, and no message is printed here.
    return result == transfer::ExportResult::Written ? 0 : 1;
}

}  // namespace

static const CommandRegistration importRegistration(QStringLiteral("articles import"), runImport,
                                                    "articles import FILE.csv [--replace]");
static const CommandRegistration exportRegistration(QStringLiteral("articles export"), runExport,
                                                    "articles export FILE.csv|FILE.html [--marked NUMBER,...]");

}  // namespace morvane::cli
