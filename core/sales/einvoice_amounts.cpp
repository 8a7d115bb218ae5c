/*
 * Derives what an electronic invoice states from the printed totals: the header net, VAT and
 * gross, and one tax category per printed VAT group, or a single exempt category without VAT. Each
 * position becomes a line whose net amount is its own gross converted alone. A last pass shifts
 * cents so that each category's lines add up exactly to its basis.
 */
#include "core/sales/einvoice_amounts.h"

#include "core/sales/document_layout.h"
#include "core/sales/money.h"

#include <algorithm>

namespace morvane::sales {

using base::Decimal;

namespace {

const Decimal kCent = Decimal::parse(u"0.01", u'.').value();

const QString &smallBusinessReason()
{
    static const QString reason =
        QStringLiteral("Kein Ausweis von Umsatzsteuer, da Kleinunternehmer gemäß § 19 UStG");
    return reason;
}

Decimal absolute(Decimal d) { return d.isNegative() ? -d : d; }

}  // namespace

EInvoiceAmounts eInvoiceAmounts(const Document &document, const DocumentSettings &settings)
{
    EInvoiceAmounts out;
    // The totals are taken with '.' as separator, the same separator the line's rateText below is
    // built with, so a line's rate text compares equal with its group's.
    const DocumentTotals totals = documentTotals(document, u'.');
    out.gross = totals.gross;
    // Without VAT the printed gross is both net and basis, and tax stays zero.
    if (settings.noVat) {
        out.net = totals.gross;
        out.categories.push_back({'E', Decimal(), totals.gross, Decimal(), smallBusinessReason()});
    } else {
        out.net = totals.net;
        out.vat = totals.vat;
        for (const VatGroup &g : totals.groups)
            out.categories.push_back({g.rate.isZero() ? 'Z' : 'S', g.rate, g.net, g.vat, {}});
    }

    for (const Position &p : document.positions) {
        EInvoiceLine line;
        line.position = &p;
        const Decimal rate = decimalOf(p.vatRate);
        const QString rateText = rate.toString(u'.');
        // Without VAT the category stays 0, the single exempt category.
        if (!settings.noVat)
            line.category = std::size_t(std::find_if(totals.groups.begin(), totals.groups.end(),
                                                      [&](const VatGroup &g) { return g.rateText == rateText; })
                                        - totals.groups.begin());
        const Decimal gross = lineGross(p);
        line.netAmount = settings.noVat ? gross : netFromGross(gross, rate).value_or(gross);
        const UnitPrices unit = unitPrices(p);
        line.netPrice = settings.noVat ? unit.gross : unit.net;
        line.quantity = decimalOf(p.quantity);
        // A negative price such as -5.00 × 2 is written as 5.00 × -2, so the product and netAmount
        // stay as they were.
        if (line.netPrice.isNegative()) {
            line.netPrice = -line.netPrice;
            line.quantity = -line.quantity;
        }
        out.lines.push_back(line);
    }

    // The cents by which the lines miss their category's taxable amount.
    for (std::size_t c = 0; c < out.categories.size(); ++c) {
        std::vector<std::size_t> members;
        Decimal sum;
        for (std::size_t i = 0; i < out.lines.size(); ++i)
            if (out.lines[i].category == c) {
                members.push_back(i);
                sum += out.lines[i].netAmount;
            }
        // Largest absolute amount first. The stable sort keeps position order among equal amounts,
        // so the earliest of them gets the first cent.
        std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            return absolute(out.lines[a].netAmount) > absolute(out.lines[b].netAmount);
        });
        if (members.empty())
            continue;
        // For example, a basis of 10.01 with three lines of 3.34 (sum 10.02) leaves missing at
        // -0.01, and the first line becomes 3.33.
        Decimal missing = out.categories[c].basis - sum;
        // Rounding alone misses by at most half a cent a line; a file with
        // absurd values may miss by more, and the rest goes to the largest line.
        for (std::size_t k = 0; !missing.isZero() && k < members.size(); ++k) {
            const Decimal step = missing.isNegative() ? -kCent : kCent;
            out.lines[members[k]].netAmount += step;
            missing -= step;
        }
        // What is left after one cent per line goes to the largest line. It is zero whenever the
        // cents were enough.
        out.lines[members.front()].netAmount += missing;
    }
    return out;
}

}  // namespace morvane::sales
