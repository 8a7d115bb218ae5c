#pragma once

#include "core/base/decimal.h"
#include "core/base/prompter.h"
#include "core/booking/booking_options.h"

namespace morvane::booking {

// The largest quantity a booking takes.
inline const base::Decimal kMaxQuantity = base::Decimal::fromInt(1000000000);

// What a quantity field shows, decided once for every window that has one
// (main window, quantity prompt, article dialog, till, inventory ...).
struct QuantityField {
    base::Decimal preset;
    base::Decimal minimum;
    base::Decimal maximum = kMaxQuantity;
    int decimals = 2;
};

// The main window's "Menge:": two decimals from 0,01, or whole pieces from 1;
// 0 is allowed with "Menge auf 0 voreinstellen und so neue Mengeneingabe
// erzwingen". The preset is the quantity shown now.
QuantityField quantityField(const BookingOptions &options, base::Decimal shown);

// The quantity prompt: its preset text read with the prompt's separator
// (a text that is no number starts at 1, never silently at the minimum),
// rounded to the places the field shows and kept inside its range.
QuantityField quantityField(const base::ValuePrompt &prompt);

// The value a field shows, as the exact quantity at its places.
base::Decimal quantityValue(double shown, const QuantityField &field);
// The same as the text the prompt answers, with the given separator.
QString quantityAnswer(double shown, const QuantityField &field, QChar separator);

}  // namespace morvane::booking
