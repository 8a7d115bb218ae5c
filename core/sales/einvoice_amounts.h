#pragma once

#include "core/base/decimal.h"
#include "core/sales/document.h"

#include <QString>

#include <vector>

namespace morvane::sales {

// A document's amounts as an electronic invoice states them, taken from the
// same totals as the printed document. The printed document takes each
// rate's net from the rate's gross once; an electronic invoice also states
// a net amount per line, and those must add up exactly to the rate's net.
// Each line's net is its gross converted alone, and the cents by which
// these miss the rate's net go, one each, to the largest lines.

// The tax categories written: S standard rated, Z zero rated, E exempt
// (small businesses that charge no VAT).
struct EInvoiceCategory {
    char code = 'S';
    base::Decimal rate;
    base::Decimal basis, tax;
    QString exemptionReason;  // only for E
};

struct EInvoiceLine {
    const Position *position = nullptr;
    // Prices must not be negative: a negative price is written positive
    // with the quantity turned round, which keeps the line's amount.
    base::Decimal quantity, netPrice;
    base::Decimal netAmount;
    std::size_t category = 0;  // into EInvoiceAmounts::categories
};

struct EInvoiceAmounts {
    std::vector<EInvoiceLine> lines;  // in position order
    std::vector<EInvoiceCategory> categories;
    base::Decimal net, vat, gross;  // as printed
};

// Without VAT ("Keine MwSt berechnen") every line is exempt and the printed
// gross is the taxable amount.
EInvoiceAmounts eInvoiceAmounts(const Document &document, const DocumentSettings &settings);

}  // namespace morvane::sales
