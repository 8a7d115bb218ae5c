/*
 * Implements the VAT and amount arithmetic on exact decimals. Each conversion first refuses rates
 * at or below -100 %, where rate + 100 would be zero or negative, and rounds half to even to two
 * places only at the end.
 */
#include "core/sales/money.h"

namespace morvane::sales {

namespace {
const base::Decimal kHundred = base::Decimal::fromInt(100);
}

bool isValidVatRate(base::Decimal rate)
{
    return rate > -kHundred;
}

std::optional<base::Decimal> parseVatRate(const QString &text, QChar decimalSeparator)
{
    auto rate = base::Decimal::parse(text, decimalSeparator);
    // A text that does not parse with the given separator is tried again with the other one of
    // comma and point.
    if (!rate)
        rate = base::Decimal::parse(text, decimalSeparator == u',' ? u'.' : u',');
    if (!rate || !isValidVatRate(*rate))
        return std::nullopt;
    return rate;
}

std::optional<base::Decimal> netFromGross(base::Decimal gross, base::Decimal rate)
{
    if (!isValidVatRate(rate))
        return std::nullopt;
    // Example: gross 119.00 at rate 19 gives 11900 / 119 = 100.00, and gross 10.00 at rate 19
    // gives 1000 / 119 = 8.403..., which rounds to 8.40.
    const auto net = (gross * kHundred).dividedBy(rate + kHundred);
    if (!net)
        return std::nullopt;
    return net->roundedHalfEven(2);
}

std::optional<base::Decimal> grossFromNet(base::Decimal net, base::Decimal rate)
{
    if (!isValidVatRate(rate))
        return std::nullopt;
    const auto gross = (net * (rate + kHundred)).dividedBy(kHundred);
    if (!gross)
        return std::nullopt;
    return gross->roundedHalfEven(2);
}

base::Decimal lineGross(const Position &position)
{
    return (decimalOf(position.quantity) * decimalOf(position.price)).roundedHalfEven(2);
}

base::Decimal documentGross(const Document &document)
{
    base::Decimal sum;
    for (const Position &p : document.positions)
        sum += lineGross(p);
    return sum;
}

}  // namespace morvane::sales
