/*
 * Implements the articles command of the command-line tool. It reads, writes, dumps and generates
 * article files by path; reads and changes one field of one article in the data folder; prints the
 * article list to PDF; and passes new and delete on to runArticleEditCommand. The path-based verbs
 * use ArticleFile directly through load and save, while get, set and print open the workspace's
 * own article file through OpenFile. runArticlesCommand checks each verb's word count and sends
 * anything it does not recognise to usage. set retries for up to a minute while another
 * workstation holds the write phase.
 */
#include "cli/articles_command.h"
#include "cli/article_edit_command.h"
#include "cli/command_registry.h"

#include "core/articles/article_file.h"
#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/articles/field_update.h"
#include "core/articles/column_titles.h"
#include "core/articles/sample_articles.h"
#include "core/base/atomic_file.h"
#include "core/base/csv.h"
#include "core/printing/article_list_job.h"
#include "core/printing/page_drawing.h"
#include "core/settings/options_store.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace morvane::cli {

namespace {

using articles::ArticleFile;
using articles::ArticleFileContent;
using articles::ArticleFileSettings;

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Reads with default ArticleFileSettings. A damaged file still yields content holding what came
// before the damage; the warning goes to stderr, and each caller decides whether a partial read is
// enough.
std::optional<ArticleFileContent> load(const QString &path)
{
    QString error;
    auto content = ArticleFile::read(path, ArticleFileSettings(), &error);
    if (!content)
        err() << "cannot read " << path << ": " << error << "\n";
    else if (content->damagedAt)
        err() << path << " is damaged at byte " << *content->damagedAt << "; only what comes before was read\n";
    return content;
}

bool save(const QString &path, const ArticleFileContent &content)
{
    // Content without its own current rename group is saved with a default group instead.
    articles::RenameGroup current = content.currentRenames.value_or(articles::RenameGroup{3, {}});
    const auto written = ArticleFile::save(path, content.articles, content.settings, current, content.slotRenames);
    if (!written)
        err() << "cannot write " << path << ": " << written.error << "\n";
    return written.ok;
}

// Writes the file as CSV to stdout: a header of the list's column titles, then one line per
// article with its name followed by all kFieldCount fields. Lines end in CR LF and are UTF-8; the
// whole text is built first and written with one fwrite.
int dump(const QString &path)
{
    const auto content = load(path);
    if (!content)
        return 1;
    QByteArray out;
    QStringList header;
    for (const QString &title : articles::listColumnTitles())
        header << title;
    out += base::csv::joinLine(header).toUtf8() + "\r\n";
    for (const articles::Article &a : content->articles) {
        QStringList values{a.name};
        for (int k = 0; k < articles::kFieldCount; ++k)
            values << a.field(k);
        out += base::csv::joinLine(values).toUtf8() + "\r\n";
    }
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    return 0;
}

// args is the list after "generate": N, FILE, then an optional --seed S. Without --seed the seed
// is 1. If --seed is the last word there is no value, toULongLong fails and the error follows.
int generate(const QStringList &args)
{
    bool ok = false;
    const int count = args.value(0).toInt(&ok);
    if (!ok || count < 0 || args.size() < 2) {
        err() << "usage: morvane-cli articles generate N FILE [--seed S]\n";
        return 2;
    }
    quint64 seed = 1;
    const qsizetype seedAt = args.indexOf(QStringLiteral("--seed"));
    if (seedAt >= 0) {
        seed = args.value(seedAt + 1).toULongLong(&ok);
        if (!ok) {
            err() << "--seed needs a number\n";
            return 2;
        }
    }
    ArticleFileContent content;
    content.articles = articles::generateSampleArticles(count, seed);
    return save(args[1], content) ? 0 : 1;
}

// The read result is not checked, so get and set work on whatever list OpenFile left in the
// workspace.
std::unique_ptr<app::Workspace> openArticles(CliContext &context)
{
    auto ws = context.workspace();
    articles::OpenFile(*ws);
    return ws;
}

// args is NUMBER and FIELD. The field name is checked before the file is opened, so a bad name
// gives exit 2 without touching the data.
int get(CliContext &context, const QStringList &args)
{
    const auto field = articles::fieldFromText(args.value(1));
    if (!field) {
        err() << "unknown field " << args.value(1) << "\n";
        return 2;
    }
    auto ws = openArticles(context);
    const int index = articles::findArticleByNumber(ws->articles, args[0]);
    if (index < 0) {
        err() << "no article with number " << args[0] << "\n";
        return 1;
    }
    QTextStream(stdout) << ws->articles[std::size_t(index)].field(*field) << "\n";
    return 0;
}

// Waits for the write phase like a patient user: while another workstation
// holds it, try again a little later.
int set(CliContext &context, const QStringList &args)
{
    const auto field = articles::fieldFromText(args.value(1));
    if (!field) {
        err() << "unknown field " << args.value(1) << "\n";
        return 2;
    }
    context.prompter.quiet = true;
    auto ws = openArticles(context);
    // One minute in total for all retries, counted from here.
    QDeadlineTimer deadline(60000);
    while (true) {
        // args is NUMBER, FIELD and VALUE; runArticlesCommand passes set only when all three are
        // present.
        switch (articles::setArticleField(*ws, args[0], *field, args[2])) {
        case articles::FieldUpdateResult::Changed:
        case articles::FieldUpdateResult::Unchanged:
            return 0;
        case articles::FieldUpdateResult::NotFound:
            err() << "no article with number " << args[0] << "\n";
            return 1;
        case articles::FieldUpdateResult::IoError:
            return 1;
        case articles::FieldUpdateResult::Refused:
            // An article file that cannot be read, or is damaged, will not
            // mend by waiting.
            if (articles::SharedAccess::waitingCannotHelp(*ws)) {
                err() << "cannot change " << ws->articleFilePath() << "\n";
                return 1;
            }
            if (deadline.hasExpired()) {
                err() << "the data folder stayed busy\n";
                return 1;
            }
            // Sleeps a random 5 to 24 ms, so several waiting scripts do not retry in step. break
            // leaves only the switch, and the while loop tries again.
            QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
            break;
        }
    }
}

// articles print OUT.pdf [--columns TITLE,...] [--marked NUMBER,...]
int printList(CliContext &context, const QStringList &args)
{
    // args is OUT.pdf followed by options. Each option needs a value; any other word, or a
    // trailing option without a value, prints the usage.
    if (args.isEmpty())
        return usage();
    auto ws = context.workspace();
    printing::ArticleListSettings settings;
    QStringList numbers;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--columns") && i + 1 < args.size()) {
            QString unknown;
            // Titles are comma-separated. The first unknown title is reported and the command ends
            // with exit 2.
            const auto columns = printing::columnsByTitle(*ws, args[++i].split(u','), &unknown);
            if (!columns) {
                err() << "no column titled " << unknown << "\n";
                return 2;
            }
            settings.columns = *columns;
        } else if (args[i] == QLatin1String("--marked") && i + 1 < args.size()) {
            // Empty parts are dropped, so "1,,2" gives two numbers. markedOnly is set even if the
            // list ends up empty.
            numbers = args[++i].split(u',', Qt::SkipEmptyParts);
            settings.markedOnly = true;
        } else {
            return usage();
        }
    }
    // Options and the article file are read only after the arguments are accepted, and a Missing
    // file is accepted as readable.
    settings::OptionsStore::LoadOptions(*ws);
    const auto read = articles::OpenFile(*ws);
    if (read != articles::ReadResult::Read && read != articles::ReadResult::Missing) {
        err() << "the article file could not be read\n";
        return 1;
    }
    // One flag per article row, all false at first. Each listed number, trimmed, must name an
    // article, otherwise the command stops with exit 1 before any PDF is started.
    std::vector<bool> marked(ws->articles.size());
    for (const QString &number : numbers) {
        const int row = articles::findArticleByNumber(ws->articles, number.trimmed());
        if (row < 0) {
            err() << "no article with number " << number << "\n";
            return 1;
        }
        marked[std::size_t(row)] = true;
    }
    const printing::ArticleListInput input = printing::articleListInput(*ws, settings, std::move(marked));
    const printing::PrintSettings print;
    // A4 in points: 595 × 842.
    const printing::PageGeometry a4{{595, 842}, 72, 72};
    // printToPdf hands the lambda a canvas, a page number and a printing flag. The lambda draws
    // that page of the list with the workspace's translator and number format.
    const auto written = printing::printToPdf(args[0], a4, [&](printing::Canvas &canvas, int page, bool printing) {
        return printing::printArticleList(canvas, settings, input, print, ws->translator, ws->format, page, printing);
    });
    if (!written.ok) {
        err() << written.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

// A static registration makes the articles verb and its usage text known to the command registry
// at program start.
static const CommandRegistration registration(
    QStringLiteral("articles"), runArticlesCommand,
    "articles dump FILE | generate N FILE [--seed S] | load FILE | save IN OUT | get NUMBER FIELD"
    " | set NUMBER FIELD VALUE\n"
    "  morvane-cli articles print OUT.pdf [--columns TITLE,TITLE,...] [--marked NUMBER,...]\n"
    "  morvane-cli articles new NAME [--number N] [--barcode B] [--field FIELD=VALUE ...] [--auto-number]"
    " [--free-ean 8|13] [--allow-duplicate-number] | delete NUMBER");

int runArticlesCommand(CliContext &context, const QStringList &args)
{
    // new and delete go on with the verb still at index 0; the other verbs receive only the words
    // after it.
    if (args.value(0) == QLatin1String("new") || args.value(0) == QLatin1String("delete"))
        return runArticleEditCommand(context, args);
    // get and set require exact word counts. A wrong count falls through to the usage message at
    // the end.
    if (args.value(0) == QLatin1String("get") && args.size() == 3)
        return get(context, args.mid(1));
    if (args.value(0) == QLatin1String("set") && args.size() == 4)
        return set(context, args.mid(1));
    const QString verb = args.value(0);
    if (verb == QLatin1String("print"))
        return printList(context, args.mid(1));
    if (verb == QLatin1String("dump") && args.size() == 2)
        return dump(args[1]);
    if (verb == QLatin1String("generate"))
        return generate(args.mid(1));
    if (verb == QLatin1String("load") && args.size() == 2) {
        const auto content = load(args[1]);
        if (!content)
            return 1;
        QTextStream(stdout) << content->articles.size() << " articles\n";
        return 0;
    }
    if (verb == QLatin1String("save") && args.size() == 3) {
        // A damaged file is not copied as if it were whole.
        const auto content = load(args[1]);
        // save is not called when load failed or found damage, and both cases exit 1.
        return content && !content->damagedAt && save(args[2], *content) ? 0 : 1;
    }
    (void)context;
    return usage();
}

}  // namespace morvane::cli
