// morvane-cli delivery-note print OUT.pdf --position CODE[:QUANTITY] ...:
// the rows collected as the scan field of the delivery-note window collects
// them, printed to PDF, and booked on request.
#include "cli/command_registry.h"
#include "cli/patience.h"
#include "cli/decimal_argument.h"

#include "core/articles/article_io.h"
#include "core/booking/scan_settings.h"
#include "core/printing/pdf_canvas.h"
#include "core/sales/delivery_number.h"
#include "core/sales/delivery_print.h"
#include "core/sales/delivery_rows.h"
#include "core/settings/options_store.h"

#include <QTextStream>

namespace morvane::cli {

namespace {

const char *const kUsage =
    "delivery-note print OUT.pdf --position CODE[:QUANTITY] [--position ...] [--book] "
    "[--kind delivery-note|goods-receipt|packing-list]";

// Prints the reason first, then the usage line, and returns 2, as every argument error in this
// file does.
int usage(const QString &why)
{
    QTextStream(stderr) << why << "\nusage: morvane-cli [--data DIR] " << kUsage << "\n";
    return 2;
}

// One --position as given: a code that is looked up as a barcode or article number, with quantity
// 1 unless a ":QUANTITY" follows.
struct Position {
    QString code;
    base::Decimal quantity = base::Decimal::fromInt(1);
};

// The article list as the data folder holds it, waiting while another
// workstation is writing it.
bool readArticles(CliContext &context, app::Workspace &ws)
{
    // Each failed read that may be retried waits in patience.pause(); once it returns false the
    // loop gives up.
    Patience patience;
    while (true) {
        // Quiet is set only around the read, so the busy message of each retry stays off stderr
        // while any other message still shows.
        context.prompter.quiet = true;
        const articles::ReadResult read = articles::OpenFile(ws);
        context.prompter.quiet = false;
        // A missing article file counts as success, the same as a file that was read.
        if (read == articles::ReadResult::Read || read == articles::ReadResult::Missing)
            return true;
        // Unreadable gives up at once; any other result is retried for as long as patience allows.
        if (read == articles::ReadResult::Unreadable || !patience.pause())
            return false;
    }
}

int print(CliContext &context, const QStringList &args)
{
    // args[0] must be "print"; the arguments after it may come in any order.
    if (args.value(0) != QStringLiteral("print"))
        return usage(QStringLiteral("delivery-note: unknown action"));
    QString out;
    std::vector<QString> positionArgs;
    bool book = false;
    sales::DeliveryKind kind = sales::DeliveryKind::DeliveryNote;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QStringLiteral("--book")) {
            book = true;
        } else if (a == QStringLiteral("--position") || a == QStringLiteral("--kind")) {
            // --position and --kind both take the next argument as their value, and i is moved
            // past it.
            if (i + 1 >= args.size())
                return usage(a + QStringLiteral(" needs a value"));
            const QString value = args[++i];
            if (a == QStringLiteral("--position")) {
                positionArgs.push_back(value);
            } else if (value == QStringLiteral("delivery-note")) {
                kind = sales::DeliveryKind::DeliveryNote;
            } else if (value == QStringLiteral("goods-receipt")) {
                kind = sales::DeliveryKind::GoodsReceipt;
            } else if (value == QStringLiteral("packing-list")) {
                kind = sales::DeliveryKind::PackingList;
            } else {
                return usage(QStringLiteral("unknown kind: ") + value);
            }
        } else if (out.isEmpty() && !a.startsWith(QStringLiteral("--"))) {
            out = a;
        } else {
            return usage(QStringLiteral("unexpected argument: ") + a);
        }
    }
    if (out.isEmpty() || positionArgs.empty())
        return usage(QStringLiteral("an output file and at least one --position are needed"));
    // This is checked before any workspace is opened, so the wrong combination reads no files.
    if (book && kind == sales::DeliveryKind::PackingList)
        return usage(QStringLiteral("a packing list books nothing"));

    auto ws = context.workspace();
    settings::OptionsStore::LoadOptions(*ws);
    std::vector<Position> positions;
    for (const QString &p : positionArgs) {
        Position position;
        position.code = p;
        // The last colon splits code from quantity, so a code that holds a colon still works:
        // "A:B:2" gives code "A:B" and quantity 2.
        if (const qsizetype colon = p.lastIndexOf(u':'); colon >= 0) {
            position.code = p.left(colon);
            // decimalArgument tries the workspace separator and then the other one, so "2,5" and
            // "2.5" both give 2.5.
            const auto q = decimalArgument(p.mid(colon + 1), ws->format);
            // A quantity that clampBoxQuantity would change is outside the range named in the
            // message and is refused rather than silently clamped.
            if (!q || *q != sales::clampBoxQuantity(*q))
                return usage(QStringLiteral("not a quantity from 0.01 to 1000000000: ") + p.mid(colon + 1));
            position.quantity = *q;
        }
        // A position such as ":5" leaves an empty code.
        if (position.code.isEmpty())
            return usage(QStringLiteral("a position needs a code"));
        positions.push_back(position);
    }

    QTextStream err(stderr);
    if (!readArticles(context, *ws)) {
        err << "the article file could not be read\n";
        return 1;
    }
    bool allDone = true;
    sales::DeliveryRows rows(kind);
    rows.commaQuantity = booking::ScanSettingsStore::load().options.commaQuantity;
    const articles::ArticleIndex index(ws->articles);
    for (const Position &p : positions) {
        // rows.scan takes the quantity from rows, so it is set again before each position is
        // scanned.
        rows.quantity = p.quantity;
        const sales::ScanRowResult r = rows.scan(ws->articles, index, p.code);
        // An unknown code makes the exit code 1, but the PDF is still written with the rows that
        // were found.
        if (r.outcome == sales::ScanRowOutcome::NotFound) {
            err << p.code << ": no article has this barcode or article number\n";
            allDone = false;
        }
    }

    sales::DeliveryPrintSettings settings;
    settings.date = ws->clock.today();
    QTextStream stdoutStream(stdout);
    if (kind == sales::DeliveryKind::DeliveryNote) {
        // Only a delivery note takes a number. It is taken before the PDF is opened, so a PDF that
        // fails afterwards does not return it.
        const sales::DeliveryNumberFile::Taken taken = sales::DeliveryNumberFile(*ws).takeNext();
        if (!taken) {
            err << sales::DeliveryNumberFile::kFileName << ": " << taken.error << "\n";
            return 1;
        }
        settings.numbered = true;
        settings.number = taken.value;
        // The number is printed and flushed at once, before any booking lines.
        stdoutStream << taken.value.text() << "\n";
        stdoutStream.flush();
    } else {
        // Kinds other than a delivery note get a heading instead of a number.
        settings.heading =
            kind == sales::DeliveryKind::PackingList ? QStringLiteral("Packliste") : QStringLiteral("Wareneingang");
    }

    printing::PdfCanvas pdf;
    pdf.setPageSize(printing::PdfCanvas::pageSizeFromPrinter({}, 0, 0));
    if (!pdf.beginDoc(out)) {
        err << out << ": the PDF file could not be created\n";
        return 1;
    }
    sales::drawDelivery(pdf, *ws, rows, settings);
    if (const auto written = pdf.endDoc(); !written) {
        err << out << ": " << written.error << "\n";
        return 1;
    }

    // Booking happens only after the PDF was written, so a failed PDF books nothing.
    if (book) {
        booking::BookingRequest base;
        // The loop pairs results[i] with rows.rows()[i].
        const auto results = sales::bookRows(*ws, settings::Session(), rows, base);
        for (std::size_t i = 0; i < results.size(); ++i) {
            const sales::DeliveryRow &r = rows.rows()[i];
            switch (results[i].result) {
            case sales::RowBooking::Booked:
                stdoutStream << "booked: " << r.name << " " << r.quantity.toFixed(2, ws->format.decimalSeparator)
                             << "\n";
                break;
            // A zero-quantity row is reported but does not change the exit code.
            case sales::RowBooking::ZeroQuantity:
                stdoutStream << "skipped, quantity 0: " << r.name << "\n";
                break;
            case sales::RowBooking::NoArticle:
                err << r.name << ": no matching article, not booked\n";
                allDone = false;
                break;
            case sales::RowBooking::NotBooked:
                err << r.name << ": not booked\n";
                allDone = false;
                break;
            }
        }
    }
    // Exit 1 when any code was not found or any row was not booked.
    return allDone ? 0 : 1;
}

}  // namespace

static const CommandRegistration deliveryNoteRegistration(QStringLiteral("delivery-note"), print, kUsage);

}  // namespace morvane::cli
