// morvane-cli till sell: one sale as the till makes it, from the scans to the
// receipt, the cash balance and the bookings.
#include "cli/command_registry.h"
#include "cli/patience.h"
#include "cli/decimal_argument.h"

#include "core/articles/article_io.h"
#include "core/articles/shared_access.h"
#include "core/sales/till_checkout.h"
#include "core/settings/options_store.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

// Each option takes exactly one value; parse relies on this by reading options and values in
// pairs.
const char *const kUsage =
    "till sell --position CODE[:QUANTITY] [--position ...] [--storno CODE] "
    "[--discount-percent P | --discount-amount A] [--payment bar|ec|credit|cheque] [--paid AMOUNT]";

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usageError()
{
    err() << "usage: morvane-cli [--data DIR] " << kUsage << "\n";
    return 2;
}

// One --position or --storno. The quantity is 1 unless a position gives one after a colon.
struct Scan {
    QString code;
    base::Decimal quantity;
    sales::TillDirection direction = sales::TillDirection::Sale;
};

// percent and amount never both hold a value; parse rejects a second discount option. An unset
// paid means the customer pays exactly the total.
struct SellArguments {
    std::vector<Scan> scans;
    std::optional<base::Decimal> percent;
    std::optional<base::Decimal> amount;
    sales::PaymentKind payment = sales::PaymentKind::Cash;
    std::optional<base::Decimal> paid;
};

// Maps the --payment word to a payment kind. Any other word yields nullopt, which parse turns into
// a usage error.
std::optional<sales::PaymentKind> paymentOf(const QString &text)
{
    static const std::map<QString, sales::PaymentKind> kinds = {
        {QStringLiteral("bar"), sales::PaymentKind::Cash},
        {QStringLiteral("ec"), sales::PaymentKind::EcCard},
        {QStringLiteral("credit"), sales::PaymentKind::CreditCard},
        {QStringLiteral("cheque"), sales::PaymentKind::Cheque},
    };
    const auto it = kinds.find(text);
    return it == kinds.end() ? std::nullopt : std::optional(it->second);
}

// The arguments as given; nullopt for a usage error.
std::optional<SellArguments> parse(const QStringList &args, const base::FormatSettings &format)
{
    SellArguments a;
    // Bounds for a position's quantity: from 0.01 up to 1000000000, both inclusive.
    const base::Decimal least = *base::Decimal::parse(u"0.01", u'.');
    const base::Decimal most = base::Decimal::fromInt(1000000000);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &option = args[i];
        // An option in last place has no value after it, so the whole command line is rejected.
        if (i + 1 >= args.size())
            return std::nullopt;
        const QString value = args[++i];
        if (option == QLatin1String("--position") || option == QLatin1String("--storno")) {
            Scan scan;
            scan.code = value;
            scan.quantity = base::Decimal::fromInt(1);
            if (option == QLatin1String("--storno")) {
                scan.direction = sales::TillDirection::Storno;
            } else if (const qsizetype colon = value.lastIndexOf(u':'); colon >= 0) {
                scan.code = value.left(colon);
                const auto q = decimalArgument(value.mid(colon + 1), format);
                if (!q || *q < least || *q > most)
                    return std::nullopt;
                scan.quantity = *q;
            }
            // A value such as ":2" leaves an empty code and is rejected.
            if (scan.code.isEmpty())
                return std::nullopt;
            a.scans.push_back(scan);
        } else if (option == QLatin1String("--discount-percent") || option == QLatin1String("--discount-amount")) {
            // Whichever discount option comes second is a usage error, even if it is the same
            // option twice.
            if (a.percent || a.amount)
                return std::nullopt;
            const auto number = decimalArgument(value, format);
            if (!number)
                return std::nullopt;
            (option == QLatin1String("--discount-percent") ? a.percent : a.amount) = number;
        } else if (option == QLatin1String("--payment")) {
            const auto kind = paymentOf(value);
            if (!kind)
                return std::nullopt;
            a.payment = *kind;
        } else if (option == QLatin1String("--paid")) {
            a.paid = decimalArgument(value, format);
            if (!a.paid)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // A sale needs at least one --position or --storno.
    if (a.scans.empty())
        return std::nullopt;
    return a;
}

int sell(CliContext &context, const QStringList &args)
{
    auto ws = context.workspace();
    // The options are loaded before parsing because ws->format decides how the decimal arguments
    // are read.
    settings::OptionsStore::LoadOptions(*ws);
    const auto parsed = parse(args, ws->format);
    if (!parsed)
        return usageError();
    const SellArguments &a = *parsed;

    // While another workstation holds the write phase the till tries again
    // a little later, as a patient cashier would.
    Patience patience;
    // A single Patience object serves both the article reading loop below and
    // checkout.waitForAccess inside completeSale. A false return from pause prints the busy
    // message once and stops the caller.
    auto waitABit = [&] {
        if (patience.pause())
            return true;
        err() << "the data folder stayed busy\n";
        return false;
    };
    // Only a Refused read is tried again. Every other result, including Missing, goes on to the
    // scans.
    while (true) {
        context.prompter.quiet = true;
        const articles::ReadResult read = articles::OpenFile(*ws);
        context.prompter.quiet = false;
        if (read != articles::ReadResult::Refused)
            break;
        if (!waitABit())
            return 1;
    }

    sales::TillSale sale;
    for (const Scan &scan : a.scans) {
        // The first unknown code ends the command before completeSale runs, so nothing is booked.
        if (sale.scan(ws->articles, scan.code, scan.quantity, scan.direction, ws->options.pricesAreNet, ws->format)
            == sales::TillSale::ScanResult::NotFound) {
            err() << "no article with number or barcode " << scan.code << "\n";
            return 1;
        }
    }
    // The setters check the range themselves. Because parse allows only one of the two discounts,
    // at most one of these branches runs.
    if (a.percent && !sale.setDiscountPercent(*a.percent)) {
        err() << "a discount of 0 to 100 % only\n";
        return 1;
    }
    if (a.amount && !sale.setDiscountAmount(*a.amount)) {
        err() << "a discount of 0 up to the sum of the sale only\n";
        return 1;
    }
    sales::TillCheckout checkout;
    checkout.payment = a.payment;
    // Without --paid the payment equals the total, so no change is due. With a total of 12.50 and
    // --paid 20, paid is 20.
    checkout.paid = a.paid.value_or(sale.total());
    // Underpayment is refused here, before anything is written.
    if (checkout.paid < sale.total()) {
        err() << "the amount paid is less than the amount to pay\n";
        return 1;
    }
    checkout.receipt = sales::receiptSettingsOf(ws->options);
    checkout.waitForAccess = waitABit;
    // A fresh Session is used, so the sale is not made under any stored user switch.
    settings::Session session;
    const sales::TillResult result = sales::completeSale(*ws, session, sale, checkout);
    QTextStream out(stdout);
    for (const QString &line : result.receipt)
        out << line << "\n";
    out.flush();
    // Problems go to stderr after the whole receipt has been printed. result.ok() alone decides
    // the exit code, so a printed receipt can still end with 1.
    for (const QString &problem : result.problems)
        err() << problem << "\n";
    return result.ok() ? 0 : 1;
}

// The cash balance as the options file holds it.
int balance(CliContext &context, const QStringList &args)
{
    if (!args.isEmpty()) {
        err() << "usage: morvane-cli [--data DIR] till balance\n";
        return 2;
    }
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    // The balance is kept as a double and printed through Decimal with exactly two decimals in the
    // workspace's separator.
    QTextStream(stdout) << base::Decimal::fromDouble(ws->options.cashBalance).toFixed(2, ws->format.decimalSeparator)
                        << "\n";
    return 0;
}

}  // namespace

// Registered under the two-word name, so "till" alone is not a command here.
static const CommandRegistration registration(QStringLiteral("till sell"), sell, kUsage);
static const CommandRegistration balanceRegistration(QStringLiteral("till balance"), balance, "till balance");

}  // namespace morvane::cli
