#pragma once

#include "core/app/workspace.h"
#include "core/articles/article.h"
#include "core/base/decimal.h"
#include "core/booking/booking_operation.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace morvane::i18n {
class Translator;
}

namespace morvane::sales {

// One article of the day's list. Every value is the text the list shows;
// the prices are the article's own texts as they were when it was scanned.
struct DailyProfitRow {
    QString name;
    QString articleNumbers;  // the whole number field
    QString barcode;
    QString quantity = QStringLiteral("0");
    QString purchasePrice;  // "EK Preis"
    QString salesPrice;     // "VK Preis"
    QString profit = QStringLiteral("0");

    QStringList cells() const { return {name, articleNumbers, barcode, quantity, purchasePrice, salesPrice, profit}; }
};

enum class ProfitCount { Decrease, Increase };  // "Menge verringern " / "Menge erhöhen"

// The day's sales counted beside the stock: scanning changes the list's
// own quantities only; the stock changes when the list is booked at the end.
class DailyProfit {
public:
    const std::vector<DailyProfitRow> &rows() const { return rows_; }
    void clear() { rows_.clear(); }

    // The row the code names: a row of the list first, else a new row for
    // the first article with that barcode or number. -1 when neither knows it.
    int scan(const articles::ArticleList &list, const QString &code);

    // Counts the quantity on the row and answers the two protocol lines:
    // what was counted, and the day's total profit after it.
    QStringList count(int row, base::Decimal quantity, const QString &quantityText, ProfitCount direction,
                      i18n::Translator &translator, const base::FormatSettings &format, const QDateTime &at);

    // The sum of the rows' profits, as the protocol shows it.
    base::Decimal totalProfit(const base::FormatSettings &format) const;

    // The list as CSV lines: every value quoted, no title line.
    QByteArray csv() const;

private:
    std::vector<DailyProfitRow> rows_;
};

// "Gewinn" of a quantity: what selling -quantity earned; nullopt when a
// value is no number.
std::optional<base::Decimal> rowProfit(const DailyProfitRow &row, const base::FormatSettings &format);

// Writes the CSV export; an existing file is replaced only by a complete one.
bool exportDailyProfit(const QString &path, const DailyProfit &list, QString *error);

struct DailyProfitBooking {
    enum class Status { Booked, NotBooked, NoArticle, NotANumber, ZeroQuantity };
    QString name;
    Status status = Status::NotBooked;
    booking::BookingOutcome outcome;
};

// "Abgänge jetzt übernehmen ins Hauptprogramm...": each row booked on the
// article with the same name, number field and barcode, a negative quantity
// as an issue and a positive one as a receipt. A refused row does not stop
// the others; the answer tells each row's fate.
std::vector<DailyProfitBooking> bookDailyProfit(app::Workspace &ws, const settings::Session &session,
                                                const DailyProfit &list, const booking::BookingRequest &base);

}  // namespace morvane::sales
