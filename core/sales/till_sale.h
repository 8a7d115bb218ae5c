#pragma once

#include "core/articles/article.h"
#include "core/articles/article_identity.h"
#include "core/base/decimal.h"
#include "core/base/format_settings.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace morvane::i18n {
class Translator;
}

namespace morvane::sales {

// One row of the till's sale list: negative quantities are returns.
struct TillRow {
    base::Decimal quantity;
    QString name;
    base::Decimal vatRate;
    base::Decimal unitPrice;  // gross
    QString articleNumber;    // the article's first number
    QString barcode;
    articles::ArticleIdentity article;
    base::Decimal lineTotal() const { return quantity * unitPrice; }
};

enum class TillDirection { Sale, Storno };  // "Verkauf" / "Storno"

enum class PaymentKind { Cash, EcCard, CreditCard, Cheque };
// The entry of the payment kind list ("Bar" ...), as the journal records it.
QString paymentKindText(PaymentKind kind);

// A sale in the making: the rows and the discount. The amounts to pay are
// whole cents per row, and their sum is the amount to pay, so the VAT table
// of the receipt always adds up to its total.
class TillSale {
public:
    const std::vector<TillRow> &rows() const { return rows_; }
    bool isEmpty() const { return rows_.empty(); }

    // A new row for the article (its VAT rate and "VK Preis", 0 where they
    // are no numbers; stored net prices made gross first), then the quantity.
    void addArticle(const articles::ArticleList &list, int row, base::Decimal quantity, TillDirection direction,
                    bool pricesAreNet, const base::FormatSettings &format);
    // The quantity box applied to a row: added for a sale, taken for a storno.
    void applyQuantity(int row, base::Decimal quantity, TillDirection direction);

    enum class ScanResult { SameAsLast, NewRow, NotFound };
    // The scan box: the last row again when its number or barcode is the
    // code, else the first article of the list with that barcode or number.
    ScanResult scan(const articles::ArticleList &list, const QString &code, base::Decimal quantity,
                    TillDirection direction, bool pricesAreNet, const base::FormatSettings &format);

    // "Preis ändern...": false for a refused change (a sum for quantity 0).
    bool setRowPrice(int row, base::Decimal quantity, base::Decimal unitPrice);
    bool setRowSum(int row, base::Decimal quantity, base::Decimal sum);

    // Discounts: a percentage from 0 to 100, or an amount from 0 to the sum
    // of the rows; anything else is refused and leaves the sale as it was.
    bool setDiscountPercent(base::Decimal percent);
    bool setDiscountAmount(base::Decimal amount);
    void clearDiscount();
    void clear();

    base::Decimal subtotal() const;  // "Summe": the line totals before the discount
    // Each row's amount to pay, in cents; their sum is total().
    std::vector<base::Decimal> amountsToPay() const;
    base::Decimal total() const;            // "Endbetrag"
    base::Decimal discountPercent() const;  // as shown: an amount as its share of the sum
    base::Decimal changeFor(base::Decimal paid) const { return paid - total(); }

private:
    std::vector<TillRow> rows_;
    base::Decimal percent_;
    std::optional<base::Decimal> amount_;
};

// "Preis ändern...": the sum a price and quantity make, and the price a sum
// makes (none for quantity 0).
base::Decimal rowSumOf(base::Decimal unitPrice, base::Decimal quantity);
std::optional<base::Decimal> unitPriceOf(base::Decimal sum, base::Decimal quantity);

// The row of an article created since `before` was taken (the new-article
// dialog may sort it anywhere); -1 when none was.
int addedArticleRow(const std::vector<articles::ArticleIdentity> &before, const articles::ArticleList &after);

struct ReceiptSettings {
    QString header;
    QString footer;
    QString currency = QStringLiteral("EUR");
    bool noPaymentKind = false;
    bool printUser = false;
    bool noPaidAmount = false;
    bool noVatKey = false;
    bool fixedColumns = true;
};

struct ReceiptFacts {
    quint32 number = 1;
    QDateTime at;
    std::optional<QString> customer;    // "Kunde eingeben"
    std::optional<QString> costCentre;  // "Kostenstelle eingeben"
    QString userName;                   // empty: nobody logged in
    PaymentKind payment = PaymentKind::Cash;
    base::Decimal paid;
};

// The receipt text, line by line.
QStringList composeReceipt(const TillSale &sale, const ReceiptFacts &facts, const ReceiptSettings &settings,
                           i18n::Translator &translator, const base::FormatSettings &format);

}  // namespace morvane::sales
