// Operations that look at the whole article list: each goes over it once, so
// twice the articles take twice the time (compare the two sizes).
#include "core/articles/article_identity.h"
#include "core/articles/article_numbers.h"
#include "core/articles/free_ean.h"
#include "core/articles/list_calculations.h"
#include "core/articles/sample_articles.h"
#include "core/base/format_settings.h"

#include <benchmark/benchmark.h>

#include <map>
#include <numeric>

using namespace morvane;
using namespace morvane::articles;

namespace {

const ArticleList &articles(int count)
{
    static std::map<int, ArticleList> lists;
    auto it = lists.find(count);
    if (it == lists.end())
        it = lists.emplace(count, generateSampleArticles(count, 1)).first;
    return it->second;
}

// "Werte addieren" after a booking, grouped by the category (large groups).
void GroupSum(benchmark::State &state)
{
    ArticleList list = articles(int(state.range(0)));
    const GroupSumRule rule{true, Kategorie, Menge, FreieSpalte1, false};
    const base::FormatSettings format;
    for (auto _ : state) {
        auto changes = applyGroupSum(list, rule, list.size() / 2, format);
        benchmark::DoNotOptimize(changes.data());
    }
}

void FreeNumber(benchmark::State &state)
{
    const ArticleList &list = articles(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FreeArticleNumber(list));
}

// The duplicate check when an article is saved: a number nobody has.
void SharedNumberCheck(benchmark::State &state)
{
    const ArticleList &list = articles(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(findSharedNumber(list, QStringLiteral("X-1")));
}

void FreeBarcode(benchmark::State &state)
{
    const ArticleList &list = articles(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(findFreeEan(list, EanKind::Ean13, QStringLiteral("400")));
}

// Deleting a selection of every row: each chosen article's identity.
void IdentitiesOfAllRowsChosen(benchmark::State &state)
{
    const ArticleList &list = articles(int(state.range(0)));
    std::vector<int> rows(list.size());
    std::iota(rows.begin(), rows.end(), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(identitiesOf(list, rows).data());
}

}  // namespace

BENCHMARK(GroupSum)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FreeNumber)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SharedNumberCheck)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FreeBarcode)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(IdentitiesOfAllRowsChosen)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
