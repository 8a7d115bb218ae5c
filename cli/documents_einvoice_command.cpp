// morvane-cli documents seller [...], documents xrechnung INDEX OUT.xml and
// documents zugferd INDEX OUT.pdf: the seller's data for electronic invoices,
// and one invoice as XRechnung or as ZUGFeRD PDF.
#include "cli/command_registry.h"
#include "cli/documents_store_access.h"

#include "core/sales/document_store.h"
#include "core/sales/einvoice_cii.h"
#include "core/sales/einvoice_pdf.h"
#include "core/settings/options_store.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

const char *const kSellerUsage =
    "documents seller [--vat-id ID] [--tax-number N] [--iban IBAN] [--bic BIC] [--payment-terms TEXT]"
    " [--email ADDRESS] [--company NAME] [--street S] [--postcode P] [--town T] [--telephone T]";
const char *const kXRechnungUsage = "documents xrechnung INDEX OUT.xml [--kind invoice|credit-note]";
const char *const kZugferdUsage = "documents zugferd INDEX OUT.pdf [--kind invoice|credit-note]";

// A stream of its own for this file, created once and kept for the program's life.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Returns 2, the exit code for wrong arguments.
int usage(const char *text)
{
    err() << "usage: morvane-cli [--data DIR] " << text << "\n";
    return 2;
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
    // Options come in pairs and may repeat; they are applied in order, so the last value wins.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || !options.contains(args[i]))
            return usage(kSellerUsage);
        given.emplace_back(args[i], args[i + 1]);
    }
    // At least one option is needed; with none there is nothing to change.
    if (given.empty())
        return usage(kSellerUsage);
    // The IBAN is checked before the store is opened, so an invalid one changes nothing. A blank
    // IBAN passes the check and clears the field.
    for (const auto &[option, value] : given)
        if (option == QLatin1String("--iban") && !value.trimmed().isEmpty() && !sales::isValidIban(value)) {
            err() << "not a valid IBAN: " << value << "\n";
            return 1;
        }

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::DocumentStore store(*ws);
    if (!openDocumentStore(store))
        return 1;
    const auto apply = [&](sales::DocumentFile &file) {
        for (const auto &[option, value] : given) {
            sales::SellerEInvoice &s = file.seller;
            sales::DocumentSettings &c = file.settings;
            // E-invoice seller fields go to file.seller; the tax number and the company's address
            // go to file.settings.
            const std::pair<const char *, QString *> targets[] = {
                {"--vat-id", &s.vatId},         {"--tax-number", &c.taxNumber}, {"--iban", &s.iban},
                {"--bic", &s.bic},              {"--email", &s.email},          {"--payment-terms", &s.paymentTerms},
                {"--company", &c.company},      {"--street", &c.street},        {"--postcode", &c.postcode},
                {"--town", &c.town},            {"--telephone", &c.telephone},
            };
            // Values are stored trimmed, so " DE123 " becomes "DE123".
            for (const auto &[name, target] : targets)
                if (option == QLatin1String(name))
                    *target = value.trimmed();
        }
        return true;
    };
    return reportChange(changeWaiting(store, apply));
}

// "documents xrechnung" and "documents zugferd": INDEX OUT [--kind K], the
// document checked and written whole, or each missing field named.
template <typename Write>
int writeElectronicInvoice(CliContext &context, const QStringList &args, const char *usageText, Write write)
{
    QStringList plain;
    sales::DocumentKind kind = sales::DocumentKind::Invoice;
    // --kind may stand anywhere; every other argument is positional, INDEX first and then OUT.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--kind")) {
            // A --kind without a value, or with a name that kindFromName does not know, is a usage
            // error.
            const auto named = i + 1 < args.size() ? sales::kindFromName(args[++i]) : std::nullopt;
            if (!named)
                return usage(usageText);
            kind = *named;
        } else {
            plain << args[i];
        }
    }
    bool ok = false;
    // INDEX counts from 1, so "1" gives 0. "0" gives -1 and is refused, and so does text that is
    // not a number.
    const int index = plain.value(0).toInt(&ok) - 1;
    if (plain.size() != 2 || !ok || index < 0)
        return usage(usageText);

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::DocumentStore store(*ws);
    if (!openDocumentStore(store))
        return 1;
    const sales::DocumentFile &file = store.file();
    // The index is checked against the file as it was loaded; writing the invoice does not change
    // the store.
    if (std::size_t(index) >= file.documents.size()) {
        err() << "no document " << plain[0] << "\n";
        return 1;
    }
    const sales::EInvoiceFileResult result = write(*ws, plain[1], file, file.documents[std::size_t(index)], kind);
    // Problems come before a write error: each missing or unusable field is listed, and 1 is
    // returned.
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

int runXRechnung(CliContext &context, const QStringList &args)
{
    return writeElectronicInvoice(context, args, kXRechnungUsage,
                                  [](app::Workspace &ws, const QString &path, const sales::DocumentFile &file,
                                     const sales::Document &document, sales::DocumentKind kind) {
                                      // The XRechnung profile writes the invoice data as XML only,
                                      // with no PDF page drawn.
                                      return sales::writeCiiFile(path, file, document, kind,
                                                                 sales::CiiProfile::XRechnung, ws.translator);
                                  });
}

int runZugferd(CliContext &context, const QStringList &args)
{
    return writeElectronicInvoice(
        context, args, kZugferdUsage,
        [](app::Workspace &ws, const QString &path, const sales::DocumentFile &file, const sales::Document &document,
           sales::DocumentKind kind) {
            sales::LayoutInput input;
            input.document = &document;
            input.settings = &file.settings;
            input.kind = kind;
            input.logo = sales::loadLogo(file.settings);
            // The PDF pages are drawn through this callback, which passes on the page number and
            // the printing flag for each page.
            const printing::PageDrawing draw = [&](printing::Canvas &canvas, int page, bool printing) {
                return sales::drawDocument(canvas, input, ws.translator, ws.format, page, printing);
            };
            // No printer to ask: A4.
            return sales::writeZugferdPdf(path, file, document, kind, {}, draw, ws.translator);
        });
}

}  // namespace

// These are two-word verbs, so they are tried before the plain "documents" command and receive
// only the arguments after both words.
static const CommandRegistration seller(QStringLiteral("documents seller"), runSeller, kSellerUsage);
static const CommandRegistration xrechnung(QStringLiteral("documents xrechnung"), runXRechnung, kXRechnungUsage);
static const CommandRegistration zugferd(QStringLiteral("documents zugferd"), runZugferd, kZugferdUsage);

}  // namespace morvane::cli
