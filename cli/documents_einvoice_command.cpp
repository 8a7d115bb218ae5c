// morvane-cli documents seller [...] and documents xrechnung INDEX OUT.xml:
// the seller's data for electronic invoices and one invoice as XRechnung.
#include "cli/command_registry.h"

#include "core/sales/document_store.h"
#include "core/sales/einvoice_cii.h"
#include "core/settings/options_store.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

namespace morvane::cli {

namespace {

const char *const kSellerUsage =
    "documents seller [--vat-id ID] [--tax-number N] [--iban IBAN] [--bic BIC] [--payment-terms TEXT]"
    " [--email ADDRESS] [--company NAME] [--street S] [--postcode P] [--town T] [--telephone T]";
const char *const kXRechnungUsage = "documents xrechnung INDEX OUT.xml [--kind invoice|credit-note]";

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage(const char *text)
{
    err() << "usage: morvane-cli [--data DIR] " << text << "\n";
    return 2;
}

bool load(sales::DocumentStore &store)
{
    store.askWhenBusy = false;
    if (store.load() == sales::DocumentStore::LoadResult::Unreadable) {
        err() << "save.dat cannot be read; it is left as it is\n";
        return false;
    }
    return true;
}

int runSeller(CliContext &context, const QStringList &args)
{
    std::vector<std::pair<QString, QString>> given;
    static const QStringList options{QStringLiteral("--vat-id"), QStringLiteral("--tax-number"),
                                     QStringLiteral("--iban"),   QStringLiteral("--bic"),
                                     QStringLiteral("--payment-terms"), QStringLiteral("--email"),
                                     QStringLiteral("--company"), QStringLiteral("--street"),
                                     QStringLiteral("--postcode"), QStringLiteral("--town"),
                                     QStringLiteral("--telephone")};
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || !options.contains(args[i]))
            return usage(kSellerUsage);
        given.emplace_back(args[i], args[i + 1]);
    }
    if (given.empty())
        return usage(kSellerUsage);
    for (const auto &[option, value] : given)
        if (option == QLatin1String("--iban") && !value.trimmed().isEmpty() && !sales::isValidIban(value)) {
            err() << "not a valid IBAN: " << value << "\n";
            return 1;
        }

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::DocumentStore store(*ws);
    if (!load(store))
        return 1;
    const auto apply = [&](sales::DocumentFile &file) {
        for (const auto &[option, value] : given) {
            sales::SellerEInvoice &s = file.seller;
            sales::DocumentSettings &c = file.settings;
            const std::pair<const char *, QString *> targets[] = {
                {"--vat-id", &s.vatId},         {"--tax-number", &c.taxNumber}, {"--iban", &s.iban},
                {"--bic", &s.bic},              {"--email", &s.email},          {"--payment-terms", &s.paymentTerms},
                {"--company", &c.company},      {"--street", &c.street},        {"--postcode", &c.postcode},
                {"--town", &c.town},            {"--telephone", &c.telephone},
            };
            for (const auto &[name, target] : targets)
                if (option == QLatin1String(name))
                    *target = value.trimmed();
        }
        return true;
    };
    QDeadlineTimer deadline(60000);
    using Change = sales::DocumentStore::Change;
    Change result;
    while ((result = store.change(apply)) == Change::Busy && !deadline.hasExpired())
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    switch (result) {
    case Change::Saved: return 0;
    case Change::Busy: err() << "save.dat stayed busy\n"; break;
    case Change::ReadOnly: err() << "save.dat cannot be read; it is left as it is\n"; break;
    default: err() << "save.dat could not be written\n"; break;
    }
    return 1;
}

int runXRechnung(CliContext &context, const QStringList &args)
{
    QStringList plain;
    sales::DocumentKind kind = sales::DocumentKind::Invoice;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--kind")) {
            const auto named = i + 1 < args.size() ? sales::kindFromName(args[++i]) : std::nullopt;
            if (!named)
                return usage(kXRechnungUsage);
            kind = *named;
        } else {
            plain << args[i];
        }
    }
    bool ok = false;
    const int index = plain.value(0).toInt(&ok) - 1;
    if (plain.size() != 2 || !ok || index < 0)
        return usage(kXRechnungUsage);

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::DocumentStore store(*ws);
    if (!load(store))
        return 1;
    const sales::DocumentFile &file = store.file();
    if (std::size_t(index) >= file.documents.size()) {
        err() << "no document " << plain[0] << "\n";
        return 1;
    }
    const auto result = sales::writeCiiFile(plain[1], file, file.documents[std::size_t(index)], kind,
                                            sales::CiiProfile::XRechnung, ws->translator);
    if (!result.problems.isEmpty()) {
        err() << "not written, missing or unusable:\n";
        for (const QString &p : result.problems)
            err() << "  " << p << "\n";
        return 1;
    }
    if (!result.error.isEmpty()) {
        err() << plain[1] << " could not be written: " << result.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

static const CommandRegistration seller(QStringLiteral("documents seller"), runSeller, kSellerUsage);
static const CommandRegistration xrechnung(QStringLiteral("documents xrechnung"), runXRechnung, kXRechnungUsage);

}  // namespace morvane::cli
