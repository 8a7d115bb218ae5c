/*
 * Tests TillSale, the in-memory sale of the till, and composeReceipt, which turns a sale into
 * receipt lines. Scans find an article by barcode or by any line of its article number, and
 * repeated scans of the last row add up. Discounts are kept between zero and the subtotal and
 * spread in cents, so rows, totals and VAT tables agree. The receipt tests pin every line of both
 * column layouts under German formatting.
 */
#include "core/sales/till_sale.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using namespace morvane::sales;
using test::dec;
using test::makeArticle;
using test::s;

namespace {

struct Till : ::testing::Test {
    Till()
    {
        ws().format = base::FormatSettings::german();
        // Brot has two article numbers on separate lines, and Rad has no barcode.
        list = {
            makeArticle(s("Apfel"), {{ArtikelNr, s("A1")}, {Barcode, s("4001")}, {VkPreis, s("9,99")},
                                     {MwstSatz, s("19")}}),
            makeArticle(s("Brot"), {{ArtikelNr, s("B2\r\nB3")}, {Barcode, s("4002")}, {VkPreis, s("2,50")},
                                    {MwstSatz, s("7")}}),
            makeArticle(s("Rad"), {{ArtikelNr, s("R")}, {VkPreis, s("10")}, {MwstSatz, s("19")}}),
        };
    }
    app::Workspace &ws() { return *t.ws; }
    TillSale::ScanResult scan(const char *code, TillDirection d = TillDirection::Sale, const char *q = "1")
    {
        return sale.scan(list, s(code), dec(q), d, false, ws().format);
    }
    QStringList receipt(const ReceiptFacts &facts, const ReceiptSettings &settings)
    {
        return composeReceipt(sale, facts, settings, ws().translator, ws().format);
    }

    test::TempWorkspace t;
    ArticleList list;
    TillSale sale;
};

TEST_F(Till, RepeatedScansAddUpInTheLastRowOnly)
{
    EXPECT_EQ(scan("4001"), TillSale::ScanResult::NewRow);
    // The same article scanned by number, case ignored, adds to the last row instead of opening a
    // new one.
    EXPECT_EQ(scan("a1"), TillSale::ScanResult::SameAsLast);  // number, case ignored
    EXPECT_EQ(scan("4001"), TillSale::ScanResult::SameAsLast);
    ASSERT_EQ(sale.rows().size(), 1u);
    EXPECT_EQ(sale.rows()[0].quantity, dec("3"));
    EXPECT_EQ(sale.total(), dec("29,97"));

    EXPECT_EQ(scan("b3"), TillSale::ScanResult::NewRow);  // a further number of the article
    // The row keeps the article's first number line even though the second one was scanned.
    EXPECT_EQ(sale.rows()[1].articleNumber, s("B2"));
    // Only the last row accumulates, so scanning Apfel after Brot opens a third row.
    EXPECT_EQ(scan("4001"), TillSale::ScanResult::NewRow);  // not the last row any more
    EXPECT_EQ(sale.rows().size(), 3u);
    // An unknown code changes no row.
    EXPECT_EQ(scan("nix"), TillSale::ScanResult::NotFound);
    EXPECT_EQ(sale.rows().size(), 3u);
}

TEST_F(Till, StornoOfAnArticleNotInTheSaleIsANegativeRow)
{
    scan("4002", TillDirection::Storno);
    // Without an earlier sale row, the storno becomes a row of −1.
    EXPECT_EQ(sale.rows()[0].quantity, dec("-1"));
    EXPECT_EQ(sale.total(), dec("-2,50"));
}

TEST_F(Till, StoredNetPricesBecomeGross)
{
    // The true flag marks the list price as net: 10 at 19 % becomes 11,90.
    sale.addArticle(list, 2, dec("1"), TillDirection::Sale, true, ws().format);
    EXPECT_EQ(sale.rows()[0].unitPrice, dec("11,9"));
}

TEST_F(Till, DiscountsAndTheirLimits)
{
    sale.addArticle(list, 0, dec("1"), TillDirection::Sale, false, ws().format);
    sale.addArticle(list, 0, dec("1"), TillDirection::Sale, false, ws().format);
    ASSERT_TRUE(sale.setDiscountPercent(dec("10")));
    EXPECT_EQ(sale.total(), dec("17,98"));  // 8,99 twice: each row rounded on its own
    // The subtotal stays the undiscounted 2 × 9,99.
    EXPECT_EQ(sale.subtotal(), dec("19,98"));

    // A percentage must lie between 0 and 100, and an amount between 0 and the subtotal 19,98.
    // Refused values leave the discount as it was.
    for (const char *refused : {"-1", "100,01"})
        EXPECT_FALSE(sale.setDiscountPercent(dec(refused))) << refused;
    for (const char *refused : {"-0,01", "19,99"})
        EXPECT_FALSE(sale.setDiscountAmount(dec(refused))) << refused;
    EXPECT_EQ(sale.total(), dec("17,98"));  // the refused ones changed nothing
    ASSERT_TRUE(sale.setDiscountPercent(dec("100")));
    EXPECT_EQ(sale.total(), dec("0"));

    TillSale fifty;
    list[2].setField(VkPreis, s("50"));
    fifty.addArticle(list, 2, dec("1"), TillDirection::Sale, false, ws().format);
    // An amount discount also sets the matching percentage: 5 of 50 is 10 %.
    ASSERT_TRUE(fifty.setDiscountAmount(dec("5")));
    EXPECT_EQ(fifty.discountPercent(), dec("10"));
    EXPECT_EQ(fifty.total(), dec("45"));
}

// An amount is spread over the rows in cents, so the rows (and with them
// every VAT table) add up to the amount to pay.
TEST_F(Till, AnAmountDiscountIsSpreadOverTheRowsInCents)
{
    list[0].setField(VkPreis, s("3,33"));
    list[1].setField(VkPreis, s("3,33"));
    list[2].setField(VkPreis, s("3,34"));
    // Prices 3,33, 3,33 and 3,34 give 10,00 for the three sales rows, and the return of two Brot
    // at 3,33 is −6,66.
    for (int row : {0, 1, 2})
        sale.addArticle(list, row, dec("1"), TillDirection::Sale, false, ws().format);
    scan("4002", TillDirection::Storno, "2");  // a return is not discounted
    ASSERT_TRUE(sale.setDiscountAmount(dec("1")));
    const auto amounts = sale.amountsToPay();
    ASSERT_EQ(amounts.size(), 4u);
    base::Decimal sum;
    for (const auto &a : amounts)
        sum += a;
    EXPECT_EQ(sum, sale.total());
    EXPECT_EQ(sale.total(), dec("2,34"));  // 10,00 − 6,66 − 1
    EXPECT_EQ(amounts[0] + amounts[1] + amounts[2], dec("9"));
    EXPECT_EQ(amounts[3], dec("-6,66"));
    // The discount lands on the sales rows only, and none of them drops below 2,99.
    for (int i : {0, 1, 2})
        EXPECT_GE(amounts[std::size_t(i)], dec("2,99"));
}

TEST_F(Till, RowPriceChangesRefuseASumForQuantityZero)
{
    scan("4001");
    // A row sum of 5 for 2 pieces sets a unit price of 2,50.
    EXPECT_TRUE(sale.setRowSum(0, dec("2"), dec("5")));
    EXPECT_EQ(sale.rows()[0].unitPrice, dec("2,5"));
    // A sum cannot be split over quantity 0, so the call fails and the quantity stays 2.
    EXPECT_FALSE(sale.setRowSum(0, dec("0"), dec("5")));
    EXPECT_EQ(sale.rows()[0].quantity, dec("2"));
}

TEST_F(Till, ReceiptWithFixedColumns)
{
    scan("4001", TillDirection::Sale, "2");
    scan("4002");
    ASSERT_TRUE(sale.setDiscountPercent(dec("10")));
    ReceiptFacts facts;
    facts.number = 7;
    facts.at = QDateTime(QDate(2026, 12, 11), QTime(12, 0, 5));
    facts.paid = dec("30");
    ReceiptSettings settings;
    settings.header = s("Laden\r\nStraße 1");
    settings.footer = s("Danke");
    // 2 × 9,99 + 2,50 gives the sum 22,48. After 10 % the rows are 17,98 and 2,25, total 20,23,
    // and 30,00 paid leaves 9,77 change. Key a at 19 % splits 17,98 into 15,11 net and 2,87 tax,
    // and key b at 7 % splits 2,25 into 2,10 and 0,15.
    const QStringList expected{
        s("Laden"),
        s("Straße 1"),
        s(""),
        s("Belegnr. 7"),
        s("11.12.2026 12:00:05"),
        s(""),
        s("Barzahlung"),
        s(""),
        s("Stück Artikel  Preis  Gesamt MwSt"),
        s(""),
        s("2,00  Apfel     9,99   19,98 a   "),
        s("1,00  Brot      2,50    2,50 b   "),
        s(""),
        s("Summe        22,48 EUR"),
        s("Rabatt          10,00%"),
        s("Gesamtbetrag 20,23 EUR"),
        s("Bezahlt      30,00 EUR"),
        s("Wechselgeld   9,77 EUR"),
        s(""),
        s("Typ   Netto MwSt Brutto"),
        s("a:19% 15,11 2,87  17,98"),
        s("b:7%   2,10 0,15   2,25"),
        s(""),
        s("Danke"),
    };
    EXPECT_EQ(receipt(facts, settings), expected);
}

TEST_F(Till, ReceiptWithFreeColumns)
{
    scan("4002");
    ReceiptFacts facts;
    facts.number = 8;
    facts.at = QDateTime(QDate(2026, 12, 11), QTime(9, 1, 2));
    facts.customer = s("Meier");
    facts.userName = s("Anna");
    facts.payment = PaymentKind::EcCard;
    facts.paid = dec("2,5");
    ReceiptSettings settings;
    settings.fixedColumns = false;
    settings.printUser = true;
    settings.currency = s("€");
    // Free columns separate values by single spaces. The customer line and user line appear
    // because they are set and printUser is on. The sale's only rate gets key a.
    const QStringList expected{
        s(""),
        s("Belegnr. 8"),
        s("11.12.2026 09:01:02"),
        s("Kunde: Meier"),
        s(""),
        s("Benutzer:Anna"),
        s("EC Kartenzahlung"),
        s(""),
        s("1,00 Brot  2,50  2,50 a"),
        s(""),
        s("Gesamtbetrag 2,50 €"),
        s("Bezahlt 2,50 €"),
        s("Wechselgeld 0,00 €"),
        s(""),
        s("Typ  Netto  MwSt   Brutto"),
        s("a:7% 2,34 0,16 2,50"),
        s(""),
    };
    EXPECT_EQ(receipt(facts, settings), expected);

    // Without payment kind, paid amount and VAT key, the row shows the rate 7 where the key was.
    // Paid amount, change and the VAT table are left out.
    settings.noPaymentKind = settings.noPaidAmount = settings.noVatKey = true;
    const QStringList bare = receipt(facts, settings);
    EXPECT_FALSE(bare.contains(s("EC Kartenzahlung")));
    EXPECT_EQ(bare.mid(7), (QStringList{s("1,00 Brot  2,50  2,50 7"), s(""), s("Gesamtbetrag 2,50 €"), s("")}));
}

}  // namespace
