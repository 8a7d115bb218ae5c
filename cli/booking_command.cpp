// morvane-cli booking book NUMBER QUANTITY issue|receipt [--user NAME] [--customer T] ...
#include "cli/command_registry.h"
#include "cli/patience.h"

#include "core/articles/article_io.h"
#include "core/articles/field_update.h"
#include "core/articles/shared_access.h"
#include "core/booking/booking_operation.h"
#include "core/settings/options_store.h"

#include <QTextStream>

#include <map>

namespace morvane::cli {

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Shared by the usage message and the registration at the end.
const char *const kBookUsage =
    "booking book NUMBER QUANTITY issue|receipt [--user NAME] [--customer T] [--cost-centre T] [--serial T] "
    "[--batch T] [--place T] [--pallet T] [--text T] [--delivery-note T] [--delivery-date DD.MM.YYYY] [--price P]";

int usageOfBook()
{
    err() << "usage: morvane-cli [--data DIR] " << kBookUsage << "\n";
    return 2;
}

// The options that answer a prompt, by prompt code.
const std::map<QString, int> &promptOptions()
{
    // Each flag maps to the prompt code whose answer it supplies. --user is handled separately in
    // book because it sets the booking user, not a prompt answer.
    static const std::map<QString, int> options = {
        {QStringLiteral("--customer"), booking::PromptCustomer},
        {QStringLiteral("--cost-centre"), booking::PromptCostCentre},
        {QStringLiteral("--serial"), booking::PromptSerialNo},
        {QStringLiteral("--batch"), booking::PromptBatch},
        {QStringLiteral("--place"), booking::PromptStoragePlace},
        {QStringLiteral("--pallet"), booking::PromptPallet},
        {QStringLiteral("--text"), booking::PromptFreeText},
        {QStringLiteral("--delivery-note"), booking::PromptDelNoteNo},
        {QStringLiteral("--delivery-date"), booking::PromptDelivDate},
        {QStringLiteral("--price"), booking::PromptPrice},
    };
    return options;
}

// A number typed with either decimal separator, as the workspace writes it.
std::optional<QString> localNumber(const QString &text, const base::FormatSettings &format)
{
    // Tries the workspace format first, then the other of ',' and '.', and writes the result with
    // the workspace's separator. With ',' as separator, "2.5" that the first parse rejects is read
    // with '.' and returned as "2,5". Text that neither parse accepts gives nullopt.
    auto parsed = base::Decimal::parse(text, format);
    if (!parsed)
        parsed = base::Decimal::parse(text, format.decimalSeparator == u',' ? u'.' : u',');
    if (!parsed)
        return std::nullopt;
    return parsed->toString(format.decimalSeparator);
}

// Answers the booking prompts with the values of the command line, so a
// scripted booking fills the same journal fields as one typed at the window.
// Everything else is the console's: messages on stderr, questions cancelled.
class AnsweringPrompter final : public base::Prompter {
public:
    AnsweringPrompter(ConsolePrompter &console, const std::map<int, QString> &values)
        : console_(console), values_(values)
    {
    }
    void inform(const base::Message &message) override { console_.inform(message); }
    base::Answer ask(const base::Message &message, base::Buttons buttons) override
    {
        // "Another user is changing the data": the command waits and tries again.
        if (message.number == 42)
            return base::Answer::Cancel;
        return console_.ask(message, buttons);
    }
    std::optional<QString> askText(const base::Message &message, const QString &preset) override
    {
        return console_.askText(message, preset);
    }
    std::optional<base::ValueAnswer> askValue(const base::ValuePrompt &prompt) override
    {
        // Answers a value prompt only when the command line supplied its code; otherwise it
        // returns nullopt. The answer keeps the prompt's issue flag, and for date prompts it also
        // carries the text parsed as DD.MM.YYYY.
        const auto it = values_.find(prompt.code);
        if (it == values_.end())
            return std::nullopt;
        base::ValueAnswer answer;
        answer.text = it->second;
        answer.issue = prompt.issue;
        if (prompt.kind == base::ValuePrompt::Kind::Date)
            answer.date = QDate::fromString(it->second, QStringLiteral("dd.MM.yyyy"));
        return answer;
    }

private:
    ConsolePrompter &console_;
    // Refers to the map in book, which is declared before this prompter and outlives it. Values
    // rewritten there, such as the normalised price, are the ones given as answers.
    const std::map<int, QString> &values_;
};

// Books like the booking button with the options of a new installation;
// every value given switches its prompt on and answers it. While another
// workstation holds the write phase it tries again a little later, as a
// patient user would.
int book(CliContext &context, const QStringList &args)
{
    // args is NUMBER, QUANTITY and issue|receipt, followed by option-value pairs.
    if (args.size() < 3)
        return usageOfBook();
    const QString number = args[0];
    booking::BookingRequest request;
    if (args[2] == QLatin1String("issue"))
        request.direction = booking::Direction::Issue;
    else if (args[2] == QLatin1String("receipt"))
        request.direction = booking::Direction::Receipt;
    else
        return usageOfBook();
    std::map<int, QString> values;
    for (qsizetype i = 3; i < args.size(); ++i) {
        // Options come in pairs: a flag without a following value is a usage error, and so is any
        // flag missing from promptOptions.
        if (i + 1 >= args.size())
            return usageOfBook();
        const QString &option = args[i];
        const QString &value = args[++i];
        if (option == QLatin1String("--user")) {
            request.userName = value;
            continue;
        }
        const auto known = promptOptions().find(option);
        if (known == promptOptions().end())
            return usageOfBook();
        values[known->second] = value;
    }

    settings::Session session;
    // The session books under the --user name, if one was given.
    session.userName = request.userName;
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    // The delivery date is checked and the price normalised before any booking is tried, so bad
    // input ends with exit 2 without touching the data.
    if (const auto it = values.find(booking::PromptDelivDate); it != values.end()
        && !QDate::fromString(it->second, QStringLiteral("dd.MM.yyyy")).isValid()) {
        err() << "not a date (DD.MM.YYYY): " << it->second << "\n";
        return 2;
    }
    if (const auto it = values.find(booking::PromptPrice); it != values.end()) {
        const auto price = localNumber(it->second, ws->format);
        if (!price) {
            err() << "not a price: " << it->second << "\n";
            return 2;
        }
        it->second = *price;
    }
    // Each given value switches its prompt on for both issue and receipt, so it is asked and
    // answered whichever direction is booked.
    for (const auto &[code, value] : values)
        request.switches.onIssue[std::size_t(code)] = request.switches.onReceipt[std::size_t(code)] = true;

    const auto typed = localNumber(args[1], ws->format);
    // The quantity goes through localNumber too. If that fails, the raw text goes to
    // checkQuantity, and a refused quantity ends the command with exit 1.
    const auto quantity = booking::checkQuantity(*ws, typed.value_or(args[1]), request.options);
    if (!quantity)
        return 1;
    request.quantity = *quantity;

    AnsweringPrompter answering(context.prompter, values);
    Patience patience;
    auto waitABit = [&] {
        if (patience.pause())
            return true;
        err() << "the data folder stayed busy\n";
        return false;
    };
    // Each round rereads the file quietly, but only when it changed on disk, then looks up the
    // article and books. A refused read or refused access waits through Patience and starts a new
    // round, until pause gives up.
    while (true) {
        context.prompter.quiet = true;
        articles::ReadResult read = articles::ReadResult::Read;
        if (articles::SharedAccess::changedOnDisk(*ws))
            read = articles::OpenFile(*ws);
        context.prompter.quiet = false;
        if (read == articles::ReadResult::Refused) {
            if (!waitABit())
                return 1;
            continue;
        }
        // The row is looked up again each round, because a reread may have moved the article.
        const int row = articles::findArticleByNumber(ws->articles, number);
        if (row < 0) {
            err() << "no article with number " << number << "\n";
            return 1;
        }
        request.article = articles::ArticleIdentity::of(ws->articles, row);
        // The answering prompter is installed only around the booking call and the console
        // prompter is restored right after, so the reads above go through the console.
        ws->prompter = &answering;
        const booking::BookingOutcome outcome = booking::bookChosenArticle(*ws, session, request);
        ws->prompter = &context.prompter;
        switch (outcome.result) {
        case booking::BookingResult::Booked:
            booking::noteSkippedWishes(*ws, outcome);
            // The new stock is the only output on stdout, for a script to read.
            QTextStream(stdout) << outcome.newStock << "\n";
            return 0;
        case booking::BookingResult::AccessRefused:
            // An article file that cannot be read or is damaged will not be helped by waiting, so
            // the command gives up at once.
            if (articles::SharedAccess::waitingCannotHelp(*ws)) {
                err() << "cannot change " << ws->articleFilePath() << "\n";
                return 1;
            }
            if (!waitABit())
                return 1;
            break;
        case booking::BookingResult::Refused:
            err() << "booking refused\n";
            return 1;
        case booking::BookingResult::Cancelled:
            err() << "booking cancelled\n";
            return 1;
        case booking::BookingResult::Invalid:
            err() << "article or quantity cannot be booked\n";
            return 1;
        case booking::BookingResult::IoError:
            err() << "the journal or the article file could not be written\n";
            return 1;
        }
    }
}

int runBookingCommand(CliContext &context, const QStringList &args)
{
    if (args.value(0) == QLatin1String("book"))
        return book(context, args.mid(1));
    return usageOfBook();
}

}  // namespace

static const CommandRegistration registration(QStringLiteral("booking"), runBookingCommand, kBookUsage);

}  // namespace morvane::cli
