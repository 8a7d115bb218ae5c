/*
 * Tests the in-memory editing helpers of sales documents: sorting, searching and moving documents,
 * positions and local articles; the parsers behind the position entry boxes; positions made from a
 * warehouse article; text modules and line ends; and CSV export. Each test builds a DocumentFile
 * or Document directly and calls the helpers with a comma as decimal separator. Sorts are checked
 * to keep equal keys in their old order, and searches move matches to the front and return how
 * many there were.
 */
#include "core/sales/document_booking.h"
#include "core/sales/document_columns.h"
#include "core/sales/document_editing.h"

#include "core/base/csv.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::sales;
using test::makeArticle;
using test::s;

namespace {

// A fixed time of 10:00 leaves only the day to tell documents apart; a paid date of 0 means
// unpaid.
Document dated(const char *company, QDate day, double paid = 0)
{
    Document d;
    d.billing.company = s(company);
    d.date = toDayNumber(QDateTime(day, QTime(10, 0)));
    d.paidDate = paid;
    return d;
}

QStringList companies(const DocumentFile &f)
{
    QStringList out;
    for (const Document &d : f.documents)
        out.append(d.billing.company);
    return out;
}

TEST(DocumentList, SortsByUpperCaseTextAndDatesByDayAndSearchBringsMatchesFirst)
{
    DocumentFile f;
    f.documents = {dated("beta", QDate(2026, 1, 10)), dated("Alpha", QDate(2025, 12, 31)),
                   dated("gamma", QDate(2026, 1, 2)), dated("ALPHA", QDate(2026, 2, 1))};
    sortDocuments(f, ColCompany, true);
    EXPECT_EQ(companies(f), QStringList({"Alpha", "ALPHA", "beta", "gamma"}));  // equal keys keep their order
    sortDocuments(f, ColCompany, false);
    EXPECT_EQ(companies(f), QStringList({"gamma", "beta", "Alpha", "ALPHA"}));
    // By day, not by the shown text "31.12.2025" / "02.01.2026".
    sortDocuments(f, ColDate, true);
    // Worked order by day: 31.12.2025, 02.01.2026, 10.01.2026, 01.02.2026.
    EXPECT_EQ(companies(f), QStringList({"Alpha", "gamma", "beta", "ALPHA"}));

    // Only "beta" contains "eta"; the count of matches is returned and the match moves to the
    // front.
    EXPECT_EQ(bringMatchesToFront(f, s("eta"), s("dd.MM.yyyy")), 1);
    EXPECT_EQ(f.documents[0].billing.company, s("beta"));
    // The search also looks at the date column as shown in the given format.
    EXPECT_EQ(bringMatchesToFront(f, s("10.01.2026"), s("dd.MM.yyyy")), 1);  // the shown date
    EXPECT_EQ(bringMatchesToFront(f, s("ALPHA"), s("dd.MM.yyyy")), 1);       // case counts
    EXPECT_EQ(f.documents[0].billing.company, s("ALPHA"));
    // An unpaid document shows no paid date, and a search for day zero finds nothing.
    EXPECT_EQ(documentColumnText(f.documents[0], ColPaid, s("dd.MM.yyyy")), QString());
    EXPECT_EQ(bringMatchesToFront(f, s("1899"), s("dd.MM.yyyy")), 0);
}

TEST(DocumentList, MovesAndFindsDocumentsAgainByNumberAndDate)
{
    DocumentFile f;
    f.documents = {dated("a", QDate(2026, 1, 1)), dated("b", QDate(2026, 1, 2)), dated("c", QDate(2026, 1, 2))};
    f.documents[2].number = s("7");
    // Moving the first document up or the last one down is refused with false and changes nothing.
    EXPECT_FALSE(moveDocument(f, 0, -1));
    EXPECT_FALSE(moveDocument(f, 2, 1));
    EXPECT_TRUE(moveDocument(f, 2, -1));
    EXPECT_EQ(companies(f), QStringList({"a", "c", "b"}));
    // Searched from hint index 2, "c" is still found at its new index 1 by number and date; an
    // unknown number gives -1.
    EXPECT_EQ(findDocument(f, 2, s("7"), f.documents[1].date), 1);
    EXPECT_EQ(findDocument(f, 0, s("8"), f.documents[1].date), -1);
}

TEST(Positions, SortByShownTextAndArticleValues)
{
    Document d;
    // Two positions carry one article value each; the 10.0 one has none.
    for (const auto &[quantity, row] : {std::pair{9.0, "x"}, {10.0, ""}, {2.5, "a"}}) {
        Position p;
        p.quantity = quantity;
        if (*row)
            p.articleRow = {s(row)};
        d.positions.push_back(p);
    }
    // Numbers sort by their text: "10,00" before "2,50" before "9,00".
    sortPositions(d, 0, true, u',');
    EXPECT_EQ(d.positions[0].quantity, 10);
    EXPECT_EQ(d.positions[2].quantity, 9);
    // An article column: a position without article values sorts as empty.
    sortPositions(d, 6, false, u',');
    EXPECT_EQ(d.positions[0].articleRow.value(0), s("x"));
    EXPECT_TRUE(d.positions[2].articleRow.isEmpty());
    // A delta of 1 moves the first position down by one row.
    EXPECT_TRUE(movePosition(d, 0, 1));
    EXPECT_EQ(d.positions[1].articleRow.value(0), s("x"));
}

TEST(Positions, EntryBoxesKeepTheValueWhenTheTextIsRefused)
{
    // taken says whether the text was accepted; shown is the field's text afterwards, which after
    // a refusal is the value from before.
    struct Case { PositionField field; const char *text; bool taken; const char *shown; };
    // Refused: zero, too large or malformed quantities, a VAT rate of -100 and empty or
    // non-numeric prices. A VAT rate written with a dot is accepted and shown with the comma. A
    // net price of 10 at 19 % is stored as the gross price 11,90.
    const Case cases[] = {
        {PositionField::Quantity, "2,5", true, "2,5"},   {PositionField::Quantity, "0", false, "1"},
        {PositionField::Quantity, "20000000", false, "1"}, {PositionField::Quantity, "3x", false, "1"},
        {PositionField::VatRate, "7.5", true, "7,5"},    {PositionField::VatRate, "-100", false, "19"},
        {PositionField::Price, "11,90", true, "11,90"},  {PositionField::Price, "", false, "5,95"},
        {PositionField::NetPrice, "10", true, "11,90"},  {PositionField::NetPrice, "abc", false, "5,95"},
    };
    for (const Case &c : cases) {
        Position p;
        p.vatRate = 19;
        p.price = 5.95;
        EXPECT_EQ(setPositionField(p, c.field, s(c.text), u','), c.taken) << c.text;
        // A net price is stored only as the gross price, so its result is read through the Price
        // field.
        const PositionField shown = c.field == PositionField::NetPrice ? PositionField::Price : c.field;
        EXPECT_EQ(positionFieldText(p, shown, u','), s(c.shown)) << c.text;
    }
    Position p;
    p.vatRate = 19;
    p.price = 11.9;
    // Worked: 11.90 / 1.19 = 10.00.
    EXPECT_EQ(netPriceText(p, u','), s("10,00"));
}

TEST(Positions, FromAWarehouseArticleWithTheCheckedColumns)
{
    const articles::Article a = makeArticle(s("Schraube"), {{articles::ArtikelNr, s("A-1\r\nA-2")},
                                                             {articles::VkPreis, s("1.234,5")},
                                                             {articles::MwstSatz, s("7")},
                                                             {articles::Farbe, s("rot")},
                                                             {articles::Hersteller, s("")}});
    // Only the flagged article fields are added to the description.
    std::array<bool, kColumnFlagCount> flags{};
    flags[articles::Farbe] = flags[articles::Hersteller] = true;
    QStringList captions;
    for (int k = 0; k < articles::kFieldCount; ++k)
        captions.append(s("C%1").arg(k));
    // Without captions the flagged values are added bare, and an empty value adds nothing.
    const Position plain = positionFromArticle(a, s("Stück"), u',', flags);
    EXPECT_EQ(plain.description, s("Schraube rot"));  // empty values add nothing
    // The first of the CRLF-separated article numbers becomes the position's number.
    EXPECT_EQ(plain.articleNumber, s("A-1"));
    EXPECT_EQ(plain.price, 0);  // "1.234,5" is no number
    EXPECT_EQ(plain.vatRate, 7);
    EXPECT_EQ(plain.articleRow.size(), articles::kListColumnCount);
    EXPECT_EQ(positionFromArticle(a, s("Stück"), u',', flags, captions).description,
              s("Schraube C%1: rot").arg(int(articles::Farbe)));
}

TEST(LocalArticles, PricesSortAsNumbersAndTheSearchLooksAtTheShownTexts)
{
    DocumentFile f;
    // Each local article holds unit, number, description, VAT rate and price.
    f.articles = {{s("kg"), s("B"), s("Mehl"), 7, 10}, {s("l"), s("a"), s("Milch"), 19, 9.5},
                  {s("Stück"), s("c"), s("Ei"), 0, 100}};
    // Column 4 holds the prices.
    sortLocalArticles(f, 4, true, u',');
    EXPECT_EQ(f.articles[0].description, s("Milch"));  // "9,50" padded sorts before "10,00"
    EXPECT_EQ(f.articles[2].description, s("Ei"));
    sortLocalArticles(f, 1, true, u',');
    EXPECT_EQ(f.articles[0].articleNumber, s("a"));  // upper case: "A" < "B" < "C"
    // The search matches the price as shown, "100,00".
    EXPECT_EQ(bringLocalMatchesToFront(f, s("100,00"), u','), 1);
    EXPECT_EQ(f.articles[0].description, s("Ei"));
}

TEST(TextModules, GoInAtTheCaretOrAsANewLastLine)
{
    struct Case { const char *text; int caret; const char *result; int after; };
    // Empty text takes the module as it is; a caret at the end of the text puts the module on a
    // new last line; otherwise it goes in at the caret. The caret ends after the module, e.g. 1 +
    // 1 = 2.
    const Case cases[] = {
        {"", 0, "M", 1},
        {"ab", 2, "ab\nM", 4},
        {"ab\ncd", 1, "aMb\ncd", 2},
        {"ab\ncd", 3, "ab\nMcd", 4},
    };
    for (const Case &c : cases) {
        const auto [text, caret] = insertModule(s(c.text), c.caret, s("M"));
        EXPECT_EQ(text, s(c.result)) << c.text << " " << c.caret;
        EXPECT_EQ(caret, c.after) << c.text << " " << c.caret;
    }
    // Lone line feeds become CRLF, and an existing CRLF is not doubled; shownText goes the other
    // way.
    EXPECT_EQ(storedText(s("a\nb\r\nc")), s("a\r\nb\r\nc"));
    EXPECT_EQ(shownText(s("a\r\nb")), s("a\nb"));
}

TEST(DocumentList, CsvExportOfAllOrTheMarkedDocuments)
{
    DocumentFile f;
    // The semicolon and quotes in the company must survive CSV quoting on the way out and back.
    f.documents = {dated("a;\"b\"", QDate(2026, 3, 4)), dated("c", QDate(2026, 3, 5))};
    Position p;
    p.quantity = 2;
    p.price = 1.25;
    f.documents[1].positions = {p};
    // An empty mark list exports every document: a header line plus one line each.
    const QStringList all = base::csv::fileLines(documentsCsv(f, {}, s("dd.MM.yyyy")));
    ASSERT_EQ(all.size(), 3);
    const QStringList first = base::csv::splitLine(all[1]);
    // Two extra columns follow the document columns.
    ASSERT_EQ(first.size(), kDocumentColumnCount + 2);
    EXPECT_EQ(first[ColCompany], s("a;\"b\""));
    EXPECT_EQ(first[ColDate], s("04.03.2026"));
    const QStringList marked = base::csv::fileLines(documentsCsv(f, {1}, s("dd.MM.yyyy")));
    ASSERT_EQ(marked.size(), 2);
    // Marking index 1 exports only the second document; its extra columns are the position count
    // and the amount 2 × 1,25 = 2,50.
    EXPECT_EQ(base::csv::splitLine(marked[1]).mid(kDocumentColumnCount), QStringList({"1", "2,50"}));
}

}  // namespace
