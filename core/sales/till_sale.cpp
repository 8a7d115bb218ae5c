/*
 * Keeps the rows of a till sale, finds articles by code, applies a discount and composes the
 * receipt text. Rows come from `scan` or `addArticle`, which copy name, VAT rate, price and codes
 * from the article list; quantities are added or taken away by direction, so a return leaves a
 * negative quantity. A discount is either a percent or a fixed amount, each setter clearing the
 * other. `amountsToPay` turns it into row amounts in whole cents, and `total`, the VAT summary on
 * the receipt and the bookings of completeSale all rest on those amounts. `composeReceipt` lays
 * out header, rows, totals, VAT summary and footer as plain lines.
 */
#include "core/sales/till_sale.h"

#include "core/articles/article_numbers.h"
#include "core/i18n/translator.h"

#include <QSet>

#include <algorithm>

namespace morvane::sales {

using base::Decimal;

namespace {

Decimal hundred() { return Decimal::fromInt(100); }
// Rounds half to even at two places: 2.345 gives 2.34, 2.355 gives 2.36.
Decimal cents(Decimal value) { return value.roundedHalfEven(2); }

Decimal numberOr0(const QString &text, const base::FormatSettings &format)
{
    // An empty or unreadable field counts as 0.
    return Decimal::parse(text, format).value_or(Decimal());
}

bool sameCode(const QString &a, const QString &b)
{
    // An empty code never matches, so an article without a barcode is not found by an empty scan;
    // otherwise case is ignored.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Cents as whole numbers, for spreading a discount without losing one.
std::int64_t toCents(Decimal value) { return (value * hundred()).roundedHalfEven(0).toInt64(); }
// Dividing by 100 always has a result, so `value()` is taken directly.
Decimal fromCents(std::int64_t value) { return Decimal::fromInt(value).dividedBy(hundred()).value(); }

}  // namespace

// The text the booking records as the payment kind.
QString paymentKindText(PaymentKind kind)
{
    switch (kind) {
    case PaymentKind::Cash: return QStringLiteral("Bar");
    case PaymentKind::EcCard: return QStringLiteral("EC Karte");
    case PaymentKind::CreditCard: return QStringLiteral("Kreditkarte");
    case PaymentKind::Cheque: return QStringLiteral("Scheck");
    }
    return {};
}

void TillSale::addArticle(const articles::ArticleList &list, int row, Decimal quantity, TillDirection direction,
                          bool pricesAreNet, const base::FormatSettings &format)
{
    // `row` indexes `list` without a bounds check, so it must name an existing article.
    const articles::Article &a = list[std::size_t(row)];
    TillRow r;
    r.name = a.name;
    r.vatRate = numberOr0(a.field(articles::MwstSatz), format);
    r.unitPrice = numberOr0(a.field(articles::VkPreis), format);
    if (pricesAreNet)
        r.unitPrice = cents(((r.vatRate + hundred()) * r.unitPrice).dividedBy(hundred()).value());
    r.articleNumber = articles::GetFirstartnr(a.field(articles::ArtikelNr));
    r.barcode = a.field(articles::Barcode);
    r.article = articles::ArticleIdentity::of(list, row);
    rows_.push_back(r);
    // The new row's quantity is applied the same way as a repeated scan, so direction sets its
    // sign.
    applyQuantity(int(rows_.size()) - 1, quantity, direction);
}

void TillSale::applyQuantity(int row, Decimal quantity, TillDirection direction)
{
    TillRow &r = rows_[std::size_t(row)];
    // A Sale adds the quantity, any other direction subtracts it: one sale and then one return of
    // the same row leaves 0.
    r.quantity = direction == TillDirection::Sale ? r.quantity + quantity : r.quantity - quantity;
}

TillSale::ScanResult TillSale::scan(const articles::ArticleList &list, const QString &code, Decimal quantity,
                                    TillDirection direction, bool pricesAreNet, const base::FormatSettings &format)
{
    // Only the last row is compared, so the same article scanned again after another one gets a
    // row of its own.
    if (!rows_.empty() && (sameCode(rows_.back().articleNumber, code) || sameCode(rows_.back().barcode, code))) {
        applyQuantity(int(rows_.size()) - 1, quantity, direction);
        return ScanResult::SameAsLast;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const articles::Article &a = list[i];
        if (sameCode(a.field(articles::Barcode), code)
            || articles::checkartnr(a.field(articles::ArtikelNr).toUpper(), code.toUpper())) {
            addArticle(list, int(i), quantity, direction, pricesAreNet, format);
            return ScanResult::NewRow;
        }
    }
    return ScanResult::NotFound;
}

bool TillSale::setRowPrice(int row, Decimal quantity, Decimal unitPrice)
{
    // An out-of-range row changes nothing and reports false.
    if (row < 0 || std::size_t(row) >= rows_.size())
        return false;
    rows_[std::size_t(row)].quantity = quantity;
    rows_[std::size_t(row)].unitPrice = unitPrice;
    return true;
}

Decimal rowSumOf(Decimal unitPrice, Decimal quantity) { return unitPrice * quantity; }

// Empty when the division gives no result.
std::optional<Decimal> unitPriceOf(Decimal sum, Decimal quantity) { return sum.dividedBy(quantity); }

int addedArticleRow(const std::vector<articles::ArticleIdentity> &before, const articles::ArticleList &after)
{
    // Six identity fields joined into one key with a control-character separator; `occurrence`
    // tells apart articles whose other fields are all alike.
    const auto key = [](const articles::ArticleIdentity &id) {
        return QStringList{id.name, id.number, id.barcode, id.batch, id.expiry, QString::number(id.occurrence)}.join(
            QChar(0x1f));
    };
    QSet<QString> known;
    known.reserve(qsizetype(before.size()));
    for (const auto &id : before)
        known.insert(key(id));
    const auto now = articles::identitiesOf(after);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!known.contains(key(now[i])))
            return int(i);
    // -1 when every article in `after` was already in `before`.
    return -1;
}

bool TillSale::setRowSum(int row, Decimal quantity, Decimal sum)
{
    // Unit price derived from the sum: 10.00 for 4 pieces gives 2.5, left unrounded.
    const auto price = sum.dividedBy(quantity);
    if (!price)
        return false;
    return setRowPrice(row, quantity, *price);
}

bool TillSale::setDiscountPercent(Decimal percent)
{
    // Only 0 to 100 is taken; anything else keeps the previous discount.
    if (percent.isNegative() || percent > hundred())
        return false;
    percent_ = percent;
    amount_.reset();
    return true;
}

bool TillSale::setDiscountAmount(Decimal amount)
{
    Decimal sum;
    // The cap is the sum of the cent-rounded row totals, returns included, so returns lower it.
    for (const TillRow &r : rows_)
        sum += cents(r.lineTotal());
    if (amount.isNegative() || amount > sum)
        return false;
    // Setting an amount clears the percent, just as setting a percent clears the amount.
    percent_ = Decimal();
    amount_ = amount;
    return true;
}

void TillSale::clearDiscount()
{
    percent_ = Decimal();
    amount_.reset();
}

void TillSale::clear()
{
    rows_.clear();
    clearDiscount();
}

// Before any discount and unrounded.
Decimal TillSale::subtotal() const
{
    Decimal sum;
    for (const TillRow &r : rows_)
        sum += r.lineTotal();
    return sum;
}

std::vector<Decimal> TillSale::amountsToPay() const
{
    std::vector<Decimal> amounts;
    for (const TillRow &r : rows_)
        amounts.push_back(cents((r.lineTotal() * (hundred() - percent_)).dividedBy(hundred()).value()));
    if (!amount_)
        return amounts;
    // The amount is taken from the rows sold (not the returns), each its
    // share in whole cents; the cents left over go to the largest remainders.
    std::int64_t positive = 0, all = 0;
    for (const Decimal &a : amounts) {
        all += toCents(a);
        positive += std::max<std::int64_t>(0, toCents(a));
    }
    // Never more than the sale's net total in cents, returns included, and never below 0.
    const std::int64_t discount = std::min(toCents(*amount_), std::max<std::int64_t>(0, all));
    // Nothing to take, or no sold row to take it from.
    if (discount == 0 || positive == 0)
        return amounts;
    std::vector<std::pair<std::int64_t, std::size_t>> remainders;
    std::int64_t spread = 0;
    std::vector<std::int64_t> c(amounts.size());
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        c[i] = toCents(amounts[i]);
        if (c[i] <= 0)
            continue;
        // 128-bit product, so discount times row cents cannot overflow before the division.
        const __int128 product = __int128(discount) * c[i];
        // Each share is rounded down. Example: 1.00 off three rows of 0.50 gives 33 cents each,
        // remainder 50 each, 99 spread so far.
        const auto share = std::int64_t(product / positive);
        remainders.emplace_back(std::int64_t(product % positive), i);
        c[i] -= share;
        spread += share;
    }
    // Largest remainder first; stable sort keeps equal remainders in row order.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (std::size_t k = 0; spread < discount && k < remainders.size(); ++k, ++spread)
        --c[remainders[k].second];
    for (std::size_t i = 0; i < amounts.size(); ++i)
        amounts[i] = fromCents(c[i]);
    return amounts;
}

// The rounded, discounted row amounts summed, so it matches what is booked row by row.
Decimal TillSale::total() const
{
    Decimal sum;
    for (const Decimal &a : amountsToPay())
        sum += a;
    return sum;
}

Decimal TillSale::discountPercent() const
{
    if (!amount_)
        return percent_;
    Decimal sum;
    for (const TillRow &r : rows_)
        sum += cents(r.lineTotal());
    // For a fixed amount the percent is derived: 5.00 off row totals of 20.00 gives 25; 0 when the
    // division gives no result.
    return (*amount_ * hundred()).dividedBy(sum).value_or(Decimal());
}

namespace {

QString left(const QString &text, qsizetype width) { return text.leftJustified(width, u' '); }
QString right(const QString &text, qsizetype width) { return text.rightJustified(width, u' '); }

qsizetype widest(const QStringList &texts)
{
    qsizetype w = 0;
    for (const QString &t : texts)
        w = std::max(w, t.size());
    return w;
}

void addText(QStringList &lines, const QString &text)
{
    // Empty text adds no lines; CR LF and LF both split lines.
    if (text.isEmpty())
        return;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.append(t.split(u'\n'));
}

}  // namespace

QStringList composeReceipt(const TillSale &sale, const ReceiptFacts &facts, const ReceiptSettings &settings,
                           i18n::Translator &t, const base::FormatSettings &format)
{
    // Every number on the receipt uses the format's decimal separator.
    const QChar sep = format.decimalSeparator;
    const auto money = [&](Decimal v) { return v.toFixed(2, sep); };
    const QString cur = u' ' + settings.currency;
    QStringList lines;
    addText(lines, settings.header);
    lines.append(QString());
    lines.append(t.message(58) + u' ' + QString::number(facts.number));
    lines.append(format.formatDate(facts.at.date()) + u' ' + facts.at.time().toString(QStringLiteral("HH:mm:ss")));
    if (facts.customer)
        lines.append(t.message(51) + QStringLiteral(": ") + *facts.customer);
    if (facts.costCentre)
        lines.append(t.message(90) + QStringLiteral(": ") + *facts.costCentre);
    lines.append(QString());
    if (settings.printUser && !facts.userName.isEmpty())
        lines.append(t.message(104) + facts.userName);
    // The payment text's message number is offset by the payment kind's enum value.
    if (!settings.noPaymentKind)
        lines.append(t.message(59 + int(facts.payment)));
    lines.append(QString());

    // VAT keys: a, b, c ... in the order the rates first appear.
    std::vector<Decimal> rates;
    QStringList keys;
    // Keys a, b, c … in the order the rates first appear, wrapping after 26; with `noVatKey` the
    // rate itself stands in the column.
    for (const TillRow &r : sale.rows()) {
        auto it = std::find(rates.begin(), rates.end(), r.vatRate);
        if (it == rates.end())
            it = rates.insert(rates.end(), r.vatRate);
        const auto index = it - rates.begin();
        keys.append(settings.noVatKey ? r.vatRate.toString(sep) : QString(QChar(u'a' + int(index % 26))));
    }
    QStringList quantities{t.message(130)}, names{t.message(110)}, prices{t.message(228)},
        totals{t.message(147)};
    for (const TillRow &r : sale.rows()) {
        // Quantities are printed with two decimals, like money.
        quantities.append(money(r.quantity));
        names.append(r.name);
        prices.append(money(r.unitPrice));
        totals.append(money(r.lineTotal()));
    }
    QStringList keyColumn = QStringList{t.message(67)} + keys;
    // Column widths come from the widest entry, headers included; header quantity is
    // right-justified, row quantities left-justified.
    if (settings.fixedColumns) {
        const auto wq = widest(quantities), wn = widest(names), wp = widest(prices), wt = widest(totals),
                   wk = widest(keyColumn);
        lines.append(right(quantities[0], wq) + u' ' + left(names[0], wn) + QStringLiteral("  ")
                     + right(prices[0], wp) + QStringLiteral("  ") + right(totals[0], wt) + u' '
                     + left(keyColumn[0], wk));
        lines.append(QString());
        for (qsizetype i = 1; i < quantities.size(); ++i)
            lines.append(left(quantities[i], wq) + u' ' + left(names[i], wn) + QStringLiteral("  ")
                         + right(prices[i], wp) + QStringLiteral("  ") + right(totals[i], wt) + u' '
                         + left(keyColumn[i], wk));
    } else {
        // Without fixed columns no header line is printed.
        for (qsizetype i = 1; i < quantities.size(); ++i)
            lines.append(quantities[i] + u' ' + names[i] + QStringLiteral("  ") + prices[i] + QStringLiteral("  ")
                         + totals[i] + u' ' + keyColumn[i]);
    }

    lines.append(QString());
    const Decimal percent = sale.discountPercent();
    const Decimal total = sale.total();
    QStringList labels, values;
    // Subtotal and percent lines appear only when a discount applies.
    if (!percent.isZero()) {
        labels << t.message(70) << t.message(71);
        values << money(sale.subtotal()) + cur << money(percent) + u'%';
    }
    // Remembers the total's position, so fixed columns right-align that label only.
    const qsizetype totalIndex = labels.size();
    labels << t.message(57);
    values << money(total) + cur;
    if (!settings.noPaidAmount) {
        labels << t.message(63) << t.message(64);
        // Change is paid minus total and may come out negative.
        values << money(facts.paid) + cur << money(facts.paid - total) + cur;
    }
    const auto wl = widest(labels), wv = std::max<qsizetype>(1, widest(values));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (!settings.fixedColumns)
            lines.append(labels[i] + u' ' + values[i]);
        else
            lines.append((i == totalIndex ? right(labels[i], wl) : left(labels[i], wl)) + u' '
                         + right(values[i], wv));
    }

    // The VAT summary is only printed together with the keys that refer to it.
    if (!settings.noVatKey) {
        lines.append(QString());
        const std::vector<Decimal> amounts = sale.amountsToPay();
        QStringList types{t.message(65)}, nets{t.message(66)}, vats{t.message(67)}, grosses{t.message(68)};
        for (std::size_t k = 0; k < rates.size(); ++k) {
            Decimal gross;
            for (std::size_t i = 0; i < sale.rows().size(); ++i)
                if (sale.rows()[i].vatRate == rates[k])
                    gross += amounts[i];
            // The VAT contained in the gross amount, rounded to cents: 11.90 at 19 % gives 1.90
            // and a net of 10.00.
            const Decimal vat = cents((gross * rates[k]).dividedBy(rates[k] + hundred()).value_or(Decimal()));
            types.append(QString(QChar(u'a' + int(k % 26))) + u':' + rates[k].toString(sep) + u'%');
            nets.append(money(gross - vat));
            vats.append(money(vat));
            grosses.append(money(gross));
        }
        if (settings.fixedColumns) {
            const auto w1 = widest(types), w2 = widest(nets), w3 = widest(vats), w4 = widest(grosses);
            for (qsizetype i = 0; i < types.size(); ++i)
                lines.append(left(types[i], w1) + u' ' + right(nets[i], w2) + u' ' + right(vats[i], w3) + u' '
                             + right(grosses[i], w4));
        } else {
            // Without fixed columns only the header line gets the extra spacing.
            lines.append(types[0] + QStringLiteral("  ") + nets[0] + QStringLiteral("  ") + vats[0]
                         + QStringLiteral("   ") + grosses[0]);
            for (qsizetype i = 1; i < types.size(); ++i)
                lines.append(types[i] + u' ' + nets[i] + u' ' + vats[i] + u' ' + grosses[i]);
        }
    }
    lines.append(QString());
    addText(lines, settings.footer);
    return lines;
}

}  // namespace morvane::sales
