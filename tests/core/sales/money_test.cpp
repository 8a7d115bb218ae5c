/*
 * Checks the decimal VAT helpers. netFromGross and grossFromNet must invert each other exactly to
 * the cent, and rates at or below −100 % are refused. Line and document totals must round once
 * from the binary quantity and price fields.
 */
#include "core/sales/money.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::sales;
using test::dec;
using test::s;

namespace {

TEST(Money, NetAndGrossConvertExactlyToTheCent)
{
    struct Case { const char *gross; const char *rate; const char *net; };
    // Each row is checked both ways: 10 net at 19 % gives 11,90 gross and back. A −50 % rate turns
    // 100 gross into 200 net.
    const Case cases[] = {
        {"11,9", "19", "10"},   {"-11,9", "19", "-10"}, {"1,07", "7", "1"},
        {"10", "0", "10"},      {"0,01", "19", "0,01"}, {"100", "-50", "200"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(netFromGross(dec(c.gross), dec(c.rate)), dec(c.net)) << c.gross << " " << c.rate;
        EXPECT_EQ(grossFromNet(dec(c.net), dec(c.rate)), dec(c.gross)) << c.net << " " << c.rate;
    }
    // Halves go to the even cent: 0,125 net at 0 % stays 0,12.
    EXPECT_EQ(grossFromNet(dec("0,125"), dec("0")), dec("0,12"));
    // 0,135 rounds up to 0,14 while 0,125 rounds down to 0,12, so ties go to the even cent rather
    // than always up.
    EXPECT_EQ(grossFromNet(dec("0,135"), dec("0")), dec("0,14"));
}

TEST(Money, RatesAtOrBelowMinusHundredAreRefused)
{
    for (const char *rate : {"-100", "-150", "-100,5"}) {
        EXPECT_FALSE(netFromGross(dec("10"), dec(rate))) << rate;
        EXPECT_FALSE(grossFromNet(dec("10"), dec(rate))) << rate;
        // Besides refusing these rates, parseVatRate also accepts a dot as decimal separator and
        // refuses a trailing percent sign.
        EXPECT_FALSE(parseVatRate(s(rate), u',')) << rate;
    }
    EXPECT_EQ(parseVatRate(s("-99,99"), u','), dec("-99,99"));
    EXPECT_EQ(parseVatRate(s("7.5"), u','), dec("7,5"));
    EXPECT_FALSE(parseVatRate(s("19%"), u','));
}

TEST(Money, LineAmountsAndTotalsAreRoundedOnce)
{
    Document d;
    Position a;
    a.quantity = 3;
    a.price = 0.1;  // 3 × 0,10 must be 0,30, not 0,30000000000000004
    Position b;
    b.quantity = -1.5;  // a credit line
    b.price = 11.9;
    d.positions = {a, b};
    EXPECT_EQ(lineGross(a), dec("0,3"));
    EXPECT_EQ(lineGross(b), dec("-17,85"));
    // 0,30 plus −1,5 × 11,90 = −17,85 gives −17,55.
    EXPECT_EQ(documentGross(d), dec("-17,55"));
}

}  // namespace
