// morvane-cli warehouse transfer NUMBER QUANTITY --to M [--create-missing]
// morvane-cli warehouse copy --to M NUMBER,...
#include "cli/command_registry.h"

#include "core/articles/article_io.h"
#include "core/articles/field_update.h"
#include "core/articles/shared_access.h"
#include "core/settings/options_store.h"
#include "core/warehouses/warehouse_switch.h"
#include "core/warehouses/warehouse_transfer.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

namespace morvane::cli {

namespace {

// Both warehouse forms share this usage text.
const char *const kUsage = "warehouse transfer NUMBER QUANTITY --to M [--create-missing] | warehouse copy --to M NUMBER,...";

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usageOfWarehouse()
{
    err() << "usage: morvane-cli [--data DIR] [--warehouse N] " << kUsage << "\n";
    return 2;
}

// "Another user is changing the data" is expected while workstations take
// turns: the command waits and tries again instead of printing it.
class WaitingPrompter final : public base::Prompter {
public:
    // Only keeps a reference, so the console prompter must outlive this object. Both users here
    // build it on the stack below context.prompter.
    explicit WaitingPrompter(ConsolePrompter &console) : console_(console) {}
    void inform(const base::Message &message) override { console_.inform(message); }
    base::Answer ask(const base::Message &message, base::Buttons buttons) override
    {
        // Only the question with message number 42 is answered Cancel without reaching the
        // console; every other question, message and text prompt passes straight through.
        return message.number == 42 ? base::Answer::Cancel : console_.ask(message, buttons);
    }
    std::optional<QString> askText(const base::Message &message, const QString &preset) override
    {
        return console_.askText(message, preset);
    }

private:
    ConsolePrompter &console_;
};

// Waits a little while another workstation holds a phase; false once it
// has taken a minute.
class Patience {
public:
    bool waitABit()
    {
        if (deadline_.hasExpired()) {
            err() << "the data folder stayed busy\n";
            return false;
        }
        // Each pause lasts 5 to 24 ms, because bounded(20) returns 0 to 19. The random spread
        // keeps waiting workstations from retrying in step.
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
        return true;
    }

private:
    // The deadline starts when the Patience is constructed. The minute therefore covers all waits
    // of one command together, not each wait separately.
    QDeadlineTimer deadline_{60000};
};

// Accepts only an integer that isWarehouseNumber approves. Anything else gives nullopt, which the
// callers treat as a usage error.
std::optional<int> targetOf(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || !warehouses::isWarehouseNumber(number))
        return std::nullopt;
    return number;
}

// The article list of the command's warehouse, read again when it changed.
bool readList(app::Workspace &ws, Patience &patience)
{
    // The list is read only when the file changed on disk, and only a Refused read is retried. Any
    // other read result ends the loop as success.
    while (articles::SharedAccess::changedOnDisk(ws) && articles::OpenFile(ws) == articles::ReadResult::Refused) {
        if (!patience.waitABit())
            return false;
    }
    return true;
}

int transfer(CliContext &context, const QStringList &args)
{
    // The shortest valid form is NUMBER QUANTITY --to M, which is four arguments.
    if (args.size() < 4)
        return usageOfWarehouse();
    const QString number = args[0];
    std::optional<int> target;
    bool createMissing = false;
    // Options start after NUMBER and QUANTITY. A later --to overrides an earlier one, including an
    // invalid one.
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--to") && i + 1 < args.size())
            target = targetOf(args[++i]);
        else if (args[i] == QLatin1String("--create-missing"))
            createMissing = true;
        else
            return usageOfWarehouse();
    }
    if (!target)
        return usageOfWarehouse();

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    // The quantity is tried first with a comma and then with a dot, and rewritten in the
    // workspace's separator for checkQuantity. For example, "2.5" under a comma format becomes
    // "2,5". Text that parses neither way is passed on unchanged.
    auto quantity = base::Decimal::parse(args[1], u',');
    if (!quantity)
        quantity = base::Decimal::parse(args[1], u'.');
    const auto checked =
        booking::checkQuantity(*ws, quantity ? quantity->toString(ws->format.decimalSeparator) : args[1], {});
    if (!checked)
        return 1;

    WaitingPrompter prompter(context.prompter);
    // Installed before any booking, so the questions transferStock asks go through the waiting
    // prompter.
    ws->prompter = &prompter;
    Patience patience;
    settings::Session session;
    warehouses::TransferRequest request;
    request.booking.quantity = *checked;
    request.booking.direction = booking::Direction::Issue;
    request.target = *target;
    request.createMissing = createMissing ? base::Answer::Yes : base::Answer::No;
    // Retries inside transferStock draw on the same one-minute deadline as the retries in this
    // loop.
    request.retryWhenBusy = [&] { return patience.waitABit(); };
    // Each pass reads the list again and looks the article up anew, because a fresh read can move
    // it to a different row.
    while (true) {
        if (!readList(*ws, patience))
            return 1;
        const int row = articles::findArticleByNumber(ws->articles, number);
        if (row < 0) {
            err() << "no article with number " << number << "\n";
            return 1;
        }
        request.booking.article = articles::ArticleIdentity::of(ws->articles, row);
        const warehouses::TransferOutcome out = warehouses::transferStock(*ws, session, request);
        switch (out.result) {
        case warehouses::TransferResult::Transferred:
            QTextStream(stdout) << out.source.newStock << ' ' << out.target.newStock << "\n";
            return 0;
        case warehouses::TransferResult::NotCreated:
            err() << "article " << number << " is not in warehouse " << *target
                  << " (--create-missing copies it there); nothing was booked\n";
            return 1;
        case warehouses::TransferResult::Refused:
            // Only a refused access on the source side is waited out. Any other refusal is final.
            if (out.source.result == booking::BookingResult::AccessRefused) {
                if (!patience.waitABit())
                    return 1;
                continue;
            }
            err() << "nothing was booked\n";
            return 1;
        case warehouses::TransferResult::SameWarehouse:
        case warehouses::TransferResult::TakenBack:
        case warehouses::TransferResult::TakeBackFailed:
            return 1;  // the reason was shown
        }
    }
}

int copy(CliContext &context, const QStringList &args)
{
    if (args.size() < 3 || args[0] != QLatin1String("--to"))
        return usageOfWarehouse();
    const std::optional<int> target = targetOf(args[1]);
    // Joining and splitting again treats commas and separate arguments the same, so the arguments
    // "A,B" and "C" give A, B and C.
    const QStringList numbers = args.mid(2).join(u',').split(u',', Qt::SkipEmptyParts);
    if (!target || numbers.isEmpty())
        return usageOfWarehouse();

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    WaitingPrompter prompter(context.prompter);
    ws->prompter = &prompter;
    Patience patience;
    while (true) {
        if (!readList(*ws, patience))
            return 1;
        // The selection is rebuilt from the fresh list on every pass. One unknown number stops the
        // command before anything is copied.
        articles::ArticleList chosen;
        for (const QString &number : numbers) {
            const int row = articles::findArticleByNumber(ws->articles, number.trimmed());
            if (row < 0) {
                err() << "no article with number " << number << "; nothing was copied\n";
                return 1;
            }
            chosen.push_back(ws->articles[std::size_t(row)]);
        }
        switch (warehouses::copyArticles(*ws, chosen, *target)) {
        case warehouses::CopyResult::Copied:
            return 0;
        // A refused copy is retried until the shared deadline runs out.
        case warehouses::CopyResult::Refused:
            if (!patience.waitABit())
                return 1;
            continue;
        case warehouses::CopyResult::SameWarehouse:
        case warehouses::CopyResult::NothingChosen:
        case warehouses::CopyResult::IoError:
            return 1;
        }
    }
}

int runWarehouseCommand(CliContext &context, const QStringList &args)
{
    // Anything other than "transfer" or "copy", including no subcommand at all, prints the usage
    // text.
    if (args.value(0) == QLatin1String("transfer"))
        return transfer(context, args.mid(1));
    if (args.value(0) == QLatin1String("copy"))
        return copy(context, args.mid(1));
    return usageOfWarehouse();
}

}  // namespace

static const CommandRegistration registration(QStringLiteral("warehouse"), runWarehouseCommand, kUsage);

}  // namespace morvane::cli
