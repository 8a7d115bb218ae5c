// morvane-cli documents pdf INDEX OUT.pdf [--kind K]: one document as a PDF file.
#include "cli/command_registry.h"

#include "core/printing/page_drawing.h"
#include "core/sales/document_layout.h"
#include "core/sales/document_store.h"
#include "core/settings/options_store.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

// The same text is printed as usage and given to the registration below as the command's help
// line.
const char *const kUsage =
    "documents pdf INDEX OUT.pdf [--kind invoice|delivery-note|quote|credit-note|order-confirmation|proforma"
    "|reminder|order]";

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    // Exit code 2 marks a usage error; failures after the arguments were accepted return 1.
    err() << "usage: morvane-cli [--data DIR] " << kUsage << "\n";
    return 2;
}

int runDocumentsPdf(CliContext &context, const QStringList &args)
{
    QStringList plain;
    sales::DocumentKind kind = sales::DocumentKind::Invoice;
    // "--kind" may stand anywhere and more than once, and the last one wins; every other argument
    // counts as positional.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--kind")) {
            if (i + 1 >= args.size())
                return usage();
            const auto named = sales::kindFromName(args[++i]);
            if (!named)
                return usage();
            kind = *named;
        } else {
            plain << args[i];
        }
    }
    if (plain.size() != 2)
        return usage();
    bool ok = false;
    // INDEX is one-based on the command line, so "1" selects documents[0]; "0", negative or
    // non-numeric text gives usage.
    const int index = plain[0].toInt(&ok) - 1;
    if (!ok || index < 0)
        return usage();

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::DocumentStore store(*ws);
    store.askWhenBusy = false;
    // Only an unreadable file stops here; any other load result goes on with what file() holds.
    if (store.load() == sales::DocumentStore::LoadResult::Unreadable) {
        err() << "save.dat cannot be read; it is left as it is\n";
        return 1;
    }
    const sales::DocumentFile &file = store.file();
    // The index can only be checked against the document count after loading, so an index too
    // large fails with code 1, not usage.
    if (std::size_t(index) >= file.documents.size()) {
        err() << "no document " << plain[0] << "\n";
        return 1;
    }
    // The input points into the store's file, so the store must stay alive until printToPdf
    // returns.
    sales::LayoutInput input;
    input.document = &file.documents[std::size_t(index)];
    input.settings = &file.settings;
    input.kind = kind;
    input.logo = sales::loadLogo(file.settings);

    // No printer to ask: A4.
    const auto written = printing::printToPdf(plain[1], {}, [&](printing::Canvas &canvas, int page, bool printing) {
        return sales::drawDocument(canvas, input, ws->translator, ws->format, page, printing);
    });
    if (!written) {
        err() << written.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

// Registers the command during static initialisation, before main runs.
static const CommandRegistration registration(QStringLiteral("documents pdf"), runDocumentsPdf, kUsage);

}  // namespace morvane::cli
