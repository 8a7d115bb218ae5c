#pragma once

#include "core/base/decimal.h"
#include "core/sales/document.h"

#include <optional>

namespace morvane::sales {

// Prices of positions are gross (VAT included). Conversions and amounts are
// exact decimals, rounded half to even to the cent once, where a figure is
// shown or stored as money.

// A VAT rate at or below -100 % has no net price: such a rate is refused
// wherever one is entered.
bool isValidVatRate(base::Decimal rate);
// A typed rate: nullopt for a text that is not a number or a refused rate.
std::optional<base::Decimal> parseVatRate(const QString &text, QChar decimalSeparator);

// price × 100 / (rate + 100), to the cent; nullopt for a refused rate.
std::optional<base::Decimal> netFromGross(base::Decimal gross, base::Decimal rate);
// net × (rate + 100) / 100, to the cent; nullopt for a refused rate.
std::optional<base::Decimal> grossFromNet(base::Decimal net, base::Decimal rate);

// Quantity × gross unit price, to the cent.
base::Decimal lineGross(const Position &position);
// The sum of the line amounts.
base::Decimal documentGross(const Document &document);

// Prices and quantities as the file keeps them.
inline base::Decimal decimalOf(double value) { return base::Decimal::fromDouble(value); }

}  // namespace morvane::sales
