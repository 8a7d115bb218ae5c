// Search, group sums, batch totals and the stock value over 100,000
// generated articles (the same generator as "morvane-cli articles generate").
#include "core/articles/article_search.h"
#include "core/articles/batches.h"
#include "core/articles/list_changes.h"
#include "core/articles/list_totals.h"
#include "core/articles/sample_articles.h"
#include "core/base/scripted_prompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace morvane;
using namespace morvane::articles;

namespace {

// The list size shared by all benchmarks in this file.
constexpr int kArticles = 100000;

// A workspace over a temporary folder with German number format, a fixed clock and kArticles
// generated articles (seed 7).
struct Data {
    Data()
    {
        const QString folder = dir.path() + u'/';
        ws = std::make_unique<app::Workspace>(app::Folders{folder, folder, folder}, clock, prompter);
        ws->format = base::FormatSettings::german();
        ws->articles = generateSampleArticles(kArticles, 7);
    }
    QTemporaryDir dir;
    base::FixedClock clock{QDateTime(QDate(2026, 12, 9), QTime(12, 0))};
    base::ScriptedPrompter prompter;
    std::unique_ptr<app::Workspace> ws;
};

// Built on first use and kept for the whole run; each benchmark calls it before its loop, so
// generating the list is never timed.
Data &data()
{
    static Data d;
    return d;
}

void BM_SearchAllColumns(benchmark::State &state)
{
    const ArticleList &list = data().ws->articles;
    // A text found in no row: every field of every row is compared.
    const SearchQuery query{QStringLiteral("kein treffer")};
    for (auto _ : state)
        benchmark::DoNotOptimize(searchAll(list, query, data().ws->articleSettings.spalte));
}
BENCHMARK(BM_SearchAllColumns)->Unit(benchmark::kMillisecond);

void BM_SearchOneColumnMustStart(benchmark::State &state)
{
    const ArticleList &list = data().ws->articles;
    const SearchQuery query{QStringLiteral("a-1"), 1, true};
    for (auto _ : state)
        benchmark::DoNotOptimize(searchAll(list, query, data().ws->articleSettings.spalte));
}
BENCHMARK(BM_SearchOneColumnMustStart)->Unit(benchmark::kMillisecond);

void BM_GroupSums(benchmark::State &state)
{
    // A copy, so the shared list that the other benchmarks read is not the one handed to
    // applyGroupSumsToAll.
    ArticleList list = data().ws->articles;
    GroupSumRule rule;
    rule.enabled = true;
    // Grouped by category instead of the rule's default key.
    rule.keyField = Kategorie;  // few large groups
    for (auto _ : state)
        applyGroupSumsToAll(list, rule, data().ws->format);
}
BENCHMARK(BM_GroupSums)->Unit(benchmark::kMillisecond);

void BM_GroupSumsByNumber(benchmark::State &state)
{
    ArticleList list = data().ws->articles;
    GroupSumRule rule;
    rule.enabled = true;  // "Artikel Nr.": many small groups
    for (auto _ : state)
        applyGroupSumsToAll(list, rule, data().ws->format);
}
BENCHMARK(BM_GroupSumsByNumber)->Unit(benchmark::kMillisecond);

void BM_BatchTotals(benchmark::State &state)
{
    // The same shared list and number format as the searches; nothing is copied.
    const ArticleList &list = data().ws->articles;
    for (auto _ : state)
        benchmark::DoNotOptimize(batchTotals(list, data().ws->format));
}
BENCHMARK(BM_BatchTotals)->Unit(benchmark::kMillisecond);

void BM_StockValue(benchmark::State &state)
{
    // Unlike the other benchmarks, stockValue receives the whole workspace instead of just the
    // article list.
    for (auto _ : state)
        benchmark::DoNotOptimize(stockValue(*data().ws, ValueKind::Stock));
}
BENCHMARK(BM_StockValue)->Unit(benchmark::kMillisecond);

void BM_SalesValue(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(stockValue(*data().ws, ValueKind::Sales));
}
BENCHMARK(BM_SalesValue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
