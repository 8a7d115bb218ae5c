/*
 * Builds a quantity field's places, range and preset from either the booking options or a quantity
 * prompt through one shared builder, and turns a shown double back into an exact quantity at the
 * field's places.
 */
#include "core/booking/quantity_field.h"

namespace morvane::booking {

namespace {

using base::Decimal;

// Rounds before clamping: a preset of 0.004 at two places becomes 0.00 and then rises to the
// minimum 0.01. The maximum stays at its default.
QuantityField field(bool wholePieces, bool zeroAllowed, Decimal preset)
{
    QuantityField f;
    f.decimals = wholePieces ? 0 : 2;
    if (zeroAllowed)
        f.minimum = Decimal();
    else
        f.minimum = wholePieces ? Decimal::fromInt(1) : *Decimal::parse(u"0.01", u'.');
    preset = preset.roundedHalfEven(f.decimals);
    f.preset = preset < f.minimum ? f.minimum : (preset > f.maximum ? f.maximum : preset);
    return f;
}

}  // namespace

QuantityField quantityField(const BookingOptions &options, Decimal shown)
{
    return field(options.wholePieces, options.quantityReset == QuantityReset::Zero, shown);
}

QuantityField quantityField(const base::ValuePrompt &prompt)
{
    const auto preset = Decimal::parse(prompt.preset, prompt.decimalSeparator);
    // A preset text that does not parse starts at 1 before rounding and clamping.
    return field(prompt.wholeNumbers, false, preset.value_or(Decimal::fromInt(1)));
}

Decimal quantityValue(double shown, const QuantityField &field)
{
    return Decimal::fromDouble(shown).roundedHalfEven(field.decimals);
}

QString quantityAnswer(double shown, const QuantityField &field, QChar separator)
{
    return quantityValue(shown, field).toFixed(field.decimals, separator);
}

}  // namespace morvane::booking
