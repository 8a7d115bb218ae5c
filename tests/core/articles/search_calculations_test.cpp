/*
 * Tests searching the list, column totals and stock values, and list-wide changes: price
 * adjustment, group sums, products and stock reset. It also covers batch numbers and batch totals,
 * shelf-life dates, expiry checks and the plain text printout. SavedList saves its list first and
 * reads every change back through a second Workspace on the same folders, so results are checked
 * as another workstation would see them. Prompts are scripted, so each test also checks which
 * questions are asked and that No or Cancel leaves the file untouched.
 */
#include "core/articles/article_io.h"
#include "core/articles/article_search.h"
#include "core/articles/batches.h"
#include "core/articles/expiry_check.h"
#include "core/articles/list_changes.h"
#include "core/articles/list_totals.h"
#include "core/articles/text_printout.h"
#include "core/printing/plain_text_printer.h"
#include "core/printing/recording_canvas.h"
#include "core/base/marker_file.h"

#include "support/temp_workspace.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::articles;
using test::makeArticle;
using test::s;

namespace {

const base::FormatSettings kGerman = base::FormatSettings::german();

// A workspace whose list is saved, so that every change can be read back
// the way another workstation reads it.
struct SavedList : test::TempWorkspace {
    // Saving in the constructor gives the article file a known starting content before any change
    // is applied.
    explicit SavedList(ArticleList list)
    {
        ws->articles = std::move(list);
        EXPECT_EQ(SaveFile(*ws), SaveResult::Saved);
    }
    // Reads the article file into a separate Workspace with a quiet prompter. The result therefore
    // shows only what was actually saved, not this workspace's in-memory list.
    ArticleList onDisk() const
    {
        base::ScriptedPrompter quiet;
        app::Workspace other(ws->folders, clock, quiet);
        EXPECT_EQ(readArticleFile(other, ws->articleFilePath()), ReadResult::Read);
        return other.articles;
    }
    // One field of each saved article, in file order.
    std::vector<QString> column(int field) const
    {
        std::vector<QString> out;
        for (const Article &a : onDisk())
            out.push_back(a.field(field));
        return out;
    }
};

using Texts = std::vector<QString>;

TEST(ArticleSearch, MatchesIgnoringCaseInTheChosenColumn)
{
    ColumnMap spalte;  // display order = internal order: list column c shows field c - 1
    spalte.swap(0, 1);  // ... but Barcode is shown first
    const ArticleList list = {
        makeArticle(s("Schraube M4"), {{ArtikelNr, s("100")}, {Barcode, s("4006")}}),
        makeArticle(s("MUTTER"), {{ArtikelNr, s("schr-7")}}),
        makeArticle(s("Dübel"), {{Hersteller, s("Schraubwerk")}}),
    };
    struct Case {
        const char *text;
        int column;
        bool mustStart;
        std::vector<int> hits;
    };
    // Column 0 searches only the name. A higher column searches whatever field the map shows
    // there, so after the swap column 1 is Barcode and column 2 is ArtikelNr. With mustStart,
    // "schr" still hits all three rows because each has some field starting with it: the name, the
    // number or the maker.
    const Case cases[] = {
        {"schr", SearchQuery::kAllColumns, false, {0, 1, 2}},
        {"schr", SearchQuery::kAllColumns, true, {0, 1, 2}},
        {"m4", SearchQuery::kAllColumns, false, {0}},
        {"m4", SearchQuery::kAllColumns, true, {}},  // only in the middle of the name
        {"utt", 0, false, {1}},
        {"schr", 0, false, {0}},                      // the name column alone
        {"4006", 1, false, {0}},                      // list column 1 shows the barcode
        {"100", 1, false, {}},                        // the number is not in that column
        {"100", 2, false, {0}},
        {"", SearchQuery::kAllColumns, false, {}},    // nothing is not searched for
        {"schr", 99, false, {}},                      // a column that does not exist
    };
    for (const Case &c : cases) {
        const SearchQuery q{s(c.text), c.column, c.mustStart};
        EXPECT_EQ(searchAll(list, q, spalte), c.hits) << c.text << " in " << c.column << " start " << c.mustStart;
    }
}

TEST(ArticleSearch, ContinuesBelowTheSelectionWithoutWrapping)
{
    const ArticleList list = {makeArticle(s("Milch")), makeArticle(s("Brot")), makeArticle(s("milchreis")),
                              makeArticle(s("Käse"))};
    const ColumnMap spalte;
    const SearchQuery q{s("MILCH")};
    // searchNext returns the first hit below the given row, with -1 meaning the search starts at
    // the top. It returns -1 once nothing matches below, and it never wraps around.
    EXPECT_EQ(searchNext(list, q, spalte, -1), 0);
    EXPECT_EQ(searchNext(list, q, spalte, 0), 2);
    EXPECT_EQ(searchNext(list, q, spalte, 2), -1) << "after the last hit nothing is selected";
    EXPECT_EQ(searchNext(list, q, spalte, 3), -1);

    // The scan field: the same text goes on from the current row, another
    // text starts at the top again.
    ScanSearch scan;
    // ScanSearch remembers its last text. "brot" is new, so the search restarts at the top and
    // finds row 1 even though the selection is row 2. Switching back to "milch" restarts again.
    EXPECT_EQ(scan.next(list, spalte, s("milch"), -1), 0);
    EXPECT_EQ(scan.next(list, spalte, s("milch"), 0), 2);
    EXPECT_EQ(scan.next(list, spalte, s("brot"), 2), 1);
    EXPECT_EQ(scan.next(list, spalte, s("milch"), 1), 0) << "a new text starts at the top";
}

TEST(ListTotals, ColumnSumMarkedTotalAndValueLines)
{
    test::TempWorkspace t;
    t.ws->articles = {
        makeArticle(s("A"), {{Menge, s("2")}, {EkPreis, s("1,5")}, {VkPreis, s("2,25")}, {Wert, s("3,00")}}),
        makeArticle(s("B"), {{Menge, s("abc")}, {EkPreis, s("4")}, {VkPreis, s("5")}, {Wert, s("0")}}),
        makeArticle(s("C"), {{Menge, s("0,5")}, {EkPreis, s("x")}, {VkPreis, s("3")}, {Wert, s("")}}),
    };
    // 'abc' in B adds nothing to the sum, so the total is 2 + 0,5 = 2,50, written with two
    // decimals.
    const ValueReport sum = columnSum(t.ws->articles, Menge, s("Summe der Spalte:"), kGerman);
    EXPECT_EQ(sum.text(), s("A ; 2;0;2\nA ; 2\nB ; 2;1;abc\nC ; 2;2;0,5\nC ; 0,5\n\nSumme der Spalte: 2,50"));

    // The total covers only the given rows and keeps no fixed decimals: 2 + 0,5 = 2,5. Row 1
    // alone, holding 'abc', gives 0.
    EXPECT_EQ(totalQuantityText(*t.ws, {0, 1, 2}), s("Gesamtmenge: 2,5"));
    EXPECT_EQ(totalQuantityText(*t.ws, {1}), s("Gesamtmenge: 0"));

    // Only A appears in the stock report: 2 x 1,5 = 3,00. The sales report lists A at 4,50 and C
    // at 0,5 x 3 = 1,50, for a total of 6,00.
    EXPECT_EQ(stockValue(*t.ws, ValueKind::Stock).text(), s("A ; 2 x 1,5 = 3,00\n\nWert des Bestandes: 3,00"));
    EXPECT_EQ(stockValue(*t.ws, ValueKind::Sales).text(),
              s("A ; 2 x 2,25 = 4,50\nC ; 0,5 x 3 = 1,50\n\nVerkaufswert des Bestandes: 6,00"));
}

TEST(ListChanges, PriceAdjustmentChangesOnlyTheMarkedAndTheValuesFollow)
{
    SavedList t({makeArticle(s("Marked"), {{Menge, s("2")}, {EkPreis, s("10")}, {VkPreis, s("15")}}),
                 makeArticle(s("Other"), {{Menge, s("2")}, {EkPreis, s("10")}, {VkPreis, s("15")}}),
                 makeArticle(s("NoPrice"), {{Menge, s("1")}, {EkPreis, s("k.A.")}, {VkPreis, s("8")}})});
    PriceAdjustment p;
    p.raiseEk = p.raiseVk = p.vkFromEk = true;
    p.ekPercent = test::dec("10");
    p.vkPercent = test::dec("20");
    p.vkFromEkPercent = test::dec("50");
    // Rows 0 and 2 are marked by identity. Other, at row 1, keeps its prices and its empty Wert
    // and GesamtVk.
    const std::vector<ArticleIdentity> marked = {ArticleIdentity::of(t.ws->articles, 0),
                                                 ArticleIdentity::of(t.ws->articles, 2)};
    EXPECT_EQ(adjustPrices(*t.ws, marked, p), ListChangeResult::Saved);
    // EK rises by 10 % on the marked rows, from 10 to 11. "k.A." is no number and stays as it is.
    EXPECT_EQ(t.column(EkPreis), (Texts{s("11"), s("10"), s("k.A.")}));
    // Step (b) raised 8 to 9,6; step (c) has no EK to start from and leaves it.
    EXPECT_EQ(t.column(VkPreis), (Texts{s("16,5"), s("15"), s("9,6")}));
    // For Marked, VK from EK is 11 + 50 % = 16,5, replacing the 18 that step (b) produced. Its
    // Wert becomes 2 x 11 = 22,00 and its GesamtVk 2 x 16,5 = 33,00. NoPrice has no EK, so its
    // Wert is 0, while its GesamtVk is 1 x 9,6 = 9,60.
    EXPECT_EQ(t.column(Wert), (Texts{s("22,00"), s(""), s("0")}));
    EXPECT_EQ(t.column(GesamtVk), (Texts{s("33,00"), s(""), s("9,60")}));
    EXPECT_EQ(stockValue(*t.ws, ValueKind::Stock).lines.last(), s("Wert des Bestandes: 22,00"));
}

TEST(ListChanges, GroupSumsAndProductsAreSavedForOtherWorkstations)
{
    auto row = [](const char *number, const char *stock) {
        return makeArticle(s("A"), {{ArtikelNr, s(number)}, {Menge, s(stock)}, {FreieSpalte1, s("alt")},
                                    {FreieSpalte2, s("")}});
    };
    SavedList t({row("7", "2"), row("8", "4"), row("7", "3"), row("", "1"), row("", "x")});
    GroupSumRule rule;
    rule.enabled = true;
    // Number 7 sums to 2 + 3 = 5 and number 8 stays at 4. The two empty-key rows give 1, because
    // "x" adds nothing.
    EXPECT_EQ(applyGroupSumsToAll(*t.ws, rule), ListChangeResult::Saved);
    EXPECT_EQ(t.column(FreieSpalte1), (Texts{s("5"), s("4"), s("5"), s("1"), s("1")}));
    rule.skipEmptyKey = true;
    // With skipEmptyKey the empty-key rows are cleared instead of summed. A disabled rule is
    // reported as Cancelled.
    EXPECT_EQ(applyGroupSumsToAll(*t.ws, rule), ListChangeResult::Saved);
    EXPECT_EQ(t.column(FreieSpalte1), (Texts{s("5"), s("4"), s("5"), s(""), s("")}));
    rule.enabled = false;
    EXPECT_EQ(applyGroupSumsToAll(*t.ws, rule), ListChangeResult::Cancelled);

    // FS3 = Menge x FS2: an empty second factor gives "0".
    t.ws->options.productEnabled = {true, false, false};
    t.ws->options.productColumns = {FreieSpalte3, Menge, FreieSpalte2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(applyProductsToAll(*t.ws), ListChangeResult::Saved);
    EXPECT_EQ(t.column(FreieSpalte3), (Texts(5, s("0"))));
}

TEST(ListChanges, AnotherWorkstationsPhaseChangesNothing)
{
    SavedList t({makeArticle(s("A"), {{Menge, s("3")}, {EkPreis, s("10")}})});
    // The marker stands for another workstation's phase. The snapshot is taken after it is
    // created, so the marker itself is part of what must stay unchanged.
    base::MarkerFile(t.ws->markerPath()).touch();
    const auto withMarker = t.folderBytes();
    t.prompter.expectAsk(42, base::Answer::Cancel);
    PriceAdjustment p;
    p.raiseEk = true;
    p.ekPercent = test::dec("10");
    // The question is answered with Cancel, so the adjustment is Refused and nothing in the folder
    // changes.
    EXPECT_EQ(adjustPrices(*t.ws, {ArticleIdentity::of(t.ws->articles, 0)}, p), ListChangeResult::Refused);
    EXPECT_EQ(t.folderBytes(), withMarker);
    EXPECT_TRUE(t.prompter.failures().isEmpty()) << t.prompter.failures().join(u'\n').toStdString();
}

TEST(ListChanges, StockResetAsksBothQuestionsFirst)
{
    struct Case {
        base::Answer first, second;
        const char *menge, *minimum;
        ListChangeResult result;
    };
    const Case cases[] = {
        {base::Answer::Yes, base::Answer::No, "0", "4", ListChangeResult::Saved},
        {base::Answer::Yes, base::Answer::Yes, "0", "0", ListChangeResult::Saved},
        {base::Answer::No, base::Answer::Yes, "7", "4", ListChangeResult::Cancelled},
        {base::Answer::Cancel, base::Answer::Yes, "7", "4", ListChangeResult::Cancelled},
    };
    for (const Case &c : cases) {
        SavedList t({makeArticle(s("A"), {{Menge, s("7")}, {Mindestbestand, s("4")}, {EkPreis, s("2")},
                                           {Wert, s("14,00")}})});
        // The second question is scripted only after a Yes. Both questions are answered before
        // anything is written.
        t.prompter.expectAsk(30, c.first);
        if (c.first == base::Answer::Yes)
            t.prompter.expectAsk(189, c.second);
        // Yes then No zeroes Menge but keeps the minimum of 4. Yes then Yes zeroes both. No or
        // Cancel at the first question changes nothing. Wert is recomputed to 0,00 only when the
        // reset was saved.
        EXPECT_EQ(resetAllStock(*t.ws), c.result);
        EXPECT_EQ(t.column(Menge), Texts{s(c.menge)});
        EXPECT_EQ(t.column(Mindestbestand), Texts{s(c.minimum)});
        EXPECT_EQ(t.column(Wert), Texts{s(c.result == ListChangeResult::Saved ? "0,00" : "14,00")});
        EXPECT_TRUE(t.prompter.finished() && t.prompter.failures().isEmpty());
        EXPECT_EQ(t.prompter.shown().value(0).title, s("Bestände löschen"));
    }
}

TEST(Batches, BatchNumberFromTheDateAndTheFirstNumber)
{
    // The date gives yyMMdd (2026-12-09 becomes 261209), followed by the first line of the number
    // text. An empty number leaves the date part alone.
    EXPECT_EQ(batchNumber(QDate(2026, 12, 9), s("4711\r\n0815")), s("2612094711"));
    EXPECT_EQ(batchNumber(QDate(2031, 1, 5), s("")), s("310105"));

    SavedList t({makeArticle(s("Milch"), {{ArtikelNr, s("17")}}), makeArticle(s("Milch"), {{ArtikelNr, s("17")}})});
    t.clock.set(QDateTime(QDate(2026, 12, 9), QTime(8, 0)));
    const ArticleIdentity second = ArticleIdentity::of(t.ws->articles, 1);
    // The two rows are identical, so only the identity decides which row is written: row 1 gets
    // 261209 and 17, row 0 stays empty. A default identity finds no row.
    EXPECT_EQ(createBatchNumber(*t.ws, second), ListChangeResult::Saved);
    EXPECT_EQ(t.column(Chargennr), (Texts{s(""), s("26120917")}));
    EXPECT_EQ(createBatchNumber(*t.ws, ArticleIdentity{}), ListChangeResult::NotFound);
}

TEST(Batches, TotalsOverTheRowsOfOneArticle)
{
    auto row = [](const char *name, const char *number, const char *stock) {
        return makeArticle(s(name), {{ArtikelNr, s(number)}, {Menge, s(stock)}});
    };
    SavedList t({row("Milch", "17", "2"), row("Milch", "17", "3"), row("Milch", "17", "abc"),
                 row("milch", "17", "5"), row("Milch", "19\n18", "1"), row("Milch", "18", "10"),
                 row("Brot", "", "4"), row("Brot", "", "1,5"), row("Brot", "\n", "7")});
    // Rows group by exact name, so "milch" stays apart from "Milch", and by number, while "abc"
    // adds nothing. Milch/17 totals 2 + 3 = 5. Row 4's "19\n18" joins row 5's "18" for 1 + 10 =
    // 11. Brot with an empty number gives 4 + 1,5 = 5,5, and the number "\n" forms its own group
    // of 7.
    const Texts expected = {s("5"), s("5"), s("5"), s("5"), s("11"), s("11"), s("5,5"), s("5,5"), s("7")};
    const auto hashed = batchTotals(t.ws->articles, kGerman);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(hashed[i].toString(u','), expected[i]) << "row " << i;
        // The whole-list batchTotals and the single-row batchTotal must agree on every row.
        EXPECT_EQ(batchTotal(t.ws->articles, int(i), kGerman).toString(u','), expected[i]) << "row " << i;
    }
    EXPECT_EQ(batchTotalText(*t.ws, 0), s("Gesamtmenge aller Chargen des Artikels: 5"));

    // Into "Freie Spalte 5" only after Yes.
    t.prompter.expectAsk(48, base::Answer::No);
    // No leaves FreieSpalte5 empty in every row and returns Cancelled. Yes writes each row's
    // total. The question's text ends with the column title passed in, here Lieferant.
    EXPECT_EQ(writeBatchTotals(*t.ws, s("Lieferant")), ListChangeResult::Cancelled);
    EXPECT_EQ(t.column(FreieSpalte5), Texts(expected.size(), QString()));
    t.prompter.expectAsk(48, base::Answer::Yes);
    EXPECT_EQ(writeBatchTotals(*t.ws, s("Lieferant")), ListChangeResult::Saved);
    EXPECT_EQ(t.column(FreieSpalte5), expected);
    EXPECT_TRUE(t.prompter.shown().last().text.endsWith(s("Spalte: Lieferant")));
    EXPECT_EQ(t.prompter.shown().last().title, s("Gesamtmenge aller Chargen eintragen?"));
}

TEST(Expiry, DateFromShelfLife)
{
    SavedList t({makeArticle(s("A"), {{Haltbarkeit, s("30")}}), makeArticle(s("B"), {{Haltbarkeit, s("2,5")},
                                                                                     {Haltbarkeitsdatum, s("1.1.2027")}})});
    for (int row : {0, 1})
        EXPECT_EQ(computeExpiryDate(*t.ws, ArticleIdentity::of(t.ws->articles, row)), ListChangeResult::Saved);
    // 30 days after the pinned date of 11.12.2026 gives 10.01.2027. "2,5" is accepted as Saved but
    // leaves B's date empty, replacing the 1.1.2027 it had.
    EXPECT_EQ(t.column(Haltbarkeitsdatum), (Texts{s("10.01.2027"), s("")}));
}

TEST(Expiry, CheckListsExpiredAndDueRowsAtTheBoundaries)
{
    // Pinned at 11 December 2026, 12:00.
    auto row = [](const char *name, const char *date) {
        return makeArticle(s(name), {{ArtikelNr, s("1\n2")}, {Barcode, s("400")}, {Haltbarkeitsdatum, s(date)},
                                     {Farbe, s("FF00FF")}});
    };
    SavedList t({row("Plus15", "26.12.2026"), row("Gestern", "10.12.2026"), row("Heute", "11.12.2026"),
                 row("Morgen", "12.12.2026"), row("Plus14", "25.12.2026"), row("Ohne", ""),
                 row("Kaputt", "irgendwann")});
    // With a 14-day window, today already counts as expired. Due runs from tomorrow through 25.12
    // inclusive, and 26.12 is neither expired nor due. An empty or unreadable date is ignored.
    // Report lines show the name, the first line of the number, the barcode and the date.
    const ExpiryFindings f = findExpiry(t.ws->articles, t.clock.now(), 14, kGerman);
    EXPECT_EQ(f.expired, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.due, (std::vector<int>{3, 4}));
    EXPECT_EQ(expiryReport(*t.ws, f), s("Bereits abgelaufen:\n"
                                        "Gestern  ;  1  ;  400  ;  10.12.2026\n"
                                        "Heute  ;  1  ;  400  ;  11.12.2026\n"
                                        "Warnungen:\n"
                                        "Morgen  ;  1  ;  400  ;  12.12.2026\n"
                                        "Plus14  ;  1  ;  400  ;  25.12.2026"));

    // Nothing due: nothing to show.
    const ExpiryFindings none = findExpiry({t.ws->articles[0], t.ws->articles[5]}, t.clock.now(), 14, kGerman);
    // Plus15 and Ohne yield no findings, so the report is an empty string.
    EXPECT_EQ(expiryReport(*t.ws, none), QString());

    // Colour marking: expired light yellow, other dated rows lose their colour,
    // rows without a date keep it.
    EXPECT_EQ(markExpiryColours(*t.ws), ListChangeResult::Saved);
    // Kaputt's unreadable date counts as no date and keeps FF00FF. Plus15 is dated but neither
    // expired nor due, and it loses its colour.
    EXPECT_EQ(t.column(Farbe), (Texts{s(""), s("AAFFFF"), s("AAFFFF"), s(""), s(""), s("FF00FF"), s("FF00FF")}));
}

TEST(TextPrintout, KeepsItsMarginOnEverySide)
{
    for (const int tenths : {5, 7}) {
        printing::RecordingCanvas canvas({2000, 3000}, 300, true);
        const auto draw = plainTextPrintout({s("Wert des Bestandes: 3,00"), s("zweite Zeile")}, tenths,
                                            printing::PlainTextPrinter::defaultFont());
        // Page 1 reports one page drawn. The first line starts 30 x tenths across and down (150
        // for 5, 210 for 7), and the second line lies below it.
        EXPECT_EQ(draw(canvas, 1, true), 1);
        const auto texts = canvas.opsOf(printing::RecordingCanvas::Kind::TextOut);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].points[0].x, 30 * tenths) << tenths;
        EXPECT_EQ(texts[0].points[0].y, 30 * tenths) << tenths;
        EXPECT_GT(texts[1].points[0].y, texts[0].points[0].y);
    }
}

}  // namespace
