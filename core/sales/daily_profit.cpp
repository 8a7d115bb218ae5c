/*
 * Keeps a daily profit list of scanned articles with a running quantity and profit per row, and
 * books the counted quantities into stock. scan adds rows from the article list, count changes a
 * row's quantity and writes its profit text, and totalProfit sums those texts. csv and
 * exportDailyProfit write the rows out. bookDailyProfit turns each row into a receipt or an issue.
 */
#include "core/sales/daily_profit.h"

#include "core/articles/article_numbers.h"
#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"
#include "core/base/csv.h"
#include "core/i18n/translator.h"

namespace morvane::sales {

using base::Decimal;

namespace {

// Callers pass the code already uppercased; an empty field never matches, so articles without a
// barcode are not hit by accident.
bool sameCode(const QString &a, const QString &upperCode) { return !a.isEmpty() && a.toUpper() == upperCode; }

// A row belongs to an article only when name, the full article number text and barcode all match
// exactly.
int findArticle(const articles::ArticleList &list, const DailyProfitRow &row)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const articles::Article &a = list[i];
        if (a.name == row.name && a.view(articles::ArtikelNr) == row.articleNumbers
            && a.view(articles::Barcode) == row.barcode)
            return int(i);
    }
    return -1;
}

}  // namespace

int DailyProfit::scan(const articles::ArticleList &list, const QString &code)
{
    const QString upper = code.toUpper();
    if (upper.isEmpty())
        return -1;
    // Rows already in the list are searched first, so scanning an article again returns its
    // existing row instead of adding a second one.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (sameCode(rows_[i].barcode, upper) || sameCode(rows_[i].articleNumbers, upper))
            return int(i);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const articles::Article &a = list[i];
        // The barcode must match whole; article numbers go through checkartnr with the uppercased
        // number field and the code.
        if (sameCode(a.field(articles::Barcode), upper)
            || articles::checkartnr(a.field(articles::ArtikelNr).toUpper(), upper)) {
            DailyProfitRow row;
            row.name = a.name;
            row.articleNumbers = a.field(articles::ArtikelNr);
            row.barcode = a.field(articles::Barcode);
            // Prices are taken as text at scan time; later price changes in the article list do
            // not reach this row.
            row.purchasePrice = a.field(articles::EkPreis);
            row.salesPrice = a.field(articles::VkPreis);
            rows_.push_back(row);
            return int(rows_.size()) - 1;
        }
    }
    return -1;
}

std::optional<Decimal> rowProfit(const DailyProfitRow &row, const base::FormatSettings &format)
{
    const auto quantity = Decimal::parse(row.quantity, format);
    const auto buy = Decimal::parse(row.purchasePrice, format);
    const auto sell = Decimal::parse(row.salesPrice, format);
    if (!quantity || !buy || !sell)
        return std::nullopt;
    // Example: quantity −2 (two sold), sale 10, purchase 6 gives −(−2)×4 = 8; a receipt of 2 gives
    // −8.
    return -*quantity * (*sell - *buy);
}

QStringList DailyProfit::count(int row, Decimal quantity, const QString &quantityText, ProfitCount direction,
                               i18n::Translator &t, const base::FormatSettings &format, const QDateTime &at)
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    DailyProfitRow &r = rows_[std::size_t(row)];
    const QChar sep = format.decimalSeparator;
    // A quantity that is no number counts from 0, as an empty calculator would.
    const Decimal old = Decimal::parse(r.quantity, format).value_or(Decimal());
    const bool decrease = direction == ProfitCount::Decrease;
    // Example: old "1,00" and a decrease of 3 give "-2,00" with a comma separator; always stored
    // with two decimals.
    r.quantity = (decrease ? old - quantity : old + quantity).toFixed(2, sep);

    QString line = t.message(3) + quantityText + t.message(decrease ? 4 : 7) + r.name + QStringLiteral(" (")
                   + r.articleNumbers;
    if (!r.barcode.isEmpty())
        line += QStringLiteral(", ") + r.barcode;
    line += t.message(decrease ? 5 : 8) + r.quantity + t.message(6) + format.formatDate(at.date())
            + QStringLiteral(" / ") + at.time().toString(QStringLiteral("HH:mm:ss"));

    const auto profit = rowProfit(r, format);
    // When quantity or either price is no number the profit is "0", so the row adds nothing to the
    // total.
    r.profit = profit ? profit->toFixed(2, sep) : QStringLiteral("0");
    // Returns the protocol line and the new total text, both for display.
    return {line, QStringLiteral("= ") + totalProfit(format).toFixed(2, sep)};
}

Decimal DailyProfit::totalProfit(const base::FormatSettings &format) const
{
    Decimal sum;
    for (const DailyProfitRow &r : rows_)
        sum += Decimal::parse(r.profit, format).value_or(Decimal());
    return sum;
}

QByteArray DailyProfit::csv() const
{
    base::csv::Writer writer;
    for (const DailyProfitRow &r : rows_)
        writer.line(r.cells());
    return writer.take();
}

bool exportDailyProfit(const QString &path, const DailyProfit &list, QString *error)
{
    const auto written = base::AtomicFile::write(path, list.csv());
    // The error text is copied only when the caller passed a pointer.
    if (!written && error)
        *error = written.error;
    return bool(written);
}

std::vector<DailyProfitBooking> bookDailyProfit(app::Workspace &ws, const settings::Session &session,
                                                const DailyProfit &list, const booking::BookingRequest &base)
{
    std::vector<DailyProfitBooking> results;
    for (const DailyProfitRow &row : list.rows()) {
        DailyProfitBooking r;
        r.name = row.name;
        const auto quantity = Decimal::parse(row.quantity, ws.format);
        // A booking may have re-read the list: each row looks again.
        articles::SharedAccess::IstDBAktuell(ws);
        // The row is searched before the quantity checks, but only used when the quantity is a
        // non-zero number.
        const int index = findArticle(ws.articles, row);
        if (!quantity) {
            r.status = DailyProfitBooking::Status::NotANumber;
        } else if (quantity->isZero()) {
            r.status = DailyProfitBooking::Status::ZeroQuantity;
        } else if (index < 0) {
            r.status = DailyProfitBooking::Status::NoArticle;
        } else {
            booking::BookingRequest request = base;
            request.article = articles::ArticleIdentity::of(ws.articles, index);
            // The sign picks the direction: −2 becomes an issue of 2, and 3 becomes a receipt of
            // 3.
            request.quantity = quantity->isNegative() ? -*quantity : *quantity;
            request.direction = quantity->isNegative() ? booking::Direction::Issue : booking::Direction::Receipt;
            r.outcome = booking::bookChosenArticle(ws, session, request);
            // Any result other than Booked counts as NotBooked; the full outcome is kept for the
            // caller.
            r.status = r.outcome.result == booking::BookingResult::Booked ? DailyProfitBooking::Status::Booked
                                                                          : DailyProfitBooking::Status::NotBooked;
        }
        results.push_back(r);
    }
    return results;
}

}  // namespace morvane::sales
