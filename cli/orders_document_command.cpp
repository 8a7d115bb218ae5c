// morvane-cli orders document SUPPLIER OUT.odt|OUT.docx [--template FILE]
#include "cli/command_registry.h"

#include "core/addresses/address_book.h"
#include "core/articles/article_io.h"
#include "core/purchasing/order_document.h"
#include "core/settings/options_store.h"

#include <QFileInfo>
#include <QTextStream>

namespace morvane::cli {

namespace {

const char *const kUsage = "orders document SUPPLIER OUT.odt|OUT.docx [--template FILE]";

int runOrdersDocument(CliContext &context, const QStringList &args)
{
    QTextStream err(stderr);
    QStringList positional;
    QString templateFile;
    for (int i = 0; i < args.size(); ++i) {
        // "--template" is taken once, and only with a value; a second one, or one standing last,
        // becomes an empty positional that leads to usage.
        if (args[i] == u"--template" && i + 1 < args.size() && templateFile.isEmpty())
            templateFile = args[++i];
        else if (args[i].startsWith(u"--"))
            positional << QString();  // unknown option: usage below
        else
            positional << args[i];
    }
    // Exactly two positionals, no unknown option, and an output name whose document kind is
    // recognised.
    if (positional.size() != 2 || positional.contains(QString())
        || !purchasing::documentKindOf(positional[1])) {
        err << "usage: morvane-cli [--data DIR] [--warehouse N] " << kUsage << "\n";
        return 2;
    }
    const QString supplier = positional[0];

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    const auto read = articles::OpenFile(*ws);
    if (read != articles::ReadResult::Read) {
        err << "the article file could not be read\n";
        return 1;
    }
    purchasing::OrderDocumentRun run;
    run.templateFile = templateFile;
    run.outputFile = positional[1];
    run.userName = qEnvironmentVariable("USER");
    {
        // A supplier missing from the table still gets its document.
        addresses::AddressBook suppliers(*ws, addresses::AddressKind::Suppliers);
        // The supplier record is only looked up when the supplier table exists and opens;
        // otherwise run.supplier keeps its default.
        if (QFileInfo::exists(ws->dataFile(suppliers.tableFileName()))
            && suppliers.InitDataBase() != addresses::InitResult::Failed)
            run.supplier = purchasing::supplierRecord(suppliers, supplier);
    }
    const purchasing::OrderDocumentOutcome out = purchasing::orderDocument(*ws, supplier, run);
    switch (out.result) {
    // On success the path of the written file goes to stdout.
    case purchasing::OrderResult::Booked:
        QTextStream(stdout) << out.file << "\n";
        return 0;
    case purchasing::OrderResult::Invalid:
        // Invalid with an error text was reported already; with none, it means there was nothing
        // to order.
        if (out.error.isEmpty())
            err << "nothing to order from " << supplier << "\n";
        return 1;
    case purchasing::OrderResult::AccessRefused:
        err << "another workstation is changing the data\n";
        return 1;
    default:
        // The reason was reported already.
        return 1;
    }
}

}  // namespace

// Registered under the two words "orders document", apart from the "orders" command.
static const CommandRegistration registration(QStringLiteral("orders document"), runOrdersDocument, kUsage);

}  // namespace morvane::cli
