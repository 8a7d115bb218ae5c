// morvane-cli documents new|list|book|delete: the sales documents in "save.dat".
#include "cli/command_registry.h"
#include "cli/documents_store_access.h"

#include "core/addresses/address_book.h"
#include "core/articles/article_io.h"
#include "core/articles/field_update.h"
#include "core/base/csv.h"
#include "core/sales/customer_takeover.h"
#include "core/sales/document_booking.h"
#include "core/sales/document_editing.h"
#include "core/sales/document_store.h"
#include "core/sales/money.h"
#include "core/settings/options_store.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

namespace morvane::cli {

namespace {

const char *const kUsage =
    "documents new --customer NUMBER [--position NUMBER:QUANTITY[:PRICE]]... [--text T] [--buyer-reference R]"
    " [--buyer-email ADDRESS] | documents list"
    " | documents book INDEX [--as-sale] | documents delete INDEX";

// Created on first use and kept for the program's life, so every message in this file goes through
// the same stream.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usageOfDocuments()
{
    err() << "usage: morvane-cli [--data DIR] " << kUsage << "\n";
    return 2;
}

// Tries the decimal comma first, then the point: "1,5" and "1.5" both give 1.5. Positions are
// parsed before any workspace is open, so the workspace format cannot be used here.
std::optional<base::Decimal> number(const QString &text)
{
    auto value = base::Decimal::parse(text, u',');
    if (!value)
        value = base::Decimal::parse(text, u'.');
    return value;
}

// A document's place as the user counts it (from 1); -1 when not a number.
int indexArgument(const QString &text)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    // "3" gives 2; "0", "-1" or "x" gives -1.
    return ok && index >= 1 ? index - 1 : -1;
}

int newDocument(CliContext &context, const QStringList &args)
{
    QString customer, text;
    sales::DocumentEInvoice einvoice;
    QStringList positionArgs;
    // Every option takes a value, so arguments are read in pairs; a trailing option without a
    // value is a usage error.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            return usageOfDocuments();
        const QString &option = args[i];
        const QString &value = args[++i];
        if (option == QLatin1String("--customer"))
            customer = value;
        else if (option == QLatin1String("--position"))
            positionArgs.append(value);
        else if (option == QLatin1String("--text"))
            text = value;
        else if (option == QLatin1String("--buyer-reference"))
            einvoice.buyerReference = value.trimmed();
        else if (option == QLatin1String("--buyer-email"))
            einvoice.buyerEmail = value.trimmed();
        else
            return usageOfDocuments();
    }
    if (customer.isEmpty())
        return usageOfDocuments();

    struct Wanted { QString article; base::Decimal quantity; std::optional<base::Decimal> price; };
    std::vector<Wanted> wanted;
    for (const QString &p : positionArgs) {
        // NUMBER:QUANTITY or NUMBER:QUANTITY:PRICE, so "A7:2,5:9.90" gives article A7, quantity
        // 2.5 and price 9.90. An article number containing a colon cannot be given.
        const QStringList parts = p.split(u':');
        if (parts.size() < 2 || parts.size() > 3 || parts[0].isEmpty())
            return usageOfDocuments();
        Wanted w;
        w.article = parts[0];
        const auto quantity = number(parts[1]);
        // A zero quantity is refused; a missing price keeps the article's price.
        if (!quantity || quantity->isZero()) {
            err() << "not a quantity: " << parts[1] << "\n";
            return 2;
        }
        w.quantity = *quantity;
        if (parts.size() == 3) {
            w.price = number(parts[2]);
            if (!w.price) {
                err() << "not a price: " << parts[2] << "\n";
                return 2;
            }
        }
        wanted.push_back(w);
    }

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::Document made;
    {
        addresses::AddressBook customers(*ws, addresses::AddressKind::Customers);
        if (customers.InitDataBase() == addresses::InitResult::Failed) {
            err() << "the customer table cannot be opened\n";
            return 1;
        }
        // takeOverCustomer below reads the customer that goToCustomer found in the table.
        if (!sales::goToCustomer(customers.table(), customer, ws->translator)) {
            err() << "no customer with number " << customer << "\n";
            return 1;
        }
        sales::takeOverCustomer(made, customers.table(), ws->translator);
    }
    made.text = text;
    // The article list is read only when positions were given.
    if (!wanted.empty()) {
        if (articles::OpenFile(*ws) != articles::ReadResult::Read) {
            err() << "the article list cannot be read\n";
            return 1;
        }
        const QString unit = ws->translator.message(130);
        for (const Wanted &w : wanted) {
            const int row = articles::findArticleByNumber(ws->articles, w.article);
            if (row < 0) {
                err() << "no article with number " << w.article << "\n";
                return 1;
            }
            // The position starts from the article's data; the quantity and an optional price then
            // override it.
            sales::Position p = sales::positionFromArticle(ws->articles[std::size_t(row)], unit,
                                                           ws->format.decimalSeparator);
            p.quantity = w.quantity.toDouble();
            if (w.price)
                p.price = w.price->toDouble();
            made.positions.push_back(std::move(p));
        }
    }

    // Everything above is checked before the document store is opened, so an unknown customer or
    // article leaves the stored documents unchanged.
    sales::DocumentStore store(*ws);
    if (!openDocumentStore(store))
        return 1;
    int index = -1;
    QString numberGiven;
    // The new document is appended inside the change, on the file that changeWaiting passes in,
    // and then filled field by field from made.
    const auto result = changeWaiting(store, [&](sales::DocumentFile &file) {
        sales::Document &d = sales::appendNewDocument(file, ws->clock.now());
        d.billing = made.billing;
        d.telephone = made.telephone;
        d.fax = made.fax;
        d.email = made.email;
        d.text = made.text;
        d.positions = made.positions;
        d.einvoice = einvoice;
        // This is read after the append, so it is the new document's place counted from 1, the
        // same as list prints it.
        index = int(file.documents.size());
        numberGiven = d.number;
        return true;
    });
    // A nonzero code from reportChange is returned as it is, and nothing is printed to stdout.
    if (const int code = reportChange(result))
        return code;
    // Prints the document number, or the place in the list when the document got no number.
    QTextStream(stdout) << (numberGiven.isEmpty() ? QString::number(index) : numberGiven) << "\n";
    return 0;
}

int listDocuments(CliContext &context)
{
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::DocumentStore store(*ws);
    if (!openDocumentStore(store))
        return 1;
    QByteArray out;
    int index = 0;
    for (const sales::Document &d : store.file().documents) {
        // Columns: place from 1, number, date, company, surname, number of positions, and gross
        // amount with two decimals.
        const QStringList values{QString::number(++index),
                                 d.number,
                                 sales::fromDayNumber(d.date).date().toString(ws->format.shortDateFormat),
                                 d.billing.company,
                                 d.billing.surname,
                                 QString::number(d.positions.size()),
                                 sales::documentGross(d).toFixed(2, ws->format.decimalSeparator)};
        // Lines end in CR LF and are collected first, then written to stdout in one go.
        out += base::csv::joinLine(values).toUtf8() + "\r\n";
    }
    QTextStream(stdout) << QString::fromUtf8(out);
    return 0;
}

int bookDocument(CliContext &context, const QStringList &args)
{
    // Accepts INDEX alone, or INDEX followed by --as-sale.
    if (args.isEmpty() || args.size() > 2)
        return usageOfDocuments();
    const int index = indexArgument(args[0]);
    bool asSale = false;
    if (args.size() == 2) {
        if (args[1] != QLatin1String("--as-sale"))
            return usageOfDocuments();
        asSale = true;
    }
    if (index < 0)
        return usageOfDocuments();
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::DocumentStore store(*ws);
    if (!openDocumentStore(store))
        return 1;
    // The index is checked before the article list is read.
    if (!sales::hasDocument(store.file(), index)) {
        err() << "no document " << args[0] << "\n";
        return 1;
    }
    if (articles::OpenFile(*ws) != articles::ReadResult::Read) {
        err() << "the article list cannot be read\n";
        return 1;
    }
    // A copy is taken, so every position is booked from the document as it stood when the store
    // was opened.
    const sales::Document document = store.file().documents[std::size_t(index)];
    sales::BookOutRequest request;
    request.asSale = asSale;
    settings::Session session;
    bool all = true;
    QTextStream out(stdout);
    // One 60-second deadline covers the whole document, not each position. After it expires, a
    // busy position is tried once more and then left busy.
    QDeadlineTimer deadline(60000);
    for (std::size_t i = 0; i < document.positions.size(); ++i) {
        // One position at a time, so that one that found the article list
        // busy is tried again a little later, as a patient user would.
        sales::Document single = document;
        single.positions = {document.positions[i]};
        sales::PositionBooking result;
        while (true) {
            context.prompter.quiet = true;
            // bookOutDocument receives a document with one position, so front() is that position's
            // result.
            result = sales::bookOutDocument(*ws, session, single, request).front();
            context.prompter.quiet = false;
            if (result.status != sales::PositionBooking::Status::Busy || deadline.hasExpired())
                break;
            // A random pause of 5 to 24 ms makes two processes that retry at the same moment less
            // likely to collide again.
            QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
        }
        // describeBooking receives the whole document and the position's index, not the
        // one-position copy.
        out << sales::describeBooking(*ws, document, int(i), result) << "\n";
        // all stays true only if every position ended Booked.
        all = all && result.status == sales::PositionBooking::Status::Booked;
    }
    return all ? 0 : 1;
}

int deleteDocument(CliContext &context, const QStringList &args)
{
    if (args.size() != 1)
        return usageOfDocuments();
    const int index = indexArgument(args[0]);
    if (index < 0)
        return usageOfDocuments();
    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    sales::DocumentStore store(*ws);
    if (!openDocumentStore(store))
        return 1;
    // found starts true, so a change that fails before the lambda runs is reported by reportChange
    // and not as a missing document.
    bool found = true;
    const auto result = changeWaiting(store, [&](sales::DocumentFile &file) {
        // Looked at again inside the change: another workstation may have
        // removed documents since the list was printed.
        found = sales::hasDocument(file, index);
        if (found)
            file.documents.erase(file.documents.begin() + index);
        return found;
    });
    if (!found) {
        err() << "no document " << args[0] << "\n";
        return 1;
    }
    return reportChange(result);
}

int runDocuments(CliContext &context, const QStringList &args)
{
    const QString verb = args.value(0);
    if (verb == QLatin1String("new"))
        return newDocument(context, args.mid(1));
    // "list" takes no further arguments; "list x" falls through to the usage.
    if (verb == QLatin1String("list") && args.size() == 1)
        return listDocuments(context);
    if (verb == QLatin1String("book"))
        return bookDocument(context, args.mid(1));
    if (verb == QLatin1String("delete"))
        return deleteDocument(context, args.mid(1));
    return usageOfDocuments();
}

}  // namespace

static const CommandRegistration registration(QStringLiteral("documents"), runDocuments, kUsage);

}  // namespace morvane::cli
