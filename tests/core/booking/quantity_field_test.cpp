/*
 * Checks how a booking quantity field is set up and read back. quantityField derives preset,
 * minimum, maximum and decimals from a value prompt or from the booking options. quantityAnswer
 * formats a value with the field's decimals and a given separator, and quantityValue turns a
 * double into the field's decimal.
 */
#include "core/booking/quantity_field.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::booking;
using test::dec;
using test::s;

namespace {

TEST(QuantityField, PromptPresetIsReadExactlyAndKeptInRange)
{
    struct Case {
        const char *preset;
        QChar separator;
        bool whole;
        const char *shown;  // decimal comma
        int decimals;
    };
    // A preset at or below zero rises to the minimum, which is 0,01 with two decimals or 1 for
    // whole numbers; a preset above the maximum falls to kMaxQuantity.
    const Case cases[] = {
        {"2,50", u',', false, "2,5", 2},
        {"2.75", u'.', false, "2,75", 2},
        // A text that is no number starts at 1, not silently at the minimum.
        {"abc", u',', false, "1", 2},
        {"", u',', false, "1", 2},
        {"2,5", u',', true, "2", 0},  // halves to the even neighbour
        {"3,5", u',', true, "4", 0},
        {"0", u',', false, "0,01", 2},
        {"0", u',', true, "1", 0},
        {"-4", u',', false, "0,01", 2},
        {"2000000000", u',', false, "1000000000", 2},
    };
    for (const Case &c : cases) {
        base::ValuePrompt prompt;
        prompt.preset = s(c.preset);
        prompt.decimalSeparator = c.separator;
        prompt.wholeNumbers = c.whole;
        const QuantityField f = quantityField(prompt);
        EXPECT_EQ(f.preset, dec(c.shown)) << c.preset;
        EXPECT_EQ(f.decimals, c.decimals) << c.preset;
        EXPECT_EQ(f.maximum, kMaxQuantity);
    }
}

TEST(QuantityField, MainWindowFieldFollowsTheOptions)
{
    BookingOptions options;
    EXPECT_EQ(quantityField(options, dec("1")).minimum, dec("0,01"));
    // Whole pieces raise the minimum to 1 and drop the decimals; QuantityReset::Zero lets 0 be
    // both minimum and preset.
    options.wholePieces = true;
    EXPECT_EQ(quantityField(options, dec("1")).minimum, dec("1"));
    EXPECT_EQ(quantityField(options, dec("1")).decimals, 0);
    options.quantityReset = QuantityReset::Zero;
    EXPECT_EQ(quantityField(options, dec("0")).minimum, dec("0"));
    EXPECT_EQ(quantityField(options, dec("0")).preset, dec("0"));
}

TEST(QuantityField, AnswerIsTheShownValueWithTheSeparator)
{
    base::ValuePrompt prompt;
    const QuantityField two = quantityField(prompt);
    EXPECT_EQ(quantityAnswer(3, two, u','), s("3,00"));
    // The double 0.1 + 0.2 is not exactly 0.3, yet it shows as 0.30 after rounding to the default
    // two decimals.
    EXPECT_EQ(quantityAnswer(0.1 + 0.2, two, u'.'), s("0.30"));
    EXPECT_EQ(quantityValue(1234567.89, two), dec("1234567,89"));
    prompt.wholeNumbers = true;
    EXPECT_EQ(quantityAnswer(7, quantityField(prompt), u','), s("7"));
}

}  // namespace
