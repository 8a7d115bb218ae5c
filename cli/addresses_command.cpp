/*
 * Implements the "addresses" command of the command-line tool: it exports customer or supplier
 * addresses to CSV, imports them from CSV, or generates sample records. runAddresses reads the
 * verb from the first argument and the address kind from the second, then opens an AddressBook on
 * the context's workspace before any verb runs. Export and import hand the book's table to the CSV
 * functions, and generate fills the table directly. A DbfError thrown by any of them becomes a
 * message on stderr and exit code 1. The static registration at the end links the command name,
 * runAddresses and the usage text.
 */
#include "cli/command_registry.h"

#include "core/addresses/address_book.h"
#include "core/addresses/address_csv.h"
#include "core/dbase/dbf_error.h"

#include <QRandomGenerator>
#include <QTextStream>

namespace morvane::cli {

namespace {

// Streams created on first use and kept for the rest of the program.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Any other word gives no kind, and runAddresses answers with the usage text.
std::optional<addresses::AddressKind> kindOf(const QString &text)
{
    if (text == u"customers")
        return addresses::AddressKind::Customers;
    if (text == u"suppliers")
        return addresses::AddressKind::Suppliers;
    return std::nullopt;
}

// Test and benchmark data: plausible addresses with umlauts and memos.
void generate(addresses::AddressBook &book, int count, quint32 seed)
{
    // Fills the table with `count` sample records. The same seed gives the same surnames, streets,
    // postcodes and towns. Example i=5: "Firma <surname> 5", Anna, Frau, a two-line discount memo
    // (5%5==0), customer number "K-000005", cost centre "KST5".
    QRandomGenerator random(seed);
    const QStringList surnames{QString::fromUtf8("Müller"), "Schmidt", "Schneider", "Fischer", "Weber",
                               "Meyer", "Wagner", QString::fromUtf8("Böhm"), "Becker", "Hoffmann"};
    const QStringList towns{"Berlin", "Hamburg", QString::fromUtf8("München"), QString::fromUtf8("Köln"),
                            "Frankfurt", "Stuttgart", QString::fromUtf8("Düsseldorf"), "Leipzig"};
    dbase::Table &t = book.table();
    for (int i = 0; i < count; ++i) {
        const QString surname = surnames.at(random.bounded(int(surnames.size())));
        QStringList values{QStringLiteral("Firma %1 %2").arg(surname).arg(i),
                           surname,
                           i % 2 ? QStringLiteral("Anna") : QStringLiteral("Jörg"),
                           i % 2 ? QStringLiteral("Frau") : QStringLiteral("Herr"),
                           QStringLiteral("Hauptstraße %1").arg(random.bounded(1, 200)),
                           QStringLiteral("%1").arg(random.bounded(10000, 99999)),
                           towns.at(random.bounded(int(towns.size()))),
                           QStringLiteral("Deutschland"),
                           QStringLiteral("0%1").arg(random.bounded(100000000)),
                           QString(),
                           QString(),
                           QStringLiteral("kontakt%1@example.org").arg(i),
                           i % 5 == 0 ? QStringLiteral("Rabatt %1 %\r\nLieferung frei Haus").arg(i % 10) : QString(),
                           QStringLiteral("K-%1").arg(i, 6, 10, QLatin1Char('0')),
                           QStringLiteral("KST%1").arg(i % 7)};
        // Each record is inserted, filled field by field and then posted.
        t.insert();
        // Fields beyond the list of values stay unset, and values beyond the table's field count
        // are ignored.
        for (int f = 0; f < t.fieldCount() && f < values.size(); ++f)
            t.setFieldText(f, values.at(f));
        t.post();
    }
}

int runAddresses(CliContext &context, const QStringList &args)
{
    const QString verb = args.value(0);
    const auto kind = kindOf(args.value(1));
    // At least three arguments are needed: verb, kind, and a file name or record count.
    if (!kind || args.size() < 3)
        return usage();
    auto ws = context.workspace();
    addresses::AddressBook book(*ws, *kind);
    // The book is opened before the verb is checked, so a failing open ends any verb with exit
    // code 1.
    if (book.InitDataBase() == addresses::InitResult::Failed) {
        err() << "cannot open " << book.tableFileName() << ": " << book.lastError() << "\n";
        return 1;
    }
    addresses::AddressCsvOptions options;
    // The flags are looked for anywhere in the arguments, whatever their position.
    options.exportHeader = args.contains(QStringLiteral("--header"));
    options.skipFirstLine = args.contains(QStringLiteral("--skip-header"));
    try {
        if (verb == u"export") {
            const auto outcome = addresses::exportAddressCsv(*ws, book.table(), args.at(2), options);
            if (outcome.result != addresses::AddressCsvResult::Done)
                return 1;
            out() << outcome.records << " records exported\n";
            return 0;
        }
        if (verb == u"import") {
            const auto outcome = addresses::importAddressCsv(*ws, book.table(), args.at(2), options);
            if (outcome.result != addresses::AddressCsvResult::Done)
                return 1;
            out() << outcome.records << " records imported";
            if (outcome.dropped)
                out() << ", " << outcome.dropped << " dropped";
            out() << "\n";
            // Dropped lines make the exit code 1 even though the other records were imported.
            return outcome.dropped ? 1 : 0;
        }
        if (verb == u"generate") {
            bool ok = false;
            const int count = args.at(2).toInt(&ok);
            // indexOf gives −1 when "--seed" is missing, so the seed is 1. For "generate customers
            // 500 --seed 7", seedAt is 3 and the seed is 7; a trailing "--seed" with no value
            // gives 0.
            const int seedAt = int(args.indexOf(QStringLiteral("--seed")));
            const quint32 seed = seedAt > 0 ? args.value(seedAt + 1).toUInt() : 1;
            // A count of 0 is accepted and adds nothing.
            if (!ok || count < 0)
                return usage();
            generate(book, count, seed);
            // Prints the table's record count after generating, which includes any records that
            // were already in it.
            out() << book.table().recordCount() << " records\n";
            return 0;
        }
    } catch (const dbase::DbfError &e) {
        err() << e.text() << "\n";
        return 1;
    }
    // Reached for any verb other than export, import or generate.
    return usage();
}

}  // namespace

// Registered during static initialisation under "addresses", with the usage text shown for wrong
// arguments.
static const CommandRegistration registration(
    QStringLiteral("addresses"), runAddresses,
    "addresses export customers|suppliers FILE.csv [--header] | import customers|suppliers FILE.csv"
    " [--skip-header] | generate customers|suppliers N [--seed S]");

}  // namespace morvane::cli
