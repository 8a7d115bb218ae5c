// morvane-cli places balance NUMBER
// morvane-cli places move NUMBER QUANTITY --from PLACE --to PLACE
#include "cli/command_registry.h"
#include "cli/decimal_argument.h"

#include "core/articles/article_io.h"
#include "core/articles/field_update.h"
#include "core/articles/shared_access.h"
#include "core/booking/place_balances.h"
#include "core/booking/place_move.h"
#include "core/settings/options_store.h"

#include <QDeadlineTimer>
#include <QTextStream>
#include <QThread>

namespace morvane::cli {

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

const char *const kPlacesUsage =
    "places balance NUMBER | places move NUMBER QUANTITY --from PLACE --to PLACE";

int usageOfPlaces()
{
    err() << "usage: morvane-cli [--data DIR] " << kPlacesUsage << "\n";
    return 2;
}

// The article list of the warehouse and the row of the number; -1 after the
// reason was printed.
int articleRow(app::Workspace &ws, const QString &number)
{
    // Options and the article file are loaded on every call, so a retried move works on the list
    // as it is now.
    settings::OptionsStore::LoadOptions(ws);
    if (articles::OpenFile(ws) != articles::ReadResult::Read) {
        err() << "the article file could not be read\n";
        return -1;
    }
    const int row = articles::findArticleByNumber(ws.articles, number);
    if (row < 0)
        err() << "no article with number " << number << "\n";
    return row;
}

// Every bin and pallet of the article with what lies there, as the
// occupancy lists show it: "Stellplatz<TAB>A<TAB>3".
int balance(CliContext &context, const QStringList &args)
{
    if (args.size() != 1)
        return usageOfPlaces();
    auto ws = context.workspace();
    const int row = articleRow(*ws, args[0]);
    if (row < 0)
        return 1;
    booking::PlaceJournal journal;
    const booking::PlaceSummary &summary = journal.summary(*ws);
    if (!summary.read.ok()) {
        err() << "the journal could not be read: " << summary.read.describe() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    // The first column is message 187 for a pallet and 185 for a bin, in the workspace's language.
    for (const booking::ArticlePlace &p : booking::placesOfArticle(summary, ws->articles[std::size_t(row)]))
        out << ws->translator.message(p.pallet ? 187 : 185) << '\t' << p.name << '\t'
            << p.quantity.toString(ws->format.decimalSeparator) << '\n';
    return 0;
}

// Answers the two bin prompts of a move: the first with --from, the second
// with --to. Everything else is the console's.
class PlacePrompter final : public base::Prompter {
public:
    PlacePrompter(ConsolePrompter &console, QStringList places) : console_(console), places_(std::move(places)) {}
    void inform(const base::Message &message) override { console_.inform(message); }
    base::Answer ask(const base::Message &message, base::Buttons buttons) override
    {
        return console_.ask(message, buttons);
    }
    std::optional<QString> askText(const base::Message &message, const QString &preset) override
    {
        return console_.askText(message, preset);
    }
    std::optional<base::ValueAnswer> askValue(const base::ValuePrompt &prompt) override
    {
        // Only storage-place prompts are answered, each with the next place: the first with
        // --from, the second with --to; a third one, or any other prompt, gets no answer.
        if (prompt.code != booking::PromptStoragePlace || places_.isEmpty())
            return std::nullopt;
        base::ValueAnswer answer;
        answer.text = places_.takeFirst();
        answer.issue = prompt.issue;
        return answer;
    }

private:
    ConsolePrompter &console_;
    QStringList places_;
};

int move(CliContext &context, const QStringList &args)
{
    // Exactly six arguments: number, quantity, and the --from and --to pairs in either order; a
    // pair given twice leaves the other place empty, which leads to usage.
    if (args.size() != 6)
        return usageOfPlaces();
    QString from, to;
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--from"))
            from = args[i + 1];
        else if (args[i] == QLatin1String("--to"))
            to = args[i + 1];
        else
            return usageOfPlaces();
    }
    if (from.isEmpty() || to.isEmpty())
        return usageOfPlaces();
    auto ws = context.workspace();
    // A quantity that parses in the workspace format is passed on, rewritten with its decimal
    // separator; otherwise the raw text goes to checkQuantity, and a refused quantity ends with
    // code 1.
    const auto typed = decimalArgument(args[1], ws->format);
    booking::BookingRequest request;
    const auto quantity = booking::checkQuantity(*ws, typed ? typed->toString(ws->format.decimalSeparator) : args[1],
                                                 request.options);
    if (!quantity)
        return 1;
    request.quantity = *quantity;
    // The move starts with an issue from the first place; the receipt onto the second place
    // follows, as the error texts below show.
    request.direction = booking::Direction::Issue;
    settings::Session session;

    // Tries for up to a minute, with 20 ms pauses, while another workstation holds the data.
    QDeadlineTimer deadline(60000);
    for (;;) {
        const int row = articleRow(*ws, args[0]);
        if (row < 0)
            return 1;
        request.article = articles::ArticleIdentity::of(ws->articles, row);
        // A new prompter for each try, so both places are at hand again.
        PlacePrompter places(context.prompter, {from, to});
        ws->prompter = &places;
        const booking::PlaceMoveOutcome out = booking::moveToOtherPlace(*ws, session, request);
        // The workspace prompter is swapped only for the duration of the move, then restored.
        ws->prompter = &context.prompter;
        if (out.moved()) {
            // Prints the new stock reported by the second booking.
            QTextStream(stdout) << out.second.newStock << "\n";
            return 0;
        }
        // Nothing was booked while another workstation held the data: again.
        if (out.first.result == booking::BookingResult::AccessRefused && !deadline.hasExpired()) {
            QThread::msleep(20);
            continue;
        }
        // The first booking went through but the second did not, or the first failed, including an
        // access still refused after the minute.
        err() << (out.first.result == booking::BookingResult::Booked ? "the receipt onto the second place failed\n"
                                                                      : "the issue from the first place failed\n");
        return 1;
    }
}

int runPlacesCommand(CliContext &context, const QStringList &args)
{
    if (args.value(0) == QLatin1String("balance"))
        return balance(context, args.mid(1));
    if (args.value(0) == QLatin1String("move"))
        return move(context, args.mid(1));
    return usageOfPlaces();
}

}  // namespace

// Registers the command during static initialisation, before main runs.
static const CommandRegistration registration(QStringLiteral("places"), runPlacesCommand, kPlacesUsage);

}  // namespace morvane::cli
